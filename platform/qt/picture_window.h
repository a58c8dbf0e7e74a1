// The window that shows the program's pictures, a page each (made when first looked at):
// zoomed with Ctrl and the wheel, Ctrl++, Ctrl+- and Ctrl+0 (the whole picture), saved as
// SVG, PNG or PDF, closed with Escape or Ctrl+W. The window owns its pages and deletes
// itself when closed; while its Save As dialog is up it is not closed (the dialog is its
// child, and runs on its stack) and its owner takes no input.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <string>
#include <vector>

#include "platform/scene.h"

class QCloseEvent;
class QScrollArea;
class QTabWidget;

namespace kavrel::platform::qt {

class SceneView;

class PictureWindow : public QDialog {
    Q_OBJECT

  public:
    // `write` saves a page's picture where the user asks (the program's writer).
    PictureWindow(const std::string& title, std::vector<PicturePage> pages, SceneWriter write,
                  QWidget* owner);
    ~PictureWindow() override;
    // The page shown and its picture's view (nullptr while it has none).
    SceneView* view() const;
    QTabWidget* pages() const { return tabs_; }

  public slots:
    void zoomBy(double factor);
    void fitWhole();
    void save();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    struct Page;
    // Makes the picture of page k the first time it is shown.
    void showPage(int k);
    Page* current() const;
    // Asks where to save the page's picture and writes it there (the dialogs of save()).
    void saveShown(const Page& p);

    std::vector<Page*> pages_;
    SceneWriter write_;
    QTabWidget* tabs_ = nullptr;
    QWidget* buttons_ = nullptr;
    bool saving_ = false;  // its Save As dialog is up
};

// The scene drawn at a zoom, sized to it.
class SceneView : public QWidget {
    Q_OBJECT

  public:
    explicit SceneView(const Scene& scene, QWidget* parent = nullptr);
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    const Scene& scene() const { return scene_; }

  signals:
    void wheelZoom(double factor);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    const Scene& scene_;
    double zoom_ = 1;
    // The scene drawn once at the present zoom and screen, so that scrolling repaints
    // from it (a picture of thousands of curves takes a second to draw); null when the
    // picture would be too large to keep, and then drawn afresh.
    QPixmap drawn_;
};

}  // namespace kavrel::platform::qt
