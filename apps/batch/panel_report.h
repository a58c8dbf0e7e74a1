// The result panel of the main window as the command line prints it: the panel's texts
// as it shows them, and beside them the run's values as numbers.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "apps/batch/json_writer.h"
#include "engine/measures_run.h"
#include "engine/subject.h"
#include "engine/test_run.h"
#include "platform/entry_store.h"
#include "platform/window.h"
#include "tools/statistics.h"

namespace kavrel::batch {

// The version of the JSON's layout (its key "format_version"): 2 added the values as
// numbers beside the texts.
inline constexpr int kJsonFormatVersion = 2;

// The four texts of the Statistics dialog.
struct StatsTexts {
    std::string mean;
    std::string standardDeviation;
    std::string skewness;
    std::string kurtosis;
};

// The texts of the panel exactly as it shows them, the iteration count, the summary's
// verdict (empty when there is none) and the statistics; the values behind them. The
// lists are the panel's own entries, not copies, and the values the last run's: the
// main window and the run must outlive the report.
struct PanelTexts {
    std::string observations;
    std::string warpViolations;
    const platform::EntryStore* pairsIJ = nullptr;
    const platform::EntryStore* pairsJI = nullptr;
    std::string aboveDiagonal;
    std::string belowDiagonal;
    std::string garpViolations;
    const platform::EntryStore* garpList = nullptr;
    std::string rho;
    std::string chiSquare1;
    std::string chiSquare5;
    std::string sigma1;
    std::string sigma5;
    std::string compareWith;
    std::int64_t iterations = 0;
    std::string summary;
    char verdict = 0;
    StatsTexts stats;
    tools::Statistics statistics;
    engine::MeasureValues measures;              // those asked for
    const engine::TestValues* values = nullptr;  // null: the texts alone
    double observationCount = 0;                 // NumObs
    engine::ListSource source;                   // what the values' lists refer to
};

// The panel's texts; the summary and the statistics are filled in by their dialogs.
PanelTexts readPanel(const platform::Window& main, std::int64_t iterations);
// One JSON object, keys in the panel's order, written as it goes (two spaces a level).
void printJson(std::ostream& out, const PanelTexts& panel);
// The same in two parts: the tests' members (every list of the run), then the rest (the
// summary, the statistics and the measures, which may be filled in between).
void printJsonTests(JsonWriter& json, const PanelTexts& panel);
void printJsonRest(JsonWriter& json, const PanelTexts& panel);
// Labels and values, as a person reads the panel.
void printText(std::ostream& out, const PanelTexts& panel);

}  // namespace kavrel::batch
