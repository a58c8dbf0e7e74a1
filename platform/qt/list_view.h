// The view of a list box: a list view over the control's entries (an EntryListModel)
// that tells when it is resized, and that assistive technology reads lazily (see
// EntryListAccessible), by its class.
#pragma once

#include <QListView>
#include <functional>

namespace kavrel::platform::qt {

class ListView : public QListView {
    Q_OBJECT

  public:
    using QListView::QListView;
    std::function<void()> resized;

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QListView::resizeEvent(event);
        if (resized)
            resized();
    }
};

}  // namespace kavrel::platform::qt
