// The quick-slot strip: a right click saves the portrait into slot i with its thumbnail (after
// asking, when the slot holds a portrait), any other button brings slot i back.
#include <QMessageBox>
#include <QPushButton>

#include "app/canvas_view.h"
#include "app/frmzjm.h"
#include "store/portrait_files.h"
#include "store/portrait_store.h"

namespace km::ui {

void Frmzjm::bchxdt_MouseUp(int index, Qt::MouseButton button) {
    if (index < 1 || index > 10)
        return;
    const std::string section = "hx" + std::to_string(index);
    if (button == Qt::RightButton) {
        // A slot that holds a portrait is overwritten only when the operator says so.
        if (quickSlotHoldsPortrait(app(), section)) {
            QMessageBox ask(QMessageBox::Question, QStringLiteral("快速存取"),
                            QStringLiteral("快速存取 %1 中已有画像，要覆盖吗？").arg(index),
                            QMessageBox::NoButton, this);
            ask.setObjectName(QStringLiteral("slotOverwriteQuestion"));
            QPushButton* yes = ask.addButton(QStringLiteral("覆盖"), QMessageBox::YesRole);
            ask.setDefaultButton(ask.addButton(QStringLiteral("取消"), QMessageBox::RejectRole));
            ask.exec();
            if (ask.clickedButton() != yes)
                return;
        }
        // The store first, then the thumbnail: the strip never shows a portrait the slot does
        // not hold.
        const Status saved = saveQuickSlot(*studio_, index);
        refreshCanvas();
        if (!saved) {
            showStatus(QString::fromStdString(saved.message), true);
            return;
        }
        const QPixmap picture = QPixmap::fromImage(toImage(studio_->canvas().Pichuaban.persistent));
        bchxdt_[std::size_t(index)]->setPicture(picture);
        bchx_[std::size_t(index)]->setPicture(picture);
        showStatus(QStringLiteral("画像已保存到快速存取 %1").arg(index));
        return;
    }
    studio_->linshi_dchx(section);
    syncKeepBoxes();
    refreshCanvas();
}

} // namespace km::ui
