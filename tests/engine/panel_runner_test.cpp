// The panel runner over columns: rows in any order grouped by their codes, each subject's
// row that of its rows analysed alone; the three rules of missing values, a missing id,
// faults in the source's rows; batches in order, the same rows on any number of threads;
// the progress and the interruption.
#include "engine/panel_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "core/thread_count.h"

namespace kavrel::engine {
namespace {

// Runs runPanel on small frames held in memory and compares what reaches a recording sink with the
// same rows analysed as a data set of their own. Each test fills a Frame row by row, sets the rule
// or limit it is about, and hands its columns, the settings and a fresh sink to the runner. A
// failure of the whole run comes back as the return value, empty on success, while one subject's
// fault travels with its row. A subject's code is also its index in the sink, which the expected
// values rely on.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// Each subject's CSV row and fault, the batches as the runner announced them.
class RecordingSink : public RowSink {
  public:
    std::vector<std::string> rows;
    std::vector<std::optional<SubjectFault>> faults;
    std::vector<std::pair<std::size_t, std::size_t>> begun, done;
    std::size_t delivered = 0;

    bool open(std::size_t subjects) override {
        // Sized once here and later written by subject index, so subjects may finish in any order;
        // a sink that was never opened keeps both vectors empty.
        rows.assign(subjects, "");
        faults.assign(subjects, std::nullopt);
        return true;
    }
    void rowsBegin(std::size_t first, std::size_t count, std::size_t parts) override {
        begun.emplace_back(first, count);
        // Part numbers start again with each batch, so the order check starts again from 0 as
        // well.
        lastOfPart.assign(parts, 0);
    }
    void row(SubjectRow& row) override {
        // Each subject writes its own element, so these two lines need no lock; the counter and
        // the order state below are shared between parts and do.
        rows[row.subject] = csvRow(row.cells);
        faults[row.subject] = row.fault;
        const std::lock_guard<std::mutex> hold(lock_);
        ++delivered;
        // A part's subjects in order.
        inOrder = inOrder && row.part < lastOfPart.size() && lastOfPart[row.part] <= row.subject;
        // Holds one past the subject just seen: after subject 5 the entry is 6, so a second 5 or
        // anything earlier clears inOrder, which then stays cleared.
        lastOfPart[row.part] = row.subject + 1;
    }
    bool inOrder = true;
    bool rowsDone(std::size_t first, std::size_t count) override {
        done.emplace_back(first, count);
        return true;
    }
    // Spells out each field, the kind as its number, so that a test can match the whole error cell
    // with one string.
    std::string faultText(const SubjectFault& fault) const override {
        return "fault " + std::to_string(static_cast<int>(fault.kind)) + " column " +
               std::to_string(fault.column) + " row " + std::to_string(fault.row) + " other " +
               std::to_string(fault.otherRow);
    }

  private:
    std::mutex lock_;
    std::vector<std::size_t> lastOfPart;
};

// A data frame of two goods in columns, each row's subject a code.
struct Frame {
    std::vector<double> p1, p2, q1, q2, labels;
    std::vector<std::int64_t> codes;

    void add(std::int64_t code, double label, double a, double b, double x, double y) {
        codes.push_back(code);
        labels.push_back(label);
        p1.push_back(a);
        p2.push_back(b);
        q1.push_back(x);
        q2.push_back(y);
    }
    // The result points into the frame's vectors, so the frame must outlive the run, and columns
    // taken before a further add may dangle. A null label pointer leaves the runner to number each
    // subject's observations from 1.
    PanelColumns columns(bool withLabels = true) const {
        return {codes.size(),
                {p1.data(), p2.data()},
                {q1.data(), q2.data()},
                withLabels ? labels.data() : nullptr,
                codes.data()};
    }
};

// The CSV row of rows `rows` of the frame analysed alone, as one data set.
std::string aloneRow(const Frame& f, const std::vector<std::size_t>& rows,
                     const MeasureRequest& request, bool numbered = false) {
    std::vector<double> prices, quantities, labels;
    for (std::size_t r : rows) {
        // The data set wants the goods of one row side by side, where the frame keeps a vector for
        // each good: rows 1 and 4 give p1, p2 of row 1, then p1, p2 of row 4.
        prices.insert(prices.end(), {f.p1[r], f.p2[r]});
        quantities.insert(quantities.end(), {f.q1[r], f.q2[r]});
        labels.push_back(numbered ? static_cast<double>(labels.size() + 1) : f.labels[r]);
    }
    const DataSet data{static_cast<std::ptrdiff_t>(rows.size()), 2, prices.data(),
                       quantities.data(), labels.data()};
    return csvRow(panelCells("", analyse(data, request, 1), request));
}

MeasureRequest someMeasures() {
    MeasureRequest request;
    request.ccei = request.houtmanMaks = request.moneyPump = true;
    return request;
}

// Three subjects whose rows are shuffled among one another.
Frame shuffled() {
    Frame f;
    // The tests name rows by position: subject 0 has rows 1, 4 and 6, subject 1 has rows 0, 2 and
    // 5, and subject 2 has row 3 alone. Reordering these lines changes the expected values below.
    f.add(1, 2001, 1, 2, 2, 1);
    f.add(0, 7, 1, 1, 3, 1);
    f.add(1, 2002, 2, 1, 1, 2);
    f.add(2, 5, 1, 3, 1, 1);
    f.add(0, 8, 2, 1, 1, 3);
    f.add(1, 2003, 1, 1, 2, 2);
    f.add(0, 9, 1, 2, 3, 2);
    return f;
}

TEST(PanelRunnerTest, RowsInAnyOrderAreGroupedByTheirCodes) {
    const Frame f = shuffled();
    PanelSettings settings{someMeasures()};
    for (bool withLabels : {true, false}) {
        SCOPED_TRACE(withLabels);
        RecordingSink sink;
        ASSERT_FALSE(runPanel(f.columns(withLabels), settings, sink));
        ASSERT_EQ(sink.rows.size(), 3u);
        EXPECT_EQ(sink.rows[0], aloneRow(f, {1, 4, 6}, settings.request, !withLabels));
        EXPECT_EQ(sink.rows[1], aloneRow(f, {0, 2, 5}, settings.request, !withLabels));
        EXPECT_EQ(sink.rows[2], aloneRow(f, {3}, settings.request, !withLabels));
        EXPECT_EQ(sink.begun, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 3}}));
        EXPECT_EQ(sink.done, sink.begun);
    }
}

TEST(PanelRunnerTest, MissingValuesFollowTheirRule) {
    Frame f = shuffled();
    f.q2[4] = kMissing;  // subject 0's second row, column 4 (the second quantity)
    f.p1[2] = kMissing;  // subject 1's second row, column 1
    PanelSettings settings{someMeasures()};

    RecordingSink refused;
    const auto failure = runPanel(f.columns(), settings, refused);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, PanelFailure::Kind::MissingValue);
    // Row 2 belongs to subject 1 and row 4 to subject 0, so a search subject by subject would name
    // row 4 instead.
    EXPECT_EQ(failure->missing.row, 2u);  // the first in the frame's order
    EXPECT_EQ(failure->missing.column, 1u);
    EXPECT_EQ(failure->missing.subject, 1u);
    EXPECT_TRUE(refused.rows.empty()) << "no row before the refusal";

    settings.missing = MissingRule::Drop;
    RecordingSink dropped;
    ASSERT_FALSE(runPanel(f.columns(), settings, dropped));
    // Only row 4 goes; rows 1 and 6 keep their own labels 7 and 9, and dropping a row is not
    // recorded as a fault.
    EXPECT_EQ(dropped.rows[0], aloneRow(f, {1, 6}, settings.request));
    EXPECT_EQ(dropped.rows[1], aloneRow(f, {0, 5}, settings.request));
    EXPECT_FALSE(dropped.faults[0]);

    settings.missing = MissingRule::Subject;
    RecordingSink faulted;
    ASSERT_FALSE(runPanel(f.columns(), settings, faulted));
    ASSERT_TRUE(faulted.faults[0] && faulted.faults[1]);
    EXPECT_EQ(faulted.faults[0]->kind, SubjectFault::Kind::Missing);
    // Columns count from 1, prices before quantities: p1, p2, q1, q2 are 1 to 4. Rows count from 0
    // in the whole frame, not within the subject.
    EXPECT_EQ(faulted.faults[0]->column, 4u);
    EXPECT_EQ(faulted.faults[0]->row, 4u);
    // The leading comma and the closing line feed pin the text to the last cell of the row.
    EXPECT_NE(faulted.rows[0].find(",fault 0 column 4 row 4 other 0\n"), std::string::npos)
        << faulted.rows[0];
    EXPECT_EQ(faulted.rows[2], aloneRow(f, {3}, settings.request));

    // An infinite value is a fault under every rule; a subject dropped whole has no
    // observations.
    f.p2[3] = INFINITY;
    // With row 2 already missing its first price, subject 1 now loses rows 0, 2 and 5, which is
    // all it has.
    f.p1[0] = f.p1[5] = kMissing;
    settings.missing = MissingRule::Drop;
    RecordingSink odd;
    ASSERT_FALSE(runPanel(f.columns(), settings, odd));
    EXPECT_EQ(odd.faults[2]->kind, SubjectFault::Kind::NotFinite);
    EXPECT_EQ(odd.faults[2]->column, 2u);
    EXPECT_EQ(odd.faults[2]->row, 3u);
    EXPECT_NE(odd.rows[1].find(",no observations\n"), std::string::npos) << odd.rows[1];
}

TEST(PanelRunnerTest, AMissingIdOrACostTooLargeIsNamedByItsRow) {
    Frame f = shuffled();
    f.codes[5] = -1;
    f.codes[6] = -1;
    RecordingSink sink;
    const auto failure = runPanel(f.columns(), PanelSettings{someMeasures()}, sink);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, PanelFailure::Kind::MissingId);
    // Rows 5 and 6 both lack an id; the earlier one is named.
    EXPECT_EQ(failure->row, 5u);

    Frame costly = shuffled();
    // Both values are finite, but their product of 1e600 is beyond a double. Every other pairing
    // within subject 0 stays finite, such as row 4's prices on row 1's bundle at about 3e300, so
    // just one pair of rows can be named.
    costly.p1[4] = 1e300;  // subject 0's second row: its prices times row 6's bundle
    costly.q1[6] = 1e300;
    RecordingSink cost;
    ASSERT_FALSE(runPanel(costly.columns(), PanelSettings{someMeasures()}, cost));
    ASSERT_TRUE(cost.faults[0]);
    EXPECT_EQ(cost.faults[0]->kind, SubjectFault::Kind::Cost);
    EXPECT_EQ(cost.faults[0]->row, 6u);       // the bundle's row
    EXPECT_EQ(cost.faults[0]->otherRow, 4u);  // the prices'
}

// Random subjects, every measure on a small budget, so that searches stop on their work.
Frame randomSubjects(std::size_t subjects, std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> price(1, 9), quantity(0, 9);
    Frame f;
    for (std::size_t s = 0; s < subjects; ++s)
        for (std::size_t i = 0; i < n; ++i)
            f.add(static_cast<std::int64_t>(s), static_cast<double>(i), price(random),
                  price(random), quantity(random), quantity(random));
    // The tests compare runs over one frame or count rows, never particular values, so the order
    // in which the arguments above draw from the generator does not matter.
    return f;
}

TEST(PanelRunnerTest, TheRowsAreTheSameOnAnyNumberOfThreads) {
    const Frame f = randomSubjects(40, 30, 3);
    PanelSettings settings{everyMeasure()};
    settings.request.draws = 20;
    // A limit counted in work stops a search at the same point on each run, which a clock would
    // not, so stopped searches can still be compared as text.
    settings.request.work = {2, 2, 2};
    std::vector<std::vector<std::string>> runs;
    for (std::size_t threads : {1, 3, 0}) {
        core::setThreadCount(threads);
        RecordingSink sink;
        ASSERT_FALSE(runPanel(f.columns(), settings, sink));
        runs.push_back(sink.rows);
    }
    // The thread count is set outside the settings and outlasts this test, so it is left at 0
    // whatever value the loop ends on.
    core::setThreadCount(0);
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_EQ(runs[2], runs[0]);
}

TEST(PanelRunnerTest, ManySubjectsComeInBatchesInOrderWithTheirProgress) {
    Frame f;
    // Ten subjects more than 65536, the size of a full batch, so a second, short batch must
    // follow: 65546 subjects come as 65536 and then 10.
    const std::size_t subjects = (std::size_t{1} << 16) + 10;
    for (std::size_t s = 0; s < subjects; ++s)
        f.add(static_cast<std::int64_t>(s), 1, 1, 2, 3, 4);
    PanelSettings settings{MeasureRequest{}};
    std::vector<std::size_t> reported;
    settings.progress = [&](std::size_t done, std::size_t all) {
        EXPECT_EQ(all, subjects);
        // Appended without a lock, so this relies on the runner making its progress calls one at a
        // time.
        reported.push_back(done);
    };
    RecordingSink sink;
    ASSERT_FALSE(runPanel(f.columns(), settings, sink));
    const std::vector<std::pair<std::size_t, std::size_t>> batches{{0, 1 << 16}, {1 << 16, 10}};
    EXPECT_EQ(sink.begun, batches);
    EXPECT_EQ(sink.done, batches);
    EXPECT_EQ(sink.delivered, subjects);
    EXPECT_TRUE(sink.inOrder);
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(reported.back(), subjects);
}

TEST(PanelRunnerTest, AnInterruptionStopsTheRunWithinAMoment) {
    const Frame f = randomSubjects(3000, 40, 5);
    PanelSettings settings{everyMeasure()};
    const auto start = std::chrono::steady_clock::now();
    int looks = 0;
    // Says yes from the third look onwards, so the run is already past its first checks when it is
    // told to stop.
    settings.interrupted = [&] { return ++looks >= 3; };
    RecordingSink sink;
    const auto failure = runPanel(f.columns(), settings, sink);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, PanelFailure::Kind::Interrupted);
    EXPECT_LT(seconds, 2.0);
    EXPECT_LT(sink.delivered, 3000u);
    // 3000 subjects fit in a single batch, so the interrupted batch must never be announced as
    // done.
    EXPECT_TRUE(sink.done.empty());
}

}  // namespace
}  // namespace kavrel::engine
