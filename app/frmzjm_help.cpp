// The help command: hx.html in the program's own help window.
#include <QString>

#include "app/frmzjm.h"
#include "app/help_window.h"

namespace km::ui {

void Frmzjm::Imgbangzhu1_MouseUp() {
    const QString name = QStringLiteral("FrmBangzhu");
    if (!hasTool(name))
        setToolFactory(name, [](Frmzjm&) -> QWidget* { return new HelpWindow; });
    const bool opened = toolWindow(name) != nullptr;
    auto* help = qobject_cast<HelpWindow*>(openToolWindow(name));
    // A new window starts over the main window (a desktop without a window manager would put
    // it in the screen's corner).
    if (help && !opened)
        help->move(frameGeometry().center() - help->rect().center());
    if (!help)
        return;
    if (!help->showPage(QString::fromStdString(app().root()) + QStringLiteral("/hx.html")))
        showStatus(QStringLiteral("没有找到帮助文件 hx.html，请重新安装 Kesmori"), true);
}

} // namespace km::ui
