#include "panel.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/parallel.h"
#include "engine/panel_table.h"
#include "engine/subject.h"
#include "inputs.h"

namespace kavrel::python {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A column's cells, one a subject, in the form its kind keeps.
struct ColumnCells {
    engine::Column column;
    std::vector<std::int64_t> integers;
    std::vector<double> reals;
    std::vector<std::uint8_t> booleans;
    std::vector<std::uint8_t> empty;
    std::vector<std::string> texts;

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
            case engine::ColumnKind::Labels:
                texts.resize(subjects);
                break;
        }
    }

    // Each subject's cell is written by one thread alone.
    void set(std::size_t s, const engine::Cell& cell) {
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
            case engine::ColumnKind::Labels:
                texts[s] = cell.text;
                break;
        }
    }
};

template <typename T>
py::array_t<T> arrayOf(const std::vector<T>& values) {
    py::array_t<T> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

py::tuple columnOf(const ColumnCells& c) {
    py::array_t<bool> mask(static_cast<py::ssize_t>(c.empty.size()));
    std::copy(c.empty.begin(), c.empty.end(), mask.mutable_data());
    switch (c.column.kind) {
        case engine::ColumnKind::Integer:
            return py::make_tuple(c.column.name, "integer", arrayOf(c.integers), mask);
        case engine::ColumnKind::Real:
            return py::make_tuple(c.column.name, "real", arrayOf(c.reals), py::none());
        case engine::ColumnKind::Boolean: {
            py::array_t<bool> values(static_cast<py::ssize_t>(c.booleans.size()));
            std::copy(c.booleans.begin(), c.booleans.end(), values.mutable_data());
            return py::make_tuple(c.column.name, "boolean", values, mask);
        }
        case engine::ColumnKind::Text:
        case engine::ColumnKind::Labels:
            break;
    }
    py::list texts;
    for (std::size_t s = 0; s < c.texts.size(); ++s)
        texts.append(c.empty[s] ? py::object(py::none()) : py::object(py::str(c.texts[s])));
    return py::make_tuple(c.column.name, "text", texts, py::none());
}

// The subjects' rows where they start, checked against the number of rows.
std::vector<std::int64_t> subjectStarts(const py::handle& starts, std::int64_t rows) {
    const auto array =
        py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>::ensure(starts);
    if (!array || array.ndim() != 1 || array.size() < 1)
        throw py::value_error("starts: not a list of row numbers");
    std::vector<std::int64_t> s(array.data(), array.data() + array.size());
    for (std::size_t k = 0; k + 1 < s.size(); ++k)
        if (s[k] < 0 || s[k] >= s[k + 1])
            throw py::value_error("starts: not rising from row 0");
    if (s.back() != rows)
        throw py::value_error("starts: the last is not the number of rows");
    return s;
}

// A good's column a column: the frame's own data where it holds doubles.
struct Goods {
    std::vector<Doubles> columns;
    std::ptrdiff_t goods() const { return static_cast<std::ptrdiff_t>(columns.size()); }
    // The rows at..at+n-1, row by row.
    void gather(std::int64_t at, std::int64_t n, std::vector<double>& rows) const {
        const std::size_t k = columns.size();
        rows.resize(static_cast<std::size_t>(n) * k);
        for (std::size_t g = 0; g < k; ++g) {
            const double* column = columns[g].data() + at;
            for (std::int64_t i = 0; i < n; ++i)
                rows[static_cast<std::size_t>(i) * k + g] = column[i];
        }
    }
};

Goods goodsOf(const py::sequence& columns, const char* name, py::ssize_t rows) {
    Goods goods;
    for (std::size_t g = 0; g < columns.size(); ++g) {
        const std::string column = std::string(name) + " column " + std::to_string(g);
        goods.columns.push_back(finiteArray(columns[g], column.c_str(), 1));
        if (goods.columns.back().shape(0) != rows)
            throw py::value_error(column + ": not one value for every row");
    }
    return goods;
}

}  // namespace

py::list panelTable(const py::sequence& prices, const py::sequence& quantities,
                    const py::handle& labels, const py::handle& starts,
                    const engine::MeasureRequest& request) {
    const Doubles l = finiteArray(labels, "labels", 1);
    const Goods p = goodsOf(prices, "prices", l.shape(0)),
                q = goodsOf(quantities, "quantities", l.shape(0));
    if (p.columns.size() != q.columns.size() || p.columns.empty())
        throw py::value_error("prices and quantities: not one column each for every good");
    const std::vector<std::int64_t> first = subjectStarts(starts, l.shape(0));
    const std::size_t subjects = first.size() - 1;
    std::vector<ColumnCells> columns;
    for (engine::Column& c : engine::panelColumns(request))
        columns.emplace_back(std::move(c), subjects);
    // The subjects in batches, between which the interpreter's signals are looked at: a
    // Ctrl-C stops a long panel with KeyboardInterrupt.
    constexpr std::size_t kSubjectsPerBatch = 1 << 10;
    for (std::size_t batch = 0; batch < subjects; batch += kSubjectsPerBatch) {
        const std::size_t size = std::min(kSubjectsPerBatch, subjects - batch);
        {
            py::gil_scoped_release release;
            // The subjects share the cores: each subject's draws on its own thread, its
            // rows gathered from the columns there.
            core::forRowParts(size, core::threadsForRows(size, 64),
                              [&](std::size_t, std::size_t from, std::size_t to) {
                                  std::vector<double> prices, quantities;
                                  for (std::size_t s = batch + from; s < batch + to; ++s) {
                                      const std::int64_t at = first[s], n = first[s + 1] - at;
                                      p.gather(at, n, prices);
                                      q.gather(at, n, quantities);
                                      const engine::DataSet data{n, p.goods(), prices.data(),
                                                                 quantities.data(), l.data() + at};
                                      const std::vector<engine::Cell> cells = engine::panelCells(
                                          {}, engine::analyse(data, request, 1), request);
                                      for (std::size_t k = 0; k < columns.size(); ++k)
                                          columns[k].set(s, cells[k]);
                                  }
                              });
        }
        if (PyErr_CheckSignals() != 0)
            throw py::error_already_set();
    }
    py::list table;
    for (const ColumnCells& c : columns)
        table.append(columnOf(c));
    return table;
}

}  // namespace kavrel::python
