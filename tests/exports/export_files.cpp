/*
 * Reads exported files back into plain values that tests can compare, and checks LaTeX for
 * structure. CSV is parsed here in one pass over the characters, while a workbook goes through a
 * Python script whose JSON output is parsed. LaTeX is first stripped of comments and escapes, then
 * checked for braces, environments and tabular rows, in that order, and the first problem found is
 * returned as text. Failures to read CSV, workbooks or numbers are thrown as std::runtime_error.
 * The two helpers that start other programs leave their output files beside the file they were
 * given.
 */
#include "tests/exports/export_files.h"

#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <vector>

#include "tests/support/test_files.h"

namespace kavrel::testing::exports {

// Walks the text once, gathering characters into `field`, fields into `record` and records into
// `rows`. The state inside quotes is handled first, so commas and line ends there are plain text.
Rows parseCsv(const std::string& text) {
    Rows rows;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false, wasQuoted = false;
    // Empty fields are pushed as well, so a,,b gives three fields.
    auto endField = [&] {
        record.push_back(field);
        field.clear();
        wasQuoted = false;
    };
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        // A doubled quote is one quote of text, and ++k steps over its second half: "a ""b"""
        // reads as a "b". A quote that is not doubled ends the quoted part.
        if (quoted) {
            if (c != '"')
                field += c;
            else if (k + 1 < text.size() && text[k + 1] == '"')
                field += text[++k];
            else
                quoted = false;
            continue;
        }
        if (c == '"') {
            if (!field.empty() || wasQuoted)
                throw std::runtime_error("a stray quote at byte " + std::to_string(k));
            quoted = wasQuoted = true;
        } else if (c == ',') {
            // The comma only ends the field; the record stays open. After "a," at the end of the
            // text the record is not empty, so the last, empty field is still added below.
            endField();
        } else if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
            // The CR is dropped and the LF after it ends the record. A CR without an LF stays in
            // the field.
            continue;
        } else if (c == '\n') {
            endField();
            rows.push_back(std::move(record));
            // A moved-from vector has no promised contents, so it is cleared before it is used
            // again.
            record.clear();
        } else {
            field += c;
        }
    }
    if (quoted)
        throw std::runtime_error("a quote left open");
    // Takes in a last record without a line end. After a final LF both are empty, so no extra row
    // appears.
    if (!field.empty() || !record.empty()) {
        endField();
        rows.push_back(std::move(record));
    }
    return rows;
}

Rows readCsv(const std::filesystem::path& file) {
    return parseCsv(readFile(file));
}

namespace {

// Runs a shell command; its exit status.
int shell(const std::string& command) {
    const int raw = std::system(command.c_str());
    // A command ended by a signal gives -1, which callers see as a failure because they compare
    // with 0.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Single quotes keep spaces and other shell characters in a path literal. The path must not hold a
// single quote itself.
std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace

nlohmann::json readXlsx(const std::filesystem::path& file) {
    const std::filesystem::path out = file.string() + ".json";
    // For r.xlsx the JSON goes to r.xlsx.json and the errors to r.xlsx.json.err. The .err stands
    // outside the quotes, and the shell joins it to the quoted part as one word.
    const int status = shell(std::string("/usr/bin/python3 '") + KAVREL_READ_XLSX + "' " +
                             quoted(file) + " >" + quoted(out) + " 2>" + quoted(out) + ".err");
    if (status != 0)
        throw std::runtime_error("read_xlsx.py failed: " + readFile(out.string() + ".err"));
    return nlohmann::json::parse(readFile(out));
}

namespace {

// The text without its comments (from a % that is not escaped to the line's end) and
// with every escaped character (\&, \%, \{, ...) as an x.
std::string plainLatex(const std::string& text) {
    std::string plain;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\\' && k + 1 < text.size() &&
            std::string("&%$#_{}").find(text[k + 1]) != std::string::npos) {
            // Once masked, an escaped brace, & or % can no longer be counted as grouping, as a
            // column or as a comment.
            plain += "xx";
            ++k;
        } else if (text[k] == '%') {
            // Jumps to the line's end and keeps the newline; a comment on the last line ends the
            // text.
            k = text.find('\n', k);
            if (k == std::string::npos)
                break;
            plain += '\n';
        } else {
            plain += text[k];
        }
    }
    return plain;
}

// What is wrong with a tabular's body of two columns.
std::string tabularProblems(std::string body) {
    for (const char* rule : {"\\toprule", "\\midrule", "\\bottomrule"})
        for (std::size_t at; (at = body.find(rule)) != std::string::npos;)
            body.erase(at, std::string(rule).size());
    std::size_t from = 0;
    for (std::size_t at; (at = body.find("\\\\", from)) != std::string::npos; from = at + 2) {
        const std::string row = body.substr(from, at - from);
        // Such a cell spans both columns, so its row has no &.
        if (row.find("\\multicolumn{2}") != std::string::npos)
            continue;
        // Two columns need exactly one &: "a & b & c" has two and is told as a row of 3 columns.
        const auto ands = std::count(row.begin(), row.end(), '&');
        if (ands != 1)
            return "a row of " + std::to_string(ands + 1) + " columns:" + row;
    }
    if (body.find_first_not_of(" \n\r\t", from) != std::string::npos)
        return "text after the last row:" + body.substr(from);
    return "";
}

}  // namespace

std::string latexProblems(const std::string& text) {
    const std::string plain = plainLatex(text);
    int depth = 0;
    // Tested at every character, not just at the end: "}{" sums to zero but is wrong at its first
    // character.
    for (char c : plain)
        if ((c == '{' ? ++depth : c == '}' ? --depth : depth) < 0)
            return "a } without its {";
    if (depth != 0)
        return std::to_string(depth) + " { left open";
    std::vector<std::string> open;
    std::size_t tabularFrom = 0;
    // The third group takes in a column specification such as {lr}, so that a tabular's body
    // starts after it.
    const std::regex environment(R"(\\(begin|end)\{([a-z]+)\}(\{[a-z]+\})?)");
    for (auto it = std::sregex_iterator(plain.begin(), plain.end(), environment);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[1] == "begin") {
            open.push_back(m[2]);
            if (m[2] == "tabular")
                tabularFrom = static_cast<std::size_t>(m.position(0) + m.length(0));
            continue;
        }
        // Environments close in the reverse order of opening, so only the last one open may end
        // here. The test for empty comes first because back() needs an element.
        if (open.empty() || open.back() != m[2])
            return "\\end{" + m[2].str() + "} closes nothing open";
        open.pop_back();
        if (m[2] == "tabular") {
            const std::string problem = tabularProblems(
                plain.substr(tabularFrom, static_cast<std::size_t>(m.position(0)) - tabularFrom));
            if (!problem.empty())
                return problem;
        }
    }
    if (!open.empty())
        return "\\begin{" + open.back() + "} left open";
    return "";
}

std::optional<std::string> latexCompileErrors(const std::filesystem::path& tex) {
    // Without a compiler the result is nullopt, not an empty text, so that "not tried" differs
    // from "compiled".
    if (shell("command -v pdflatex >/dev/null 2>&1") != 0)
        return std::nullopt;
    const std::filesystem::path dir = tex.parent_path();
    const std::filesystem::path document = dir / "document.tex";
    writeFile(dir, "document.tex",
              "\\documentclass{article}\n\\usepackage{booktabs}\n\\begin{document}\n\\input{" +
                  tex.filename().string() + "}\n\\end{document}\n");
    // Runs in the file's own directory, since \input names the file without its path. The two
    // options keep pdflatex from waiting for input at an error.
    const int status = shell("cd " + quoted(dir) +
                             " && pdflatex -interaction=nonstopmode -halt-on-error document.tex "
                             ">document.out 2>&1");
    return status == 0 ? "" : readFile(dir / "document.out");
}

double number(const std::string& field) {
    double value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field has to be used up: "12x" stops early and throws, and an empty field throws
    // too.
    if (error != std::errc() || end != field.data() + field.size())
        throw std::runtime_error("not a number: '" + field + "'");
    return value;
}

}  // namespace kavrel::testing::exports
