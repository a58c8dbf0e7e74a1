/*
 * Builds R's nested lists from a run by letting the engine walk its layout and call a sink for the
 * values it meets. The sink keeps a stack of unfinished lists: values go into the top one, open
 * pushes a new one and close files it in the one below, so the calls must balance and the bottom
 * list is the result. A second pass with a fresh sink gathers the display texts, which are
 * attached to the finished list as an attribute.
 */
#include "values.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_layout.h"
#include "engine/show.h"
#include "engine/value_sink.h"

namespace kavrel::r {
namespace {

// R lists as the sink of the engine's layout of values: an object a named list, made
// whole before it joins its parent; an undefined number NA, a count an integer while it
// fits, a table a data frame (a column each).
class ListSink : public engine::RunSink {
  public:
    ListSink() { open_.push_back({std::string(), Rcpp::List::create()}); }
    void open(const char* key) override { open_.push_back({key, Rcpp::List::create()}); }
    void close() override {
        // Filing waits until now because adding a new name to an Rcpp list builds a new R vector:
        // a list put into its parent at open would miss the members added later.
        Open done = std::move(open_.back());
        open_.pop_back();
        open_.back().list[done.key] = done.list;
    }
    void number(const char* key, double value) override {
        // Infinities become NA here, as NaN does.
        open_.back().list[key] = std::isfinite(value) ? value : NA_REAL;
    }
    void integer(const char* key, std::int64_t value) override {
        // The r:: is needed: inside the class, plain count would find the member function of that
        // name.
        open_.back().list[key] = r::count(value);
    }
    void natural(const char* key, std::uint64_t value) override {
        open_.back().list[key] = static_cast<double>(value);
    }
    void boolean(const char* key, bool value) override { open_.back().list[key] = value; }
    void text(const char* key, const std::string& value) override {
        open_.back().list[key] = value;
    }
    void numbers(const char* key, const std::vector<double>& values) override {
        open_.back().list[key] = Rcpp::wrap(values);
    }
    void count(const char* key, double value) override { open_.back().list[key] = value; }
    void table(const char* key, const engine::PairTable& table) override {
        const std::size_t n = table.rows(), width = table.columns().size();
        // The columns are constructed one by one, since copies of a single Rcpp vector would share
        // the same memory.
        std::vector<Rcpp::NumericVector> columns;
        for (std::size_t c = 0; c < width; ++c)
            columns.emplace_back(n);
        double numbers[engine::PairTable::kMostColumns];
        for (std::size_t k = 0; k < n; ++k) {
            table.fill(k, k + 1, numbers);
            for (std::size_t c = 0; c < width; ++c)
                columns[c][k] = numbers[c];
        }
        Rcpp::List frame(width);
        Rcpp::CharacterVector names(width);
        for (std::size_t c = 0; c < width; ++c) {
            frame[c] = columns[c];
            names[c] = table.columns()[c].name;
        }
        frame.names() = names;
        open_.back().list[key] = Rcpp::DataFrame(frame);
    }
    void entries(const char* key, const platform::EntryStore& entries) override {
        Rcpp::CharacterVector texts(entries.size());
        std::size_t k = 0;
        for (std::string_view entry : entries)
            texts[k++] = std::string(entry);
        open_.back().list[key] = texts;
    }
    Rcpp::List root() const { return open_.front().list; }

  private:
    struct Open {
        std::string key;
        Rcpp::List list;
    };
    std::vector<Open> open_;
};

// The texts as one character vector, named by the texts' keys.
Rcpp::CharacterVector textsOf(const engine::RunTexts& t) {
    ListSink sink;
    engine::describeTexts(t, sink);
    const Rcpp::List members = sink.root();
    Rcpp::CharacterVector texts(members.size());
    // Each member must be a single string; as throws on a nested list or a number.
    for (R_xlen_t k = 0; k < members.size(); ++k)
        texts[k] = Rcpp::as<std::string>(members[k]);
    texts.names() = members.names();
    return texts;
}

}  // namespace

SEXP count(std::int64_t value) {
    // INT_MIN is left out because R's integer NA is stored as that value, so -2147483648 is
    // returned as a double.
    if (value >= -INT_MAX && value <= INT_MAX)
        return Rf_ScalarInteger(static_cast<int>(value));
    return Rf_ScalarReal(static_cast<double>(value));
}

Rcpp::List runValues(const engine::Analysis& a) {
    ListSink sink;
    engine::describeRun(engine::viewOf(a), engine::RunForm::Values, sink);
    Rcpp::List run = sink.root();
    // The run's list always has its measures, an empty list when none was asked for.
    if (!a.measures.any())
        run[engine::shown::kMeasures.key] = Rcpp::List::create();
    // Attributes are set after the last member is added, since appending to an Rcpp list builds a
    // new vector that carries over the names but no other attributes.
    run.attr("texts") = textsOf(a.texts);
    run.attr("class") = "kavrel_run";
    return run;
}

}  // namespace kavrel::r
