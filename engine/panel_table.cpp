#include "engine/panel_table.h"

#include <limits>

#include "core/number_text.h"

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
// A real in its shortest exact form (empty for a NaN or an infinity).
Cell real(double value, std::string shown) {
    return {Cell::Kind::Real, std::move(shown), 0, value};
}
Cell real(double value) {
    return real(value, core::shortestForm(value));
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
    void add(const char* name, ColumnKind kind, Cell cell = {}) {
        columns.push_back({name, kind});
        cells.push_back(std::move(cell));
    }
};

MeasureColumns measureColumns(const MeasureRequest& r, const MeasureValues* m) {
    using K = ColumnKind;
    MeasureColumns c;
    auto value = [&](auto&& make) { return m ? make(*m) : Cell{}; };
    if (r.ccei) {
        c.add("ccei", K::Real, value([](auto& v) { return real(*v.ccei); }));
        c.add("ccei_warp", K::Real, value([](auto& v) { return real(*v.cceiWarp); }));
        c.add("ccei_sarp", K::Real, value([](auto& v) { return real(*v.cceiSarp); }));
    }
    if (r.axioms)
        c.add("sarp_violations", K::Integer,
              value([](auto& v) { return integer(*v.sarpViolations); }));
    if (r.houtmanMaks) {
        c.add("hm_kept", K::Integer, value([](auto& v) { return integer(v.houtmanMaks->kept); }));
        // The dropped observations by their labels, separated by semicolons.
        c.add("hm_dropped", K::Labels, value([](auto& v) {
                  std::string dropped;
                  for (double label : v.houtmanMaks->dropped)
                      dropped += (dropped.empty() ? "" : ";") + core::shortestForm(label);
                  Cell cell{Cell::Kind::Labels, std::move(dropped)};
                  cell.labels = v.houtmanMaks->dropped;
                  return cell;
              }));
        c.add("hm_exact", K::Boolean, value([](auto& v) { return boolean(v.houtmanMaks->exact); }));
    }
    if (r.varian) {
        c.add("varian", K::Real, value([](auto& v) { return real(v.varian->index); }));
        c.add("varian_exact", K::Boolean, value([](auto& v) { return boolean(v.varian->exact); }));
    }
    if (r.moneyPump) {  // the two shares empty where they mean nothing
        auto share = [](const MeasureValues::MoneyPump& p, double x) {
            return p.defined ? real(x) : real(kNaN, "");
        };
        c.add("mpi_min", K::Real,
              value([&](auto& v) { return share(*v.moneyPump, v.moneyPump->min); }));
        c.add("mpi_max", K::Real,
              value([&](auto& v) { return share(*v.moneyPump, v.moneyPump->max); }));
        c.add("mpi_exact", K::Boolean, value([](auto& v) { return boolean(v.moneyPump->exact); }));
    }
    if (r.power) {
        c.add("power", K::Real, value([](auto& v) { return real(v.power->bronars); }));
        c.add("power_standard_error", K::Real,
              value([](auto& v) { return real(v.power->standardError); }));
        c.add("predictive_success", K::Real,
              value([](auto& v) { return real(v.power->predictiveSuccess); }));
    }
    if (r.efficiency) {
        c.add("e", K::Real, value([](auto& v) { return real(v.atEfficiency->e); }));
        c.add("garp_at_e", K::Integer,
              value([](auto& v) { return integer(v.atEfficiency->violations.garp); }));
        c.add("sarp_at_e", K::Integer,
              value([](auto& v) { return integer(v.atEfficiency->violations.sarp); }));
        c.add("warp_at_e", K::Integer,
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
            text(t.verdict ? std::string(1, t.verdict) : std::string())};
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
