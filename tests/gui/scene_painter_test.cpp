// Scenes saved as SVG, PNG and PDF: the PNG shows what Qt's painting shows on screen, the
// SVG drawn back by Qt's own SVG renderer shows what the PNG shows, the sizes follow the
// scene, the refusals say why.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "pictures/chart.h"
#include "pictures/graph_scene.h"
#include "pictures/picture_file.h"
#include "platform/qt/scene_painter.h"

namespace kavrel::testing::gui {
namespace {

// A small graph: two observations that each prefer the other, one preferred by both.
platform::Scene graphPicture() {
    pictures::PreferenceGraph graph;
    graph.labels = {"a", "b", "c"};
    graph.edges = {
        {0, 1, true, true}, {0, 2, false, false}, {1, 0, true, true}, {1, 2, true, false}};
    graph.cycles = {{0, 1}};
    graph.violations = 2;
    std::string error;
    platform::Scene scene = pictures::graphScene(graph, "Graph", error);
    if (!error.empty())
        qFatal("%s", error.c_str());
    return scene;
}

platform::Scene histogramPicture() {
    return pictures::histogramScene("Histogram", pictures::histogramOf({1, 2, 2, 3, 3, 3}, 3, true),
                                    "Value (units)", pictures::palette::kSkyBlue, 2.5, "mark");
}

// Words in every placement and turn, a dashed line, an image kept sharp.
platform::Scene wordsPicture() {
    platform::Scene scene;
    scene.width = 240;
    scene.height = 160;
    auto add = [&scene](const char* words, platform::Align align, double rotation, bool bold) {
        platform::Shape s;
        s.kind = platform::ShapeKind::Text;
        s.points = {{120, 20 + 30.0 * static_cast<double>(scene.shapes.size())}};
        s.text = words;
        s.fontSize = 12;
        s.bold = bold;
        s.align = align;
        s.rotation = rotation;
        scene.shapes.push_back(s);
    };
    add("Start here (1995)", platform::Align::Start, 0, false);
    add("In the middle", platform::Align::Middle, 0, true);
    add("At the end", platform::Align::End, 0, false);
    add("Turned", platform::Align::Middle, 90, false);
    platform::Shape dashed;
    dashed.points = {{10, 150}, {230, 150}};
    dashed.stroke = {213, 94, 0};
    dashed.lineWidth = 2;
    dashed.dashed = true;
    scene.shapes.push_back(dashed);
    platform::Shape image;
    image.kind = platform::ShapeKind::Image;
    image.points = {{10, 100}, {50, 140}};
    image.imageWidth = image.imageHeight = 2;
    image.pixels = {0, 0, 0, 255, 255, 255, 255, 255, 86, 180, 233, 255, 0, 158, 115, 255};
    scene.shapes.push_back(image);
    return scene;
}

// The largest difference between two images of one size over squares of 12 pixels: the
// mean over a square's pixels and channels, from 0 to 255. Antialiasing differs a little
// along every edge; a shape or a word that one lacks differs much in its square.
double squareDifference(const QImage& a, const QImage& b) {
    constexpr int kSide = 12;
    double largest = 0;
    for (int top = 0; top < a.height(); top += kSide)
        for (int left = 0; left < a.width(); left += kSide) {
            double sum = 0;
            int count = 0;
            for (int y = top; y < std::min(top + kSide, a.height()); ++y)
                for (int x = left; x < std::min(left + kSide, a.width()); ++x, ++count) {
                    QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                           std::abs(qBlue(p) - qBlue(q));
                }
            largest = std::max(largest, sum / (3.0 * count));
        }
    return largest;
}

class ScenePainterTest : public QObject {
    Q_OBJECT

  private slots:
    void theSvgShowsWhatThePngShows_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("graph") << 0;
        QTest::newRow("histogram") << 1;
    }
    void theSvgShowsWhatThePngShows() {
        QFETCH(int, which);
        const platform::Scene scene = which == 0 ? graphPicture() : histogramPicture();
        QTemporaryDir dir;
        const std::string svg = dir.filePath("p.svg").toStdString();
        const std::string png = dir.filePath("p.png").toStdString();
        QCOMPARE(pictures::writePicture(scene, svg), std::string());
        QCOMPARE(pictures::writePicture(scene, png, 1), std::string());
        QImage written(QString::fromStdString(png));
        QCOMPARE(written.size(), QSize(int(scene.width + 0.5), int(scene.height + 0.5)));
        QSvgRenderer renderer(QString::fromStdString(svg));
        QVERIFY(renderer.isValid());
        QImage drawn(written.size(), QImage::Format_ARGB32);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        renderer.render(&painter, QRectF(0, 0, scene.width, scene.height));
        painter.end();
        // The same shapes and words in the same places, up to antialiasing and the two
        // renderers' text hinting; the same picture without its words differs by far more.
        constexpr double kBound = 60;
        QVERIFY2(squareDifference(written, drawn) < kBound,
                 qPrintable(QString::number(squareDifference(written, drawn))));
        platform::Scene wordless = scene;
        std::erase_if(wordless.shapes,
                      [](const platform::Shape& s) { return s.kind == platform::ShapeKind::Text; });
        QCOMPARE(pictures::writePicture(wordless, dir.filePath("w.png").toStdString(), 1),
                 std::string());
        QVERIFY(squareDifference(written, QImage(dir.filePath("w.png"))) > kBound);
    }

    // The file front ends write (Cairo's drawing) against the desktop's painting on screen.
    void thePngShowsWhatTheScreenShows_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("graph") << 0;
        QTest::newRow("histogram") << 1;
        QTest::newRow("words") << 2;
    }
    void thePngShowsWhatTheScreenShows() {
        QFETCH(int, which);
        const platform::Scene scene = which == 0   ? graphPicture()
                                      : which == 1 ? histogramPicture()
                                                   : wordsPicture();
        QTemporaryDir dir;
        const QString png = dir.filePath("p.png");
        QCOMPARE(pictures::writePicture(scene, png.toStdString(), 2), std::string());
        const QImage written(png);
        QImage screen(written.size(), QImage::Format_ARGB32);
        screen.fill(Qt::white);
        QPainter painter(&screen);
        painter.scale(2, 2);
        platform::qt::paintScene(painter, scene);
        painter.end();
        // The two draw the same glyphs at advances a little apart (Qt's hinted, Pango's
        // exact): a long line drifts by a pixel or so.
        constexpr double kBound = 100;
        QVERIFY2(squareDifference(written, screen) < kBound,
                 qPrintable(QString::number(squareDifference(written, screen))));
        // A word out of its place differs by far more.
        platform::Scene moved = scene;
        for (platform::Shape& s : moved.shapes)
            if (s.kind == platform::ShapeKind::Text)
                s.points[0].x += 6;
        QCOMPARE(pictures::writePicture(moved, dir.filePath("m.png").toStdString(), 2),
                 std::string());
        QVERIFY(squareDifference(QImage(dir.filePath("m.png")), screen) > kBound);
    }

    void formatsFollowTheExtension() {
        const platform::Scene scene = histogramPicture();
        QTemporaryDir dir;
        struct Case {
            const char* name;
            QByteArray start;
        } cases[] = {{"h.svg", "<?xml"}, {"h.PNG", "\x89PNG"}, {"h.pdf", "%PDF"}};
        for (const Case& c : cases) {
            QCOMPARE(pictures::writePicture(scene, dir.filePath(c.name).toStdString()),
                     std::string());
            QFile file(dir.filePath(c.name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.read(c.start.size()), c.start);
        }
        QImage twice(dir.filePath("h.PNG"));
        QCOMPARE(twice.width(), int(scene.width * 2 + 0.5));  // two pixels a point
        QVERIFY(pictures::writePicture(scene, dir.filePath("h.gif").toStdString())
                    .find("extension") != std::string::npos);
        QVERIFY(
            !pictures::writePicture(scene, dir.filePath("no/such/h.svg").toStdString()).empty());
        QVERIFY(!QFile::exists(dir.filePath("h.gif")));
    }
};

}  // namespace
}  // namespace kavrel::testing::gui

QTEST_MAIN(kavrel::testing::gui::ScenePainterTest)
#include "scene_painter_test.moc"
