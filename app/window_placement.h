#pragma once
// Where a tool window opens: beside the main window, so that the canvas stays in view.
class QWidget;

namespace km::ui {

// To the right of the main window's frame, top pixels below its top, when the screen has room;
// else over the main window's right-hand panel, which the tool window then stands in for.
void placeBesideMainWindow(const QWidget& main, QWidget& tool, int top);

} // namespace km::ui
