// Stata and SPSS files, written by ReadStat's writer here: every double comes back with
// its bits, in the columns chosen by name; the refusals name the row and the column.
#include "data/stat_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/stat_writer.h"
#include "tests/support/test_files.h"

namespace kavrel::data {
namespace {

using kavrel::testing::StatColumn;

const TableColumns kColumns{"year", {"pa", "pb"}, {"qa", "qb"}, "id"};

struct Format {
    const char* name;
    TableFormat format;
    bool sav;
};
const Format kFormats[] = {{"dta", TableFormat::Dta, false}, {"sav", TableFormat::Sav, true}};

class StatFileTest : public ::testing::Test {
  protected:
    void SetUp() override { dir = kavrel::testing::freshTestDirectory(); }

    std::variant<Table, TableError> readBack(const Format& f,
                                             const std::vector<StatColumn>& columns,
                                             const TableColumns& chosen = kColumns) {
        const auto file = dir / (std::string("t.") + f.name);
        EXPECT_TRUE(kavrel::testing::writeStatFile(file, columns, f.sav));
        return readTableFile(file, f.format, chosen);
    }
    std::string errorOf(const Format& f, const std::vector<StatColumn>& columns,
                        const TableColumns& chosen = kColumns) {
        auto read = readBack(f, columns, chosen);
        const auto* error = std::get_if<TableError>(&read);
        return error ? error->text : "(read)";
    }

    std::filesystem::path dir;
};

TEST_F(StatFileTest, ReadsEveryDoubleOfTheChosenColumns) {
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> uniform(-1e6, 1e6);
    const std::size_t n = 50;
    std::vector<double> year(n), pa(n), pb(n), qa(n), qb(n);
    std::vector<std::string> id(n), note(n);
    for (std::size_t i = 0; i < n; ++i) {
        year[i] = 1900.0 + static_cast<double>(i);
        pa[i] = uniform(random);
        pb[i] = uniform(random) * 1e-200;
        qa[i] = uniform(random) * 1e200;
        qb[i] = i == 0   ? -0.0
                : i == 1 ? std::numeric_limits<double>::denorm_min()
                         : uniform(random);
        id[i] = "s" + std::to_string(i / 10);
        note[i] = "anything, " + std::to_string(i);
    }
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        auto read = readBack(f, {{"note", note},
                                 {"qb", qb},
                                 {"pb", pb},
                                 {"id", id},
                                 {"qa", qa},
                                 {"year", year},
                                 {"pa", pa}});
        ASSERT_TRUE(std::holds_alternative<Table>(read)) << std::get<TableError>(read).text;
        const Table& t = std::get<Table>(read);
        ASSERT_EQ(t.observations(), static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(t.goods, 2);
        EXPECT_EQ(t.labels, year);
        EXPECT_EQ(t.subjects, id);
        EXPECT_TRUE(std::signbit(t.quantities[1]));
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(t.prices[2 * i], pa[i]);
            EXPECT_EQ(t.prices[2 * i + 1], pb[i]);
            EXPECT_EQ(t.quantities[2 * i], qa[i]);
            EXPECT_EQ(t.quantities[2 * i + 1], qb[i]);
            EXPECT_EQ(t.lines[i], static_cast<long>(i + 1));
        }
    }
}

// A numeric subject id is its shortest text; a string cell in a number column is read as a
// table's cell is.
TEST_F(StatFileTest, ReadsNumericIdsAndNumbersWrittenAsText) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        auto read = readBack(f, {{"id", std::vector<double>{7, 2.5}},
                                 {"year", std::vector<std::string>{"1995", "1996"}},
                                 {"pa", std::vector<double>{1, 2}},
                                 {"pb", std::vector<double>{3, 4}},
                                 {"qa", std::vector<std::string>{"0.1", "-2e3"}},
                                 {"qb", std::vector<double>{5, 6}}});
        ASSERT_TRUE(std::holds_alternative<Table>(read)) << std::get<TableError>(read).text;
        const Table& t = std::get<Table>(read);
        EXPECT_EQ(t.subjects, (std::vector<std::string>{"7", "2.5"}));
        EXPECT_EQ(t.labels, (std::vector<double>{1995, 1996}));
        EXPECT_EQ(t.quantities, (std::vector<double>{0.1, 5, -2e3, 6}));
    }
}

TEST_F(StatFileTest, RefusesWithTheRowAndTheColumn) {
    const double missing = std::nan("");
    const std::vector<double> two{1, 2};
    const std::vector<std::string> ids{"a", "b"};
    struct Case {
        std::vector<StatColumn> columns;
        std::string error;
        TableColumns chosen = kColumns;
    } cases[] = {
        {{{"id", ids},
          {"year", two},
          {"pa", two},
          {"pb", std::vector<double>{3, missing}},
          {"qa", two},
          {"qb", two}},
         "row 2, column 'pb': a missing value is not a number"},
        {{{"id", ids},
          {"year", std::vector<std::string>{"1", "x1"}},
          {"pa", two},
          {"pb", two},
          {"qa", two},
          {"qb", two}},
         "row 2, column 'year': 'x1' is not a number"},
        {{{"id", ids}, {"year", two}, {"pa", two}, {"pb", two}, {"qa", two}, {"q_b", two}},
         "column 'qb' is not a variable of the file"},
        {{{"id", std::vector<std::string>{}},
          {"year", std::vector<double>{}},
          {"pa", std::vector<double>{}},
          {"pb", std::vector<double>{}},
          {"qa", std::vector<double>{}},
          {"qb", std::vector<double>{}}},
         "the file has variables but no rows"},
    };
    for (const Format& f : kFormats)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ": " + c.error);
            EXPECT_EQ(errorOf(f, c.columns, c.chosen), c.error);
        }
}

// The variables' names in the file's order, whatever they hold; a file that is cut after
// its variables still names them, as the rows are not read.
TEST_F(StatFileTest, ColumnNamesAreTheVariablesInTheirOrder) {
    const std::vector<StatColumn> columns = {
        {"year", std::vector<double>{1, 2}},
        {"id", std::vector<std::string>{"a", "b"}},
        {"note", std::vector<std::string>{std::string(300, 'x'), "y"}},  // SPSS: in pieces
        {"pa", std::vector<double>{NAN, 3}},
    };
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const auto file = dir / (std::string("t.") + f.name);
        ASSERT_TRUE(kavrel::testing::writeStatFile(file, columns, f.sav));
        auto names = statColumnNames(file, f.format);
        ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(names))
            << std::get<TableError>(names).text;
        EXPECT_EQ(std::get<std::vector<std::string>>(names),
                  (std::vector<std::string>{"year", "id", "note", "pa"}));
        auto same = tableColumnNames(file, f.format);
        ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(same));
        EXPECT_EQ(std::get<std::vector<std::string>>(same),
                  std::get<std::vector<std::string>>(names));
    }
    // Many rows, the file cut in the middle of them: the rows would fail a read.
    const std::vector<StatColumn> many = {{"x", std::vector<double>(100000, 1.5)},
                                          {"y", std::vector<double>(100000, 2.5)}};
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const auto file = dir / (std::string("cut.") + f.name);
        ASSERT_TRUE(kavrel::testing::writeStatFile(file, many, f.sav));
        std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
        ASSERT_TRUE(std::holds_alternative<TableError>(
            readTableFile(file, f.format, {"x", {"y"}, {"y"}, ""})));
        auto names = statColumnNames(file, f.format);
        ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(names))
            << std::get<TableError>(names).text;
        EXPECT_EQ(std::get<std::vector<std::string>>(names), (std::vector<std::string>{"x", "y"}));
    }
}

TEST_F(StatFileTest, AFileOfAnotherKindIsRefused) {
    const auto file = kavrel::testing::writeFile(dir, "t.dta", "year,pa\n1,2\n");
    for (const Format& f : kFormats) {
        auto read = readTableFile(file, f.format, kColumns);
        ASSERT_TRUE(std::holds_alternative<TableError>(read));
        EXPECT_EQ(std::get<TableError>(read).text.rfind(std::string("the file cannot be read as ") +
                                                            (f.sav ? "an SPSS" : "a Stata") +
                                                            " data file: ",
                                                        0),
                  0u)
            << std::get<TableError>(read).text;
        auto names = statColumnNames(file, f.format);
        ASSERT_TRUE(std::holds_alternative<TableError>(names));
        EXPECT_EQ(std::get<TableError>(names).text, std::get<TableError>(read).text);
    }
}

}  // namespace
}  // namespace kavrel::data
