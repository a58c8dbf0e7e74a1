#include "inputs.h"

#include <cmath>
#include <string>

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

engine::MeasureRequest requestOf(const std::string& names, std::optional<double> efficiency,
                                 std::int64_t draws, std::uint64_t seed, const std::string& work,
                                 double timeLimit) {
    engine::MeasureRequest request;
    if (const auto error = engine::takeMeasureNames(names, request))
        throw py::value_error(*error);
    if (!work.empty())
        if (const auto error = engine::takeWorkLimits(work, request))
            throw py::value_error(*error);
    if (efficiency && !(*efficiency >= 0 && *efficiency <= 1))
        throw py::value_error("efficiency: not a number from 0 to 1");
    if (draws < 1 || draws > 100000000)
        throw py::value_error("draws: not a whole number from 1 to 100000000");
    if (!(timeLimit >= 0 && timeLimit <= 1e9))
        throw py::value_error("time_limit: not a number of seconds from 0 to 1e9");
    request.efficiency = efficiency;
    request.draws = draws;
    request.seed = seed;
    request.timeLimit = timeLimit;
    return request;
}

}  // namespace kavrel::python
