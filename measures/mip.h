// A mixed-integer program handed to CBC: columns with bounds and objective, rows of
// coefficients, a known solution to start from; solved within a limit of branch-and-bound
// nodes and a wall-clock guard. The one place the solver's interface is named.
//
// A program of some size is solved in a child process of its own (isolated.h): the
// solver's process-wide state is never shared, so such programs solve at once on any
// number of threads, each from the same untouched state; the wall-clock guard is kept by
// this side, which ends the child when it passes. Tiny programs (under a thousand
// coefficients: most of a panel's) cost less to solve than a child costs to start; they
// are solved in this process, one at a time, with the solver's own clock as the guard.
// The solver's state left by one solve does not change the next one's result (the tests
// hold each path to the other), so the same program and node limit give the same result
// every time, on any number of threads; only the guard can make a result differ between
// runs. The solver runs single-threaded and prints nothing (its log level is 0; a
// child's output goes to the null device). Built with a sanitizer, every solve runs in
// this process (see maximiseAt).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "measures/budget.h"

namespace kavrel::measures {

class Mip {
  public:
    // Adds a column and returns its number.
    int column(double lower, double upper, double objective, bool integer);
    // Adds the row sum(coefficients[k] * x[columns[k]]) `sense` rhs, sense '<', '>' or '='.
    void row(std::vector<int> columns, std::vector<double> coefficients, char sense, double rhs);
    // A known solution to start from, column by column (the solver completes the columns
    // not given).
    void start(int column, double value) {
        startColumns_.push_back(column);
        startValues_.push_back(value);
    }

    enum class Status {
        Optimal,     // the solution is proven best: the bound is the objective
        Stopped,     // a limit was reached: the best found, if any, and the bound so far
        Infeasible,  // proven to have no solution
        Error,       // the solver failed: see `error`
    };
    struct Result {
        Status status = Status::Error;
        Stopped stopped = Stopped::No;  // when Stopped: the node limit (Work) or the guard (Time)
        double objective = 0;           // of `values`, when there are any
        double bound = 0;               // the best the objective can be (when not Error)
        std::vector<double> values;     // the best solution found, one per column; empty: none
        std::int64_t nodes = 0;         // branch-and-bound nodes spent (the root counts 1)
        std::string error;
        bool found() const { return !values.empty(); }
    };
    struct Limits {
        std::int64_t nodes = 0;  // branch-and-bound nodes; 0: none
        double seconds = 0;      // wall-clock guard of this solve; 0: none
        // Once set, a solve in a child is ended (Stopped, Cancelled); one in this process
        // (tiny) runs to its end. Null: never.
        const std::atomic<bool>* cancel = nullptr;
    };
    // Maximises the objective, in this process or a child by the program's size.
    Result maximise(const Limits& limits) const;
    // The same in the place given (a child only where the build can fork safely).
    enum class Place { Here, Child };
    Result maximiseAt(Place place, const Limits& limits) const;

    // The work of one branch-and-bound node of this program, in the units of a measure's
    // budget: with m thousand nonzero coefficients, 1 + m + m^2 / 100 (rounded down). A
    // node's linear program takes simplex steps that grow with its rows, each step
    // costing more with its coefficients: so its time grows about as m^2.
    std::int64_t nodeWork() const;
    // The result of a solve not made (or cut off) for `why`: Stopped, no solution, and
    // the bound that any solution obeys (each column at its best bound).
    Result unsolved(Stopped why) const;

  private:
    struct Column {
        double lower, upper, objective;
        bool integer;
    };
    struct Row {
        std::vector<int> columns;
        std::vector<double> coefficients;
        char sense;
        double rhs;
    };
    struct ColumnForm;
    // The program in the form the solver takes.
    ColumnForm columnForm() const;
    // The solve itself, in the calling process (the solver's own clock stops it after
    // `seconds`, when there are any).
    Result solveHere(std::int64_t nodes, double seconds) const;

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    std::vector<int> startColumns_;
    std::vector<double> startValues_;
};

}  // namespace kavrel::measures
