#include "apps/batch/subject_row.h"

#include "analysis/garp.h"
#include "analysis/tsur.h"
#include "analysis/warp.h"
#include "core/bit_relation.h"
#include "core/block.h"
#include "core/expenditure.h"
#include "core/number_text.h"
#include "measures/demand.h"
#include "reports/summary.h"

namespace kavrel::batch {
namespace {

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string field(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

std::size_t measureColumns(const MeasureRequest& r) {
    return (r.ccei ? 3 : 0) + (r.axioms ? 1 : 0) + (r.houtmanMaks ? 3 : 0) + (r.varian ? 2 : 0) +
           (r.moneyPump ? 3 : 0) + (r.power ? 3 : 0) + (r.efficiency ? 4 : 0);
}

}  // namespace

std::string panelHeader(const MeasureRequest& r) {
    std::string header =
        "subject,observations,warp_violations,garp_violations,rho,compare_with,sigma_1,sigma_5,"
        "iterations,verdict";
    if (r.ccei)
        header += ",ccei,ccei_warp,ccei_sarp";
    if (r.axioms)
        header += ",sarp_violations";
    if (r.houtmanMaks)
        header += ",hm_kept,hm_dropped,hm_exact";
    if (r.varian)
        header += ",varian,varian_exact";
    if (r.moneyPump)
        header += ",mpi_min,mpi_max,mpi_exact";
    if (r.power)
        header += ",power,power_standard_error,predictive_success";
    if (r.efficiency)
        header += ",e,garp_at_e,sarp_at_e,warp_at_e";
    return header + ",error\n";
}

std::string subjectRow(const Subject& subject, const MeasureRequest& request) {
    std::string row = field(std::string(subject.id)) + ",";
    if (!subject.error.empty() || subject.observations() == 0) {
        row += std::string(9 + measureColumns(request), ',');
        return row + field(subject.error.empty() ? "no observations" : subject.error) + "\n";
    }
    const std::ptrdiff_t n = subject.observations(), goods = subject.goods;
    core::Matrix cost;
    cost.obtain(static_cast<std::size_t>(n * n));
    core::fillExpenditures(subject.prices.data(), goods, subject.quantities.data(), goods, n, goods,
                           cost, n);
    const std::size_t warp = analysis::warpPairs(cost, n, n).size();
    core::BitRelation relation(static_cast<std::size_t>(n));
    std::vector<analysis::ObservationPair> garp = analysis::garpViolations(cost, n, n, n, relation);
    const std::size_t garpCount = garp.size();
    // The Tsur test reads the first `rows` pairs, as the pair list holds them.
    garp.resize(std::min(garp.size(), static_cast<std::size_t>(n)));
    core::Matrix efficiencies;
    efficiencies.obtain(static_cast<std::size_t>(n));
    const analysis::TsurInputs in{cost, n, n, n, static_cast<double>(n), garp, &relation};
    analysis::TsurWork work{efficiencies};
    const analysis::TsurValues tsur = analysis::tsurTest(in, work);
    const analysis::LogVariance variance =
        analysis::logVariance(cost, n, n, static_cast<double>(n));

    const std::string rho = core::digitForm(tsur.rho, 6);
    const std::string sigma1 = core::digitForm(tsur.sigma1, 4);
    const std::string sigma5 = core::digitForm(tsur.sigma5, 4);
    const std::string compare = variance.defined ? core::digitForm(variance.value, 5) : "undefined";
    const char verdict = reports::verdictOfTexts(compare, sigma1, sigma5);
    row += std::to_string(n) + "," + core::countText(static_cast<double>(warp), 4) + "," +
           core::countText(static_cast<double>(garpCount), 4) + "," + rho + "," + compare + "," +
           sigma1 + "," + sigma5 + "," + std::to_string(tsur.iterations) + "," +
           (verdict ? std::string(1, verdict) : std::string());

    const measures::Demand d{cost, n, n, subject.prices.data(), subject.quantities.data(), goods};
    // One subject's draws on this thread: the subjects share the cores.
    const MeasureValues m = measureValues(
        d, request, [&](std::ptrdiff_t i) { return subject.labels[static_cast<std::size_t>(i)]; }, 1);
    auto number = [](double value) { return "," + core::shortestForm(value); };
    auto truth = [](bool value) { return std::string(value ? ",true" : ",false"); };
    if (m.ccei)
        row += number(*m.ccei) + number(*m.cceiWarp) + number(*m.cceiSarp);
    if (m.sarpViolations)
        row += "," + std::to_string(*m.sarpViolations);
    if (m.houtmanMaks) {
        // The dropped observations by their labels, separated by semicolons.
        std::string dropped;
        for (double label : m.houtmanMaks->dropped)
            dropped += (dropped.empty() ? "" : ";") + core::shortestForm(label);
        row += "," + std::to_string(m.houtmanMaks->kept) + "," + dropped + truth(m.houtmanMaks->exact);
    }
    if (m.varian)
        row += number(m.varian->index) + truth(m.varian->exact);
    if (m.moneyPump)  // the two shares empty where they mean nothing
        row += (m.moneyPump->defined ? number(m.moneyPump->min) + number(m.moneyPump->max)
                                     : std::string(",,")) +
               truth(m.moneyPump->exact);
    if (m.power)
        row += number(m.power->bronars) + number(m.power->standardError) +
               number(m.power->predictiveSuccess);
    if (m.atEfficiency)
        row += number(m.atEfficiency->e) + "," + std::to_string(m.atEfficiency->violations.garp) +
               "," + std::to_string(m.atEfficiency->violations.sarp) + "," +
               std::to_string(m.atEfficiency->violations.warp);
    return row + ",\n";
}

}  // namespace kavrel::batch
