#include "exports/latex_file.h"

#include <cmath>
#include <map>

#include "core/number_text.h"
#include "core/text_file.h"
#include "engine/show.h"

namespace kavrel::exports {
namespace {

// The panel's figures whose symbols the window draws as pictures, in LaTeX's own.
const std::map<std::string, std::string, std::less<>> kPanelLabels = {
    {"observations", "$n$"},
    {"rho", "$\\hat{\\rho}$"},
    {"chi_square_1", "$\\chi^2$ (1\\%)"},
    {"chi_square_5", "$\\chi^2$ (5\\%)"},
    {"sigma_1", "$\\sigma$ (1\\%)"},
    {"sigma_5", "$\\sigma$ (5\\%)"},
    {"compare_with", "Compare with (variance of log expenditures)"},
};

// The measures' keys as a reader names them; members of a search ("exact", "stopped",
// "error") follow the search's name.
const std::map<std::string, std::string, std::less<>> kMeasureLabels = {
    {"ccei", "Critical cost efficiency index (GARP)"},
    {"ccei_warp", "Critical cost efficiency index (WARP)"},
    {"ccei_sarp", "Critical cost efficiency index (SARP)"},
    {"sarp", "SARP"},
    {"sarp.violations", "SARP violations"},
    {"houtman_maks", "Houtman--Maks index"},
    {"houtman_maks.kept", "Houtman--Maks index: observations kept"},
    {"houtman_maks.exact", "Houtman--Maks index: proven largest"},
    {"varian", "Varian's index"},
    {"varian.index", "Varian's index"},
    {"varian.exact", "Varian's index: proven best"},
    {"mpi", "Money pump index"},
    {"mpi.min", "Money pump index, least"},
    {"mpi.max", "Money pump index, largest"},
    {"mpi.exact", "Money pump index: least proven"},
    {"power", "Bronars' power"},
    {"power.bronars", "Bronars' power"},
    {"power.draws", "Bronars' power: random data sets"},
    {"power.seed", "Bronars' power: seed"},
    {"power.standard_error", "Bronars' power: standard error"},
    {"predictive_success", "Predictive success"},
    {"at_efficiency", "At efficiency"},
    {"at_efficiency.e", "Efficiency $e$"},
    {"at_efficiency.garp", "GARP violations at $e$"},
    {"at_efficiency.sarp", "SARP violations at $e$"},
    {"at_efficiency.warp", "WARP violations at $e$"},
};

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
            return std::isfinite(row.number) ? core::digitForm(row.number, 6) : engine::kUndefined;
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
    auto endsWith = [&](std::string_view end) {
        return row.key.size() >= end.size() &&
               row.key.compare(row.key.size() - end.size(), end.size(), end) == 0;
    };
    if (row.isList)
        return false;
    if (endsWith(".exact"))
        return row.integer == 0;
    if (endsWith(".stopped"))
        return row.text != "no";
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
