// The state of one control of a window, as the program reads and writes it.
//
// Edit fields keep a one-step undo text: writing a text replaces it and drops the undo
// text; deleting a non-empty selection keeps the text as it was before as the undo text;
// undo exchanges the text and the undo text. Lists keep their entries in insertion order
// (they never sort), a marked state per entry and a horizontal extent in pixels.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/entry_store.h"
#include "platform/template.h"

namespace kavrel::platform {

class Control;

// What changed on a control; an implementation that draws controls listens to these.
// Items: the entries were emptied; ItemInserted: entries came in, the first of them at
// lastInsertedAt() (one entry, or a run appended at the end).
enum class Change { Text, Items, ItemInserted, Selection, Extent, Enabled, Checked, Visible };

class ControlObserver {
  public:
    virtual ~ControlObserver() = default;
    virtual void controlChanged(Control& control, Change what) = 0;
};

class Control {
  public:
    explicit Control(const ControlTemplate& row);

    int id() const { return row_.id; }
    ControlKind kind() const { return row_.kind; }
    const ControlTemplate& row() const { return row_; }
    bool isEdit() const {
        return row_.kind == ControlKind::Edit || row_.kind == ControlKind::ComboBox;
    }

    // Text of the control (an edit field's or combo box's content, a label's caption).
    const std::string& text() const { return text_; }
    // At most `limit` characters of the text, as a read with a fixed buffer gets them.
    std::string text(std::size_t limit) const;
    void setText(std::string text);
    // A change the person made at the field (typing, pasting, cutting): the text before a
    // run of such changes becomes the undo text, so that undo takes the whole run back.
    void edit(std::string text);

    // Edit selection and one-step undo.
    void select(std::size_t start, std::size_t end);
    std::size_t selectionStart() const { return selStart_; }
    std::size_t selectionEnd() const { return selEnd_; }
    void clearSelection();
    void undo();
    bool canUndo() const { return hasUndo_; }
    const std::string& undoText() const { return undoText_; }

    // List and combo-box entries.
    void resetContent();
    std::size_t addString(std::string_view entry);
    std::size_t insertString(std::size_t position, std::string_view entry);
    // Appends a run of entries at once, taking their characters (one notice for all of
    // them); `entries` is left empty.
    void addStrings(EntryStore&& entries);
    // Room for `entries` more entries.
    void reserveItems(std::size_t entries) { items_.reserve(entries); }
    std::size_t count() const { return items_.size(); }
    std::string_view item(std::size_t index) const { return items_.at(index); }
    const EntryStore& items() const { return items_; }
    std::size_t lastInsertedAt() const { return lastInsertedAt_; }
    // Index of the first entry that begins with `prefix` regardless of case, or -1.
    long findPrefix(const std::string& prefix) const;
    // Marks (or unmarks) the entries first..last, clamped to the entries that exist.
    void selectItemRange(bool mark, std::size_t first, std::size_t last);
    bool isItemSelected(std::size_t index) const;
    int horizontalExtent() const { return extent_; }
    void setHorizontalExtent(int pixels);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool checked() const { return checked_; }
    void setChecked(bool checked);
    bool visible() const { return visible_; }

    void setObserver(ControlObserver* observer) { observer_ = observer; }

  private:
    void notify(Change what);

    ControlTemplate row_;
    std::string text_;
    std::string undoText_;
    bool hasUndo_ = false;
    bool editing_ = false;  // the last change was the person's
    std::size_t selStart_ = 0;
    std::size_t selEnd_ = 0;
    EntryStore items_;
    std::vector<bool> marked_;
    std::size_t lastInsertedAt_ = 0;
    int extent_ = 0;
    bool enabled_ = true;
    bool checked_ = false;
    bool visible_ = true;
    ControlObserver* observer_ = nullptr;
};

}  // namespace kavrel::platform
