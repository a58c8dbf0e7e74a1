// The JSON of a run, written as it goes, is what an indented dump of the same values
// writes: the layout's keys and nesting, numbers that read back as the same doubles, and
// strings with quotes, backslashes, control characters, DEL, UTF-8 and bytes that are no
// UTF-8, at every place within the eight-byte steps of the check; long lists and tables
// whole and in order.
#include "apps/batch/panel_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/subject.h"
#include "platform/entry_store.h"

namespace kavrel::batch {
namespace {

using nlohmann::json;

// Texts that need escaping or replacing, and plain ones, shifted through the positions.
std::vector<std::string> samples() {
    std::vector<std::string> texts = {"",
                                      "plain 12(P) and 3(Q): 4.5000",
                                      "\x7f",
                                      "caf\xc3\xa9",
                                      "bad \xff byte",
                                      "tab\there",
                                      "line\nfeed"};
    for (const char* special : {"\"", "\\", "\x01", "\x1f", "\x7f", "\x80"})
        for (int at = 0; at < 17; ++at)
            texts.push_back(std::string(static_cast<std::size_t>(at), 'a') + special + "tail");
    return texts;
}

json listOf(const platform::EntryStore& list) {
    json entries = json::array();
    for (std::string_view entry : list)
        entries.push_back(std::string(entry));
    return entries;
}

json numberOr(const std::optional<double>& value) {
    return value ? json(*value) : json(nullptr);
}

// The JSON's "values" of an analysis, as its keys and nesting are documented.
json warpValues(const engine::Analysis& a) {
    json ij = json::array(), ji = json::array();
    for (const engine::LabelledPair& p : a.details->pairsIJ)
        ij.push_back({{"i", p.i}, {"j", p.j}, {"ratio", p.ratio}});
    for (const engine::LabelledPair& p : a.details->pairsJI)
        ji.push_back({{"i", p.i}, {"j", p.j}, {"ratio", p.ratio}});
    return {{"violations", a.warpViolations},
            {"pairs_ij", ij},
            {"pairs_ji", ji},
            {"above_diagonal", a.diagonal.above},
            {"below_diagonal", a.diagonal.below},
            {"pairs_of_observations", a.diagonal.total}};
}
json garpValues(const engine::Analysis& a) {
    json list = json::array();
    for (const engine::LabelledViolation& v : a.details->garpViolations)
        list.push_back({{"i", v.i}, {"j", v.j}, {"cost_i", v.costI}, {"cost_j", v.costJ}});
    return {{"violations", a.garpViolations},
            {"violations_list", list},
            {"recorded", a.details->recorded}};
}
json tsurValues(const engine::Analysis& a) {
    return {{"observations", a.observations},
            {"rho", a.tsur.rho},
            {"chi_square_1", a.tsur.chiSquare1},
            {"chi_square_5", a.tsur.chiSquare5},
            {"sigma_1", a.tsur.sigma1},
            {"sigma_5", a.tsur.sigma5},
            {"compare_with", numberOr(a.variance)},
            {"iterations", a.tsur.iterations}};
}

// Four observations of two goods, with WARP and GARP violations.
engine::Analysis analysed() {
    static const std::vector<double> prices = {1, 2, 2, 1, 1, 1, 3, 1};
    static const std::vector<double> quantities = {1, 2, 2, 1, 1.6, 1.5, 1, 3};
    static const std::vector<double> labels = {1990, 1991.5, 1992, 1993};
    const engine::AnalysisResult result =
        engine::analyseFully({4, 2, prices.data(), quantities.data(), labels.data()}, {});
    EXPECT_TRUE(result.analysis) << result.error;
    return result.analysis.value_or(engine::Analysis{});
}

TEST(PanelJsonTest, WritesWhatAnIndentedDumpWrites) {
    platform::EntryStore list;
    for (const std::string& text : samples())
        list.push_back(text);
    const engine::Analysis a = analysed();
    ASSERT_GT(a.garpViolations, 0u);
    engine::RunView run = engine::viewOf(a);
    run.texts.observations = "12";
    run.texts.warpViolations = "quote \" and \\ backslash";
    run.texts.rho = "\x05";
    run.summary = "caf\xc3\xa9 \xfe";
    run.lines.pairsIJ = &list;
    run.lines.garp = &list;
    std::ostringstream out;
    printJson(out, run);

    const engine::RunTexts& t = run.texts;
    json expected;
    expected["format_version"] = engine::kJsonFormatVersion;
    expected["observations"] = t.observations;
    expected["warp"] = {{"violations", t.warpViolations},    {"pairs_ij", listOf(list)},
                        {"pairs_ji", json::array()},         {"above_diagonal", t.aboveDiagonal},
                        {"below_diagonal", t.belowDiagonal}, {"values", warpValues(a)}};
    expected["garp"] = {{"violations", t.garpViolations},
                        {"violations_list", listOf(list)},
                        {"values", garpValues(a)}};
    expected["tsur"] = {{"rho", t.rho},
                        {"chi_square_1", t.chiSquare1},
                        {"chi_square_5", t.chiSquare5},
                        {"sigma_1", t.sigma1},
                        {"sigma_5", t.sigma5},
                        {"compare_with", t.compareWith},
                        {"iterations", a.tsur.iterations},
                        {"values", tsurValues(a)}};
    expected["summary"] = run.summary;
    expected["verdict"] = engine::verdictText(t);
    const engine::Statistics& s = a.details->statistics;
    expected["stats"] = {{"mean", engine::textOf(engine::shown::kMean, s.mean)},
                         {"standard_deviation",
                          engine::textOf(engine::shown::kStandardDeviation, s.standardDeviation)},
                         {"skewness", engine::textOf(engine::shown::kSkewness, s.skewness)},
                         {"kurtosis", engine::textOf(engine::shown::kKurtosis, s.kurtosis)},
                         {"values",
                          {{"mean", numberOr(s.mean)},
                           {"standard_deviation", numberOr(s.standardDeviation)},
                           {"skewness", numberOr(s.skewness)},
                           {"kurtosis", numberOr(s.kurtosis)}}}};
    // The dump keeps the keys sorted and writes bytes that are no UTF-8 replaced, as the
    // program does; the two are compared as values (a number written 2 reads back as the
    // double 2.0), and each string's text as the dump writes it.
    const std::string written = out.str();
    EXPECT_EQ(json::parse(written, nullptr, true, true),
              json::parse(expected.dump(-1, ' ', false, json::error_handler_t::replace)));
    for (const std::string& text : samples()) {
        const std::string quoted = json(text).dump(-1, ' ', false, json::error_handler_t::replace);
        EXPECT_NE(written.find("\n      " + quoted), std::string::npos) << quoted;
    }
}

// A list of more entries than go out at once, kept in many runs, is written whole and in
// order, one entry a line.
TEST(PanelJsonTest, WritesALongListInOrder) {
    platform::EntryStore list;
    std::string expected = "\"pairs_ij\": [";
    for (int run = 0; run < 70; ++run) {
        std::string chars;
        std::vector<std::uint32_t> lengths;
        for (int k = 0; k < 9000 + run; ++k) {
            const std::string entry =
                std::to_string(run) + (k % 997 == 0 ? "\"" : "(P) - ") + std::to_string(k);
            chars += entry + "\n";
            lengths.push_back(static_cast<std::uint32_t>(entry.size()));
            expected += (list.empty() && k == 0 ? "\n      " : ",\n      ") + json(entry).dump();
        }
        list.append(platform::EntryStore::ofLines(std::move(chars), std::move(lengths)));
    }
    expected += "\n    ]";
    ASSERT_GT(list.size(), 600000u);
    engine::RunView run;
    run.lines.pairsIJ = &list;
    std::ostringstream out;
    printJson(out, run);
    EXPECT_NE(out.str().find(expected), std::string::npos);
}

// A table of more rows than are made at once (on all cores, groups of them ahead of the
// one going out) comes out whole and in order, each row one line that reads back as its
// numbers, in both orders of the pairs.
TEST(PanelJsonTest, WritesALongTableInOrder) {
    constexpr std::int32_t n = 7;
    core::Matrix cost;
    ASSERT_TRUE(cost.obtain(n * n));
    for (std::int32_t k = 0; k < n * n; ++k)
        cost.data()[k] = 1 + k * 0.37;
    std::vector<double> labels(n);
    for (std::int32_t i = 0; i < n; ++i)
        labels[static_cast<std::size_t>(i)] = 2000.25 + i;
    engine::TestValues tests;
    for (std::size_t k = 0; k < 300000; ++k)
        tests.warp.pairs.push_back(
            {static_cast<std::int32_t>(k % n + 1), static_cast<std::int32_t>((k / n) % n + 1)});
    const engine::ListSource source{&cost, n, labels.data(), 1};
    const engine::RunView run = engine::viewOf(tests, source, n);
    std::ostringstream out;
    printJson(out, run);
    const json values = json::parse(out.str())["warp"]["values"];
    ASSERT_EQ(values["pairs_ij"].size(), tests.warp.pairs.size());
    ASSERT_EQ(values["pairs_ji"].size(), tests.warp.pairs.size());
    for (std::size_t k = 0; k < tests.warp.pairs.size(); ++k) {
        const engine::ObservationPair& p = tests.warp.pairs[k];
        const engine::LabelledPair ij = engine::labelledPair(source, p.i, p.j);
        const engine::LabelledPair ji = engine::labelledPair(source, p.j, p.i);
        ASSERT_EQ(values["pairs_ij"][k], json({{"i", ij.i}, {"j", ij.j}, {"ratio", ij.ratio}}))
            << k;
        ASSERT_EQ(values["pairs_ji"][k], json({{"i", ji.i}, {"j", ji.j}, {"ratio", ji.ratio}}))
            << k;
    }
}

}  // namespace
}  // namespace kavrel::batch
