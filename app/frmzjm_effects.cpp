// The effects menu Imgcd41: the expressions window (item 0) and the one-shot picture effects.
#include <QString>

#include "app/frmzjm.h"

namespace km::ui {

void Frmzjm::installEffects() {
    for (int i = 1; i <= 4; ++i)
        command(QStringLiteral("Imgcd41(%1)").arg(i))->setAction([this, i](Qt::MouseButton) {
            Imgcd41_MouseUp(i);
        });
}

void Frmzjm::Imgcd41_MouseUp(int item) {
    if (item == 0) {
        openToolWindow(QStringLiteral("FrmBIAOQING"));
        return;
    }
    if (item < 1 || item > 4)
        return;
    studio_->applyEffect(Effect(item));
    refreshCanvas();
}

} // namespace km::ui
