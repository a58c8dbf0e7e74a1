// kavrel-batch --plot end to end: the pictures written, and the graph's SVG read back
// against the revealed preferences of the data.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "pictures/preference_graph.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// One element of an SVG with the attributes of the groups around it (QSvgGenerator puts
// each shape's pen and brush on a group), its own over them.
struct Element {
    // The tag's name without its attributes, such as "path" or "text".
    std::string name;
    // The element's own attributes merged over those of the open groups, so a shape that leaves
    // its stroke to its group still shows one here.
    std::map<std::string, std::string> attributes;
    std::string text;  // a <text>'s words
};

// Goes through the text from one '<' to the next and keeps a stack of attribute maps, one for each
// open <g>. For <g stroke="#0072b2"><path fill="none"/></g> the path comes back with both stroke
// and fill. It is no XML parser: it relies on tags whose attributes stand in double quotes and
// hold no raw '>', and leaves entities such as &apos; as written.
std::vector<Element> svgElements(const std::string& svg) {
    static const std::regex attribute(R"(([\w:-]+)="([^"]*)\")");
    std::vector<Element> elements;
    std::vector<std::map<std::string, std::string>> groups{{}};
    for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        std::size_t end = svg.find('>', at);
        std::string tag = svg.substr(at + 1, end - at - 1);
        if (tag.rfind("/g", 0) == 0) {
            // The empty map at the bottom is never popped, so groups.back() has a map to give even
            // outside all groups.
            if (groups.size() > 1)
                groups.pop_back();
            continue;
        }
        // Closing tags, the XML declaration, comments and the document type are no elements to be
        // counted.
        if (tag.empty() || tag[0] == '/' || tag[0] == '?' || tag[0] == '!')
            continue;
        Element e;
        // The name ends at a space, newline or slash. A tag such as <title> has none of these, and
        // substr then takes it whole.
        e.name = tag.substr(0, tag.find_first_of(" \n/"));
        // The inherited attributes go in first, so that the element's own overwrite them in the
        // loop below. The other order would let a group win over its child.
        e.attributes = groups.back();
        for (std::sregex_iterator m(tag.begin(), tag.end(), attribute), none; m != none; ++m)
            e.attributes[(*m)[1]] = (*m)[2];
        // A group that closes itself has no </g> to pop it, so pushing it would shift the
        // attributes of whatever follows. It is listed as an ordinary element instead.
        if (e.name == "g" && tag.back() != '/') {
            groups.push_back(e.attributes);
            continue;
        }
        if (e.name == "text")
            e.text = svg.substr(end + 1, svg.find("</text>", end) - end - 1);
        elements.push_back(std::move(e));
    }
    return elements;
}

// The example's revealed preferences, read straight from its columns.
kavrel::pictures::PreferenceGraph exampleGraph(const fs::path& file, int goods,
                                               std::vector<std::string>& labels) {
    // Each row is a label, then `goods` prices, then as many quantities: seven fields for three
    // goods. `labels` must come in empty, because its size becomes the number of observations and
    // is used to index both columns.
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // the header
    std::vector<double> prices, quantities;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string label;
        // A blank line gives no label and is passed over, so it adds no observation.
        if (!(fields >> label))
            continue;
        labels.push_back(label);
        double v;
        for (int g = 0; g < goods && fields >> v; ++g)
            prices.push_back(v);
        for (int g = 0; g < goods && fields >> v; ++g)
            quantities.push_back(v);
    }
    const auto n = static_cast<std::ptrdiff_t>(labels.size());
    static kavrel::core::Matrix cost;
    EXPECT_TRUE(cost.obtain(static_cast<std::size_t>(n * n)));
    for (std::ptrdiff_t i = 0; i < n; ++i)
        for (std::ptrdiff_t j = 0; j < n; ++j) {
            // The cell in row i and column j is what the bundle of observation j costs at the
            // prices of observation i. Prices (1, 2) and quantities (3, 1) give 1*3 + 2*1 = 5. The
            // diagonal holds what each observation spent itself.
            double sum = 0;
            for (int g = 0; g < goods; ++g)
                sum += prices[i * goods + g] * quantities[j * goods + g];
            cost[i * n + j] = sum;
        }
    kavrel::measures::Demand d{cost, n, n, prices.data(), quantities.data(), goods};
    return kavrel::pictures::preferenceGraph(d, labels);
}

// Each test gets a directory of its own, with a subdirectory "run" for the program's --out, and
// the directory goes away with its contents afterwards. Pictures are written beside "run", at the
// paths that at() gives.
class PlotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = kavrel::testing::freshTestDirectory();
        fs::create_directories(dir / "run");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The command goes through the shell, so callers quote the paths in `arguments` themselves.
    // Both display variables are removed, so the pictures must be drawn without a screen. Returns
    // the exit status, or -1 if there was no normal exit.
    int run(const std::string& arguments) {
        std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + KAVREL_BATCH +
                              "' --out '" + (dir / "run").string() + "' " + arguments + " >'" +
                              (dir / "stdout").string() + "' 2>'" + (dir / "stderr").string() + "'";
        int raw = std::system(command.c_str());
        // Every run replaces `err`, so a test has to check the messages of one run before it
        // starts the next.
        err = kavrel::testing::readFile(dir / "stderr");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // Unquoted, because exampleGraph opens the same path directly; callers add the quotes for the
    // shell.
    std::string example() { return std::string(KAVREL_EXAMPLES) + "/method1.txt"; }
    // Quoted for the shell. Text put right after it, such as ",size=16cm", still belongs to the
    // same argument, since the shell joins adjoining pieces.
    std::string at(const char* name) { return "'" + (dir / name).string() + "'"; }

    fs::path dir;
    std::string err;
};

// A plain C string that ends in a space. What is added to it must already be a std::string, hence
// the parentheses around the right-hand side in the calls.
constexpr const char* kExample = "--skip 1 --rows 12 --goods 3 ";

// Works out the graph a second time from the file's columns and compares its counts with the
// shapes drawn, told apart by colour, width and dashes. A change of style in the drawing therefore
// has to be made here too.
TEST_F(PlotTest, TheGraphsSvgHoldsTheNodesEdgesAndCyclesOfTheData) {
    ASSERT_EQ(run(kExample + ("--plot graph=" + at("g.svg") + " '" + example() + "'")), 0) << err;
    std::vector<std::string> labels;
    const auto graph = exampleGraph(example(), 3, labels);
    ASSERT_FALSE(graph.cycles.empty());
    std::size_t strict = 0, weak = 0, cycle = 0, ringed = 0;
    // Each edge counts once, and lying on a cycle comes first: a strict edge on a cycle adds to
    // `cycle` and not to `strict`, as it is drawn in the cycle's colour.
    for (const auto& e : graph.edges)
        (e.onCycle ? cycle : e.strict ? strict : weak) += 1;
    // A set, so an observation named more than once among the cycles counts as one ringed node.
    std::set<std::ptrdiff_t> members;
    for (const auto& c : graph.cycles)
        members.insert(c.begin(), c.end());
    std::size_t nodes = 0, strictPaths = 0, weakPaths = 0, cyclePaths = 0;
    std::set<std::string> texts;
    for (const Element& e : svgElements(kavrel::testing::readFile(dir / "g.svg"))) {
        // A copy, because operator[] inserts an empty string for an absent attribute, and the
        // element is const. An empty string matches none of the colours below.
        auto a = e.attributes;
        if (e.name == "ellipse" || e.name == "circle") {
            ++nodes;
            ringed += a["stroke"] == "#d55e00";
        } else if (e.name == "path" && a["fill"] == "none") {
            // A solid line may lack the attribute or carry "none"; both count as not dashed.
            bool dashed = a.count("stroke-dasharray") && a["stroke-dasharray"] != "none";
            // The three colours exclude one another, so a path adds to one count at most. An edge
            // drawn in the wrong style adds to none, and the comparison below then fails.
            strictPaths += a["stroke"] == "#0072b2" && a["stroke-width"] == "1" && !dashed;
            weakPaths += a["stroke"] == "#6e6e6e" && a["stroke-width"] == "1" && dashed;
            cyclePaths += a["stroke"] == "#d55e00" && a["stroke-width"] == "2.2";
        } else if (e.name == "text") {
            texts.insert(e.text);
        }
    }
    EXPECT_EQ(nodes, labels.size());
    EXPECT_EQ(ringed, members.size());
    EXPECT_EQ(strictPaths, strict);
    EXPECT_EQ(weakPaths, weak);
    EXPECT_EQ(cyclePaths, cycle);
    // The texts are a set, so this shows that each label is drawn, not that it is drawn only once.
    for (const std::string& label : labels)
        EXPECT_EQ(texts.count(label), 1u) << label;
}

TEST_F(PlotTest, EveryKindIsWrittenInTheFormatOfItsExtension) {
    std::string plots;
    const char* files[] = {"graph.png", "graph.pdf", "matrix.svg", "efficiencies.png", "power.pdf"};
    // The kind is the file name up to its dot: graph.png becomes --plot graph='…/graph.png'. The
    // graph is thus asked for twice in one run, in two formats.
    for (const char* file : files)
        plots +=
            " --plot " + std::string(file).substr(0, std::string(file).find('.')) + "=" + at(file);
    ASSERT_EQ(run(kExample + plots + " '" + example() + "'"), 0) << err;
    EXPECT_EQ(err.find("Qt"), std::string::npos) << err;
    for (const char* file : files) {
        std::string bytes = kavrel::testing::readFile(dir / file);
        std::string extension = fs::path(file).extension().string();
        // The first bytes tell the format whatever the file is called, so a picture saved in the
        // wrong format under the right extension is found out.
        std::string magic = extension == ".png"   ? "\x89PNG"
                            : extension == ".pdf" ? "%PDF"
                                                  : "<?xml";
        EXPECT_EQ(bytes.substr(0, magic.size()), magic) << file;
    }
    // The matrix is a heat map of sharp cells (rectangles, no enlarged image), with no node.
    std::string matrix = kavrel::testing::readFile(dir / "matrix.svg");
    EXPECT_NE(matrix.find("<rect class=\"cell\" data-key=\"12,12\""), std::string::npos);
    EXPECT_EQ(matrix.find("<image class=\"heat-map\""), std::string::npos);
    EXPECT_EQ(matrix.find("<ellipse"), std::string::npos);
}

TEST_F(PlotTest, BeyondEightyObservationsTheGraphIsTheMatrix) {
    // The fixed seed gives the same data on each run with the same standard library. Ninety rows
    // lie above the limit of eighty.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(0.5, 2);
    std::string data = "label p1 p2 q1 q2\n";
    for (int i = 1; i <= 90; ++i)
        data += std::to_string(i) + " " + std::to_string(value(random)) + " " +
                std::to_string(value(random)) + " " + std::to_string(value(random)) + " " +
                std::to_string(value(random)) + "\n";
    fs::path file = kavrel::testing::writeFile(dir, "large.txt", data);
    ASSERT_EQ(run("--skip 1 --rows 90 --goods 2 --plot graph=" + at("g.svg") + " '" +
                  file.string() + "'"),
              0)
        << err;
    std::string svg = kavrel::testing::readFile(dir / "g.svg");
    EXPECT_NE(svg.find("<image"), std::string::npos);
    EXPECT_EQ(svg.find("<ellipse"), std::string::npos);
}

TEST_F(PlotTest, RefusalsSayWhatIsWrong) {
    // Status 2 goes with a request refused for what it says, and 1 with a picture that fails on
    // writing, here because the directory "missing" was never created. Scatter is refused because
    // this run has no --panel.
    struct Case {
        std::string plot;
        int status;
        std::string says;
    } cases[] = {
        {"pie=" + at("p.svg"), 2, "no picture pie"},
        {"graph=" + at("g.gif"), 2, "the extension names no picture format"},
        {"graph", 2, "not KIND=FILE"},
        {"scatter=" + at("s.svg"), 2, "no picture scatter"},
        {"graph='" + (dir / "missing" / "g.svg").string() + "'", 1, "could not be written"},
        {"graph=" + at("g.svg") + ",size=16", 2, "size not a length with its unit"},
        {"graph=" + at("g.svg") + ",size=2cm", 2, "size not a length from 3cm to 100cm"},
        {"power=" + at("p.svg") + ",range=0:1", 2, "range is a histogram's"},
        {"power=" + at("p.svg") + ",bins=10", 2, "bins are a histogram's"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(kExample + ("--plot " + c.plot + " '" + example() + "'")), c.status)
            << c.plot;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.plot << ": " << err;
    }
}

}  // namespace

namespace {

// Twelve subjects with six observations each make 72 rows, and each subject should end up as one
// point of the scatter plot.
TEST_F(PlotTest, APanelDrawsItsSubjectsMeasures) {
    std::string data = "id label p1 p2 q1 q2\n";
    std::mt19937 random(9);
    std::uniform_real_distribution<double> value(0.5, 2);
    for (int s = 1; s <= 12; ++s)
        for (int i = 1; i <= 6; ++i)
            data += std::to_string(s) + " " + std::to_string(i) + " " +
                    std::to_string(value(random)) + " " + std::to_string(value(random)) + " " +
                    std::to_string(value(random)) + " " + std::to_string(value(random)) + "\n";
    fs::path file = kavrel::testing::writeFile(dir, "panel.txt", data);
    std::string plots;
    for (const char* kind : {"ccei", "hm", "power", "scatter"})
        plots += std::string(" --plot ") + kind + "=" + at((std::string(kind) + ".svg").c_str());
    ASSERT_EQ(run("--panel --skip 1 --goods 2 --measures ccei,hm,power" + plots + " '" +
                  file.string() + "'"),
              0)
        << err;
    for (const char* kind : {"ccei", "hm", "power", "scatter"})
        EXPECT_EQ(kavrel::testing::readFile(dir / (std::string(kind) + ".svg")).substr(0, 5),
                  "<?xml")
            << kind;
    // Twelve points, one a subject.
    std::size_t points = 0;
    for (const Element& e : svgElements(kavrel::testing::readFile(dir / "scatter.svg")))
        points += e.name == "ellipse" || e.name == "circle";  // round ones are circles
    EXPECT_EQ(points, 12u);
    // Without the measure there is nothing to draw, and the run says which to ask for.
    EXPECT_EQ(
        run("--panel --skip 1 --goods 2 --plot hm=" + at("x.svg") + " '" + file.string() + "'"), 1);
    EXPECT_NE(err.find("--measures hm"), std::string::npos) << err;
    // The graph is refused with 2, as a kind not offered for a panel, whereas the missing measure
    // above ends with 1.
    EXPECT_EQ(
        run("--panel --skip 1 --goods 2 --plot graph=" + at("x.svg") + " '" + file.string() + "'"),
        2);
}

// A panel of `subjects` subjects of six observations of two goods, in a text file.
fs::path panelFile(const fs::path& dir, int subjects) {
    // The name panel.txt shows up in the scatter plot's default title, which a test below looks
    // for, so the two must change together.
    std::string data = "id label p1 p2 q1 q2\n";
    std::mt19937 random(4);
    std::uniform_real_distribution<double> value(0.5, 2);
    for (int s = 1; s <= subjects; ++s)
        for (int i = 1; i <= 6; ++i)
            data += std::to_string(s) + " " + std::to_string(i) + " " +
                    std::to_string(value(random)) + " " + std::to_string(value(random)) + " " +
                    std::to_string(value(random)) + " " + std::to_string(value(random)) + "\n";
    return kavrel::testing::writeFile(dir, "panel.txt", data);
}

TEST_F(PlotTest, APlotsKeysSetItsSizeTitleRangeAndBins) {
    const std::string file = " '" + panelFile(dir, 40).string() + "'";
    const std::string panel = "--panel --skip 1 --goods 2 --measures ccei,power --draws 50 ";
    // The inner quotes are for the shell and keep the title's spaces in one argument. The program
    // itself sees "title=Power, by subject" and must not take the comma in it for the start of
    // another key. The scatter plot's own size must win over --plot-size.
    ASSERT_EQ(run(panel + "--plot-size 16cm --plot power=" + at("p.svg") +
                  ",range=0:1,bins=20,'title=Power, by subject' --plot scatter=" + at("s.svg") +
                  ",title=,size=12cmx9cm --plot ccei=" + at("c.svg") + file),
              0)
        << err;
    const std::string power = kavrel::testing::readFile(dir / "p.svg");
    // A point is 1/72 inch, so 16 / 2.54 * 72 = 453.543.
    EXPECT_NE(power.find("width=\"453.543pt\""), std::string::npos);  // 16 cm
    EXPECT_NE(power.find("<title>Power, by subject</title>"), std::string::npos);
    // The raw file is searched, so the apostrophe appears in its escaped form.
    EXPECT_NE(power.find("<desc>Histogram of Bronars&apos; power across 40 subjects: 20 bins"),
              std::string::npos)
        << power.substr(0, 600);
    std::size_t titles = 0;
    for (const Element& e : svgElements(power)) {
        if (e.name == "text" && e.attributes.count("class") &&
            e.attributes.at("class") == "title") {
            ++titles;
            EXPECT_EQ(e.text, "Power, by subject");
        }
        if (e.name == "text" && e.attributes.count("font-size")) {
            EXPECT_LE(std::stod(e.attributes.at("font-size")), 10) << e.text;
        }
    }
    EXPECT_EQ(titles, 1u);
    const std::string scatter = kavrel::testing::readFile(dir / "s.svg");
    // 12 cm and 9 cm in points. The empty title removes the drawn heading only; the file's <title>
    // element keeps the default text, as the checks below show.
    EXPECT_NE(scatter.find("width=\"340.157pt\" height=\"255.118pt\""), std::string::npos);
    EXPECT_EQ(scatter.find("class=\"title\""), std::string::npos);  // dropped
    EXPECT_NE(scatter.find("<title>CCEI against power: panel.txt</title>"), std::string::npos);
    // A picture given a printed size is a PNG of 300 pixels an inch; else two a point.
    ASSERT_EQ(run(panel + "--plot power=" + at("p.png") + ",size=16cm --plot power=" + at("q.png") +
                  file),
              0)
        << err;
    // A PNG starts with an 8-byte signature, then the header chunk's length and type of 4 bytes
    // each, so the width is at bytes 16 to 19, highest byte first: 00 00 05 00 is 1280. The cast
    // to uint8_t keeps bytes above 127 from turning negative. A file too short gives 0, which
    // fails the checks.
    auto pngWidth = [&](const char* name) {
        const std::string png = kavrel::testing::readFile(dir / name);
        return png.size() < 24
                   ? 0u
                   : (unsigned(std::uint8_t(png[16])) << 24) |
                         (unsigned(std::uint8_t(png[17])) << 16) |
                         (unsigned(std::uint8_t(png[18])) << 8) | unsigned(std::uint8_t(png[19]));
    };
    // 16 / 2.54 * 300 is 1889.76, so the tolerance of 1 accepts 1889 or 1890, however the program
    // rounds.
    EXPECT_NEAR(pngWidth("p.png"), 16 / 2.54 * 300, 1);
    EXPECT_EQ(pngWidth("q.png"), 1280u);
    // --plot-size reaches the plots without their own size.
    EXPECT_NE(kavrel::testing::readFile(dir / "c.svg").find("width=\"453.543pt\""),
              std::string::npos);
    // Each is refused with status 2. A range of 1:0 consists of two numbers but runs downwards,
    // and a --plot-size with no plot to apply to is refused as well.
    struct Case {
        std::string options;
        std::string says;
    } refusals[] = {
        {"--plot-size 16 --plot power=" + at("p.svg"), "--plot-size"},
        {"--plot-size 16cm", "it needs --plot"},
        {"--plot power=" + at("p.svg") + ",range=1:0", "range not two numbers"},
        {"--plot power=" + at("p.svg") + ",range=low:1", "not LOW:HIGH"},
        {"--plot power=" + at("p.svg") + ",bins=0", "bins not auto or a whole number"},
        {"--plot scatter=" + at("s.svg") + ",bins=5", "bins are a histogram's"},
    };
    for (const Case& c : refusals) {
        EXPECT_EQ(run(panel + c.options + file), 2) << c.options;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.options << ": " << err;
    }
}

}  // namespace
