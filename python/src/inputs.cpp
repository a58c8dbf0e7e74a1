#include "inputs.h"

#include <cmath>
#include <string>
#include <variant>

namespace kavrel::python {

Doubles finiteArray(const py::handle& object, const char* name, int dimensions) {
    Doubles array = Doubles::ensure(object);
    if (!array)
        throw py::value_error(std::string(name) + ": not an array of numbers");
    if (array.ndim() != dimensions)
        throw py::value_error(std::string(name) + ": " + std::to_string(array.ndim()) +
                              " dimensions, not " + std::to_string(dimensions));
    const double* values = array.data();
    const auto count = static_cast<std::size_t>(array.size());
    for (std::size_t k = 0; k < count; ++k)
        if (!std::isfinite(values[k])) {
            const auto columns =
                dimensions == 2 ? static_cast<std::size_t>(array.shape(1)) : std::size_t{1};
            std::string where = "row " + std::to_string(columns ? k / columns : k);
            if (dimensions == 2)
                where += ", column " + std::to_string(k % columns);
            throw py::value_error(std::string(name) + ": the value at " + where + " is not finite");
        }
    return array;
}

py::tuple refusalOf(const engine::Refusal& refusal) {
    return py::make_tuple(engine::settingName(refusal.setting), refusal.reason);
}

py::object checkedRequest(const std::vector<std::string>& names, std::optional<double> efficiency,
                          const std::string& draws, const std::string& seed,
                          const std::vector<std::pair<std::string, std::string>>& work,
                          double timeLimit) {
    engine::RequestSettings settings;
    settings.measures = names;
    for (const auto& [search, steps] : work)
        settings.workLimits.push_back({search, steps});
    settings.efficiency = efficiency;
    settings.draws = draws;
    settings.seed = seed;
    settings.timeLimit = timeLimit;
    auto checked = engine::checkRequest(settings);
    if (const auto* refusal = std::get_if<engine::Refusal>(&checked))
        return refusalOf(*refusal);
    return py::cast(std::get<engine::MeasureRequest>(checked));
}

}  // namespace kavrel::python
