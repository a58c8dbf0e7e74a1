// The view of a list box: a list view over the control's entries (an EntryListModel)
// that tells when it is resized and when Copy is asked, and that assistive technology
// reads lazily (see EntryListAccessible), by its class.
#pragma once

#include <QKeyEvent>
#include <QListView>
#include <functional>

namespace kavrel::platform::qt {

class ListView : public QListView {
    Q_OBJECT

  public:
    using QListView::QListView;
    std::function<void()> resized;
    std::function<void()> copyAsked;  // Ctrl+C (the platform's Copy keys)

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (copyAsked && event->matches(QKeySequence::Copy)) {
            copyAsked();
            event->accept();
            return;
        }
        QListView::keyPressEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QListView::resizeEvent(event);
        if (resized)
            resized();
    }
};

}  // namespace kavrel::platform::qt
