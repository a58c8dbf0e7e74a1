// kavrel-write-stat CSV OUT: writes the numeric table CSV (a header row of names, then rows
// of numbers separated by commas) as a Stata (.dta) or SPSS (.sav) file, for the tests of
// the front ends that cannot write those files themselves.
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/stat_writer.h"

namespace {

std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream stream(line);
    for (std::string cell; std::getline(stream, cell, ',');)
        cells.push_back(cell);
    return cells;
}

int fail(const std::string& why) {
    std::cerr << "kavrel-write-stat: " << why << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return fail("usage: kavrel-write-stat CSV OUT.dta|OUT.sav");
    const std::filesystem::path out = argv[2];
    if (out.extension() != ".dta" && out.extension() != ".sav")
        return fail("the output must end in .dta or .sav");
    std::ifstream in(argv[1]);
    std::string line;
    if (!in || !std::getline(in, line))
        return fail(std::string(argv[1]) + ": no header row");
    std::vector<kavrel::testing::StatColumn> columns;
    for (const std::string& name : cellsOf(line))
        columns.push_back({name, std::vector<double>{}});
    for (long row = 2; std::getline(in, line); ++row) {
        const std::vector<std::string> cells = cellsOf(line);
        if (cells.size() != columns.size())
            return fail("line " + std::to_string(row) + ": not a cell a column");
        for (std::size_t k = 0; k < cells.size(); ++k) {
            char* end = nullptr;
            errno = 0;
            const double value = std::strtod(cells[k].c_str(), &end);
            if (cells[k].empty() || *end != '\0' || errno != 0)
                return fail("line " + std::to_string(row) + ": '" + cells[k] + "' is no number");
            std::get<std::vector<double>>(columns[k].cells).push_back(value);
        }
    }
    if (in.bad())
        return fail(std::string(argv[1]) + ": cannot be read");
    if (!kavrel::testing::writeStatFile(out, columns, out.extension() == ".sav"))
        return fail(out.string() + ": cannot be written");
    return 0;
}
