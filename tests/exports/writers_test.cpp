// The writers of each kind of export over small tables: what a reader of the kind reads
// back is what the table held.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>

#include "exports/csv_file.h"
#include "exports/export_run.h"
#include "exports/latex_file.h"
#include "exports/xlsx_file.h"
#include "tests/exports/export_files.h"
#include "tests/support/test_files.h"

namespace kavrel::exports {
namespace {

namespace fs = std::filesystem;
namespace back = testing::exports;

// An undefined number. The tests below expect it as an empty field in CSV, no value in a workbook
// and the word "undefined" in LaTeX.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A table of every kind of cell: row k holds a text that needs quoting, a number, an
// integer, a boolean and an empty cell.
Table mixedTable(std::size_t rows) {
    // The title holds & and < on purpose: it becomes the sheet name, and those characters must be
    // escaped in the workbook's XML.
    Table t{"mixed", "Mixed & <odd>", 5, rows};
    t.header = namedColumns({"text", "number", "integer", "boolean", "empty"});
    // The writer calls this once for a row and gets the cells in column order, so five calls must
    // match the five columns. The lambda captures nothing and its arrays are static, so the table
    // may outlive this function. Row 3, for example, gives "<&>", 1e300, 1, false and an empty
    // cell; from row 5 on the texts and numbers repeat.
    t.row = [](std::size_t k, CellSink& cells) {
        static const char* texts[] = {"plain", "a, comma", "a \"quote\"", "<&>", ""};
        // 0.1 + 0.2 needs 17 digits to read back exactly, -2.5e-310 is below the smallest normal
        // double, and 1e300 calls for an exponent.
        static const double numbers[] = {0.1 + 0.2, 1.0 / 3.0, -2.5e-310, 1e300, kNaN};
        cells.text(texts[k % 5]);
        cells.number(numbers[k % 5]);
        // Cast before subtracting: k is unsigned, so k - 2 would wrap at rows 0 and 1 instead of
        // giving -2 and -1.
        cells.integer(static_cast<std::int64_t>(k) - 2);
        cells.boolean(k % 2 == 0);
        cells.empty();
    };
    return t;
}

// Gives a test a directory of its own and removes it with everything in it, so a listing of the
// directory shows just what that test wrote.
class WritersTest : public ::testing::Test {
  protected:
    void SetUp() override { dir = testing::freshTestDirectory(); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(WritersTest, CsvReadsBackAsTheTableWithCrLfLines) {
    const fs::path file = dir / "mixed.csv";
    ASSERT_TRUE(writeCsv(file, mixedTable(5)).ok());
    const std::string text = testing::readFile(file);
    // The raw text is checked because the CSV reader takes LF as well as CR LF and would hide a
    // wrong line end. The header is 33 characters, CR LF makes 35, and "pl" starts the first body
    // row.
    EXPECT_EQ(text.substr(0, 37), "text,number,integer,boolean,empty\r\npl");
    const back::Rows rows = back::readCsv(file);
    const back::Rows expected = {
        {"text", "number", "integer", "boolean", "empty"},
        {"plain", "0.30000000000000004", "-2", "true", ""},
        {"a, comma", "0.3333333333333333", "-1", "false", ""},
        {"a \"quote\"", "-2.5e-310", "0", "true", ""},
        {"<&>", "1e+300", "1", "false", ""},
        {"", "", "2", "true", ""},  // NaN: empty
    };
    EXPECT_EQ(rows, expected);
    // Exact comparison is meant: the shortest form that identifies a double reads back as the same
    // bits, even for the subnormal value.
    EXPECT_EQ(back::number(rows[1][1]), 0.1 + 0.2);
    EXPECT_EQ(back::number(rows[3][1]), -2.5e-310);
}

// The names in a directory, sorted: what a writer left there.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

// A writer told to stop (here at its third look) makes no file: the target keeps what it
// held and no side file stays; until then it told the rows it had come to, in order.
TEST_F(WritersTest, AStoppedWriterLeavesTheTargetAsItWasAndNoSideFile) {
    // Brings both writers to one signature. The workbook writer takes a list of tables and a limit
    // of rows for a sheet, which has to be passed here to reach the watch after it.
    const struct {
        const char* name;
        std::function<core::Outcome(const fs::path&, const Table&, const WriteWatch&)> write;
    } writers[] = {
        {"old.csv",
         [](const fs::path& f, const Table& t, const WriteWatch& w) { return writeCsv(f, t, w); }},
        {"old.xlsx", [](const fs::path& f, const Table& t,
                        const WriteWatch& w) { return writeXlsx(f, {t}, kSheetRows, w); }},
    };
    // Long enough for five looks, at rows 0, 1, 2, 3 and 4 times kRowsALook, so a stop at the
    // third leaves rows unwritten.
    const Table table = mixedTable(5 * kRowsALook);
    for (const auto& writer : writers) {
        const fs::path file = dir / writer.name;
        testing::writeFile(dir, writer.name, "kept");
        std::atomic<bool> cancel{false};
        std::vector<std::size_t> told;
        // The watch holds a pointer to the flag, so the flag must outlive it. The step sets the
        // flag during the third look, and the writer must notice before a fourth: a fourth call
        // would add a row to `told` and also set the flag back to false.
        WriteWatch watch{&cancel, [&](const Table& t, std::size_t row) {
                             EXPECT_EQ(t.title, table.title);
                             told.push_back(row);
                             cancel.store(told.size() == 3);
                         }};
        const core::Outcome outcome = writer.write(file, table, watch);
        EXPECT_EQ(outcome.kind, core::Outcome::Kind::Cancelled) << writer.name;
        EXPECT_EQ(told, (std::vector<std::size_t>{0, kRowsALook, 2 * kRowsALook})) << writer.name;
        EXPECT_EQ(testing::readFile(file), "kept") << writer.name;
        // Compares the whole directory, so a side file left under whatever name fails the test.
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{writer.name});
        // Not stopped, the same watch sees every look and the file is made.
        cancel.store(false);
        told.clear();
        // The step has to be replaced, not just the flag cleared, or the third look would cancel
        // this run too.
        watch.step = [&](const Table&, std::size_t row) { told.push_back(row); };
        ASSERT_TRUE(writer.write(file, table, watch).ok()) << writer.name;
        EXPECT_EQ(told.size(), 5u) << writer.name;
        EXPECT_NE(testing::readFile(file), "kept") << writer.name;
        // A stop asked while a workbook is completed (compressed) still leaves no file.
        if (fs::path(writer.name).extension() == ".xlsx") {
            testing::writeFile(dir, writer.name, "kept");
            // This hook runs after the rows are written, so the writer must read the flag once
            // more after calling it and before it replaces the target.
            watch.completing = [&] { cancel.store(true); };
            EXPECT_EQ(writer.write(file, table, watch).kind, core::Outcome::Kind::Cancelled);
            EXPECT_EQ(testing::readFile(file), "kept");
            EXPECT_EQ(namesIn(dir), std::vector<std::string>{writer.name});
        }
        // The next writer's directory check expects its own file alone.
        fs::remove(file);
    }
}

// The list's name goes between the stem and a lower-case ".csv". Only the last extension is
// dropped, so run.1.CSV gives run.1-warp_pairs.csv, and a dot in a directory name is left as it
// is.
TEST_F(WritersTest, FileNamesAndKinds) {
    Table table{"warp_pairs"};
    EXPECT_EQ(csvFileOf("/d/r.csv", table), fs::path("/d/r-warp_pairs.csv"));
    EXPECT_EQ(csvFileOf("/d.x/run.1.CSV", table), fs::path("/d.x/run.1-warp_pairs.csv"));
    EXPECT_EQ(csvFileOf("r.csv", table), fs::path("r-warp_pairs.csv"));
    // The last extension decides, in either case of letters: "a.csv.gz" ends in .gz and a bare
    // "csv" has no extension, so neither has a kind.
    const struct {
        const char* file;
        std::optional<Kind> kind;
    } cases[] = {{"a.csv", Kind::Csv},    {"a.CSV", Kind::Csv},   {"b/a.tex", Kind::Latex},
                 {"a.xlsx", Kind::Xlsx},  {"a.XlsX", Kind::Xlsx}, {"a.xls", std::nullopt},
                 {"a.txt", std::nullopt}, {"csv", std::nullopt},  {"a.csv.gz", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(kindOf(c.file), c.kind) << c.file;
}

TEST_F(WritersTest, XlsxReadsBackSheetBySheetAndGoesOnInMoreSheets) {
    Table empty{"none", "Nothing", 2, 0};
    empty.header = namedColumns({"a", "b"});
    // With zero rows this must not be called; the sheet still gets its header.
    empty.row = [](std::size_t, CellSink&) { FAIL() << "an empty table has no rows"; };
    const fs::path file = dir / "book.xlsx";
    // The limit of 2 counts body rows without the header: five rows fill sheets of 2, 2 and 1, and
    // the later ones are named with (2) and (3).
    ASSERT_TRUE(writeXlsx(file, {mixedTable(5), empty}, 2).ok());
    const nlohmann::json book = back::readXlsx(file);
    const std::vector<std::string> names = {"Mixed & <odd>", "Mixed & <odd> (2)",
                                            "Mixed & <odd> (3)", "Nothing"};
    ASSERT_EQ(book["sheets"].size(), names.size());
    // The CSV of the same table serves as the reference: row 0 is the header and body rows start
    // at 1.
    const back::Rows csv = back::parseCsv(csvText(mixedTable(5)));
    // Runs on across the sheets without a reset: rows 1 and 2 are on the first, 3 and 4 on the
    // second, 5 on the third. It ends at 6, the CSV's size, if no row is lost or repeated.
    std::size_t next = 1;  // the CSV's next body row
    for (std::size_t s = 0; s < names.size(); ++s) {
        const nlohmann::json& sheet = book["sheets"][s];
        EXPECT_EQ(sheet["name"], names[s]);
        const nlohmann::json& rows = sheet["rows"];
        ASSERT_GE(rows.size(), 1u);
        // The empty table's sheet is checked before the header comparison below, which holds for
        // the mixed table only.
        if (s == 3) {
            EXPECT_EQ(rows, nlohmann::json::parse(R"([["a", "b"]])"));
            continue;
        }
        EXPECT_EQ(rows[0], nlohmann::json(csv[0])) << "the header again";
        for (std::size_t r = 1; r < rows.size(); ++r, ++next) {
            const nlohmann::json& cells = rows[r];
            const std::vector<std::string>& want = csv[next];
            if (want[0].empty()) {
                EXPECT_TRUE(cells[0].is_null()) << "an empty text is an empty cell";
            } else {
                EXPECT_EQ(cells[0], want[0]);
            }
            if (want[1].empty()) {
                EXPECT_TRUE(cells[1].is_null());
            } else {
                // libxlsxwriter writes 16 significant digits.
                const double value = back::number(want[1]);
                // The tolerance is relative. For 0.30000000000000004 it is about 3e-16, while 16
                // digits give 0.3, off by about 6e-17. For -2.5e-310 the product underflows to
                // zero, so that value must match exactly.
                EXPECT_NEAR(cells[1].get<double>(), value, 1e-15 * std::fabs(value)) << want[1];
            }
            EXPECT_EQ(cells[2].get<double>(), back::number(want[2]));
            EXPECT_EQ(cells[3].get<bool>(), want[3] == "true");
            EXPECT_LE(cells.size(), 4u) << "an empty cell is no cell";
        }
    }
    EXPECT_EQ(next, csv.size()) << "every row once";
}

TEST_F(WritersTest, XlsxRefusesTooManyColumnsAndTellsAFailedWrite) {
    // One column over the limit: kSheetColumns is 16384, hence the 16385 in the message. The count
    // alone must cause the refusal, before the header is asked for.
    Table wide{"wide", "Wide", kSheetColumns + 1, 1};
    wide.header = [](CellSink&) { FAIL() << "refused before anything is written"; };
    const fs::path file = dir / "wide.xlsx";
    const core::Outcome refused = writeXlsx(file, {wide});
    EXPECT_EQ(refused.kind, core::Outcome::Kind::Refused);
    EXPECT_NE(refused.why.find("16385 columns"), std::string::npos) << refused.why;
    EXPECT_FALSE(fs::exists(file));
    // The parent directory does not exist, so the file cannot be created. That is Failed, with the
    // path first in the message, as distinct from Refused for a table that cannot fit.
    for (const fs::path& target : {dir / "missing" / "book.xlsx", dir / "missing" / "t.csv"}) {
        const core::Outcome failed = target.extension() == ".csv"
                                         ? writeCsv(target, mixedTable(1))
                                         : writeXlsx(target, {mixedTable(1)});
        EXPECT_EQ(failed.kind, core::Outcome::Kind::Failed);
        EXPECT_EQ(failed.why.rfind(target.string() + " cannot be written", 0), 0u) << failed.why;
    }
    // A workbook that replaces another is whole or not there: the old one stays on failure.
    testing::writeFile(dir, "old.xlsx", "old");
    EXPECT_FALSE(writeXlsx(dir / "old.xlsx", {wide}).ok());
    EXPECT_EQ(testing::readFile(dir / "old.xlsx"), "old");
}

TEST(LatexTest, EscapesEveryCharacterTeXGivesAMeaning) {
    // The empty braces end a command's name, so letters or spaces that follow are not taken into
    // it. The braces and backslashes that escaping adds must not be escaped in turn. A line break
    // becomes a space, which keeps the text on one line of the source.
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {{"chi-square (1%)", "chi-square (1\\%)"},
                 {"a & b_c #1 $2", "a \\& b\\_c \\#1 \\$2"},
                 {"{x}", "\\{x\\}"},
                 {"~^\\", "\\textasciitilde{}\\textasciicircum{}\\textbackslash{}"},
                 {"two\nlines", "two lines"}};
    for (const auto& c : cases)
        EXPECT_EQ(latexEscaped(c.text), c.escaped);
}

TEST(LatexTest, TablesAreWellFormedAndTellOnlyWhatSays) {
    // The table prints the text of a panel row, not its number: rho has 2.4e-6 as its value but
    // must show 2.46567e-06, and "50%" is shown although its number is NaN.
    const std::vector<PanelRow> panel = {
        {"WARP", "warp_violations", "Violations", "2", 2},
        {"Tsur's test", "rho", "rho", "2.46567e-06", 2.4e-6},
        {"Tsur's test", "chi_square_1", "chi-square (1%)", "26", 26},
        {"Odd & #", "x_y", "a_b", "50%", kNaN}};
    using K = MeasureRow::Kind;
    // The kind says which member holds the value: the number, the integer (also 0 or 1 for a
    // boolean) or the text. The last member, true for the dropped observation 2002, marks a list
    // entry, which the table leaves out. Houtman--Maks is exact and Varian is not, so only Varian
    // gets its "proven" and "stopped" lines.
    const std::vector<MeasureRow> measures = {
        {"ccei", K::Number, 0.999271151255637},
        {"houtman_maks.kept", K::Integer, 0, 11},
        {"houtman_maks.dropped.1", K::Number, 2002, 0, {}, true},
        {"houtman_maks.exact", K::Boolean, 0, 1},
        {"houtman_maks.stopped", K::Text, 0, 0, "no"},
        {"varian.index", K::Number, 1e-4},
        {"varian.exact", K::Boolean, 0, 0},
        {"varian.stopped", K::Text, 0, 0, "work"},
        {"mpi.min", K::Number, kNaN}};
    const std::string tex = latexText(panel, measures, "/data/a_b%.txt");
    EXPECT_EQ(back::latexProblems(tex), "");
    for (const char* shown :
         {"% The results of Kavrel for /data/a\\_b\\%.txt.\n", "\\toprule", "\\bottomrule",
          "    $\\hat{\\rho}$ & 2.46567e-06 \\\\\n", "    $\\chi^2$ (1\\%) & 26 \\\\\n",
          "\\multicolumn{2}{l}{\\textit{Odd \\& \\#}} \\\\\n", "    a\\_b & 50\\% \\\\\n",
          "    Critical cost efficiency index (GARP) & 0.999271 \\\\\n",
          "    Houtman--Maks index: observations kept & 11 \\\\\n",
          "    Varian's index: proven best & no \\\\\n",
          "    Varian's index: stopped & work \\\\\n",
          "    Money pump index, least & undefined \\\\\n"})
        EXPECT_NE(tex.find(shown), std::string::npos) << shown;
    // An exact search says no more; the lists are left to the CSV.
    for (const char* left : {"Houtman--Maks index: proven", "Houtman--Maks index: stopped", "2002"})
        EXPECT_EQ(tex.find(left), std::string::npos) << left;
    // Without measures their heading is left out too.
    EXPECT_EQ(latexText(panel, {}, "x").find("Measures"), std::string::npos);
}

// Each measure's row by the label a reader of the table sees, those of a search stopped
// short among them; a member the table has no label for follows its object's.
TEST(LatexTest, EveryMeasureReadsByItsLabel) {
    using K = MeasureRow::Kind;
    // The lines are as they stand in the LaTeX source, so the underscore of an unlabelled member
    // such as odd_one is already escaped.
    const struct {
        MeasureRow row;
        const char* line;
    } cases[] = {
        {{"ccei_warp", K::Number, 0.5}, "Critical cost efficiency index (WARP) & 0.5"},
        {{"ccei_sarp", K::Number, 0.5}, "Critical cost efficiency index (SARP) & 0.5"},
        {{"sarp.violations", K::Integer, 0, 3}, "SARP violations & 3"},
        {{"sarp.odd_one", K::Integer, 0, 4}, "SARP: odd\\_one & 4"},
        {{"houtman_maks.exact", K::Boolean, 0, 0}, "Houtman--Maks index: proven largest & no"},
        {{"houtman_maks.stopped", K::Text, 0, 0, "time"}, "Houtman--Maks index: stopped & time"},
        {{"houtman_maks.error", K::Text, 0, 0, "lost"}, "Houtman--Maks index: error & lost"},
        {{"mpi.max", K::Number, 0.25}, "Money pump index, largest & 0.25"},
        {{"mpi.exact", K::Boolean, 0, 0}, "Money pump index: least proven & no"},
        {{"power.bronars", K::Number, 0.75}, "Bronars' power & 0.75"},
        {{"power.draws", K::Integer, 0, 50}, "Bronars' power: random data sets & 50"},
        {{"power.seed", K::Integer, 0, 7}, "Bronars' power: seed & 7"},
        {{"power.standard_error", K::Number, 0.125}, "Bronars' power: standard error & 0.125"},
        {{"predictive_success", K::Number, -0.08}, "Predictive success & -0.08"},
        {{"at_efficiency.e", K::Number, 0.95}, "Efficiency $e$ & 0.95"},
        {{"at_efficiency.garp", K::Integer, 0, 1}, "GARP violations at $e$ & 1"},
        {{"at_efficiency.sarp", K::Integer, 0, 2}, "SARP violations at $e$ & 2"},
        {{"at_efficiency.warp", K::Integer, 0, 0}, "WARP violations at $e$ & 0"},
        {{"at_efficiency.odd_one", K::Integer, 0, 4}, "At efficiency: odd\\_one & 4"},
    };
    for (const auto& c : cases) {
        const std::string tex = latexText({}, {c.row}, "x");
        // The indent and the row end belong to the match, so the label and value must fill the
        // line: "& 5" could not pass for "& 50".
        EXPECT_NE(tex.find("    " + std::string(c.line) + " \\\\\n"), std::string::npos)
            << c.row.key << ":\n"
            << tex;
    }
}

// The other LaTeX tests trust an empty answer from this checker, so it must be shown to find
// faults. An escaped \& does not separate columns, and an escaped \% starts no comment. After a
// plain % the rest of the line does not count: in "a} % {" the second brace is ignored and the
// first stays unpaired.
TEST(LatexTest, TheCheckOfTheGroupingFindsWhatIsWrong) {
    const struct {
        const char* text;
        bool sound;
    } cases[] = {
        {"\\begin{tabular}{lr}\\toprule a & b \\\\ \\bottomrule\\end{tabular}", true},
        {"\\begin{tabular}{lr} a \\& b \\\\ \\end{tabular}", false},  // one column
        {"\\begin{tabular}{lr} a & b & c \\\\ \\end{tabular}", false},
        {"\\begin{table}\\begin{tabular}{lr}\\end{table}\\end{tabular}", false},
        {"\\textit{a", false},
        {"a} % {", false},
        {"\\{ 100\\% \\} % }", true},
        {"\\begin{table}", false},
    };
    // Only whether a problem is reported is compared, so its wording may change freely.
    for (const auto& c : cases)
        EXPECT_EQ(back::latexProblems(c.text).empty(), c.sound) << c.text;
}

}  // namespace
}  // namespace kavrel::exports
