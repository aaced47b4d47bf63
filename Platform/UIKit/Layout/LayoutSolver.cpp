/*
 * Keeps a simplex tableau of linear constraints and changes it in place as constraints come, go or
 * get a new constant. Each row gives one basic symbol as a constant plus multiples of non-basic
 * symbols; those stand at zero, so a basic symbol's value is its row's constant. Adding or
 * removing a constraint edits the rows and then runs the primal optimize() on objective_, the
 * weighted sum of the soft constraints' errors. Changing a constant leaves the cost coefficients
 * as they were and may only turn constants negative, which dualOptimize() repairs from the
 * infeasible_ list. rows_ and rowIndexOfSymbol_ must agree at every step, and a basic symbol must
 * not appear inside another row.
 */
#include "LayoutSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// An absolute tolerance: pivots leave rounding residue, which must not pass for a real coefficient
// or a real conflict.
constexpr double kEpsilon = 1e-8;

bool nearZero(double value) {
    return std::fabs(value) < kEpsilon;
}

// Priorities become objective weights on a steep scale, so that a few
// broken constraints of one priority never outweigh one of a clearly
// higher priority (250 is about 32, 750 about 31600, 999 about 986000).
double weightForPriority(double priority) {
    // The clamp keeps every soft weight above zero (priority 0 counts as 1 and weighs about 1.01),
    // which matters because a record's weight of 0 means required. Priority 500 gives 10^3 = 1000.
    return std::pow(10.0, 6.0 * std::clamp(priority, 1.0, 999.0) / 1000.0);
}

}  // namespace

// Rows ---------------------------------------------------------------------

double LayoutSolver::Row::coefficientFor(Symbol symbol) const {
    // remove() leaves symbolBits as it is, so a set bit only says the symbol may be there and the
    // scan has to decide; a clear bit proves it absent.
    if (!mayContain(symbol)) return 0;
    for (const auto& cell : cells) {
        if (cell.symbol == symbol) return cell.coefficient;
    }
    return 0;
}

// Merges into an existing cell, so a symbol has one cell at most. A sum that cancels is erased:
// adding -3 to a cell of 3 leaves no cell, and the sign tests and the cells.empty() check
// elsewhere depend on that.
void LayoutSolver::Row::add(Symbol symbol, double coefficient) {
    if (mayContain(symbol)) {
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            if (it->symbol != symbol) continue;
            it->coefficient += coefficient;
            if (nearZero(it->coefficient)) cells.erase(it);
            return;
        }
    }
    if (nearZero(coefficient)) return;
    // Most rows hold a handful of cells: room for several at once spares
    // the first few regrowths.
    constexpr std::size_t kFirstCells = 8;
    if (cells.size() == cells.capacity()) cells.reserve(std::max(kFirstCells, 2 * cells.size()));
    cells.push_back({symbol, coefficient});
    symbolBits |= bitOf(symbol);
}

void LayoutSolver::Row::addRow(const Row& other, double coefficient) {
    constant += other.constant * coefficient;
    for (const auto& cell : other.cells) add(cell.symbol, cell.coefficient * coefficient);
}

void LayoutSolver::Row::remove(Symbol symbol) {
    if (!mayContain(symbol)) return;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (it->symbol == symbol) {
            cells.erase(it);
            return;
        }
    }
}

void LayoutSolver::Row::reverseSign() {
    constant = -constant;
    for (auto& cell : cells) cell.coefficient = -cell.coefficient;
}

// Reads the row as 0 = constant + cells and turns it into the definition of `symbol`. From 0 = 6 +
// 2x - 4y the factor is -0.5, giving x = -3 + 2y. The symbol must have a cell here, otherwise this
// divides by zero.
void LayoutSolver::Row::solveFor(Symbol symbol) {
    double factor = -1.0 / coefficientFor(symbol);
    remove(symbol);
    constant *= factor;
    for (auto& cell : cells) cell.coefficient *= factor;
}

// Swaps the defined symbol: the row says lhs = constant + cells, and moving lhs across makes it
// solvable for rhs. From a = 10 - 2b comes 0 = 10 - 2b - a, then b = 5 - 0.5a.
void LayoutSolver::Row::solveFor(Symbol lhs, Symbol rhs) {
    add(lhs, -1.0);
    solveFor(rhs);
}

void LayoutSolver::Row::substitute(Symbol symbol, const Row& row) {
    double coefficient = coefficientFor(symbol);
    if (coefficient == 0) return;
    // The old cell goes first, so that what addRow() brings in replaces it instead of adding to
    // it.
    remove(symbol);
    addRow(row, coefficient);
}

// Symbols and the tableau ----------------------------------------------------

LayoutSolver::Symbol LayoutSolver::newSymbol(SymbolType type) {
    // The three vectors are indexed by symbol and must grow together. Numbers only rise and are
    // not reused after a constraint is dropped; the tie-breaks on the lowest symbol rely on this
    // fixed order.
    symbolTypes_.push_back(type);
    rowIndexOfSymbol_.push_back(-1);
    everInTableau_.push_back(0);
    return static_cast<Symbol>(symbolTypes_.size() - 1);
}

// The symbol must not be basic yet, and its occurrences in other rows must already have been
// substituted away. Every symbol in the row is marked as seen, which addConstraint() uses to skip
// needless substitutions.
void LayoutSolver::insertRow(Symbol symbol, Row row) {
    everInTableau_[symbol] = 1;
    for (const auto& cell : row.cells) everInTableau_[cell.symbol] = 1;
    rowIndexOfSymbol_[symbol] = static_cast<int32_t>(rows_.size());
    rows_.push_back({symbol, std::move(row)});
}

LayoutSolver::Row LayoutSolver::takeRow(Symbol symbol) {
    int32_t index = rowIndexOfSymbol_[symbol];
    Row row = std::move(rows_[index].row);
    rowIndexOfSymbol_[symbol] = -1;
    // The last row fills the gap, so removal is cheap but row order is not stable, and references
    // into rows_ do not survive this call.
    if (index != static_cast<int32_t>(rows_.size()) - 1) {
        rows_[index] = std::move(rows_.back());
        rowIndexOfSymbol_[rows_[index].symbol] = index;
    }
    rows_.pop_back();
    return row;
}

void LayoutSolver::reserve(std::size_t constraints, std::size_t variables) {
    constraints_.reserve(constraints);
    rows_.reserve(constraints + 1);  // one row a constraint, and an artificial one while adding
    variableSymbols_.reserve(variables);
    // Each constraint brings at most two symbols of its own.
    std::size_t symbols = variables + 2 * constraints + 1;
    symbolTypes_.reserve(symbols);
    rowIndexOfSymbol_.reserve(symbols);
    everInTableau_.reserve(symbols);
    objective_.cells.reserve(2 * constraints);
}

LayoutSolver::Variable LayoutSolver::addVariable() {
    variableSymbols_.push_back(newSymbol(SymbolType::External));
    return static_cast<Variable>(variableSymbols_.size() - 1);
}

double LayoutSolver::value(Variable variable) const {
    int32_t index = rowIndexOfSymbol_[variableSymbols_[variable]];
    // A non-basic variable stands at zero, so one that no constraint mentions reads 0.
    return index >= 0 ? rows_[index].row.constant : 0;
}

// Constraints ------------------------------------------------------------------

LayoutSolver::Row LayoutSolver::makeRow(const Expression& expression, Relation relation, ConstraintRecord& record) {
    Row row;
    row.constant = expression.constant;
    for (const auto& term : expression.terms) {
        if (nearZero(term.coefficient)) continue;
        Symbol symbol = variableSymbols_[term.variable];
        // A basic symbol is replaced by its definition, because rows may only be written in
        // non-basic symbols.
        if (isBasic(symbol)) row.addRow(rowOf(symbol), term.coefficient);
        else row.add(symbol, term.coefficient);
    }
    bool required = record.weight == 0;
    if (relation == Relation::Equal) {
        if (required) {
            // The dummy lets the constraint be found again for removal or a new constant. It never
            // enters the basis through the simplex steps, so it stays at zero and the equality
            // holds exactly.
            record.marker = newSymbol(SymbolType::Dummy);
            record.markerCoefficient = 1;
            row.add(record.marker, 1);
        } else {
            // expression = plus - minus; both errors cost.
            record.marker = newSymbol(SymbolType::Error);
            record.other = newSymbol(SymbolType::Error);
            record.markerCoefficient = -1;
            row.add(record.marker, -1);
            row.add(record.other, 1);
            objective_.add(record.marker, record.weight);
            objective_.add(record.other, record.weight);
            everInTableau_[record.marker] = everInTableau_[record.other] = 1;
        }
    } else {
        // expression <= 0 becomes expression + slack = 0 (slack >= 0); a soft
        // one may exceed by an error that costs.
        double sign = relation == Relation::LessThanOrEqual ? 1.0 : -1.0;
        // For x - 100 <= 0, x = 80 gives a slack of 20. If soft, x = 120 is allowed with an error
        // of 20, which the objective charges at the weight.
        record.marker = newSymbol(SymbolType::Slack);
        record.markerCoefficient = sign;
        row.add(record.marker, sign);
        if (!required) {
            record.other = newSymbol(SymbolType::Error);
            row.add(record.other, -sign);
            objective_.add(record.other, record.weight);
            everInTableau_[record.other] = 1;
        }
    }
    // A basic symbol with a sign restriction needs a constant of at least zero. Negating the whole
    // row leaves the equation the same, so record.markerCoefficient stays valid for
    // shiftConstant().
    if (row.constant < 0) row.reverseSign();
    return row;
}

// Looks for a symbol that can become basic without any pivoting. An external variable may take
// either sign, so it always fits. A slack or error fits only with a negative coefficient: 0 = 5 -
// s gives s = 5, whereas 0 = 5 + s would make it negative.
LayoutSolver::Symbol LayoutSolver::chooseSubject(const Row& row, const ConstraintRecord& record) const {
    for (const auto& cell : row.cells) {
        if (symbolTypes_[cell.symbol] == SymbolType::External) return cell.symbol;
    }
    for (Symbol candidate : {record.marker, record.other}) {
        if (candidate == kNoSymbol) continue;
        auto type = symbolTypes_[candidate];
        if ((type == SymbolType::Slack || type == SymbolType::Error) && row.coefficientFor(candidate) < 0) {
            return candidate;
        }
    }
    return kNoSymbol;
}

bool LayoutSolver::allDummies(const Row& row) const {
    for (const auto& cell : row.cells) {
        if (symbolTypes_[cell.symbol] != SymbolType::Dummy) return false;
    }
    return true;
}

LayoutSolver::ConstraintId LayoutSolver::addConstraint(const Expression& expression, Relation relation,
                                                       double priority) {
    ConstraintRecord record;
    record.weight = priority >= kRequired ? 0 : weightForPriority(priority);
    record.constant = expression.constant;
    Row row = makeRow(expression, relation, record);

    Symbol subject = chooseSubject(row, record);
    if (subject == kNoSymbol && allDummies(row)) {
        // Only required equalities are involved: it is redundant or it conflicts.
        if (!nearZero(row.constant)) return kInvalidConstraint;
        subject = record.marker;
    }

    ConstraintId id;
    // Ids of dropped constraints are handed out again, so a caller must forget an id once it has
    // removed it.
    if (!freeConstraintIds_.empty()) {
        id = freeConstraintIds_.back();
        freeConstraintIds_.pop_back();
    } else {
        id = static_cast<ConstraintId>(constraints_.size());
        constraints_.emplace_back();
    }
    record.live = true;
    // Stored before the artificial step, since dropConstraint() reads the record by id if that
    // step fails.
    constraints_[id] = record;
    ++liveConstraints_;

    if (subject == kNoSymbol) {
        if (!addWithArtificialVariable(row)) {
            // The row is in the tableau; taking the constraint out again
            // leaves the solver as it was.
            dropConstraint(id);
            return kInvalidConstraint;
        }
    } else {
        row.solveFor(subject);
        // A symbol not seen before cannot occur in any row or objective, so the pass over the
        // tableau is skipped. makeRow() marks error symbols itself because it puts them into
        // objective_ before any row holds them.
        if (everInTableau_[subject]) substitute(subject, row);
        insertRow(subject, std::move(row));
    }
    optimize(objective_);
    // substitute() fills this list during primal pivots too; emptying it lets the next constant
    // change start with its own rows only.
    infeasible_.clear();
    return id;
}

bool LayoutSolver::addWithArtificialVariable(const Row& row) {
    // A fresh slack stands for the row; minimising it to zero finds a
    // feasible basis that satisfies the new constraint.
    Symbol artificialSymbol = newSymbol(SymbolType::Slack);
    insertRow(artificialSymbol, row);
    // The artificial symbol equals this row, so minimising a copy of the row minimises the symbol.
    // artificial_ makes substitute() rewrite the copy at each pivot, along with objective_.
    Row artificialObjective = row;
    artificial_ = &artificialObjective;
    optimize(artificialObjective);
    bool success = nearZero(artificialObjective.constant);
    artificial_ = nullptr;

    // The symbol may end up basic even at zero. Its row still carries the new constraint, so a
    // slack or error takes its place as the defined symbol instead of the row being thrown away.
    if (isBasic(artificialSymbol)) {
        Row basicRow = takeRow(artificialSymbol);
        if (basicRow.cells.empty()) return success;
        Symbol entering = kNoSymbol;
        for (const auto& cell : basicRow.cells) {
            auto type = symbolTypes_[cell.symbol];
            if (type == SymbolType::Slack || type == SymbolType::Error) {
                entering = cell.symbol;
                break;
            }
        }
        if (entering == kNoSymbol) return false;
        basicRow.solveFor(artificialSymbol, entering);
        substitute(entering, basicRow);
        insertRow(entering, std::move(basicRow));
    }
    // Now non-basic and so zero, the symbol can lose its column without changing any value.
    for (auto& basic : rows_) basic.row.remove(artificialSymbol);
    objective_.remove(artificialSymbol);
    return success;
}

void LayoutSolver::removeConstraint(ConstraintId id) {
    if (id < 0 || id >= static_cast<ConstraintId>(constraints_.size()) || !constraints_[id].live) return;
    dropConstraint(id);
    optimize(objective_);
    infeasible_.clear();
}

void LayoutSolver::dropConstraint(ConstraintId id) {
    ConstraintRecord& record = constraints_[id];
    // The error costs come out first, while the rows that express basic errors still exist.
    if (symbolTypes_[record.marker] == SymbolType::Error) removeMarkerEffects(record.marker, record.weight);
    if (record.other != kNoSymbol && symbolTypes_[record.other] == SymbolType::Error) {
        removeMarkerEffects(record.other, record.weight);
    }
    // Once the marker is basic, its row is the only one that holds it, and dropping that row drops
    // the constraint. A non-basic marker is first swapped in for a chosen symbol, and the
    // resulting row is simply not inserted again.
    if (isBasic(record.marker)) {
        takeRow(record.marker);
    } else {
        Symbol leaving = markerLeavingSymbol(record.marker);
        if (leaving != kNoSymbol) {
            Row row = takeRow(leaving);
            row.solveFor(leaving, record.marker);
            substitute(record.marker, row);
        }
    }
    record.live = false;
    --liveConstraints_;
    freeConstraintIds_.push_back(id);
}

void LayoutSolver::removeMarkerEffects(Symbol marker, double weight) {
    // While an error is basic, the objective holds its row times the weight in place of the
    // symbol, so the same amount is subtracted.
    if (isBasic(marker)) objective_.addRow(rowOf(marker), -weight);
    else objective_.add(marker, -weight);
}

// Picks the row to give up for a non-basic marker. Restricted rows with a negative coefficient
// come first, by smallest ratio, as in leavingSymbol(); then restricted rows with a positive one;
// an external variable's row is the last resort. kNoSymbol means no row contains the marker.
LayoutSolver::Symbol LayoutSolver::markerLeavingSymbol(Symbol marker) const {
    constexpr double kMax = std::numeric_limits<double>::max();
    double firstRatio = kMax, secondRatio = kMax;
    Symbol first = kNoSymbol, second = kNoSymbol, third = kNoSymbol;
    for (const auto& basic : rows_) {
        double coefficient = basic.row.coefficientFor(marker);
        if (coefficient == 0) continue;
        if (!isRestricted(basic.symbol)) {
            third = basic.symbol;
        } else if (coefficient < 0) {
            double ratio = -basic.row.constant / coefficient;
            if (ratio < firstRatio || (ratio == firstRatio && basic.symbol < first)) {
                firstRatio = ratio;
                first = basic.symbol;
            }
        } else {
            double ratio = basic.row.constant / coefficient;
            if (ratio < secondRatio || (ratio == secondRatio && basic.symbol < second)) {
                secondRatio = ratio;
                second = basic.symbol;
            }
        }
    }
    if (first != kNoSymbol) return first;
    if (second != kNoSymbol) return second;
    return third;
}

// `constant` replaces the constant inside the expression, so x = 120 written as x - 120 takes
// -120. Returns false for an id that is not live, or when the new value conflicts, in which case
// the old constant is put back.
bool LayoutSolver::setConstant(ConstraintId id, double constant) {
    if (id < 0 || id >= static_cast<ConstraintId>(constraints_.size()) || !constraints_[id].live) return false;
    double previous = constraints_[id].constant;
    if (shiftConstant(id, constant)) return true;
    // A required constraint stands in the way. Going back to the constant
    // that held makes the tableau feasible again.
    infeasible_.clear();
    // Pivots made by the failed attempt stay; they change which symbols are basic, not the
    // equations, so shifting back works from the present basis.
    shiftConstant(id, previous);
    infeasible_.clear();
    return false;
}

bool LayoutSolver::shiftConstant(ConstraintId id, double constant) {
    ConstraintRecord& record = constraints_[id];
    double delta = constant - record.constant;
    record.constant = constant;
    if (nearZero(delta)) return true;

    // The constraint reads expression + markerCoefficient x marker = 0, so a
    // new constant is the old system with the marker shifted by `shift`.
    double shift = delta / record.markerCoefficient;
    if (isBasic(record.marker)) {
        Row& row = rowOf(record.marker);
        row.constant -= shift;
        if (row.constant < 0 && isRestricted(record.marker)) infeasible_.push_back(record.marker);
    } else {
        // Moving x - 100 = 0 to x - 120 = 0 with a dummy marker gives a delta and shift of -20.
        // The row x = 100 - marker has coefficient -1, so its constant grows by 20 to 120.
        for (auto& basic : rows_) {
            double coefficient = basic.row.coefficientFor(record.marker);
            if (coefficient == 0) continue;
            basic.row.constant += coefficient * shift;
            if (basic.row.constant < 0 && isRestricted(basic.symbol)) infeasible_.push_back(basic.symbol);
        }
    }
    return dualOptimize();
}

// Simplex steps ------------------------------------------------------------------

void LayoutSolver::substitute(Symbol symbol, const Row& row) {
    for (auto& basic : rows_) {
        basic.row.substitute(symbol, row);
        // Primal steps ignore this list, while dualOptimize() works through it. A symbol may be
        // noted twice or recover later, so it is checked again there.
        if (isRestricted(basic.symbol) && basic.row.constant < 0) infeasible_.push_back(basic.symbol);
    }
    objective_.substitute(symbol, row);
    if (artificial_) artificial_->substitute(symbol, row);
}

// `leaving` must be basic and `entering` a non-basic symbol with a cell in its row. The row is
// taken out before the substitution and inserted after it, so it is never rewritten in terms of
// itself.
void LayoutSolver::pivot(Symbol leaving, Symbol entering) {
    Row row = takeRow(leaving);
    row.solveFor(leaving, entering);
    substitute(entering, row);
    insertRow(entering, std::move(row));
}

LayoutSolver::Symbol LayoutSolver::enteringSymbol(const Row& objective) const {
    // Bland's rule (lowest symbol) keeps the simplex from cycling.
    Symbol entering = kNoSymbol;
    for (const auto& cell : objective.cells) {
        // A negative coefficient means that raising the symbol from zero lowers the cost. Dummies
        // are passed over because they must stay at zero.
        if (cell.coefficient < 0 && symbolTypes_[cell.symbol] != SymbolType::Dummy &&
            (entering == kNoSymbol || cell.symbol < entering)) {
            entering = cell.symbol;
        }
    }
    return entering;
}

// Finds the restricted row that reaches zero first as `entering` grows. With a = 10 - 2e and b = 6
// - 3e the ratios are 5 and 2, so b leaves and a stays at 6; choosing a would drive b to -9.
// External variables may go negative and set no limit.
LayoutSolver::Symbol LayoutSolver::leavingSymbol(Symbol entering) const {
    double best = std::numeric_limits<double>::max();
    Symbol leaving = kNoSymbol;
    for (const auto& basic : rows_) {
        if (!isRestricted(basic.symbol)) continue;
        double coefficient = basic.row.coefficientFor(entering);
        if (coefficient >= 0) continue;
        double ratio = -basic.row.constant / coefficient;
        if (ratio < best || (ratio == best && basic.symbol < leaving)) {
            best = ratio;
            leaving = basic.symbol;
        }
    }
    return leaving;
}

// `objective` must be objective_ or the row artificial_ points to. Only those are rewritten by
// substitute(), and the loop ends by seeing the negative coefficients disappear.
void LayoutSolver::optimize(Row& objective) {
    for (;;) {
        Symbol entering = enteringSymbol(objective);
        if (entering == kNoSymbol) return;
        Symbol leaving = leavingSymbol(entering);
        // Errors are never negative, so the objective is bounded below.
        if (leaving == kNoSymbol) return;
        pivot(leaving, entering);
    }
}

// The row's constant is negative, so only a symbol with a positive coefficient can lift it. The
// smallest cost ratio keeps the objective optimal: for -4 + 2a + b with costs 6 and 5 the ratios
// are 3 and 5, so a enters and b's cost falls to 2. Entering b would push a's cost to -4.
LayoutSolver::Symbol LayoutSolver::dualEnteringSymbol(const Row& row) const {
    double best = std::numeric_limits<double>::max();
    Symbol entering = kNoSymbol;
    for (const auto& cell : row.cells) {
        if (cell.coefficient <= 0 || symbolTypes_[cell.symbol] == SymbolType::Dummy) continue;
        double ratio = objective_.coefficientFor(cell.symbol) / cell.coefficient;
        if (ratio < best || (ratio == best && cell.symbol < entering)) {
            best = ratio;
            entering = cell.symbol;
        }
    }
    return entering;
}

bool LayoutSolver::dualOptimize() {
    while (!infeasible_.empty()) {
        Symbol leaving = infeasible_.back();
        infeasible_.pop_back();
        if (!isBasic(leaving)) continue;
        // This reference points into rows_, which pivot() rearranges, so it must not be used after
        // that call.
        const Row& row = rowOf(leaving);
        if (row.constant >= 0 || nearZero(row.constant)) continue;
        Symbol entering = dualEnteringSymbol(row);
        // Nothing can raise the row, so the constraints conflict. The list may still hold entries,
        // which setConstant() clears.
        if (entering == kNoSymbol) return false;
        pivot(leaving, entering);
    }
    return true;
}
