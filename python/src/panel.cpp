#include "panel.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/panel_runner.h"
#include "engine/panel_table.h"
#include "inputs.h"

namespace kavrel::python {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A column's cells, one a subject, in the form its kind keeps; each subject's cell is
// written by one thread alone.
struct ColumnCells {
    engine::Column column;
    std::vector<std::int64_t> integers;
    std::vector<double> reals;
    std::vector<std::uint8_t> booleans;
    std::vector<std::uint8_t> empty;
    std::vector<std::string> texts;
    std::vector<std::vector<double>> labels;

    ColumnCells(engine::Column c, std::size_t subjects) : column(std::move(c)), empty(subjects) {
        switch (column.kind) {
            case engine::ColumnKind::Integer:
                integers.resize(subjects);
                break;
            case engine::ColumnKind::Real:
                reals.resize(subjects);
                break;
            case engine::ColumnKind::Boolean:
                booleans.resize(subjects);
                break;
            case engine::ColumnKind::Text:
                texts.resize(subjects);
                break;
            case engine::ColumnKind::Labels:
                labels.resize(subjects);
                break;
        }
    }

    void set(std::size_t s, engine::Cell& cell) {
        const bool none = cell.kind == engine::Cell::Kind::Empty;
        empty[s] = none;
        switch (column.kind) {
            case engine::ColumnKind::Integer:
                integers[s] = cell.integer;
                break;
            case engine::ColumnKind::Real:
                reals[s] = none ? kNaN : cell.real;
                break;
            case engine::ColumnKind::Boolean:
                booleans[s] = cell.boolean;
                break;
            case engine::ColumnKind::Text:
                texts[s] = std::move(cell.text);
                break;
            case engine::ColumnKind::Labels:
                labels[s] = std::move(cell.labels);
                break;
        }
    }
};

// The rows as columns of cells. The subject column is the package's: it holds the ids.
class FrameSink : public engine::RowSink {
  public:
    explicit FrameSink(const engine::MeasureRequest& request)
        : kinds_(engine::panelColumns(request)) {}

    bool open(std::size_t subjects) override {
        for (const engine::Column& c : kinds_)
            columns_.emplace_back(c, subjects);
        faults_.resize(subjects);
        return true;
    }
    void row(engine::SubjectRow& row) override {
        for (std::size_t k = 1; k < columns_.size(); ++k)
            columns_[k].set(row.subject, row.cells[k]);
        faults_[row.subject] = row.fault;
    }
    // Worded by the package, which knows the frame's index.
    std::string faultText(const engine::SubjectFault&) const override { return {}; }

    const std::vector<ColumnCells>& columns() const { return columns_; }
    const std::vector<std::optional<engine::SubjectFault>>& faults() const { return faults_; }

  private:
    std::vector<engine::Column> kinds_;
    std::vector<ColumnCells> columns_;
    std::vector<std::optional<engine::SubjectFault>> faults_;
};

template <typename T, typename From>
py::array_t<T> arrayOf(const std::vector<From>& values) {
    py::array_t<T> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

py::tuple labelsOf(const ColumnCells& c) {
    std::size_t total = 0;
    for (const auto& l : c.labels)
        total += l.size();
    py::array_t<double> flat(static_cast<py::ssize_t>(total));
    py::array_t<std::int64_t> counts(static_cast<py::ssize_t>(c.labels.size()));
    double* at = flat.mutable_data();
    for (std::size_t s = 0; s < c.labels.size(); ++s) {
        at = std::copy(c.labels[s].begin(), c.labels[s].end(), at);
        counts.mutable_data()[s] = static_cast<std::int64_t>(c.labels[s].size());
    }
    return py::make_tuple(flat, counts);
}

py::tuple columnOf(const ColumnCells& c) {
    const py::array_t<bool> mask = arrayOf<bool>(c.empty);
    switch (c.column.kind) {
        case engine::ColumnKind::Integer:
            return py::make_tuple(c.column.name, "integer", arrayOf<std::int64_t>(c.integers),
                                  mask);
        case engine::ColumnKind::Real:
            return py::make_tuple(c.column.name, "real", arrayOf<double>(c.reals), py::none());
        case engine::ColumnKind::Boolean:
            return py::make_tuple(c.column.name, "boolean", arrayOf<bool>(c.booleans), mask);
        case engine::ColumnKind::Labels:
            return py::make_tuple(c.column.name, "labels", labelsOf(c), mask);
        case engine::ColumnKind::Text:
            break;
    }
    py::list texts;
    for (std::size_t s = 0; s < c.texts.size(); ++s)
        texts.append(c.empty[s] ? py::object(py::none()) : py::object(py::str(c.texts[s])));
    return py::make_tuple(c.column.name, "text", texts, py::none());
}

py::list faultsOf(const std::vector<std::optional<engine::SubjectFault>>& faults) {
    using Kind = engine::SubjectFault::Kind;
    py::list list;
    for (std::size_t s = 0; s < faults.size(); ++s)
        if (const auto& f = faults[s]) {
            const char* kind = f->kind == Kind::Missing     ? "missing"
                               : f->kind == Kind::NotFinite ? "not_finite"
                                                            : "cost";
            list.append(py::make_tuple(s, kind, f->column, f->row, f->otherRow));
        }
    return list;
}

// The columns of one kind of value, each `rows` long.
std::vector<Doubles> columnsOf(const py::sequence& columns, const char* name, std::size_t rows) {
    std::vector<Doubles> out;
    for (std::size_t g = 0; g < columns.size(); ++g) {
        out.push_back(Doubles::ensure(columns[g]));
        if (!out.back() || out.back().ndim() != 1 ||
            static_cast<std::size_t>(out.back().shape(0)) != rows)
            throw py::value_error(std::string(name) + " column " + std::to_string(g) +
                                  ": not one number for every row");
    }
    return out;
}

// The caller's thread's watch of the run: Python's signals (a Ctrl-C raises there), and
// the progress reported to `progress`; the first exception either raises stops the run
// and is raised again once it has stopped.
struct Watch {
    py::object progress;
    bool raised = false;

    bool interrupted() {
        py::gil_scoped_acquire hold;
        if (!raised && PyErr_CheckSignals() != 0)
            raised = true;
        return raised;
    }
    void report(std::size_t done, std::size_t subjects) {
        py::gil_scoped_acquire hold;
        if (raised)
            return;
        try {
            progress(done, subjects);
        } catch (py::error_already_set& error) {
            error.restore();
            raised = true;
        }
    }
};

}  // namespace

py::tuple panelTable(const py::sequence& prices, const py::sequence& quantities,
                     const py::object& labels, const py::handle& codes,
                     const engine::MeasureRequest& request, const std::string& missing,
                     const py::object& progress) {
    const auto rule = engine::missingRuleNamed(missing);
    if (const auto* refusal = std::get_if<engine::Refusal>(&rule))
        return py::make_tuple("refused", refusalOf(*refusal));
    using Codes = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>;
    const Codes c = Codes::ensure(codes);
    if (!c || c.ndim() != 1)
        throw py::value_error("codes: not a list of whole numbers");
    const auto rows = static_cast<std::size_t>(c.shape(0));
    const std::vector<Doubles> p = columnsOf(prices, "prices", rows),
                               q = columnsOf(quantities, "quantities", rows);
    if (p.size() != q.size() || p.empty())
        throw py::value_error("prices and quantities: not one column each for every good");
    std::optional<Doubles> l;
    if (!labels.is_none())
        l = columnsOf(py::make_tuple(labels), "labels", rows).front();

    engine::PanelColumns columns{rows, {}, {}, l ? l->data() : nullptr, c.data()};
    for (std::size_t g = 0; g < p.size(); ++g) {
        columns.prices.push_back(p[g].data());
        columns.quantities.push_back(q[g].data());
    }
    Watch watch{progress};
    engine::PanelSettings settings{request, std::get<engine::MissingRule>(rule), {}, {}};
    settings.interrupted = [&watch] { return watch.interrupted(); };
    if (!progress.is_none())
        settings.progress = [&watch](std::size_t done, std::size_t all) {
            watch.report(done, all);
        };
    FrameSink sink(request);
    std::optional<engine::PanelFailure> failure;
    {
        py::gil_scoped_release release;
        failure = engine::runPanel(columns, settings, sink);
    }
    if (watch.raised)
        throw py::error_already_set();
    using Kind = engine::PanelFailure::Kind;
    if (failure && failure->kind == Kind::MissingId)
        return py::make_tuple("missing_id", failure->row);
    if (failure && failure->kind == Kind::MissingValue)
        return py::make_tuple("missing_value",
                              py::make_tuple(failure->missing.column, failure->missing.subject,
                                             failure->missing.row));
    py::list table;
    for (const ColumnCells& column : sink.columns())
        table.append(columnOf(column));
    return py::make_tuple("done", py::make_tuple(table, faultsOf(sink.faults())));
}

}  // namespace kavrel::python
