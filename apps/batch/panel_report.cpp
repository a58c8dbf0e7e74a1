#include "apps/batch/panel_report.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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
    engine::RunView run =
        engine::viewOf(reports::LastTestValues(), engine::listSourceOf(s), s.NumObs);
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

// A table's rows as JSON lines, each row an object on a line: {"i": 1, "j": 2, "ratio":
// 0.5}, the labels as the numbers they are. Tens of millions of them are written, on all
// cores: the rows' numbers are asked for a few hundred at a time, and each line is put
// together on the stack and appended once.
class TableLines {
  public:
    explicit TableLines(const engine::PairTable& table) : table_(table) {
        for (const engine::TableColumn& column : table.columns()) {
            std::string text;
            appendQuoted(text, before_.empty() ? "{" : ", ", column.name);
            text += ": ";
            if (text.size() > sizeof(Before::text))  // columns the engine does not name
                throw std::length_error("a table's column name is too long for a line");
            Before& b = before_.emplace_back();
            std::copy(text.begin(), text.end(), b.text);
            b.size = text.size();
        }
    }

    // The rows from..to-1, each after lead(k).
    template <typename Lead>
    void append(std::size_t from, std::size_t to, const Lead& lead, std::string& out) const {
        constexpr std::size_t kRows = 256;
        double numbers[kRows * engine::PairTable::kMostColumns];
        for (std::size_t start = from; start < to; start += kRows) {
            const std::size_t end = std::min(to, start + kRows);
            table_.fill(start, end, numbers);
            const double* number = numbers;
            for (std::size_t k = start; k < end; ++k) {
                char line[kLineRoom];
                char* at = line;
                for (const Before& b : before_) {
                    std::memcpy(at, b.text, sizeof b.text);
                    at = putJsonNumber(at + b.size, *number++);
                }
                *at++ = '}';
                out.append(lead(k)).append(line, at);
            }
        }
    }

  private:
    // A column's text before its number: the brace or a comma and its quoted key, copied
    // whole (its room as well) and then counted by its size.
    struct Before {
        char text[32];
        std::size_t size;
    };
    static constexpr std::size_t kLineRoom =
        engine::PairTable::kMostColumns * (sizeof(Before::text) + kJsonNumberRoom) + 1;

    const engine::PairTable& table_;
    std::vector<Before> before_;
};

void JsonSink::table(const char* key, const engine::PairTable& table) {
    const TableLines lines(table);
    json_.lineRuns(key, table.rows(),
                   [&](std::size_t from, std::size_t to, const auto& lead, std::string& out) {
                       lines.append(from, to, lead, out);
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
    for (const auto& [shown, value] : kStatistics)
        colon(*shown, engine::textOf(*shown, run.statistics.*value));
    if (!run.measures.any())
        return;
    heading(kMeasures);
    for (const std::string& line : engine::measureLines(run.measures))
        out << "  " << line << '\n';
}

}  // namespace kavrel::batch
