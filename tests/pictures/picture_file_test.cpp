// Pictures written to files: the format each extension names and the sizes the scene
// gives, the SVG's elements and escaped words, and the file written the program's one way
// (a link replaced, never followed; permissions kept; refusals that say why, with the
// target as it was).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <regex>

#include "pictures/picture_file.h"
#include "tests/support/test_files.h"

namespace kavrel::pictures {
namespace {

namespace fs = std::filesystem;
using platform::Align;
using platform::Scene;
using platform::Shape;
using platform::ShapeKind;

Scene smallScene(std::string title = "A picture") {
    Scene scene;
    scene.title = std::move(title);
    scene.width = 200;
    scene.height = 100;
    Shape line;
    line.points = {{10, 10}, {190, 10}};
    line.stroke = {0, 114, 178};
    line.lineWidth = 2;
    line.dashed = true;
    line.role = "edge";
    line.key = "1>2";
    scene.shapes.push_back(line);
    Shape node;
    node.kind = ShapeKind::Ellipse;
    node.points = {{100, 50}, {20, 10}};
    node.fill = {214, 234, 248};
    node.stroke = {0, 0, 0};
    node.role = "node";
    node.key = "1";
    scene.shapes.push_back(node);
    Shape image;
    image.kind = ShapeKind::Image;
    image.points = {{0, 80}, {30, 100}};
    image.imageWidth = 3;
    image.imageHeight = 2;
    image.pixels.assign(3 * 2 * 4, 255);
    scene.shapes.push_back(image);
    return scene;
}

Shape text(std::string words, Align align = Align::Start, double rotation = 0) {
    Shape s;
    s.kind = ShapeKind::Text;
    s.points = {{50, 50}};
    s.text = std::move(words);
    s.fill = {0, 0, 0};
    s.align = align;
    s.rotation = rotation;
    return s;
}

// The width and height a PNG's header gives.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& png) {
    auto word = [&png](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t k = at; k < at + 4; ++k)
            v = v << 8 | static_cast<unsigned char>(png.at(k));
        return v;
    };
    return {word(16), word(20)};
}

class PictureFileTest : public ::testing::Test {
  protected:
    void SetUp() override { dir = kavrel::testing::freshTestDirectory(); }
    void TearDown() override { fs::remove_all(dir); }
    std::size_t filesInDir() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
    }
    fs::path dir;
};

TEST_F(PictureFileTest, EachExtensionNamesItsFormatInAnyCase) {
    const Scene scene = smallScene();
    struct Case {
        const char* name;
        std::string start;
    } cases[] = {{"p.svg", "<?xml"}, {"p.PNG", "\x89PNG"}, {"p.Pdf", "%PDF"}};
    for (const Case& c : cases) {
        ASSERT_EQ(writePicture(scene, dir / c.name), "") << c.name;
        EXPECT_EQ(kavrel::testing::readFile(dir / c.name).substr(0, c.start.size()), c.start)
            << c.name;
    }
    for (const char* refused : {"p.gif", "p", "svg", "p.svg.txt"}) {
        EXPECT_NE(writePicture(scene, dir / refused).find("extension"), std::string::npos)
            << refused;
        EXPECT_FALSE(fs::exists(dir / refused)) << refused;
    }
    EXPECT_EQ(filesInDir(), 3u);
}

TEST_F(PictureFileTest, SizesFollowTheSceneThePixelsPerPointAndTheLongestSide) {
    Scene scene = smallScene();
    std::string error;
    EXPECT_EQ(pngSize(pictureBytes(scene, PictureFormat::Png, 1, error)),
              std::make_pair(200u, 100u));
    EXPECT_EQ(pngSize(pictureBytes(scene, PictureFormat::Png, 2.5, error)),
              std::make_pair(500u, 250u));
    scene.width = 30000;  // at most 12,000 pixels on its longest side, in proportion
    EXPECT_EQ(pngSize(pictureBytes(scene, PictureFormat::Png, 2, error)),
              std::make_pair(12000u, 40u));
    EXPECT_EQ(error, "");
    // The PDF's page is the scene, in points; the SVG's too.
    const std::string pdf = pictureBytes(smallScene(), PictureFormat::Pdf, 2, error);
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 200 100 ]"), std::string::npos);
    const std::string svg = pictureBytes(smallScene(), PictureFormat::Svg, 2, error);
    EXPECT_NE(svg.find("width=\"200pt\" height=\"100pt\" viewBox=\"0 0 200 100\""),
              std::string::npos);
}

TEST_F(PictureFileTest, TheSvgHoldsAnElementAShapeWithWhatItStandsFor) {
    std::string error;
    const std::string svg = pictureBytes(smallScene(), PictureFormat::Svg, 2, error);
    // The dashes in units of the line's width, as the desktop draws them.
    EXPECT_NE(svg.find("<path class=\"edge\" data-key=\"1&gt;2\" d=\"M10,10 L190,10\" "
                       "fill=\"none\" stroke=\"#0072b2\" stroke-width=\"2\" "
                       "stroke-linecap=\"butt\" stroke-linejoin=\"miter\" "
                       "stroke-dasharray=\"8,6\"/>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<ellipse class=\"node\" data-key=\"1\" cx=\"100\" cy=\"50\" rx=\"20\" "
                       "ry=\"10\" fill=\"#d6eaf8\" fill-rule=\"evenodd\" stroke=\"#000000\""),
              std::string::npos)
        << svg;
    EXPECT_TRUE(std::regex_search(
        svg, std::regex("<image x=\"0\" y=\"80\" width=\"30\" height=\"20\" [^>]*"
                        "href=\"data:image/png;base64,iVBORw0KGgo[A-Za-z0-9+/=]+\"")))
        << svg;
}

TEST_F(PictureFileTest, EveryWordInTheSvgIsEscapedAndValid) {
    Scene scene = smallScene("Prices <&> \"quoted\" 'and' caf\xc3\xa9");
    scene.description = "x < y & \"z\"";
    scene.shapes.push_back(text("a < b & c > \"d\"", Align::Middle));
    scene.shapes.push_back(text("bad \xff byte\x01 and tab\tkept", Align::End, 90));
    scene.shapes.back().role = "label\"x";
    std::string error;
    const std::string svg = pictureBytes(scene, PictureFormat::Svg, 2, error);
    EXPECT_NE(svg.find("<title>Prices &lt;&amp;&gt; &quot;quoted&quot; &apos;and&apos; "
                       "caf\xc3\xa9</title>\n<desc>x &lt; y &amp; &quot;z&quot;</desc>\n"),
              std::string::npos);
    // A scene without a description has no <desc>.
    EXPECT_EQ(pictureBytes(smallScene(), PictureFormat::Svg, 2, error).find("<desc"),
              std::string::npos);
    EXPECT_NE(svg.find(" text-anchor=\"middle\" fill=\"#000000\" xml:space=\"preserve\">a "
                       "&lt; b &amp; c &gt; &quot;d&quot;</text>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("class=\"label&quot;x\""), std::string::npos);
    EXPECT_NE(svg.find("text-anchor=\"end\" fill=\"#000000\" transform=\"rotate(-90 50 50)\" "
                       "xml:space=\"preserve\">bad \xef\xbf\xbd byte and tab\tkept</text>"),
              std::string::npos)
        << svg;
    // The PDF and the PNG draw the same words without a complaint.
    for (PictureFormat format : {PictureFormat::Pdf, PictureFormat::Png}) {
        EXPECT_FALSE(pictureBytes(scene, format, 1, error).empty());
        EXPECT_EQ(error, "");
    }
}

TEST_F(PictureFileTest, ALinkIsReplacedNeverFollowedAndAFilesPermissionsStay) {
    const fs::path elsewhere = kavrel::testing::writeFile(dir, "elsewhere.txt", "keep me");
    fs::create_symlink(elsewhere, dir / "link.svg");
    ASSERT_EQ(writePicture(smallScene(), dir / "link.svg"), "");
    EXPECT_FALSE(fs::is_symlink(dir / "link.svg"));
    EXPECT_EQ(kavrel::testing::readFile(elsewhere), "keep me");
    EXPECT_EQ(kavrel::testing::readFile(dir / "link.svg").substr(0, 5), "<?xml");

    for (mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0755}}) {
        const fs::path old = kavrel::testing::writeFile(dir, "old.png", "old");
        ASSERT_EQ(::chmod(old.c_str(), mode), 0);
        ASSERT_EQ(writePicture(smallScene(), old), "");
        struct stat status {};
        ASSERT_EQ(::stat(old.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
    }
    const mode_t mask = ::umask(027);
    ASSERT_EQ(writePicture(smallScene(), dir / "new.pdf"), "");
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat((dir / "new.pdf").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(filesInDir(), 4u);  // no side file left
}

TEST_F(PictureFileTest, AFileThatCannotBeWrittenSaysWhyAndTheTargetStays) {
    fs::create_directory(dir / "folder.svg");
    EXPECT_EQ(writePicture(smallScene(), dir / "folder.svg"), "it is a folder");
    EXPECT_NE(writePicture(smallScene(), dir / "missing" / "p.svg").find("No such file"),
              std::string::npos);
    if (::geteuid() != 0) {  // the superuser writes anywhere
        fs::create_directory(dir / "locked");
        const fs::path old = kavrel::testing::writeFile(dir / "locked", "p.png", "old");
        fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_NE(writePicture(smallScene(), old).find("Permission denied"), std::string::npos);
        fs::permissions(dir / "locked", fs::perms::owner_all);
        EXPECT_EQ(kavrel::testing::readFile(old), "old");
    }
}

TEST_F(PictureFileTest, AWriteThatFailsHalfWayLeavesTheTargetAsItWas) {
    // Files may grow to 4 KiB: the picture's bytes stop there, as on a full disk.
    const fs::path old = kavrel::testing::writeFile(dir, "p.png", "old");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = writePicture(smallScene(), old, 8);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(error, "the disk did not take all of it (File too large)");
    EXPECT_EQ(kavrel::testing::readFile(old), "old");
    EXPECT_EQ(filesInDir(), 1u);
}

}  // namespace
}  // namespace kavrel::pictures
