// A mixed-integer program handed to CBC: columns with bounds and objective, rows of
// coefficients, a time limit; the solution with whether it is proven best and the proven
// bound. The one place the solver's interface is named.
#pragma once

#include <cstddef>
#include <vector>

#include "measures/deadline.h"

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

    struct Result {
        bool found = false;   // a feasible solution is known
        bool optimal = false;  // and proven best
        double objective = 0;
        double bound = 0;      // the best the objective can be
        std::vector<double> values;
    };
    // Maximises the objective within `seconds` (0: no limit).
    Result maximise(double seconds) const;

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
    std::vector<Column> columns_;
    std::vector<Row> rows_;
    std::vector<int> startColumns_;
    std::vector<double> startValues_;
};

// A weak order of k members as columns of a program: utility levels U_a in [0, 1 - gap]
// and 0/1 columns above(a, b) that are 1 exactly when U_a >= U_b (U_a <= U_b - gap
// otherwise; k levels gap apart fit). Both indices that need a program rank their
// observations so.
class WeakOrder {
  public:
    // Orders of more members than this (members^2 columns) are too large for the solver
    // to start on within a usual time limit: the indices then give their best order found
    // without it.
    static constexpr int kLargest = 150;

    WeakOrder(Mip& mip, int members);
    // Starts the program from the order of `rank`: a at least as high as b exactly when
    // rank[a] >= rank[b].
    void startFrom(Mip& mip, const std::vector<std::size_t>& rank) const;
    // The column of "a ranks at least as high as b" (a != b).
    int above(int a, int b) const {
        return above_[static_cast<std::size_t>(a) * static_cast<std::size_t>(members_) +
                      static_cast<std::size_t>(b)];
    }

  private:
    int members_;
    std::vector<int> levels_;
    std::vector<int> above_;
};

}  // namespace kavrel::measures
