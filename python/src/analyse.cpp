#include "analyse.h"

#include <atomic>
#include <optional>
#include <vector>

#include "engine/relations.h"
#include "engine/subject.h"
#include "interruptible.h"
#include "values.h"

namespace kavrel::python {
namespace {

// The engine's refusal as the exception Python expects of it.
[[noreturn]] void raise(const std::string& error) {
    if (error == engine::kNotEnoughMemory) {
        PyErr_SetString(PyExc_MemoryError, error.c_str());
        throw py::error_already_set();
    }
    throw py::value_error(error);
}

// The data set of the arrays, labelled by `labels` (or by `counted`, filled with 1 to n,
// when there are none).
engine::DataSet dataSetOf(const Checked& prices, const Checked& quantities,
                          const std::optional<Checked>& labels, std::vector<double>& counted) {
    if (prices.ndim() != 2 || quantities.ndim() != 2 || prices.shape(0) != quantities.shape(0) ||
        prices.shape(1) != quantities.shape(1))
        throw py::value_error("prices and quantities: not two arrays of one shape (n, k)");
    const py::ssize_t n = prices.shape(0);
    if (labels && (labels->ndim() != 1 || labels->shape(0) != n))
        throw py::value_error("labels: not one an observation");
    if (!labels) {
        counted.resize(static_cast<std::size_t>(n));
        for (py::ssize_t i = 0; i < n; ++i)
            counted[static_cast<std::size_t>(i)] = static_cast<double>(i + 1);
    }
    return {n, prices.shape(1), prices.data(), quantities.data(),
            labels ? labels->data() : counted.data()};
}

// Up to this many observations the tests alone end within milliseconds: such a run goes
// on the calling thread, without the hand-over to a helper that Ctrl-C needs.
constexpr py::ssize_t kBriefRun = 128;

py::array_t<double> arrayOf(const std::vector<double>& values) {
    py::array_t<double> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

}  // namespace

py::tuple analyseArrays(const Checked& prices, const Checked& quantities, const py::object& labels,
                        const engine::MeasureRequest& request) {
    std::optional<Checked> numbers;  // the engine's labels
    std::optional<py::list> names;   // the caller's, for the engine's 1 to n
    if (py::isinstance<py::list>(labels)) {
        names = labels.cast<py::list>();
    } else if (!labels.is_none()) {
        numbers = Checked::ensure(labels);
        if (!*numbers) {
            PyErr_Clear();
            throw py::type_error("labels: not an array of numbers");
        }
    }
    std::vector<double> counted;
    const engine::DataSet data = dataSetOf(prices, quantities, numbers, counted);
    if (names && py::len(*names) != static_cast<std::size_t>(data.observations))
        throw py::value_error("labels: not one an observation");
    std::atomic<bool> cancel{false};
    engine::AnalysisResult result;
    auto run = [&] {
        result = engine::analyseFully(data, request, 0, engine::MeasureWatch{&cancel, {}});
    };
    if (!request.any() && data.observations <= kBriefRun) {
        py::gil_scoped_release release;
        run();
    } else {
        runInterruptibly(run, cancel);
    }
    if (!result.analysis)
        raise(result.error);
    const engine::Analysis& a = *result.analysis;
    return py::make_tuple(valuesOf(a, names), textsOf(a.texts), a.measures.errors(),
                          arrayOf(a.details->efficiencies));
}

py::array_t<bool> relationArray(const Checked& prices, const Checked& quantities,
                                const std::string& kind) {
    const std::optional<engine::RelationKind> relation = engine::relationKind(kind);
    if (!relation)
        throw py::value_error("kind: '" + kind + "' is none of " + engine::kRelationKindNames);
    std::vector<double> counted;
    const engine::DataSet data = dataSetOf(prices, quantities, std::nullopt, counted);
    engine::RevealedRelation made;
    {
        py::gil_scoped_release release;
        made = engine::revealedRelation(data, *relation);
    }
    if (!made.error.empty())
        raise(made.error);
    const auto n = static_cast<std::size_t>(data.observations);
    py::array_t<bool> cells({data.observations, data.observations});
    bool* at = cells.mutable_data();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            *at++ = made.relation.test(i, j);
    return cells;
}

}  // namespace kavrel::python
