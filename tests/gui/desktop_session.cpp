#include "tests/gui/desktop_session.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "core/analysis_state.h"
#include "core/program_directory.h"
#include "core/shell_values.h"
#include "platform/qt/text.h"
#include "platform/services.h"
#include "resources/assets.h"
#include "shell/commands.h"
#include "shell/startup.h"
#include "tests/support/program_session.h"

namespace kavrel::testing::gui {
namespace {

using platform::qt::WindowWidget;

constexpr int kPollMs = 5;
constexpr const char* kAnswered = "kavrelTestAnswered";
QtMessageHandler previousHandler = nullptr;

QLineEdit* lineEditOf(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit();
    return nullptr;
}

std::string rowsOf(const QAbstractItemModel& model) {
    std::string text;
    for (int row = 0; row < model.rowCount(); ++row)
        text += "\n  | " + platform::qt::fromQt(model.index(row, 0).data().toString());
    return text;
}

}  // namespace

void activate(QWidget& window) {
    window.raise();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window, 1000);
}

void quietOffscreenWarnings() {
    previousHandler = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.startsWith(QStringLiteral("This plugin does not support")))
                return;
            if (previousHandler)
                previousHandler(type, context, message);
        });
}

void settle(int milliseconds) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(milliseconds);
    QCoreApplication::processEvents();
}

Desktop::Desktop(const std::filesystem::path& programDirectory)
    : ui_(resources::programAssets(), platform::qt::QtOptions{0}) {
    platform::install(&ui_);
    core::state() = core::AnalysisState{};
    core::setProgramDirectory(programDirectory);
    shell::setTableOpen(shell::TableOpen::ChooseColumns);  // as the desktop program sets it
}

Desktop::~Desktop() {
    endProgramSession(core::hwnd);
    settle();  // the widgets of the windows go too
    shell::setTableOpen(shell::TableOpen::Describe);
    platform::install(nullptr);
}

WindowWidget* Desktop::start() {
    if (!shell::startProgram())
        return nullptr;
    settle();
    WindowWidget* main = mainWidget();
    if (main)
        activate(*main);
    return main;
}

WindowWidget* Desktop::mainWidget() const {
    return core::hwnd ? ui_.widgetOf(*core::hwnd) : nullptr;
}

WindowWidget* Desktop::widgetNamed(const std::string& templateName) const {
    platform::Window* open = programWindow(templateName);
    return open ? ui_.widgetOf(*open) : nullptr;
}

Modal handled(std::string templateName, std::function<void(WindowWidget&)> handle) {
    Modal modal{Modal::Custom};
    modal.templateName = std::move(templateName);
    modal.handle = [handle = std::move(handle)](void* window) {
        handle(*static_cast<WindowWidget*>(window));
    };
    return modal;
}

QWidget* controlWidget(WindowWidget& window, int id) {
    platform::qt::ControlBinding* binding = window.binding(id);
    return binding ? binding->widget() : nullptr;
}

std::string describeWidgets(WindowWidget& window) {
    settle();
    std::string text = "[" + platform::qt::fromQt(window.objectName()) + "]\n";
    for (std::size_t row = 0; auto* binding = window.bindingAt(row); ++row) {
        if (binding->id() == platform::kNoId || !binding->control())
            continue;
        QWidget* widget = binding->widget();
        std::string line = std::to_string(binding->id()) + ":";
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            line += " " + platform::qt::fromQt(edit->text());
        } else if (auto* textEdit = qobject_cast<QPlainTextEdit*>(widget)) {
            QString shown = textEdit->toPlainText();
            line += " " + platform::qt::fromQt(shown.replace("\n", "\r\n"));
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            line += " " + platform::qt::fromQt(combo->currentText()) + rowsOf(*combo->model());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            line += rowsOf(*view->model());
        } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            line += radio->isChecked() ? " (x)" : " ( )";
        }
        if (!widget->isEnabled())
            line += " [disabled]";
        text += line + "\n";
    }
    return text;
}

void takeAct(WindowWidget& window, const Act& act, std::vector<std::string>& log) {
    if (act.kind == Act::Look) {
        log.push_back(describeWidgets(window));
        return;
    }
    if (act.kind == Act::Picture) {
        settle(300);
        window.grab().save(QString::fromStdString(act.text));
        return;
    }
    activate(window);
    if (act.kind == Act::Escape) {
        QWidget* focused = window.focusWidget() ? window.focusWidget() : &window;
        QTest::keyClick(focused, Qt::Key_Escape);
        settle();
        return;
    }
    QWidget* widget = controlWidget(window, act.id);
    if (!widget)
        return;
    QPoint at = widget->rect().center();
    if (qobject_cast<QRadioButton*>(widget))
        at = QPoint(widget->height() / 2, widget->height() / 2);  // on the round mark
    if (QLineEdit* edit = lineEditOf(widget)) {
        widget = edit;
        at = edit->rect().center();
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    if (act.kind == Act::Type) {
        if (QLineEdit* edit = lineEditOf(widget)) {
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            if (act.text.empty())
                QTest::keyClick(edit, Qt::Key_Delete);
            else
                QTest::keyClicks(edit, platform::qt::toQt(act.text));
        }
    }
    settle();
}

ModalAnswers::ModalAnswers(Desktop& desktop, std::vector<std::string>& log)
    : desktop_(desktop), log_(log) {
    QTimer::singleShot(kPollMs, this, [this] { poll(); });
}

void ModalAnswers::expect(const std::vector<Modal>& modals) {
    pending_.insert(pending_.end(), modals.begin(), modals.end());
}

// Each poll arms the next before it answers: the answer may open a nested loop in which
// the next window comes up.
void ModalAnswers::poll() {
    QTimer::singleShot(kPollMs, this, [this] { poll(); });
    // A person waits while long work shows its progress, and acts once it has ended.
    if (platform::working())
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->property(kAnswered).toBool() || !modal->isVisible())
        return;
    modal->setProperty(kAnswered, true);
    answer(modal);
}

void ModalAnswers::answer(QWidget* modal) {
    if (!pictures_.empty() && !qobject_cast<WindowWidget*>(modal)) {
        settle(100);
        modal->grab().save(QString::fromStdString(
            (pictures_ / ("box-" + std::to_string(++pictured_) + ".png")).string()));
    }
    const bool expected = !pending_.empty();
    Modal next = expected ? pending_.front() : Modal{};
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        const auto icon = box->icon() == QMessageBox::Information ? platform::Icon::Information
                          : box->icon() == QMessageBox::Warning   ? platform::Icon::Exclamation
                          : box->icon() == QMessageBox::Critical  ? platform::Icon::Stop
                          : box->icon() == QMessageBox::Question  ? platform::Icon::Question
                                                                  : platform::Icon::None;
        log_.push_back(describeBox(icon, platform::qt::fromQt(box->windowTitle()),
                                   platform::qt::fromQt(box->text())));
        QAbstractButton* button = box->buttons().value(0);
        if (expected && next.kind == Modal::Box) {
            pending_.erase(pending_.begin());
            auto standard = next.answer == platform::Answer::Yes      ? QMessageBox::Yes
                            : next.answer == platform::Answer::No     ? QMessageBox::No
                            : next.answer == platform::Answer::Cancel ? QMessageBox::Cancel
                                                                      : QMessageBox::Ok;
            if (QAbstractButton* chosen = box->button(standard))
                button = chosen;
        } else if (box->button(QMessageBox::Yes)) {
            button = box->button(QMessageBox::Yes);
        } else if (box->button(QMessageBox::Ok)) {
            button = box->button(QMessageBox::Ok);
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        if (!expected || next.kind != Modal::PickFile) {
            failures_ << "a file dialog nobody expected";
            files->reject();
            return;
        }
        pending_.erase(pending_.begin());
        if (next.file.empty()) {
            files->reject();
            return;
        }
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            failures_ << "the file dialog has no file name field";
            files->reject();
            return;
        }
        activate(*files);
        name->setText(QString::fromStdString(next.file.string()));
        QTest::keyClick(name, Qt::Key_Return);
        return;
    }
    auto* window = qobject_cast<WindowWidget*>(modal);
    std::string name = window ? platform::qt::fromQt(window->objectName()) : "?";
    const bool dialogExpected =
        expected && (next.kind == Modal::Dialog || next.kind == Modal::Custom);
    if (!window || !dialogExpected || next.templateName != name) {
        failures_ << QString::fromStdString("a dialog nobody expected: " + name);
        if (window)
            QTest::keyClick(window, Qt::Key_Escape);
        return;
    }
    pending_.erase(pending_.begin());
    QPointer<WindowWidget> alive(window);
    if (next.kind == Modal::Custom) {
        activate(*window);
        next.handle(window);
    }
    for (const Act& act : next.acts)
        if (alive && alive->model() && !alive->model()->ended())
            takeAct(*alive, act, log_);
    // A dialog still open when its acts have run out gets Escape, as the headless
    // platform gives it; one that stays open even then is ended by force.
    auto stillOpen = [&] { return alive && alive->model() && !alive->model()->ended(); };
    if (stillOpen())
        QTest::keyClick(alive->focusWidget() ? alive->focusWidget() : alive.data(), Qt::Key_Escape);
    if (stillOpen()) {
        failures_ << QString::fromStdString("the dialog " + name + " stayed open");
        platform::endDialog(*alive->model(), 0);
    }
}

bool DesktopFixture::startDesktop(bool answered) {
    log.clear();
    desktop = std::make_unique<Desktop>(directory.path().toStdString());
    main = desktop->start();
    if (answered)
        answers = std::make_unique<ModalAnswers>(*desktop, log);
    return main != nullptr;
}

QStringList DesktopFixture::stopDesktop() {
    QStringList failures = answers ? answers->failures() : QStringList();
    answers.reset();
    desktop.reset();
    main = nullptr;
    return failures;
}

bool DesktopFixture::logHas(const std::string& piece) const {
    for (const std::string& entry : log)
        if (entry.find(piece) != std::string::npos)
            return true;
    return false;
}

Session runDesktop(const Scenario& scenario, const std::filesystem::path& programDirectory,
                   QStringList& failures) {
    Session session;
    Desktop desktop(programDirectory);
    if (!desktop.start()) {
        failures << "the program did not start";
        return session;
    }
    ModalAnswers answers(desktop, session.log);
    for (const Action& action : scenario) {
        answers.expect(action.modals);
        if (WindowWidget* window = desktop.widgetNamed(action.window))
            takeAct(*window, action.act, session.log);
        else
            failures << QString::fromStdString("no window " + action.window);
        if (!answers.allAnswered()) {
            failures << QString::fromStdString("modal windows left unanswered after an act in " +
                                               action.window);
            break;
        }
    }
    failures << answers.failures();
    return session;
}

}  // namespace kavrel::testing::gui
