/*
 * Gathers a run into a RunView and describes that view to a sink, section by section in a fixed
 * order. A view comes either from the test values with a source for their lists, or from a
 * finished Analysis that kept its details. In the JSON form a section holds its texts first and
 * its numbers in a nested object; in the other form the numbers stand directly in the section.
 * Every open needs its close under the same form, or the sections after it nest wrongly.
 */
#include "engine/run_layout.h"

#include <limits>
#include <stdexcept>

#include "core/analysis_state.h"
#include "engine/verdict.h"

namespace kavrel::engine {

// Takes addresses within the state, the total data from its element (1, 1), each with its own
// column count. The state must therefore stay in place for as long as the source is read.
ListSource listSourceOf(const core::AnalysisState& s) {
    return {&s.ptr_Expenditure, s.columnsE, &core::element(s.ptr_TotalData, s.columnsT, 1, 1),
            s.columnsT};
}

// Statistics and measures are not filled here and keep their defaults; a caller that has them sets
// them on the view.
RunView viewOf(const TestValues& tests, const ListSource& source, double observations) {
    RunView run;
    run.observations = observations;
    run.warpViolations = tests.warp.pairs.size();
    run.diagonal = tests.warp.diagonal;
    run.garpViolations = tests.garp.violations.size();
    run.recorded = tests.garp.recorded;
    run.tsur = tests.tsur;
    run.variance = varianceOf(tests.variance);
    run.texts = textsOf(tests, observations);
    run.lists = RunLists(tests, source);
    // The summary is built from the texts, so they must be set before it.
    run.summary = summaryOfTexts(run.texts.compareWith, run.texts.sigma1, run.texts.sigma5);
    return run;
}

// The lists, the recorded count, the statistics and the summary live in the details, so a run
// without them is refused before anything is read.
RunView viewOf(const Analysis& a) {
    if (!a.details)
        throw std::invalid_argument("the view of a run needs its details (analyseFully)");
    RunView run;
    run.observations = static_cast<double>(a.observations);
    run.warpViolations = a.warpViolations;
    run.diagonal = a.diagonal;
    run.garpViolations = a.garpViolations;
    run.recorded = a.details->recorded;
    run.tsur = a.tsur;
    run.variance = a.variance;
    run.texts = a.texts;
    run.lists = RunLists(*a.details);
    run.statistics = a.details->statistics;
    run.summary = a.details->summary;
    run.measures = a.measures;
    return run;
}

namespace {

using namespace shown;

// Stands for a value that is absent when a number has to be given to the sink, so the key is still
// written.
constexpr double kUndefinedNumber = std::numeric_limits<double>::quiet_NaN();

std::int64_t whole(std::size_t count) {
    return static_cast<std::int64_t>(count);
}

const platform::EntryStore& linesOf(const platform::EntryStore* lines) {
    // Static, so that the reference given back for null lines still refers to a living store after
    // the return.
    static const platform::EntryStore none;
    return lines ? *lines : none;
}

// Each section of the run holds its texts first in the JSON's form, then its numbers in
// "values" beside them; in the other form its numbers directly within it.
void openValues(RunSink& sink, bool texts) {
    if (texts)
        sink.open(kValues.key);
}
void closeSection(RunSink& sink, bool texts) {
    // Closes the nested values before the section itself; the flag must be the one openValues got.
    if (texts)
        sink.close();
    sink.close();
}

// The same keys serve for a text and for its number. They do not clash because the numbers go into
// the nested object whenever texts are written.
void describeWarp(const RunView& run, bool texts, RunSink& sink) {
    sink.open(kWarp.key);
    if (texts) {
        sink.text(kWarpViolations.key, run.texts.warpViolations);
        sink.entries(kPairsIJ.key, linesOf(run.lines.pairsIJ));
        sink.entries(kPairsJI.key, linesOf(run.lines.pairsJI));
        sink.text(kAboveDiagonal.key, run.texts.aboveDiagonal);
        sink.text(kBelowDiagonal.key, run.texts.belowDiagonal);
    }
    openValues(sink, texts);
    sink.integer(kWarpViolations.key, whole(run.warpViolations));
    // Fills one table row; the order i, j, ratio must match kPairColumns.
    auto put = [](const LabelledPair& p, double* to) {
        to[0] = p.i;
        to[1] = p.j;
        to[2] = p.ratio;
    };
    const RunLists& lists = run.lists;
    auto ij = [&](std::size_t k, double* to) { put(lists.pairIJ(k), to); };
    auto ji = [&](std::size_t k, double* to) { put(lists.pairJI(k), to); };
    sink.table(kPairsIJ.key, PairTable(kPairColumns, lists.warpPairs(), ij));
    sink.table(kPairsJI.key, PairTable(kPairColumns, lists.warpPairs(), ji));
    sink.integer(kAboveDiagonal.key, run.diagonal.above);
    sink.integer(kBelowDiagonal.key, run.diagonal.below);
    sink.integer(kPairsOfObservations.key, run.diagonal.total);
    closeSection(sink, texts);
}

void describeGarp(const RunView& run, bool texts, RunSink& sink) {
    sink.open(kGarp.key);
    if (texts) {
        sink.text(kGarpViolations.key, run.texts.garpViolations);
        sink.entries(kViolationsList.key, linesOf(run.lines.garp));
    }
    openValues(sink, texts);
    sink.integer(kGarpViolations.key, whole(run.garpViolations));
    // The four values must follow the order of kViolationColumns.
    auto violation = [&](std::size_t k, double* to) {
        const LabelledViolation v = run.lists.violation(k);
        to[0] = v.i;
        to[1] = v.j;
        to[2] = v.costI;
        to[3] = v.costJ;
    };
    // The table's length comes from the lists, not from run.garpViolations, so that every k asked
    // for has an entry behind it.
    sink.table(kViolationsList.key,
               PairTable(kViolationColumns, run.lists.garpViolations(), violation));
    sink.integer(kRecorded.key, whole(run.recorded));
    closeSection(sink, texts);
}

void describeTsur(const RunView& run, bool texts, RunSink& sink) {
    sink.open(kTsur.key);
    const RunTexts& t = run.texts;
    if (texts) {
        // The pairs refer to the run's strings without copying them, which holds as long as the
        // run outlives this loop.
        const std::pair<const Shown&, const std::string&> shownTexts[] = {
            {kRho, t.rho},       {kChiSquare1, t.chiSquare1}, {kChiSquare5, t.chiSquare5},
            {kSigma1, t.sigma1}, {kSigma5, t.sigma5},         {kCompareWith, t.compareWith}};
        for (const auto& [shown, text] : shownTexts)
            sink.text(shown.key, text);
        // The iterations have no text of their own, so the JSON form carries them as an integer
        // both here and among the values.
        sink.integer(kIterations.key, run.tsur.iterations);
    }
    openValues(sink, texts);
    // The view holds the observations as a double, hence count and not integer.
    sink.count(kObservations.key, run.observations);
    sink.number(kRho.key, run.tsur.rho);
    sink.number(kChiSquare1.key, run.tsur.chiSquare1);
    sink.number(kChiSquare5.key, run.tsur.chiSquare5);
    sink.number(kSigma1.key, run.tsur.sigma1);
    sink.number(kSigma5.key, run.tsur.sigma5);
    sink.number(kCompareWith.key, run.variance.value_or(kUndefinedNumber));
    sink.integer(kIterations.key, run.tsur.iterations);
    closeSection(sink, texts);
}

void describeStatistics(const Statistics& s, bool texts, RunSink& sink) {
    sink.open(kStats.key);
    // Texts and numbers both walk kStatistics, so a statistic added to that table appears in both,
    // in the same order.
    if (texts)
        for (const auto& [shown, value] : kStatistics)
            sink.text(shown->key, textOf(*shown, s.*value));
    openValues(sink, texts);
    for (const auto& [shown, value] : kStatistics)
        sink.number(shown->key, (s.*value).value_or(kUndefinedNumber));
    closeSection(sink, texts);
}

}  // namespace

void describeTests(const RunView& run, RunForm form, RunSink& sink) {
    const bool texts = form == RunForm::Json;
    if (texts) {
        // Only the JSON form opens with these two; in the other form the number of observations
        // appears in the TSUR section alone.
        sink.integer(kFormatVersion.key, kJsonFormatVersion);
        sink.text(kObservations.key, run.texts.observations);
    }
    describeWarp(run, texts, sink);
    describeGarp(run, texts, sink);
    describeTsur(run, texts, sink);
}

void describeRest(const RunView& run, RunForm form, RunSink& sink) {
    const bool texts = form == RunForm::Json;
    // The summary and the verdict change places between the forms, so the two branches cannot be
    // merged without changing the order of one output.
    if (texts) {
        sink.text(kSummary.key, run.summary);
        sink.text(kVerdict.key, verdictText(run.texts));
    } else {
        sink.text(kVerdict.key, verdictText(run.texts));
        sink.text(kSummary.key, run.summary);
    }
    describeStatistics(run.statistics, texts, sink);
    // With no measures the section is left out altogether, not written empty. When present it
    // takes no form, so it is described alike in both.
    if (run.measures.any()) {
        sink.open(kMeasures.key);
        describeMeasures(run.measures, sink);
        sink.close();
    }
}

void describeRun(const RunView& run, RunForm form, RunSink& sink) {
    describeTests(run, form, sink);
    describeRest(run, form, sink);
}

}  // namespace kavrel::engine
