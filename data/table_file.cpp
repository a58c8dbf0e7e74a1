/*
 * Turns the text of a CSV or TSV file into a Table: a scanner splits it into rows of unquoted
 * fields, the chosen names are looked up in the header, and each data row's chosen cells are
 * appended to flat arrays. One scanner must read the header first and then the data rows, since it
 * alone holds the position and the line count. Errors are returned as values and the first one
 * ends the reading, so a caller gets a whole table or a message. Dta and Sav files go to the
 * functions of data/stat_file.h before any text is scanned.
 */
#include "data/table_file.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

#include "core/number_text.h"
#include "data/panel_file.h"
#include "data/stat_file.h"

namespace kavrel::data {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A cell quoted in a message is cut to this many bytes.
constexpr std::size_t kQuotedCell = 40;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// One row's fields and the line it starts on.
struct Row {
    std::vector<std::string> fields;
    long line = 0;
};

// The rows of a text, one at a time.
class RowScanner {
  public:
    // The scanner keeps only a view, so the text must outlive it. The mark is passed over here, as
    // it would otherwise become part of the first column's name and that name would not be found.
    RowScanner(std::string_view text, char separator) : text_(text), separator_(separator) {
        if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            at_ = kByteOrderMark.size();
    }

    // The next row that is not wholly empty into `row`; false at the end of the text or on
    // an error (then error() is not empty).
    bool next(Row& row) {
        while (at_ < text_.size()) {
            row.fields.clear();
            row.line = line_;
            if (!scanRow(row))
                return false;
            // An empty line gives one empty field and is passed over. A lone pair of quotes gives
            // the same field but sets quotedLast_, so it counts as a row; a line with just a
            // separator has two fields and counts too.
            if (row.fields.size() > 1 || !row.fields[0].empty() || quotedLast_)
                return true;
        }
        return false;
    }
    const std::string& error() const { return error_; }

  private:
    // A tab is a blank to trim in a CSV text but the separator in a TSV one, where trimming it
    // would swallow empty cells.
    bool separatorBlank(char c) const { return isBlank(c) && c != separator_; }

    // One field at a time until the line ends outside quotes.
    bool scanRow(Row& row) {
        for (;;) {
            std::string field;
            if (!scanField(field))
                return false;
            row.fields.push_back(std::move(field));
            // The last row needs no line end. After a separator the loop goes round once more even
            // at the end of the text, so "a,b," gives three fields, the last one empty.
            if (at_ >= text_.size())
                return true;
            const char c = text_[at_++];
            if (c == separator_)
                continue;
            // scanField stops at a separator, a line end or the end of the text, so `c` can only
            // be a line end here.
            endLine(c);
            return true;
        }
    }

    // Passes over a line end that starts with `c` (LF, or CR with an optional LF).
    void endLine(char c) {
        // Without taking the LF along, a CR LF would count as two lines and the messages would
        // name the wrong ones.
        if (c == '\r' && at_ < text_.size() && text_[at_] == '\n')
            ++at_;
        ++line_;
    }

    bool atFieldEnd() const {
        return at_ >= text_.size() || text_[at_] == separator_ || text_[at_] == '\n' ||
               text_[at_] == '\r';
    }

    bool scanField(std::string& field) {
        // Blanks go first so that a quote after them still opens a quoted field. A quote further
        // inside an unquoted field is kept as an ordinary character.
        while (at_ < text_.size() && separatorBlank(text_[at_]))
            ++at_;
        quotedLast_ = at_ < text_.size() && text_[at_] == '"';
        if (quotedLast_)
            return scanQuoted(field);
        const std::size_t start = at_;
        while (!atFieldEnd())
            ++at_;
        std::size_t end = at_;
        // Stops at `start`, so a field with nothing between its separators comes out empty and not
        // with a negative length.
        while (end > start && separatorBlank(text_[end - 1]))
            --end;
        field.assign(text_.substr(start, end - start));
        return true;
    }

    // Reads from the opening quote past the closing one and the blanks after it, and leaves at_ at
    // a field end as the unquoted path does, which scanRow relies on. Separators, blanks and line
    // breaks inside the quotes are kept.
    bool scanQuoted(std::string& field) {
        // Kept for the message: by the end of the text line_ may be far past the quote that was
        // left open.
        const long opened = line_;
        ++at_;
        for (;;) {
            if (at_ >= text_.size()) {
                error_ = "line " + std::to_string(opened) +
                         ": a quoted field is not closed before the end of the file";
                return false;
            }
            const char c = text_[at_++];
            if (c == '"') {
                // Two quotes in a row stand for one, and the field goes on; a quote followed by
                // something else closes it.
                if (at_ < text_.size() && text_[at_] == '"') {
                    field += '"';
                    ++at_;
                    continue;
                }
                break;
            }
            // Counts a break inside quotes once: the CR of a CR LF is not counted, the LF after it
            // is. Both characters stay in the field.
            if (c == '\n' || (c == '\r' && (at_ >= text_.size() || text_[at_] != '\n')))
                ++line_;
            field += c;
        }
        while (at_ < text_.size() && separatorBlank(text_[at_]))
            ++at_;
        if (!atFieldEnd()) {
            error_ = "line " + std::to_string(line_) +
                     ": a field holds more after its closing quote (a quote inside a quoted "
                     "field is written twice)";
            return false;
        }
        return true;
    }

    std::string_view text_;
    char separator_;
    // The next unread byte, from 0 up to the text's size.
    std::size_t at_ = 0;
    long line_ = 1;
    bool quotedLast_ = false;  // the last field scanned was quoted
    std::string error_;
};

// A text that is wholly a decimal number, read as core::atof reads it (correctly rounded,
// as from_chars is: the two give the same double); from_chars is the faster, and atof
// reads what it leaves (a leading plus, an exponent beyond the range of a double).
double readNumber(std::string_view text) {
    // from_chars takes no leading plus, so it is cut off first. The text must not be empty, which
    // numberOfCell sees to. The result counts only when there is no error and the whole text was
    // used; 1e400 is out of range and goes on to atof.
    const std::string_view digits = text[0] == '+' ? text.substr(1) : text;
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc() && end == digits.data() + digits.size())
        return value;
    return core::atof(text);
}

std::string quotedCell(std::string_view cell) {
    // A cell of 40 bytes is quoted whole; one of 41 loses its last byte and gets three dots.
    if (cell.size() <= kQuotedCell)
        return "'" + std::string(cell) + "'";
    return "'" + std::string(cell.substr(0, kQuotedCell)) + "...'";
}

// The place of each chosen column in the header, in the order label, prices, quantities,
// subject; or why not.
std::variant<std::vector<std::size_t>, TableError> chosenPlaces(
    const std::vector<std::string>& header, const std::vector<std::string>& names) {
    // `place` keeps the first column of a name and `twice` the second; a third changes neither,
    // since emplace leaves an existing entry alone. A repeated name is an error only when it is
    // chosen. With the header x, p, x, choosing x gives a message that names columns 1 and 3.
    std::unordered_map<std::string, std::size_t> place;
    std::unordered_map<std::string, std::size_t> twice;
    for (std::size_t k = 0; k < header.size(); ++k)
        if (!place.emplace(header[k], k).second)
            twice.emplace(header[k], k);
    std::vector<std::size_t> places;
    for (const std::string& name : names) {
        auto found = place.find(name);
        if (found == place.end()) {
            std::string known;
            for (const std::string& column : header)
                known += (known.empty() ? "" : ", ") + quotedCell(column);
            return TableError{"column " + quotedCell(name) +
                              " is not in the header row (its columns: " + known + ")"};
        }
        if (auto again = twice.find(name); again != twice.end())
            return TableError{"column " + quotedCell(name) + " is in the header row twice (" +
                              std::to_string(found->second + 1) + " and " +
                              std::to_string(again->second + 1) + ")"};
        places.push_back(found->second);
    }
    return places;
}

// The subject goes last, and only when there is one: addRow takes the last place as the subject's
// and the others as numbers.
std::vector<std::string> chosenNames(const TableColumns& columns) {
    std::vector<std::string> names = valueColumnNames(columns);
    if (!columns.subject.empty())
        names.push_back(columns.subject);
    return names;
}

// Appends one data row's chosen cells to the table.
std::optional<TableError> addRow(const Row& row, const std::vector<std::string>& names,
                                 const std::vector<std::size_t>& places, bool subject,
                                 MissingCellRule missing, Table& table) {
    // With 2 goods and a subject there are 6 places: 0 is the label, 1 and 2 the prices, 3 and 4
    // the quantities, 5 the subject, so `numbers` is 5.
    const std::size_t numbers = places.size() - (subject ? 1 : 0);
    for (std::size_t k = 0; k < numbers; ++k) {
        const std::string& cell = row.fields[places[k]];
        double value = std::numeric_limits<double>::quiet_NaN();
        // A kept missing cell goes in as NaN, so the arrays keep their n x goods shape.
        // table.lines grows only at the end of a row, so its size here is this row's index from 0.
        if (missing == MissingCellRule::Kept && isMissingCell(cell))
            table.missing.note(table.lines.size(), row.line, k, cell);
        else if (auto why = numberOfCell(cell, value))
            return TableError{"line " + std::to_string(row.line) + ", column " +
                              quotedCell(names[k]) + ": " + *why};
        if (k == 0)
            table.labels.push_back(value);
        else if (k <= static_cast<std::size_t>(table.goods))
            table.prices.push_back(value);
        else
            table.quantities.push_back(value);
    }
    // The id is stored as written, even when empty; tablePanel is where an empty one is refused.
    if (subject)
        table.subjects.push_back(row.fields[places.back()]);
    table.lines.push_back(row.line);
    return std::nullopt;
}

// A scanner of a CSV or TSV text past its header row, the first row that is not wholly
// empty (read into `header`), or why the text has none.
std::variant<RowScanner, TableError> pastHeader(std::string_view text, TableFormat format,
                                                Row& header) {
    if (format != TableFormat::Csv && format != TableFormat::Tsv)
        return TableError{"the file is not a text with a header row"};
    // The scanner is returned by value with its position and line count, so the data rows keep the
    // line numbers of the file.
    RowScanner scanner(text, format == TableFormat::Csv ? ',' : '\t');
    if (scanner.next(header))
        return scanner;
    // next gives false both for a text without rows and for a broken quote; only error() tells
    // them apart.
    return TableError{scanner.error().empty() ? "the file is empty: it has no header row"
                                              : scanner.error()};
}

}  // namespace

std::vector<std::string> valueColumnNames(const TableColumns& columns) {
    // addRow's index ranges and MissingCells::column rest on this order, so it cannot change
    // without them.
    std::vector<std::string> names{columns.label};
    names.insert(names.end(), columns.prices.begin(), columns.prices.end());
    names.insert(names.end(), columns.quantities.begin(), columns.quantities.end());
    return names;
}

void MissingCells::note(std::size_t atRow, long atLine, std::size_t atColumn,
                        std::string_view written) {
    // The count goes up on each call, whatever the place. Cells may come in any order: after row
    // 5, column 1, a call for row 3, column 2 becomes the first, while one for row 5, column 2
    // does not.
    if (count++ == 0 || atRow < row || (atRow == row && atColumn < column)) {
        row = atRow;
        line = atLine;
        column = atColumn;
        text = written;
    }
}

bool isMissingCell(std::string_view cell) {
    return cell.empty() || isMissingField(cell);
}

std::optional<std::string> numberOfCell(const std::string& cell, double& value) {
    if (cell.empty())
        return std::string("the cell is empty, not a number");
    const core::LeadingNumber number = core::leadingNumber(cell);
    // The number must span the whole cell, so 12abc does not pass as 12.
    if (number.start != 0 || number.end != cell.size())
        return quotedCell(cell) + " is not a number";
    value = readNumber(cell);
    // `value` has been overwritten by now, so a caller must look at the returned text before using
    // it.
    if (!std::isfinite(value))
        return quotedCell(cell) + " is too large for a number (the largest is about 1.8e308)";
    return std::nullopt;
}

std::optional<TableError> columnsRefusal(const std::vector<std::string>& header,
                                         const TableColumns& columns) {
    // The same lookup as in readTable, so both refuse the same names in the same words.
    auto places = chosenPlaces(header, chosenNames(columns));
    if (auto* error = std::get_if<TableError>(&places))
        return *error;
    return std::nullopt;
}

std::optional<TableFormat> tableFormatOfName(const std::filesystem::path& name) {
    std::string extension = name.extension().string();
    // tolower is undefined for a negative char other than EOF, which a byte beyond ASCII can be,
    // hence the cast to unsigned char.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // extension() keeps the dot, so substr(1) leaves "csv" of ".csv"; the test for an empty
    // extension must come first, as substr(1) would throw on it.
    return extension.empty() ? std::nullopt
                             : tableFormatNamed(std::string_view(extension).substr(1));
}

namespace {

// Both lookups below read this one table, so a format and its name always turn into each other.
constexpr std::pair<TableFormat, std::string_view> kFormatNames[] = {{TableFormat::Csv, "csv"},
                                                                     {TableFormat::Tsv, "tsv"},
                                                                     {TableFormat::Dta, "dta"},
                                                                     {TableFormat::Sav, "sav"}};

}  // namespace

std::optional<TableFormat> tableFormatNamed(std::string_view word) {
    for (const auto& [format, name] : kFormatNames)
        if (word == name)
            return format;
    return std::nullopt;
}

std::string_view tableFormatName(TableFormat format) {
    for (const auto& [known, name] : kFormatNames)
        if (known == format)
            return name;
    return {};
}

std::variant<Table, TableError> readTable(std::string_view text, TableFormat format,
                                          const TableColumns& columns, MissingCellRule missing) {
    // addRow tells prices from quantities by the number of goods alone, so lists of unequal length
    // would put cells into the wrong array.
    if (columns.prices.empty() || columns.prices.size() != columns.quantities.size())
        return TableError{"the price and the quantity columns must be as many, at least one each"};
    Row header;
    auto opened = pastHeader(text, format, header);
    if (auto* error = std::get_if<TableError>(&opened))
        return *error;
    // A reference into `opened`: the scanner that read the header goes on with the data rows.
    RowScanner& scanner = std::get<RowScanner>(opened);
    const std::vector<std::string> names = chosenNames(columns);
    auto places = chosenPlaces(header.fields, names);
    if (auto* error = std::get_if<TableError>(&places))
        return *error;
    Table table;
    table.goods = static_cast<std::ptrdiff_t>(columns.prices.size());
    Row row;
    while (scanner.next(row)) {
        // Must come before addRow, which indexes the row by the header's places. A trailing
        // separator counts as a field: under a header of 3 the row "1,2,3," has 4 and is refused.
        if (row.fields.size() != header.fields.size())
            return TableError{"line " + std::to_string(row.line) + " holds " +
                              std::to_string(row.fields.size()) + " fields, the header row " +
                              std::to_string(header.fields.size())};
        if (auto error = addRow(row, names, std::get<std::vector<std::size_t>>(places),
                                !columns.subject.empty(), missing, table))
            return *error;
    }
    // The loop also ends on a broken quote; without this test the rows before it would pass for
    // the whole file.
    if (!scanner.error().empty())
        return TableError{scanner.error()};
    if (table.labels.empty())
        return TableError{"the file has a header row but no data rows"};
    // Done after the loop because a cell is noted before its row's id is stored.
    if (table.missing.count > 0 && !table.subjects.empty())
        table.missing.subject = table.subjects[table.missing.row];
    return table;
}

std::variant<std::vector<std::string>, TableError> headerNames(std::string_view text,
                                                               TableFormat format) {
    Row header;
    auto opened = pastHeader(text, format, header);
    if (auto* error = std::get_if<TableError>(&opened))
        return *error;
    return std::move(header.fields);
}

std::variant<std::vector<std::string>, TableError> tableColumnNames(
    const std::filesystem::path& path, TableFormat format) {
    if (format == TableFormat::Dta || format == TableFormat::Sav)
        return statColumnNames(path, format);
    // The file is mapped, not read: only the pages up to the header's end are touched.
    const MappedFile file(path);
    if (!file.ok())
        return TableError{"the file cannot be read"};
    // The names are strings of their own, so they do not depend on the mapping once this returns.
    return headerNames(file.text(), format);
}

std::variant<Table, TableError> readTableFile(const std::filesystem::path& path, TableFormat format,
                                              const TableColumns& columns,
                                              MissingCellRule missing) {
    if (format == TableFormat::Dta || format == TableFormat::Sav)
        return readStatFile(path, format, columns, missing);
    const MappedFile file(path);
    if (!file.ok())
        return TableError{"the file cannot be read"};
    return readTable(file.text(), format, columns, missing);
}

}  // namespace kavrel::data
