#include "values.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_layout.h"
#include "engine/show.h"
#include "engine/value_sink.h"

namespace kavrel::python {
namespace {

// A number as the JSON holds it: None for one it cannot hold.
py::object number(double value) {
    return std::isfinite(value) ? py::object(py::float_(value)) : py::object(py::none());
}

// Python objects as the sink of the engine's layout of values: an object a dict, an
// undefined number None, a count an int, a table a list of dicts (one a row, keyed by
// its columns); an observation's label the engine's number, or the caller's own label
// when the caller gave `names` (a list: names[k - 1] for the engine's label k).
class DictSink : public engine::RunSink {
  public:
    explicit DictSink(py::dict root, py::object names = py::none()) : names_(std::move(names)) {
        open_.push_back(std::move(root));
    }
    void open(const char* key) override {
        py::dict child;
        open_.back()[key] = child;
        open_.push_back(child);
    }
    void close() override { open_.pop_back(); }
    void number(const char* key, double value) override {
        open_.back()[key] = python::number(value);
    }
    void integer(const char* key, std::int64_t value) override { open_.back()[key] = value; }
    void natural(const char* key, std::uint64_t value) override { open_.back()[key] = value; }
    void boolean(const char* key, bool value) override { open_.back()[key] = value; }
    void text(const char* key, const std::string& value) override { open_.back()[key] = value; }
    void numbers(const char* key, const std::vector<double>& values) override {
        py::list list;
        for (double v : values)
            list.append(python::number(v));
        open_.back()[key] = list;
    }
    void labels(const char* key, const std::vector<double>& values) override {
        py::list list;
        for (double v : values)
            list.append(label(v));
        open_.back()[key] = list;
    }
    void count(const char* key, double value) override {
        open_.back()[key] = static_cast<std::int64_t>(value);
    }
    void table(const char* key, const engine::PairTable& table) override {
        std::vector<py::str> columns;
        std::vector<bool> labelled;
        for (const engine::TableColumn& column : table.columns()) {
            columns.emplace_back(column.name);
            labelled.push_back(column.kind == engine::TableColumn::Label);
        }
        py::list rows;
        double numbers[engine::PairTable::kMostColumns];
        for (std::size_t k = 0; k < table.rows(); ++k) {
            table.fill(k, k + 1, numbers);
            py::dict row;
            for (std::size_t c = 0; c < columns.size(); ++c)
                row[columns[c]] = labelled[c] ? label(numbers[c]) : python::number(numbers[c]);
            rows.append(row);
        }
        open_.back()[key] = rows;
    }
    void entries(const char* key, const platform::EntryStore& entries) override {
        py::list texts;
        for (std::string_view entry : entries)
            texts.append(py::str(entry.data(), entry.size()));
        open_.back()[key] = texts;
    }

  private:
    // The label of the observation the engine labels `value`.
    py::object label(double value) const {
        if (names_.is_none())
            return python::number(value);
        const auto n = static_cast<double>(PyList_GET_SIZE(names_.ptr()));
        if (!(value >= 1 && value <= n && value == std::floor(value)))
            throw std::logic_error("the values name observation " + std::to_string(value) +
                                   " of 1 to " + std::to_string(PyList_GET_SIZE(names_.ptr())));
        return py::reinterpret_borrow<py::object>(
            PyList_GET_ITEM(names_.ptr(), static_cast<py::ssize_t>(value) - 1));
    }

    std::vector<py::dict> open_;
    py::object names_;  // none, or a list
};

}  // namespace

py::dict valuesOf(const engine::Analysis& a, const std::optional<py::list>& names) {
    py::dict values;
    DictSink sink(values, names ? py::object(*names) : py::object(py::none()));
    engine::describeRun(engine::viewOf(a), engine::RunForm::Values, sink);
    return values;
}

py::dict textsOf(const engine::RunTexts& t) {
    py::dict texts;
    DictSink sink(texts);
    engine::describeTexts(t, sink);
    return texts;
}

}  // namespace kavrel::python
