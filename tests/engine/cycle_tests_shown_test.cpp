// Homotheticity and quasilinearity as every front end shows them: asked by their names,
// in the JSON's layout, the panel's columns and the text output's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/measures_run.h"
#include "engine/panel_table.h"
#include "engine/request_check.h"
#include "engine/show.h"
#include "engine/subject.h"
#include "engine/value_sink.h"

namespace kavrel::engine {
namespace {

// Every member as "key=value", objects by their keys.
class LinesSink : public ValueSink {
  public:
    std::string lines;
    void open(const char* key) override { lines.append(key).append("{\n"); }
    void close() override { lines.append("}\n"); }
    void number(const char* key, double value) override {
        add(key, textOf(shown::kMeasureAtAGlance, value));
    }
    void integer(const char* key, std::int64_t value) override { add(key, std::to_string(value)); }
    void natural(const char* key, std::uint64_t value) override { add(key, std::to_string(value)); }
    void boolean(const char* key, bool value) override { add(key, value ? "true" : "false"); }
    void text(const char* key, const std::string& value) override { add(key, value); }
    void numbers(const char* key, const std::vector<double>& values) override {
        std::string all;
        for (double v : values)
            all.append(all.empty() ? "" : " ").append(textOf(shown::kMeasureAtAGlance, v));
        add(key, all);
    }

  private:
    void add(const char* key, const std::string& value) {
        lines.append(key).append("=").append(value).append("\n");
    }
};

struct Case {
    const char* name;
    std::vector<double> prices, quantities;  // two goods
    const char* json;
    std::vector<std::string> text;
    const char* cells;  // harp, harp_efficiency, quasilinear, quasilinear_gap
};

// Two observations that each buy what the other's prices make cheaper: the ratios 1/2 and
// 1/2 (efficiency 1/2) and the sum -3 of a spending of 6 (gap -1/2). Two that buy
// the same bundle tie: both hold, of efficiency 1 and gap 0.
const Case kCases[] = {
    {"both fail",
     {1, 1, 1, 4},
     {2, 0, 0, 1},
     "harp{\nholds=false\nefficiency=0.5\ncycle=2001 2002\n}\n"
     "quasilinear{\nholds=false\ngap=-0.5\ncycle=2001 2002\n}\n",
     {"Homotheticity (HARP): fails, efficiency 0.5, least cycle 2001 2002",
      "Quasilinearity: fails, gap -0.5, least cycle 2001 2002"},
     "false,0.5,false,-0.5"},
    {"a tie holds",
     {1, 3, 2, 1},
     {1, 1, 1, 1},
     "harp{\nholds=true\nefficiency=1\ncycle=2001 2002\n}\n"
     "quasilinear{\nholds=true\ngap=0\ncycle=2001 2002\n}\n",
     {"Homotheticity (HARP): holds, efficiency 1, least cycle 2001 2002",
      "Quasilinearity: holds, gap 0, least cycle 2001 2002"},
     "true,1,true,0"},
};

TEST(CycleTestsShownTest, NamedLaidOutAndInThePanelAlike) {
    RequestSettings settings;
    settings.measures = {"harp", "quasilinear"};
    const auto checked = checkRequest(settings);
    ASSERT_TRUE(std::holds_alternative<MeasureRequest>(checked));
    const MeasureRequest request = std::get<MeasureRequest>(checked);
    EXPECT_TRUE(request.harp && request.quasilinear);
    EXPECT_FALSE(request.ccei || request.moneyPump || request.power);
    EXPECT_TRUE(everyMeasure().harp && everyMeasure().quasilinear);

    std::vector<std::string> names;
    for (const Column& c : panelColumns(request))
        names.push_back(c.name);
    EXPECT_EQ(std::vector<std::string>(names.end() - 5, names.end()),
              (std::vector<std::string>{"harp", "harp_efficiency", "quasilinear", "quasilinear_gap",
                                        "error"}));

    const std::vector<double> labels = {2001, 2002};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const DataSet data{2, 2, c.prices.data(), c.quantities.data(), labels.data()};
        const AnalysisResult analysed = analyse(data, request, 1);
        ASSERT_TRUE(analysed.analysis) << analysed.error;
        const MeasureValues& m = analysed.analysis->measures;
        LinesSink sink;
        describeMeasures(m, sink);
        EXPECT_EQ(sink.lines, c.json);
        EXPECT_EQ(measureLines(m), c.text);
        const std::string row = csvRow(panelCells("s", analysed, request));
        EXPECT_NE(row.find("," + std::string(c.cells) + ",\n"), std::string::npos) << row;
    }
}

}  // namespace
}  // namespace kavrel::engine
