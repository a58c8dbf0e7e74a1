#include "tests/analysis/analysis_fixture.h"

#include <algorithm>

#include "analysis/tsur.h"
#include "core/analysis_state.h"
#include "core/derived_matrices.h"
#include "core/number_text.h"
#include "reports/test_run.h"
#include "resources/main_window.h"

namespace kavrel::testing {

namespace ids = resources::mainwin;

void PanelRecorder::controlChanged(platform::Control& control, platform::Change what) {
    if (what == platform::Change::Text)
        events.push_back(std::to_string(control.id()));
    if (what == platform::Change::Items || what == platform::Change::ItemInserted)
        events.push_back("list " + std::to_string(control.id()));
}

void AnalysisTest::load(const Costs& cost, std::vector<double> labels) {
    core::AnalysisState& s = core::state();
    const int n = static_cast<int>(cost.size());
    if (labels.empty())
        for (int i = 1; i <= n; ++i)
            labels.push_back(i);
    s.szFile = "data.txt";
    s.rows = static_cast<std::int16_t>(n);
    s.columnsP = 1;
    s.columnsQ = 1;
    ASSERT_TRUE(core::allocateMatrices());
    s.NumObs = n;
    s.NumObsBuff = core::countText(n, 2);
    for (int i = 1; i <= n; ++i) {
        core::element(s.ptr_TotalData, s.columnsT, i, 1) = labels[static_cast<std::size_t>(i - 1)];
        for (int j = 1; j <= n; ++j)
            core::element(s.ptr_Expenditure, s.columnsE, i, j) =
                cost[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
    }
}

void AnalysisTest::loadIdentical(int n) {
    load(Costs(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 12)));
}

void AnalysisTest::begin() {
    reports::StartRun();
    reports::ComputeWARP();
    reports::ComputeGARP();
    reports::ComputeTSUR();
}

void AnalysisTest::record() {
    for (auto& control : main->controls())
        control->setObserver(&recorder);
    ui.onBox([this](const platform::headless::ShownBox&) { recorder.events.push_back("box"); });
}

std::string AnalysisTest::text(int id) const {
    return main->item(id).text();
}

std::vector<std::string> AnalysisTest::list(int id) const {
    return platform::entryTexts(main->item(id).items());
}

std::vector<std::pair<std::int64_t, std::int64_t>> AnalysisTest::pairList() const {
    const core::AnalysisState& s = core::state();
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    const std::int64_t recorded = std::min<std::int64_t>(s.vio, s.rows);
    for (std::int64_t k = 0; k < recorded; ++k)
        pairs.emplace_back(s.ptr_i[static_cast<std::size_t>(k)],
                           s.ptr_j[static_cast<std::size_t>(k)]);
    return pairs;
}

std::vector<double> AnalysisTest::efficiencies() const {
    const core::AnalysisState& s = core::state();
    return std::vector<double>(s.ptr_e.data(), s.ptr_e.data() + s.rows);
}

double cell(const core::Matrix& matrix, int row, int column) {
    return core::element(matrix, core::state().columnsE, row, column);
}

namespace {
double cellOfRow(void (*rowOf)(const core::AnalysisState&, std::ptrdiff_t, double*), int row,
                 int column) {
    const core::AnalysisState& s = core::state();
    std::vector<double> values(static_cast<std::size_t>(s.rows));
    rowOf(s, row, values.data());
    return values.at(static_cast<std::size_t>(column - 1));
}
}  // namespace

double warpCell(int row, int column) {
    return cellOfRow(core::warpRow, row, column);
}

double garpeCell(int row, int column) {
    return cellOfRow(core::garpeRow, row, column);
}

double cell(const core::BitRelation& relation, int row, int column) {
    return relation.test(static_cast<std::size_t>(row - 1), static_cast<std::size_t>(column - 1))
               ? 1.0
               : 0.0;
}

}  // namespace kavrel::testing
