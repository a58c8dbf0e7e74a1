#include "platform/control.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace kavrel::platform {

Control::Control(const ControlTemplate& row)
    : row_(row),
      text_(row.kind == ControlKind::Edit || row.kind == ControlKind::ComboBox ? "" : row.text),
      enabled_((row.style & style::kDisabled) == 0),
      visible_((row.style & style::kHidden) == 0) {}

std::string Control::text(std::size_t limit) const {
    return text_.substr(0, limit);
}

void Control::setText(std::string text) {
    text_ = std::move(text);
    undoText_.clear();
    hasUndo_ = false;
    editing_ = false;
    selStart_ = selEnd_ = 0;
    notify(Change::Text);
}

void Control::edit(std::string text) {
    if (text == text_)
        return;
    if (!editing_) {
        undoText_ = text_;
        hasUndo_ = true;
        editing_ = true;
    }
    text_ = std::move(text);
    selStart_ = selEnd_ = std::min(selEnd_, text_.size());
    notify(Change::Text);
}

void Control::select(std::size_t start, std::size_t end) {
    selStart_ = std::min(start, text_.size());
    selEnd_ = std::min(end, text_.size());
    if (selEnd_ < selStart_)
        std::swap(selStart_, selEnd_);
    notify(Change::Selection);
}

void Control::clearSelection() {
    if (selStart_ == selEnd_)
        return;
    undoText_ = text_;
    hasUndo_ = true;
    editing_ = false;
    text_.erase(selStart_, selEnd_ - selStart_);
    selEnd_ = selStart_;
    notify(Change::Text);
}

void Control::undo() {
    if (!hasUndo_)
        return;
    std::swap(text_, undoText_);
    editing_ = false;
    selStart_ = selEnd_ = 0;
    notify(Change::Text);
}

void Control::resetContent() {
    items_.clear();
    marked_.clear();
    notify(Change::Items);
}

std::size_t Control::addString(std::string_view entry) {
    items_.push_back(entry);
    marked_.push_back(false);
    lastInsertedAt_ = items_.size() - 1;
    notify(Change::ItemInserted);
    return items_.size() - 1;
}

std::size_t Control::insertString(std::size_t position, std::string_view entry) {
    position = std::min(position, items_.size());
    items_.insert(position, entry);
    marked_.insert(marked_.begin() + static_cast<std::ptrdiff_t>(position), false);
    lastInsertedAt_ = position;
    notify(Change::ItemInserted);
    return position;
}

void Control::addStrings(EntryStore&& entries) {
    if (entries.empty())
        return;
    lastInsertedAt_ = items_.size();
    items_.append(std::move(entries));
    marked_.resize(items_.size(), false);
    notify(Change::ItemInserted);
}

long Control::findPrefix(const std::string& prefix) const {
    auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    long index = 0;
    for (std::string_view entry : items_) {
        if (entry.size() >= prefix.size() &&
            std::equal(prefix.begin(), prefix.end(), entry.begin(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return index;
        ++index;
    }
    return -1;
}

void Control::selectItemRange(bool mark, std::size_t first, std::size_t last) {
    if (items_.empty() || first >= items_.size())
        return;
    last = std::min(last, items_.size() - 1);
    for (std::size_t i = first; i <= last; ++i)
        marked_[i] = mark;
    notify(Change::Selection);
}

bool Control::isItemSelected(std::size_t index) const {
    return index < marked_.size() && marked_[index];
}

void Control::setHorizontalExtent(int pixels) {
    extent_ = pixels;
    notify(Change::Extent);
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    notify(Change::Enabled);
}

void Control::setChecked(bool checked) {
    if (checked_ == checked)
        return;
    checked_ = checked;
    notify(Change::Checked);
}

void Control::notify(Change what) {
    if (observer_)
        observer_->controlChanged(*this, what);
}

}  // namespace kavrel::platform
