// The main window's side of the decorations: the decorations menu Imgcd21 with its check
// images, the decorations window FrmXiushi, and canvas releases going to the mark placement
// while the decorations take the canvas.
#include <QCursor>
#include <QPointF>

#include "app/artwork.h"
#include "app/canvas_view.h"
#include "app/frmzjm.h"
#include "app/window_placement.h"
#include "retouch/frm_xiushi.h"

namespace km::ui {

namespace {

constexpr int kDecorationItems = 5;

class DecorationHostOf : public DecorationHost {
  public:
    explicit DecorationHostOf(Frmzjm& w) : w_(w) {}
    void decorationChanged() override { w_.decorationChanged(); }
    void setCanvasCursor(const std::string& iconFile) override {
        w_.setCanvasCursor(QString::fromStdString(w_.app().root() + "/" + iconFile));
    }
    void enableCanvas() override { w_.canvasView()->setEnabled(true); }
    void windowClosing() override { w_.showDecorationCheck(-1); }
    void unloadWindow() override { w_.unloadToolWindow(QStringLiteral("FrmXiushi")); }

  private:
    Frmzjm& w_;
};

} // namespace

void Frmzjm::installDecorations() {
    setToolFactory(QStringLiteral("FrmXiushi"), [](Frmzjm& w) -> QWidget* {
        auto* x = new FrmXiushi(w.studio(), std::make_unique<DecorationHostOf>(w));
        placeBesideMainWindow(w, *x, 60);
        return x;
    });
    QWidget* panel = panels_[1]; // PicCD2
    for (int i = 0; i < kDecorationItems; ++i) {
        const QRect item(12, 36 + i * 42, 208, 36);
        ImageControl* check = makeImage(panel, QStringLiteral("Imgcd221(%1)").arg(i),
                                        QRect(item.right() - 30, item.y() + 9, 18, 18),
                                        art::checkMark(QSize(18, 18), art::palette::blue));
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        check->hide();
        PictureCommand* c = command(QStringLiteral("Imgcd21(%1)").arg(i));
        c->setAction([this, i](Qt::MouseButton) { Imgcd21_MouseUp(i); });
        // The highlight rises over the item when the pointer comes; the check stays on top.
        connect(c->base(), &ImageControl::moved, check, [check] { check->raise(); });
    }
    // Canvas releases reach xiushiCanvasRelease through the canvas dispatch of the tools
    // (frmzjm_tools.cpp), whose decoration-mode column hands them over.
}

void Frmzjm::showDecorationCheck(int group) {
    for (int i = 0; i < kDecorationItems; ++i)
        if (auto* check = findChild<ImageControl*>(QStringLiteral("Imgcd221(%1)").arg(i))) {
            check->setVisible(i == group);
            check->raise();
        }
}

void Frmzjm::Imgcd21_MouseUp(int group) {
    if (group < 0 || group >= kDecorationItems)
        return;
    showDecorationCheck(group);
    if (auto* w = qobject_cast<FrmXiushi*>(openToolWindow(QStringLiteral("FrmXiushi"))))
        w->showGroup(group);
    setDecorationMode(true);
    const bool partialClear = studio_->decoration().mark == partialClearMark(app());
    setCanvasCursor(
        QString::fromStdString(app().file("ziyuan", partialClear ? "xp.ico" : "fz.ico")));
}

void Frmzjm::setCanvasCursor(const QString& iconFile) {
    const QPixmap picture(iconFile);
    Pichuaban_->setCursor(picture.isNull() ? QCursor(Qt::CrossCursor) : QCursor(picture));
}

bool Frmzjm::xiushiCanvasRelease(Qt::MouseButton button, QPointF pos) {
    if (!studio_->decorationTakesCanvas())
        return false;
    if (button == Qt::LeftButton)
        studio_->xiushiPlace(pos.x(), pos.y());
    else if (button == Qt::RightButton)
        studio_->xiushiRightRelease();
    else
        return false;
    decorationChanged();
    return true;
}

void Frmzjm::decorationChanged() {
    refreshCanvas();
}

void Frmzjm::refreshDecorationWindow() {
    if (auto* w = qobject_cast<FrmXiushi*>(toolWindow(QStringLiteral("FrmXiushi"))))
        w->refreshButtons();
}

} // namespace km::ui
