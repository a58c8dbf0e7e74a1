// Every template becomes the widgets it describes: each control with its id, kind, text
// and place in pixels by the dialog-unit rule of its font, and an accessible name.
#include <QAccessible>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <memory>
#include <optional>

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
