// The reader of files with a header row: quoting, line ends, the byte order mark, the
// columns chosen by name, and every refusal with the line and column it names.
#include "data/table_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/stat_writer.h"
#include "tests/support/test_files.h"

namespace kavrel::data {
namespace {

// In order: the label column, the price columns, the quantity columns and the subject column. The
// nth price and the nth quantity belong to the same good.
const TableColumns kColumns{"year", {"pa", "pb"}, {"qa", "qb"}, ""};

// A refusal is recorded as a failure with its text, and an empty Table is returned, so the
// caller's checks go on without a std::get that throws. Tests that index into the result should
// check its size first.
Table readOk(std::string_view text, TableFormat format = TableFormat::Csv,
             const TableColumns& columns = kColumns,
             MissingCellRule missing = MissingCellRule::Refused) {
    auto read = readTable(text, format, columns, missing);
    if (auto* error = std::get_if<TableError>(&read)) {
        ADD_FAILURE() << error->text;
        return {};
    }
    return std::get<Table>(read);
}

// Gives the refusal's text, or "(read)" when the table was read, so that both outcomes can be
// compared as one string. The columns come before the format here, the other way round from
// readOk.
std::string errorOf(std::string_view text, const TableColumns& columns = kColumns,
                    TableFormat format = TableFormat::Csv,
                    MissingCellRule missing = MissingCellRule::Refused) {
    auto read = readTable(text, format, columns, missing);
    const auto* error = std::get_if<TableError>(&read);
    return error ? error->text : "(read)";
}

// The same two observations, written in many ways: the columns in another order, extra
// columns, quotes, blanks, CR LF, a byte order mark, empty lines, a tab separator.
TEST(TableFileTest, ReadsTheSameObservationsHoweverTheyAreWritten) {
    // In the reordered case the values must follow the header's names and not their places: the
    // row 'x, 4 ,"a""b", 2,3,"1.5",1995' has qb 4, pb 2, qa 3, pa 1.5 and year 1995. Its second
    // row starts with a quoted line break, which must not end the row, and the comma in "name,
    // full" must not add a column.
    struct Case {
        const char* name;
        std::string text;
        TableFormat format;
    } cases[] = {
        {"plain", "year,pa,pb,qa,qb\n1995,1.5,2,3,4\n1996,0.25,-1e-3,7,8\n", TableFormat::Csv},
        {"no final line end", "year,pa,pb,qa,qb\n1995,1.5,2,3,4\n1996,0.25,-1e-3,7,8",
         TableFormat::Csv},
        {"crlf, bom, empty lines",
         "\xEF\xBB\xBFyear,pa,pb,qa,qb\r\n\r\n1995,1.5,2,3,4\r\n1996,0.25,-1e-3,7,8\r\n\r\n",
         TableFormat::Csv},
        {"quoted, blanks, reordered, extra columns",
         "\"q\"\"b\",\"qb\", \"name, full\" ,pb,qa,pa,year\n"
         "x, 4 ,\"a\"\"b\", 2,3,\"1.5\",1995\n"
         "\"multi\nline\",8,z,-1e-3,7,0.25,\"1996\"\n",
         TableFormat::Csv},
        {"tsv", "year\tpa\tpb\tqa\tqb\n1995\t1.5\t2\t3\t4\n1996\t0.25\t-1e-3\t7\t8\n",
         TableFormat::Tsv},
        {"tsv with quotes and commas",
         "year\t\"pa\"\tpb\tqa\tqb\tnote\n"
         "1995\t1.5\t2\t3\t4\t\"a, b\"\n"
         "1996\t0.25\t-1e-3\t7\t8\tc,d\n",
         TableFormat::Tsv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Table t = readOk(c.text, c.format);
        EXPECT_EQ(t.goods, 2);
        EXPECT_EQ(t.labels, (std::vector<double>{1995, 1996}));
        // Prices lie row by row, the goods of a row in the order of the chosen columns: pa and pb
        // of 1995, then pa and pb of 1996. Good g of row r is at r * goods + g, and the quantities
        // lie the same way.
        EXPECT_EQ(t.prices, (std::vector<double>{1.5, 2, 0.25, -1e-3}));
        EXPECT_EQ(t.quantities, (std::vector<double>{3, 4, 7, 8}));
        EXPECT_TRUE(t.subjects.empty());
    }
}

// Each row's line, counted past empty lines and the line breaks inside quotes; the
// subject column kept as its text.
TEST(TableFileTest, KeepsSubjectsAndTheLineOfEachRow) {
    const TableColumns columns{"t", {"p"}, {"q"}, "id"};
    const Table t =
        readOk("id,t,p,q\n\"a b\",1,2,3\n\n\"c\nd\",4,5,6\nc,7,8,9\n", TableFormat::Csv, columns);
    EXPECT_EQ(t.subjects, (std::vector<std::string>{"a b", "c\nd", "c"}));
    EXPECT_EQ(t.lines, (std::vector<long>{2, 4, 6}));
    EXPECT_EQ(t.labels, (std::vector<double>{1, 4, 7}));
}

// A panel's reading (MissingCellRule::Kept) refuses the same, but for a missing cell.
TEST(TableFileTest, RefusesWithTheLineAndTheColumn) {
    const std::string header = "year,pa,pb,qa,qb\n";
    // Each text is read under both rules. A cell is missing when it is empty, 'NA' in capitals, or
    // 'nan' in any mix of case; a panel keeps these. Near misses such as 'na', 'nan1' and a quoted
    // 'NA ' with its blank are refused by both rules, and so is 'inf', as not a number rather than
    // as too large.
    struct Case {
        std::string text;
        std::string error;
        // Most cases use the common columns; the last ones set their own to ask for unequal
        // numbers of prices and quantities, or for a subject column the header does not have.
        TableColumns columns = kColumns;
        bool missingCell = false;  // read when a panel keeps missing cells
    } cases[] = {
        {"", "the file is empty: it has no header row"},
        {"\xEF\xBB\xBF\r\n\n", "the file is empty: it has no header row"},
        {header, "the file has a header row but no data rows"},
        {header + "\n\n", "the file has a header row but no data rows"},
        {header + "1,2,abc,4,5\n", "line 2, column 'pb': 'abc' is not a number"},
        {header + "1,2,3,4,5\n\n1,2,3,4,5x\n", "line 4, column 'qb': '5x' is not a number"},
        {header + "1,2,3,,5\n", "line 2, column 'qa': the cell is empty, not a number", kColumns,
         true},
        {header + "1,2,3,4,1e309\n",
         "line 2, column 'qb': '1e309' is too large for a number (the largest is about 1.8e308)"},
        {header + "1,2,3,4,inf\n", "line 2, column 'qb': 'inf' is not a number"},
        {header + "1,2,3,4,nan\n", "line 2, column 'qb': 'nan' is not a number", kColumns, true},
        {header + "NA,2,3,4,5\n", "line 2, column 'year': 'NA' is not a number", kColumns, true},
        {header + "1,2,3,4,NAN\n", "line 2, column 'qb': 'NAN' is not a number", kColumns, true},
        {header + "1,2,3,4,na\n", "line 2, column 'qb': 'na' is not a number"},
        {header + "1,2,3,4,\"NA \"\n", "line 2, column 'qb': 'NA ' is not a number"},
        {header + "1,2,3,4,nan1\n", "line 2, column 'qb': 'nan1' is not a number"},
        {header + "x,2,3,4,5\n", "line 2, column 'year': 'x' is not a number"},
        {header + "1,2,3,4\n", "line 2 holds 4 fields, the header row 5"},
        {header + "1,2,3,4,5,6\n", "line 2 holds 6 fields, the header row 5"},
        {header + "1,2,3,4,\"5\n",
         "line 2: a quoted field is not closed before the end of the file"},
        {header + "1,2,3,4,\"5\"6\n",
         "line 2: a field holds more after its closing quote (a quote inside a quoted field is "
         "written twice)"},
        {"year,pa,pb,qa,q b\n1,2,3,4,5\n",
         "column 'qb' is not in the header row (its columns: 'year', 'pa', 'pb', 'qa', 'q b')"},
        {"year,pa,pb,qa,qb,pa\n1,2,3,4,5,6\n", "column 'pa' is in the header row twice (2 and 6)"},
        {header + "1,2,3,4,5\n",
         "the price and the quantity columns must be as many, at least one each",
         TableColumns{"year", {"pa", "pb"}, {"qa"}, ""}},
        {header + "1,2,3,4,5\n",
         "column 'id' is not in the header row (its columns: 'year', "
         "'pa', 'pb', 'qa', 'qb')",
         TableColumns{"year", {"pa", "pb"}, {"qa", "qb"}, "id"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(errorOf(c.text, c.columns), c.error);
        // The panel's rule may change the outcome only where the missing cell is the sole fault;
        // everywhere else the text must be the same to the letter.
        EXPECT_EQ(errorOf(c.text, c.columns, TableFormat::Csv, MissingCellRule::Kept),
                  c.missingCell ? "(read)" : c.error);
    }
}

// A panel keeps a missing cell as a NaN and counts it, naming the first in the order of the
// rows, then of the value columns (label, prices, quantities), whatever the header's order.
TEST(TableFileTest, APanelKeepsMissingCellsAndNamesTheFirst) {
    const TableColumns columns{"year", {"pa", "pb"}, {"qa", "qb"}, "id"};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Table t = readOk(
        "qb,qa,id,pb,pa,year\n"
        "4,3,a,2,1,1995\n"
        "\n"
        "NA,3,a,2,\"\",1996\n"
        "nan,NaN,b, ,2,1997\n"
        "8,7,b,6,5,nAn\n",
        TableFormat::Csv, columns, MissingCellRule::Kept);
    // A NaN is not equal to itself, so comparing the vectors with == would fail on the kept cells;
    // here a NaN is matched by isnan and the rest by value. The size check leaves only the lambda
    // when it fails, which keeps the loop from reading past the shorter vector.
    auto same = [](const std::vector<double>& got, const std::vector<double>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_TRUE(std::isnan(want[k]) ? std::isnan(got[k]) : got[k] == want[k]) << k;
    };
    same(t.labels, {1995, 1996, 1997, nan});
    same(t.prices, {1, 2, nan, 2, 2, nan, 5, 6});
    same(t.quantities, {3, 4, 3, nan, nan, nan, 7, 8});
    EXPECT_EQ(t.lines, (std::vector<long>{2, 4, 5, 6}));
    EXPECT_EQ(t.missing.count, 6u);
    EXPECT_EQ(t.missing.row, 1u);
    EXPECT_EQ(t.missing.line, 4);
    // The column is an index into the value columns, with the label as 0: year 0, pa 1, pb 2, qa
    // 3, qb 4.
    EXPECT_EQ(t.missing.column, 1u);  // pa, though qb comes first in the header
    EXPECT_EQ(t.missing.text, "");
    EXPECT_EQ(t.missing.subject, "a");
    EXPECT_EQ(t.lineWord, "line");
    // A table without missing cells counts none; an empty id is the panel's to refuse.
    const Table whole = readOk("id,year,pa,pb,qa,qb\n,1,2,3,4,5\n", TableFormat::Csv, columns);
    EXPECT_EQ(whole.missing.count, 0u);
    EXPECT_EQ(whole.subjects, (std::vector<std::string>{""}));
}

// A Stata or SPSS file's missing value, kept by a panel: its row, its value column (in the
// order of the value columns, not of the file's variables), "." as its text; a missing
// subject id stays refused.
TEST(TableFileTest, APanelKeepsAStatisticsFilesMissingValues) {
    using kavrel::testing::StatColumn;
    const TableColumns columns{"year", {"pa", "pb"}, {"qa", "qb"}, "id"};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto dir = kavrel::testing::freshTestDirectory();
    for (const char* extension : {"dta", "sav"}) {
        SCOPED_TRACE(extension);
        const bool sav = extension[0] == 's';
        const TableFormat format = sav ? TableFormat::Sav : TableFormat::Dta;
        const auto file = dir / (std::string("t.") + extension);
        // The file's second row lacks qb and pa and has 'NA' in qa; the third has an empty qa:
        // four missing values. Here qa is a text variable, so missing values are looked for in
        // text as well as in numbers.
        ASSERT_TRUE(
            kavrel::testing::writeStatFile(file,
                                           {{"qb", std::vector<double>{4, nan, 8}},
                                            {"id", std::vector<std::string>{"s1", "s2", "s2"}},
                                            {"year", std::vector<double>{1, 2, 3}},
                                            {"pa", std::vector<double>{1, nan, 5}},
                                            {"pb", std::vector<double>{2, 3, 6}},
                                            {"qa", std::vector<std::string>{"3", "NA", ""}}},
                                           sav));
        auto read = readTableFile(file, format, columns, MissingCellRule::Kept);
        // The text after << is evaluated only when the check fails, so std::get<TableError> is not
        // reached when a Table was read.
        ASSERT_TRUE(std::holds_alternative<Table>(read)) << std::get<TableError>(read).text;
        const Table& t = std::get<Table>(read);
        EXPECT_EQ(t.labels, (std::vector<double>{1, 2, 3}));
        EXPECT_EQ(t.prices[0], 1);
        EXPECT_TRUE(std::isnan(t.prices[2]));
        // With two goods, indexes 2 and 3 are qa and qb of the second row and 4 is qa of the
        // third; index 5, its qb, is a plain 8.
        EXPECT_TRUE(std::isnan(t.quantities[2]) && std::isnan(t.quantities[3]) &&
                    std::isnan(t.quantities[4]));
        EXPECT_EQ(t.quantities[5], 8);
        EXPECT_EQ(t.missing.count, 4u);
        // A statistics file has no header line to count, so the number is that of the data row
        // from 1, and lineWord below is "row" instead of "line".
        EXPECT_EQ(t.missing.line, 2);
        EXPECT_EQ(t.missing.column, 1u);  // pa, though qb is the file's first variable
        EXPECT_EQ(t.missing.text, ".");
        EXPECT_EQ(t.missing.subject, "s2");
        EXPECT_EQ(t.lineWord, "row");
        // One data set refuses the same file, as before.
        auto refused = readTableFile(file, format, columns);
        ASSERT_TRUE(std::holds_alternative<TableError>(refused));
        // The refusal names qb, the file's first variable, while the panel's note on the same row
        // names pa, the first in the order of the value columns. The two orders differ, so both
        // are pinned here.
        EXPECT_EQ(std::get<TableError>(refused).text,
                  "row 2, column 'qb': a missing value is not a number");

        // The same path is written again, now with a numeric id that is missing in the second row
        // and with no other gap, so the refusal can come only from the id. Keeping missing cells
        // covers the label, prices and quantities, not the subject.
        ASSERT_TRUE(kavrel::testing::writeStatFile(file,
                                                   {{"id", std::vector<double>{1, nan}},
                                                    {"year", std::vector<double>{1, 2}},
                                                    {"pa", std::vector<double>{1, 2}},
                                                    {"pb", std::vector<double>{1, 2}},
                                                    {"qa", std::vector<double>{1, 2}},
                                                    {"qb", std::vector<double>{1, 2}}},
                                                   sav));
        auto noId = readTableFile(file, format, columns, MissingCellRule::Kept);
        ASSERT_TRUE(std::holds_alternative<TableError>(noId));
        EXPECT_EQ(std::get<TableError>(noId).text,
                  "row 2, column 'id': a missing value is not a number");
    }
}

// Columns that are not chosen may hold anything; a TSV row's comma is no separator.
TEST(TableFileTest, ReadsOnlyTheChosenColumns) {
    // The note 'n/a, x' holds a comma and is no number, yet the row still has six fields and is
    // read. The other way round, a row with tabs read as CSV is one single field against a header
    // of five.
    const Table t = readOk("note\tyear\tpa\tpb\tqa\tqb\nn/a, x\t1\t2\t3\t4\t5\n", TableFormat::Tsv);
    EXPECT_EQ(t.labels, (std::vector<double>{1}));
    EXPECT_EQ(errorOf("year,pa,pb,qa,qb\n1\t2\t3\t4\t5\n", kColumns, TableFormat::Csv),
              "line 2 holds 1 fields, the header row 5");
}

// An extension is matched in any case but needs its dot, so 'csv' alone has no format. A format's
// name is matched exactly, so 'CSV' has none; the loop checks that every name given out by
// tableFormatName is taken back.
TEST(TableFileTest, FormatsByExtensionAndName) {
    EXPECT_EQ(tableFormatOfName("a/b.csv"), TableFormat::Csv);
    EXPECT_EQ(tableFormatOfName("b.TSV"), TableFormat::Tsv);
    EXPECT_EQ(tableFormatOfName("b.Dta"), TableFormat::Dta);
    EXPECT_EQ(tableFormatOfName("b.sav"), TableFormat::Sav);
    EXPECT_EQ(tableFormatOfName("b.txt"), std::nullopt);
    EXPECT_EQ(tableFormatOfName("csv"), std::nullopt);
    EXPECT_EQ(tableFormatNamed("tsv"), TableFormat::Tsv);
    EXPECT_EQ(tableFormatNamed("CSV"), std::nullopt);
    for (TableFormat format :
         {TableFormat::Csv, TableFormat::Tsv, TableFormat::Dta, TableFormat::Sav})
        EXPECT_EQ(tableFormatNamed(tableFormatName(format)), format);
}

TEST(TableFileTest, ReadsAFileOrSaysItCannot) {
    const auto dir = kavrel::testing::freshTestDirectory();
    const auto file = kavrel::testing::writeFile(dir, "t.csv", "year,pa,pb,qa,qb\n1,2,3,4,5\n");
    auto read = readTableFile(file, TableFormat::Csv, kColumns);
    ASSERT_TRUE(std::holds_alternative<Table>(read));
    EXPECT_EQ(std::get<Table>(read).quantities, (std::vector<double>{4, 5}));
    // A file that is not there comes back as a TableError like any other refusal, not as an
    // exception.
    auto missing = readTableFile(dir / "none.csv", TableFormat::Csv, kColumns);
    ASSERT_TRUE(std::holds_alternative<TableError>(missing));
    EXPECT_EQ(std::get<TableError>(missing).text, "the file cannot be read");
}

// The header's names as the reader takes the header: quotes, blanks, a byte order mark and
// empty lines before it alike; the rows after it are not looked at.
TEST(TableFileTest, HeaderNamesAreTheHeaderRowsFields) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string text;
        TableFormat format;
        Names names;
    };
    // Blanks around a quoted name are dropped, a doubled quote becomes one, and a comma or line
    // break inside the quotes stays in the name. Empty names keep their place. In the last case
    // the second row opens a quote that is never closed, which would refuse the whole table; the
    // names are still given because reading stops at the header.
    const Case cases[] = {
        {"plain", "year,pa,qa\n1,2,3\n", TableFormat::Csv, {"year", "pa", "qa"}},
        {"quoted",
         "\xEF\xBB\xBF\r\n \"a, b\" , \"say \"\"x\"\"\",\"two\nlines\"\r\n1,2,3\r\n",
         TableFormat::Csv,
         {"a, b", "say \"x\"", "two\nlines"}},
        {"empty names", "a,,b", TableFormat::Csv, {"a", "", "b"}},
        {"tab", "a b\tc,d\n1\t\"oops\n", TableFormat::Tsv, {"a b", "c,d"}},
    };
    for (const Case& c : cases) {
        auto names = headerNames(c.text, c.format);
        ASSERT_TRUE(std::holds_alternative<Names>(names)) << c.name;
        EXPECT_EQ(std::get<Names>(names), c.names) << c.name;
    }
    const std::pair<std::string, std::string> refused[] = {
        {"", "the file is empty: it has no header row"},
        {"\n\r\n", "the file is empty: it has no header row"},
        {"a,\"b\n1,2\n", "line 1: a quoted field is not closed before the end of the file"},
        {"a,\"b\"c\n",
         "line 1: a field holds more after its closing quote (a quote inside a "
         "quoted field is written twice)"},
    };
    for (const auto& [text, why] : refused) {
        auto names = headerNames(text, TableFormat::Csv);
        ASSERT_TRUE(std::holds_alternative<TableError>(names)) << text;
        EXPECT_EQ(std::get<TableError>(names).text, why);
    }
    const auto dir = kavrel::testing::freshTestDirectory();
    // The same reading from a file on disk: the names come back as from a text, and a file that is
    // not there gives the error that readTableFile gives.
    auto file =
        tableColumnNames(kavrel::testing::writeFile(dir, "t.tsv", "x\ty\n"), TableFormat::Tsv);
    ASSERT_TRUE(std::holds_alternative<Names>(file));
    EXPECT_EQ(std::get<Names>(file), (Names{"x", "y"}));
    auto missing = tableColumnNames(dir / "none.csv", TableFormat::Csv);
    ASSERT_TRUE(std::holds_alternative<TableError>(missing));
    EXPECT_EQ(std::get<TableError>(missing).text, "the file cannot be read");
}

}  // namespace
}  // namespace kavrel::data
