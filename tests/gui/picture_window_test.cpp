// The picture window under its own Save As dialog: the dialog is the window's child and
// runs on its stack, so the window stays whatever tries to close it meanwhile (the window
// manager's Close, Escape, its Close button pressed through assistive technology), its
// buttons show as not enabled, and once the dialog is gone it closes as before.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "pictures/picture_file.h"
#include "platform/qt/picture_window.h"
#include "tests/gui/desktop_session.h"

namespace kavrel::testing::gui {
namespace {

using platform::qt::PictureWindow;

platform::PicturePage blankPage() {
    return {"Blank", [](std::string&) {
                platform::Scene scene;
                scene.title = "blank";
                scene.width = 200;
                scene.height = 100;
                return scene;
            }};
}

QAbstractButton* buttonNamed(QWidget& window, const QString& text) {
    for (auto* button : window.findChildren<QAbstractButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

bool pressAccessibly(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions)
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

}  // namespace

class PictureWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { quietOffscreenWarnings(); }

    void staysWhileItsSaveDialogIsUp() {
        std::vector<platform::PicturePage> pages;
        pages.push_back(blankPage());
        QPointer<PictureWindow> picture = new PictureWindow("Pictures", std::move(pages), pictures::savePicture, nullptr);
        picture->show();
        QAbstractButton* close = buttonNamed(*picture, "&Close");
        QVERIFY(close);
        bool tried = false;
        QTimer::singleShot(0, this, [&] {
            QVERIFY(QTest::qWaitFor(
                [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
                3000));
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(!close->isEnabled());
            QVERIFY(QAccessible::queryAccessibleInterface(close)->state().disabled);
            pressAccessibly(close);
            picture->close();  // as the window manager's Close
            QTest::keyClick(picture, Qt::Key_Escape);
            QTest::keyClick(picture, Qt::Key_W, Qt::ControlModifier);
            settle(50);
            QVERIFY(picture);
            QVERIFY(picture->isVisible());
            tried = true;
            dialog->reject();
        });
        picture->save();
        QVERIFY(tried);
        QVERIFY(picture);
        QVERIFY(close->isEnabled());
        QVERIFY(pressAccessibly(close));
        QTRY_VERIFY(!picture);
    }
};

}  // namespace kavrel::testing::gui

QTEST_MAIN(kavrel::testing::gui::PictureWindowTest)
#include "picture_window_test.moc"
