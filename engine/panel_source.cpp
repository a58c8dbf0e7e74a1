/*
 * Turns a panel held as columns into one block of rows per subject, ready for the runner to
 * analyse. The constructor groups the row numbers by subject code into starts_ and order_; read
 * copies one subject's rows out through them, while firstMissing scans the columns directly. A
 * negative code ends the constructor before the grouping is built, so the missing id has to be
 * asked for before read, as runPanel does.
 */
#include "engine/panel_source.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/parallel.h"

namespace kavrel::engine {

ColumnSource::ColumnSource(const PanelColumns& columns) : columns_(columns) {
    const std::size_t rows = columns.rows;
    // A counting sort of the rows by their codes: stable, so that each subject's rows keep
    // their order.
    std::size_t subjects = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::int64_t code = columns.codes[r];
        if (code < 0) {
            missingId_ = r;
            return;
        }
        // Bounding the codes by the row count keeps starts_ at no more than rows + 1 entries. A
        // gap in the codes is accepted and becomes a subject with no rows.
        if (static_cast<std::uint64_t>(code) >= rows)
            throw std::invalid_argument("a subject's code beyond the number of rows");
        subjects = std::max(subjects, static_cast<std::size_t>(code) + 1);
    }
    // Each count goes one slot up, so that the running sum turns counts into start offsets: codes
    // 1, 0, 1 give 0, 1, 2, then 0, 1, 3, and order_ ends as 1, 0, 2.
    starts_.assign(subjects + 1, 0);
    for (std::size_t r = 0; r < rows; ++r)
        ++starts_[static_cast<std::size_t>(columns.codes[r]) + 1];
    for (std::size_t k = 0; k < subjects; ++k)
        starts_[k + 1] += starts_[k];
    order_.resize(rows);
    std::vector<std::size_t> next(starts_.begin(), starts_.end() - 1);
    for (std::size_t r = 0; r < rows; ++r)
        order_[next[static_cast<std::size_t>(columns.codes[r])]++] = r;
}

void ColumnSource::read(std::size_t k, SubjectRows& out) const {
    const std::size_t first = starts_[k], n = starts_[k + 1] - first;
    const std::size_t goods = columns_.prices.size();
    out.id = {};
    out.error.clear();
    out.rows.assign(order_.begin() + static_cast<std::ptrdiff_t>(first),
                    order_.begin() + static_cast<std::ptrdiff_t>(first + n));
    out.labels.resize(n);
    out.prices.resize(n * goods);
    out.quantities.resize(n * goods);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t r = out.rows[i];
        // Default labels count from 1 before checkValues drops a row, so a kept row's label still
        // tells its place.
        out.labels[i] = columns_.labels ? columns_.labels[r] : static_cast<double>(i + 1);
        for (std::size_t g = 0; g < goods; ++g) {
            out.prices[i * goods + g] = columns_.prices[g][r];
            out.quantities[i * goods + g] = columns_.quantities[g][r];
        }
    }
}

std::optional<MissingValue> ColumnSource::firstMissing() const {
    // Each column's first NaN, the columns on all cores; the first row of them wins, and
    // within it the first column.
    std::vector<const double*> all;
    // Pushed even when null, so that c matches the column numbers of badValueOf: labels 0, then
    // prices, then quantities.
    all.push_back(columns_.labels);
    all.insert(all.end(), columns_.prices.begin(), columns_.prices.end());
    all.insert(all.end(), columns_.quantities.begin(), columns_.quantities.end());
    const std::size_t rows = columns_.rows;
    // The value rows marks a column without a NaN.
    std::vector<std::size_t> first(all.size(), rows);
    core::forRowParts(all.size(), core::threadsForRows(all.size() * rows, 1 << 20),
                      [&](std::size_t, std::size_t from, std::size_t to) {
                          for (std::size_t c = from; c < to; ++c)
                              if (all[c])
                                  for (std::size_t r = 0; r < rows; ++r)
                                      if (std::isnan(all[c][r])) {
                                          first[c] = r;
                                          break;
                                      }
                      });
    std::optional<MissingValue> found;
    for (std::size_t c = 0; c < all.size(); ++c)
        if (first[c] < rows && (!found || first[c] < found->row))
            found = MissingValue{c, static_cast<std::size_t>(columns_.codes[first[c]]), first[c]};
    return found;
}

}  // namespace kavrel::engine
