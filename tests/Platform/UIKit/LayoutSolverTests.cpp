#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "LayoutSolver.h"

namespace {

using Relation = LayoutSolver::Relation;
using Expression = LayoutSolver::Expression;

// x + constant
Expression plus(LayoutSolver::Variable x, double constant) {
    return {{{x, 1}}, constant};
}

// x - y + constant
Expression minus(LayoutSolver::Variable x, LayoutSolver::Variable y, double constant) {
    return {{{x, 1}, {y, -1}}, constant};
}

TEST(LayoutSolverTest, RequiredConstraintsHoldAndSoftOnesGiveWay) {
    LayoutSolver solver;
    auto left = solver.addVariable(), width = solver.addVariable(), right = solver.addVariable();
    solver.addConstraint(plus(left, -15), Relation::Equal, 1000);                 // left = 15
    solver.addConstraint({{{right, 1}, {left, -1}, {width, -1}}, 0}, Relation::Equal, 1000);  // right = left + width
    solver.addConstraint(plus(width, -200), Relation::LessThanOrEqual, 1000);     // width <= 200
    auto wish = solver.addConstraint(plus(width, -300), Relation::Equal, 750);     // width = 300, if it can
    EXPECT_DOUBLE_EQ(solver.value(width), 200);
    EXPECT_DOUBLE_EQ(solver.value(right), 215);

    solver.setConstant(wish, -120);
    EXPECT_DOUBLE_EQ(solver.value(width), 120) << "within the limit the wish is met";
    solver.removeConstraint(wish);
    solver.addConstraint(plus(width, -40), Relation::GreaterThanOrEqual, 1000);
    solver.addConstraint(plus(width, 0), Relation::Equal, 1);
    EXPECT_DOUBLE_EQ(solver.value(width), 40) << "a weak pull to zero stops at the required floor";
    EXPECT_EQ(solver.constraintCount(), 5u);
}

TEST(LayoutSolverTest, TheHigherPriorityWinsAConflict) {
    struct Case {
        double firstPriority, secondPriority, expected;
    };
    // width = 100 at the first priority against width = 60 at the second.
    for (const Case& c : {Case{750, 250, 100}, Case{250, 750, 60}, Case{1000, 999, 100}, Case{251, 250, 100},
                          Case{500, 1000, 60}}) {
        LayoutSolver solver;
        auto width = solver.addVariable();
        solver.addConstraint(plus(width, -100), Relation::Equal, c.firstPriority);
        solver.addConstraint(plus(width, -60), Relation::Equal, c.secondPriority);
        EXPECT_DOUBLE_EQ(solver.value(width), c.expected) << c.firstPriority << " against " << c.secondPriority;
    }
    // Many weak wishes do not outvote one much stronger one.
    LayoutSolver solver;
    auto width = solver.addVariable();
    for (int i = 0; i < 10; ++i) solver.addConstraint(plus(width, -10), Relation::Equal, 250);
    solver.addConstraint(plus(width, -90), Relation::Equal, 500);
    EXPECT_DOUBLE_EQ(solver.value(width), 90);
}

TEST(LayoutSolverTest, AContradictingRequiredConstraintIsRefusedAndChangesNothing) {
    LayoutSolver solver;
    auto x = solver.addVariable(), y = solver.addVariable();
    solver.addConstraint(plus(x, -10), Relation::Equal, 1000);
    solver.addConstraint(minus(y, x, -5), Relation::Equal, 1000);  // y = x + 5
    EXPECT_EQ(solver.addConstraint(plus(y, -30), Relation::Equal, 1000), LayoutSolver::kInvalidConstraint);
    EXPECT_EQ(solver.addConstraint(plus(y, -1), Relation::LessThanOrEqual, 1000), LayoutSolver::kInvalidConstraint);
    EXPECT_DOUBLE_EQ(solver.value(x), 10);
    EXPECT_DOUBLE_EQ(solver.value(y), 15);
    EXPECT_EQ(solver.constraintCount(), 2u);
    // A redundant one is fine.
    EXPECT_NE(solver.addConstraint(plus(y, -15), Relation::Equal, 1000), LayoutSolver::kInvalidConstraint);

    // A constant the required constraints do not allow is refused too.
    auto limit = solver.addConstraint(plus(y, -40), Relation::LessThanOrEqual, 1000);
    auto wish = solver.addConstraint(plus(x, -20), Relation::Equal, 500);
    EXPECT_FALSE(solver.setConstant(limit, -12));
    EXPECT_DOUBLE_EQ(solver.value(y), 15);
    EXPECT_TRUE(solver.setConstant(wish, -30));
    EXPECT_DOUBLE_EQ(solver.value(x), 10) << "the wish still loses to x = 10";
    EXPECT_TRUE(solver.setConstant(limit, -16));
    EXPECT_DOUBLE_EQ(solver.value(y), 15);
}

// Changing constants in place (the dual simplex) must land where a solver
// built afresh with the same constraints lands.
TEST(LayoutSolverTest, ConstantsChangedInPlaceAgreeWithAFreshSolve) {
    struct Spec {
        int first, second;  // second < 0: a bound on `first` alone
        Relation relation;
        double priority;
    };
    // A row of five boxes: positions chained by gaps, widths wishing to be
    // wide, a container that may be too small, and a few centring wishes.
    std::vector<Spec> specs = {
        {0, -1, Relation::Equal, 1000},                // x0 = c
        {1, 0, Relation::GreaterThanOrEqual, 1000},    // x1 - x0 >= c
        {2, 1, Relation::GreaterThanOrEqual, 1000},
        {3, 2, Relation::GreaterThanOrEqual, 1000},
        {4, 3, Relation::GreaterThanOrEqual, 1000},
        {4, -1, Relation::LessThanOrEqual, 1000},      // x4 <= c (the container)
        {1, 0, Relation::Equal, 750},                  // preferred gaps
        {2, 1, Relation::Equal, 500},
        {3, 2, Relation::Equal, 250},
        {4, 3, Relation::Equal, 300},
        {2, -1, Relation::Equal, 100},                 // x2 near a spot
    };
    std::mt19937 random(7);
    // Required gaps of at most 30 always fit a container of at least 160, so
    // the required constraints stay satisfiable; the preferred gaps often
    // do not fit.
    std::uniform_real_distribution<double> small(0, 30), preferred(0, 80), large(160, 260);
    auto constants = [&] {
        std::vector<double> values;
        for (std::size_t i = 0; i < specs.size(); ++i) {
            values.push_back(i == 5 ? large(random) : i >= 6 && i <= 9 ? preferred(random) : small(random));
        }
        return values;
    };
    auto expression = [&](const Spec& spec, const std::vector<LayoutSolver::Variable>& x, double constant) {
        return spec.second < 0 ? plus(x[spec.first], -constant) : minus(x[spec.first], x[spec.second], -constant);
    };

    LayoutSolver incremental;
    std::vector<LayoutSolver::Variable> xs;
    for (int i = 0; i < 5; ++i) xs.push_back(incremental.addVariable());
    std::vector<LayoutSolver::ConstraintId> ids;
    auto first = constants();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        ids.push_back(incremental.addConstraint(expression(specs[i], xs, first[i]), specs[i].relation, specs[i].priority));
    }
    int tightRounds = 0;
    for (int round = 0; round < 40; ++round) {
        auto values = constants();
        for (std::size_t i = 0; i < specs.size(); ++i) ASSERT_TRUE(incremental.setConstant(ids[i], -values[i]));

        LayoutSolver fresh;
        std::vector<LayoutSolver::Variable> ys;
        for (int i = 0; i < 5; ++i) ys.push_back(fresh.addVariable());
        for (std::size_t i = 0; i < specs.size(); ++i) {
            fresh.addConstraint(expression(specs[i], ys, values[i]), specs[i].relation, specs[i].priority);
        }
        for (int i = 0; i < 5; ++i) {
            ASSERT_NEAR(incremental.value(xs[i]), fresh.value(ys[i]), 1e-6) << "round " << round << ", x" << i;
        }
        if (std::abs(incremental.value(xs[4]) - values[5]) < 1e-6) ++tightRounds;
    }
    EXPECT_GT(tightRounds, 5) << "the container should often be too small for the preferred gaps";
}

TEST(LayoutSolverTest, RemovingAConstraintReturnsToTheSolutionWithoutIt) {
    LayoutSolver solver;
    auto top = solver.addVariable(), height = solver.addVariable();
    solver.addConstraint(plus(top, -64), Relation::Equal, 1000);
    solver.addConstraint(plus(height, -30), Relation::Equal, 250);
    auto pinned = solver.addConstraint(plus(height, -50), Relation::Equal, 1000);
    EXPECT_DOUBLE_EQ(solver.value(height), 50);
    solver.removeConstraint(pinned);
    EXPECT_DOUBLE_EQ(solver.value(height), 30);
    solver.removeConstraint(pinned);  // twice is harmless
    EXPECT_DOUBLE_EQ(solver.value(top), 64);
}

TEST(LayoutSolverTest, ALongChainSolvesAndChangesAsAShortOneDoes) {
    // Hundreds of symbols, so that many share a row's quick membership bit.
    constexpr int kBoxes = 200;
    auto gap = [](int i) { return static_cast<double>(i % 7); };
    LayoutSolver solver;
    std::vector<LayoutSolver::Variable> x;
    for (int i = 0; i < kBoxes; ++i) x.push_back(solver.addVariable());
    solver.addConstraint(plus(x[0], -10), Relation::Equal, 1000);
    std::vector<LayoutSolver::ConstraintId> links;
    for (int i = 1; i < kBoxes; ++i) {
        links.push_back(solver.addConstraint(minus(x[i], x[i - 1], -gap(i)), Relation::Equal, 1000));
        // A weak pull towards the start that the links always override.
        solver.addConstraint(plus(x[i], 0), Relation::Equal, 10);
    }
    auto expectChain = [&](int from, double start, const char* step) {
        double at = start;
        for (int i = from; i < kBoxes; ++i) {
            if (i > from) at += gap(i);
            ASSERT_NEAR(solver.value(x[i]), at, 1e-6) << step << ", box " << i;
        }
    };
    expectChain(0, 10, "built");

    ASSERT_TRUE(solver.setConstant(links[99], -50));  // box 100 now 50 after box 99
    double box99 = solver.value(x[99]);
    EXPECT_NEAR(solver.value(x[100]), box99 + 50, 1e-6);
    ASSERT_NEAR(box99, 10 + [&] { double sum = 0; for (int i = 1; i < 100; ++i) sum += gap(i); return sum; }(), 1e-6);

    solver.removeConstraint(links[149]);  // box 150 loses its link
    solver.addConstraint(plus(x[150], -1000), Relation::Equal, 1000);
    expectChain(150, 1000, "cut at 150");
    EXPECT_NEAR(solver.value(x[149]) - solver.value(x[148]), gap(149), 1e-6) << "the part before the cut holds";
}

}  // namespace
