#include "exports/run_tables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "core/analysis_state.h"
#include "core/derived_matrices.h"
#include "engine/run_layout.h"
#include "engine/show.h"
#include "engine/subject.h"
#include "reports/test_run.h"

namespace kavrel::exports {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The measures' layout flattened into rows, a member's key the path of keys to it.
class MeasureRowSink : public engine::ValueSink {
  public:
    explicit MeasureRowSink(std::vector<MeasureRow>& rows) : rows_(rows) {}
    void open(const char* key) override { path_.push_back(key ? key : ""); }
    void close() override { path_.pop_back(); }
    void number(const char* key, double value) override {
        rows_.push_back({keyOf(key), MeasureRow::Kind::Number, value});
    }
    void integer(const char* key, std::int64_t value) override {
        rows_.push_back({keyOf(key), MeasureRow::Kind::Integer, 0, value});
    }
    void natural(const char* key, std::uint64_t value) override {
        // A seed beyond the integers a sheet holds exactly keeps its digits as a text.
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            integer(key, static_cast<std::int64_t>(value));
        else
            rows_.push_back({keyOf(key), MeasureRow::Kind::Text, 0, 0, std::to_string(value)});
    }
    void boolean(const char* key, bool value) override {
        rows_.push_back({keyOf(key), MeasureRow::Kind::Boolean, 0, value ? 1 : 0});
    }
    void text(const char* key, const std::string& value) override {
        rows_.push_back({keyOf(key), MeasureRow::Kind::Text, 0, 0, value});
    }
    void numbers(const char* key, const std::vector<double>& values) override {
        const std::string list = keyOf(key);
        for (std::size_t k = 0; k < values.size(); ++k)
            rows_.push_back({memberKey(list, std::to_string(k + 1)),
                             MeasureRow::Kind::Number,
                             values[k],
                             0,
                             {},
                             true});
    }

  private:
    std::string keyOf(const char* key) const {
        std::string joined;
        for (const std::string& part : path_)
            joined = memberKey(joined, part);
        return memberKey(joined, key);
    }

    std::vector<MeasureRow>& rows_;
    std::vector<std::string> path_;
};

Table panelTable() {
    auto rows = std::make_shared<std::vector<PanelRow>>(panelRows());
    Table t{"results", "Results", 5, rows->size()};
    t.header = namedColumns({"section", "key", "label", "text", "value"});
    t.row = [rows](std::size_t k, CellSink& cells) {
        const PanelRow& r = (*rows)[k];
        cells.text(r.section);
        cells.text(r.key);
        cells.text(r.label);
        cells.text(r.text);
        cells.number(r.value);
    };
    return t;
}

Table warpTable(const core::AnalysisState& s) {
    using engine::shown::kPairColumns;
    const engine::WarpValues& w = reports::LastTestValues().warp;
    Table t{"warp_pairs", "WARP pairs", 4, w.pairs.size()};
    t.header = namedColumns({kPairColumns[0].name, kPairColumns[1].name, "ratio_ij", "ratio_ji"});
    t.row = [&w, source = engine::listSourceOf(s)](std::size_t k, CellSink& cells) {
        const analysis::ObservationPair& p = w.pairs[k];
        const engine::LabelledPair ij = engine::labelledPair(source, p.i, p.j);
        cells.number(ij.i);
        cells.number(ij.j);
        cells.number(ij.ratio);
        cells.number(engine::labelledPair(source, p.j, p.i).ratio);
    };
    return t;
}

Table garpTable(const core::AnalysisState& s) {
    const engine::GarpValues& g = reports::LastTestValues().garp;
    Table t{"garp_violations", "GARP violations", 4, g.violations.size()};
    std::vector<std::string> names;
    for (const engine::TableColumn& column : engine::shown::kViolationColumns)
        names.emplace_back(column.name);
    t.header = namedColumns(std::move(names));
    t.row = [&g, source = engine::listSourceOf(s)](std::size_t k, CellSink& cells) {
        const engine::LabelledViolation v = engine::labelledViolation(source, g.violations[k]);
        cells.number(v.i);
        cells.number(v.j);
        cells.number(v.costI);
        cells.number(v.costJ);
    };
    return t;
}

Table measuresTable(const engine::MeasureValues& m) {
    auto rows = std::make_shared<std::vector<MeasureRow>>(measureRows(m));
    Table t{engine::shown::kMeasures.key, engine::shown::kMeasures.label, 2, rows->size()};
    t.header = namedColumns({"measure", "value"});
    t.row = [rows](std::size_t k, CellSink& cells) {
        const MeasureRow& r = (*rows)[k];
        cells.text(r.key);
        switch (r.kind) {
            case MeasureRow::Kind::Number:
                cells.number(r.number);
                break;
            case MeasureRow::Kind::Integer:
                cells.integer(r.integer);
                break;
            case MeasureRow::Kind::Text:
                cells.text(r.text);
                break;
            case MeasureRow::Kind::Boolean:
                cells.boolean(r.integer != 0);
                break;
        }
    };
    return t;
}

using MatrixRow = void (*)(const core::AnalysisState&, std::ptrdiff_t r, double* out);

void expenditureRow(const core::AnalysisState& s, std::ptrdiff_t r, double* out) {
    const double* row = core::rowStart(s.ptr_Expenditure, s.columnsE, r);
    std::copy(row, row + s.rows, out);
}

// One of the matrix viewer's matrices, the labels heading its rows and columns.
Table matrixTable(const core::AnalysisState& s, const char* name, const char* title,
                  MatrixRow rowOf) {
    const auto n = static_cast<std::size_t>(std::max<std::ptrdiff_t>(s.rows, 0));
    Table t{name, title, n + 1, n, true};
    auto label = [&s](std::size_t k) {
        return core::element(s.ptr_TotalData, s.columnsT, static_cast<std::ptrdiff_t>(k + 1), 1);
    };
    t.header = [n, label](CellSink& cells) {
        cells.empty();
        for (std::size_t k = 0; k < n; ++k)
            cells.number(label(k));
    };
    t.row = [&s, n, label, rowOf](std::size_t k, CellSink& cells) {
        std::vector<double> values(n);
        rowOf(s, static_cast<std::ptrdiff_t>(k + 1), values.data());
        cells.number(label(k));
        for (double value : values)
            cells.number(value);
    };
    return t;
}

}  // namespace

std::function<void(CellSink&)> namedColumns(std::vector<std::string> names) {
    return [names = std::move(names)](CellSink& cells) {
        for (const std::string& name : names)
            cells.text(name);
    };
}

std::string memberKey(std::string_view object, std::string_view member) {
    std::string key(object);
    if (!key.empty() && !member.empty())
        key += '.';
    return key.append(member);
}

std::vector<PanelRow> panelRows() {
    using namespace engine::shown;
    const core::AnalysisState& s = core::state();
    const engine::TestValues& v = reports::LastTestValues();
    const engine::RunTexts t = engine::textsOf(v, s.NumObs);
    const analysis::DiagonalCounts& diagonal = v.warp.diagonal;
    auto count = [](std::size_t n) { return static_cast<double>(n); };
    // A row is keyed by its column of the panel's CSV, or its key where no column holds it.
    auto row = [](const engine::Group& section, const engine::Shown& shown, std::string text,
                  double value) {
        return PanelRow{section.section, shown.column ? shown.column : shown.key, shown.label,
                        std::move(text), value};
    };
    return {
        row(kWarp, kWarpViolations, t.warpViolations, count(v.warp.pairs.size())),
        row(kWarp, kAboveDiagonal, t.aboveDiagonal, static_cast<double>(diagonal.above)),
        row(kWarp, kBelowDiagonal, t.belowDiagonal, static_cast<double>(diagonal.below)),
        row(kWarp, kPairsOfObservations, engine::textOf(kPairsOfObservations, diagonal.total),
            static_cast<double>(diagonal.total)),
        row(kTsur, kObservations, t.observations, s.NumObs),
        row(kTsur, kRho, t.rho, v.tsur.rho),
        row(kTsur, kChiSquare1, t.chiSquare1, v.tsur.chiSquare1),
        row(kTsur, kChiSquare5, t.chiSquare5, v.tsur.chiSquare5),
        row(kTsur, kSigma1, t.sigma1, v.tsur.sigma1),
        row(kTsur, kSigma5, t.sigma5, v.tsur.sigma5),
        row(kTsur, kCompareWith, t.compareWith, engine::varianceOf(v.variance).value_or(kNone)),
        row(kTsur, kIterations, t.iterations, static_cast<double>(v.tsur.iterations)),
        row(kGarp, kGarpViolations, t.garpViolations, count(v.garp.violations.size())),
        row(kOutcome, kVerdict, engine::verdictText(t), kNone),
    };
}

std::vector<MeasureRow> measureRows(const engine::MeasureValues& values) {
    std::vector<MeasureRow> rows;
    MeasureRowSink sink(rows);
    engine::describeMeasures(values, sink);
    return rows;
}

bool runExportable() {
    const core::AnalysisState& s = core::state();
    const auto cells = static_cast<std::size_t>(std::max<std::ptrdiff_t>(s.rows, 0));
    return reports::LastRunHolds() && s.rows > 0 &&
           s.ptr_TotalData.size() >= cells * static_cast<std::size_t>(s.columnsT) &&
           s.ptr_Expenditure.size() >= cells * static_cast<std::size_t>(s.columnsE);
}

std::vector<Table> runTables(const std::optional<engine::MeasureValues>& measures) {
    // The GARP matrix is the closure, which the test may have left to be made.
    reports::CloseOwedGarpRelation();
    const core::AnalysisState& s = core::state();
    std::vector<Table> tables{panelTable(), warpTable(s), garpTable(s)};
    if (measures && measures->any())
        tables.push_back(measuresTable(*measures));
    tables.push_back(matrixTable(s, "expenditure", "Expenditure", expenditureRow));
    tables.push_back(matrixTable(s, "garp", "GARP", core::garpRow));
    tables.push_back(matrixTable(s, "garpe", "GARPe", core::garpeRow));
    tables.push_back(matrixTable(s, "warp", "WARP", core::warpRow));
    return tables;
}

}  // namespace kavrel::exports
