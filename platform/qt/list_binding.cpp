// List boxes: a list view over the control's entries (see EntryListModel), with the
// control's marks as the view's selection, both ways, and its horizontal extent as the
// width the rows scroll through.
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "platform/qt/bindings.h"
#include "platform/qt/entry_delegate.h"
#include "platform/qt/entry_list_accessible.h"
#include "platform/qt/entry_list_model.h"
#include "platform/qt/list_view.h"
#include "platform/qt/text.h"
#include "platform/qt/text_width.h"
#include "platform/qt/window_widget.h"

namespace kavrel::platform::qt {
namespace {

class ListBinding : public ControlBinding {
  public:
    ListBinding(Control& control, WindowWidget& window, QWidget* parent)
        : ControlBinding(control, window),
          view_(new ListView(parent)),
          entries_(new EntryListModel(control, view_)),
          widths_(view_->font()) {
        installEntryListAccessibility();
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
        view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
        QObject::connect(entries_, &EntryListModel::synced, this, [this] {
            if (widestShown_ != widest_)
                showExtent();
            showMarks();
        });
        measure(0, control.count());
        view_->copyAsked = [this] { copyMarkedEntries(); };
        showExtent();
        showCommonState();
    }
    QWidget* widget() const override { return view_; }

  protected:
    void show(Change what) override {
        noteEntries(what);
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
    // Every row is as wide as the widest entry, or the extent, or the visible width,
    // whichever is widest: entries wider than the list scroll sideways into view.
    void showExtent() {
        Control* model = control();
        if (!model)
            return;
        const int margin =
            2 * (view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1);
        int height = view_->fontMetrics().height();
        int width =
            std::max({model->horizontalExtent(), widest_ + margin, view_->viewport()->width()});
        widestShown_ = widest_;
        entries_->setRowSize(QSize(width, height));
    }

    // The widest entry so far, measured as each arrives (inserted anywhere, appended by
    // the thousand); emptied, the list measures nothing.
    void noteEntries(Change what) {
        Control* model = control();
        if (!model || (what != Change::Items && what != Change::ItemInserted))
            return;
        const std::size_t count = model->count();
        if (what == Change::Items) {
            widest_ = 0;
            measure(0, count);
        } else if (count > counted_) {
            measure(model->lastInsertedAt(), model->lastInsertedAt() + (count - counted_));
        }
        counted_ = count;
    }
    // In the entries' order, each found from the one before (not looked up afresh): a list
    // of millions of entries is measured while the person waits.
    void measure(std::size_t from, std::size_t to) {
        Control* model = control();
        if (!model)
            return;
        const EntryStore& items = model->items();
        to = std::min(to, items.size());
        EntryStore::const_iterator entry(items, from);
        for (std::size_t i = from; i < to; ++i, ++entry)
            widest_ = std::max(widest_, widths_.width(*entry));
        counted_ = model->count();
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
        if (!window_.takesInput()) {
            // Its modal window is up (assistive technology marks rows of disabled lists):
            // the model's marks come back once the view's change is over.
            QTimer::singleShot(0, this, [this] {
                if (control())
                    showMarks();
            });
            return;
        }
        window_.personActs();
        for (const QItemSelectionRange& range : ranges)
            model->selectItemRange(mark, static_cast<std::size_t>(range.top()),
                                   static_cast<std::size_t>(range.bottom()));
    }

    ListView* view_;
    EntryListModel* entries_;
    FontWidths widths_;
    int widest_ = 0;        // pixels of the widest entry
    int widestShown_ = -1;  // the widest entry the rows were last sized for
    std::size_t counted_ = 0;
    bool markingFromModel_ = false;
};

}  // namespace

std::unique_ptr<ControlBinding> makeListBinding(Control& control, WindowWidget& window,
                                                QWidget* parent) {
    return std::make_unique<ListBinding>(control, window, parent);
}

}  // namespace kavrel::platform::qt
