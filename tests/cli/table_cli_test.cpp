// kavrel-batch over tables: the results, JSON, matrix files and panel CSV of a CSV, TSV,
// Stata or SPSS file are those of the same data as a text file, byte for byte; the titles
// and headers name the table's file; the refusals name the line and the column; no
// temporary file stays behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "tests/support/stat_writer.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using kavrel::testing::readFile;
using kavrel::testing::writeFile;

// The status stays -1 when the program's shell did not exit normally, which no expected status
// matches.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Prices and quantities pair up by position in the two lists, whatever order the file has its
// columns in. The trailing space lets a file name or another option follow.
constexpr const char* kColumns =
    "--label year --prices p_food,p_clothing,p_fuel --quantities q_food,q_clothing,q_fuel ";

// The rows of examples/method1.txt, each a list of its fields.
std::vector<std::vector<std::string>> exampleRows() {
    // The fields stay strings, so the tables built from them carry the very digits of the text and
    // no conversion comes between the two inputs.
    std::istringstream in(readFile(std::string(KAVREL_EXAMPLES) + "/method1.txt"));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);  // its header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string field; fields >> field;)
            row.push_back(field);
        // A blank line gives no fields and no row, so callers can index the seven fields of an
        // observation.
        if (!row.empty())
            rows.push_back(row);
    }
    return rows;
}

class TableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = kavrel::testing::freshTestDirectory();
        fs::create_directories(dir / "tmp");
        // Qt's painting keeps its runtime directory there, not among the temporary files.
        fs::create_directories(dir / "runtime");
        fs::permissions(dir / "runtime", fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs kavrel-batch (arguments already quoted for the shell) with its own temporary
    // directory, which must be empty again afterwards; its results in dir/`run`.
    Outcome run(const std::string& arguments, const std::string& runDir = "run",
                const std::string& input = "/dev/null") {
        fs::remove_all(dir / runDir);
        fs::create_directories(dir / runDir);
        const std::string command = "TMPDIR='" + (dir / "tmp").string() + "' XDG_RUNTIME_DIR='" +
                                    (dir / "runtime").string() + "' '" + KAVREL_BATCH +
                                    "' --out '" + (dir / runDir).string() + "' " + arguments +
                                    " >'" + (dir / "stdout").string() + "' 2>'" +
                                    (dir / "stderr").string() + "' <'" + input + "'";
        const int raw = std::system(command.c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.out = readFile(dir / "stdout");
        outcome.err = readFile(dir / "stderr");
        EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "a temporary file stayed: " << arguments;
        return outcome;
    }
    std::string quoted(const fs::path& file) { return "'" + file.string() + "'"; }

    // The text run and the table run write the same standard output and the same files.
    void expectSameRuns(const Outcome& text, const Outcome& table) {
        // Compares the directories "text" and "table", so the two runs must have been given those
        // names. An ASSERT leaves this helper alone, not the test that called it.
        ASSERT_EQ(text.status, 0) << text.err;
        ASSERT_EQ(table.status, 0) << table.err;
        EXPECT_EQ(table.out, text.out);
        for (const char* file : {"results.txt", "expend.txt", "garp.txt", "garpe.txt", "warp.txt"})
            EXPECT_EQ(readFile(dir / "table" / file), readFile(dir / "text" / file)) << file;
    }

    fs::path dir;
};

// The example as CSV (quoted names, CR LF, a byte order mark, the columns in another order
// beside a column of notes) and as TSV: the golden results, and all that the text gives.
TEST_F(TableTest, TheExampleAsATableGivesTheResultsOfItsText) {
    // A row is the year, three prices and three quantities, so r[1] to r[3] are prices and r[4] to
    // r[6] quantities.
    const auto rows = exampleRows();
    ASSERT_EQ(rows.size(), 12u);
    std::string csv =
        "\xEF\xBB\xBF\"note\",\"q_fuel\",\"p_food\",\"p_clothing\",\"p_fuel\","
        "\"q_food\",\"q_clothing\",\"year\"\r\n";
    std::string tsv = "year\tp_food\tp_clothing\tp_fuel\tq_food\tq_clothing\tq_fuel\n";
    for (const auto& r : rows) {
        // The note reads a, "b" once unquoted: its comma must not split the cell and its doubled
        // quotes must not end it. The fields then follow the header's order, with q_fuel (r[6])
        // first and the year (r[0]) last; q_food is quoted although it is a number.
        csv += "\"a, \"\"b\"\"\"," + r[6] + "," + r[1] + "," + r[2] + "," + r[3] + ",\"" + r[4] +
               "\"," + r[5] + "," + r[0] + "\r\n";
        for (std::size_t k = 0; k < r.size(); ++k)
            tsv += r[k] + (k + 1 < r.size() ? "\t" : "\n");
    }
    const fs::path csvFile = writeFile(dir, "method1.csv", csv);
    const fs::path tsvFile = writeFile(dir, "method1.tsv", tsv);
    // The same bytes under a name that does not say TSV, to be read with --format tsv.
    const fs::path tsvAsTxt = writeFile(dir, "tsv.txt", tsv);
    const std::string example = std::string(KAVREL_EXAMPLES) + "/method1.txt";
    for (const char* output : {"--json --matrices", "--matrices --convert ln"}) {
        SCOPED_TRACE(output);
        const Outcome text =
            run(std::string(output) + " --skip 1 --rows 12 --goods 3 '" + example + "'", "text");
        // The last entry reads standard input, which has no extension to go by and so names its
        // format. The CSV is passed as input to all four runs, and the others read their named
        // file instead.
        for (const std::string& table :
             {quoted(csvFile), quoted(tsvFile), "--format tsv " + quoted(tsvAsTxt),
              std::string("--format csv -")}) {
            SCOPED_TRACE(table);
            expectSameRuns(
                text, run(std::string(output) + " " + kColumns + table, "table", csvFile.string()));
        }
    }
    // The directory still holds the last run of the loop, the one with --convert ln, which is why
    // the golden file is the ln one. Reordering the two option strings would break this
    // comparison.
    EXPECT_EQ(readFile(dir / "table" / "results.txt"),
              readFile(fs::path(KAVREL_GOLDEN) / "method1_ln_results.txt"));
}

// The example as Stata and SPSS files, written by ReadStat here, a column of notes among
// them; a panel of it likewise, with string ids.
TEST_F(TableTest, TheExampleAsAStatisticsFileGivesTheResultsOfItsText) {
    const auto rows = exampleRows();
    const char* names[] = {"year",   "p_food",     "p_clothing", "p_fuel",
                           "q_food", "q_clothing", "q_fuel"};
    // The notes come first, so the data columns are not at the positions a plain layout would give
    // them, and the commas inside are part of the text.
    std::vector<kavrel::testing::StatColumn> columns{
        {"note", std::vector<std::string>(12, "n, 1")}};
    // The id column must be the first of the panel; its cells are filled in once the ids are built
    // below.
    std::vector<kavrel::testing::StatColumn> panel{{"id", std::vector<std::string>{}}};
    for (std::size_t f = 0; f < 7; ++f) {
        std::vector<double> cells, twice;
        for (const auto& r : rows)
            cells.push_back(kavrel::core::atof(r[f]));
        columns.push_back({names[f], cells});
        // The panel is the twelve rows followed by the first five again: 17 observations, twelve
        // for s1 and five for s2.
        twice = cells;
        twice.insert(twice.end(), cells.begin(), cells.begin() + 5);
        panel.push_back({names[f], twice});
    }
    std::vector<std::string> ids(12, "s1");
    // resize() keeps the twelve s1 entries and appends five s2, matching the cells repeated above.
    ids.resize(17, "s2");
    panel[0].cells = ids;
    std::string textPanel;
    for (std::size_t i = 0; i < 17; ++i) {
        textPanel += ids[i];
        for (const std::string& field : rows[i % 12])
            textPanel += " " + field;
        textPanel += "\n";
    }
    const fs::path panelText = writeFile(dir, "panel.txt", textPanel);
    const std::string example = std::string(KAVREL_EXAMPLES) + "/method1.txt";
    const Outcome text =
        run("--json --matrices --skip 1 --rows 12 --goods 3 '" + example + "'", "text");
    // This text has no header line, hence no --skip, unlike the example file.
    const Outcome panelRows = run("--panel --goods 3 --measures ccei " + quoted(panelText));
    ASSERT_EQ(panelRows.status, 0) << panelRows.err;
    for (const char* extension : {"dta", "sav"}) {
        SCOPED_TRACE(extension);
        const fs::path file = dir / (std::string("method1.") + extension);
        const fs::path panelFile = dir / (std::string("panel.") + extension);
        // The last argument is true for "sav" and false for "dta", selecting which of the two
        // formats is written.
        ASSERT_TRUE(kavrel::testing::writeStatFile(file, columns, extension[0] == 's'));
        ASSERT_TRUE(kavrel::testing::writeStatFile(panelFile, panel, extension[0] == 's'));
        expectSameRuns(text,
                       run("--json --matrices " + std::string(kColumns) + quoted(file), "table"));
        // Over standard input there is no file name, so the format is given by option, and the
        // file is fed in through the redirection.
        expectSameRuns(
            text, run("--json --matrices --format " + std::string(extension) + " " + kColumns + "-",
                      "table", file.string()));
        // Panel rows go to standard output, so that is what is compared; the run directory is the
        // default one.
        const Outcome o = run("--panel --measures ccei --subject id " + std::string(kColumns) +
                              quoted(panelFile));
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, panelRows.out);
    }
}

// A text in the program's own layout named .csv is read as one with --format text.
TEST_F(TableTest, FormatTextReadsAnyNameAsTheProgramsText) {
    const std::string example = std::string(KAVREL_EXAMPLES) + "/method1.txt";
    // The name would suggest a CSV table, while the content is unchanged from the example.
    const fs::path copy = writeFile(dir, "method1.csv", readFile(example));
    // The order in which the two arguments are evaluated is unspecified. It does not matter: each
    // run has its own directory, and its output is copied into the Outcome before the other can
    // overwrite the shared stdout and stderr files.
    expectSameRuns(
        run("--json --skip 1 --rows 12 --goods 3 '" + example + "'", "text"),
        run("--json --format text --skip 1 --rows 12 --goods 3 " + quoted(copy), "table"));
}

// Numbers of every kind keep their bits through the text: 17 digits, subnormals, tiny and
// huge magnitudes, negative zero, signs, exponents.
TEST_F(TableTest, EveryNumberReachesTheAnalysisUnchanged) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> uniform(0.01, 100.0);
    // These go one to a row into p2 for the first nine rows. The 9 in the loop is the length of
    // this list, so a change here needs the same change there.
    const std::vector<std::string> odd = {
        "4.9406564584124654e-324", "-0",  "+3.5", "1e-310", "0.30000000000000004",
        "1.7976931348623157e300",  "2E3", ".5",   "7."};
    std::string csv = "t,p1,p2,q1,q2\n", text;
    for (int i = 0; i < 40; ++i) {
        std::vector<std::string> cells{std::to_string(1900 + i)};
        // Seventeen significant digits are enough to bring a double back to the same bits.
        for (int j = 0; j < 4; ++j)
            cells.push_back(i < 9 && j == 1 ? odd[static_cast<std::size_t>(i)]
                                            : kavrel::core::format("%.17g", uniform(random)));
        // Both files get identical cell strings and differ in the separator alone, so a difference
        // in the results comes from how the table is read.
        for (std::size_t k = 0; k < cells.size(); ++k) {
            csv += cells[k] + (k + 1 < cells.size() ? "," : "\n");
            text += cells[k] + (k + 1 < cells.size() ? " " : "\n");
        }
    }
    const fs::path csvFile = writeFile(dir, "random.csv", csv);
    const fs::path textFile = writeFile(dir, "random.txt", text);
    expectSameRuns(
        run("--json --matrices --rows 40 --goods 2 " + quoted(textFile), "text"),
        run("--json --matrices --label t --prices p1,p2 --quantities q1,q2 " + quoted(csvFile),
            "table"));
}

// A panel as CSV, with its subject column anywhere, gives the rows of its panel text.
TEST_F(TableTest, APanelTableGivesTheRowsOfItsText) {
    const auto rows = exampleRows();
    // The text's header line keeps each observation on the line of its row in the table:
    // their warnings name the same lines.
    std::string csv = "year,p_food,p_clothing,p_fuel,q_food,q_clothing,q_fuel,id\n";
    std::string text = "id year p_food p_clothing p_fuel q_food q_clothing q_fuel\n";
    for (const char* id : {"a", "b", "a"})
        for (std::size_t k = 0; k < (std::string(id) == "b" ? 5 : rows.size()); ++k) {
            text += id;
            for (std::size_t f = 0; f < rows[k].size(); ++f) {
                text += " " + rows[k][f];
                // The id is the last column of the table but the first field of the text, so it is
                // appended after the row's cells and --subject has to find it by name.
                csv += rows[k][f] + ",";
            }
            text += "\n";
            csv += "\"" + std::string(id) + "\"\n";
        }
    const fs::path csvFile = writeFile(dir, "panel.csv", csv);
    const fs::path textFile = writeFile(dir, "panel.txt", text);
    for (const char* options : {"", "--measures ccei,hm,mpi ", "--shard 1/2 "}) {
        SCOPED_TRACE(options);
        const Outcome fromText =
            run(std::string("--panel --skip 1 --goods 3 ") + options + quoted(textFile));
        const Outcome fromTable =
            run(std::string("--panel --subject id ") + kColumns + options + quoted(csvFile));
        ASSERT_EQ(fromText.status, 0) << fromText.err;
        EXPECT_EQ(fromTable.status, 0) << fromTable.err;
        EXPECT_EQ(fromTable.out, fromText.out);
        // Standard error is compared too, so the warnings must agree word for word, line numbers
        // included.
        EXPECT_EQ(fromTable.err, fromText.err);
    }
    // What is left in the file is from the last table run, with --shard 1/2. This confirms that
    // the warning is really issued, which two equal but empty outputs would not show.
    EXPECT_NE(readFile(dir / "stderr")
                  .find("subject 'a' has lines that are not consecutive "
                        "(from line 2, and again from line 19)"),
              std::string::npos)
        << readFile(dir / "stderr");
}

// What cannot be read is told as the column choice tells it (a "Data Error" naming the
// cell); columns the header does not hold, and a panel's refusals, as "kavrel-batch: FILE:
// why".
TEST_F(TableTest, RefusalsNameTheFileTheLineAndTheColumn) {
    const std::string header = "year,p_food,p_clothing,p_fuel,q_food,q_clothing,q_fuel\n";
    const std::string row = "1995,1.14,3.70,1.02,42.6,9.7,19.5\n";
    const std::string badRow = "1996,1.51,two,1.02,38.3,11.8,21.3\n";
    const std::string panel = std::string("--panel --subject id ") + kColumns;
    const std::string idHeader = "id," + header;
    struct Case {
        std::string content;
        std::string options;
        std::string error;  // the line on standard error; FILE: the file's path
    } cases[] = {
        {"", kColumns, "Data Error: the file is empty: it has no header row"},
        {header, kColumns, "Data Error: the file has a header row but no data rows"},
        {header + row + badRow, kColumns,
         "Data Error: line 3, column 'p_clothing': 'two' is not a number"},
        {header + row,
         "--label year --prices p_food,p_clothing,p_fuel --quantities q_food,q_cloth,q_fuel ",
         "kavrel-batch: FILE: column 'q_cloth' is not in the header row (its columns: 'year', "
         "'p_food', 'p_clothing', 'p_fuel', 'q_food', 'q_clothing', 'q_fuel')"},
        {"year,year," + header.substr(5) + "1,1," + row.substr(5), kColumns,
         "kavrel-batch: FILE: column 'year' is in the header row twice (1 and 2)"},
        {[&] {
             std::string many = header;
             for (int k = 0; k < 32768; ++k)
                 many += row;
             return many;
         }(),
         kColumns,
         "Data Error: The table holds 32768 observations and 3 goods; Kavrel analyses at most "
         "32767 of each"},
        {idHeader + "a," + row + "a," + badRow, panel,
         "kavrel-batch: FILE: line 3, column 'p_clothing': 'two' is not a number"},
        // Only a panel keeps a missing cell; a cell that is no number stays refused.
        {header + row + "1996,1.51,,1.02,38.3,11.8,21.3\n", kColumns,
         "Data Error: line 3, column 'p_clothing': the cell is empty, not a number"},
        {header + "NA," + row.substr(5), kColumns,
         "Data Error: line 2, column 'year': 'NA' is not a number"},
        {idHeader + "a," + row + "a," + badRow, "--missing drop " + panel,
         "kavrel-batch: FILE: line 3, column 'p_clothing': 'two' is not a number"},
        {idHeader + "a,1995,1.14,3.70,1.02,NA,9.7,inf\n", "--missing subject " + panel,
         "kavrel-batch: FILE: line 2, column 'q_fuel': 'inf' is not a number"},
        {idHeader + "a," + row + "\"\"," + row, panel,
         "kavrel-batch: FILE: line 3, column 'id': the subject id is empty: each row names its "
         "subject"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const fs::path file = writeFile(dir, "bad.csv", c.content);
        const Outcome o = run(c.options + quoted(file));
        std::string error = c.error;
        if (const auto at = error.find("FILE"); at != std::string::npos)
            error.replace(at, 4, file.string());
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, error + "\n");
        EXPECT_EQ(o.out, "");
        EXPECT_FALSE(fs::exists(dir / "run" / "results.txt"));
    }
}

// A panel table's missing cells (empty, NA, nan; a Stata or SPSS file's missing value)
// follow --missing as a panel file's NA does: the refusal names the column by its name, the
// line (a statistics file's row) and the subject; drop gives the rows of the file without
// them; subject gives their subjects error rows naming the line and the column.
TEST_F(TableTest, APanelTablesMissingCellsFollowTheRuleOfMissing) {
    const auto rows = exampleRows();
    const char* names[] = {"year",   "p_food",     "p_clothing", "p_fuel",
                           "q_food", "q_clothing", "q_fuel"};
    // Subjects a, b and c of five observations each; a's second lacks q_food (an empty cell
    // on line 3), c's fourth p_clothing (NA on line 15).
    std::string csv = "id", text = "id";
    for (const char* name : names) {
        csv += std::string(",") + name;
        text += std::string(" ") + name;
    }
    csv += "\n";
    text += "\n";
    const double nan = std::nan("");
    std::vector<std::string> ids;
    std::vector<std::vector<double>> cells(7);
    for (const char* id : {"a", "b", "c"})
        for (std::size_t k = 0; k < 5; ++k) {
            csv += id;
            text += id;
            ids.push_back(id);
            for (std::size_t f = 0; f < 7; ++f) {
                const bool empty = id[0] == 'a' && k == 1 && f == 4;
                const bool na = id[0] == 'c' && k == 3 && f == 2;
                csv += "," + (empty ? "" : na ? "NA" : rows[k][f]);
                text += " " + (empty || na ? "NA" : rows[k][f]);
                cells[f].push_back(empty || na ? nan : kavrel::core::atof(rows[k][f]));
            }
            csv += "\n";
            text += "\n";
        }
    const fs::path csvFile = writeFile(dir, "gaps.csv", csv);
    const fs::path textFile = writeFile(dir, "gaps.txt", text);
    const std::string options = std::string("--panel --measures ccei,hm --subject id ") + kColumns;
    auto textRun = [&](const std::string& rule) {
        const Outcome o =
            run("--panel --measures ccei,hm --skip 1 --goods 3 " + rule + quoted(textFile));
        EXPECT_EQ(o.status, 0) << o.err;
        return o;
    };
    // The text's error rows, its fields named as the table's columns.
    auto named = [](std::string out, const std::string& line) {
        for (const auto& [field, column] :
             {std::pair<std::string, std::string>{"field 6 (the quantity of good 1)", "q_food"},
              {"field 4 (the price of good 2)", "p_clothing"}}) {
            const auto at = out.find(field);
            EXPECT_NE(at, std::string::npos) << out;
            if (at != std::string::npos)
                out.replace(at, field.size(), "column '" + column + "'");
        }
        if (line != "line")
            for (auto at = out.find(",line "); at != std::string::npos;
                 at = out.find(",line ", at + 1)) {
                const auto end = out.find(':', at);
                const long number = std::stol(out.substr(at + 6, end - at - 6));
                out.replace(at + 1, end - at - 1, line + " " + std::to_string(number - 1));
            }
        return out;
    };
    const Outcome dropped = textRun("--missing drop "), subject = textRun("--missing subject ");
    EXPECT_NE(subject.out.find("\nc,,"), std::string::npos) << subject.out;

    const std::string refusal =
        " of subject 'a': a missing value (%s, the first of 2); --missing drop leaves such %ss "
        "out of their subjects, --missing subject gives a subject with one an error row\n";
    for (const char* rule : {"", "--missing error ", "--missing error --shard 1/2 "}) {
        SCOPED_TRACE(rule);
        const Outcome o = run(std::string(rule) + options + quoted(csvFile));
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "kavrel-batch: " + csvFile.string() + ": line 3, column 'q_food'" +
                             kavrel::core::format(refusal.c_str(), "an empty cell", "line"));
    }
    const Outcome csvDropped = run("--missing drop " + options + quoted(csvFile));
    EXPECT_EQ(csvDropped.status, 0) << csvDropped.err;
    EXPECT_EQ(csvDropped.out, dropped.out);
    EXPECT_EQ(csvDropped.err, "");
    const Outcome csvSubject = run("--missing subject " + options + quoted(csvFile));
    EXPECT_EQ(csvSubject.status, 0) << csvSubject.err;
    EXPECT_EQ(csvSubject.out, named(subject.out, "line"));
    EXPECT_NE(csvSubject.out.find(",line 15: a missing value in column 'p_clothing'\n"),
              std::string::npos)
        << csvSubject.out;

    std::vector<kavrel::testing::StatColumn> columns{{"id", ids}};
    for (std::size_t f = 0; f < 7; ++f)
        columns.push_back({names[f], cells[f]});
    for (const char* extension : {"dta", "sav"}) {
        SCOPED_TRACE(extension);
        const fs::path file = dir / (std::string("gaps.") + extension);
        ASSERT_TRUE(kavrel::testing::writeStatFile(file, columns, extension[0] == 's'));
        const Outcome refused = run(options + quoted(file));
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "kavrel-batch: " + file.string() + ": row 2, column 'q_food'" +
                                   kavrel::core::format(refusal.c_str(), "'.'", "row"));
        const Outcome statDropped = run("--missing drop " + options + quoted(file));
        EXPECT_EQ(statDropped.status, 0) << statDropped.err;
        EXPECT_EQ(statDropped.out, dropped.out);
        const Outcome statSubject = run("--missing subject " + options + quoted(file));
        EXPECT_EQ(statSubject.status, 0) << statSubject.err;
        EXPECT_EQ(statSubject.out, named(subject.out, "row"));
        EXPECT_NE(statSubject.out.find(",row 14: a missing value in column 'p_clothing'\n"),
                  std::string::npos)
            << statSubject.out;
    }
}

// A panel's subject ids are kept as the table holds them, whatever they hold: the CSV
// quotes those that need it.
TEST_F(TableTest, APanelTakesIdsOfAnyCharacters) {
    const auto rows = exampleRows();
    std::string csv = "id,year,p_food,p_clothing,p_fuel,q_food,q_clothing,q_fuel\n";
    for (const char* id : {"\"a, \"\"b\"\"\"", "c d", "\"e\nf\""})
        for (std::size_t k = 0; k < 4; ++k) {
            csv += id;
            for (const std::string& field : rows[k])
                csv += "," + field;
            csv += "\n";
        }
    const Outcome o = run(std::string("--panel --subject id ") + kColumns +
                          quoted(writeFile(dir, "ids.csv", csv)));
    ASSERT_EQ(o.status, 0) << o.err;
    // Each subject's row: its id as the CSV writes it, then its four observations.
    for (const char* id : {"\n\"a, \"\"b\"\"\",4,", "\nc d,4,", "\n\"e\nf\",4,"})
        EXPECT_NE(o.out.find(id), std::string::npos) << id << " in\n" << o.out;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 5) << o.out;
}

// The titles of the pictures and the header of the LaTeX tables name the user's file.
TEST_F(TableTest, TitlesAndHeadersNameTheTablesFile) {
    const auto rows = exampleRows();
    std::string csv = "year,p_food,p_clothing,p_fuel,q_food,q_clothing,q_fuel\n";
    std::string panelCsv = "id," + csv;
    for (const auto& r : rows) {
        std::string line;
        for (std::size_t k = 0; k < r.size(); ++k)
            line += r[k] + (k + 1 < r.size() ? "," : "\n");
        csv += line;
        panelCsv += "s," + line;
    }
    const fs::path file = writeFile(dir, "household.csv", csv);
    const fs::path svg = dir / "graph.svg";
    const fs::path tex = dir / "tables.tex";
    const Outcome o = run(std::string(kColumns) + "--export " + quoted(tex) +
                          " --plot graph=" + quoted(svg) + " " + quoted(file));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(readFile(tex).rfind("% The results of Kavrel for " + file.string() + ".\r\n", 0), 0u)
        << readFile(tex).substr(0, 200);
    EXPECT_NE(readFile(svg).find(">Revealed preferences: household.csv<"), std::string::npos);

    const fs::path panelSvg = dir / "ccei.svg";
    const Outcome p = run(std::string("--panel --subject id --measures ccei ") + kColumns +
                          "--plot ccei=" + quoted(panelSvg) + " " +
                          quoted(writeFile(dir, "panel.csv", panelCsv)));
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_NE(readFile(panelSvg).find(" across 1 subjects: panel.csv<"), std::string::npos);
}

// Options that contradict a table, or name columns of no table: refused, exit 2.
TEST_F(TableTest, ConflictingOptionsAreRefused) {
    // The contents fit the columns named below, so the refusals come from the options and not from
    // the data.
    const fs::path csv = writeFile(dir, "t.csv", "year,p,q\n1,2,3\n");
    const fs::path txt = writeFile(dir, "t.txt", "1 2 3\n");
    // One price column and one quantity column, a complete description; the cases add one
    // contradiction to it or spell out an incomplete set themselves.
    const std::string columns = "--label year --prices p --quantities q ";
    struct Case {
        std::string arguments;
        std::string error;  // the first line, after "kavrel-batch: "
    } cases[] = {
        {columns + "--rows 1 " + quoted(csv),
         "--rows: a table (CSV, TSV, Stata, SPSS) holds one observation"},
        {columns + "--goods 1 " + quoted(csv), "--goods: a table"},
        {columns + "--skip 0 " + quoted(csv), "--skip: a table"},
        {columns + "--method 2 " + quoted(csv), "--method: a table"},
        {"--label year --prices p " + quoted(csv),
         "--label, --prices, --quantities: a table needs all three"},
        {"--label year --prices p,p --quantities q " + quoted(csv),
         "--prices, --quantities: name as many quantity columns as price columns (2 and 1)"},
        {"--panel " + columns + quoted(csv), "--subject: --panel with a table needs"},
        {"--subject id " + columns + quoted(csv), "--subject: names the subject ids of a panel"},
        {"--rows 1 --goods 1 --label year " + quoted(txt),
         "--label: names a column of a table: give a CSV, TSV, Stata or SPSS file"},
        {columns + "--format xls " + quoted(csv), "--format: xls not in {csv,tsv,dta,sav,text}"},
        {columns + "--format text --rows 1 --goods 1 " + quoted(csv),
         "--label: names a column of a table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome o = run(c.arguments);
        EXPECT_EQ(o.status, 2);
        // rfind() from position 0 tests for a prefix, so the expected text may stop short of the
        // full message and further lines may follow.
        EXPECT_EQ(o.err.rfind("kavrel-batch: " + c.error, 0), 0u) << o.err;
        EXPECT_FALSE(fs::exists(dir / "run" / "results.txt"));
    }
}

}  // namespace
