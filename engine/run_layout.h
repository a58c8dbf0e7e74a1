// The one layout of a run's values: the tests (WARP, GARP, the Tsur test) with their
// numbers and lists, the verdict and the summary, the statistics of the expenditures and
// the measures, under the keys and in the order of kavrel-batch's JSON (show.h names
// them). Each front end renders it through a RunSink of its own: the JSON, Python's
// dicts, R's lists.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/measures_run.h"
#include "engine/show.h"
#include "engine/statistics.h"
#include "engine/subject.h"
#include "engine/test_run.h"
#include "engine/value_sink.h"
#include "platform/entry_store.h"

namespace kavrel::core {
struct AnalysisState;
}

namespace kavrel::engine {

// The version of the JSON's layout (its key "format_version"): 2 added the values as
// numbers beside the texts.
inline constexpr int kJsonFormatVersion = 2;

// A run's three lists, row k of each by the observations' labels: as the tests left them
// (observations by number, read over the expenditure matrix and the labels of a
// ListSource), or as an analysis's details hold them. A view: what it reads must outlive
// it. Reads only, on any thread.
class RunLists {
  public:
    RunLists() = default;
    RunLists(const TestValues& tests, const ListSource& source) : tests_(&tests), source_(source) {}
    explicit RunLists(const RunDetails& details) : details_(&details) {}

    std::size_t warpPairs() const {
        return details_ ? details_->pairsIJ.size() : tests_ ? tests_->warp.pairs.size() : 0;
    }
    std::size_t garpViolations() const {
        return details_ ? details_->garpViolations.size()
               : tests_ ? tests_->garp.violations.size()
                        : 0;
    }
    // The k-th WARP violation (i, j), i < j.
    LabelledPair pairIJ(std::size_t k) const {
        if (details_)
            return details_->pairsIJ[k];
        const ObservationPair& p = tests_->warp.pairs[k];
        return labelledPair(source_, p.i, p.j);
    }
    // The same pair the other way round.
    LabelledPair pairJI(std::size_t k) const {
        if (details_)
            return details_->pairsJI[k];
        const ObservationPair& p = tests_->warp.pairs[k];
        return labelledPair(source_, p.j, p.i);
    }
    LabelledViolation violation(std::size_t k) const {
        return details_ ? details_->garpViolations[k]
                        : labelledViolation(source_, tests_->garp.violations[k]);
    }

  private:
    const TestValues* tests_ = nullptr;
    ListSource source_;
    const RunDetails* details_ = nullptr;
};

// The lists' source over the analysis state: its expenditure matrix, and the labels in
// the first column of its data. A view of the state, as it stands when a list is read.
ListSource listSourceOf(const core::AnalysisState& s);

// What the layout reads of a run.
struct RunView {
    double observations = 0;  // NumObs
    std::size_t warpViolations = 0;
    analysis::DiagonalCounts diagonal;
    std::size_t garpViolations = 0;
    std::size_t recorded = 0;  // the pair list the Tsur test read: the first `recorded`
    analysis::TsurValues tsur;
    std::optional<double> variance;
    RunTexts texts;
    RunLists lists;
    Statistics statistics;
    std::string summary;     // the verdict's text, empty when there is none
    MeasureValues measures;  // those asked for
    // The result panel's lines of the three lists, which the JSON holds beside their
    // values (null: none). Views: the lists must outlive the run's view.
    struct Lines {
        const platform::EntryStore* pairsIJ = nullptr;
        const platform::EntryStore* pairsJI = nullptr;
        const platform::EntryStore* garp = nullptr;
    } lines;
};

// The view of the tests' values whose lists `source` reads, over NumObs `observations`:
// the counts, the numbers, their texts and the summary; the statistics, the measures and
// the lines are the caller's to add.
RunView viewOf(const TestValues& tests, const ListSource& source, double observations);
// The view of an analysis with its details (analyseFully; std::invalid_argument without).
RunView viewOf(const Analysis& analysis);

// The two forms of the layout.
enum class RunForm {
    // kavrel-batch's JSON: "format_version" and the observations' text first; each
    // section's texts, then its numbers in "values"; the summary before the verdict.
    Json,
    // The numbers alone, each section's directly within it; the verdict before the
    // summary (the bindings' values).
    Values,
};

// The run's members (without the object that holds them), in two parts: the tests'
// (every list of the run), then the rest: the summary and the verdict, the statistics and
// "measures" when any was asked for.
void describeTests(const RunView& run, RunForm form, RunSink& sink);
void describeRest(const RunView& run, RunForm form, RunSink& sink);
// Both.
void describeRun(const RunView& run, RunForm form, RunSink& sink);

}  // namespace kavrel::engine
