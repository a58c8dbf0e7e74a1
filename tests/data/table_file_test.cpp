// The reader of files with a header row: quoting, line ends, the byte order mark, the
// columns chosen by name, and every refusal with the line and column it names.
#include "data/table_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace kavrel::data {
namespace {

// The members stand in the order label column, price columns, quantity columns, subject column;
// KeepsSubjectsAndTheLineOfEachRow below fills the last one. The order inside the two lists is the
// order of the goods, so a row gives pa before pb wherever the file has them.
const TableColumns kColumns{"year", {"pa", "pb"}, {"qa", "qb"}, ""};

// readTable gives back a Table or a TableError. A refusal is recorded with its text as a non-fatal
// failure and a default Table is returned, so the caller's own expectations still run and std::get
// has nothing to throw over.
Table readOk(std::string_view text, TableFormat format = TableFormat::Csv,
             const TableColumns& columns = kColumns) {
    auto read = readTable(text, format, columns);
    if (auto* error = std::get_if<TableError>(&read)) {
        ADD_FAILURE() << error->text;
        return {};
    }
    return std::get<Table>(read);
}

// A text that is read gives "(read)", which matches no message the tests expect, so a case that
// ought to be refused fails visibly. The message is copied out because the pointer leads into the
// local variant. The columns come before the format here, the other way round from readOk.
std::string errorOf(std::string_view text, const TableColumns& columns = kColumns,
                    TableFormat format = TableFormat::Csv) {
    auto read = readTable(text, format, columns);
    const auto* error = std::get_if<TableError>(&read);
    return error ? error->text : "(read)";
}

// The same two observations, written in many ways: the columns in another order, extra
// columns, quotes, blanks, CR LF, a byte order mark, empty lines, a tab separator.
TEST(TableFileTest, ReadsTheSameObservationsHoweverTheyAreWritten) {
    // In the quoted case the name q"b, written with a doubled quote, stands beside qb: a reader
    // that dropped the inner quote would find qb twice. Blanks around a field go, so " 4 " is 4,
    // and the line feed in "multi\nline" belongs to its field and does not end the row.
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
        // The numbers lie row by row: the first observation's goods, 1.5 and 2, then the second's,
        // 0.25 and -0.001. The comparison is exact, so the reader must arrive at the same double
        // as the literal.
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

// A cell must be a number to its last character, so '5x' is refused like 'abc'. 'inf' and 'nan'
// are refused as well, although strtod would take them, and 1e309 has a message of its own: it is
// written as a number but lies beyond the range of a double.
TEST(TableFileTest, RefusesWithTheLineAndTheColumn) {
    const std::string header = "year,pa,pb,qa,qb\n";
    struct Case {
        std::string text;
        std::string error;
        // The default lets a case leave the columns out; the last two give their own, to reach the
        // refusals that depend on the choice of columns and not on the text alone.
        TableColumns columns = kColumns;
    } cases[] = {
        {"", "the file is empty: it has no header row"},
        {"\xEF\xBB\xBF\r\n\n", "the file is empty: it has no header row"},
        {header, "the file has a header row but no data rows"},
        {header + "\n\n", "the file has a header row but no data rows"},
        {header + "1,2,abc,4,5\n", "line 2, column 'pb': 'abc' is not a number"},
        {header + "1,2,3,4,5\n\n1,2,3,4,5x\n", "line 4, column 'qb': '5x' is not a number"},
        {header + "1,2,3,,5\n", "line 2, column 'qa': the cell is empty, not a number"},
        {header + "1,2,3,4,1e309\n",
         "line 2, column 'qb': '1e309' is too large for a number (the largest is about 1.8e308)"},
        {header + "1,2,3,4,inf\n", "line 2, column 'qb': 'inf' is not a number"},
        {header + "1,2,3,4,nan\n", "line 2, column 'qb': 'nan' is not a number"},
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
        // The whole message is compared, so a change of wording in the reader has to be made here
        // too.
        EXPECT_EQ(errorOf(c.text, c.columns), c.error);
    }
}

// Columns that are not chosen may hold anything; a TSV row's comma is no separator.
TEST(TableFileTest, ReadsOnlyTheChosenColumns) {
    const Table t = readOk("note\tyear\tpa\tpb\tqa\tqb\nn/a, x\t1\t2\t3\t4\t5\n", TableFormat::Tsv);
    EXPECT_EQ(t.labels, (std::vector<double>{1}));
    // Read as CSV, the tabs of the second line separate nothing: the row is one field against the
    // header's five.
    EXPECT_EQ(errorOf("year,pa,pb,qa,qb\n1\t2\t3\t4\t5\n", kColumns, TableFormat::Csv),
              "line 2 holds 1 fields, the header row 5");
}

TEST(TableFileTest, FormatsByExtensionAndName) {
    EXPECT_EQ(tableFormatOfName("a/b.csv"), TableFormat::Csv);
    // The extension is matched whatever its case, unlike the format's name below, where "CSV" is
    // not taken.
    EXPECT_EQ(tableFormatOfName("b.TSV"), TableFormat::Tsv);
    EXPECT_EQ(tableFormatOfName("b.Dta"), TableFormat::Dta);
    EXPECT_EQ(tableFormatOfName("b.sav"), TableFormat::Sav);
    EXPECT_EQ(tableFormatOfName("b.txt"), std::nullopt);
    // A name without a dot has no extension, even when it spells a format.
    EXPECT_EQ(tableFormatOfName("csv"), std::nullopt);
    EXPECT_EQ(tableFormatNamed("tsv"), TableFormat::Tsv);
    EXPECT_EQ(tableFormatNamed("CSV"), std::nullopt);
    // Each format's name must lead back to the format; one added to the enumeration needs adding
    // to this list to be covered.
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
    // A file that is not there comes back as a TableError value, not as an exception. The
    // variant's kind is asserted first because std::get on the wrong one throws.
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
    // The tab case has an unclosed quote in its second row, which readTable would refuse;
    // headerNames must stop before it. The quoted case shows that a name may itself hold a line
    // feed, so the header is one record, not one line.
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
    // The same names are read through a file, and a missing file gives the same message as
    // readTableFile does.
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
