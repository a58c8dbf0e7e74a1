// A table's rows as a panel, against the panel file of the same rows: the same subjects,
// errors and warnings, each naming the lines where the rows stand.
#include "data/table_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "core/number_text.h"
#include "data/panel_file.h"

namespace kavrel::data {
namespace {

const TableColumns kColumns{"t", {"p1", "p2"}, {"q1", "q2"}, "id"};

TablePanel panelOf(const std::string& csv) {
    auto table = readTable(csv, TableFormat::Csv, kColumns, MissingCellRule::Kept);
    EXPECT_TRUE(std::holds_alternative<Table>(table)) << std::get<TableError>(table).text;
    auto panel = tablePanel(std::get<Table>(std::move(table)), kColumns.subject);
    EXPECT_TRUE(std::holds_alternative<TablePanel>(panel));
    return std::get<TablePanel>(std::move(panel));
}

// Equal values, a NaN (missing) equal to a NaN.
void expectSameValues(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_TRUE(std::isnan(want[k]) ? std::isnan(got[k]) : got[k] == want[k])
            << k << ": " << got[k] << " for " << want[k];
}

// Random panels: ids of a few letters, in runs that come again, some rows far apart (empty
// lines between), some values so large that a subject's costs are not finite (which the
// panel runner refuses by the lines the subjects name), some missing (an empty cell, NA or
// nan in the table; NA or nan in the file), the first of them named alike.
TEST(TablePanel, GivesThePanelFilesSubjectsOfTheSameRows) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> letter(0, 4), run(1, 4), chance(0, 19);
    std::uniform_real_distribution<double> value(0.01, 100);
    std::size_t warnings = 0, missing = 0;  // the trials reach some of each
    for (int trial = 0; trial < 30; ++trial) {
        SCOPED_TRACE(trial);
        std::string csv = "id,t,p1,p2,q1,q2\n", text = "id t p1 p2 q1 q2\n";
        for (int rows = 0; rows < 60;) {
            const std::string id(1 + static_cast<std::size_t>(letter(random)) % 2,
                                 static_cast<char>('a' + letter(random)));
            for (int k = run(random); k > 0; --k, ++rows) {
                if (chance(random) == 0) {
                    csv += "\n";
                    text += "\n";
                }
                csv += id;
                text += id;
                // The label, then the prices and quantities.
                for (int cell = 0; cell < 5; ++cell) {
                    const int odd = chance(random);
                    std::string number = cell == 0  ? std::to_string(rows)
                                         : odd == 0 ? "1e300"
                                                    : core::format("%.17g", value(random));
                    std::string written = number;
                    if (odd == 1) {
                        const char* missing[] = {"", "NA", "nan", "NaN"};
                        written = missing[letter(random) % 4];
                        number = written.empty() ? "NA" : written;
                    }
                    csv += "," + written;
                    text += " " + number;
                }
                csv += "\n";
                text += "\n";
            }
        }
        const TablePanel table = panelOf(csv);
        const PanelFile file(text, 1, 2);
        EXPECT_EQ(table.goods(), 2);
        EXPECT_EQ(table.warnings(), file.warnings());
        warnings += file.warnings().size();
        ASSERT_EQ(table.subjects(), file.subjects());
        for (std::size_t k = 0; k < file.subjects(); ++k) {
            const PanelSubject a = table.subject(k), b = file.subject(k);
            EXPECT_EQ(a.id, b.id);
            expectSameValues(a.labels, b.labels);
            expectSameValues(a.prices, b.prices);
            expectSameValues(a.quantities, b.quantities);
            EXPECT_EQ(a.lines, b.lines);
            EXPECT_EQ(a.error, b.error);
        }
        const MissingCells& m = table.missing();
        const PanelFile::MissingField& f = file.missing();
        EXPECT_EQ(m.count, f.count);
        missing += m.count;
        if (m.count > 0 && f.count > 0) {
            EXPECT_EQ(static_cast<std::size_t>(m.line), f.line);
            EXPECT_EQ(m.column, f.field - 2);  // the id is the file's field 1
            EXPECT_EQ(m.subject, f.id);
            EXPECT_EQ(m.text.empty() ? "NA" : m.text, f.text);
        }
    }
    EXPECT_GT(warnings, 0u);
    EXPECT_GT(missing, 0u);
}

TEST(TablePanel, AnEmptyIdIsRefusedWithItsLine) {
    auto table =
        readTable("id,t,p1,p2,q1,q2\na,1,1,2,3,4\n\n\"\",2,1,2,3,4\n", TableFormat::Csv, kColumns);
    ASSERT_TRUE(std::holds_alternative<Table>(table));
    auto panel = tablePanel(std::get<Table>(std::move(table)), "id");
    ASSERT_TRUE(std::holds_alternative<TableError>(panel));
    EXPECT_EQ(std::get<TableError>(panel).text,
              "line 4, column 'id': the subject id is empty: each row names its subject");
}

}  // namespace
}  // namespace kavrel::data
