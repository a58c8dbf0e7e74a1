#include "measures/mip.h"

#include <Cbc_C_Interface.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace kavrel::measures {

int Mip::column(double lower, double upper, double objective, bool integer) {
    columns_.push_back({lower, upper, objective, integer});
    return static_cast<int>(columns_.size()) - 1;
}

void Mip::row(std::vector<int> columns, std::vector<double> coefficients, char sense, double rhs) {
    rows_.push_back({std::move(columns), std::move(coefficients), sense, rhs});
}

Mip::Result Mip::maximise(double seconds) const {
    // The solver keeps its settings in state of its own, shared by every model: one
    // solve at a time (a panel's subjects run on many threads).
    static std::mutex solving;
    const std::lock_guard<std::mutex> one(solving);
    std::unique_ptr<Cbc_Model, void (*)(Cbc_Model*)> model(Cbc_newModel(), Cbc_deleteModel);
    Cbc_setLogLevel(model.get(), 0);
    // The whole matrix at once, column by column: row by row, the solver takes seconds
    // for tens of thousands of rows.
    const std::size_t n = columns_.size();
    // Zero coefficients are left out: the solver's presolve cannot take them.
    std::vector<CoinBigIndex> start(n + 1, 0);
    for (const Row& r : rows_)
        for (std::size_t m = 0; m < r.columns.size(); ++m)
            if (r.coefficients[m] != 0)
                ++start[static_cast<std::size_t>(r.columns[m]) + 1];
    for (std::size_t c = 0; c < n; ++c)
        start[c + 1] += start[c];
    std::vector<int> index(static_cast<std::size_t>(start[n]));
    std::vector<double> value(index.size());
    std::vector<CoinBigIndex> next(start.begin(), start.end() - 1);
    std::vector<double> rowLower, rowUpper;
    constexpr double kInfinity = 1e30;  // the solver's own
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const Row& r = rows_[k];
        for (std::size_t m = 0; m < r.columns.size(); ++m) {
            if (r.coefficients[m] == 0)
                continue;
            const auto at = static_cast<std::size_t>(next[static_cast<std::size_t>(r.columns[m])]++);
            index[at] = static_cast<int>(k);
            value[at] = r.coefficients[m];
        }
        rowLower.push_back(r.sense == '<' ? -kInfinity : r.rhs);
        rowUpper.push_back(r.sense == '>' ? kInfinity : r.rhs);
    }
    std::vector<double> lower, upper, objective;
    for (const Column& c : columns_) {
        lower.push_back(c.lower);
        upper.push_back(c.upper);
        objective.push_back(c.objective);
    }
    Cbc_loadProblem(model.get(), static_cast<int>(n), static_cast<int>(rows_.size()), start.data(),
                    index.data(), value.data(), lower.data(), upper.data(), objective.data(),
                    rowLower.data(), rowUpper.data());
    for (std::size_t c = 0; c < n; ++c)
        if (columns_[c].integer)
            Cbc_setInteger(model.get(), static_cast<int>(c));
    Cbc_setObjSense(model.get(), -1);
    // Whole-number objectives: a gap below 1 proves the best.
    Cbc_setAllowableGap(model.get(), 0.0);
    if (seconds > 0) {
        Cbc_setParameter(model.get(), "timeMode", "elapsed");
        Cbc_setMaximumSeconds(model.get(), seconds);
    }
    // The solver's preprocessing would lose the start, and its cuts at the first node
    // can take many times the time limit on large programs (the limit is looked at
    // between nodes only).
    Cbc_setParameter(model.get(), "preprocess", "off");
    Cbc_setParameter(model.get(), "cutsOnOff", "off");
    if (!startColumns_.empty())
        Cbc_setMIPStartI(model.get(), static_cast<int>(startColumns_.size()), startColumns_.data(),
                         startValues_.data());
    Cbc_solve(model.get());
    Result result;
    const double* values = Cbc_bestSolution(model.get());
    // A program without integer columns is solved as it is, with no integer solution.
    const bool integers = std::any_of(columns_.begin(), columns_.end(),
                                      [](const Column& c) { return c.integer; });
    if (!values && !integers && Cbc_isProvenOptimal(model.get()) != 0)
        values = Cbc_getColSolution(model.get());
    result.found = values != nullptr;
    result.optimal = result.found && Cbc_isProvenOptimal(model.get()) != 0;
    if (result.found) {
        result.values.assign(values, values + columns_.size());
        result.objective = Cbc_getObjValue(model.get());
    }
    result.bound = Cbc_getBestPossibleObjValue(model.get());
    return result;
}

}  // namespace kavrel::measures
