// List boxes: a list view over the control's entries (see EntryListModel), with the
// control's marks as the view's selection, both ways, and its horizontal extent as the
// width the rows scroll through.
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QTimer>

#include "platform/qt/bindings.h"
#include "platform/qt/entry_delegate.h"
#include "platform/qt/entry_list_model.h"
#include "platform/qt/text.h"
#include "platform/qt/window_widget.h"

namespace kavrel::platform::qt {
namespace {

class ListView : public QListView {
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

class ListBinding : public ControlBinding {
  public:
    ListBinding(Control& control, WindowWidget& window, QWidget* parent)
        : ControlBinding(control, window),
          view_(new ListView(parent)),
          entries_(new EntryListModel(control, view_)) {
        const unsigned style = control.row().style;
        view_->setModel(entries_);
        view_->setItemDelegate(new EntryDelegate(view_->font(), view_));
        view_->setUniformItemSizes(true);
        view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view_->setTextElideMode(Qt::ElideNone);
        view_->setWordWrap(false);
        view_->setSelectionMode((style & style::kMultiSelect) ? QAbstractItemView::MultiSelection
                                                              : QAbstractItemView::SingleSelection);
        view_->setVerticalScrollBarPolicy((style & style::kScrollBarAlways) ? Qt::ScrollBarAlwaysOn
                                          : (style & style::kVScroll)       ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
        view_->setHorizontalScrollBarPolicy((style & style::kHScroll) ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
        view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view_->setFrameShape((style & style::kBorder) ? QFrame::StyledPanel : QFrame::NoFrame);
        // Not from inside the resize: the rows' new width may show or hide a scroll bar,
        // which resizes the view again.
        view_->resized = [this] { QTimer::singleShot(0, this, [this] { showExtent(); }); };
        QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                         [this](const QItemSelection& marked, const QItemSelection& unmarked) {
                             personMarked(marked, true);
                             personMarked(unmarked, false);
                         });
        QObject::connect(entries_, &EntryListModel::synced, this, [this] { showMarks(); });
        view_->copyAsked = [this] { copyMarkedEntries(); };
        showExtent();
        showCommonState();
    }
    QWidget* widget() const override { return view_; }

  protected:
    void show(Change what) override {
        if (entries_->follow(what))
            return;
        switch (what) {
            case Change::Selection:
                entries_->sync();
                showMarks();
                break;
            case Change::Extent:
                showExtent();
                break;
            default:
                break;
        }
    }

  private:
    // Every row is as wide as the extent, or the visible width when that is wider: a list
    // without an extent does not scroll sideways, its entries are cut at the edge.
    void showExtent() {
        Control* model = control();
        if (!model)
            return;
        int height = view_->fontMetrics().height();
        int width = std::max(model->horizontalExtent(), view_->viewport()->width());
        entries_->setRowSize(QSize(width, height));
    }

    // The runs of marked entries as the view's selection.
    void showMarks() {
        Control* model = control();
        if (!model)
            return;
        QItemSelection selection;
        const int rows = entries_->rowCount();
        for (int row = 0; row < rows;) {
            if (!model->isItemSelected(static_cast<std::size_t>(row))) {
                ++row;
                continue;
            }
            int last = row;
            while (last + 1 < rows && model->isItemSelected(static_cast<std::size_t>(last + 1)))
                ++last;
            selection.select(entries_->index(row), entries_->index(last));
            row = last + 1;
        }
        markingFromModel_ = true;
        view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        markingFromModel_ = false;
    }

    // Every marked entry, one a line in the list's order, to the clipboard: read from the
    // control's entries, not from the view's rows.
    void copyMarkedEntries() {
        Control* model = control();
        if (!model)
            return;
        std::string lines;
        const platform::EntryStore& entries = model->items();
        for (std::size_t k = 0; k < entries.size(); ++k)
            if (model->isItemSelected(k))
                lines.append(lines.empty() ? "" : "\n").append(entries[k]);
        if (!lines.empty())
            QApplication::clipboard()->setText(toQt(lines));
    }

    void personMarked(const QItemSelection& ranges, bool mark) {
        Control* model = control();
        if (!model || markingFromModel_ || showingModel() || entries_->syncing())
            return;
        window_.personActs();
        for (const QItemSelectionRange& range : ranges)
            model->selectItemRange(mark, static_cast<std::size_t>(range.top()),
                                   static_cast<std::size_t>(range.bottom()));
    }

    ListView* view_;
    EntryListModel* entries_;
    bool markingFromModel_ = false;
};

}  // namespace

std::unique_ptr<ControlBinding> makeListBinding(Control& control, WindowWidget& window,
                                                QWidget* parent) {
    return std::make_unique<ListBinding>(control, window, parent);
}

}  // namespace kavrel::platform::qt
