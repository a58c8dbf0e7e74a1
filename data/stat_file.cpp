#include "data/stat_file.h"

#include <readstat.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/number_text.h"

namespace kavrel::data {
namespace {

// Where a chosen column's values go.
enum class Role { Label, Price, Quantity, Subject };
struct Place {
    Role role;
    std::size_t good = 0;  // for a price or a quantity
};

// The state of one parse, handed to ReadStat's callbacks.
struct Reading {
    const TableColumns* columns = nullptr;
    MissingCellRule missing = MissingCellRule::Refused;
    std::vector<std::string> names;          // label, prices, quantities, subject
    std::vector<std::vector<Place>> places;  // by variable index
    std::vector<bool> found;                 // by chosen name
    Table table;
    std::optional<std::string> error;
    std::string parserMessage;
    bool checked = false;  // every chosen name was looked for among the variables
};

std::vector<std::pair<std::string, Place>> chosen(const TableColumns& columns) {
    std::vector<std::pair<std::string, Place>> all{{columns.label, {Role::Label}}};
    for (std::size_t g = 0; g < columns.prices.size(); ++g)
        all.push_back({columns.prices[g], {Role::Price, g}});
    for (std::size_t g = 0; g < columns.quantities.size(); ++g)
        all.push_back({columns.quantities[g], {Role::Quantity, g}});
    if (!columns.subject.empty())
        all.push_back({columns.subject, {Role::Subject}});
    return all;
}

int onVariable(int index, readstat_variable_t* variable, const char*, void* context) {
    auto& r = *static_cast<Reading*>(context);
    const char* name = readstat_variable_get_name(variable);
    const auto at = static_cast<std::size_t>(index);
    if (r.places.size() <= at)
        r.places.resize(at + 1);
    std::size_t k = 0;
    for (const auto& [wanted, place] : chosen(*r.columns)) {
        if (name && wanted == name) {
            r.places[at].push_back(place);
            r.found[k] = true;
        }
        ++k;
    }
    return READSTAT_HANDLER_OK;
}

// False, with the error, when a chosen name is not a variable of the file.
bool checkNames(Reading& r) {
    r.checked = true;
    const auto all = chosen(*r.columns);
    for (std::size_t k = 0; k < all.size(); ++k)
        if (!r.found[k]) {
            r.error = "column '" + all[k].first + "' is not a variable of the file";
            return false;
        }
    return true;
}

std::string cellPlace(int row, const char* name) {
    return "row " + std::to_string(row + 1) + ", column '" + (name ? name : "") + "': ";
}

// How a missing value reads ("NA" or "" as a string holds it; "." system missing; ".a"
// tagged; a user-defined one's number), or nothing when the value is not missing.
std::optional<std::string> missingText(readstat_variable_t* variable, readstat_value_t value) {
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING) {
        const char* text = readstat_string_value(value);
        const std::string cell = text ? text : "";
        if (isMissingCell(cell) || readstat_value_is_missing(value, variable))
            return cell;
        return std::nullopt;
    }
    if (readstat_value_is_system_missing(value))
        return std::string(".");
    if (readstat_value_is_tagged_missing(value))
        return std::string(".") + readstat_value_tag(value);
    if (readstat_value_is_defined_missing(value, variable))
        return core::shortestForm(readstat_double_value(value));
    return std::nullopt;
}

// The value as a number, or nothing with the error.
std::optional<double> numberOf(Reading& r, int row, readstat_variable_t* variable,
                               readstat_value_t value) {
    const char* name = readstat_variable_get_name(variable);
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING) {
        const char* text = readstat_string_value(value);
        double number = 0;
        if (auto why = numberOfCell(text ? text : "", number)) {
            r.error = cellPlace(row, name) + *why;
            return std::nullopt;
        }
        return number;
    }
    if (readstat_value_is_missing(value, variable)) {
        r.error = cellPlace(row, name) + "a missing value is not a number";
        return std::nullopt;
    }
    const double number = readstat_double_value(value);
    if (!std::isfinite(number)) {
        r.error = cellPlace(row, name) + "the value is not a finite number";
        return std::nullopt;
    }
    return number;
}

// The value as a subject id: a string as it is, a number in its shortest form.
std::optional<std::string> idOf(Reading& r, int row, readstat_variable_t* variable,
                                readstat_value_t value) {
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING) {
        const char* text = readstat_string_value(value);
        return std::string(text ? text : "");
    }
    const std::optional<double> number = numberOf(r, row, variable, value);
    if (!number)
        return std::nullopt;
    return core::shortestForm(*number);
}

void startRow(Table& t) {
    t.labels.push_back(0);
    t.prices.resize(t.prices.size() + static_cast<std::size_t>(t.goods));
    t.quantities.resize(t.quantities.size() + static_cast<std::size_t>(t.goods));
    t.lines.push_back(static_cast<long>(t.labels.size()));
}

// The index of a value's place among the value columns (engine::ValueColumn).
std::size_t valueColumnOf(const Place& place, std::size_t goods) {
    if (place.role == Role::Price)
        return 1 + place.good;
    return place.role == Role::Quantity ? 1 + goods + place.good : 0;
}

int onValue(int row, readstat_variable_t* variable, readstat_value_t value, void* context) {
    auto& r = *static_cast<Reading*>(context);
    if (!r.checked && !checkNames(r))
        return READSTAT_HANDLER_ABORT;
    Table& t = r.table;
    while (static_cast<std::size_t>(row) >= t.labels.size()) {
        startRow(t);
        if (!r.columns->subject.empty())
            t.subjects.emplace_back();
    }
    const auto at = static_cast<std::size_t>(readstat_variable_get_index(variable));
    if (at >= r.places.size())
        return READSTAT_HANDLER_OK;
    const auto base = static_cast<std::size_t>(row) * static_cast<std::size_t>(t.goods);
    for (const Place& place : r.places[at]) {
        if (place.role == Role::Subject) {
            std::optional<std::string> id = idOf(r, row, variable, value);
            if (!id)
                return READSTAT_HANDLER_ABORT;
            t.subjects[static_cast<std::size_t>(row)] = std::move(*id);
            continue;
        }
        const std::optional<std::string> missing =
            r.missing == MissingCellRule::Kept ? missingText(variable, value) : std::nullopt;
        if (missing)
            t.missing.note(static_cast<std::size_t>(row), t.lines[static_cast<std::size_t>(row)],
                           valueColumnOf(place, static_cast<std::size_t>(t.goods)), *missing);
        const std::optional<double> number =
            missing ? std::numeric_limits<double>::quiet_NaN() : numberOf(r, row, variable, value);
        if (!number)
            return READSTAT_HANDLER_ABORT;
        if (place.role == Role::Label)
            t.labels[static_cast<std::size_t>(row)] = *number;
        else
            (place.role == Role::Price ? t.prices : t.quantities)[base + place.good] = *number;
    }
    return READSTAT_HANDLER_OK;
}

void onError(const char* message, void* context) {
    auto& r = *static_cast<Reading*>(context);
    if (message && r.parserMessage.empty())
        r.parserMessage = message;
}

// The variable names of a parse that ends after the last variable.
struct Names {
    int variables = -1;  // as the file's metadata count them
    std::vector<std::string> names;
    std::string parserMessage;
    bool complete() const {
        return variables >= 0 && names.size() == static_cast<std::size_t>(variables);
    }
};

int onMetadata(readstat_metadata_t* metadata, void* context) {
    static_cast<Names*>(context)->variables = readstat_get_var_count(metadata);
    return READSTAT_HANDLER_OK;
}

int onName(int index, readstat_variable_t* variable, const char*, void* context) {
    auto& n = *static_cast<Names*>(context);
    const char* name = readstat_variable_get_name(variable);
    const auto at = static_cast<std::size_t>(index);
    if (n.names.size() <= at)
        n.names.resize(at + 1);
    n.names[at] = name ? name : "";
    // Nothing after the variables is read: neither the rows nor what follows them.
    return n.complete() ? READSTAT_HANDLER_ABORT : READSTAT_HANDLER_OK;
}

void onNameError(const char* message, void* context) {
    auto& n = *static_cast<Names*>(context);
    if (message && n.parserMessage.empty())
        n.parserMessage = message;
}

using Parser = std::unique_ptr<readstat_parser_t, void (*)(readstat_parser_t*)>;

readstat_error_t parse(readstat_parser_t* parser, const std::filesystem::path& path,
                       TableFormat format, void* context) {
    return format == TableFormat::Dta ? readstat_parse_dta(parser, path.c_str(), context)
                                      : readstat_parse_sav(parser, path.c_str(), context);
}

// Why the parse failed, in ReadStat's words and the parser's own.
TableError cannotParse(TableFormat format, readstat_error_t status,
                       const std::string& parserMessage) {
    std::string why = readstat_error_message(status);
    if (!parserMessage.empty() && parserMessage != why)
        why += " (" + parserMessage + ")";
    return TableError{std::string("the file cannot be read as ") +
                      (format == TableFormat::Dta ? "a Stata" : "an SPSS") + " data file: " + why};
}

}  // namespace

std::variant<Table, TableError> readStatFile(const std::filesystem::path& path, TableFormat format,
                                             const TableColumns& columns, MissingCellRule missing) {
    if (columns.prices.empty() || columns.prices.size() != columns.quantities.size())
        return TableError{"the price and the quantity columns must be as many, at least one each"};
    Reading r;
    r.columns = &columns;
    r.missing = missing;
    r.table.lineWord = "row";
    r.found.assign(chosen(columns).size(), false);
    r.table.goods = static_cast<std::ptrdiff_t>(columns.prices.size());
    Parser parser(readstat_parser_init(), readstat_parser_free);
    if (!parser)
        return TableError{"not enough memory to read the file"};
    readstat_set_variable_handler(parser.get(), onVariable);
    readstat_set_value_handler(parser.get(), onValue);
    readstat_set_error_handler(parser.get(), onError);
    const readstat_error_t status = parse(parser.get(), path, format, &r);
    if (r.error)
        return TableError{*r.error};
    if (status != READSTAT_OK)
        return cannotParse(format, status, r.parserMessage);
    if (!r.checked && !checkNames(r))
        return TableError{*r.error};
    if (r.table.labels.empty())
        return TableError{"the file has variables but no rows"};
    MissingCells& m = r.table.missing;
    if (m.count > 0 && !r.table.subjects.empty())
        m.subject = r.table.subjects[m.row];
    return std::move(r.table);
}

std::variant<std::vector<std::string>, TableError> statColumnNames(
    const std::filesystem::path& path, TableFormat format) {
    Names n;
    Parser parser(readstat_parser_init(), readstat_parser_free);
    if (!parser)
        return TableError{"not enough memory to read the file"};
    readstat_set_metadata_handler(parser.get(), onMetadata);
    readstat_set_variable_handler(parser.get(), onName);
    readstat_set_error_handler(parser.get(), onNameError);
    const readstat_error_t status = parse(parser.get(), path, format, &n);
    const bool stopped = status == READSTAT_ERROR_USER_ABORT && n.complete();
    if (status != READSTAT_OK && !stopped)
        return cannotParse(format, status, n.parserMessage);
    if (n.names.empty())
        return TableError{"the file has no variables"};
    return std::move(n.names);
}

}  // namespace kavrel::data
