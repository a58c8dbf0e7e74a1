#include "exports/latex_file.h"

#include <cmath>
#include <map>
#include <optional>

#include "core/text_file.h"
#include "engine/show.h"
#include "measures/budget.h"

namespace kavrel::exports {
namespace {

using namespace engine::shown;
using Labels = std::map<std::string, std::string, std::less<>>;

// The panel's figures whose symbols the window draws as pictures, in LaTeX's own.
const Labels kPanelLabels = {
    {kObservations.column, "$n$"},
    {kRho.column, "$\\hat{\\rho}$"},
    {kChiSquare1.column, "$\\chi^2$ (1\\%)"},
    {kChiSquare5.column, "$\\chi^2$ (5\\%)"},
    {kSigma1.column, "$\\sigma$ (1\\%)"},
    {kSigma5.column, "$\\sigma$ (5\\%)"},
    {kCompareWith.column, std::string(kCompareWith.label) + " (variance of log expenditures)"},
};

// A label as the tables set it: its dash between two names an en dash.
std::string typeset(const char* label) {
    std::string text;
    for (char c : latexEscaped(label))
        text.append(c == '-' ? "--" : std::string(1, c));
    return text;
}

std::string keyOf(const engine::Group& group, const engine::Shown& member) {
    return memberKey(group.key, member.key);
}

// The measures' keys as a reader names them; members of a search ("exact", "stopped",
// "error") follow the search's name.
Labels measureLabels() {
    const std::string ccei = typeset(kCceiIndices.label), hm = typeset(kHoutmanMaks.label),
                      varian = typeset(kVarian.label), pump = typeset(kMoneyPump.label),
                      power = typeset(kBronars.label);
    auto of = [](const std::string& name, const char* what) { return name + ": " + what; };
    auto atE = [](const engine::Shown& axiom) {
        return std::string(axiom.label) + " violations at $e$";
    };
    return {
        {kCcei.key, ccei + " (" + kCcei.label + ")"},
        {kCceiWarp.key, ccei + " (" + kCceiWarp.label + ")"},
        {kCceiSarp.key, ccei + " (" + kCceiSarp.label + ")"},
        {kSarp.key, typeset(kSarp.label)},
        {keyOf(kSarp, kSarpViolations), typeset(kSarpViolations.label)},
        {kHoutmanMaks.key, hm},
        {keyOf(kHoutmanMaks, kHmKept), of(hm, kHmKept.label)},
        {keyOf(kHoutmanMaks, kHmExact), of(hm, "proven largest")},
        {kVarian.key, varian},
        {keyOf(kVarian, kVarianIndex), varian},
        {keyOf(kVarian, kVarianExact), of(varian, "proven best")},
        {kMoneyPump.key, pump},
        {keyOf(kMoneyPump, kMpiMin), pump + ", " + kMpiMin.label},
        {keyOf(kMoneyPump, kMpiMax), pump + ", " + kMpiMax.label},
        {keyOf(kMoneyPump, kMpiExact), of(pump, "least proven")},
        {kPower.key, power},
        {keyOf(kPower, kBronars), power},
        {keyOf(kPower, kDraws), of(power, "random data sets")},
        {keyOf(kPower, kSeed), of(power, kSeed.label)},
        {keyOf(kPower, kPowerStandardError), of(power, kPowerStandardError.label)},
        {kPredictiveSuccess.key, typeset(kPredictiveSuccess.label)},
        {kHarp.key, typeset(kHarp.label)},
        {kQuasilinear.key, typeset(kQuasilinear.label)},
        {kAtEfficiency.key, typeset(kEfficiency.label)},
        {keyOf(kAtEfficiency, kEfficiency), "Efficiency $e$"},
        {keyOf(kAtEfficiency, kGarpAtE), atE(kGarpAtE)},
        {keyOf(kAtEfficiency, kSarpAtE), atE(kSarpAtE)},
        {keyOf(kAtEfficiency, kWarpAtE), atE(kWarpAtE)},
    };
}
const Labels kMeasureLabels = measureLabels();

std::string measureLabel(const std::string& key) {
    if (auto found = kMeasureLabels.find(key); found != kMeasureLabels.end())
        return found->second;
    const std::size_t dot = key.rfind('.');
    std::string member = latexEscaped(key.substr(dot == std::string::npos ? 0 : dot + 1));
    if (dot == std::string::npos)
        return member;
    return measureLabel(key.substr(0, dot)) + ": " + member;
}

std::string measureText(const MeasureRow& row) {
    switch (row.kind) {
        case MeasureRow::Kind::Number:
            return engine::textOf(kMeasureAtAGlance, std::isfinite(row.number)
                                                         ? std::optional<double>(row.number)
                                                         : std::nullopt);
        case MeasureRow::Kind::Integer:
            return std::to_string(row.integer);
        case MeasureRow::Kind::Boolean:
            return row.integer != 0 ? "yes" : "no";
        case MeasureRow::Kind::Text:
            break;
    }
    return latexEscaped(row.text);
}

void openTable(std::string& out, const char* caption, const char* label) {
    out.append("\\begin{table}[htbp]\n  \\centering\n  \\caption{")
        .append(caption)
        .append("}\n  \\label{")
        .append(label)
        .append("}\n  \\begin{tabular}{lr}\n    \\toprule\n");
}

void closeTable(std::string& out) {
    out.append("    \\bottomrule\n  \\end{tabular}\n\\end{table}\n");
}

void appendRow(std::string& out, const std::string& label, const std::string& value) {
    out.append("    ").append(label).append(" & ").append(value).append(" \\\\\n");
}

void appendPanel(std::string& out, const std::vector<PanelRow>& panel) {
    openTable(out, "Revealed-preference tests", "tab:kavrel-tests");
    out.append("    Figure & Value \\\\\n");
    std::string section;
    for (const PanelRow& row : panel) {
        if (row.section != section) {
            section = row.section;
            out.append("    \\midrule\n    \\multicolumn{2}{l}{\\textit{")
                .append(latexEscaped(section))
                .append("}} \\\\\n");
        }
        auto found = kPanelLabels.find(row.key);
        appendRow(out, found != kPanelLabels.end() ? found->second : latexEscaped(row.label),
                  latexEscaped(row.text));
    }
    closeTable(out);
}

// A search's "exact" and "stopped" say something only when it was stopped short.
bool saysSomething(const MeasureRow& row) {
    if (row.isList)
        return false;
    const std::size_t dot = row.key.rfind('.');
    const std::string_view member =
        std::string_view(row.key).substr(dot == std::string::npos ? 0 : dot + 1);
    if (member == kHmExact.key || member == kVarianExact.key || member == kMpiExact.key)
        return row.integer == 0;
    if (member == kStopped.key)
        return row.text != measures::stoppedName(measures::Stopped::No);
    return true;
}

void appendMeasures(std::string& out, const std::vector<MeasureRow>& measures) {
    openTable(out, "Measures of rationality and power", "tab:kavrel-measures");
    out.append("    Measure & Value \\\\\n    \\midrule\n");
    for (const MeasureRow& row : measures)
        if (saysSomething(row))
            appendRow(out, measureLabel(row.key), measureText(row));
    closeTable(out);
}

}  // namespace

std::string latexEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
            case '%':
            case '$':
            case '#':
            case '_':
            case '{':
            case '}':
                out += '\\';
                out += c;
                break;
            case '~':
                out += "\\textasciitilde{}";
                break;
            case '^':
                out += "\\textasciicircum{}";
                break;
            case '\\':
                out += "\\textbackslash{}";
                break;
            case '\n':
            case '\r':
                out += ' ';
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string latexText(const std::vector<PanelRow>& panel, const std::vector<MeasureRow>& measures,
                      std::string_view source) {
    std::string out = "% The results of Kavrel for " + latexEscaped(source) +
                      ".\n% Tables for \\input; the document needs \\usepackage{booktabs}.\n";
    appendPanel(out, panel);
    if (!measures.empty()) {
        out += '\n';
        appendMeasures(out, measures);
    }
    return out;
}

core::Outcome writeLatex(const std::filesystem::path& target, const std::string& text) {
    return core::replaceTextFile(target, text)
               ? core::Outcome::done()
               : core::Outcome::failed(target.string() + " cannot be written");
}

}  // namespace kavrel::exports
