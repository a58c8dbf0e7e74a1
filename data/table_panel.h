// A table with a column of subject ids as a panel: each run of consecutive rows with one
// id is a subject, as each run of lines of a panel file is (data/panel_file.h), its
// observations in the table's order; its errors and warnings name the table's lines. A
// missing cell is a NaN in its subject's values, as a panel file's missing field is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/panel.h"
#include "data/table_file.h"

namespace kavrel::data {

class TablePanel final : public Panel {
  public:
    std::size_t subjects() const override { return runs_.size(); }
    // Subject k, its id into the table's ids. A subject has an error, and no observations,
    // when the cost of one of its bundles at one of its prices is beyond the range of a
    // double.
    PanelSubject subject(std::size_t k) const override;
    std::ptrdiff_t goods() const override { return table_.goods; }
    // The subjects whose rows are not consecutive (each run of them is a subject of its own).
    const std::vector<std::string>& warnings() const override { return warnings_; }
    // The table's missing cells, NaN among the subjects' values (a table read with
    // MissingCellRule::Kept), and what its messages call the place of a row ("line", "row").
    const MissingCells& missing() const { return table_.missing; }
    std::string_view lineWord() const { return table_.lineWord; }

  private:
    friend std::variant<TablePanel, TableError> tablePanel(Table table,
                                                           const std::string& subjectColumn);
    explicit TablePanel(Table table);

    // A subject's rows: `count` from `first`.
    struct Run {
        std::size_t first = 0;
        std::size_t count = 0;
    };

    Table table_;
    std::vector<Run> runs_;
    std::vector<std::string> warnings_;
};

// The panel of a table read with its subject column `subjectColumn` (TableColumns::subject),
// or why its ids cannot make one: an empty id names no subject.
std::variant<TablePanel, TableError> tablePanel(Table table, const std::string& subjectColumn);

}  // namespace kavrel::data
