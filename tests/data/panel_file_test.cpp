// The panel file: small texts and the subjects, errors and warnings they give; a text of
// several parts numbered line by line; the file mapped or read.
#include "data/panel_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "data/fields.h"
#include "tests/support/test_files.h"

namespace kavrel::data {
namespace {

// What a subject holds, as a test writes it.
struct Expected {
    // One label for each observation, while prices and quantities are flat, line after line: with
    // two goods, observation i has its prices at 2i and 2i + 1. A subject with an error holds no
    // numbers at all.
    std::string id;
    std::vector<double> labels, prices, quantities;
    std::string error;
};

void expectSubjects(const PanelFile& file, const std::vector<Expected>& subjects) {
    // Keeps the calls of subject(k) within range. ASSERT leaves only this helper, so the caller's
    // check of the warnings still runs.
    ASSERT_EQ(file.subjects(), subjects.size());
    for (std::size_t k = 0; k < subjects.size(); ++k) {
        SCOPED_TRACE(k);
        const PanelSubject s = file.subject(k);
        EXPECT_EQ(s.id, subjects[k].id);
        // Vectors are compared with ==, under which a NaN differs from itself. Subjects with
        // missing values therefore can't be checked here and have a test of their own with isnan.
        EXPECT_EQ(s.labels, subjects[k].labels);
        EXPECT_EQ(s.prices, subjects[k].prices);
        EXPECT_EQ(s.quantities, subjects[k].quantities);
        EXPECT_EQ(s.error, subjects[k].error);
        EXPECT_EQ(s.observations(), static_cast<std::ptrdiff_t>(subjects[k].labels.size()));
    }
}

// For one good, the third argument of PanelFile: a label, 1 price and 1 quantity make 3. In
// general it is 1 + 2 * goods, so two goods expect 5.
const std::string kCounts =
    " numbers after the subject id, 3 expected (a label, the prices, the quantities)";

TEST(PanelFile, SmallTextsGiveTheirSubjectsErrorsAndWarnings) {
    struct Case {
        const char* name;
        std::string text;
        int skip;
        std::vector<Expected> subjects;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"empty", "", 0, {}, {}},
        {"header only", "subject year p q\n", 1, {}, {}},
        {"header only, no line end", "subject year p q", 1, {}, {}},
        {"more header lines than the file", "h\n", 3, {}, {}},
        {"only empty lines", "\n \n,\t\r\n", 0, {}, {}},
        {"two subjects",
         "id t p q\na 1 2 3\na 2 3 4\nb 1 5 6",
         1,
         {{"a", {1, 2}, {2, 3}, {3, 4}, ""}, {"b", {1}, {5}, {6}, ""}},
         {}},
        {"separators and CR LF",
         "a,1,2,3\r\n\tb , 1\t2 3 \r\n",
         0,
         {{"a", {1}, {2}, {3}, ""}, {"b", {1}, {2}, {3}, ""}},
         {}},
        {"lines not consecutive",
         "a 1 2 3\nb 1 2 3\na 2 2 3\nb 2 2 3\n",
         0,
         {{"a", {1}, {2}, {3}, ""},
          {"b", {1}, {2}, {3}, ""},
          {"a", {2}, {2}, {3}, ""},
          {"b", {2}, {2}, {3}, ""}},
         {"subject 'a' has lines that are not consecutive (from line 1, and again from line 3): "
          "each run of its lines is analysed as a subject of its own",
          "subject 'b' has lines that are not consecutive (from line 2, and again from line 4): "
          "each run of its lines is analysed as a subject of its own"}},
        {"too many numbers, counted from the top of the file",
         "header\n\na 1 2 3\na 1 2 3 4\nb 1 2\nc 1 2 3\n",
         1,
         {{"a", {}, {}, {}, "line 4: 4" + kCounts},
          {"b", {}, {}, {}, "line 5: 2" + kCounts},
          {"c", {1}, {2}, {3}, ""}},
         {}},
        {"an id alone", "a\n", 0, {{"a", {}, {}, {}, "line 1: 0" + kCounts}}, {}},
        {"fields that are not numbers",
         "a 1 x 3\na 2 3 4kg\nb inf 1 1\n",
         0,
         {{"a", {1, 2}, {0, 3}, {3, 4}, ""}, {"b", {0}, {1}, {1}, ""}},
         {"Line 1, field 3: 'x' is not a number and was read as 0 (3 such fields)"}},
        {"a byte-order mark is no part of the first id",
         "\xEF\xBB\xBFs0 1 2 3\ns0 2 3 4\ns1 1 1 1\n",
         0,
         {{"s0", {1, 2}, {2, 3}, {3, 4}, ""}, {"s1", {1}, {1}, {1}, ""}},
         {}},
        {"a byte-order mark before a header, on a line read the plain way",
         "\xEF\xBB\xBFid t p q\ns0 1 2 3\ns0 2 3 4kg\n",
         1,
         {{"s0", {1, 2}, {2, 3}, {3, 4}, ""}},
         {"Line 3, field 4: '4kg' is not a number and was read as 4 (1 such field)"}},
        {"a byte-order mark alone", "\xEF\xBB\xBF", 0, {}, {}},
        {"a number beyond a double",
         "a 1 1e309 3\nb 1 2 3\n",
         0,
         {{"a", {}, {}, {}, "line 1: a number is too large (the largest is about 1.8e308)"},
          {"b", {1}, {2}, {3}, ""}},
         {}},
        {"costs beyond a double are the analysis's to find",
         "a 1 1e300 1e-300\na 2 1 1e300\nb 1 1e308 1e308\n",
         0,
         {{"a", {1, 2}, {1e300, 1}, {1e-300, 1e300}, ""}, {"b", {1}, {1e308}, {1e308}, ""}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PanelFile file(c.text, c.skip, 1);
        expectSubjects(file, c.subjects);
        EXPECT_EQ(file.warnings(), c.warnings);
    }
}

// A missing value (NA, nan in any case) among a line's label, prices and quantities is a
// NaN in its subject, counted beside the fields that are not numbers, the first named;
// as an id, or after the quantities, it is what any text is there.
TEST(PanelFile, MissingValuesAreNaNsAndTheFirstIsNamed) {
    const PanelFile file("h\na 1 2 3\na NA 2 3\nNA 1 nan x\nb 1 NaN NAN\nc 1 2 3 NA\nc 1 2 na\n", 1,
                         1);
    ASSERT_EQ(file.subjects(), 4u);
    const PanelSubject a = file.subject(0);
    EXPECT_EQ(a.lines, (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(a.prices, (std::vector<double>{2, 2}));
    ASSERT_EQ(a.labels.size(), 2u);
    EXPECT_TRUE(std::isnan(a.labels[1]));
    const PanelSubject na = file.subject(1);
    EXPECT_EQ(na.id, "NA");
    EXPECT_TRUE(std::isnan(na.prices.at(0)));
    // Text that is no number becomes 0, unlike the missing price beside it, which stays a NaN.
    EXPECT_EQ(na.quantities, std::vector<double>{0});
    const PanelSubject b = file.subject(2);
    EXPECT_TRUE(std::isnan(b.prices.at(0)) && std::isnan(b.quantities.at(0)));
    // A missing value after the quantities still counts as a field, so the line has 4 where 3 are
    // expected.
    EXPECT_EQ(file.subject(3).error, "line 6: 4" + kCounts);
    const PanelFile::MissingField& m = file.missing();
    EXPECT_EQ(m.count, 4u);
    EXPECT_EQ(m.line, 3u);
    EXPECT_EQ(m.field, 2u);
    EXPECT_EQ(m.id, "a");
    EXPECT_EQ(m.text, "NA");
    EXPECT_EQ(file.warnings(),
              std::vector<std::string>{"Line 4, field 4: 'x' is not a number and was read as 0 "
                                       "(3 such fields)"});
    EXPECT_EQ(PanelFile("a 1 2 3\n", 0, 1).missing().count, 0u);
}

TEST(PanelFile, NamesTenScatteredSubjectsAndCountsTheRest) {
    std::string text;
    // The second round repeats all 12 ids, so each id has two runs of one line: 24 subjects, 12 of
    // them scattered. Ten are named and one more warning counts the other 12 - 10 = 2.
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 12; ++k)
            text += "s" + std::to_string(k) + " 1 2 3\n";
    const PanelFile file(text, 0, 1);
    EXPECT_EQ(file.subjects(), 24u);
    ASSERT_EQ(file.warnings().size(), 11u);
    EXPECT_EQ(file.warnings()[0].substr(0, 60),
              "subject 's0' has lines that are not consecutive (from line 1");
    EXPECT_NE(file.warnings()[9].find("'s9'"), std::string::npos);
    EXPECT_EQ(file.warnings()[10], "2 more subjects have lines that are not consecutive");
}

// A text of several parts (about 4 MB each): subjects that run across a part's end, and
// lines numbered on from part to part.
TEST(PanelFile, ATextOfSeveralPartsIsNumberedLineByLine) {
    const std::size_t kLines = 150000;  // about 5.7 MB
    std::string text = "subject t p1 p2 q1 q2\n";
    // Three lines to a subject, with labels 0, 1, 2. The last quantity is k itself, so a line that
    // is lost, doubled or put in the wrong place changes a value.
    for (std::size_t k = 0; k < kLines; ++k)
        text += core::format("subject%06zu %zu 1.25 2.5 3.75 %zu\n", k / 3, k % 3, k);
    text += "last 1 2 3 4 x 6\n";
    ASSERT_GT(text.size(), 5u << 20);
    // The second part begins after the line that holds its 4 MB of data, within a subject.
    const std::size_t data = text.find('\n') + 1;
    // The search starts at the last byte of the first 4 MB, so a line break exactly there ends the
    // part, and otherwise the part runs on to the end of the line it is in.
    const std::size_t end = text.find('\n', data + (4u << 20) - 1) + 1;
    // Guards the test itself: if the first part held a multiple of 3 lines, the border would fall
    // between two subjects and no run would cross it.
    ASSERT_NE(std::count(text.begin() + data, text.begin() + end, '\n') % 3, 0);
    const PanelFile file(text, 1, 2);
    ASSERT_EQ(file.subjects(), kLines / 3 + 1);
    // Counts the failures instead of checking each of the 50000 subjects with its own EXPECT,
    // which could flood the output.
    long wrong = 0;
    for (std::size_t s = 0; s < kLines / 3; ++s) {
        const PanelSubject subject = file.subject(s);
        // Subject s begins at line k = 3s, and k is the second quantity of that line. The values
        // are small whole numbers, which a double holds exactly, so == is sound.
        const double first = static_cast<double>(3 * s);
        wrong += subject.labels != std::vector<double>{0, 1, 2} ||
                 subject.quantities !=
                     std::vector<double>{3.75, first, 3.75, first + 1, 3.75, first + 2} ||
                 !subject.error.empty();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(file.subject(kLines / 3).error,
              "line " + std::to_string(kLines + 2) +
                  ": 6 numbers after the subject id, 5 expected (a label, the prices, the "
                  "quantities)");
    EXPECT_EQ(file.warnings(),
              std::vector<std::string>{
                  "Line " + std::to_string(kLines + 2) +
                  ", field 6: 'x' is not a number and was read as 0 (1 such field)"});
}

// The fields that the panel warns of are exactly those numberOfField does not read wholly,
// whatever shape of number or near-number they have.
TEST(PanelFile, WarnsOfTheFieldsThatAreNotWhollyNumbers) {
    const char* fields[] = {"5",    "-5",  "+5",   "5.",    ".5",      "-.5",   ".",    "-",
                            "-.",   "1e5", "1E-5", "1e+5",  "1e",      "1e+",   "1e-x", "1.5.2",
                            "0x10", "inf", "nan",  "1e400", "-1e-400", "00012", "1,5",  "5\v",
                            "\v5",  "5-",  "e5",   "1.e3",  "-0",      "0.000", "12a",  "١"};
    for (const char* field : fields) {
        SCOPED_TRACE(field);
        // The field under test stands in the price's place between two plain numbers, so a warning
        // can only come from it.
        const PanelFile file(std::string("a 1 ") + field + " 3\n", 0, 1);
        // "1,5" is two fields: the line then holds one number too many.
        std::size_t notWhole = 0;
        // A missing value such as nan is not wholly a number either, but it is reported by
        // missing() and so must not be counted here.
        for (std::string_view f : fieldsOf(field))
            notWhole += numberOfField(f).whole || isMissingField(f) ? 0 : 1;
        EXPECT_EQ(file.warnings().size(), notWhole > 0 ? 1u : 0u);
        if (notWhole > 0 && !file.warnings().empty()) {
            // The closing bracket is left out so that the text fits both "field" and "fields".
            EXPECT_NE(file.warnings()[0].find("(" + std::to_string(notWhole) + " such field"),
                      std::string::npos);
        }
    }
}

// A subject that runs on across two parts and then across parts of blank lines only, and
// comes again after another: one run, then a run of its own, and a warning that names both.
TEST(PanelFile, ARunGoesOnAcrossPartsWithoutDataLines) {
    // 600000 lines of 8 bytes are 4800000 bytes, more than the 4 MB of a part, so the run already
    // crosses one border before the blank lines begin.
    const std::size_t kLines = 600000;  // about 4.8 MB
    std::string text;
    for (std::size_t k = 0; k < kLines; ++k)
        text += "a 1 2 3\n";
    // With more than two parts' length of line breaks, at least one part has no data line, and the
    // open run must be carried through it.
    const std::size_t blank = 9u << 20;  // two parts and more
    text.append(blank, '\n');
    text += "a 2 4 6\nb 1 2 3\na 3 2 1\n";
    const PanelFile file(text, 0, 1);
    ASSERT_EQ(file.subjects(), 3u);
    const PanelSubject a = file.subject(0);
    // The line after the blanks belongs to the same run: blank lines don't end a subject, only
    // another id does.
    EXPECT_EQ(a.observations(), static_cast<std::ptrdiff_t>(kLines + 1));
    EXPECT_EQ(a.labels.back(), 2);
    EXPECT_EQ(a.quantities.back(), 6);
    EXPECT_EQ(file.subject(1).id, "b");
    EXPECT_EQ(file.subject(2).labels, std::vector<double>{3});
    EXPECT_EQ(file.warnings(),
              std::vector<std::string>{
                  "subject 'a' has lines that are not consecutive (from line 1, and again from "
                  "line " +
                  std::to_string(kLines + blank + 3) +
                  "): each run of its lines is analysed as a subject of its own"});
}

TEST(MappedFile, ReadsFilesWhateverTheySayOfTheirSize) {
    const std::filesystem::path dir = kavrel::testing::freshTestDirectory();
    const std::string content = "a 1 2 3\nb 4 5 6\n";
    const MappedFile regular(kavrel::testing::writeFile(dir, "panel.txt", content));
    EXPECT_TRUE(regular.ok());
    EXPECT_EQ(regular.text(), content);
    // An empty file is a valid text. It needs care because mmap refuses a length of 0.
    const MappedFile empty(kavrel::testing::writeFile(dir, "empty.txt", ""));
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(empty.text(), "");
    // Size 0, and yet a text.
    const MappedFile status("/proc/self/status");
    EXPECT_TRUE(status.ok());
    EXPECT_EQ(status.text().substr(0, 5), "Name:");
    EXPECT_FALSE(MappedFile(dir / "missing.txt").ok());
    // On Linux a directory can be opened for reading, so a successful open alone does not mean
    // that there is a text.
    EXPECT_FALSE(MappedFile(dir).ok());
    // The checks above are EXPECTs, which don't leave the test, so a failed one still gets to this
    // removal.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kavrel::data
