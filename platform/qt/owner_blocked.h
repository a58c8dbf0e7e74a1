// While a modal window that the desktop platform makes itself (a Save As dialog) is up,
// the program's window under it takes no input, as under the program's own modal windows:
// its model is disabled for as long as this lives and enabled again after, unless it was
// disabled before or has gone. Qt's modality keeps out the mouse and keys only; the
// model's disabling keeps out assistive technology's presses and the window manager's
// Close too.
#pragma once

#include <QPointer>

#include "platform/qt/window_widget.h"

namespace kavrel::platform::qt {

class OwnerBlocked {
  public:
    // `owner`: the program's window (a WindowWidget) or anything else, which is left alone.
    explicit OwnerBlocked(QWidget* owner) : owner_(qobject_cast<WindowWidget*>(owner)) {
        Window* model = owner_ ? owner_->model() : nullptr;
        if (model && model->enabled())
            model->setEnabled(false);
        else
            owner_ = nullptr;
    }
    ~OwnerBlocked() {
        if (Window* model = owner_ ? owner_->model() : nullptr)
            model->setEnabled(true);
    }
    OwnerBlocked(const OwnerBlocked&) = delete;
    OwnerBlocked& operator=(const OwnerBlocked&) = delete;

  private:
    QPointer<WindowWidget> owner_;
};

}  // namespace kavrel::platform::qt
