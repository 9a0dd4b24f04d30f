// The canvas tools on the main window: the tool panel with its check images, the canvas's
// mouse events dispatched to the tools, the cursors, and the colour window Frmsebiao with its
// eyedropper on the mirror.

#include <QColor>
#include <QPixmap>

#include "app/artwork.h"
#include "app/canvas_view.h"
#include "app/frmzjm.h"
#include "app/window_placement.h"
#include "retouch/frmsebiao.h"

namespace km::ui {

namespace {

// Mouse buttons and modifier keys as the canvas events count them: 1 left, 2 right, 4 middle;
// 1 Shift, 2 Ctrl, 4 Alt.
int buttonValue(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? kLeftButton : 0) | (b & Qt::RightButton ? kRightButton : 0) |
           (b & Qt::MiddleButton ? 4 : 0);
}

int shiftValue(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? kCtrlKey : 0) |
           (m & Qt::AltModifier ? kAltKey : 0);
}

class ColourHostOf : public ColourWindowHost {
  public:
    ColourHostOf(Frmzjm& w) : w_(w) {}
    void canvasChanged() override { w_.canvasView()->showRaster(canvas().Pichuaban.persistent); }
    void uncoverMirror() override {
        // What the canvas shows becomes the mirror's picture, so uncovering it changes nothing
        // in sight.
        canvas().Pichuaban1.assign(canvas().Pichuaban.persistent);
        w_.mirrorView()->showRaster(canvas().Pichuaban1.persistent);
        w_.mirrorView()->setEnabled(true);
        w_.mirrorView()->show();
        w_.canvasView()->hide();
    }
    void coverMirror() override {
        w_.canvasView()->show();
        w_.canvasView()->raise();
        w_.mirrorView()->setEnabled(false);
    }
    void hideSkinToneCheck() override { w_.toolCheck(5)->hide(); }

  private:
    Canvas& canvas() { return w_.studio().canvas(); }
    Frmzjm& w_;
};

// The decoration-mode column of the dispatch: the decorations' own placement and undo.
class PlacementOf : public DecorationPlacement {
  public:
    explicit PlacementOf(Frmzjm& w) : w_(w) {}
    void placeCurrentMark(double x, double y) override {
        w_.xiushiCanvasRelease(Qt::LeftButton, QPointF(x, y));
    }
    void undoLastMarkIfEnabled() override { w_.xiushiCanvasRelease(Qt::RightButton, {}); }

  private:
    Frmzjm& w_;
};

} // namespace

void Frmzjm::installRetouchTools() {
    setToolFactory(QStringLiteral("Frmsebiao"), [](Frmzjm& w) -> QWidget* {
        auto* f = new Frmsebiao(w.studio(), std::make_unique<ColourHostOf>(w));
        placeBesideMainWindow(w, *f, 52);
        return f;
    });

    // The check images sit at the right end of the tool panel's buttons, above their highlight.
    QWidget* panel = panels_[2];
    for (int i = 0; i < kToolCount; ++i) {
        PictureCommand* cmd = command(QStringLiteral("Imgcd31(%1)").arg(i));
        const QRect button = cmd->base()->geometry();
        auto* check = makeImage(panel, QStringLiteral("Imgcd331(%1)").arg(i),
                                QRect(button.right() - 26, button.y() + 8, 20, 20),
                                art::checkMark(QSize(20, 20), QColor(60, 170, 100)));
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        check->setVisible(i == int(studio_->tools().mode));
        Imgcd331_[std::size_t(i)] = check;
        cmd->setAction([this, i](Qt::MouseButton) { Imgcd31_MouseUp(i); });
        connect(cmd->base(), &ImageControl::moved, check, &QWidget::raise);
        check->raise();
    }

    connect(Pichuaban_, &CanvasView::pressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPointF p) {
                canvasMouse(CanvasEventKind::Press, b, m, p);
            });
    connect(Pichuaban_, &CanvasView::moved, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, QPointF p) {
                canvasMouse(CanvasEventKind::Move, b, m, p);
            });
    connect(Pichuaban_, &CanvasView::released, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPointF p) {
                canvasMouse(CanvasEventKind::Release, b, m, p);
            });

    // The mirror takes the pointer only while the eyedropper uncovers it.
    Pichuaban1_->setEnabled(false);
    Pichuaban1_->setCursor(Qt::CrossCursor);
    auto colourWindow = [this] {
        return qobject_cast<Frmsebiao*>(toolWindow(QStringLiteral("Frmsebiao")));
    };
    connect(Pichuaban1_, &CanvasView::moved, this,
            [colourWindow](Qt::MouseButtons, Qt::KeyboardModifiers, QPointF p) {
                if (Frmsebiao* f = colourWindow())
                    f->Pichuaban1_MouseMove(p.toPoint());
            });
    connect(Pichuaban1_, &CanvasView::released, this,
            [colourWindow](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF p) {
                if (Frmsebiao* f = colourWindow())
                    f->Pichuaban1_MouseUp(b, p.toPoint());
            });
}

ImageControl* Frmzjm::toolCheck(int tool) const {
    return tool >= 0 && tool < kToolCount ? Imgcd331_[std::size_t(tool)] : nullptr;
}

void Frmzjm::Imgcd31_MouseUp(int tool) {
    if (tool < 0 || tool >= kToolCount)
        return;
    for (int i = 0; i < kToolCount; ++i)
        Imgcd331_[std::size_t(i)]->setVisible(i == tool);
    Imgcd331_[std::size_t(tool)]->raise();
    const ToolMode mode = ToolMode(tool);
    const ToolCursor cursor = selectTool(studio_->tools(), app(), mode);
    switch (mode) {
    case ToolMode::Brush:
    case ToolMode::Airbrush:
    case ToolMode::SkinTone:
        if (auto* f = qobject_cast<Frmsebiao*>(openToolWindow(QStringLiteral("Frmsebiao"))))
            f->setSkinToneLayout(mode == ToolMode::SkinTone);
        break;
    case ToolMode::Soften:
    case ToolMode::Clone:
    case ToolMode::Deform:
        if (QWidget* f = toolWindow(QStringLiteral("Frmsebiao")))
            f->hide();
        break;
    }
    setCanvasCursor(cursor);
    Pichuaban_->setEnabled(true);
}

void Frmzjm::canvasMouse(CanvasEventKind kind, Qt::MouseButtons buttons,
                         Qt::KeyboardModifiers modifiers, QPointF pos) {
    const CanvasEvent e{kind, buttonValue(buttons), shiftValue(modifiers), pos.x(), pos.y()};
    // While the decorations window takes the canvas, its placement gets the events.
    PlacementOf placement(*this);
    const ToolOutcome out = canvasEvent(studio_->tools(), studio_->canvas(), e,
                                        studio_->decorationTakesCanvas() ? &placement : nullptr);
    setCanvasCursor(out.cursor);
    if (!out.message.empty())
        showStatus(QString::fromStdString(out.message), true);
    if (out.canvasChanged)
        Pichuaban_->showRaster(studio_->canvas().Pichuaban.persistent);
}

void Frmzjm::setCanvasCursor(ToolCursor cursor) {
    const std::string file = cursorFileName(cursor);
    if (file.empty())
        return;
    const QString path = QString::fromStdString(app().file("ziyuan", file));
    auto it = cursors_.constFind(path);
    if (it == cursors_.constEnd()) {
        const QPixmap picture(path);
        // A missing cursor image leaves a plain cross rather than no pointer at all.
        it = cursors_.insert(path, picture.isNull() ? QCursor(Qt::CrossCursor) : QCursor(picture));
    }
    Pichuaban_->setCursor(*it);
}

} // namespace km::ui
