#include "platform/qt/window_widget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "platform/qt/pictures.h"
#include "platform/qt/text.h"
#include "platform/qt/text_fit.h"
#include "platform/services.h"

namespace kavrel::platform::qt {
namespace {

constexpr const char* kIdProperty = "kavrelId";
constexpr const char* kRowProperty = "kavrelRow";

Qt::WindowFlags flagsOf(const DialogTemplate& layout, bool owned) {
    Qt::WindowFlags flags = (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if (layout.frame & frame::kCaption)
        flags |= Qt::WindowTitleHint;
    if (layout.frame & frame::kSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (layout.frame & frame::kMinimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (layout.frame & frame::kMaximizeBox)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// The letter a button's text underlines ("&Begin": B), or a null character.
QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1].toUpper();
        ++i;
    }
    return {};
}

bool isActivation(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

}  // namespace

WindowWidget::WindowWidget(Window& window, QWidget* owner, const Assets& assets)
    : QDialog(owner, flagsOf(window.layout(), owner != nullptr)),
      window_(&window),
      assets_(assets),
      units_(DialogUnits::of(DialogUnits::templateFont(window.layout()))) {
    const DialogTemplate& layout = window.layout();
    setFont(textFont(layout, units_));
    setWindowTitle(toQt(layout.caption));
    setAccessibleName(toQt(layout.caption));
    setObjectName(toQt(layout.name));
    setModal(false);
    if (const WindowClass* windowClass = findClass(layout.windowClass)) {
        // A window of the program's class has the class's icon and white background.
        classIcon_ = iconOf(assets, windowClass->iconName);
        setWindowIcon(classIcon_);
        QPalette background = palette();
        background.setColor(QPalette::Window, Qt::white);
        setPalette(background);
        setAutoFillBackground(true);
    }
    build();
    QSize size = units_.size(layout);
    if (layout.frame & frame::kSizingBorder)
        resize(size);
    else
        setFixedSize(size);
    if (owner) {
        // A dialog's place is counted from its owner's client area.
        QPoint at = owner->mapToGlobal(QPoint(units_.x(layout.x), units_.y(layout.y)));
        if (QScreen* screen = owner->screen()) {
            QRect free = screen->availableGeometry();
            at.setX(std::clamp(at.x(), free.left(),
                               std::max(free.left(), free.right() - size.width())));
            at.setY(std::clamp(at.y(), free.top(),
                               std::max(free.top(), free.bottom() - size.height())));
        }
        move(at);
    }
    window.setObserver(this);
}

WindowWidget::~WindowWidget() {
    if (window_)
        window_->setObserver(nullptr);
    bindings_.clear();
}

void WindowWidget::build() {
    const std::vector<std::unique_ptr<Control>>& controls = window_->controls();
    for (std::size_t row = 0; row < controls.size(); ++row) {
        Control& control = *controls[row];
        std::unique_ptr<ControlBinding> binding = makeBinding(control, *this, this);
        QWidget* widget = binding->widget();
        QRect place = units_.place(control.row());
        if (control.kind() == ControlKind::ComboBox)
            place.setHeight(widget->sizeHint().height());  // the rest is the drop-down list
        widget->setGeometry(place);
        binding->placed();
        binding->nameForAssistiveTechnology();
        widget->setProperty(kRowProperty, static_cast<qulonglong>(row));
        widget->setProperty(kIdProperty, control.id());
        if (control.id() != kNoId)
            widget->setObjectName(QString::number(control.id()));
        QWidget* focus = binding->focusWidget();
        focus->setProperty(kIdProperty, control.id());
        if (focus->focusPolicy() != Qt::NoFocus)
            focus->installEventFilter(this);
        bindings_.push_back(std::move(binding));
    }
    groupRadioButtons();
}

// Each run of radio buttons that stand next to each other in the template is one group:
// the arrow keys move within it, and marking one unmarks the others.
void WindowWidget::groupRadioButtons() {
    QButtonGroup* group = nullptr;
    for (const auto& binding : bindings_) {
        Control* control = binding->control();
        if (control->kind() != ControlKind::RadioButton) {
            group = nullptr;
            continue;
        }
        if (!group)
            group = new QButtonGroup(this);
        group->addButton(static_cast<QAbstractButton*>(binding->widget()));
    }
}

ControlBinding* WindowWidget::binding(int id) const {
    if (id == kNoId)
        return nullptr;
    for (const auto& binding : bindings_)
        if (binding->id() == id)
            return binding.get();
    return nullptr;
}

ControlBinding* WindowWidget::bindingAt(std::size_t row) const {
    return row < bindings_.size() ? bindings_[row].get() : nullptr;
}

void WindowWidget::detach() {
    closingByProgram_ = true;
    for (const auto& binding : bindings_)
        binding->detach();
    if (window_)
        window_->setObserver(nullptr);
    window_ = nullptr;
    pendingFocus_.reset();
    if (modalLoop_)
        modalLoop_->quit();
    hide();
    deleteLater();
}

void WindowWidget::runModal() {
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QPointer<WindowWidget> self(this);
    QEventLoop loop;
    modalLoop_ = &loop;
    if (window_ && !window_->ended())
        loop.exec(QEventLoop::DialogExec);
    if (!self)
        return;
    modalLoop_ = nullptr;
    hide();
}

void WindowWidget::showBeside() {
    if (parentWidget() && window_) {
        const QPoint at = pos();
        setParent(nullptr, flagsOf(window_->layout(), false));
        move(at);
    }
    show();
}

void WindowWidget::windowChanged(Window& window, WindowChange what) {
    if (&window != window_)
        return;
    switch (what) {
        case WindowChange::Focus:
            followModelFocus();
            break;
        case WindowChange::Ended:
            if (modalLoop_)
                modalLoop_->quit();
            else
                hide();
            break;
        case WindowChange::Enabled:
            showInputState();
            break;
    }
}

// Qt's window modality keeps mouse and keys out of a modal window's owner, but not
// assistive technology, which acts on the widgets themselves: the owner's controls are
// disabled meanwhile. The focus Qt moves away from them is no person's doing; the control
// the model names gets it back once the window takes input again.
void WindowWidget::showInputState() {
    if (!window_)
        return;
    for (const auto& binding : bindings_)
        if (Control* control = binding->control())
            binding->controlChanged(*control, Change::Enabled);
    if (window_->enabled())
        followModelFocus();
}

bool WindowWidget::takesInput() const {
    return window_ && window_->enabled() && !window_->ended() && !window_->destroyed();
}

void WindowWidget::showRadioMarks() {
    for (const auto& binding : bindings_) {
        Control* control = binding->control();
        if (control && control->kind() == ControlKind::RadioButton)
            binding->controlChanged(*control, Change::Checked);
    }
}

void WindowWidget::followModelFocus() {
    if (!window_)
        return;
    ControlBinding* target = binding(window_->focus());
    if (!target)
        return;
    QWidget* widget = target->focusWidget();
    if (widget->hasFocus() || !widget->isEnabled() || !widget->isVisibleTo(this))
        return;
    followingModel_ = true;
    widget->setFocus(Qt::OtherFocusReason);
    followingModel_ = false;
}

bool WindowWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        QVariant id = watched->property(kIdProperty);
        if (id.isValid())
            personFocused(id.toInt(), static_cast<QFocusEvent*>(event)->reason());
    }
    return QDialog::eventFilter(watched, event);
}

// The model learns of a focus move when the event loop next runs, or at once when the
// person acts before that: a field's lost-focus check then runs before the act, and may
// take the focus back.
void WindowWidget::personFocused(int id, Qt::FocusReason reason) {
    if (followingModel_ || !window_ || !window_->enabled())
        return;
    if (isActivation(reason)) {
        // The window came back to the front: the focus the model names stays.
        if (window_->focus() == kNoId) {
            pendingFocus_ = id;
            flushFocus();
        } else if (window_->focus() != id) {
            QTimer::singleShot(0, this, [this] { followModelFocus(); });
        }
        return;
    }
    pendingFocus_ = id;
    QTimer::singleShot(0, this, [this] { flushFocus(); });
}

void WindowWidget::flushFocus() {
    if (!pendingFocus_ || !window_)
        return;
    int id = *pendingFocus_;
    pendingFocus_.reset();
    if (window_->enabled())
        window_->setFocus(id);
}

void WindowWidget::personActs() {
    flushFocus();
}

void WindowWidget::personClicked(int id) {
    bool focusMovedHere = pendingFocus_ == id;
    flushFocus();
    Window* window = window_;
    if (!takesInput())
        return;
    if (focusMovedHere && window->focus() != id)
        return;  // a field's check took the focus back: the click is lost
    Control* control = window->find(id);
    if (!control || !control->enabled() || !control->visible())
        return;
    if (control->kind() == ControlKind::RadioButton)
        window->checkRadio(id);
    window->command(id);
}

int WindowWidget::enterCommand() const {
    for (const auto& binding : bindings_) {
        Control* control = binding->control();
        if (control && control->kind() == ControlKind::DefaultPushButton)
            return control->id();
    }
    return kIdOk;
}

void WindowWidget::sendCommand(int id) {
    if (!takesInput())
        return;
    personActs();
    if (takesInput())
        window_->command(id);
}

bool WindowWidget::pressMnemonic(QChar letter) {
    std::vector<QAbstractButton*> matching;
    for (const auto& binding : bindings_) {
        auto* button = qobject_cast<QAbstractButton*>(binding->widget());
        if (button && button->isEnabled() && button->isVisibleTo(this) &&
            mnemonicOf(button->text()) == letter.toUpper())
            matching.push_back(button);
    }
    if (matching.empty())
        return false;
    if (matching.size() == 1) {
        matching.front()->setFocus(Qt::ShortcutFocusReason);
        personClicked(matching.front()->property(kIdProperty).toInt());
        return true;
    }
    auto current = std::find(matching.begin(), matching.end(), focusWidget());
    QAbstractButton* next = current == matching.end() || current + 1 == matching.end()
                                ? matching.front()
                                : *(current + 1);
    next->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    if (event->modifiers() == Qt::NoModifier && typed.size() == 1 && typed[0].isLetterOrNumber() &&
        qobject_cast<QAbstractButton*>(focusWidget()) && pressMnemonic(typed[0])) {
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QDialog::keyPressEvent(event);  // Escape comes back as reject()
        return;
    }
    event->accept();
    // Enter presses the focused push button, else the default one.
    QVariant focused = focusWidget() ? focusWidget()->property(kIdProperty) : QVariant();
    ControlBinding* button = focused.isValid() ? binding(focused.toInt()) : nullptr;
    if (button && qobject_cast<QPushButton*>(button->widget())) {
        personClicked(button->id());
        return;
    }
    int id = enterCommand();
    ControlBinding* target = binding(id);
    if (target && !target->widget()->isEnabled())
        return;
    sendCommand(id);
}

void WindowWidget::reject() {
    sendCommand(kIdCancel);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    if (closingByProgram_ || !window_) {
        event->accept();
        return;
    }
    event->ignore();
    if (!window_->enabled())
        return;  // its modal window is up
    const DialogTemplate& layout = window_->layout();
    if (!layout.windowClass.empty())
        window_->send(msg::kClose);  // a window of a class: its procedure decides
    else if (layout.frame & frame::kSystemMenu)
        sendCommand(kIdCancel);  // a dialog's Close is its Cancel
}

void WindowWidget::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !window_)
        return;
    window_->setIconic(isMinimized());
    if (!isMinimized() && !classIcon_.isNull())
        setWindowIcon(classIcon_);
}

}  // namespace kavrel::platform::qt
