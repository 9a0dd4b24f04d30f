// The quick-slot strip: a right click saves the portrait into slot i with its thumbnail, any
// other button brings slot i back.
#include "app/canvas_view.h"
#include "app/frmzjm.h"
#include "platform/bmp.h"

namespace km::ui {

void Frmzjm::bchxdt_MouseUp(int index, Qt::MouseButton button) {
    if (index < 1 || index > 10)
        return;
    const std::string section = "hx" + std::to_string(index);
    if (button == Qt::RightButton) {
        const Raster& shown = studio_->canvas().Pichuaban.persistent;
        const QPixmap picture = QPixmap::fromImage(toImage(shown));
        bchxdt_[std::size_t(index)]->setPicture(picture);
        bchx_[std::size_t(index)]->setPicture(picture);
        const std::string thumb = app().file("hx", section + ".bmp");
        const Status saved = writeBmp24(thumb, shown);
        if (!saved) {
            showStatus(QStringLiteral("快速存取缩略图未能保存：") +
                           QString::fromStdString(saved.message),
                       true);
            return;
        }
        if (studio_->linshi_bchx(section))
            showStatus(QStringLiteral("画像已保存到快速存取 %1").arg(index));
        refreshCanvas();
        return;
    }
    studio_->linshi_dchx(section);
    syncKeepBoxes();
    refreshCanvas();
}

} // namespace km::ui
