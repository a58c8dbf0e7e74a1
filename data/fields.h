// The fields of a data line and the number of a field: the one rule that the data reader
// and the panel file share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel::data {

// Spaces, tabs and commas separate fields; CR and LF end a line.
inline bool isFieldSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}
inline bool isLineBreak(char c) {
    return c == '\n' || c == '\r';
}

// Calls field(text) for each field of `line`, in order: the text between runs of
// separators, without the line breaks at its end. A field of line breaks only (what
// follows a trailing separator) is no field. Returns the number of fields.
template <typename Field>
std::size_t forEachField(std::string_view line, Field&& field) {
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isFieldSeparator(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !isFieldSeparator(line[at]))
            ++at;
        std::size_t end = at;
        while (end > start && isLineBreak(line[end - 1]))
            --end;
        if (end > start) {
            field(line.substr(start, end - start));
            ++count;
        }
    }
    return count;
}

// The fields of a line, as forEachField gives them.
std::vector<std::string_view> fieldsOf(std::string_view line);

// A field read as a number: its leading decimal number as core::atof reads it (0 without
// one), and whether that number is the whole field.
struct FieldNumber {
    double value = 0;
    bool whole = false;
};
FieldNumber numberOfField(std::string_view field);

// Where the fields read that were not wholly numbers stand: how many, and the first.
struct NotNumbers {
    long count = 0;
    long line = 0;   // of the first, in the file, from 1
    long field = 0;  // of the first, on its line, from 1
    std::string text;
    double value = 0;  // what the first was read as

    // Counts a field that is not wholly a number; the first is kept.
    void note(long lineNumber, long fieldNumber, std::string_view fieldText, double read);
    // Joins the count of a later part of the file.
    void join(const NotNumbers& later);
};

// "Line 5, field 2: 'abc' is not a number and was read as 0 (1 such field)"; empty when
// every field read was a number.
std::string notNumbersText(const NotNumbers& fields);

}  // namespace kavrel::data
