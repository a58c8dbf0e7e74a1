#include "engine/panel_table.h"

#include <limits>
#include <tuple>

#include "engine/show.h"

namespace kavrel::engine {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Cell text(std::string value) {
    return {Cell::Kind::Text, std::move(value)};
}
Cell integer(std::int64_t value, std::string shown) {
    return {Cell::Kind::Integer, std::move(shown), value};
}
Cell integer(std::int64_t value) {
    return integer(value, std::to_string(value));
}
Cell real(double value, std::string shown) {
    return {Cell::Kind::Real, std::move(shown), 0, value};
}
Cell boolean(bool value) {
    return {Cell::Kind::Boolean, value ? "true" : "false", 0, 0, value};
}
Cell empty() {
    return {};
}

// The measures' columns, in order, each with the cells of a subject's values.
struct MeasureColumns {
    std::vector<Column> columns;
    std::vector<Cell> cells;
    void add(const Shown& shown, ColumnKind kind, Cell cell = {}) {
        columns.push_back({shown.column, kind});
        cells.push_back(std::move(cell));
    }
};

// A real in the form of its column.
Cell real(const Shown& shown, double value) {
    return real(value, textOf(shown, value));
}

// The dropped observations by their labels, separated by semicolons.
Cell droppedCell(const std::vector<double>& dropped) {
    std::string text;
    for (double label : dropped)
        text.append(text.empty() ? "" : ";").append(textOf(shown::kHmDropped, label));
    Cell cell{Cell::Kind::Labels, std::move(text)};
    cell.labels = dropped;
    return cell;
}

void searchColumns(const MeasureRequest& r, const MeasureValues* m, MeasureColumns& c) {
    using namespace shown;
    using K = ColumnKind;
    auto value = [&](auto&& make) { return m ? make(*m) : Cell{}; };
    if (r.houtmanMaks) {
        c.add(kHmKept, K::Integer, value([](auto& v) { return integer(v.houtmanMaks->kept); }));
        c.add(kHmDropped, K::Labels,
              value([](auto& v) { return droppedCell(v.houtmanMaks->dropped); }));
        c.add(kHmExact, K::Boolean, value([](auto& v) { return boolean(v.houtmanMaks->exact); }));
    }
    if (r.varian) {
        c.add(kVarianIndex, K::Real,
              value([](auto& v) { return real(kVarianIndex, v.varian->index); }));
        c.add(kVarianExact, K::Boolean, value([](auto& v) { return boolean(v.varian->exact); }));
    }
    if (r.moneyPump) {  // the two shares empty where they mean nothing
        auto share = [](const Shown& shown, const MeasureValues::MoneyPump& p, double x) {
            return p.defined ? real(shown, x) : real(kNaN, textOf(shown, std::nullopt));
        };
        c.add(kMpiMin, K::Real,
              value([&](auto& v) { return share(kMpiMin, *v.moneyPump, v.moneyPump->min); }));
        c.add(kMpiMax, K::Real,
              value([&](auto& v) { return share(kMpiMax, *v.moneyPump, v.moneyPump->max); }));
        c.add(kMpiExact, K::Boolean, value([](auto& v) { return boolean(v.moneyPump->exact); }));
    }
}

// Whether each cycle test holds, and its least value.
void cycleTestColumns(const MeasureRequest& r, const MeasureValues* m, MeasureColumns& c) {
    using namespace shown;
    using K = ColumnKind;
    using Test = std::optional<MeasureValues::CycleTest> MeasureValues::*;
    const std::tuple<bool, Test, const Shown&, const Shown&> tests[] = {
        {r.harp, &MeasureValues::harp, kHarpHolds, kHarpEfficiency},
        {r.quasilinear, &MeasureValues::quasilinear, kQuasilinearHolds, kQuasilinearGap}};
    for (const auto& [asked, test, holds, value] : tests) {
        if (!asked)
            continue;
        c.add(holds, K::Boolean, m ? boolean((m->*test)->holds) : Cell{});
        c.add(value, K::Real, m ? real(value, (m->*test)->value) : Cell{});
    }
}

MeasureColumns measureColumns(const MeasureRequest& r, const MeasureValues* m) {
    using namespace shown;
    using K = ColumnKind;
    MeasureColumns c;
    auto value = [&](auto&& make) { return m ? make(*m) : Cell{}; };
    if (r.ccei) {
        c.add(kCcei, K::Real, value([](auto& v) { return real(kCcei, *v.ccei); }));
        c.add(kCceiWarp, K::Real, value([](auto& v) { return real(kCceiWarp, *v.cceiWarp); }));
        c.add(kCceiSarp, K::Real, value([](auto& v) { return real(kCceiSarp, *v.cceiSarp); }));
    }
    if (r.axioms)
        c.add(kSarpViolations, K::Integer,
              value([](auto& v) { return integer(*v.sarpViolations); }));
    searchColumns(r, m, c);
    cycleTestColumns(r, m, c);
    if (r.power) {
        c.add(kBronars, K::Real, value([](auto& v) { return real(kBronars, v.power->bronars); }));
        c.add(kPowerStandardError, K::Real,
              value([](auto& v) { return real(kPowerStandardError, v.power->standardError); }));
        c.add(kPredictiveSuccess, K::Real,
              value([](auto& v) { return real(kPredictiveSuccess, v.power->predictiveSuccess); }));
    }
    if (r.efficiency) {
        c.add(kEfficiency, K::Real,
              value([](auto& v) { return real(kEfficiency, v.atEfficiency->e); }));
        c.add(kGarpAtE, K::Integer,
              value([](auto& v) { return integer(v.atEfficiency->violations.garp); }));
        c.add(kSarpAtE, K::Integer,
              value([](auto& v) { return integer(v.atEfficiency->violations.sarp); }));
        c.add(kWarpAtE, K::Integer,
              value([](auto& v) { return integer(v.atEfficiency->violations.warp); }));
    }
    return c;
}

// The run's columns after the subject's, with a subject's cells.
const Column kRunColumns[] = {
    {shown::kObservations.column, ColumnKind::Integer},
    {shown::kWarpViolations.column, ColumnKind::Integer},
    {shown::kGarpViolations.column, ColumnKind::Integer},
    {shown::kRho.column, ColumnKind::Real},
    {shown::kCompareWith.column, ColumnKind::Real},
    {shown::kSigma1.column, ColumnKind::Real},
    {shown::kSigma5.column, ColumnKind::Real},
    {shown::kIterations.column, ColumnKind::Integer},
    {shown::kVerdict.column, ColumnKind::Text},
};

std::vector<Cell> runCells(const Analysis& a) {
    const RunTexts& t = a.texts;
    return {integer(a.observations),
            integer(static_cast<std::int64_t>(a.warpViolations), t.warpViolations),
            integer(static_cast<std::int64_t>(a.garpViolations), t.garpViolations),
            real(a.tsur.rho, t.rho),
            real(a.variance.value_or(kNaN), t.compareWith),
            real(a.tsur.sigma1, t.sigma1),
            real(a.tsur.sigma5, t.sigma5),
            integer(a.tsur.iterations),
            text(verdictText(t))};
}

// A CSV field: quoted when it holds a comma, a quote or a line break.
void appendField(std::string& row, const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) {
        row += text;
        return;
    }
    row += '"';
    for (char c : text) {
        row += c;
        if (c == '"')
            row += '"';
    }
    row += '"';
}

}  // namespace

std::vector<Column> panelColumns(const MeasureRequest& request) {
    std::vector<Column> columns{{"subject", ColumnKind::Text}};
    columns.insert(columns.end(), std::begin(kRunColumns), std::end(kRunColumns));
    for (Column& c : measureColumns(request, nullptr).columns)
        columns.push_back(std::move(c));
    columns.push_back({"error", ColumnKind::Text});
    return columns;
}

std::vector<Cell> panelCells(std::string_view subject, const AnalysisResult& result,
                             const MeasureRequest& request) {
    std::vector<Cell> cells{text(std::string(subject))};
    if (!result.analysis) {
        cells.resize(panelColumns(request).size() - 1);
        cells.push_back(text(result.error));
        return cells;
    }
    for (Cell& c : runCells(*result.analysis))
        cells.push_back(std::move(c));
    for (Cell& c : measureColumns(request, &result.analysis->measures).cells)
        cells.push_back(std::move(c));
    const std::string errors = result.analysis->measures.errors();
    cells.push_back(errors.empty() ? empty() : text(errors));
    return cells;
}

std::string csvHeader(const MeasureRequest& request) {
    std::string header;
    for (const Column& c : panelColumns(request))
        header.append(header.empty() ? "" : ",").append(c.name);
    return header + "\n";
}

std::string csvRow(const std::vector<Cell>& cells) {
    std::string row;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (k > 0)
            row += ',';
        appendField(row, cells[k].text);
    }
    return row + "\n";
}

}  // namespace kavrel::engine
