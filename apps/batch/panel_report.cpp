#include "apps/batch/panel_report.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/number_text.h"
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

// A number as JSON holds it: its shortest exact form, null for one JSON cannot hold.
std::string shortest(double value) {
    std::string text = core::shortestForm(value);
    return text.empty() ? "null" : text;
}

// Whether a text stands in JSON as it is: printable ASCII without quote or backslash,
// which nearly every result text is.
bool plainJson(std::string_view text) {
    // Eight characters at a time. Each test below marks a byte that is special, and can
    // mark a byte above one that is, but never a word without one.
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    auto anyZero = [&](std::uint64_t v) { return (v - ones) & ~v & highs; };
    std::uint64_t special = 0;
    std::size_t k = 0;
    for (; k + 8 <= text.size(); k += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + k, 8);
        special |= (w & highs) | ((w - ones * 0x20) & ~w & highs) | anyZero(w ^ (ones * 0x7f)) |
                   anyZero(w ^ (ones * '"')) | anyZero(w ^ (ones * '\\'));
    }
    for (; k < text.size(); ++k) {
        const auto u = static_cast<unsigned char>(text[k]);
        special |= (u < 0x20) | (u >= 0x7f) | (u == '"') | (u == '\\');
    }
    return special == 0;
}

// A string as JSON writes it (bytes that are no UTF-8 become U+FFFD), after `before`.
void appendQuoted(std::string& out, std::string_view before, std::string_view text) {
    if (plainJson(text)) {
        const std::size_t at = out.size();
        out.resize(at + before.size() + text.size() + 2);
        char* to = std::copy(before.begin(), before.end(), out.data() + at);
        *to++ = '"';
        to = std::copy(text.begin(), text.end(), to);
        *to = '"';
        return;
    }
    out.append(before);
    out += nlohmann::json(std::string(text))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
void appendQuoted(std::string& out, std::string_view text) {
    appendQuoted(out, {}, text);
}

// Writes the members of JSON objects one by one, the way an indented dump lays them out.
// The text goes out in pieces of about a megabyte.
class JsonWriter {
  public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}
    ~JsonWriter() { flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void open(const char* key = nullptr) {
        member(key);
        pending_ += '{';
        firsts_.push_back(true);
    }
    void close() {
        firsts_.pop_back();
        pending_.append(1, '\n').append(indent()).append(1, '}');
    }
    void text(const char* key, const std::string& value) {
        member(key);
        appendQuoted(pending_, value);
    }
    void number(const char* key, std::int64_t value) {
        member(key);
        pending_ += std::to_string(value);
    }
    void number(const char* key, std::uint64_t value) {
        member(key);
        pending_ += std::to_string(value);
    }
    // A JSON number exact to the last digit: the shortest text that reads back as the
    // same double (null for a value JSON cannot hold).
    void number(const char* key, double value) {
        member(key);
        pending_ += shortest(value);
    }
    void numbers(const char* key, const std::vector<double>& values) {
        array(key, values, [&](const std::string& before, double value) {
            pending_.append(before).append(shortest(value));
        });
    }
    void boolean(const char* key, bool value) {
        member(key);
        pending_ += value ? "true" : "false";
    }
    void list(const char* key, const platform::EntryStore& entries) {
        array(key, entries, [&](const std::string& before, std::string_view entry) {
            appendQuoted(pending_, before, entry);
        });
    }
    void flush() {
        out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
        pending_.clear();
    }

  private:
    static constexpr std::size_t kPiece = 1 << 20;

    // An array, one element a line: put(before, element) appends each element after its
    // separator, a line feed and the indentation.
    template <typename Elements, typename Put>
    void array(const char* key, const Elements& elements, Put&& put) {
        member(key);
        if (elements.empty()) {
            pending_ += "[]";
            return;
        }
        pending_ += '[';
        const std::string first = "\n" + indent() + "  ";
        const std::string next = "," + first;
        bool firstElement = true;
        for (const auto& element : elements) {
            put(firstElement ? first : next, element);
            firstElement = false;
            if (pending_.size() >= kPiece)
                flush();
        }
        pending_.append(1, '\n').append(indent()).append(1, ']');
    }

    void member(const char* key) {
        if (firsts_.empty())
            return;  // the outermost object
        pending_.append(firsts_.back() ? "\n" : ",\n").append(indent());
        firsts_.back() = false;
        if (key) {
            appendQuoted(pending_, key);
            pending_ += ": ";
        }
    }
    std::string indent() const { return std::string(2 * firsts_.size(), ' '); }

    std::ostream& out_;
    std::string pending_;
    std::vector<bool> firsts_;  // per open object: no member written yet
};

void writeMeasures(JsonWriter& json, const MeasureValues& m) {
    if (!m.any())
        return;
    json.open("measures");
    if (m.ccei) {
        json.number("ccei", *m.ccei);
        json.number("ccei_warp", *m.cceiWarp);
        json.number("ccei_sarp", *m.cceiSarp);
    }
    if (m.sarpViolations) {
        json.open("sarp");
        json.number("violations", *m.sarpViolations);
        json.close();
    }
    if (m.houtmanMaks) {
        json.open("houtman_maks");
        json.number("kept", m.houtmanMaks->kept);
        json.numbers("dropped", m.houtmanMaks->dropped);
        json.boolean("exact", m.houtmanMaks->exact);
        json.close();
    }
    if (m.varian) {
        json.open("varian");
        json.number("index", m.varian->index);
        json.numbers("efficiencies", m.varian->efficiencies);
        json.boolean("exact", m.varian->exact);
        json.close();
    }
    if (m.moneyPump) {
        // null where a share of the spending means nothing
        const double undefined = std::numeric_limits<double>::quiet_NaN();
        json.open("mpi");
        json.number("min", m.moneyPump->defined ? m.moneyPump->min : undefined);
        json.number("max", m.moneyPump->defined ? m.moneyPump->max : undefined);
        json.boolean("exact", m.moneyPump->exact);
        json.close();
    }
    if (m.power) {
        json.open("power");
        json.number("bronars", m.power->bronars);
        json.number("draws", m.power->draws);
        json.number("seed", m.power->seed);
        json.number("standard_error", m.power->standardError);
        json.close();
        json.number("predictive_success", m.power->predictiveSuccess);
    }
    if (m.atEfficiency) {
        json.open("at_efficiency");
        json.number("e", m.atEfficiency->e);
        json.number("garp", m.atEfficiency->violations.garp);
        json.number("sarp", m.atEfficiency->violations.sarp);
        json.number("warp", m.atEfficiency->violations.warp);
        json.close();
    }
    json.close();
}

const platform::EntryStore& entriesOf(const platform::EntryStore* list) {
    static const platform::EntryStore none;
    return list ? *list : none;
}

}  // namespace

void printJson(std::ostream& out, const PanelTexts& p) {
    JsonWriter json(out);
    json.open();
    json.text("observations", p.observations);
    json.open("warp");
    json.text("violations", p.warpViolations);
    json.list("pairs_ij", entriesOf(p.pairsIJ));
    json.list("pairs_ji", entriesOf(p.pairsJI));
    json.text("above_diagonal", p.aboveDiagonal);
    json.text("below_diagonal", p.belowDiagonal);
    json.close();
    json.open("garp");
    json.text("violations", p.garpViolations);
    json.list("violations_list", entriesOf(p.garpList));
    json.close();
    json.open("tsur");
    json.text("rho", p.rho);
    json.text("chi_square_1", p.chiSquare1);
    json.text("chi_square_5", p.chiSquare5);
    json.text("sigma_1", p.sigma1);
    json.text("sigma_5", p.sigma5);
    json.text("compare_with", p.compareWith);
    json.number("iterations", p.iterations);
    json.close();
    json.text("summary", p.summary);
    json.open("stats");
    json.text("mean", p.stats.mean);
    json.text("standard_deviation", p.stats.standardDeviation);
    json.text("skewness", p.stats.skewness);
    json.text("kurtosis", p.stats.kurtosis);
    json.close();
    writeMeasures(json, p.measures);
    json.close();
    json.flush();
    out << '\n';
}

void printText(std::ostream& out, const PanelTexts& p) {
    auto entries = [&](const platform::EntryStore* list) {
        for (std::string_view entry : entriesOf(list))
            out << "    " << entry << '\n';
    };
    out << "WARP Results\n"
        << "  Violations: " << p.warpViolations << '\n'
        << "  Observations (i, j):\n";
    entries(p.pairsIJ);
    out << "  Observations (j, i):\n";
    entries(p.pairsJI);
    out << "  Above Diagonal: " << p.aboveDiagonal << '\n'
        << "  Below Diagonal: " << p.belowDiagonal << '\n'
        << "Tsur's Test Statistic for GARP\n"
        << "  n = " << p.observations << '\n'
        << "  rho = " << p.rho << '\n'
        << "  chi-square (1%) = " << p.chiSquare1 << '\n'
        << "  chi-square (5%) = " << p.chiSquare5 << '\n'
        << "  Test Values\n"
        << "  sigma (1%) = " << p.sigma1 << '\n'
        << "  sigma (5%) = " << p.sigma5 << '\n'
        << "  Compare with: " << p.compareWith << '\n'
        << "  Iteration(s) to satisfy GARPe: " << p.iterations << '\n'
        << "GARP Results\n"
        << "  Violations: " << p.garpViolations << '\n';
    entries(p.garpList);
    out << "Summary of Results\n"
        << "  " << (p.summary.empty() ? "(no verdict)" : p.summary) << '\n'
        << "Statistics of the expenditures\n"
        << "  Mean: " << p.stats.mean << '\n'
        << "  Standard Deviation: " << p.stats.standardDeviation << '\n'
        << "  Moment coefficient of skewness: " << p.stats.skewness << '\n'
        << "  Moment coefficient of kurtosis: " << p.stats.kurtosis << '\n';
    const MeasureValues& m = p.measures;
    if (!m.any())
        return;
    out << "Measures\n";
    if (m.ccei)
        out << "  Critical cost efficiency index: GARP " << shortest(*m.ccei) << ", WARP "
            << shortest(*m.cceiWarp) << ", SARP " << shortest(*m.cceiSarp) << '\n';
    if (m.sarpViolations)
        out << "  SARP violations: " << *m.sarpViolations << '\n';
    if (m.houtmanMaks) {
        out << "  Houtman-Maks index: " << m.houtmanMaks->kept << " observations kept";
        if (!m.houtmanMaks->dropped.empty()) {
            out << ", dropped";
            for (double label : m.houtmanMaks->dropped)
                out << ' ' << shortest(label);
        }
        out << (m.houtmanMaks->exact ? "" : " (not proven best within the time limit)") << '\n';
    }
    if (m.varian)
        out << "  Varian's index: " << shortest(m.varian->index)
            << (m.varian->exact ? "" : " (not proven best within the time limit)") << '\n';
    if (m.moneyPump) {
        out << "  Money pump index: ";
        if (m.moneyPump->defined)
            out << "least " << shortest(m.moneyPump->min) << ", largest "
                << shortest(m.moneyPump->max) << " of a violating cycle's spending"
                << (m.moneyPump->exact ? "" : " (the least not proven within the time limit)");
        else
            out << "undefined (an observation among those that violate GARP spends nothing)";
        out << '\n';
    }
    if (m.power)
        out << "  Bronars' power: " << shortest(m.power->bronars) << " (standard error "
            << shortest(m.power->standardError) << ", " << m.power->draws << " draws, seed "
            << m.power->seed << ")\n"
            << "  Predictive success: " << shortest(m.power->predictiveSuccess) << '\n';
    if (m.atEfficiency)
        out << "  At efficiency " << shortest(m.atEfficiency->e) << ": GARP "
            << m.atEfficiency->violations.garp << ", SARP " << m.atEfficiency->violations.sarp
            << ", WARP " << m.atEfficiency->violations.warp << " violations\n";
}

}  // namespace kavrel::batch
