// The main window's side of the decorations: canvas releases go to the mark placement while
// the decorations take the canvas.
#include <QPointF>

#include "app/canvas_view.h"
#include "app/frmzjm.h"

namespace km::ui {

void Frmzjm::installDecorations() {
    connect(Pichuaban_, &CanvasView::released, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF pos) {
                xiushiCanvasRelease(b, pos);
            });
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

} // namespace km::ui
