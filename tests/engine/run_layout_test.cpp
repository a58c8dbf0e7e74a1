// The one layout of a run: the batch's view (the tests' values, read over the expenditure
// matrix and the labels) and the bindings' view (an analysis's details) lay out the same
// members in both forms; the measures' lines read as the text output has always read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/bit_relation.h"
#include "core/expenditure.h"
#include "engine/run_layout.h"
#include "engine/show.h"
#include "engine/subject.h"
#include "tests/analysis/plain_run.h"

namespace kavrel::engine {
namespace {

// Every member as a line "path:kind=value", a table's rows and a list's entries one a
// line, so that two layouts compare as texts. Given the observations' labels, a value
// laid out as a label reads as the observation's position among them ("#k").
class LinesSink : public RunSink {
  public:
    explicit LinesSink(const std::vector<double>* labels = nullptr) : labels_(labels) {}
    std::string lines;
    void open(const char* key) override { path_.push_back(key ? key : ""); }
    void close() override { path_.pop_back(); }
    void number(const char* key, double value) override { add(key, "number", real(value)); }
    void integer(const char* key, std::int64_t value) override {
        add(key, "integer", std::to_string(value));
    }
    void natural(const char* key, std::uint64_t value) override {
        add(key, "natural", std::to_string(value));
    }
    void boolean(const char* key, bool value) override {
        add(key, "boolean", value ? "true" : "false");
    }
    void text(const char* key, const std::string& value) override { add(key, "text", value); }
    void numbers(const char* key, const std::vector<double>& values) override {
        for (double v : values)
            add(key, "numbers", real(v));
    }
    void labels(const char* key, const std::vector<double>& values) override {
        for (double v : values)
            add(key, "labels", label(v));
    }
    void count(const char* key, double value) override { add(key, "count", real(value)); }
    void table(const char* key, const PairTable& table) override {
        const std::size_t width = table.columns().size();
        std::vector<double> rows(table.rows() * width);
        table.fill(0, table.rows(), rows.data());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const TableColumn& column = table.columns()[k % width];
            add(key, column.name,
                column.kind == TableColumn::Label ? label(rows[k]) : real(rows[k]));
        }
    }
    void entries(const char* key, const platform::EntryStore& entries) override {
        for (std::string_view entry : entries)
            add(key, "entry", std::string(entry));
    }

  private:
    std::string label(double value) const {
        if (!labels_)
            return real(value);
        const auto at = std::find(labels_->begin(), labels_->end(), value);
        return at == labels_->end() ? "not a label " + real(value)
                                    : "#" + std::to_string(at - labels_->begin());
    }
    static std::string real(double value) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", value);
        return text;
    }
    void add(const char* key, const char* kind, const std::string& value) {
        for (const std::string& part : path_)
            lines.append(part).append(".");
        lines.append(key).append(":").append(kind).append("=").append(value).append("\n");
    }
    std::vector<std::string> path_;
    const std::vector<double>* labels_;
};

std::string laidOut(const RunView& run, RunForm form, const std::vector<double>* labels = nullptr) {
    LinesSink sink(labels);
    describeRun(run, form, sink);
    return sink.lines;
}

TEST(RunLayoutTest, TheTestsValuesAndAnAnalysisLayOutTheSameRun) {
    std::mt19937 random(20270103);
    MeasureRequest request;
    request.ccei = request.moneyPump = true;
    int withLists = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const testing::RandomData d = testing::randomData(random, 1, 9);
        const auto n = static_cast<std::ptrdiff_t>(d.n);
        std::vector<double> labels(static_cast<std::size_t>(n));
        for (std::ptrdiff_t i = 0; i < n; ++i)
            labels[static_cast<std::size_t>(i)] = 1990.5 + 2 * static_cast<double>(i);
        const AnalysisResult full = analyseFully(
            {n, d.goods, d.prices.data(), d.quantities.data(), labels.data()}, request);
        ASSERT_TRUE(full.analysis) << full.error;
        const Analysis& a = *full.analysis;

        // The tests as Begin runs them over the state's blocks.
        core::Matrix cost, efficiencies;
        ASSERT_TRUE(cost.obtain(static_cast<std::size_t>(n * n)));
        ASSERT_TRUE(efficiencies.obtain(static_cast<std::size_t>(n)));
        core::fillExpenditures(d.prices.data(), d.goods, d.quantities.data(), d.goods, n, d.goods,
                               cost, n);
        core::BitRelation relation(static_cast<std::size_t>(n));
        const TestValues tests =
            runTests({cost, n, n, n, static_cast<double>(n), relation, efficiencies});
        RunView batch = viewOf(tests, {&cost, n, labels.data(), 1}, static_cast<double>(n));
        batch.statistics = a.details->statistics;
        batch.measures = a.measures;

        SCOPED_TRACE(trial);
        const RunView bindings = viewOf(a);
        for (RunForm form : {RunForm::Json, RunForm::Values})
            EXPECT_EQ(laidOut(batch, form), laidOut(bindings, form));
        withLists += a.warpViolations > 0 && a.garpViolations > 0;
    }
    EXPECT_GT(withLists, 20);
}

// Every value that names an observation says so (a label, not a number): a front end
// that shows labels of its own, as Python does, relies on it. One data set under two sets
// of labels lays out the same run once each label reads as its observation's position,
// and nothing else differs.
TEST(RunLayoutTest, EveryLabelIsLaidOutAsALabel) {
    std::mt19937 random(20270104);
    MeasureRequest request = everyMeasure();
    request.draws = 20;
    int named = 0;
    for (int trial = 0; trial < 40; ++trial) {
        const testing::RandomData d = testing::randomData(random, 2, 8);
        const auto n = static_cast<std::ptrdiff_t>(d.n);
        std::vector<double> years, others;
        for (int i = 0; i < d.n; ++i) {
            years.push_back(1990.5 + 2 * i);
            others.push_back(-7 - 3 * i);
        }
        auto run = [&](const std::vector<double>& labels) {
            return analyseFully({n, d.goods, d.prices.data(), d.quantities.data(), labels.data()},
                                request);
        };
        const AnalysisResult first = run(years), second = run(others);
        ASSERT_TRUE(first.analysis && second.analysis);
        SCOPED_TRACE(trial);
        for (RunForm form : {RunForm::Json, RunForm::Values}) {
            const std::string laid = laidOut(viewOf(*first.analysis), form, &years);
            EXPECT_EQ(laid, laidOut(viewOf(*second.analysis), form, &others));
            EXPECT_EQ(laid.find("not a label"), std::string::npos);
        }
        const MeasureValues& m = first.analysis->measures;
        named += first.analysis->warpViolations > 0 && first.analysis->garpViolations > 0 &&
                 m.houtmanMaks && !m.houtmanMaks->dropped.empty();
    }
    EXPECT_GT(named, 5);  // runs in which every list of labels holds some
}

// An analysis without its details has no lists to lay out: no view of it is made.
TEST(RunLayoutTest, AViewNeedsTheAnalysisDetails) {
    const double prices[] = {1, 2}, quantities[] = {3, 4}, labels[] = {1};
    const AnalysisResult result = analyse({1, 2, prices, quantities, labels}, {});
    ASSERT_TRUE(result.analysis);
    EXPECT_THROW(viewOf(*result.analysis), std::invalid_argument);
}

TEST(MeasureLinesTest, ReadAsTheTextOutputReadsThem) {
    using Stopped = measures::Stopped;
    struct Case {
        MeasureValues values;
        std::vector<std::string> lines;
    };
    auto with = [](auto&& fill) {
        MeasureValues m;
        fill(m);
        return m;
    };
    const Case cases[] = {
        {with([](MeasureValues& m) {
             m.ccei = 0.95;
             m.cceiWarp = 1;
             m.cceiSarp = 0.9;
             m.sarpViolations = 3;
         }),
         {"Critical cost efficiency index: GARP 0.95, WARP 1, SARP 0.9", "SARP violations: 3"}},
        {with([](MeasureValues& m) {
             m.houtmanMaks = {11, {1, 2.5}, false, Stopped::Time, {}};
         }),
         {"Houtman-Maks index: 11 observations kept, dropped 1 2.5 (not proven best within the "
          "time limit)"}},
        {with([](MeasureValues& m) {
             m.houtmanMaks = {4, {}, true, Stopped::No, {}};
             m.varian = {0.125, {1, 0.875}, false, Stopped::Work, {}};
         }),
         {"Houtman-Maks index: 4 observations kept",
          "Varian's index: 0.125 (not proven best within the work limit)"}},
        {with([](MeasureValues& m) {
             m.varian = {0, {}, false, Stopped::Failed, "no answer"};
         }),
         {"Varian's index: 0 (not proven best: the solver failed)"}},
        {with([](MeasureValues& m) {
             m.moneyPump = {true, 0.05, 0.2, true, Stopped::No};
         }),
         {"Money pump index: least 0.05, largest 0.2 of a violating cycle's spending"}},
        {with([](MeasureValues& m) {
             m.moneyPump = {true, 0.05, 0.2, false, Stopped::Time};
         }),
         {"Money pump index: least 0.05, largest 0.2 of a violating cycle's spending (the least "
          "not proven within the time limit)"}},
        {with([](MeasureValues& m) {
             m.moneyPump = {false, 0, 0, true, Stopped::No};
         }),
         {"Money pump index: undefined (an observation among those that violate GARP spends "
          "nothing)"}},
        {with([](MeasureValues& m) {
             m.power = measures::Power{0.775, 40, std::numeric_limits<std::uint64_t>::max(),
                                       0.06602556323122129, -0.225};
             m.atEfficiency = {0.999, {1, 2, 3}};
         }),
         {"Bronars' power: 0.775 (standard error 0.06602556323122129, 40 draws, seed "
          "18446744073709551615)",
          "Predictive success: -0.225", "At efficiency 0.999: GARP 1, SARP 2, WARP 3 violations"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(measureLines(c.values), c.lines);
}

// The money pump's values as the JSON holds them: the shares found whenever they are
// defined, proven or not, and undefined (NaN, the JSON's null) only where they mean
// nothing.
TEST(MeasureValuesTest, TheMoneyPumpsSharesAreUndefinedOnlyWhereTheyMeanNothing) {
    using Stopped = measures::Stopped;
    struct Case {
        MeasureValues::MoneyPump pump;
        const char* lines;
    } cases[] = {
        {{true, 0.125, 0.25, true, Stopped::No},
         "mpi.min:number=0.125\nmpi.max:number=0.25\nmpi.exact:boolean=true\n"},
        {{true, 0.125, 0.25, false, Stopped::Work},
         "mpi.min:number=0.125\nmpi.max:number=0.25\nmpi.exact:boolean=false\n"},
        {{false, 0, 0, true, Stopped::No},
         "mpi.min:number=nan\nmpi.max:number=nan\nmpi.exact:boolean=true\n"},
    };
    for (const Case& c : cases) {
        MeasureValues m;
        m.moneyPump = c.pump;
        LinesSink sink;
        describeMeasures(m, sink);
        EXPECT_NE(sink.lines.find(c.lines), std::string::npos) << sink.lines;
    }
}

}  // namespace
}  // namespace kavrel::engine
