#pragma once
// Driving the canvas and the tool windows in the window tests: a main window on a small
// library with a composed face, and mouse drags with explicit buttons and keys.
#include <QApplication>
#include <QMouseEvent>
#include <memory>
#include <vector>

#include "app/canvas_view.h"
#include "app/frmzjm.h"
#include "app/window_fixture.h"

namespace km::test {

inline std::unique_ptr<ui::Frmzjm> makeToolWindow(const TempDir& dir) {
    makeWindowLibrary(dir.path());
    auto w = std::make_unique<ui::Frmzjm>(AppFolder(dir.path()), std::make_unique<SeededRandom>(5));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->recompose();
    return w;
}

inline void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                      QPoint pos, Qt::KeyboardModifiers keys = {}) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, keys);
    QApplication::sendEvent(w, &e);
}

// Press at the first point, move through the others with the button held, release at the last.
inline void drag(QWidget* w, Qt::MouseButton button, const std::vector<QPoint>& points,
                 Qt::KeyboardModifiers keys = {}) {
    sendMouse(w, QEvent::MouseButtonPress, button, button, points.front(), keys);
    for (std::size_t i = 1; i < points.size(); ++i)
        sendMouse(w, QEvent::MouseMove, Qt::NoButton, button, points[i], keys);
    sendMouse(w, QEvent::MouseButtonRelease, button, Qt::NoButton, points.back(), keys);
}

inline QRgb shown(ui::Frmzjm& w, int x, int y) {
    return w.canvasView()->image().pixel(x, y);
}

} // namespace km::test
