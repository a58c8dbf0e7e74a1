#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSplashScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <ctime>

#include "platform/qt/help_window.h"
#include "platform/qt/picture_window.h"
#include "platform/qt/pictures.h"
#include "platform/qt/text.h"
#include "platform/qt/text_width.h"
#include "platform/qt/window_widget.h"
#include "platform/qt/work_runner.h"
#include "platform/services.h"
#include "platform/system_figures.h"

namespace kavrel::platform::qt {
namespace {

constexpr int kReapRetryMs = 200;
const QSize kSplashSize(470, 288);

QMessageBox::Icon iconOf(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Stop:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QtPlatform::QtPlatform(const Assets& assets, QtOptions options)
    : assets_(assets), options_(options), lastDirectory_(QDir::currentPath()) {
    QApplication::setQuitOnLastWindowClosed(false);
}

QtPlatform::~QtPlatform() {
    for (auto& [window, widget] : widgets_)
        delete widget;
}

WindowWidget* QtPlatform::widgetOf(const Window& window) const {
    auto found = widgets_.find(&window);
    return found == widgets_.end() ? nullptr : found->second;
}

HelpWindow* QtPlatform::helpWindow() const {
    return help_.get();
}

bool QtPlatform::isLive(const Window* window) const {
    return widgets_.count(window) != 0;
}

void QtPlatform::beep() {
    QApplication::beep();
}

Answer QtPlatform::messageBox(Window* owner, const std::string& text, const std::string& caption,
                              Icon icon, Buttons buttons) {
    QWidget* parent = owner ? widgetOf(*owner) : nullptr;
    QMessageBox box(iconOf(icon), toQt(caption), toQt(text), QMessageBox::NoButton, parent);
    box.setAccessibleName(toQt(caption));
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    if (buttons == Buttons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        default:
            return Answer::Ok;
    }
}

void QtPlatform::windowCreated(Window& window) {
    QWidget* owner = window.owner() ? widgetOf(*window.owner()) : nullptr;
    widgets_[&window] = new WindowWidget(window, owner, assets_);
}

void QtPlatform::windowDestroyed(Window& window) {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->first.first == &window) {
            delete it->second;
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    if (WindowWidget* widget = widgetOf(window)) {
        widget->detach();  // deletes itself from the event loop
        widgets_.erase(&window);
    }
    measured_ = nullptr;  // its controls go with it
    scheduleReap();
}

void QtPlatform::scheduleReap() {
    if (reapScheduled_)
        return;
    reapScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        reapScheduled_ = false;
        if (Window::proceduresRunning() > 0) {
            QTimer::singleShot(kReapRetryMs, this, [this] { scheduleReap(); });
            return;
        }
        reapDestroyedWindows();
    });
}

void QtPlatform::runModal(Window& dialog) {
    if (WindowWidget* widget = widgetOf(dialog))
        widget->runModal();
}

void QtPlatform::showModeless(Window& dialog) {
    if (WindowWidget* widget = widgetOf(dialog))
        widget->showBeside();
}

void QtPlatform::showWindow(Window& window) {
    WindowWidget* widget = widgetOf(window);
    if (!widget)
        return;
    widget->show();
    if (splash_) {
        splash_->finish(widget);
        splash_->deleteLater();
    }
}

ScreenSize QtPlatform::windowSize(const Window& window) {
    WindowWidget* widget = widgetOf(window);
    if (!widget)
        return {};
    QSize size = widget->frameGeometry().size();
    return ScreenSize{size.width(), size.height()};
}

void QtPlatform::moveWindow(Window& window, int x, int y, int width, int height) {
    WindowWidget* widget = widgetOf(window);
    if (!widget)
        return;
    // The outer size was asked for; the widget's own size leaves out the frame.
    QSize frame = widget->frameGeometry().size() - widget->size();
    widget->resize(std::max(1, width - frame.width()), std::max(1, height - frame.height()));
    widget->move(x, y);
}

void QtPlatform::showSplash(int x, int y, bool combine, int milliseconds) {
    // The old ORed copy over the screen has no meaning on a composited desktop: the
    // picture replaces what is under it either way.
    (void)combine;
    int wait = options_.splashMilliseconds >= 0 ? options_.splashMilliseconds : milliseconds;
    if (wait == 0)
        return;
    QPixmap picture = drawPicture(assets_, "OpenShow", kSplashSize);
    if (picture.isNull())
        return;
    splash_ = new QSplashScreen(picture, Qt::WindowStaysOnTopHint);
    splash_->setAccessibleName(QStringLiteral("Kavrel 1.2"));
    splash_->move(x, y);
    splash_->show();
    // Start-up waits here, as it always has. Only the picture's own coming up on the
    // screen is handled meanwhile (nothing else exists yet), then nothing at all.
    QElapsedTimer waited;
    waited.start();
    QWindow* shown = splash_->windowHandle();
    while ((!shown || !shown->isExposed()) && waited.elapsed() < wait) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    splash_->repaint();
    if (waited.elapsed() < wait)
        QThread::msleep(static_cast<unsigned long>(wait - waited.elapsed()));
}

void QtPlatform::drawIconText(Window& window, const std::string& text) {
    WindowWidget* widget = widgetOf(window);
    if (!widget)
        return;
    // The clock on the minimised window's icon: the time, with the date under it.
    QPixmap icon = drawPicture(assets_, "Data2", QSize(128, 128));
    if (icon.isNull()) {
        icon = QPixmap(128, 128);
        icon.fill(Qt::white);
    }
    QPainter painter(&icon);
    painter.fillRect(icon.rect(), QColor(255, 255, 255, 200));
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(Qt::black);
    QString clock = toQt(text);
    painter.drawText(icon.rect().adjusted(10, 10, -4, -4), Qt::TextWordWrap,
                     clock.replace(", ", "\n"));
    painter.end();
    widget->setWindowIcon(QIcon(icon));
}

void QtPlatform::focusWindow(Window& window) {
    if (WindowWidget* widget = widgetOf(window)) {
        widget->raise();
        widget->activateWindow();
    }
}

int QtPlatform::runMessageLoop() {
    if (quitCode_)
        return *quitCode_;
    looping_ = true;
    int exitCode = QApplication::exec();
    looping_ = false;
    return quitCode_.value_or(exitCode);
}

void QtPlatform::post(Window& window, unsigned message, std::uintptr_t wParam,
                      std::intptr_t lParam) {
    Window* target = &window;
    QMetaObject::invokeMethod(
        this,
        [this, target, message, wParam, lParam] {
            if (isLive(target) && !target->destroyed())
                target->send(message, wParam, lParam);
        },
        Qt::QueuedConnection);
}

void QtPlatform::postQuit(int exitCode) {
    // Messages posted before the quit are still delivered; then the message loop ends,
    // and with it every nested loop. Before the message loop runs, the quit is kept for it.
    QMetaObject::invokeMethod(
        this,
        [this, exitCode] {
            if (quitCode_)
                return;
            quitCode_ = exitCode;
            if (looping_)
                QCoreApplication::exit(exitCode);
        },
        Qt::QueuedConnection);
}

WorkEnd QtPlatform::runWork(Window* owner, const std::string& title,
                            const std::function<void(WorkProgress&)>& work) {
    std::vector<QWidget*> windows;
    for (const auto& [window, widget] : widgets_)
        if (widget->isWindow())
            windows.push_back(widget);
    // Work for no window of the program (a page of the pictures) shows over the one in use.
    QWidget* ownerWidget = owner ? widgetOf(*owner) : QApplication::activeWindow();
    return runWorkWithProgress(ownerWidget, windows, toQt(title), work);
}

bool QtPlatform::startTimer(Window& window, int id, int milliseconds) {
    if (!isLive(&window))
        return false;
    QTimer*& timer = timers_[{&window, id}];
    if (!timer) {
        timer = new QTimer(this);
        Window* target = &window;
        connect(timer, &QTimer::timeout, this, [this, target, id] {
            if (isLive(target))
                target->send(msg::kTimer, static_cast<std::uintptr_t>(id), 0);
        });
    }
    timer->start(milliseconds);
    return true;
}

void QtPlatform::stopTimer(Window& window, int id) {
    auto found = timers_.find({&window, id});
    if (found == timers_.end())
        return;
    delete found->second;
    timers_.erase(found);
}

void QtPlatform::help(Window*, HelpCommand command, unsigned long data) {
    if (command == HelpCommand::Quit) {
        if (help_)
            help_->close();
        return;
    }
    if (!help_)
        help_ = std::make_unique<HelpWindow>(assets_);
    help_->showTopic(command == HelpCommand::Context ? data : 0);
}

std::string QtPlatform::pickFile(Window& owner) {
    QFileDialog dialog(
        widgetOf(owner), QStringLiteral("Open Data File"), lastDirectory_,
        QStringLiteral("Data files (*.txt *.csv *.tsv *.dat *.dta *.sav);;All files (*)"));
    dialog.setObjectName(QStringLiteral("PickDataFile"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString path = QDir::toNativeSeparators(dialog.selectedFiles().first());
    lastDirectory_ = dialog.directory().absolutePath();
    return path.toLocal8Bit().toStdString();
}

ScreenSize QtPlatform::screenSize() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    QSize size = screen->geometry().size();
    return ScreenSize{size.width(), size.height()};
}

std::uint64_t QtPlatform::freeMemoryBytes() {
    return systemFreeMemoryBytes();
}

DiskFree QtPlatform::freeDisk() {
    return systemFreeDisk();
}

int QtPlatform::textWidth(const Control& control, std::string_view text) {
    // A view measures its lines one after the other: the control's font is found once.
    if (measured_ != &control) {
        QFont font = QApplication::font();
        if (const Window* owner = findWindowOf(control))
            if (WindowWidget* widget = widgetOf(*owner))
                font = widget->font();
        measuredWidths_ = &widths_.of(font);
        measured_ = &control;
    }
    return measuredWidths_->width(text);
}

const Window* QtPlatform::findWindowOf(const Control& control) const {
    for (const auto& [window, widget] : widgets_)
        if (ControlBinding* binding = widget->binding(control.id()))
            if (binding->control() == &control)
                return window;
    return nullptr;
}

std::time_t QtPlatform::now() {
    return std::time(nullptr);
}

void QtPlatform::showPictures(Window* owner, const std::string& title,
                              std::vector<PicturePage> pages, SceneWriter write) {
    auto* window = new PictureWindow(title, std::move(pages), std::move(write),
                                     owner ? widgetOf(*owner) : nullptr);
    window->setObjectName(QStringLiteral("PictureWindow"));
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace kavrel::platform::qt
