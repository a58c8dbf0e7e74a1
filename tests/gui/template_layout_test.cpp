// Every template becomes the widgets it describes: each control with its id, kind, text
// and place in pixels by the dialog-unit rule of its font, and an accessible name.
#include <QAccessible>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>

#include "platform/qt/text.h"
#include "platform/qt/window_widget.h"
#include "resources/about_dialog.h"
#include "resources/assets.h"
#include "resources/calc_dialog.h"
#include "resources/columns_dialog.h"
#include "resources/info_dialog.h"
#include "resources/main_window.h"
#include "resources/math_dialog.h"
#include "resources/matrix_dialog.h"
#include "resources/measures_dialog.h"
#include "resources/stats_dialog.h"
#include "resources/summary_dialog.h"
#include "tests/gui/desktop_session.h"

namespace kavrel::testing::gui {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

const DialogTemplate* templateNamed(const QString& name) {
    for (const DialogTemplate* t :
         {&resources::MainWindowTemplate(), &resources::InfoTemplate(),
          &resources::ColumnsTemplate(), &resources::SummaryTemplate(),
          &resources::MatrixTemplate(), &resources::StatsTemplate(), &resources::MathTemplate(),
          &resources::CalcTemplate(), &resources::AboutTemplate(), &resources::MeasuresTemplate()})
        if (QString::fromStdString(t->name) == name)
            return t;
    return nullptr;
}

// The rule, computed here on its own: a quarter of the average width of the 52 letters
// across, an eighth of the line height down, each rounded to the nearest pixel.
struct Rule {
    explicit Rule(const DialogTemplate& layout) {
        QFont font(QString::fromStdString(layout.fontName));
        font.setPointSize(layout.fontPoints);
        font.setStyleHint(QFont::Serif);
        QFontMetrics metrics(font);
        int letters = metrics.horizontalAdvance(
            QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        across = (letters / 26 + 1) / 2;
        down = metrics.height();
    }
    int x(int units) const { return (units * across + 2) / 4; }
    int y(int units) const { return (units * down + 4) / 8; }
    QRect place(const ControlTemplate& row) const {
        return QRect(x(row.x), y(row.y), x(row.width), y(row.height));
    }
    int across = 0;
    int down = 0;
};

// Whether the widget is of the kind the row names.
bool isOfKind(QWidget* widget, const ControlTemplate& row) {
    switch (row.kind) {
        case ControlKind::StaticText:
            return qobject_cast<QLabel*>(widget) != nullptr;
        case ControlKind::GroupBox:
            return qobject_cast<QGroupBox*>(widget) != nullptr;
        case ControlKind::RadioButton:
            return qobject_cast<QRadioButton*>(widget) != nullptr;
        case ControlKind::PushButton:
            return qobject_cast<QPushButton*>(widget) &&
                   !static_cast<QPushButton*>(widget)->isDefault();
        case ControlKind::DefaultPushButton:
            return qobject_cast<QPushButton*>(widget) &&
                   static_cast<QPushButton*>(widget)->isDefault();
        case ControlKind::Edit:
            return (row.style & platform::style::kMultiLine)
                       ? qobject_cast<QPlainTextEdit*>(widget) != nullptr
                       : qobject_cast<QLineEdit*>(widget) != nullptr;
        case ControlKind::ListBox:
            return qobject_cast<QListView*>(widget) != nullptr;
        case ControlKind::ComboBox:
            return qobject_cast<QComboBox*>(widget) != nullptr;
        case ControlKind::Icon:
            return qobject_cast<QLabel*>(widget) &&
                   !static_cast<QLabel*>(widget)->pixmap().isNull();
        case ControlKind::BlackLine:
            return qobject_cast<QFrame*>(widget) != nullptr;
    }
    return false;
}

// The text the widget shows, for the kinds that show their row's text.
std::optional<QString> shownText(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull())
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    return std::nullopt;
}

// The lowest and the rightmost pixel a text leaves ink on, laid out as a label lays it out
// in a place of `width` (with room below and beside it to spare).
QPoint inkReach(const QFont& font, Qt::Alignment alignment, int width, int height,
                const QString& text) {
    QImage page(width + 200, height * 4 + 40, QImage::Format_ARGB32);
    page.fill(Qt::transparent);
    {
        QPainter painter(&page);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, width, page.height()), int(alignment) | Qt::TextWordWrap,
                         text);
    }
    QPoint reach(-1, -1);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qAlpha(page.pixel(x, y)) > 0)
                reach = QPoint(std::max(reach.x(), x), y);
    return reach;
}

// What of a widget's text does not show, or an empty text when all of it does: measured
// here with the widget's font and the room its style leaves, apart from the program's
// own choice of the font. A field or list whose text is wider may scroll, and then tells
// its whole text (tooltip and accessible value; a list's rows through its table).
QString unfit(QWidget* widget) {
    if (!widget->isVisible())
        return {};
    const QFontMetrics metrics(widget->font());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const QString text = label->text();
        const QRect room = label->contentsRect();
        if (text.isEmpty() || !label->pixmap().isNull())
            return {};
        const QRect laidOut = metrics.boundingRect(
            QRect(0, 0, room.width(), 1 << 20), int(label->alignment()) | Qt::TextWordWrap, text);
        const QPoint ink =
            inkReach(label->font(), label->alignment(), room.width(), room.height(), text);
        // The lines without the last one's leading below it, and the ink, within the place.
        if (laidOut.width() > room.width() ||
            laidOut.height() - metrics.leading() > room.height() || ink.y() >= room.height() ||
            ink.x() >= room.width())
            return QStringLiteral("label \"%1\" needs %2x%3 (ink to %4,%5) in %6x%7")
                .arg(text)
                .arg(laidOut.width())
                .arg(laidOut.height())
                .arg(ink.x())
                .arg(ink.y())
                .arg(room.width())
                .arg(room.height());
        return {};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
        const QRect room = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option,
            button);
        const QString shown = platform::qt::withoutMnemonic(button->text());
        if (metrics.horizontalAdvance(shown) > room.width() || metrics.height() > room.height())
            return QStringLiteral("button \"%1\" needs %2x%3 in %4x%5")
                .arg(shown)
                .arg(metrics.horizontalAdvance(shown))
                .arg(metrics.height())
                .arg(room.width())
                .arg(room.height());
        return {};
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const int room =
            edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() -
            2 * 2;  // the line edit's own margin on either side
        // Every value is told whole, fitting or not: another system may draw it wider.
        const QString text = edit->text();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        const bool told = text.isEmpty() || (edit->toolTip() == text && accessible &&
                                             accessible->text(QAccessible::Value) == text);
        if (told)  // fitting, or scrolled through as a line edit scrolls
            return {};
        return QStringLiteral("field \"%1\" (%2 px in %3) is not told whole")
            .arg(text)
            .arg(metrics.horizontalAdvance(text))
            .arg(room);
    }
    if (auto* list = qobject_cast<QListView*>(widget)) {
        const QAbstractItemModel* entries = list->model();
        int widest = -1;
        int widestWidth = 0;
        for (int row = 0; row < entries->rowCount(); ++row) {
            const int width = metrics.horizontalAdvance(entries->index(row, 0).data().toString());
            if (width > widestWidth) {
                widest = row;
                widestWidth = width;
            }
        }
        const int room = list->viewport()->width() - 2 * 2;  // the rows' text margins
        if (widestWidth <= room)
            return {};
        const QString text = entries->index(widest, 0).data().toString();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
        QAccessibleInterface* row = accessible && accessible->tableInterface()
                                        ? accessible->tableInterface()->cellAt(widest, 0)
                                        : nullptr;
        const bool scrolls = list->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                             list->horizontalScrollBar()->maximum() + room >= widestWidth;
        if (scrolls && row && row->text(QAccessible::Name) == text)
            return {};
        return QStringLiteral(
                   "list entry \"%1\" (%2 px) is wider than %3 and cannot be "
                   "scrolled to or is not told whole")
            .arg(text)
            .arg(widestWidth)
            .arg(room);
    }
    return {};
}

// The texts of every control of a window that do not show whole, one a line.
QStringList unfitTexts(platform::qt::WindowWidget& window, const QString& where) {
    QStringList unfitting;
    const std::size_t rows = window.model()->layout().controls.size();
    for (std::size_t i = 0; i < rows; ++i)
        if (platform::qt::ControlBinding* binding = window.bindingAt(i))
            if (QString why = unfit(binding->widget()); !why.isEmpty())
                unfitting << QStringLiteral("%1 row %2: %3").arg(where).arg(i).arg(why);
    return unfitting;
}

// A Method 1 file of random prices and quantities of three goods, one observation a line.
std::filesystem::path randomData(const QTemporaryDir& directory, int observations) {
    const std::filesystem::path file =
        std::filesystem::path(directory.path().toStdString()) / "random.txt";
    std::FILE* out = std::fopen(file.string().c_str(), "w");
    if (!out)
        return {};
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> value(0.5, 5.0);
    for (int i = 1; i <= observations; ++i) {
        std::fprintf(out, "%d", i);
        for (int k = 0; k < 6; ++k)
            std::fprintf(out, " %.10g", value(random));
        std::fprintf(out, "\n");
    }
    return std::fclose(out) == 0 ? file : std::filesystem::path();
}

}  // namespace

class TemplateLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { quietOffscreenWarnings(); }

    void everyControlStandsInItsPlace_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"Kavrel", "Info", "Columns", "Summary", "Matrix", "Stats", "Math", "Calc", "About"})
            QTest::newRow(name) << QString(name);
    }

    void everyControlStandsInItsPlace() {
        QFETCH(QString, name);
        const DialogTemplate* layout = templateNamed(name);
        QVERIFY(layout);
        platform::Window model(*layout, nullptr, nullptr);
        platform::qt::WindowWidget window(model, nullptr, resources::programAssets());
        const Rule rule(*layout);
        QCOMPARE(window.size(), QSize(rule.x(layout->width), rule.y(layout->height)));
        QCOMPARE(window.windowTitle(), QString::fromStdString(layout->caption));

        QSet<QString> fieldNames;
        for (std::size_t i = 0; i < layout->controls.size(); ++i) {
            const ControlTemplate& row = layout->controls[i];
            const QString where = QStringLiteral("%1 row %2 (id %3)").arg(name).arg(i).arg(row.id);
            platform::qt::ControlBinding* binding = window.bindingAt(i);
            QVERIFY2(binding, qPrintable(where));
            QWidget* widget = binding->widget();
            QVERIFY2(isOfKind(widget, row), qPrintable(where));
            if (row.id != platform::kNoId)
                QCOMPARE(widget->objectName(), QString::number(row.id));
            QRect expected = rule.place(row);
            if (row.kind == ControlKind::ComboBox)
                expected.setHeight(widget->sizeHint().height());  // the list drops down below
            QVERIFY2(widget->geometry() == expected, qPrintable(where));
            if (std::optional<QString> text = shownText(widget)) {
                const QString written = platform::qt::toQt(row.text);
                QVERIFY2(
                    *text == (qobject_cast<QLabel*>(widget) ? platform::qt::withoutMnemonic(written)
                                                            : written),
                    qPrintable(where));
            }
            QCOMPARE(widget->isEnabled(), (row.style & platform::style::kDisabled) == 0);
            QCOMPARE(widget->isVisibleTo(&window), (row.style & platform::style::kHidden) == 0);

            // Assistive technology finds every control by a name; no two fields share one.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY2(accessible, qPrintable(where));
            const QString accessibleName = accessible->text(QAccessible::Name);
            QVERIFY2(!accessibleName.trimmed().isEmpty(), qPrintable(where));
            if (!row.name.empty())
                QCOMPARE(accessibleName, QString::fromStdString(row.name));
            if (row.kind == ControlKind::Edit || row.kind == ControlKind::ListBox ||
                row.kind == ControlKind::ComboBox) {
                QVERIFY2(!fieldNames.contains(accessibleName),
                         qPrintable(where + " " + accessibleName));
                fieldNames.insert(accessibleName);
            }
        }
    }

    // Every label, button and radio button text of every template shows whole in its place,
    // at the size the template's places are counted in.
    void everyTemplateTextFits_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"Kavrel", "Info", "Summary", "Matrix", "Stats", "Math", "Calc", "About", "Measures"})
            QTest::newRow(name) << QString(name);
    }

    void everyTemplateTextFits() {
        QFETCH(QString, name);
        const DialogTemplate* layout = templateNamed(name);
        QVERIFY(layout);
        platform::Window model(*layout, nullptr, nullptr);
        platform::qt::WindowWidget window(model, nullptr, resources::programAssets());
        window.show();
        const QStringList unfitting = unfitTexts(window, name);
        QVERIFY2(unfitting.isEmpty(), qPrintable(unfitting.join(u'\n')));
    }

    // After Begin on the first example and on 2,000 random observations, every label, value
    // and list of the main window shows its text whole, or scrolls and tells it whole.
    void filledMainWindowFits_data() {
        QTest::addColumn<int>("observations");
        QTest::newRow("first example") << 0;
        QTest::newRow("2,000 observations") << 2000;
    }

    void filledMainWindowFits() {
        QFETCH(int, observations);
        namespace info = resources::info;
        QTemporaryDir directory;
        const std::filesystem::path data =
            observations == 0 ? std::filesystem::path(KAVREL_EXAMPLES) / "method1.txt"
                              : randomData(directory, observations);
        QVERIFY(!data.empty());
        const std::string rows = observations == 0 ? "12" : std::to_string(observations);
        const std::string skip = observations == 0 ? "1" : "0";
        const Scenario scenario = {
            {"Kavrel",
             click(resources::mainwin::kOpen),
             {pickFile(data),
              dialog("Info", {click(info::kSkip0 + std::stoi(skip)), click(info::kMethod1),
                              type(info::kPriceRows, rows), type(info::kPriceColumns, "3"),
                              type(info::kQuantityRows, rows), type(info::kQuantityColumns, "3"),
                              click(info::kOk)})}},
            {"Kavrel", click(resources::mainwin::kBegin)},
        };
        Desktop desktop(directory.path().toStdString());
        QVERIFY(desktop.start());
        std::vector<std::string> log;
        ModalAnswers answers(desktop, log);
        for (const Action& action : scenario) {
            answers.expect(action.modals);
            platform::qt::WindowWidget* window = desktop.widgetNamed(action.window);
            QVERIFY(window);
            takeAct(*window, action.act, log);
        }
        QVERIFY2(answers.failures().isEmpty(), qPrintable(answers.failures().join(u'\n')));
        settle();
        platform::qt::WindowWidget* main = desktop.mainWidget();
        QVERIFY(main);
        auto* garp = qobject_cast<QListView*>(controlWidget(*main, resources::mainwin::kGarpList));
        QVERIFY(garp && garp->model()->rowCount() > 0);
        const QStringList unfitting = unfitTexts(*main, QStringLiteral("Kavrel"));
        QVERIFY2(unfitting.isEmpty(), qPrintable(unfitting.join(u'\n')));
    }

    // The names that readers of the results look for, by the figure each field shows.
    void resultFieldsAreNamedByTheirFigures_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        namespace ids = resources::mainwin;
        QTest::newRow("rho") << ids::kRho << "rho";
        QTest::newRow("chi 1%") << ids::kChiSquare1 << "chi-square 1%";
        QTest::newRow("sigma 5%") << ids::kSigma5 << "Test value sigma 5%";
        QTest::newRow("WARP violations") << ids::kWarpViolations << "WARP Violations";
        QTest::newRow("GARP list") << ids::kGarpList << "GARP Violations list";
        QTest::newRow("clock") << ids::kClock << "Date and time";
        QTest::newRow("button") << ids::kBegin << "Begin";
    }

    void resultFieldsAreNamedByTheirFigures() {
        QFETCH(int, id);
        QFETCH(QString, expected);
        platform::Window model(resources::MainWindowTemplate(), nullptr, nullptr);
        platform::qt::WindowWidget window(model, nullptr, resources::programAssets());
        QWidget* widget = controlWidget(window, id);
        QVERIFY(widget);
        QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), expected);
    }
};

}  // namespace kavrel::testing::gui

QTEST_MAIN(kavrel::testing::gui::TemplateLayoutTest)
#include "template_layout_test.moc"
