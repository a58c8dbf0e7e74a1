#include "read.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <variant>

#include "data/reader.h"
#include "data/table_file.h"

namespace kavrel::python {
namespace {

using Array = py::array_t<double>;

// A new array of `values` in the shape (rows, columns), or (rows,) for one column.
Array arrayOf(const std::vector<double>& values, py::ssize_t rows, py::ssize_t columns,
              bool matrix) {
    Array array = matrix ? Array({rows, columns}) : Array(rows);
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

// The reader's refusal, after the file's name, as the exception Python expects of it.
[[noreturn]] void raise(const std::string& path, const data::DataFileError& error) {
    using Kind = data::DataFileError::Kind;
    PyObject* type = error.kind == Kind::Unreadable ? PyExc_OSError
                     : error.kind == Kind::NoMemory ? PyExc_MemoryError
                                                    : PyExc_ValueError;
    PyErr_SetString(type, (path + ": " + error.text).c_str());
    throw py::error_already_set();
}

}  // namespace

py::tuple readText(const std::string& path, long skip, int method, long rows, long goods) {
    std::variant<data::DataFile, data::DataFileError> read;
    {
        py::gil_scoped_release release;
        read = data::readDataFile(path, data::Description{skip, method, rows, goods, goods});
    }
    if (const auto* error = std::get_if<data::DataFileError>(&read))
        raise(path, *error);
    const data::DataFile& file = std::get<data::DataFile>(read);
    return py::make_tuple(arrayOf(file.prices, rows, goods, true),
                          arrayOf(file.quantities, rows, goods, true),
                          arrayOf(file.labels, rows, 1, false), data::findingsOf(file));
}

std::optional<std::string> tableFormatOf(const std::string& path) {
    const std::optional<data::TableFormat> format = data::tableFormatOfName(path);
    if (!format)
        return std::nullopt;
    return std::string(data::tableFormatName(*format));
}

py::tuple readTable(const std::string& path, const std::string& format, const std::string& label,
                    const std::vector<std::string>& prices,
                    const std::vector<std::string>& quantities) {
    const std::optional<data::TableFormat> kind = data::tableFormatNamed(format);
    if (!kind)
        throw py::value_error("format: '" + format + "' is none of csv, tsv, dta, sav");
    std::variant<data::Table, data::TableError> read;
    {
        py::gil_scoped_release release;
        read = data::readTableFile(path, *kind, data::TableColumns{label, prices, quantities, ""});
    }
    if (const auto* error = std::get_if<data::TableError>(&read))
        throw py::value_error(path + ": " + error->text);
    const data::Table& table = std::get<data::Table>(read);
    const py::ssize_t n = table.observations();
    return py::make_tuple(arrayOf(table.prices, n, table.goods, true),
                          arrayOf(table.quantities, n, table.goods, true),
                          arrayOf(table.labels, n, 1, false));
}

}  // namespace kavrel::python
