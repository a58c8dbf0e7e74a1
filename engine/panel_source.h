// Where a panel's subjects come from, for the panel runner: a panel file's runs of lines,
// or a data frame's rows grouped by their subjects' codes. A source gives each subject's
// observations with the rows they came from, as its front end counts them, and a missing
// value as a NaN: what is done with it is the runner's rule, the same for every source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel::engine {

// A value's column among a subject's observations: 0 the label, 1 to goods the prices,
// goods + 1 to 2 x goods the quantities.
using ValueColumn = std::size_t;

// One subject's observations.
struct SubjectRows {
    std::string_view id;                     // as a panel's CSV writes it; kept by the source
    std::vector<double> labels;              // n
    std::vector<double> prices, quantities;  // n x goods, row by row; NaN where missing
    std::vector<std::size_t> rows;           // each observation's row, as the source counts them
    std::string error;                       // why the source cannot give them; then no rows
};

// A missing value: its column, its subject (from 0, in the source's order) and its row.
struct MissingValue {
    ValueColumn column = 0;
    std::size_t subject = 0;
    std::size_t row = 0;
};

class SubjectSource {
  public:
    virtual ~SubjectSource() = default;
    virtual std::size_t subjects() const = 0;
    virtual std::ptrdiff_t goods() const = 0;
    // Subject k's observations into `rows` (whose vectors it may reuse). Called from many
    // threads at once, for each subject once.
    virtual void read(std::size_t k, SubjectRows& rows) const = 0;
    // The first missing value of the input, in the order of its rows (and of the columns
    // within a row), or none.
    virtual std::optional<MissingValue> firstMissing() const = 0;
};

// Observations held as columns, one a good, a row an observation (a data frame's), each
// row's subject given by a code: the subjects are numbered 0, 1, ... in the order the
// front end chose (of their first rows, or of their ids), and a negative code is a row
// whose id is missing. Views: the caller keeps the data. Rows are counted from 0.
struct PanelColumns {
    std::size_t rows = 0;
    std::vector<const double*> prices, quantities;  // `rows` values each; NaN where missing
    const double* labels = nullptr;                 // null: each subject's rows 1 to n
    const std::int64_t* codes = nullptr;            // from 0 to rows - 1, or negative
};

// The subjects of columns, each the rows of one code in their order.
class ColumnSource : public SubjectSource {
  public:
    // Groups the rows by their codes; the columns must outlive the source.
    explicit ColumnSource(const PanelColumns& columns);
    // The first row whose code is negative (its id missing), if any: then there are no
    // subjects.
    std::optional<std::size_t> missingId() const { return missingId_; }

    std::size_t subjects() const override { return starts_.empty() ? 0 : starts_.size() - 1; }
    std::ptrdiff_t goods() const override {
        return static_cast<std::ptrdiff_t>(columns_.prices.size());
    }
    void read(std::size_t k, SubjectRows& rows) const override;
    std::optional<MissingValue> firstMissing() const override;

  private:
    PanelColumns columns_;
    std::vector<std::size_t> starts_;  // subject k's rows are order_[starts_[k] .. starts_[k+1])
    std::vector<std::size_t> order_;
    std::optional<std::size_t> missingId_;
};

}  // namespace kavrel::engine
