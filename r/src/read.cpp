// read_kavrel(): data files through the program's own readers, a text file as described
// and a table by its columns' names.
#include <Rcpp.h>

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "data/reader.h"
#include "data/table_file.h"

namespace {

// The observations as R holds them: matrices by columns, the labels as a vector.
Rcpp::List observations(const std::vector<double>& prices, const std::vector<double>& quantities,
                        const std::vector<double>& labels, std::size_t goods) {
    const std::size_t n = labels.size();
    Rcpp::NumericMatrix p(static_cast<int>(n), static_cast<int>(goods)),
        q(static_cast<int>(n), static_cast<int>(goods));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t g = 0; g < goods; ++g) {
            p(static_cast<int>(i), static_cast<int>(g)) = prices[i * goods + g];
            q(static_cast<int>(i), static_cast<int>(g)) = quantities[i * goods + g];
        }
    return Rcpp::List::create(
        Rcpp::Named("prices") = p, Rcpp::Named("quantities") = q,
        Rcpp::Named("labels") = Rcpp::NumericVector(labels.begin(), labels.end()));
}

}  // namespace

// The table format of a file's name ("csv", "tsv", "dta", "sav"), or "" for a text file.
// [[Rcpp::export(name = ".kavrel_table_format")]]
std::string kavrelTableFormat(const std::string& path) {
    const auto format = kavrel::data::tableFormatOfName(path);
    return format ? std::string(kavrel::data::tableFormatName(*format)) : std::string();
}

// A text file read as described: list(prices, quantities, labels, warnings); an R error
// with the reader's text when it cannot be read.
// [[Rcpp::export(name = ".kavrel_read_text")]]
Rcpp::List kavrelReadText(const std::string& path, double skip, double method, double rows,
                          double goods) {
    using namespace kavrel::data;
    const Description description{static_cast<long>(skip), static_cast<int>(method),
                                  static_cast<long>(rows), static_cast<long>(goods),
                                  static_cast<long>(goods)};
    auto read = readDataFile(path, description);
    if (const auto* error = std::get_if<DataFileError>(&read))
        throw std::runtime_error(path + ": " + error->text);
    const DataFile& file = std::get<DataFile>(read);
    std::vector<std::string> warnings;
    for (const std::string& finding : findingsOf(file))
        warnings.push_back(path + ": " + finding);
    Rcpp::List data = observations(file.prices, file.quantities, file.labels,
                                   static_cast<std::size_t>(file.goods));
    data["warnings"] = Rcpp::CharacterVector(warnings.begin(), warnings.end());
    return data;
}

// A table's chosen columns: list(prices, quantities, labels); an R error with the table
// reader's reason.
// [[Rcpp::export(name = ".kavrel_read_table")]]
Rcpp::List kavrelReadTable(const std::string& path, const std::string& format,
                           const std::string& label, const std::vector<std::string>& prices,
                           const std::vector<std::string>& quantities) {
    using namespace kavrel::data;
    const auto kind = tableFormatNamed(format);
    if (!kind)
        throw std::invalid_argument("format: '" + format + "' is none of csv, tsv, dta, sav");
    auto read = readTableFile(path, *kind, TableColumns{label, prices, quantities, ""});
    if (const auto* error = std::get_if<TableError>(&read))
        throw std::runtime_error(path + ": " + error->text);
    const Table& table = std::get<Table>(read);
    return observations(table.prices, table.quantities, table.labels,
                        static_cast<std::size_t>(table.goods));
}
