// The result panel of the main window as the command line prints it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "apps/batch/batch_measures.h"
#include "platform/entry_store.h"
#include "platform/window.h"

namespace kavrel::batch {

// The four texts of the Statistics dialog.
struct StatsTexts {
    std::string mean;
    std::string standardDeviation;
    std::string skewness;
    std::string kurtosis;
};

// The texts of the panel exactly as it shows them, the iteration count, the summary's
// verdict (empty when there is none) and the statistics. The lists are the panel's own
// entries, not copies: the main window must outlive the texts.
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
    StatsTexts stats;
    MeasureValues measures;  // those asked for
};

// The panel's texts; the summary and the statistics are filled in by their dialogs.
PanelTexts readPanel(const platform::Window& main, std::int64_t iterations);
// One JSON object, keys in the panel's order, written as it goes (two spaces a level).
void printJson(std::ostream& out, const PanelTexts& panel);
// Labels and values, as a person reads the panel.
void printText(std::ostream& out, const PanelTexts& panel);

}  // namespace kavrel::batch
