// The panel's table read back as a CSV reader reads it: every row, error rows included,
// has the header's fields; each cell's kind is its column's; ids that need quoting are
// quoted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/panel_table.h"
#include "engine/subject.h"

namespace kavrel::engine {
namespace {

// The records of a CSV text (RFC 4180: quoted fields may hold commas, quotes doubled,
// line feeds).
std::vector<std::vector<std::string>> readCsv(const std::string& text) {
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        std::string& field = records.back().back();
        if (quoted) {
            if (c == '"' && k + 1 < text.size() && text[k + 1] == '"')
                field += text[++k];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().emplace_back();
        } else if (c == '\n') {
            records.emplace_back(1);
        } else {
            field += c;
        }
    }
    if (records.back().size() == 1 && records.back()[0].empty())
        records.pop_back();
    return records;
}

TEST(PanelTableTest, EveryRowHasTheHeadersFieldsAndItsColumnsKinds) {
    MeasureRequest request = everyMeasure();
    request.draws = 50;
    request.efficiency = 0.99;
    // Four observations of two goods, with GARP violations.
    const std::vector<double> prices = {1, 2, 2, 1, 1, 1, 3, 1};
    const std::vector<double> quantities = {2, 1, 1, 2, 2, 2, 1, 3};
    const std::vector<double> labels = {1, 2, 3, 4};
    const DataSet data{4, 2, prices.data(), quantities.data(), labels.data()};
    const AnalysisResult analysed = analyse(data, request, 1);
    ASSERT_TRUE(analysed.analysis) << analysed.error;
    const AnalysisResult failed{std::nullopt, "line 7: 3 numbers after the subject id, 5 expected"};
    const AnalysisResult empty = analyse({}, request);

    const std::vector<Column> columns = panelColumns(request);
    std::string csv = csvHeader(request);
    const std::vector<std::pair<std::string, const AnalysisResult*>> rows = {
        {"plain", &analysed},
        {"with, comma and \"quote\"", &analysed},
        {"bad", &failed},
        {"none", &empty}};
    for (const auto& [id, result] : rows) {
        const std::vector<Cell> cells = panelCells(id, *result, request);
        ASSERT_EQ(cells.size(), columns.size()) << id;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            if (cells[k].kind == Cell::Kind::Empty)
                continue;
            const auto expected = static_cast<int>(columns[k].kind) + 1;  // Kind has Empty first
            EXPECT_EQ(static_cast<int>(cells[k].kind), expected) << id << " " << columns[k].name;
        }
        csv += csvRow(cells);
    }
    const auto records = readCsv(csv);
    ASSERT_EQ(records.size(), rows.size() + 1);
    for (std::size_t r = 0; r < records.size(); ++r)
        EXPECT_EQ(records[r].size(), columns.size()) << "record " << r;
    EXPECT_EQ(records[0].front(), "subject");
    EXPECT_EQ(records[0].back(), "error");
    EXPECT_EQ(records[2][0], "with, comma and \"quote\"");
    EXPECT_EQ(records[1].back(), "");
    EXPECT_EQ(records[3].back(), failed.error);
    EXPECT_EQ(records[4].back(), kNoObservations);
    for (std::size_t k = 1; k + 1 < columns.size(); ++k) {
        EXPECT_EQ(records[3][k], "") << columns[k].name;
        EXPECT_EQ(records[2][k], records[1][k]) << columns[k].name;
    }
}

// A search the clock stopped is the one result that may differ between runs: its row
// says so in the error column; a search the work limit stopped is an ordinary row.
TEST(PanelTableTest, ARowNamesTheSearchesTheClockStopped) {
    MeasureRequest request;
    request.varian = request.moneyPump = true;
    AnalysisResult result{Analysis{}, {}};
    result.analysis->observations = 3;
    result.analysis->measures.varian = MeasureValues::Varian{0.1, {}, false, measures::Stopped::Time};
    result.analysis->measures.moneyPump =
        MeasureValues::MoneyPump{true, 0.1, 0.2, false, measures::Stopped::Work};
    EXPECT_EQ(panelCells("a", result, request).back().text, "varian: stopped by the time limit");
    result.analysis->measures.varian->stopped = measures::Stopped::Work;
    EXPECT_EQ(panelCells("a", result, request).back().text, "");
}

// The money pump's cells hold its least and largest shares whenever they are defined,
// proven or the best found within the work; only an undefined index leaves them empty.
TEST(PanelTableTest, TheMoneyPumpCellsAreEmptyOnlyWhereTheIndexIsUndefined) {
    MeasureRequest request;
    request.moneyPump = true;
    const std::vector<Column> columns = panelColumns(request);
    auto at = [&](const std::string& name) {
        for (std::size_t k = 0; k < columns.size(); ++k)
            if (columns[k].name == name)
                return k;
        ADD_FAILURE() << "no column " << name;
        return std::size_t{0};
    };
    using measures::Stopped;
    struct Case {
        MeasureValues::MoneyPump pump;
        const char *min, *max, *exact;
        Cell::Kind kind;
    } cases[] = {
        {{true, 0.125, 0.25, true, Stopped::No}, "0.125", "0.25", "true", Cell::Kind::Real},
        {{true, 0.125, 0.25, false, Stopped::Work}, "0.125", "0.25", "false", Cell::Kind::Real},
        {{true, 0, 0, true, Stopped::No}, "0", "0", "true", Cell::Kind::Real},
        {{false, 0, 0, true, Stopped::No}, "", "", "true", Cell::Kind::Real},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("defined ") + (c.pump.defined ? "yes" : "no") + ", exact " +
                     (c.pump.exact ? "yes" : "no"));
        AnalysisResult result{Analysis{}, {}};
        result.analysis->observations = 3;
        result.analysis->measures.moneyPump = c.pump;
        const std::vector<Cell> cells = panelCells("a", result, request);
        ASSERT_EQ(cells.size(), columns.size());
        EXPECT_EQ(cells[at("mpi_min")].text, c.min);
        EXPECT_EQ(cells[at("mpi_max")].text, c.max);
        EXPECT_EQ(cells[at("mpi_exact")].text, c.exact);
        EXPECT_EQ(cells[at("mpi_min")].kind, c.kind);
        if (c.pump.defined) {
            EXPECT_EQ(cells[at("mpi_min")].real, c.pump.min);
            EXPECT_EQ(cells[at("mpi_max")].real, c.pump.max);
        }
        const auto records = readCsv(csvRow(cells));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0][at("mpi_min")], c.min);
        EXPECT_EQ(records[0][at("mpi_max")], c.max);
    }
}

}  // namespace
}  // namespace kavrel::engine
