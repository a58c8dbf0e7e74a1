// Edit fields (one line or several) and the drop-down combo box. The model's text is the
// truth: a person's typing, pasting or cutting, and a change made through assistive
// technology, reach it as the person's edit; the program's writes replace what is shown.
#include <QComboBox>
#include <QPlainTextEdit>

#include "platform/qt/bindings.h"
#include "platform/qt/entry_list_model.h"
#include "platform/qt/model_line_edit.h"
#include "platform/qt/text.h"
#include "platform/qt/window_widget.h"

namespace kavrel::platform::qt {
namespace {

Qt::Alignment alignmentOf(const ControlTemplate& row) {
    if (row.style & style::kAlignRight)
        return Qt::AlignRight | Qt::AlignVCenter;
    if (row.style & style::kAlignCenter)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// A field that shows a value is read-only (or, as the clock, disabled), but its value is
// what the person came for: it reads in the normal text colour even while its window is
// disabled, and a field without a border has no box of its own (the clock).
void showValuesPlainly(QLineEdit& edit, const ControlTemplate& row) {
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     palette.color(QPalette::Active, QPalette::Text));
    if (!(row.style & style::kBorder)) {
        palette.setColor(QPalette::Disabled, QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Active, QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Inactive, QPalette::Base, Qt::transparent);
    }
    edit.setPalette(palette);
}

// Byte offsets of the model and character offsets of Qt, through the text's prefix.
int charactersBefore(const std::string& text, std::size_t bytes) {
    return static_cast<int>(toQt(std::string_view(text).substr(0, bytes)).size());
}
std::size_t bytesBefore(const QString& text, int characters) {
    return fromQt(text.left(characters)).size();
}

// Connects a line edit to its control; shared by edit fields and the combo box's field.
class LineSync {
  public:
    // `entries`: the combo box's list, whose updates may rewrite the field.
    LineSync(ControlBinding& binding, ModelLineEdit& edit, WindowWidget& window,
             const EntryListModel* entries = nullptr)
        : binding_(binding), edit_(edit), window_(window), entries_(entries) {
        QObject::connect(&edit, &QLineEdit::textChanged, &binding,
                         [this](const QString& text) { personTyped(text); });
        QObject::connect(&edit, &QLineEdit::selectionChanged, &binding,
                         [this] { personSelected(); });
        edit.setUndo(
            [this] {
                if (Control* model = binding_.control()) {
                    window_.personActs();
                    model->undo();
                }
            },
            [this] { return binding_.control() && binding_.control()->canUndo(); });
    }

    // A field shows the start of its text, as the program's fields always have; a value
    // wider than the field is there whole for the pointer's tip and assistive technology
    // (the line edit's accessible value is its whole text).
    void showText(const Control& model) {
        QString text = toQt(model.text());
        if (edit_.text() == text)
            return;
        edit_.setToolTip(text);
        edit_.setText(text);
        if (!edit_.hasFocus())
            edit_.setCursorPosition(0);
    }
    void showSelection(const Control& model) {
        int start = charactersBefore(model.text(), model.selectionStart());
        int end = charactersBefore(model.text(), model.selectionEnd());
        if (start == end)
            edit_.setCursorPosition(start);
        else
            edit_.setSelection(start, end - start);
    }

  private:
    bool quiet() const { return binding_.showingModel() || (entries_ && entries_->syncing()); }

    void personTyped(const QString& text) {
        if (!binding_.control() || quiet())
            return;
        if (!window_.takesInput() || edit_.isReadOnly()) {
            // Its modal window is up (assistive technology writes into disabled fields), or
            // the field shows a value that only the program writes.
            binding_.controlChanged(*binding_.control(), Change::Text);
            return;
        }
        window_.personActs();
        if (Control* model = binding_.control())
            model->edit(fromQt(text));
    }
    void personSelected() {
        Control* model = binding_.control();
        if (!model || quiet())
            return;
        int start = edit_.hasSelectedText() ? edit_.selectionStart() : edit_.cursorPosition();
        int length = edit_.hasSelectedText() ? edit_.selectedText().size() : 0;
        model->select(bytesBefore(edit_.text(), start), bytesBefore(edit_.text(), start + length));
    }

    ControlBinding& binding_;
    ModelLineEdit& edit_;
    WindowWidget& window_;
    const EntryListModel* entries_;
};

class LineEditBinding : public ControlBinding {
  public:
    LineEditBinding(Control& control, WindowWidget& window, QWidget* parent)
        : ControlBinding(control, window),
          edit_(new ModelLineEdit(parent, (control.row().style & style::kReadOnly) != 0)),
          sync_(*this, *edit_, window) {
        const ControlTemplate& row = control.row();
        edit_->setFrame((row.style & style::kBorder) != 0);
        edit_->setAlignment(alignmentOf(row));
        showValuesPlainly(*edit_, row);
        sync_.showText(control);
        showCommonState();
    }
    QWidget* widget() const override { return edit_; }

  protected:
    void show(Change what) override {
        if (what == Change::Text)
            sync_.showText(*control());
        else if (what == Change::Selection)
            sync_.showSelection(*control());
    }

  private:
    ModelLineEdit* edit_;
    LineSync sync_;
};

// Several lines: the model's lines end with CR LF, as the program writes them.
class TextEditBinding : public ControlBinding {
  public:
    TextEditBinding(Control& control, WindowWidget& window, QWidget* parent)
        : ControlBinding(control, window), edit_(new QPlainTextEdit(parent)) {
        const ControlTemplate& row = control.row();
        edit_->setReadOnly((row.style & style::kReadOnly) != 0);
        edit_->setFrameShape((row.style & style::kBorder) ? QFrame::StyledPanel : QFrame::NoFrame);
        edit_->setVerticalScrollBarPolicy((row.style & style::kVScroll) ? Qt::ScrollBarAsNeeded
                                                                        : Qt::ScrollBarAlwaysOff);
        edit_->setUndoRedoEnabled(false);
        QObject::connect(edit_, &QPlainTextEdit::textChanged, this, [this] { personTyped(); });
        show(Change::Text);
        showCommonState();
    }
    QWidget* widget() const override { return edit_; }

  protected:
    void show(Change what) override {
        if (what != Change::Text)
            return;
        QString text = toQt(control()->text());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (edit_->toPlainText() != text)
            edit_->setPlainText(text);
    }

  private:
    void personTyped() {
        if (!control() || showingModel())
            return;
        if (!window_.takesInput() || edit_->isReadOnly()) {
            controlChanged(*control(), Change::Text);
            return;
        }
        window_.personActs();
        QString text = edit_->toPlainText();
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        if (Control* model = control())
            model->edit(fromQt(text));
    }

    QPlainTextEdit* edit_;
};

// The drop-down combo box: an edit field over a list of entries the program keeps.
class ComboBinding : public ControlBinding {
  public:
    ComboBinding(Control& control, WindowWidget& window, QWidget* parent)
        : ControlBinding(control, window),
          combo_(new QComboBox(parent)),
          edit_(new ModelLineEdit(combo_, false)),
          entries_(new EntryListModel(control, combo_)),
          sync_(*this, *edit_, window, entries_) {
        combo_->setEditable(true);
        combo_->setLineEdit(edit_);
        combo_->setModel(entries_);
        combo_->setInsertPolicy(QComboBox::NoInsert);
        combo_->setCompleter(nullptr);
        combo_->setDuplicatesEnabled(true);
        // The list's updates may have put an entry into the field: the model's text stays.
        QObject::connect(entries_, &EntryListModel::synced, this, [this] {
            if (Control* model = this->control())
                sync_.showText(*model);
        });
        sync_.showText(control);
        showCommonState();
    }
    QWidget* widget() const override { return combo_; }
    QWidget* focusWidget() const override { return edit_; }

  protected:
    void show(Change what) override {
        if (entries_->follow(what))
            return;
        if (what == Change::Text)
            sync_.showText(*control());
        else if (what == Change::Selection)
            sync_.showSelection(*control());
    }

  private:
    QComboBox* combo_;
    ModelLineEdit* edit_;
    EntryListModel* entries_;
    LineSync sync_;
};

}  // namespace

std::unique_ptr<ControlBinding> makeEditBinding(Control& control, WindowWidget& window,
                                                QWidget* parent) {
    if (control.row().style & style::kMultiLine)
        return std::make_unique<TextEditBinding>(control, window, parent);
    return std::make_unique<LineEditBinding>(control, window, parent);
}

std::unique_ptr<ControlBinding> makeComboBinding(Control& control, WindowWidget& window,
                                                 QWidget* parent) {
    return std::make_unique<ComboBinding>(control, window, parent);
}

}  // namespace kavrel::platform::qt
