// The expressions window on the main window: the effects menu's page and its first item open it.
#include <QWidget>

#include "app/frmzjm.h"
#include "retouch/frm_biaoqing.h"

namespace km::ui {

void Frmzjm::installExpressionTools() {
    setToolFactory(QStringLiteral("FrmBIAOQING"), [](Frmzjm& w) -> QWidget* {
        return new FrmBIAOQING(
            w.studio(), [&w] { w.refreshCanvas(); }, [&w] { w.recompose(); }, &w);
    });
}

} // namespace km::ui
