#include "apps/batch/panel_report.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis_state.h"
#include "reports/test_run.h"
#include "resources/main_window.h"

namespace kavrel::batch {

namespace ids = resources::mainwin;

engine::RunView runOfState(const platform::Window& main) {
    const core::AnalysisState& s = core::state();
    const engine::ListSource source{&s.ptr_Expenditure, s.columnsE,
                                    &core::element(s.ptr_TotalData, s.columnsT, 1, 1), s.columnsT};
    engine::RunView run = engine::viewOf(reports::LastTestValues(), source, s.NumObs);
    run.lines = {&main.item(ids::kWarpPairsIJ).items(), &main.item(ids::kWarpPairsJI).items(),
                 &main.item(ids::kGarpList).items()};
    return run;
}

namespace {

// The JSON writer as the sink of the engine's layout of values.
class JsonSink : public engine::RunSink {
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
    void count(const char* key, double value) override { json_.number(key, value); }
    void entries(const char* key, const platform::EntryStore& entries) override {
        json_.list(key, entries);
    }
    void table(const char* key, const engine::PairTable& table) override;

  private:
    JsonWriter& json_;
};

// Each row an object on a line: {"i": 1, "j": 2, "ratio": 0.5}. The line is put together
// on the stack and appended once: millions of them are written, on all cores.
void JsonSink::table(const char* key, const engine::PairTable& table) {
    // Each column's text before its number: the brace or a comma, and its quoted key.
    std::vector<std::string> before;
    std::size_t room = 1;  // the closing brace
    for (const char* column : table.columns()) {
        std::string& text = before.emplace_back();
        appendQuoted(text, before.size() == 1 ? "{" : ", ", column);
        text += ": ";
        room += text.size() + kJsonNumberRoom;
    }
    constexpr std::size_t kLineRoom = 256;
    if (room > kLineRoom)  // columns the engine does not name
        throw std::length_error("a table's columns are too long for a line");
    json_.lines(key, table.rows(), [&](std::size_t k, std::string& out) {
        double numbers[engine::PairTable::kMostColumns];
        table.row(k, numbers);
        char line[kLineRoom];
        char* at = line;
        for (std::size_t c = 0; c < before.size(); ++c) {
            at = std::copy(before[c].begin(), before[c].end(), at);
            at = putJsonNumber(at, numbers[c]);
        }
        *at++ = '}';
        out.append(line, at);
    });
}

}  // namespace

void printJson(std::ostream& out, const engine::RunView& run) {
    JsonWriter json(out);
    printJsonTests(json, run);
    printJsonRest(json, run);
}

void printJsonTests(JsonWriter& json, const engine::RunView& run) {
    JsonSink sink(json);
    json.open();
    engine::describeTests(run, engine::RunForm::Json, sink);
    json.flush();
}

void printJsonRest(JsonWriter& json, const engine::RunView& run) {
    JsonSink sink(json);
    engine::describeRest(run, engine::RunForm::Json, sink);
    json.close();
    json.endLine();
}

void printText(std::ostream& out, const engine::RunView& run) {
    using namespace engine::shown;
    const engine::RunTexts& t = run.texts;
    auto heading = [&](const engine::Group& group) { out << group.label << '\n'; };
    auto entries = [&](const platform::EntryStore* list) {
        if (list)
            for (std::string_view entry : *list)
                out << "    " << entry << '\n';
    };
    auto equals = [&](const engine::Shown& shown, const std::string& text) {
        out << "  " << shown.label << " = " << text << '\n';
    };
    auto colon = [&](const engine::Shown& shown, const std::string& text) {
        out << "  " << shown.label << ": " << text << '\n';
    };
    heading(kWarp);
    colon(kWarpViolations, t.warpViolations);
    out << "  " << kPairsIJ.label << ":\n";
    entries(run.lines.pairsIJ);
    out << "  " << kPairsJI.label << ":\n";
    entries(run.lines.pairsJI);
    colon(kAboveDiagonal, t.aboveDiagonal);
    colon(kBelowDiagonal, t.belowDiagonal);
    heading(kTsur);
    equals(kObservations, t.observations);
    equals(kRho, t.rho);
    equals(kChiSquare1, t.chiSquare1);
    equals(kChiSquare5, t.chiSquare5);
    out << "  Test Values\n";
    equals(kSigma1, t.sigma1);
    equals(kSigma5, t.sigma5);
    colon(kCompareWith, t.compareWith);
    colon(kIterations, t.iterations);
    heading(kGarp);
    colon(kGarpViolations, t.garpViolations);
    entries(run.lines.garp);
    out << kSummary.label << '\n'
        << "  " << (run.summary.empty() ? "(no verdict)" : run.summary) << '\n';
    heading(kStats);
    const engine::Statistics& s = run.statistics;
    colon(kMean, engine::textOf(kMean, s.mean));
    colon(kStandardDeviation, engine::textOf(kStandardDeviation, s.standardDeviation));
    colon(kSkewness, engine::textOf(kSkewness, s.skewness));
    colon(kKurtosis, engine::textOf(kKurtosis, s.kurtosis));
    if (!run.measures.any())
        return;
    heading(kMeasures);
    for (const std::string& line : engine::measureLines(run.measures))
        out << "  " << line << '\n';
}

}  // namespace kavrel::batch
