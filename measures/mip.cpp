#include "measures/mip.h"

#include <Cbc_C_Interface.h>

#include <memory>

namespace kavrel::measures {

int Mip::column(double lower, double upper, double objective, bool integer) {
    columns_.push_back({lower, upper, objective, integer});
    return static_cast<int>(columns_.size()) - 1;
}

void Mip::row(std::vector<int> columns, std::vector<double> coefficients, char sense, double rhs) {
    rows_.push_back({std::move(columns), std::move(coefficients), sense, rhs});
}

WeakOrder::WeakOrder(Mip& mip, int members)
    : members_(members), above_(static_cast<std::size_t>(members) * static_cast<std::size_t>(members), -1) {
    const double gap = 1.0 / (members + 1);
    std::vector<int> level(static_cast<std::size_t>(members));
    for (int& column : level)
        column = mip.column(0, 1 - gap, 0, false);
    for (int a = 0; a < members; ++a)
        for (int b = 0; b < members; ++b)
            if (a != b)
                above_[static_cast<std::size_t>(a * members + b)] = mip.column(0, 1, 0, true);
    for (int a = 0; a < members; ++a)
        for (int b = 0; b < members; ++b) {
            if (a == b)
                continue;
            const int ua = level[static_cast<std::size_t>(a)], ub = level[static_cast<std::size_t>(b)];
            mip.row({ua, ub, above(a, b)}, {1, -1, -1}, '<', -gap);  // not above: U_a <= U_b - gap
            mip.row({above(a, b), ua, ub}, {1, -1, 1}, '<', 1);      // above: U_a >= U_b
        }
}

Mip::Result Mip::maximise(double seconds) const {
    std::unique_ptr<Cbc_Model, void (*)(Cbc_Model*)> model(Cbc_newModel(), Cbc_deleteModel);
    Cbc_setLogLevel(model.get(), 0);
    for (const Column& c : columns_)
        Cbc_addCol(model.get(), "", c.lower, c.upper, c.objective, c.integer ? 1 : 0, 0, nullptr,
                   nullptr);
    for (const Row& r : rows_)
        Cbc_addRow(model.get(), "", static_cast<int>(r.columns.size()), r.columns.data(),
                   r.coefficients.data(), r.sense == '<' ? 'L' : r.sense == '>' ? 'G' : 'E', r.rhs);
    Cbc_setObjSense(model.get(), -1);
    // Whole-number objectives: a gap below 1 proves the best.
    Cbc_setAllowableGap(model.get(), 0.0);
    if (seconds > 0)
        Cbc_setMaximumSeconds(model.get(), seconds);
    Cbc_solve(model.get());
    Result result;
    const double* values = Cbc_bestSolution(model.get());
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
