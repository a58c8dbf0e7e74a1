// Stata and SPSS files for the tests, written through ReadStat's writer: numeric columns
// (doubles; NaN is written as the system missing value) and string columns.
#pragma once

#include <readstat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace kavrel::testing {

// A column: its name and its cells, numbers or texts.
struct StatColumn {
    std::string name;
    std::variant<std::vector<double>, std::vector<std::string>> cells;
    std::size_t rows() const {
        return std::visit([](const auto& c) { return c.size(); }, cells);
    }
};

// Writes the columns (all of the same length) as a .dta (`sav` false) or .sav file; false
// when ReadStat or the file refuses.
inline bool writeStatFile(const std::filesystem::path& path, const std::vector<StatColumn>& columns,
                          bool sav) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    readstat_writer_t* writer = readstat_writer_init();
    readstat_set_data_writer(writer, [](const void* data, size_t size, void* context) -> ssize_t {
        return std::fwrite(data, 1, size, static_cast<FILE*>(context)) == size
                   ? static_cast<ssize_t>(size)
                   : -1;
    });
    std::vector<readstat_variable_t*> variables;
    for (const StatColumn& column : columns) {
        const bool text = std::holds_alternative<std::vector<std::string>>(column.cells);
        std::size_t width = 0;
        if (text)
            for (const std::string& cell : std::get<std::vector<std::string>>(column.cells))
                width = std::max(width, cell.size() + 1);
        variables.push_back(
            readstat_add_variable(writer, column.name.c_str(),
                                  text ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE, width));
    }
    const long rows = columns.empty() ? 0 : static_cast<long>(columns[0].rows());
    bool ok = (sav ? readstat_begin_writing_sav(writer, file, rows)
                   : readstat_begin_writing_dta(writer, file, rows)) == READSTAT_OK;
    for (long row = 0; ok && row < rows; ++row) {
        ok = readstat_begin_row(writer) == READSTAT_OK;
        for (std::size_t k = 0; ok && k < columns.size(); ++k) {
            const auto r = static_cast<std::size_t>(row);
            if (const auto* numbers = std::get_if<std::vector<double>>(&columns[k].cells))
                ok = (std::isnan((*numbers)[r])
                          ? readstat_insert_missing_value(writer, variables[k])
                          : readstat_insert_double_value(writer, variables[k], (*numbers)[r])) ==
                     READSTAT_OK;
            else
                ok = readstat_insert_string_value(
                         writer, variables[k],
                         std::get<std::vector<std::string>>(columns[k].cells)[r].c_str()) ==
                     READSTAT_OK;
        }
        ok = ok && readstat_end_row(writer) == READSTAT_OK;
    }
    ok = ok && readstat_end_writing(writer) == READSTAT_OK;
    readstat_writer_free(writer);
    return std::fclose(file) == 0 && ok;
}

}  // namespace kavrel::testing
