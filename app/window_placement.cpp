/*
 * Places a tool window to the right of the main window's frame or, when it would cross the
 * screen's right edge, inside the frame's right side and 44 pixels lower.
 */
#include "app/window_placement.h"

#include <QScreen>
#include <QWidget>

namespace km::ui {

void placeBesideMainWindow(const QWidget& main, QWidget& tool, int top) {
    const QRect frame = main.frameGeometry();
    const QScreen* screen = main.screen();
    const QRect avail = screen ? screen->availableGeometry() : QRect();
    QPoint at(frame.right() + 6, frame.top() + top);
    if (avail.isValid() && at.x() + tool.width() > avail.right())
        at = QPoint(frame.right() - tool.width() - 12, frame.top() + top + 44);
    tool.move(at);
}

} // namespace km::ui
