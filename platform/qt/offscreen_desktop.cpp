#include "platform/qt/offscreen_desktop.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QListView>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

#include "platform/qt/qt_platform.h"
#include "platform/qt/window_widget.h"
#include "platform/services.h"

namespace kavrel::platform::qt {
namespace {

// Names the offscreen platform before the application exists.
int& offscreen(int& argc) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}

long walk(QAccessibleInterface* node) {
    if (!node || !node->isValid())
        return 0;
    volatile int seen = static_cast<int>(node->role()) + node->text(QAccessible::Name).size() +
                        node->rect().width() + static_cast<int>(node->state().focused);
    (void)seen;
    long asked = 1;
    for (int i = 0, children = node->childCount(); i < children; ++i)
        asked += walk(node->child(i));
    return asked;
}

}  // namespace

struct OffscreenDesktop::Parts {
    Parts(int& argc, char** argv, const Assets& assets)
        : application(offscreen(argc), argv), desktop(assets, QtOptions{0}) {}
    QApplication application;
    QtPlatform desktop;

    QListView& view(const Window& window, int id) const {
        return *static_cast<QListView*>(desktop.widgetOf(window)->binding(id)->widget());
    }
};

OffscreenDesktop::OffscreenDesktop(int& argc, char** argv, const Assets& assets)
    : parts_(std::make_unique<Parts>(argc, argv, assets)) {
    install(&parts_->desktop);
}

OffscreenDesktop::~OffscreenDesktop() {
    install(nullptr);
}

void OffscreenDesktop::settle() {
    QCoreApplication::processEvents();
}

int OffscreenDesktop::shownRows(const Window& window, int id) const {
    return parts_->view(window, id).model()->rowCount();
}

void OffscreenDesktop::draw(const Window& window, int id) {
    parts_->view(window, id).repaint();
}

void OffscreenDesktop::scroll(const Window& window, int id, Scroll where) {
    QListView& view = parts_->view(window, id);
    switch (where) {
        case Scroll::ToBottom:
            view.scrollToBottom();
            break;
        case Scroll::ToTop:
            view.scrollToTop();
            break;
        case Scroll::HalfSideways:
            view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() / 2);
            break;
    }
}

void OffscreenDesktop::answeringBoxes(const std::function<void()>& work) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                const QList<QAbstractButton*> buttons = box->buttons();
                if (buttons.isEmpty())
                    box->accept();
                else
                    buttons.front()->click();
            }
    });
    poll.start(5);
    work();
}

long OffscreenDesktop::walkAccessibleTree(const Window& window) {
    QAccessible::setActive(true);
    WindowWidget* widget = parts_->desktop.widgetOf(window);
    return widget ? walk(QAccessible::queryAccessibleInterface(widget)) : 0;
}

}  // namespace kavrel::platform::qt
