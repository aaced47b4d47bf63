#pragma once
// A Cassowary-style incremental simplex solver: linear equalities and
// inequalities over variables, each with a priority. Required constraints
// (priority 1000) always hold; the others are met as far as they can be,
// a higher priority before a lower one.
//
// Layout changes one thing at a time (a constraint added or removed, a
// frame that moved, a label's new height), so the solver keeps its tableau
// between calls: adding or removing a constraint re-optimises from the
// current solution, and changing a constant runs the dual simplex from it.
#include <cstdint>
#include <vector>

class LayoutSolver {
public:
    using Variable = int32_t;
    using ConstraintId = int32_t;
    static constexpr ConstraintId kInvalidConstraint = -1;
    static constexpr double kRequired = 1000;

    enum class Relation { LessThanOrEqual, Equal, GreaterThanOrEqual };

    struct Term {
        Variable variable;
        double coefficient;
    };
    // sum of terms + constant.
    struct Expression {
        std::vector<Term> terms;
        double constant = 0;
    };

    Variable addVariable();
    // The variable's value in the current solution.
    double value(Variable variable) const;

    // Adds `expression relation 0`. A required constraint that contradicts
    // the required ones already present is refused (kInvalidConstraint).
    ConstraintId addConstraint(const Expression& expression, Relation relation, double priority);
    void removeConstraint(ConstraintId id);
    // Replaces the expression's constant. Answers false, keeping the old
    // constant, when the required constraints do not allow the new one.
    bool setConstant(ConstraintId id, double constant);

    std::size_t constraintCount() const { return liveConstraints_; }
    // Room for this many constraints and variables in all, so that a
    // solver filled at once does not copy its tables as they grow.
    void reserve(std::size_t constraints, std::size_t variables);

private:
    enum class SymbolType : uint8_t { External, Slack, Error, Dummy };
    using Symbol = int32_t;
    static constexpr Symbol kNoSymbol = -1;

    struct Cell {
        Symbol symbol;
        double coefficient;
    };
    // A linear form: constant + sum of coefficient x symbol. As a tableau
    // row it gives the value of its basic symbol.
    struct Row {
        double constant = 0;
        std::vector<Cell> cells;
        // One bit per symbol modulo 64, set for every symbol that entered
        // the row: a clear bit rules the symbol out without a scan, which
        // is what most rows answer when one symbol is substituted.
        uint64_t symbolBits = 0;

        static uint64_t bitOf(Symbol symbol) { return uint64_t{1} << (static_cast<uint32_t>(symbol) & 63); }
        bool mayContain(Symbol symbol) const { return (symbolBits & bitOf(symbol)) != 0; }

        double coefficientFor(Symbol symbol) const;
        void add(Symbol symbol, double coefficient);
        void addRow(const Row& other, double coefficient);
        void remove(Symbol symbol);
        void reverseSign();
        // Rewrites `0 = this` as `symbol = ...`.
        void solveFor(Symbol symbol);
        // Rewrites `lhs = this` as `rhs = ...`.
        void solveFor(Symbol lhs, Symbol rhs);
        void substitute(Symbol symbol, const Row& row);
    };
    struct BasicRow {
        Symbol symbol;
        Row row;
    };
    struct ConstraintRecord {
        bool live = false;
        Symbol marker = kNoSymbol;  // identifies the constraint's row
        Symbol other = kNoSymbol;   // the second error symbol of a soft one
        double markerCoefficient = 1;
        double weight = 0;  // 0 for required constraints
        double constant = 0;
    };

    std::vector<SymbolType> symbolTypes_;
    std::vector<int32_t> rowIndexOfSymbol_;  // -1 when the symbol is not basic
    // Set once a symbol has been in a row or the objective: a symbol never
    // there (a view's variable in its first constraint, a new slack) needs
    // no substituting when it becomes basic.
    std::vector<uint8_t> everInTableau_;
    std::vector<BasicRow> rows_;
    std::vector<Symbol> variableSymbols_;
    std::vector<ConstraintRecord> constraints_;
    std::vector<ConstraintId> freeConstraintIds_;
    std::size_t liveConstraints_ = 0;
    Row objective_;
    Row* artificial_ = nullptr;
    std::vector<Symbol> infeasible_;

    Symbol newSymbol(SymbolType type);
    bool isRestricted(Symbol symbol) const { return symbolTypes_[symbol] != SymbolType::External; }
    bool isBasic(Symbol symbol) const { return rowIndexOfSymbol_[symbol] >= 0; }
    Row& rowOf(Symbol symbol) { return rows_[rowIndexOfSymbol_[symbol]].row; }
    void insertRow(Symbol symbol, Row row);
    Row takeRow(Symbol symbol);

    Row makeRow(const LayoutSolver::Expression& expression, Relation relation, ConstraintRecord& record);
    Symbol chooseSubject(const Row& row, const ConstraintRecord& record) const;
    bool allDummies(const Row& row) const;
    bool addWithArtificialVariable(const Row& row);
    void substitute(Symbol symbol, const Row& row);
    void pivot(Symbol leaving, Symbol entering);
    void optimize(Row& objective);
    bool dualOptimize();
    Symbol enteringSymbol(const Row& objective) const;
    Symbol leavingSymbol(Symbol entering) const;
    Symbol dualEnteringSymbol(const Row& row) const;
    Symbol markerLeavingSymbol(Symbol marker) const;
    void removeMarkerEffects(Symbol marker, double weight);
    void dropConstraint(ConstraintId id);
    bool shiftConstant(ConstraintId id, double constant);
};
