// The JSON of the panel, written as it goes, is what an indented dump of the same values
// writes: strings with quotes, backslashes, control characters, DEL, UTF-8 and bytes that
// are no UTF-8, at every place within the eight-byte steps of the check.
#include "apps/batch/panel_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/entry_store.h"

namespace kavrel::batch {
namespace {

// Texts that need escaping or replacing, and plain ones, shifted through the positions.
std::vector<std::string> samples() {
    std::vector<std::string> texts = {"", "plain 12(P) and 3(Q): 4.5000", "\x7f", "caf\xc3\xa9",
                                      "bad \xff byte", "tab\there", "line\nfeed"};
    for (const char* special : {"\"", "\\", "\x01", "\x1f", "\x7f", "\x80"})
        for (int at = 0; at < 17; ++at)
            texts.push_back(std::string(static_cast<std::size_t>(at), 'a') + special + "tail");
    return texts;
}

nlohmann::json expectedList(const platform::EntryStore& list) {
    nlohmann::json entries = nlohmann::json::array();
    for (std::string_view entry : list)
        entries.push_back(std::string(entry));
    return entries;
}

TEST(PanelJsonTest, WritesWhatAnIndentedDumpWrites) {
    platform::EntryStore list;
    for (const std::string& text : samples())
        list.push_back(text);
    PanelTexts p;
    p.observations = "12";
    p.warpViolations = "quote \" and \\ backslash";
    p.pairsIJ = &list;
    p.garpList = &list;
    p.rho = "\x05";
    p.iterations = 7;
    p.summary = "caf\xc3\xa9 \xfe";
    std::ostringstream out;
    printJson(out, p);

    nlohmann::json expected;
    expected["format_version"] = kJsonFormatVersion;
    expected["observations"] = p.observations;
    expected["warp"] = {{"violations", p.warpViolations},
                        {"pairs_ij", expectedList(list)},
                        {"pairs_ji", nlohmann::json::array()},
                        {"above_diagonal", ""},
                        {"below_diagonal", ""}};
    expected["garp"] = {{"violations", ""}, {"violations_list", expectedList(list)}};
    expected["tsur"] = {{"rho", p.rho},       {"chi_square_1", ""}, {"chi_square_5", ""},
                        {"sigma_1", ""},      {"sigma_5", ""},      {"compare_with", ""},
                        {"iterations", 7}};
    expected["summary"] = p.summary;
    expected["verdict"] = "";
    // No statistics: each value null.
    expected["stats"] = {{"mean", ""},
                         {"standard_deviation", ""},
                         {"skewness", ""},
                         {"kurtosis", ""},
                         {"values",
                          {{"mean", nullptr},
                           {"standard_deviation", nullptr},
                           {"skewness", nullptr},
                           {"kurtosis", nullptr}}}};
    // The dump keeps the keys sorted; the program writes them in the panel's order, so the
    // two are compared as values, and each string's text as the dump writes it.
    const std::string written = out.str();
    EXPECT_EQ(nlohmann::json::parse(written, nullptr, true, true).dump(), expected.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace));
    for (const std::string& text : samples()) {
        const std::string quoted =
            nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
            expected +=
                (list.empty() && k == 0 ? "\n      " : ",\n      ") + nlohmann::json(entry).dump();
        }
        list.append(platform::EntryStore::ofLines(std::move(chars), std::move(lengths)));
    }
    expected += "\n    ]";
    ASSERT_GT(list.size(), 600000u);
    PanelTexts p;
    p.pairsIJ = &list;
    std::ostringstream out;
    printJson(out, p);
    EXPECT_NE(out.str().find(expected), std::string::npos);
}

}  // namespace
}  // namespace kavrel::batch
