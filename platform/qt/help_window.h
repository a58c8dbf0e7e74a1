// The help window: the program's help topics, opened by context number, in a window of
// its own that stays open beside the program's dialogs until the person or the program
// closes it.
#pragma once

#include <QTextBrowser>
#include <QWidget>

#include "platform/assets.h"

namespace kavrel::platform::qt {

// A browser that finds topics ("262.html", "program.html") and pictures ("RHO.svg")
// among the program's assets.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT

  public:
    HelpBrowser(const Assets& assets, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

    // The page name of a topic; the contents (context 0) is "program.html".
    static QString pageOf(unsigned long context);

  protected:
    // Tab and Shift+Tab go from link to link, and out of the page past its first and
    // last link.
    bool focusNextPrevChild(bool next) override;

  private:
    const Assets& assets_;
};

class HelpWindow : public QWidget {
    Q_OBJECT

  public:
    explicit HelpWindow(const Assets& assets);

    // Shows the topic of that context number, or the contents when there is none.
    void showTopic(unsigned long context);
    HelpBrowser& browser() { return *browser_; }

  private:
    void showTitle();

    const Assets& assets_;
    HelpBrowser* browser_;
};

}  // namespace kavrel::platform::qt
