// kavrel-batch --export: every list of the run read back from its CSV files and its
// workbook, against the run's own JSON and matrix files; the LaTeX tables well formed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "tests/exports/export_files.h"
#include "tests/support/test_files.h"

namespace kavrel::testing::exports {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Example {
    const char* arguments;
    const char* file;
};
// Each example runs every test of the suite once. The start of the file's name becomes part of the
// test's name, as the instantiation at the end shows.
const Example kExamples[] = {{"--skip 1 --method 1 --rows 12 --goods 3", "method1.txt"},
                             {"--skip 2 --method 2 --rows 10 --goods 4", "method2.txt"}};

// The measures' layout flattened as the export writes it: keys joined by dots, a list's
// elements numbered from 1.
void flatten(const json& value, const std::string& key, std::map<std::string, json>& into) {
    // The recursion carries the path so far in key: {"a": {"b": [5, 6]}} gives a.b.1 = 5 and a.b.2
    // = 6. An empty object or list leaves no entry at all, so it must have no row in the export
    // either.
    if (value.is_object()) {
        for (const auto& [member, inner] : value.items())
            flatten(inner, key.empty() ? member : key + "." + member, into);
    } else if (value.is_array()) {
        for (std::size_t k = 0; k < value.size(); ++k)
            flatten(value[k], key + "." + std::to_string(k + 1), into);
    } else {
        // Null is a leaf like a number or a text and keeps its entry, so a measure without a value
        // still needs its row, with an empty field.
        into[key] = value;
    }
}

// A CSV field against a JSON value: the same number (null: empty), text or boolean.
void expectField(const std::string& field, const json& value, const std::string& what) {
    // The kinds are told apart before the number is asked for, since get<double> throws on a null
    // or a string. Numbers must be equal exactly, so the export has to write enough digits to give
    // the same double back; rounding to six digits would fail here.
    if (value.is_null())
        EXPECT_EQ(field, "") << what;
    else if (value.is_boolean())
        EXPECT_EQ(field, value.get<bool>() ? "true" : "false") << what;
    else if (value.is_string())
        EXPECT_EQ(field, value.get<std::string>()) << what;
    else
        EXPECT_EQ(number(field), value.get<double>()) << what;
}

// Each test has a directory to itself for the run's output, the exports and the captured streams,
// so no file of another test can satisfy an expectation.
class ExportCliTest : public ::testing::TestWithParam<Example> {
  protected:
    void SetUp() override {
        dir = freshTestDirectory();
        fs::create_directory(dir / "run");
    }
    void TearDown() override { fs::remove_all(dir); }

    // kavrel-batch on the example with these further arguments; its exit status.
    int run(const std::string& more) {
        // The command first changes into the directory, so that relative export names such as
        // r.csv land there, where csv() looks for them. The paths are in single quotes to let the
        // shell pass blanks through.
        const std::string command = "cd '" + dir.string() + "' && '" + KAVREL_BATCH + "' " +
                                    GetParam().arguments + " --out '" + (dir / "run").string() +
                                    "' " + more + " '" + KAVREL_EXAMPLES + "/" + GetParam().file +
                                    "' >'" + (dir / "stdout").string() + "' 2>'" +
                                    (dir / "stderr").string() + "'";
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code itself. If the shell did not exit
        // normally the result is -1, which differs from the 0, 1 and 2 the tests expect.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // Each run overwrites stdout and stderr, so this must be read before the next run.
    std::string err() { return readFile(dir / "stderr"); }
    // One --export r.csv makes a file for each list, with the list's name put in before the
    // extension: csv("garp") reads r-garp.csv.
    Rows csv(const char* list) { return readCsv(dir / ("r-" + std::string(list) + ".csv")); }

    fs::path dir;
};

TEST_P(ExportCliTest, EveryListReadsBackAsTheRunsJsonAndMatrixFilesHoldIt) {
    // The matrix files of a run of their own: the export makes what it shows by itself.
    ASSERT_EQ(run("--matrices"), 0) << err();
    // This run uses the same --out directory as the one before; the matrix files compared at the
    // end of the test come from the first. Its standard output is parsed whole, so anything
    // printed there besides the JSON would break the parse.
    ASSERT_EQ(run("--json --measures all --draws 50 --export r.csv"), 0) << err();
    const json j = json::parse(readFile(dir / "stdout"));

    // The rows are found by their key, the second cell, so their order does not matter. The
    // heading goes in as an entry too, which accounts for the one extra in the size below.
    std::map<std::string, std::vector<std::string>> panel;
    for (const std::vector<std::string>& row : csv("results"))
        panel[row.at(1)] = row;
    const json& warp = j["warp"];
    const json& tsur = j["tsur"];
    // text is what the reader is shown and value the number behind it. Two figures are plain
    // integers in the JSON, so their text is made with to_string to be compared as text; the
    // verdict has no number, and its null demands an empty field.
    const struct {
        const char* key;
        json text, value;
    } rows[] = {
        {"warp_violations", warp["violations"], warp["values"]["violations"]},
        {"above_diagonal", warp["above_diagonal"], warp["values"]["above_diagonal"]},
        {"below_diagonal", warp["below_diagonal"], warp["values"]["below_diagonal"]},
        {"pairs_of_observations",
         std::to_string(warp["values"]["pairs_of_observations"].get<int>()),
         warp["values"]["pairs_of_observations"]},
        {"observations", j["observations"], tsur["values"]["observations"]},
        {"rho", tsur["rho"], tsur["values"]["rho"]},
        {"chi_square_1", tsur["chi_square_1"], tsur["values"]["chi_square_1"]},
        {"chi_square_5", tsur["chi_square_5"], tsur["values"]["chi_square_5"]},
        {"sigma_1", tsur["sigma_1"], tsur["values"]["sigma_1"]},
        {"sigma_5", tsur["sigma_5"], tsur["values"]["sigma_5"]},
        {"compare_with", tsur["compare_with"], tsur["values"]["compare_with"]},
        {"iterations", std::to_string(tsur["iterations"].get<int>()), tsur["values"]["iterations"]},
        {"garp_violations", j["garp"]["violations"], j["garp"]["values"]["violations"]},
        {"verdict", j["verdict"], nullptr},
    };
    EXPECT_EQ(panel.size(), std::size(rows) + 1) << "a row a figure, and the header";
    for (const auto& r : rows) {
        // Asserted first because panel[r.key] would insert an empty row for a missing key, and
        // at(3) would then throw without naming it.
        ASSERT_EQ(panel.count(r.key), 1u) << r.key;
        expectField(panel[r.key].at(3), r.text, r.key);
        expectField(panel[r.key].at(4), r.value, r.key);
    }

    // The JSON keeps the two directions of a pair in two lists, while the CSV has them on one row.
    // Entry k of pairs_ji is entry k of pairs_ij reversed, so its j is the row's i and its ratio
    // fills the fourth column.
    const Rows pairs = csv("warp_pairs");
    const json& ij = warp["values"]["pairs_ij"];
    const json& ji = warp["values"]["pairs_ji"];
    ASSERT_EQ(pairs.size(), ij.size() + 1);
    EXPECT_EQ(pairs[0], (std::vector<std::string>{"i", "j", "ratio_ij", "ratio_ji"}));
    for (std::size_t k = 0; k < ij.size(); ++k) {
        expectField(pairs[k + 1].at(0), ij[k]["i"], "i");
        expectField(pairs[k + 1].at(1), ij[k]["j"], "j");
        expectField(pairs[k + 1].at(2), ij[k]["ratio"], "ratio_ij");
        expectField(pairs[k + 1].at(0), ji[k]["j"], "the same pair the other way round");
        expectField(pairs[k + 1].at(3), ji[k]["ratio"], "ratio_ji");
    }

    const Rows violations = csv("garp_violations");
    const json& list = j["garp"]["values"]["violations_list"];
    ASSERT_EQ(violations.size(), list.size() + 1);
    for (std::size_t k = 0; k < list.size(); ++k) {
        // The keys are in the order of the file's columns, so c serves as the index for both.
        const char* keys[] = {"i", "j", "cost_i", "cost_j"};
        for (std::size_t c = 0; c < 4; ++c)
            expectField(violations[k + 1].at(c), list[k][keys[c]], keys[c]);
    }

    std::map<std::string, json> measures;
    flatten(j["measures"], "", measures);
    const Rows measureRows = csv("measures");
    // The equal count and the lookup of each row's key work together: the first notices measures
    // left out, the second names that the JSON does not have.
    ASSERT_EQ(measureRows.size(), measures.size() + 1);
    for (std::size_t k = 1; k < measureRows.size(); ++k) {
        ASSERT_EQ(measures.count(measureRows[k].at(0)), 1u) << measureRows[k].at(0);
        expectField(measureRows[k].at(1), measures[measureRows[k].at(0)], measureRows[k].at(0));
    }

    // The matrices against the viewer's files, whose cells have four decimals.
    for (const auto& [list, file] : {std::pair{"expenditure", "expend.txt"},
                                     {"garp", "garp.txt"},
                                     {"garpe", "garpe.txt"},
                                     {"warp", "warp.txt"}}) {
        const Rows matrix = csv(list);
        std::istringstream viewer(readFile(dir / "run" / file));
        std::string line;
        std::getline(viewer, line);  // the title
        // A second line is passed over as well, so that the loop's first getline gets the row of
        // the first observation.
        std::getline(viewer, line);
        // The first row holds the column labels, so n is the number of observations; with the
        // label in front, each row has n + 1 cells.
        const std::size_t n = matrix.size() - 1;
        ASSERT_EQ(matrix[0].size(), n + 1) << list;
        EXPECT_EQ(matrix[0][0], "");
        for (std::size_t r = 1; r <= n; ++r) {
            ASSERT_TRUE(std::getline(viewer, line)) << file;
            std::istringstream cells(line);
            double label = 0;
            cells >> label;
            EXPECT_EQ(number(matrix[r][0]), label) << list << " row " << r;
            EXPECT_EQ(matrix[r][0], matrix[0][r]) << "the same labels head rows and columns";
            for (std::size_t c = 1; c <= n; ++c) {
                double shown = 0;
                cells >> shown;
                // The allowance is half a unit of the fourth decimal, growing with the value:
                // 0.00005 for a shown 0 and 0.005 for a shown 99.
                EXPECT_NEAR(number(matrix[r][c]), shown, 0.5e-4 * (1 + std::fabs(shown)))
                    << list << " " << r << "," << c;
            }
        }
    }
}

TEST_P(ExportCliTest, TheWorkbookHoldsTheCsvFilesAndTheLatexTablesAreWellFormed) {
    // All three formats come from a single run, so the workbook can be held against the CSV files
    // cell by cell, and the JSON read further down belongs to the same figures.
    ASSERT_EQ(run("--json --measures ccei,hm --export r.csv --export r.xlsx --export r.tex"), 0)
        << err();
    const json book = readXlsx(dir / "r.xlsx");
    // The sheets are compared by position, so this is also the order the workbook must have.
    const std::pair<const char*, const char*> sheets[] = {{"Results", "results"},
                                                          {"WARP pairs", "warp_pairs"},
                                                          {"GARP violations", "garp_violations"},
                                                          {"Measures", "measures"},
                                                          {"Expenditure", "expenditure"},
                                                          {"GARP", "garp"},
                                                          {"GARPe", "garpe"},
                                                          {"WARP", "warp"}};
    ASSERT_EQ(book["sheets"].size(), std::size(sheets));
    for (std::size_t s = 0; s < std::size(sheets); ++s) {
        const json& sheet = book["sheets"][s];
        ASSERT_EQ(sheet["name"], sheets[s].first);
        const Rows rows = csv(sheets[s].second);
        ASSERT_EQ(sheet["rows"].size(), rows.size()) << sheets[s].first;
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                // A sheet's row may end before the CSV's. A cell past its end is taken as null,
                // and expectField then insists that the CSV field is empty.
                const json cell = c < sheet["rows"][r].size() ? sheet["rows"][r][c] : json();
                const std::string where = std::string(sheets[s].first) + " " + std::to_string(r) +
                                          "," + std::to_string(c);
                // A double can need 17 digits, so the last one may differ from the CSV's; the
                // allowance is relative, about 1.2e-12 for 1234.5, and a zero must match exactly.
                if (cell.is_number()) {  // 16 significant digits
                    const double value = number(rows[r][c]);
                    EXPECT_NEAR(cell.get<double>(), value, 1e-15 * std::fabs(value)) << where;
                } else {
                    expectField(rows[r][c], cell, where);
                }
            }
    }

    const std::string tex = readFile(dir / "r.tex");
    EXPECT_EQ(latexProblems(tex), "");
    const json j = json::parse(readFile(dir / "stdout"));
    // The search includes the separator before the figure and the row's end after it, so the
    // figure must be the whole last cell of a row. It is the JSON's text form that is looked for,
    // not the full number.
    for (const char* key : {"rho", "chi_square_1", "sigma_5", "compare_with"})
        EXPECT_NE(tex.find(" & " + j["tsur"][key].get<std::string>() + " \\\\\r\n"),
                  std::string::npos)
            << key;
    EXPECT_NE(tex.find("Critical cost efficiency index (GARP)"), std::string::npos);
    // Without a result from the helper there is nothing to compare, and the test rests on the
    // checks above.
    if (const std::optional<std::string> errors = latexCompileErrors(dir / "r.tex")) {
        EXPECT_EQ(*errors, "");
    }
}

TEST_P(ExportCliTest, ExportsThatCannotBeAreToldAndTheRestIsWritten) {
    // A name of no known format ends with status 2, an export that fails to be written with status
    // 1, so a caller can tell the two apart.
    EXPECT_EQ(run("--export r.txt"), 2);
    EXPECT_NE(err().find("not a file to export to (name it .csv, .tex or .xlsx): r.txt"),
              std::string::npos)
        << err();
    // The export that fails comes first on purpose: r.tex can exist afterwards only if the program
    // went on to the next one.
    EXPECT_EQ(run("--export missing/r.xlsx --export r.tex"), 1);
    EXPECT_NE(err().find("kavrel-batch: missing/r.xlsx cannot be written"), std::string::npos)
        << err();
    EXPECT_TRUE(fs::exists(dir / "run" / "results.txt"));
    EXPECT_TRUE(fs::exists(dir / "r.tex")) << "the exports after a failed one";
    // The directory an export names is not created for it.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

INSTANTIATE_TEST_SUITE_P(Examples, ExportCliTest, ::testing::ValuesIn(kExamples),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the ".txt" has to go: "method1.txt" becomes "method1".
                             // The names must also differ, so a further example needs a file whose
                             // first seven characters are its own.
                             return std::string(info.param.file).substr(0, 7);
                         });

}  // namespace
}  // namespace kavrel::testing::exports
