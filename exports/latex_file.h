// The result panel and the measures as LaTeX tables (booktabs: \toprule, \midrule,
// \bottomrule), each a table float to \input into a document that loads booktabs. The
// panel's figures read as the window shows them, the measures with six significant
// digits; the measures' lists (the observations Houtman-Maks drops, Varian's
// efficiencies) are left to the CSV and the workbook, and whether a search is exact and
// what stopped it are told only for a search stopped short.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"
#include "exports/run_tables.h"

namespace kavrel::exports {

// A text as LaTeX sets it: its special characters escaped.
std::string latexEscaped(std::string_view text);

// The tables' text (LF line ends): the panel's, then the measures' when there are any.
// `source` names the data in a comment at the top.
std::string latexText(const std::vector<PanelRow>& panel, const std::vector<MeasureRow>& measures,
                      std::string_view source);

// Writes that text to `target`, whole or not at all.
core::Outcome writeLatex(const std::filesystem::path& target, const std::string& text);

}  // namespace kavrel::exports
