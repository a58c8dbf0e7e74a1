#include "platform/qt/work_runner.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <memory>

#include "platform/qt/text.h"

namespace kavrel::platform::qt {
namespace {

// How often the window reads the work's progress, in milliseconds.
constexpr int kLookEveryMs = 100;

// The progress window: what the work does now, a bar of its steps, and Cancel. Asking it
// to close (Escape, the window's Close) asks the work to stop; it goes away only with
// the work.
class WorkWindow : public QDialog {
  public:
    WorkWindow(QWidget* owner, const QString& title, WorkProgress& progress)
        : QDialog(owner), progress_(progress) {
        setObjectName(kWorkWindowName);
        setWindowTitle(title);
        setModal(true);
        auto* layout = new QVBoxLayout(this);
        label_ = new QLabel(title + QStringLiteral("\u2026"), this);
        label_->setMinimumWidth(label_->fontMetrics().averageCharWidth() * 48);
        bar_ = new QProgressBar(this);
        bar_->setRange(0, 0);
        bar_->setAccessibleName(QStringLiteral("Progress"));
        cancel_ = new QPushButton(tr("&Cancel"), this);
        cancel_->setDefault(true);
        connect(cancel_, &QPushButton::clicked, this, [this] { askToStop(); });
        layout->addWidget(label_);
        layout->addWidget(bar_);
        layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    }

    // Shows what the work said last.
    void look() {
        if (progress_.cancelled())
            return;
        const WorkProgress::Shown shown = progress_.shown();
        if (shown.steps <= 0)
            return;
        label_->setText(toQt(shown.text));
        bar_->setRange(0, shown.steps);
        bar_->setValue(shown.done);
    }

    void allowClose() { closing_ = true; }

  protected:
    void reject() override {
        if (closing_)
            QDialog::reject();
        else
            askToStop();
    }
    void closeEvent(QCloseEvent* event) override {
        if (closing_)
            return QDialog::closeEvent(event);
        event->ignore();
        askToStop();
    }

  private:
    void askToStop() {
        if (progress_.cancelled())
            return;
        progress_.cancel();
        label_->setText(tr("Cancelling\u2026"));
        cancel_->setEnabled(false);
    }

    WorkProgress& progress_;
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool closing_ = false;
};

// Disables the enabled windows for as long as it lives.
class Disabled {
  public:
    explicit Disabled(const std::vector<QWidget*>& windows) {
        for (QWidget* window : windows)
            if (window && window->isEnabled()) {
                window->setEnabled(false);
                disabled_.push_back(window);
            }
    }
    ~Disabled() {
        for (const QPointer<QWidget>& window : disabled_)
            if (window)
                window->setEnabled(true);
    }
    Disabled(const Disabled&) = delete;
    Disabled& operator=(const Disabled&) = delete;

  private:
    std::vector<QPointer<QWidget>> disabled_;
};

}  // namespace

WorkEnd runWorkWithProgress(QWidget* owner, const std::vector<QWidget*>& windows,
                            const QString& title, const std::function<void(WorkProgress&)>& work) {
    WorkProgress progress;
    std::exception_ptr failure;
    const Disabled disabled(windows);
    WorkWindow window(owner, title, progress);
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, &window, [&] { window.show(); });
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &window, [&] { window.look(); });
    thread->start();
    show.start(kWorkShowAfterMs);
    look.start(kLookEveryMs);
    loop.exec();  // the work's end is queued for it, however soon it came
    // Every loop ends when the application quits: the work is then asked to stop too.
    if (!thread->isFinished())
        progress.cancel();
    thread->wait();
    show.stop();
    look.stop();
    window.allowClose();
    window.hide();
    if (failure)
        std::rethrow_exception(failure);
    return progress.cancelled() ? WorkEnd::Cancelled : WorkEnd::Done;
}

}  // namespace kavrel::platform::qt
