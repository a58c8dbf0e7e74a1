#include "data/fields.h"

#include <charconv>

#include "core/number_text.h"

namespace kavrel::data {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    forEachField(line, [&fields](std::string_view field) { fields.push_back(field); });
    return fields;
}

FieldNumber numberOfField(std::string_view field) {
    // A plain decimal number, nearly every field, straight from from_chars: it rounds
    // correctly as strtod does, so the value is atof's. Its first character keeps out the
    // words (inf, nan) that from_chars also reads; a number out of its range goes to atof.
    auto startsNumber = [](char c) { return isDigit(c) || c == '.'; };
    const bool plain =
        !field.empty() &&
        (startsNumber(field[0]) || (field[0] == '-' && field.size() > 1 && startsNumber(field[1])));
    if (plain) {
        double value = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (error == std::errc() && end == field.data() + field.size())
            return {value, true};
    }
    const std::size_t length = core::leadingNumber(field).end;
    return {core::atof(field), length > 0 && length == field.size()};
}

void NotNumbers::note(long lineNumber, long fieldNumber, std::string_view fieldText, double read) {
    if (count++ > 0)
        return;
    line = lineNumber;
    field = fieldNumber;
    text = std::string(fieldText);
    value = read;
}

void NotNumbers::join(const NotNumbers& later) {
    if (later.count == 0)
        return;
    if (count == 0)
        *this = later;
    else
        count += later.count;
}

std::string notNumbersText(const NotNumbers& fields) {
    if (fields.count == 0)
        return {};
    // A leading number too large for a double ("1e999x") was read as an infinity.
    std::string value = core::shortestForm(fields.value);
    if (value.empty())
        value = core::format("%g", fields.value);
    return core::format(
        "Line %ld, field %ld: '%s' is not a number and was read as %s (%ld such %s)", fields.line,
        fields.field, fields.text.c_str(), value.c_str(), fields.count,
        fields.count == 1 ? "field" : "fields");
}

}  // namespace kavrel::data
