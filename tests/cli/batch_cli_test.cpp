// kavrel-batch end to end: a data file in, the exact results file and texts out.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/number_text.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& path) {
    return kavrel::testing::readFile(path);
}

class BatchTest : public ::testing::Test {
  protected:
    void SetUp() override { dir = kavrel::testing::freshTestDirectory(); }
    void TearDown() override { fs::remove_all(dir); }

    // Runs kavrel-batch with these arguments (already quoted for the shell), standard input
    // from `input`.
    Outcome run(const std::string& arguments, const std::string& environment = "",
                const std::string& input = "/dev/null") {
        std::string command = environment + " '" + KAVREL_BATCH + "' " + arguments + " >'" +
                              (dir / "stdout").string() + "' 2>'" + (dir / "stderr").string() +
                              "' <'" + input + "'";
        int raw = std::system(command.c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.out = slurp(dir / "stdout");
        outcome.err = slurp(dir / "stderr");
        return outcome;
    }
    std::string example(const char* name) { return std::string(KAVREL_EXAMPLES) + "/" + name; }
    std::string golden(const char* name) { return slurp(fs::path(KAVREL_GOLDEN) / name); }
    std::string out() { return "--out '" + (dir / "run").string() + "' "; }
    fs::path results() { return dir / "run" / "results.txt"; }

    fs::path dir;
};

// The JSON's texts alone: the output without the values written beside them as numbers
// (every "values" object, "verdict", "format_version"), laid out as the writer lays it out.
std::string textsOnly(const std::string& json) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(json);
    j.erase("format_version");
    j.erase("verdict");
    for (auto& [key, member] : j.items())
        if (member.is_object())
            member.erase("values");
    return j.dump(2) + "\n";
}

TEST_F(BatchTest, ExamplesGiveTheirGoldenFiles) {
    struct Case {
        const char* arguments;
        const char* file;
        const char* golden;  // prefix of the golden files
        bool matrices;
    } cases[] = {
        {"--skip 1 --method 1 --rows 12 --goods 3 --matrices", "method1.txt", "method1", true},
        {"--skip 2 --method 2 --rows 10 --goods 4", "method2.txt", "method2", false},
        {"--skip 1 --rows 12 --goods 3 --convert ln --matrices", "method1.txt", "method1_ln", true},
        {"--skip 2 --method 2 --rows 10 --goods 4 --convert log10 --convert exp", "method2.txt",
         "method2_log10_exp", false},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "run");
        fs::create_directories(dir / "run");
        Outcome o = run(out() + c.arguments + " --json '" + example(c.file) + "'");
        std::string name = c.golden;
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(slurp(results()), golden((name + "_results.txt").c_str())) << name;
        const std::string expected = golden((name + ".json").c_str());
        ASSERT_EQ(textsOnly(expected), expected) << name << ": the golden file as the writer lays it out";
        EXPECT_EQ(textsOnly(o.out), expected) << name;
        EXPECT_NE(
            o.err.find("Results Saved: All results written to file " + results().string() + ".\n"),
            std::string::npos)
            << o.err;
        for (const char* matrix : {"expend.txt", "garp.txt", "garpe.txt", "warp.txt"}) {
            EXPECT_EQ(fs::exists(dir / "run" / matrix), c.matrices) << name << " " << matrix;
            if (c.matrices) {
                EXPECT_EQ(slurp(dir / "run" / matrix), golden((name + "_" + matrix).c_str()))
                    << name << " " << matrix;
            }
        }
    }
}

// The numbers beside the texts say what the texts say, to the texts' digits: each pair's
// labels and ratio or cost, the counts, the Tsur test's values, the statistics, the verdict.
TEST_F(BatchTest, JsonValuesAreTheNumbersOfItsTexts) {
    fs::create_directories(dir / "run");
    for (const char* file : {"method1.txt", "method2.txt"}) {
        const bool first = std::string(file) == "method1.txt";
        Outcome o = run(out() + (first ? "--skip 1 --rows 12 --goods 3" : "--skip 2 --method 2 --rows 10 --goods 4") +
                        " --json '" + example(file) + "'");
        ASSERT_EQ(o.status, 0) << o.err;
        const nlohmann::json j = nlohmann::json::parse(o.out);
        EXPECT_EQ(j.at("format_version"), 2);
        auto four = [](double v) { return kavrel::core::format("%.4g", v); };
        auto fixed = [](double v) { return kavrel::core::format("%.4f", v); };
        auto label = [&](const nlohmann::json& v) { return four(v.get<double>()); };
        const nlohmann::json& warp = j.at("warp");
        ASSERT_EQ(warp.at("values").at("violations").dump(), warp.at("violations").get<std::string>());
        for (const char* list : {"pairs_ij", "pairs_ji"}) {
            const nlohmann::json& texts = warp.at(list);
            const nlohmann::json& pairs = warp.at("values").at(list);
            ASSERT_EQ(pairs.size(), texts.size());
            const bool ij = std::string(list) == "pairs_ij";
            for (std::size_t k = 0; k < pairs.size(); ++k) {
                const nlohmann::json& p = pairs[k];
                const std::string text = ij ? label(p.at("i")) + "(P) - " + label(p.at("j")) + "(Q): "
                                            : label(p.at("i")) + "(Q) - " + label(p.at("j")) + "(P): ";
                EXPECT_EQ(text + four(p.at("ratio").get<double>()), texts[k].get<std::string>());
            }
        }
        EXPECT_EQ(std::to_string(warp.at("values").at("above_diagonal").get<int>()) + " of " +
                      std::to_string(warp.at("values").at("pairs_of_observations").get<int>()),
                  warp.at("above_diagonal").get<std::string>());
        const nlohmann::json& garp = j.at("garp");
        const nlohmann::json& violations = garp.at("values").at("violations_list");
        ASSERT_EQ(violations.size(), garp.at("violations_list").size());
        for (std::size_t k = 0; k < violations.size(); ++k) {
            const nlohmann::json& v = violations[k];
            EXPECT_GT(v.at("cost_j").get<double>(), v.at("cost_i").get<double>());
            EXPECT_EQ(label(v.at("j")) + "(P) and " + label(v.at("i")) + "(Q): " +
                          fixed(v.at("cost_i").get<double>()),
                      garp.at("violations_list")[k].get<std::string>());
        }
        const nlohmann::json& tsur = j.at("tsur");
        for (const auto& [key, digits] : {std::pair<const char*, int>{"rho", 6}, {"chi_square_1", 6},
                                          {"chi_square_5", 6}, {"sigma_1", 4}, {"sigma_5", 4},
                                          {"compare_with", 5}})
            EXPECT_EQ(kavrel::core::format("%.*g", digits, tsur.at("values").at(key).get<double>()),
                      tsur.at(key).get<std::string>())
                << key;
        EXPECT_EQ(tsur.at("values").at("iterations"), tsur.at("iterations"));
        EXPECT_EQ(four(j.at("stats").at("values").at("mean").get<double>()),
                  j.at("stats").at("mean").get<std::string>());
        EXPECT_EQ(j.at("verdict"), "B");
    }
}

TEST_F(BatchTest, EveryMessageGoesToStandardErrorInOrder) {
    fs::create_directories(dir / "run");
    Outcome o = run(out() + "--skip 1 --rows 12 --goods 3 --convert log10 --matrices '" +
                    example("method1.txt") + "'");
    EXPECT_EQ(o.status, 0) << o.err;
    std::string run = (dir / "run").string();
    EXPECT_EQ(
        o.err,
        "Data Transformed: Data successfully logged to the base 10\n"
        "Results Saved: All results written to file " +
            run +
            "/results.txt.\n"
            "Matrix Output: Expenditure Matrix written to file " +
            run +
            "/expend.txt.\n"
            "Matrix Output: GARP Matrix written to file " +
            run +
            "/garp.txt.\n"
            "Matrix Output: GARPe Matrix, used to compute the TSUR statistic, written to file " +
            run +
            "/garpe.txt.\n"
            "Matrix Output: WARP Matrix written to file " +
            run + "/warp.txt.\n");
}

// With standard output and standard error apart, the JSON's lists go out on a thread of
// their own while Save writes the results file; sharing one place, the two keep their
// order, every message before the JSON. Either way, and on one thread, each byte is the
// same. (600 random observations: lists of more than one group of lines.)
TEST_F(BatchTest, TheJsonListsGoOutBesideSaveWithoutChangingAByte) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(0.5, 5);
    std::string data;
    for (int k = 1; k <= 600; ++k) {
        data += std::to_string(k);
        for (int field = 0; field < 6; ++field)
            data += " " + kavrel::core::format("%.3f", value(random));
        data += "\n";
    }
    const fs::path file = kavrel::testing::writeFile(dir, "random.txt", data);
    fs::create_directories(dir / "run");
    const std::string arguments = out() + "--rows 600 --goods 3 --json '" + file.string() + "'";
    const Outcome apart = run(arguments);
    ASSERT_EQ(apart.status, 0) << apart.err;
    ASSERT_GT(std::count(apart.out.begin(), apart.out.end(), '\n'), 2 * 65536);
    const std::string saved = slurp(results());
    const Outcome alone = run(arguments + " --threads 1");
    EXPECT_EQ(alone.status, 0);
    EXPECT_TRUE(alone.out == apart.out);
    EXPECT_EQ(alone.err, apart.err);
    EXPECT_TRUE(slurp(results()) == saved);

    const std::string merged = (dir / "merged").string();
    const int raw = std::system(
        ("'" + std::string(KAVREL_BATCH) + "' " + arguments + " >'" + merged + "' 2>&1 </dev/null")
            .c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0);
    EXPECT_TRUE(slurp(merged) == apart.err + apart.out);
    EXPECT_TRUE(slurp(results()) == saved);
}

TEST_F(BatchTest, WithoutJsonPrintsThePanelForAPerson) {
    fs::create_directories(dir / "run");
    Outcome o = run(out() + "--skip 1 --rows 12 --goods 3 '" + example("method1.txt") + "'");
    EXPECT_EQ(o.status, 0) << o.err;
    // Each pair both ways round, with the ratio of its first observation.
    EXPECT_NE(o.out.find("WARP Results\n  Violations: 2\n"
                         "  Observations (i, j):\n"
                         "    1998(P) - 2002(Q): 0.9952\n"
                         "    2002(P) - 2003(Q): 0.9975\n"
                         "  Observations (j, i):\n"
                         "    2002(Q) - 1998(P): 0.9995\n"
                         "    2003(Q) - 2002(P): 0.9993\n"
                         "  Above Diagonal: 14 of 66\n"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("    2002(P) and 1998(Q): 142.8940\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("  Iteration(s) to satisfy GARPe: 1\n"), std::string::npos) << o.out;
}

TEST_F(BatchTest, ProgramDirectoryComesFromTheEnvironmentWithoutOut) {
    std::string arguments = "--skip 1 --rows 12 --goods 3 '" + example("method1.txt") + "'";
    std::string home = "env -u KAVREL_DIR HOME='" + (dir / "home").string() + "'";
    Outcome o = run(arguments, home);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find((dir / "home" / "kavrel" / "results.txt").string()), std::string::npos)
        << o.err;
    fs::create_directories(dir / "env");
    o = run(arguments, home + " KAVREL_DIR='" + (dir / "env").string() + "'");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::exists(dir / "env" / "results.txt"));
}

TEST_F(BatchTest, RefusedCommandLinesExitWithTwo) {
    const char* cases[] = {
        "--skip 8 --rows 3 --goods 2 data.txt",
        "--skip -1 --rows 3 --goods 2 data.txt",
        "--method 3 --rows 3 --goods 2 data.txt",
        "--method x --rows 3 --goods 2 data.txt",
        "--goods 2 data.txt",
        "--rows 3 data.txt",
        "--rows 3 --goods 2",
        "--rows abc --goods 2 data.txt",
        "--rows 3 --goods 2.5 data.txt",
        "--rows 3 --goods 2 --colour red data.txt",
        "--rows 3 --goods 2 --measures ccei,bogus data.txt",
        "--rows 3 --goods 2 --efficiency 1.5 data.txt",
        "--rows 3 --goods 2 --draws 0 data.txt",
        "--rows 3 --goods 2 --efficiency nan data.txt",
        "--rows 3 --goods 2 --time-limit nan data.txt",
        "--rows 3 --goods 2 --time-limit inf data.txt",
        "--rows 3 --goods 2 --time-limit -1 data.txt",
        "--rows 3 --goods 2 --time-limit 1e10 data.txt",
        "--rows 3 --goods 2 --draws 2.5 data.txt",
        "--rows 3 --goods 2 --seed -1 data.txt",
        "--rows 3 --goods 2 --seed 18446744073709551616 data.txt",
        "--rows 3 --goods 2 --missing drop data.txt",
        "--panel --goods 2 --missing keep data.txt",
        "--rows 3 --goods 2 --work-limit 0 data.txt",
        "--rows 3 --goods 2 --work-limit hm=0 data.txt",
        "--rows 3 --goods 2 --work-limit hm=5,power=3 data.txt",
        "--rows 3 --goods 2 --work-limit 1e3 data.txt",
        "--rows 3 --goods 2 --threads 0 data.txt",
    };
    for (const char* arguments : cases) {
        Outcome o = run(arguments);
        EXPECT_EQ(o.status, 2) << arguments;
        EXPECT_NE(o.err.find("kavrel-batch --help"), std::string::npos) << arguments;
        EXPECT_EQ(o.out, "") << arguments;
    }
}

// A count the description could not take as given is refused, naming its option: the
// 16-bit rule would turn 65548 into 12 observations, and 40000 into a negative count.
TEST_F(BatchTest, CountsTheDescriptionCannotHoldAreRefused) {
    struct Case {
        const char* arguments;
        const char* option;
    } cases[] = {
        {"--rows 0 --goods 3 data.txt", "--rows"},
        {"--rows=-3 --goods 3 data.txt", "--rows"},
        {"--rows 12 --goods 0 data.txt", "--goods"},
        {"--rows 32768 --goods 3 data.txt", "--rows"},
        {"--rows 65548 --goods 3 data.txt", "--rows"},
        {"--rows 40000 --goods 3 data.txt", "--rows"},
        {"--rows 12 --goods 999999999999999999999 data.txt", "--goods"},
        {"--rows 000000000000000000012 --goods 3 data.txt", "--rows"},
    };
    for (const Case& c : cases) {
        Outcome o = run(c.arguments);
        EXPECT_EQ(o.status, 2) << c.arguments;
        EXPECT_NE(o.err.find(c.option), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "") << c.arguments;
    }
    // The largest count passes the command line (and meets the description's checks).
    Outcome o = run(out() + "--rows 32767 --goods 1 '" + (dir / "missing.txt").string() + "'");
    EXPECT_EQ(o.status, 1);
}

TEST_F(BatchTest, HelpDocumentsEveryOptionAndStatus) {
    Outcome o = run("--help");
    EXPECT_EQ(o.status, 0);
    for (const char* word :
         {"--skip", "--method", "--rows", "--goods", "--out", "--json", "--convert", "--matrices",
          "--measures", "--efficiency", "--draws", "--seed", "--time-limit", "--missing",
          "DATAFILE", "Exit status", "0  the results file was written",
          "1  the program reported a failure", "2  the command line"})
        EXPECT_NE(o.out.find(word), std::string::npos) << word;
}

TEST_F(BatchTest, FailuresExitWithOneAfterTheirMessages) {
    fs::create_directories(dir / "run");
    std::string method1 = "'" + example("method1.txt") + "'";
    struct Case {
        std::string arguments;
        std::string message;
    } cases[] = {
        {out() + "--rows 3 --goods 2 '" + (dir / "missing.txt").string() + "'",
         "File Read Error: An error has occured reading this file."},
        // a file whose reading fails (a process's memory, unmapped at its start) is no
        // data, not an empty one
        {out() + "--rows 3 --goods 2 /proc/self/mem",
         "File Read Error: An error has occured reading this file."},
        {"--out '" + (dir / "nowhere").string() + "' --skip 1 --rows 12 --goods 3 " + method1,
         "File creation error: " + (dir / "nowhere" / "results.txt").string() +
             " cannot be opened for saving.  Please check path to ensure the \"nowhere\" "
             "directory exists. Or there may be a disk error.\n"},
    };
    for (const Case& c : cases) {
        Outcome o = run(c.arguments);
        EXPECT_EQ(o.status, 1) << c.arguments;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_FALSE(fs::exists(results())) << c.arguments;
    }
}

// A description the file does not bear out is analysed as described, with a warning.
TEST_F(BatchTest, WarnsWhenTheFileDoesNotBearTheDescriptionOut) {
    const std::string noNumbers =
        "'" + kavrel::testing::writeFile(dir, "words.txt", "a b c\n").string() + "'";
    const std::string method1 = "'" + example("method1.txt") + "'";
    const std::string method2 = "'" + example("method2.txt") + "'";
    // Three price lines, then the file ends after the first quantity line.
    const std::string shortMethod2 =
        "'" +
        kavrel::testing::writeFile(dir, "short2.txt", "1 10 20\n2 11 21\n3 12 22\nq\n7 3 4\n")
            .string() +
        "'";
    struct Case {
        std::string arguments;
        std::vector<std::string> warnings;
    } cases[] = {
        {"--skip 1 --rows 12 --goods 3 " + method1, {}},
        {"--skip 2 --method 2 --rows 10 --goods 4 " + method2, {}},
        {"--skip 1 --rows 20 --goods 3 " + method1,
         {"kavrel-batch: warning: the description asks for 20 observations, the file holds "
          "lines for 12; the missing ones are zeros"}},
        {"--method 2 --rows 3 --goods 2 " + shortMethod2,
         {"kavrel-batch: warning: the description asks for 3 observations, the file holds "
          "lines for 1; the missing ones are zeros"}},
        {"--rows 5 --goods 1 " + noNumbers,
         {"asks for 5 observations, the file holds lines for 1",
          "kavrel-batch: warning: the data lines hold no number at all"}},
    };
    for (const Case& c : cases) {
        fs::create_directories(dir / "run");
        Outcome o = run(out() + c.arguments);
        EXPECT_EQ(o.status, 0) << c.arguments;
        for (const std::string& warning : c.warnings)
            EXPECT_NE(o.err.find(warning), std::string::npos) << o.err;
        if (c.warnings.empty()) {
            EXPECT_EQ(o.err.find("warning"), std::string::npos) << o.err;
        }
    }
}

// A field that is not a number is read as 0 (or its leading number), as the desktop reads
// it, and told of once on standard error: the description dialog's own box. Numbers and
// expenditures beyond a double's range refuse the data.
TEST_F(BatchTest, FieldsThatAreNotNumbersAreWarnedOfOnceAndOverflowsRefused) {
    std::string method1 = slurp(example("method1.txt"));
    auto withPrice = [&](const char* name, const char* price) {
        std::string text = method1;
        text.replace(text.find("1.12"), 4, price);  // line 5, field 2
        return "'" + kavrel::testing::writeFile(dir, name, text).string() + "'";
    };
    auto occurrences = [](const std::string& text, const std::string& part) {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1))
            ++count;
        return count;
    };
    const std::string described = "--skip 1 --rows 12 --goods 3 ";
    struct Case {
        std::string file;
        int status;
        std::string message;
        std::string warp, garp;  // the violations shown after a read
    } cases[] = {
        {withPrice("abc.txt", "abc"), 0,
         "Data Warning: Line 5, field 2: 'abc' is not a number and was read as 0 (1 such "
         "field)\n",
         "WARP Results\n  Violations: 1\n", "GARP Results\n  Violations: 2\n"},
        {withPrice("o.txt", "3.7O"), 0,
         "Data Warning: Line 5, field 2: '3.7O' is not a number and was read as 3.7 (1 such "
         "field)\n",
         "", ""},
        {withPrice("inf.txt", "inf"), 0,
         "Data Warning: Line 5, field 2: 'inf' is not a number and was read as 0 (1 such "
         "field)\n",
         "WARP Results\n  Violations: 1\n", "GARP Results\n  Violations: 2\n"},
        {withPrice("large.txt", "1e309"), 1,
         "Data Error: Line 5, field 2: '1e309' is too large for a number (the largest is about "
         "1.8e308), so the data cannot be analysed\n",
         "", ""},
        {withPrice("cost.txt", "1e308 1e308"), 1,
         "Data Error: Observation 1 (line 2): the cost of its bundle at the prices of "
         "observation 4 (line 5) is too large for a number, so the data cannot be analysed\n",
         "", ""},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "run");
        fs::create_directories(dir / "run");
        Outcome o = run(out() + described + c.file);
        EXPECT_EQ(o.status, c.status) << c.file << o.err;
        EXPECT_EQ(occurrences(o.err, c.message), 1u) << o.err;
        EXPECT_EQ(occurrences(o.err, c.message.substr(c.message.find(": ") + 2)), 1u) << o.err;
        EXPECT_EQ(fs::exists(results()), c.status == 0) << c.file;
        EXPECT_NE(o.out.find(c.warp), std::string::npos) << o.out;
        EXPECT_NE(o.out.find(c.garp), std::string::npos) << o.out;
    }
}

// Standard input is read once and analysed as the same file would be; a pipe or a device
// named as the data file is refused at once (a pipe would otherwise block for ever).
TEST_F(BatchTest, StandardInputIsReadOncePipesAndDevicesAreRefused) {
    const std::string described = "--skip 1 --rows 12 --goods 3 --matrices ";
    fs::create_directories(dir / "run");
    Outcome file = run(out() + described + "'" + example("method1.txt") + "'");
    ASSERT_EQ(file.status, 0) << file.err;
    const std::string fromFile = slurp(results());
    const std::string rawView = slurp(dir / "run" / "expend.txt");
    fs::remove(results());
    Outcome piped = run(out() + described + "-", "", example("method1.txt"));
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, file.out);
    EXPECT_EQ(slurp(results()), fromFile);
    EXPECT_EQ(slurp(dir / "run" / "expend.txt"), rawView);

    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& stream : {fifo.string(), std::string("/dev/zero")}) {
        Outcome o = run(out() + "--rows 12 --goods 3 '" + stream + "'", "timeout 60");
        EXPECT_EQ(o.status, 1) << stream;
        EXPECT_NE(o.err.find("kavrel-batch: " + stream + " is not a regular file"),
                  std::string::npos)
            << o.err;
        EXPECT_EQ(o.out, "");
    }
}

// The measures join the JSON as numbers, after everything the panel shows, and the same
// seed gives the same power.
TEST_F(BatchTest, MeasuresJoinTheJsonAsNumbers) {
    fs::create_directories(dir / "run");
    const std::string arguments = out() + "--skip 1 --rows 12 --goods 3 --json --measures all " +
                                  "--efficiency 1 --draws 300 --seed 5 '" +
                                  example("method1.txt") + "'";
    Outcome o = run(arguments);
    ASSERT_EQ(o.status, 0) << o.err;
    const nlohmann::json result = nlohmann::json::parse(o.out);
    const nlohmann::json& m = result.at("measures");
    // At e = 1 the GARP count is the program's; the data violate it, so every index is
    // below 1 and GARP's is at least WARP's and SARP's.
    EXPECT_EQ(std::to_string(m.at("at_efficiency").at("garp").get<long>()),
              result.at("garp").at("violations").get<std::string>());
    EXPECT_EQ(m.at("at_efficiency").at("e"), 1);
    const double ccei = m.at("ccei").get<double>();
    EXPECT_GT(ccei, 0.99);
    EXPECT_LT(ccei, 1);
    EXPECT_LE(m.at("ccei_sarp").get<double>(), ccei);
    EXPECT_EQ(m.at("sarp").at("violations"), m.at("at_efficiency").at("sarp"));
    // Dropping 2002 alone leaves eleven years that satisfy GARP.
    EXPECT_EQ(m.at("houtman_maks").at("kept"), 11);
    EXPECT_EQ(m.at("houtman_maks").at("dropped"), nlohmann::json::array({2002}));
    EXPECT_EQ(m.at("houtman_maks").at("exact"), true);
    // Varian's index: the waste of the efficiencies, one each, at most 1.
    const std::vector<double> efficiencies = m.at("varian").at("efficiencies");
    ASSERT_EQ(efficiencies.size(), 12u);
    double waste = 0;
    for (double e : efficiencies)
        waste += 1 - e;
    EXPECT_DOUBLE_EQ(m.at("varian").at("index").get<double>(), waste / 12);
    EXPECT_GT(waste, 0);
    EXPECT_EQ(m.at("varian").at("exact"), true);
    // The money pump: the least and largest share over every simple violating cycle of the
    // twelve years, as a search through all of them finds them.
    EXPECT_EQ(m.at("mpi").at("min"), 0.00120401436007372);
    EXPECT_EQ(m.at("mpi").at("max"), 0.0023650212185154437);
    EXPECT_EQ(m.at("mpi").at("exact"), true);
    EXPECT_EQ(m.at("power").at("draws"), 300);
    EXPECT_EQ(m.at("power").at("seed"), 5);
    const double power = m.at("power").at("bronars").get<double>();
    EXPECT_DOUBLE_EQ(m.at("predictive_success").get<double>(), power - 1);
    EXPECT_EQ(run(arguments).out, o.out);
    // Read for a person without --json.
    Outcome text = run(out() + "--skip 1 --rows 12 --goods 3 --measures ccei '" +
                       example("method1.txt") + "'");
    EXPECT_NE(text.out.find("Critical cost efficiency index: GARP "), std::string::npos);
    // Where a violating cycle spends nothing in all (neither observation spends anything,
    // and the first could have had the second's bundle for -1), a share of the spending
    // means nothing: null.
    const fs::path free = kavrel::testing::writeFile(dir, "free.txt", "1 1 2 0 0\n2 1 1 1 -1\n");
    Outcome pump = run(out() + "--rows 2 --goods 2 --json --measures mpi '" + free.string() + "'");
    ASSERT_EQ(pump.status, 0) << pump.err;
    const nlohmann::json undefined = nlohmann::json::parse(pump.out).at("measures").at("mpi");
    EXPECT_TRUE(undefined.at("min").is_null() && undefined.at("max").is_null()) << undefined;
    // An unknown name is refused, with the names known.
    Outcome unknown = run(out() + "--rows 12 --goods 3 --measures ccei,pump '" +
                          example("method1.txt") + "'");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown measure 'pump' (known: ccei, axioms, hm, varian, mpi, "
                               "power, harp, quasilinear, all)"),
              std::string::npos)
        << unknown.err;
}

// A panel: each subject's row holds what a run on that subject alone shows; a subject with
// bad lines gets its error and the others their rows; shards share the subjects out.
TEST_F(BatchTest, APanelGivesEachSubjectTheRowOfItsOwnRun) {
    // Subjects a (the first example), b (its first five observations), c (a short line)
    // and d (the first example again).
    std::string panel = "subject year pfood pclothing pfuel qfood qclothing qfuel\n";
    std::string alone = slurp(example("method1.txt"));
    std::vector<std::string> lines;
    std::istringstream in(alone);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    lines.erase(lines.begin());  // its header
    for (const char* id : {"a", "b", "c", "d"}) {
        const std::size_t count = std::string(id) == "b" ? 5 : lines.size();
        for (std::size_t k = 0; k < count; ++k)
            panel += std::string(id) + " " + (std::string(id) == "c" && k == 2 ? "1 2 3" : lines[k]) + "\n";
    }
    const fs::path file = kavrel::testing::writeFile(dir, "panel.txt", panel);
    const std::string measures = "--measures ccei,axioms,hm,varian,mpi --efficiency 0.999 ";
    Outcome o = run("--panel --skip 1 --goods 3 " + measures + "'" + file.string() + "'");
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<std::string> rows;
    std::istringstream csv(o.out);
    for (std::string row; std::getline(csv, row);)
        rows.push_back(row);
    ASSERT_EQ(rows.size(), 5u) << o.out;
    EXPECT_EQ(rows[0],
              "subject,observations,warp_violations,garp_violations,rho,compare_with,sigma_1,"
              "sigma_5,iterations,verdict,ccei,ccei_warp,ccei_sarp,sarp_violations,hm_kept,"
              "hm_dropped,hm_exact,varian,varian_exact,mpi_min,mpi_max,mpi_exact,e,garp_at_e,sarp_at_e,warp_at_e,error");
    EXPECT_EQ(rows[1], rows[4].replace(0, 1, "a"));
    EXPECT_NE(rows[3].find("c,,,"), std::string::npos) << rows[3];
    EXPECT_NE(rows[3].find("line 21: 3 numbers after the subject id, 7 expected"),
              std::string::npos)
        << rows[3];

    // Subject a alone, through the program's own commands.
    fs::create_directories(dir / "run");
    Outcome single = run(out() + "--skip 1 --rows 12 --goods 3 --json " + measures + "'" +
                         example("method1.txt") + "'");
    ASSERT_EQ(single.status, 0) << single.err;
    const nlohmann::json j = nlohmann::json::parse(single.out);
    auto number = [](const nlohmann::json& value) {
        std::ostringstream text;
        text << value;  // the JSON number as written
        return text.str();
    };
    const nlohmann::json& m = j.at("measures");
    const std::string expected =
        "a,12," + j["warp"]["violations"].get<std::string>() + "," +
        j["garp"]["violations"].get<std::string>() + "," + j["tsur"]["rho"].get<std::string>() +
        "," + j["tsur"]["compare_with"].get<std::string>() + "," +
        j["tsur"]["sigma_1"].get<std::string>() + "," + j["tsur"]["sigma_5"].get<std::string>() +
        "," + number(j["tsur"]["iterations"]) + ",B," + number(m["ccei"]) + "," +
        number(m["ccei_warp"]) + "," + number(m["ccei_sarp"]) + "," +
        number(m["sarp"]["violations"]) + "," + number(m["houtman_maks"]["kept"]) + "," +
        number(m["houtman_maks"]["dropped"][0]) + "," + number(m["houtman_maks"]["exact"]) + "," +
        number(m["varian"]["index"]) + "," + number(m["varian"]["exact"]) + "," +
        number(m["mpi"]["min"]) + "," + number(m["mpi"]["max"]) + "," +
        number(m["mpi"]["exact"]) + "," + number(m["at_efficiency"]["e"]) + "," +
        number(m["at_efficiency"]["garp"]) + "," + number(m["at_efficiency"]["sarp"]) + "," +
        number(m["at_efficiency"]["warp"]) + ",";
    EXPECT_EQ(rows[1], expected);
    EXPECT_NE(j.at("summary").get<std::string>().find("should not reject"), std::string::npos);

    // Three shards hold every subject once, in the file's order within each.
    std::string joined;
    for (int shard = 0; shard < 3; ++shard) {
        Outcome part = run("--panel --skip 1 --goods 3 " + measures + "--shard " +
                           std::to_string(shard) + "/3 '" + file.string() + "'");
        ASSERT_EQ(part.status, 0) << part.err;
        joined += part.out.substr(part.out.find('\n') + 1);
    }
    EXPECT_EQ(joined, rows[1] + "\n" + rows[4].replace(0, 1, "d") + "\n" + rows[2] + "\n" +
                          rows[3] + "\n");
}

// Many subjects solving their integer programs at once on all cores: every row is whole
// and the same for the same data.
TEST_F(BatchTest, APanelOfManySubjectsSolvesEachAlike) {
    std::string alone = slurp(example("method1.txt"));
    std::vector<std::string> lines;
    std::istringstream in(alone);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);  // the first is the header
    std::string panel;
    constexpr int kSubjects = 300;
    for (int subject = 0; subject < kSubjects; ++subject)
        for (std::size_t k = 1; k < lines.size(); ++k)
            panel += "s" + std::to_string(subject) + " " + lines[k] + "\n";
    const fs::path file = kavrel::testing::writeFile(dir, "many.txt", panel);
    Outcome o = run("--panel --goods 3 --measures hm,varian,mpi '" + file.string() + "'");
    ASSERT_EQ(o.status, 0) << o.err;
    std::istringstream csv(o.out);
    std::string header, row, first;
    std::getline(csv, header);
    int rows = 0;
    while (std::getline(csv, row)) {
        const std::string values = row.substr(row.find(','));
        if (rows == 0)
            first = values;
        EXPECT_EQ(values, first) << row;
        ++rows;
    }
    EXPECT_EQ(rows, kSubjects);
    EXPECT_NE(first.find(",11,2002,true,"), std::string::npos) << first;
}

// Output that cannot be written is a failure said on standard error, never a run that
// looks written: a full device, a closed descriptor, for the panel's CSV as for the run.
TEST_F(BatchTest, LostStandardOutputFailsWithAMessage) {
    fs::create_directories(dir / "run");
    const fs::path panel = kavrel::testing::writeFile(dir, "p.txt", "a 1 1 2 3 4\na 2 2 1 4 3\n");
    const std::string normal = out() + "--skip 1 --rows 12 --goods 3 '" + example("method1.txt") + "'";
    for (const std::string& arguments :
         {normal, normal + " --json", "--panel --goods 2 '" + panel.string() + "'"})
        for (const char* redirection : {" >/dev/full", " >&-"}) {
            const std::string command = "'" + std::string(KAVREL_BATCH) + "' " + arguments +
                                        redirection + " 2>'" + (dir / "err").string() + "'";
            const int raw = std::system(command.c_str());
            EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << command;
            EXPECT_NE(slurp(dir / "err").find("kavrel-batch: standard output could not be written"),
                      std::string::npos)
                << command;
        }
}

// A shard count beyond the subjects takes the one subject its index names, and never
// wraps round to the first.
TEST_F(BatchTest, AShardBeyondTheSubjectsTakesOnlyItsOwn) {
    const fs::path file = kavrel::testing::writeFile(
        dir, "p.txt", "a 1 1 2 3 4\nb 1 1 2 3 4\nc 1 1 2 3 4\n");
    for (const auto& [shard, subjects] :
         {std::pair<const char*, const char*>{"1/18446744073709551615", "b"}, {"5/6", ""},
          {"0/18446744073709551615", "a"}}) {
        Outcome o = run(std::string("--panel --goods 2 --shard ") + shard + " '" + file.string() + "'");
        ASSERT_EQ(o.status, 0) << o.err;
        std::string ids;
        std::istringstream csv(o.out);
        std::string row;
        std::getline(csv, row);
        while (std::getline(csv, row))
            ids += row.substr(0, row.find(','));
        EXPECT_EQ(ids, subjects) << shard;
    }
}

// A subject too large for the memory the process may have gets its error row; every other
// subject keeps its row. Memory is made short by an address-space limit, or, in the
// sanitizers' build (whose runtime cannot live under one), by the sanitizer's own limit
// on the size of one allocation.
TEST_F(BatchTest, APanelSubjectTooLargeForMemoryGetsItsErrorRow) {
    std::string panel;
    for (int k = 0; k < 3; ++k)
        panel += "small " + std::to_string(2000 + k) + " 1 2 " + std::to_string(3 + k) + " 1\n";
    for (int k = 0; k < 12000; ++k)
        panel += "large " + std::to_string(k) + " " + std::to_string(1 + k % 7) + " " +
                 std::to_string(1 + k % 5) + " " + std::to_string(1 + k % 3) + " " +
                 std::to_string(1 + k % 11) + "\n";
    panel += "last 1 1 2 3 4\nlast 2 2 1 4 3\n";
    const fs::path file = kavrel::testing::writeFile(dir, "p.txt", panel);
#if defined(__SANITIZE_ADDRESS__)
    // The expenditure matrix of 12,000 observations takes 1,152 MB.
    const std::string limit =
        "ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=800:detect_leaks=1";
#else
    const std::string limit = "ulimit -v 1000000;";
#endif
    Outcome o = run("--panel --goods 2 --measures ccei '" + file.string() + "'", limit);
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<std::string> rows;
    std::istringstream csv(o.out);
    for (std::string row; std::getline(csv, row);)
        rows.push_back(row);
    ASSERT_EQ(rows.size(), 4u) << o.out;
    EXPECT_EQ(rows[1].substr(0, 8), "small,3,");
    EXPECT_EQ(rows[2].rfind("large,", 0), 0u);
    EXPECT_EQ(rows[2], "large,,,,,,,,,,,,,not enough memory");
    EXPECT_EQ(rows[3].substr(0, 7), "last,2,");
}

// The panel file's warnings go to standard error, one line each; an empty file is a panel
// of no subjects.
TEST_F(BatchTest, APanelWarnsOfScatteredSubjectsAndFieldsThatAreNotNumbers) {
    const fs::path empty = kavrel::testing::writeFile(dir, "empty.txt", "");
    Outcome none = run("--panel --goods 1 '" + empty.string() + "'");
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(std::count(none.out.begin(), none.out.end(), '\n'), 1) << none.out;
    EXPECT_EQ(none.err, "");

    const fs::path file =
        kavrel::testing::writeFile(dir, "scattered.txt", "a 1 2 3\nb 1 2 3\na 2 x 3\n");
    Outcome o = run("--panel --goods 1 '" + file.string() + "'");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(
        o.err,
        "kavrel-batch: warning: Line 3, field 3: 'x' is not a number and was read as 0 (1 "
        "such field)\n"
        "kavrel-batch: warning: subject 'a' has lines that are not consecutive (from line 1, "
        "and again from line 3): each run of its lines is analysed as a subject of its own\n");
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 4) << o.out;
}

// A panel's rows depend on the data and the options alone: with one thread, with many,
// and as shards on two threads each, the CSV is the same byte for byte, every measure
// asked for, on subjects whose searches reach the work limit.
TEST_F(BatchTest, APanelIsTheSameOnAnyNumberOfThreadsAndAsShards) {
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> price(1, 9), quantity(0, 9), size(40, 90);
    std::string panel;
    constexpr int kSubjects = 9;
    for (int subject = 0; subject < kSubjects; ++subject)
        for (int n = size(random), k = 0; k < n; ++k) {
            panel += "s" + std::to_string(subject) + " " + std::to_string(k);
            for (int g = 0; g < 3; ++g)
                panel += " " + std::to_string(price(random));
            for (int g = 0; g < 3; ++g)
                panel += " " + std::to_string(quantity(random));
            panel += "\n";
        }
    const fs::path file = kavrel::testing::writeFile(dir, "random.txt", panel);
    const std::string options = "--panel --goods 3 --measures all --draws 20 --work-limit 2 ";
    Outcome one = run(options + "--threads 1 '" + file.string() + "'");
    ASSERT_EQ(one.status, 0) << one.err;
    Outcome many = run(options + "--threads 8 '" + file.string() + "'");
    ASSERT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(many.out, one.out);

    // The shards' rows put back in the file's order: subject k is row k / 3 of shard k % 3.
    std::vector<std::vector<std::string>> shards(3);
    std::string header;
    for (int shard = 0; shard < 3; ++shard) {
        Outcome part = run(options + "--threads 2 --shard " + std::to_string(shard) + "/3 '" +
                           file.string() + "'");
        ASSERT_EQ(part.status, 0) << part.err;
        std::istringstream csv(part.out);
        std::getline(csv, header);
        for (std::string row; std::getline(csv, row);)
            shards[static_cast<std::size_t>(shard)].push_back(row);
    }
    std::string joined = header + "\n";
    for (std::size_t k = 0; k < kSubjects; ++k)
        joined += shards[k % 3].at(k / 3) + "\n";
    EXPECT_EQ(joined, one.out);

    // The limits were reached: some searches gave their best found.
    const auto column = [&](const std::string& name) {
        std::istringstream names(header);
        std::size_t index = 0;
        for (std::string field; std::getline(names, field, ','); ++index)
            if (field == name)
                return index;
        return std::string::npos;
    };
    for (const char* exact : {"hm_exact", "varian_exact", "mpi_exact"}) {
        const std::size_t at = column(exact);
        ASSERT_NE(at, std::string::npos) << exact;
        int stopped = 0;
        std::istringstream csv(one.out);
        std::string row;
        std::getline(csv, row);
        while (std::getline(csv, row)) {
            std::istringstream fields(row);
            std::string field;
            for (std::size_t k = 0; k <= at; ++k)
                std::getline(fields, field, ',');
            stopped += field == "false";
        }
        EXPECT_GT(stopped, 0) << exact;
    }
}

// A panel's missing values (NA, nan) follow --missing: by default the file is refused,
// naming the first; drop leaves their lines out, as if the file had not held them;
// subject gives their subject an error row naming the line and the field.
TEST_F(BatchTest, APanelsMissingValuesFollowTheRuleOfMissing) {
    const std::string complete = "a 1 1 2 3 4\nb 1 1 2 3 4\nb 2 2 1 4 3\nc 1 2 1 4 3\n";
    const fs::path whole = kavrel::testing::writeFile(dir, "whole.txt", complete);
    const fs::path gaps = kavrel::testing::writeFile(
        dir, "gaps.txt",
        "a 1 1 2 3 4\na 2 2 1 NA 3\nb 1 1 2 3 4\nb 2 2 1 4 3\nc 9 nan 1 1 1\nc 1 2 1 4 3\n");
    const std::string options = "--panel --goods 2 --measures ccei,hm ";
    Outcome refused = run(options + "'" + gaps.string() + "'");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("gaps.txt: line 2, field 5 (the quantity of good 1) of subject "
                               "'a': a missing value ('NA', the first of 2); --missing drop"),
              std::string::npos)
        << refused.err;

    Outcome expected = run(options + "'" + whole.string() + "'");
    Outcome dropped = run(options + "--missing drop '" + gaps.string() + "'");
    ASSERT_EQ(dropped.status, 0) << dropped.err;
    EXPECT_EQ(dropped.out, expected.out);
    EXPECT_EQ(dropped.err, "");

    Outcome subject = run(options + "--missing subject '" + gaps.string() + "'");
    ASSERT_EQ(subject.status, 0) << subject.err;
    std::vector<std::string> rows, wanted;
    std::istringstream got(subject.out), want(expected.out);
    for (std::string row; std::getline(got, row);)
        rows.push_back(row);
    for (std::string row; std::getline(want, row);)
        wanted.push_back(row);
    ASSERT_EQ(rows.size(), 4u) << subject.out;
    EXPECT_EQ(rows[0], wanted[0]);
    EXPECT_EQ(rows[1],
              "a,,,,,,,,,,,,,,,,line 2: a missing value in field 5 (the quantity of good 1)");
    EXPECT_EQ(rows[2], wanted[2]);
    EXPECT_EQ(rows[3], "c,,,,,,,,,,,,,,,,line 5: a missing value in field 3 (the price of good 1)");

    // A cost beyond a double is the analysis's refusal, named by the file's lines.
    const fs::path costly =
        kavrel::testing::writeFile(dir, "costly.txt", "a 1 1e300 1e-300\na 2 1 1e300\nb 1 1 1\n");
    Outcome cost = run("--panel --goods 1 '" + costly.string() + "'");
    ASSERT_EQ(cost.status, 0) << cost.err;
    EXPECT_NE(cost.out.find("\na,,,,,,,,,,line 2: the cost of its bundle at the prices of line 1 "
                            "is too large for a number\nb,1,"),
              std::string::npos)
        << cost.out;
}

// A time limit of 0 is no wall-clock guard at all: the searches end on their work limits,
// with the rows they give under the default guard.
TEST_F(BatchTest, ATimeLimitOfZeroIsNoLimit) {
    const fs::path panel = kavrel::testing::writeFile(
        dir, "p.txt", "a 1 1 2 3 4\na 2 2 1 4 3\na 3 1 1 2 2\nb 1 1 2 3 4\n");
    const std::string options = "--panel --goods 2 --measures hm,varian,mpi ";
    Outcome guarded = run(options + "'" + panel.string() + "'");
    Outcome unguarded = run(options + "--time-limit 0 '" + panel.string() + "'");
    ASSERT_EQ(unguarded.status, 0) << unguarded.err;
    EXPECT_EQ(unguarded.out, guarded.out);
    EXPECT_EQ(std::count(unguarded.out.begin(), unguarded.out.end(), '\n'), 3);
}

// A number beyond its option's range is refused in the option's name, never wrapped round
// or cut to the largest.
TEST_F(BatchTest, NumbersOutOfRangeAreRefusedNamingTheirOption) {
    const std::pair<const char*, const char*> cases[] = {
        {"--rows 3 --goods 2 --seed -1 data.txt", "--seed"},
        {"--rows 3 --goods 2 --seed 18446744073709551616 data.txt", "--seed"},
        {"--panel --goods 2 --shard 0/-1 p.txt", "--shard"},
        {"--panel --goods 2 --shard -1/2 p.txt", "--shard"},
        {"--panel --goods 2 --shard 0/0 p.txt", "--shard"},
        {"--panel --goods 2 --shard 0/18446744073709551616 p.txt", "--shard"},
    };
    for (const auto& [arguments, option] : cases) {
        Outcome o = run(arguments);
        EXPECT_EQ(o.status, 2) << arguments;
        EXPECT_NE(o.err.find(option), std::string::npos) << arguments << "\n" << o.err;
        EXPECT_EQ(o.out, "") << arguments;
    }
}

TEST_F(BatchTest, APanelRefusesWhatItCannotHonour) {
    for (const char* arguments :
         {"--panel --rows 3 --goods 2 --shard 3/3 p.txt", "--panel --goods 2 --shard x p.txt",
          "--panel p.txt", "--goods 2 p.txt", "--panel --goods 2 --matrices p.txt",
          "--panel --goods 2 --convert ln p.txt", "--panel --goods 2 --json p.txt"}) {
        Outcome o = run(arguments);
        EXPECT_EQ(o.status, 2) << arguments;
    }
    Outcome missing = run("--panel --goods 2 '" + (dir / "missing.txt").string() + "'");
    EXPECT_EQ(missing.status, 1);
}

}  // namespace

