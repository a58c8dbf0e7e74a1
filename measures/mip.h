// A mixed-integer program handed to CBC: columns with bounds and objective, rows of
// coefficients, a time limit; the solution with whether it is proven best and the proven
// bound. The one place the solver's interface is named.
#pragma once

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

}  // namespace kavrel::measures
