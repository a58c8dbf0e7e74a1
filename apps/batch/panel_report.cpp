#include "apps/batch/panel_report.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "apps/batch/json_writer.h"
#include "core/number_text.h"
#include "engine/show.h"
#include "resources/main_window.h"

namespace kavrel::batch {

namespace ids = resources::mainwin;

PanelTexts readPanel(const platform::Window& main, std::int64_t iterations) {
    auto text = [&](int id) { return main.item(id).text(); };
    auto list = [&](int id) { return &main.item(id).items(); };
    PanelTexts p;
    p.observations = text(ids::kObservations);
    p.warpViolations = text(ids::kWarpViolations);
    p.pairsIJ = list(ids::kWarpPairsIJ);
    p.pairsJI = list(ids::kWarpPairsJI);
    p.aboveDiagonal = text(ids::kAboveDiagonal);
    p.belowDiagonal = text(ids::kBelowDiagonal);
    p.garpViolations = text(ids::kGarpViolations);
    p.garpList = list(ids::kGarpList);
    p.rho = text(ids::kRho);
    p.chiSquare1 = text(ids::kChiSquare1);
    p.chiSquare5 = text(ids::kChiSquare5);
    p.sigma1 = text(ids::kSigma1);
    p.sigma5 = text(ids::kSigma5);
    p.compareWith = text(ids::kCompareWith);
    p.iterations = iterations;
    return p;
}

namespace {

// The JSON writer as the sink of the engine's layout of values.
class JsonSink : public engine::ValueSink {
  public:
    explicit JsonSink(JsonWriter& json) : json_(json) {}
    void open(const char* key) override { json_.open(key); }
    void close() override { json_.close(); }
    void number(const char* key, double value) override { json_.number(key, value); }
    void integer(const char* key, std::int64_t value) override { json_.number(key, value); }
    void natural(const char* key, std::uint64_t value) override { json_.number(key, value); }
    void boolean(const char* key, bool value) override { json_.boolean(key, value); }
    void text(const char* key, const std::string& value) override { json_.text(key, value); }
    void numbers(const char* key, const std::vector<double>& values) override {
        json_.numbers(key, values);
    }

  private:
    JsonWriter& json_;
};

void writeMeasures(JsonWriter& json, const engine::MeasureValues& m) {
    if (!m.any())
        return;
    JsonSink sink(json);
    sink.open("measures");
    engine::describeMeasures(m, sink);
    sink.close();
}

const platform::EntryStore& entriesOf(const platform::EntryStore* list) {
    static const platform::EntryStore none;
    return list ? *list : none;
}

// A pair of observations and its numbers, one object on a line: "i" and "j" their labels.
// The line is put together on the stack and appended once: millions of them are written.
void appendPair(std::string& out, double i, double j,
                std::initializer_list<std::pair<std::string_view, double>> numbers) {
    constexpr std::size_t kLongestKey = 16;
    char line[2 * kJsonNumberRoom + 4 * (kJsonNumberRoom + kLongestKey + 8) + 16];
    char* at = line;
    auto put = [&at](std::string_view text) { at = std::copy(text.begin(), text.end(), at); };
    put("{\"i\": ");
    at = putJsonNumber(at, i);
    put(", \"j\": ");
    at = putJsonNumber(at, j);
    for (const auto& [key, value] : numbers) {
        put(", \"");
        put(key.substr(0, kLongestKey));
        put("\": ");
        at = putJsonNumber(at, value);
    }
    *at++ = '}';
    out.append(line, at);
}

void appendPair(std::string& out, const engine::LabelledPair& p) {
    appendPair(out, p.i, p.j, {{"ratio", p.ratio}});
}

// The WARP test's numbers: each violating pair in both orders, i's ratio E[i][j] / E[i][i]
// (as the two lists show them), and the diagonal counts.
void writeWarpValues(JsonWriter& json, const PanelTexts& p) {
    const engine::WarpValues& w = p.values->warp;
    const engine::ListSource& source = p.source;
    json.open("values");
    json.number(engine::shown::kWarpViolations.key, static_cast<std::int64_t>(w.pairs.size()));
    json.lines("pairs_ij", w.pairs.size(), [&](std::size_t k, std::string& out) {
        appendPair(out, engine::labelledPair(source, w.pairs[k].i, w.pairs[k].j));
    });
    json.lines("pairs_ji", w.pairs.size(), [&](std::size_t k, std::string& out) {
        appendPair(out, engine::labelledPair(source, w.pairs[k].j, w.pairs[k].i));
    });
    json.number(engine::shown::kAboveDiagonal.key, w.diagonal.above);
    json.number(engine::shown::kBelowDiagonal.key, w.diagonal.below);
    json.number("pairs_of_observations", w.diagonal.total);
    json.close();
}

// The GARP test's numbers: each violation (i, j), i revealed preferred to j while j's own
// spending cost_j = E[j][j] exceeds cost_i = E[j][i], what bundle i cost at j's prices.
void writeGarpValues(JsonWriter& json, const PanelTexts& p) {
    const engine::GarpValues& g = p.values->garp;
    json.open("values");
    json.number(engine::shown::kGarpViolations.key, static_cast<std::int64_t>(g.violations.size()));
    json.lines("violations_list", g.violations.size(), [&](std::size_t k, std::string& out) {
        const engine::LabelledViolation v = engine::labelledViolation(p.source, g.violations[k]);
        appendPair(out, v.i, v.j, {{"cost_i", v.costI}, {"cost_j", v.costJ}});
    });
    json.number("recorded", static_cast<std::int64_t>(g.recorded));
    json.close();
}

void writeTsurValues(JsonWriter& json, const PanelTexts& p) {
    using namespace engine::shown;
    const analysis::TsurValues& t = p.values->tsur;
    json.open("values");
    json.number(kObservations.key, p.observationCount);
    json.number(kRho.key, t.rho);
    json.number(kChiSquare1.key, t.chiSquare1);
    json.number(kChiSquare5.key, t.chiSquare5);
    json.number(kSigma1.key, t.sigma1);
    json.number(kSigma5.key, t.sigma5);
    // null where the variance is undefined
    json.number(
        kCompareWith.key,
        engine::varianceOf(p.values->variance).value_or(std::numeric_limits<double>::quiet_NaN()));
    json.number(kIterations.key, t.iterations);
    json.close();
}

void writeStatisticsValues(JsonWriter& json, const tools::Statistics& s) {
    auto value = [](const std::optional<double>& v) {
        return v.value_or(std::numeric_limits<double>::quiet_NaN());
    };
    json.open("values");
    json.number("mean", value(s.mean));
    json.number("standard_deviation", value(s.standardDeviation));
    json.number("skewness", value(s.skewness));
    json.number("kurtosis", value(s.kurtosis));
    json.close();
}

// " within the work limit", " within the time limit": what stopped a search.
std::string limitName(measures::Stopped stopped) {
    switch (stopped) {
        case measures::Stopped::Time:
            return " within the time limit";
        case measures::Stopped::Failed:
            return ": the solver failed";
        default:
            return " within the work limit";
    }
}
std::string notProven(measures::Stopped stopped) {
    return stopped == measures::Stopped::No ? "" : " (not proven best" + limitName(stopped) + ")";
}

}  // namespace

void printJson(std::ostream& out, const PanelTexts& p) {
    JsonWriter json(out);
    printJsonTests(json, p);
    printJsonRest(json, p);
}

void printJsonTests(JsonWriter& json, const PanelTexts& p) {
    json.open();
    json.number("format_version", std::int64_t{kJsonFormatVersion});
    json.text("observations", p.observations);
    json.open("warp");
    json.text("violations", p.warpViolations);
    json.list("pairs_ij", entriesOf(p.pairsIJ));
    json.list("pairs_ji", entriesOf(p.pairsJI));
    json.text("above_diagonal", p.aboveDiagonal);
    json.text("below_diagonal", p.belowDiagonal);
    if (p.values)
        writeWarpValues(json, p);
    json.close();
    json.open("garp");
    json.text("violations", p.garpViolations);
    json.list("violations_list", entriesOf(p.garpList));
    if (p.values)
        writeGarpValues(json, p);
    json.close();
    json.open("tsur");
    json.text("rho", p.rho);
    json.text("chi_square_1", p.chiSquare1);
    json.text("chi_square_5", p.chiSquare5);
    json.text("sigma_1", p.sigma1);
    json.text("sigma_5", p.sigma5);
    json.text("compare_with", p.compareWith);
    json.number("iterations", p.iterations);
    if (p.values)
        writeTsurValues(json, p);
    json.close();
    json.flush();
}

void printJsonRest(JsonWriter& json, const PanelTexts& p) {
    json.text("summary", p.summary);
    json.text("verdict", p.verdict ? std::string(1, p.verdict) : std::string());
    json.open("stats");
    json.text("mean", p.stats.mean);
    json.text("standard_deviation", p.stats.standardDeviation);
    json.text("skewness", p.stats.skewness);
    json.text("kurtosis", p.stats.kurtosis);
    writeStatisticsValues(json, p.statistics);
    json.close();
    writeMeasures(json, p.measures);
    json.close();
    json.endLine();
}

void printText(std::ostream& out, const PanelTexts& p) {
    using namespace engine::shown;
    auto entries = [&](const platform::EntryStore* list) {
        for (std::string_view entry : entriesOf(list))
            out << "    " << entry << '\n';
    };
    auto equals = [&](const engine::Shown& shown, const std::string& text) {
        out << "  " << shown.label << " = " << text << '\n';
    };
    auto colon = [&](const engine::Shown& shown, const auto& text) {
        out << "  " << shown.label << ": " << text << '\n';
    };
    out << "WARP Results\n";
    colon(kWarpViolations, p.warpViolations);
    out << "  Observations (i, j):\n";
    entries(p.pairsIJ);
    out << "  Observations (j, i):\n";
    entries(p.pairsJI);
    colon(kAboveDiagonal, p.aboveDiagonal);
    colon(kBelowDiagonal, p.belowDiagonal);
    out << "Tsur's Test Statistic for GARP\n";
    equals(kObservations, p.observations);
    equals(kRho, p.rho);
    equals(kChiSquare1, p.chiSquare1);
    equals(kChiSquare5, p.chiSquare5);
    out << "  Test Values\n";
    equals(kSigma1, p.sigma1);
    equals(kSigma5, p.sigma5);
    colon(kCompareWith, p.compareWith);
    colon(kIterations, p.iterations);
    out << "GARP Results\n";
    colon(kGarpViolations, p.garpViolations);
    entries(p.garpList);
    out << "Summary of Results\n"
        << "  " << (p.summary.empty() ? "(no verdict)" : p.summary) << '\n'
        << "Statistics of the expenditures\n"
        << "  Mean: " << p.stats.mean << '\n'
        << "  Standard Deviation: " << p.stats.standardDeviation << '\n'
        << "  Moment coefficient of skewness: " << p.stats.skewness << '\n'
        << "  Moment coefficient of kurtosis: " << p.stats.kurtosis << '\n';
    const engine::MeasureValues& m = p.measures;
    if (!m.any())
        return;
    out << "Measures\n";
    if (m.ccei)
        out << "  Critical cost efficiency index: GARP " << jsonNumber(*m.ccei) << ", WARP "
            << jsonNumber(*m.cceiWarp) << ", SARP " << jsonNumber(*m.cceiSarp) << '\n';
    if (m.sarpViolations)
        out << "  SARP violations: " << *m.sarpViolations << '\n';
    if (m.houtmanMaks) {
        out << "  Houtman-Maks index: " << m.houtmanMaks->kept << " observations kept";
        if (!m.houtmanMaks->dropped.empty()) {
            out << ", dropped";
            for (double label : m.houtmanMaks->dropped)
                out << ' ' << jsonNumber(label);
        }
        out << notProven(m.houtmanMaks->stopped) << '\n';
    }
    if (m.varian)
        out << "  Varian's index: " << jsonNumber(m.varian->index) << notProven(m.varian->stopped)
            << '\n';
    if (m.moneyPump) {
        out << "  Money pump index: ";
        if (m.moneyPump->defined)
            out << "least " << jsonNumber(m.moneyPump->min) << ", largest "
                << jsonNumber(m.moneyPump->max) << " of a violating cycle's spending"
                << (m.moneyPump->exact
                        ? ""
                        : " (the least not proven" + limitName(m.moneyPump->stopped) + ")");
        else
            out << "undefined (an observation among those that violate GARP spends nothing)";
        out << '\n';
    }
    if (m.power)
        out << "  Bronars' power: " << jsonNumber(m.power->bronars) << " (standard error "
            << jsonNumber(m.power->standardError) << ", " << m.power->draws << " draws, seed "
            << m.power->seed << ")\n"
            << "  Predictive success: " << jsonNumber(m.power->predictiveSuccess) << '\n';
    if (m.atEfficiency)
        out << "  At efficiency " << jsonNumber(m.atEfficiency->e) << ": GARP "
            << m.atEfficiency->violations.garp << ", SARP " << m.atEfficiency->violations.sarp
            << ", WARP " << m.atEfficiency->violations.warp << " violations\n";
}

}  // namespace kavrel::batch
