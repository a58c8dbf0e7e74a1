// Where the engine describes a run's values, member by member, in the one layout every
// front end shows them in (the JSON's keys, the Python dicts', the R lists'): each front
// end fills in how a member is held, the engine says which members there are. The caller
// keeps the sink; members come in order, objects opened and closed in pairs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/entry_store.h"

namespace kavrel::engine {

class ValueSink {
  public:
    virtual ~ValueSink() = default;
    // An object as the next member (key null: the outermost), until close().
    virtual void open(const char* key) = 0;
    virtual void close() = 0;
    // A real number; a NaN or an infinity stands for a value that is undefined.
    virtual void number(const char* key, double value) = 0;
    virtual void integer(const char* key, std::int64_t value) = 0;
    virtual void natural(const char* key, std::uint64_t value) = 0;
    virtual void boolean(const char* key, bool value) = 0;
    virtual void text(const char* key, const std::string& value) = 0;
    virtual void numbers(const char* key, const std::vector<double>& values) = 0;
    // A list of observations' labels, the engine's numbers for them: a front end that was
    // given labels of its own may show those instead. Elsewhere they are numbers.
    virtual void labels(const char* key, const std::vector<double>& values) {
        numbers(key, values);
    }
};

// A table's column: its name, and whether it holds the observations' labels (the
// engine's numbers for them, as ValueSink::labels) or other numbers.
struct TableColumn {
    enum Kind { Label, Number };
    const char* name;
    Kind kind;
};

// A table of numbers, one row a pair of observations (a run's lists, which may hold tens
// of millions of rows): its columns (each a name and a kind) and its rows' numbers, made
// when they are asked for. A view over `row`, which must outlive it; any number of threads may read
// rows at once while the table is described.
class PairTable {
  public:
    static constexpr std::size_t kMostColumns = 4;

    // row(k, to) writes row k's numbers at `to`, one a column.
    template <std::size_t N, typename Row>
    PairTable(const TableColumn (&columns)[N], std::size_t rows, const Row& row)
        : columns_(columns),
          rows_(rows),
          context_(&row),
          fill_([](const void* context, std::size_t from, std::size_t to, double* out) {
              const Row& row = *static_cast<const Row*>(context);
              for (std::size_t k = from; k < to; ++k, out += N)
                  row(k, out);
          }) {
        static_assert(N >= 1 && N <= kMostColumns);
    }

    std::span<const TableColumn> columns() const { return columns_; }
    std::size_t rows() const { return rows_; }
    // The numbers of the rows from..to-1, row after row, at `out`, which has room for
    // (to - from) * columns().size().
    void fill(std::size_t from, std::size_t to, double* out) const {
        fill_(context_, from, to, out);
    }

  private:
    std::span<const TableColumn> columns_;
    std::size_t rows_;
    const void* context_;
    void (*fill_)(const void*, std::size_t, std::size_t, double*);
};

// The sink of a whole run (run_layout.h): the measures' members and those of the tests'
// lists.
class RunSink : public ValueSink {
  public:
    // A count held as a real number (NumObs, whole).
    virtual void count(const char* key, double value) = 0;
    // The rows of a list of pairs of observations.
    virtual void table(const char* key, const PairTable& table) = 0;
    // A list of texts, one an entry (the result panel's lines of a list).
    virtual void entries(const char* key, const platform::EntryStore& entries) = 0;
};

}  // namespace kavrel::engine
