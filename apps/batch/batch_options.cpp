#include "apps/batch/batch_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <variant>

#include "core/number_text.h"
#include "exports/export_run.h"
#include "pictures/run_pictures.h"

namespace kavrel::batch {
namespace {

constexpr const char* kDescription =
    "Runs a whole revealed-preference analysis without a display: opens DATAFILE, describes\n"
    "it as the options say, transforms the data (--convert), runs the WARP, GARP and Tsur\n"
    "tests, writes results.txt into the program directory, then reads the summary verdict\n"
    "and the statistics of the expenditures and, with --matrices, writes the matrix files.\n"
    "Every message the program shows goes to standard error as 'Caption: text'.";

constexpr const char* kFooter =
    "Program directory: --out DIR, else $KAVREL_DIR, else $HOME/kavrel; it must exist.\n"
    "\n"
    "Exit status:\n"
    "  0  the results file was written\n"
    "  1  the program reported a failure: the data file could not be read (or, a panel's,\n"
    "     held a missing value under --missing error), the description was refused, memory\n"
    "     ran out, or the results file, a matrix file or an export could not be written\n"
    "  2  the command line was refused";

// The description's fields hold at most this many characters, and a count is a 16-bit
// number: a count the dialog could not take as given is refused here, not misread there.
constexpr std::size_t kFieldCharacters = 20;
constexpr long kLargestCount = 32767;

// A count as the description fields take it: decimal digits, an optional sign, from 1 to
// 32,767, at most 20 characters.
const CLI::Validator kCount(
    [](std::string& text) -> std::string {
        if (text.size() > kFieldCharacters)
            return "longer than the description's " + std::to_string(kFieldCharacters) +
                   " characters: " + text;
        std::size_t at = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        if (at == text.size())
            return "not an integer: " + text;
        long value = 0;
        for (std::size_t i = at; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9')
                return "not an integer: " + text;
            value = std::min(value * 10 + (text[i] - '0'), kLargestCount + 1);
        }
        if (text[0] == '-' || value < 1 || value > kLargestCount)
            return "not a count from 1 to " + std::to_string(kLargestCount) + ": " + text;
        return "";
    },
    "COUNT");

// "I/N" with 0 <= I < N.
bool shardOf(const std::string& text, std::size_t& index, std::size_t& count) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return false;
    try {
        std::size_t usedI = 0, usedN = 0;
        const unsigned long i = std::stoul(text.substr(0, slash), &usedI);
        const unsigned long n = std::stoul(text.substr(slash + 1), &usedN);
        if (usedI != slash || usedN != text.size() - slash - 1 || n == 0 || i >= n ||
            text[0] == '-' || text[slash + 1] == '-')
            return false;
        index = i;
        count = n;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The options of the measures and of a panel's missing values as typed, checked by the
// engine once they are all parsed.
struct RequestTexts {
    std::string measures, workLimits, missing = "error";
    engine::RequestSettings settings;
};

// The option of a setting the engine refuses.
const char* optionOf(engine::Setting setting) {
    switch (setting) {
        case engine::Setting::Measures:
            return "--measures";
        case engine::Setting::WorkLimit:
            return "--work-limit";
        case engine::Setting::Efficiency:
            return "--efficiency";
        case engine::Setting::Draws:
            return "--draws";
        case engine::Setting::Seed:
            return "--seed";
        case engine::Setting::TimeLimit:
            return "--time-limit";
        case engine::Setting::Missing:
            break;
    }
    return "--missing";
}

// The refusal in the option's words, with the value as typed (but for the measures, whose
// reason names the names it did not know).
[[noreturn]] void refuse(const engine::Refusal& refusal, const RequestTexts& texts) {
    using engine::Setting;
    const engine::RequestSettings& s = texts.settings;
    std::string typed;
    switch (refusal.setting) {
        case Setting::Measures:
            break;
        case Setting::WorkLimit:
            typed = texts.workLimits;
            break;
        case Setting::Efficiency:
            typed = core::shortestForm(s.efficiency.value_or(0));
            break;
        case Setting::Draws:
            typed = s.draws;
            break;
        case Setting::Seed:
            typed = s.seed;
            break;
        case Setting::TimeLimit:
            typed = core::shortestForm(s.timeLimit);
            break;
        case Setting::Missing:
            typed = texts.missing;
            break;
    }
    throw CLI::ValidationError(optionOf(refusal.setting),
                               refusal.reason + (typed.empty() ? "" : ": " + typed));
}

// The request and the rule of missing values into `options`; throws the refusal.
void takeRequest(RequestTexts& texts, BatchOptions& options) {
    if (!texts.measures.empty())
        texts.settings.measures = engine::measureNamesOfText(texts.measures);
    if (!texts.workLimits.empty()) {
        auto limits = engine::workLimitsOfText(texts.workLimits);
        if (const auto* refusal = std::get_if<engine::Refusal>(&limits))
            refuse(*refusal, texts);
        texts.settings.workLimits = std::get<std::vector<engine::WorkLimitSetting>>(limits);
    }
    const auto request = engine::checkRequest(texts.settings);
    if (const auto* refusal = std::get_if<engine::Refusal>(&request))
        refuse(*refusal, texts);
    options.measures = std::get<engine::MeasureRequest>(request);
    const auto rule = engine::missingRuleNamed(texts.missing);
    if (const auto* refusal = std::get_if<engine::Refusal>(&rule))
        refuse(*refusal, texts);
    options.missing = std::get<engine::MissingRule>(rule);
}

// A file with a header row takes its columns by name, and its counts from them; a text file
// takes no column names.
void checkTableOptions(const CLI::App& app, const BatchOptions& options) {
    const data::TableColumns& columns = options.columns;
    if (!options.format) {
        for (const char* name : {"--label", "--prices", "--quantities", "--subject"})
            if (app.count(name) > 0)
                throw CLI::ValidationError(
                    name,
                    "names a column of a table: give a CSV, TSV, Stata or SPSS file "
                    "(named .csv, .tsv, .dta or .sav) or --format");
        return;
    }
    for (const char* name : {"--rows", "--goods", "--skip", "--method"})
        if (app.count(name) > 0)
            throw CLI::ValidationError(
                name,
                "a table (CSV, TSV, Stata, SPSS) holds one observation a row, and "
                "its goods are the columns named: it takes no --rows, --goods, --skip "
                "or --method");
    if (columns.label.empty() || columns.prices.empty() || columns.quantities.empty())
        throw CLI::ValidationError("--label, --prices, --quantities",
                                   "a table needs all three: the columns to read");
    if (columns.prices.size() != columns.quantities.size())
        throw CLI::ValidationError("--prices, --quantities",
                                   "name as many quantity columns as price columns (" +
                                       std::to_string(columns.prices.size()) + " and " +
                                       std::to_string(columns.quantities.size()) + ")");
    if (options.panel && columns.subject.empty())
        throw CLI::ValidationError("--subject",
                                   "--panel with a table needs the column "
                                   "of the subject ids");
    if (!options.panel && !columns.subject.empty())
        throw CLI::ValidationError("--subject",
                                   "names the subject ids of a panel: it needs --panel");
}

}  // namespace

std::variant<BatchOptions, int> parseOptions(int argc, char** argv) {
    BatchOptions options;
    CLI::App app(kDescription, "kavrel-batch");
    app.footer(kFooter);
    app.set_version_flag("--version", std::string("kavrel-batch ") + KAVREL_VERSION,
                         "Print the version and exit");
    app.add_option("--skip", options.skip, "Header lines before the data, 0 to 7 (default 0)")
        ->check(CLI::Range(0, 7));
    app.add_option("--method", options.method,
                   "Data placement method: 1, one line per observation; 2, a block of price "
                   "lines, one line, a block of quantity lines (default 1)")
        ->check(CLI::IsMember({1, 2}));
    app.add_option("--rows", options.rows,
                   "Number of observations, 1 to 32767 (required, except with --panel)")
        ->check(kCount);
    app.add_option("--goods", options.goods,
                   "Number of goods (price and quantity columns), 1 to 32767 (required, "
                   "except with a table: --format)")
        ->check(kCount);
    std::string format;
    app.add_option("--format", format,
                   "DATAFILE is a table with named columns: csv (comma-separated, with a "
                   "header row), tsv (tab-separated, likewise), dta (Stata) or sav (SPSS); "
                   "or text, the program's own layout described by --skip, --method, --rows "
                   "and --goods; by default a name ending in .csv, .tsv, .dta or .sav is a "
                   "table, any other a text")
        ->check(CLI::IsMember({"csv", "tsv", "dta", "sav", "text"}));
    app.add_option("--label", options.columns.label,
                   "With a table, the column of the observations' labels");
    app.add_option("--prices", options.columns.prices,
                   "With a table, the price columns, one per good (comma-separated)")
        ->delimiter(',');
    app.add_option("--quantities", options.columns.quantities,
                   "With a table, the quantity columns, in the goods' order of "
                   "--prices")
        ->delimiter(',');
    app.add_option("--subject", options.columns.subject,
                   "With --panel and a table, the column of the subject ids");
    app.add_option("--out", options.out, "Program directory for this run (results.txt goes there)");
    app.add_option("--convert", options.converts,
                   "Transform the data before Begin: log10, ln or exp; repeat it to apply "
                   "several in order")
        ->check(CLI::IsMember({"log10", "ln", "exp"}))
        ->take_all()
        ->expected(1);
    app.add_flag("--matrices", options.matrices,
                 "After Begin, write expend.txt, garp.txt, garpe.txt and warp.txt into the "
                 "program directory");
    app.add_flag("--json", options.json,
                 "Print the result panel, the summary verdict and the statistics as one JSON "
                 "object");
    app.add_option("--export", options.exports,
                   "After the analysis, export every list of the run to FILE, of the kind "
                   "its name ends in: .csv, a CSV file a list beside it, FILE's name with "
                   "-results, -warp_pairs, -garp_violations, -measures (with --measures), "
                   "-expenditure, -garp, -garpe and -warp before .csv; .xlsx, a workbook of "
                   "all of them; .tex, the result panel and the measures as LaTeX tables "
                   "(booktabs); repeat it for several")
        ->check(CLI::Validator(
            [](std::string& file) -> std::string {
                return exports::kindOf(file) ? ""
                                             : std::string("not a file to export to (name it ") +
                                                   exports::kKnownExtensions + "): " + file;
            },
            "FILE"))
        ->take_all()
        ->expected(1);
    RequestTexts request;
    app.add_option("--measures", request.measures,
                   "Add the measures NAMES (comma-separated: ccei, the critical cost "
                   "efficiency index of GARP, WARP and SARP; axioms, the SARP violations; "
                   "hm, the Houtman-Maks index; varian, Varian's index; mpi, the least and "
                   "largest money pump index; power, Bronars' power and the predictive "
                   "success; harp, homotheticity and its efficiency; quasilinear, "
                   "quasilinearity and its gap; all)");
    app.add_option("--efficiency", request.settings.efficiency,
                   "Add the GARP, SARP and WARP violations at this efficiency, 0 to 1");
    app.add_option("--draws", request.settings.draws,
                   "Random data sets for the power, 1 to 100000000 (default 1000)");
    app.add_option("--work-limit", request.workLimits,
                   "Steps of search each index that needs one may take, N for every one or "
                   "hm=N,varian=N,mpi=N (default: hm and varian " +
                       std::to_string(engine::kDefaultSolverWork) + " solver nodes, mpi " +
                       std::to_string(engine::kDefaultPumpWork) +
                       " relations looked at); beyond them the best found is given, marked "
                       "as not exact, the same on every machine");
    app.add_option("--time-limit", request.settings.timeLimit,
                   "Seconds each of those searches may take at most, a guard against a "
                   "runaway search, up to 1e9 (default 60; 0: no limit); a result it stopped "
                   "is marked so, since it may differ from run to run");
    app.add_option("--threads", options.threads,
                   "Worker threads (default: every core the process may use); the results "
                   "never depend on it")
        ->check(CLI::Range(std::size_t{1}, std::size_t{4096}));
    app.add_option("--seed", request.settings.seed,
                   "Seed of the random data sets, a whole number from 0 (default 1): the same "
                   "seed, the same result");
    app.add_flag("--panel", options.panel,
                 "DATAFILE is a panel: a subject id before each observation (Method 1 layout); "
                 "print one CSV row per subject");
    app.add_option("--missing", request.missing,
                   "With --panel, what a line with a missing value (a label, price or quantity "
                   "written NA or nan; in a table also an empty cell, or a Stata or SPSS "
                   "file's missing value) does: error (the default) refuses the file, naming the "
                   "first; drop leaves such lines out of their subjects; subject gives a "
                   "subject with one an error row, and the others their rows");
    std::string shard;
    app.add_option("--shard", shard,
                   "With --panel, take only the subjects I, I+N, I+2N, ... (from 0), as I/N")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                std::size_t index = 0, count = 0;
                return shardOf(text, index, count) ? "" : "not I/N with 0 <= I < N: " + text;
            },
            "I/N"));
    std::vector<std::string> plots;
    app.add_option("--plot", plots,
                   "Draw the picture KIND into FILE (.svg, .png or .pdf), as "
                   "KIND=FILE[,KEY=VALUE...]; repeatable. KIND: graph (the revealed "
                   "preferences; their matrix beyond 80 observations), matrix, efficiencies, "
                   "power; with --panel ccei, hm, power (histograms over the subjects) or "
                   "scatter (CCEI against power). KEY: size=W[xH] (as --plot-size), "
                   "title=TEXT (title= for none), and for a panel's histograms "
                   "range=LOW:HIGH and bins=N (or auto: from the data)");
    std::string plotSize;
    app.add_option("--plot-size", plotSize,
                   "The printed size of every --plot picture without its own size=: W or WxH, "
                   "each a length with its unit (cm, mm, in), as 16cm or 16cmx10cm; text at "
                   "a journal's figure sizes");
    app.add_option("DATAFILE", options.dataFile,
                   "The data file; - reads the data from standard input")
        ->required();
    try {
        app.parse(argc, argv);
        takeRequest(request, options);
        if (app.count("--missing") > 0 && !options.panel)
            throw CLI::ValidationError("--missing",
                                       "is the rule of a panel's lines: it needs --panel");
        if (!shard.empty())
            shardOf(shard, options.shard.index, options.shard.count);
        pictures::PictureSettings size;
        if (auto error = takePlotSize(plotSize, size))
            throw CLI::ValidationError("--plot-size", *error);
        if (const auto checked = pictures::checkRunSettings(size);
            const auto* refusal = std::get_if<pictures::PictureRefusal>(&checked))
            throw CLI::ValidationError("--plot-size", plotSize + ": " + refusal->reason);
        if (!plotSize.empty() && plots.empty())
            throw CLI::ValidationError("--plot-size",
                                       "is the size of --plot's pictures: it "
                                       "needs --plot");
        for (const std::string& plot : plots)
            if (auto error = takePlot(plot, options.panel, size, options.plots))
                throw CLI::ValidationError("--plot", *error);
        options.format = format.empty() ? data::tableFormatOfName(options.dataFile)
                                        : data::tableFormatNamed(format);  // none for text
        checkTableOptions(app, options);
        if (!options.format && options.goods.empty())
            throw CLI::RequiredError("--goods");
        if (!options.format && !options.panel && options.rows.empty())
            throw CLI::RequiredError("--rows");
        if (options.panel && (options.matrices || options.json || !options.converts.empty() ||
                              !options.exports.empty()))
            throw CLI::ValidationError(
                "--panel",
                "writes CSV rows: it takes no --matrices, --json, --convert or --export");
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        std::cerr << "kavrel-batch: " << error.what() << "\n"
                  << "Run 'kavrel-batch --help' for the options.\n";
        return kExitUsage;
    }
    return options;
}

}  // namespace kavrel::batch
