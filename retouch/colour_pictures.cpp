/*
 * Draws three pictures for the colour window with Qt alone: a swatch grid, an HSL spectrum and an
 * eyedropper icon. Each function builds and returns a new image of the requested size and shares
 * no state with the others.
 */
#include "retouch/colour_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace km::ui {

QImage swatchGrid(QSize size) {
    constexpr int kCols = 12, kRows = 6;
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(40, 44, 52));
    QPainter p(&img);
    // The width less one is split into 12 columns. With cells offset by one and one pixel smaller,
    // the dark fill shows as 1-pixel lines; for example, width 241 gives cw = 20.
    const double cw = double(size.width() - 1) / kCols, ch = double(size.height() - 1) / kRows;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            QColor colour;
            if (r == 0) {
                // Integer division: c = 0 gives 255, c = 5 gives 140 and c = 11 gives 0.
                const int v = 255 - c * 255 / (kCols - 1); // white to black
                colour = QColor(v, v, v);
            } else {
                // Skin and hair tones first, then the hue circle.
                static const QColor firsts[5] = {QColor(255, 224, 196), QColor(234, 192, 160),
                                                 QColor(198, 150, 114), QColor(140, 96, 66),
                                                 QColor(84, 56, 38)};
                const double light[5] = {0.82, 0.66, 0.5, 0.36, 0.22};
                // Column 0 of rows 1 to 5 takes the fixed tone. Columns 1 to 11 take hue (c - 1) /
                // 11, so the hue runs from 0 to 10/11 and red never appears twice; the row sets
                // the lightness, from 0.82 down to 0.22.
                colour = c == 0
                             ? firsts[r - 1]
                             : QColor::fromHslF(float((c - 1) / 11.0), 0.8f, float(light[r - 1]));
            }
            const QRectF cell(1 + c * cw, 1 + r * ch, cw - 1, ch - 1);
            p.fillRect(cell, colour);
        }
    return img;
}

QImage spectrum(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    const int w = size.width(), h = size.height();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Lightness runs from 1 at the top to 0 at the bottom; max(1, ...) avoids dividing by zero
        // when the height is 1.
        const double light = 1.0 - double(y) / std::max(1, h - 1);
        for (int x = 0; x < w; ++x) {
            // Scaling by 0.999 keeps the hue below 1.0 at the right edge.
            const double hue = double(x) / std::max(1, w - 1) * 0.999;
            row[x] = QColor::fromHslF(float(hue), 1.0f, float(light)).rgb();
        }
    }
    return img;
}

QPixmap eyedropperIcon(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The icon is drawn in a 32 x 32 space that is scaled to the size, centred on (16, 16) and
    // turned 45 degrees.
    p.scale(size.width() / 32.0, size.height() / 32.0);
    p.translate(16, 16);
    p.rotate(45);
    // The bulb at the top, the glass tube, the tip with a drop.
    p.setPen(QPen(QColor(30, 40, 60), 1.2));
    p.setBrush(QColor(60, 70, 90));
    p.drawRoundedRect(QRectF(-4, -14, 8, 8), 3, 3);
    p.setBrush(QColor(210, 230, 245));
    p.drawRect(QRectF(-2.5, -6, 5, 14));
    p.setBrush(QColor(200, 60, 50));
    p.drawRect(QRectF(-1.5, 1, 3, 7));
    QPainterPath tip;
    tip.moveTo(-2.5, 8);
    tip.lineTo(2.5, 8);
    tip.lineTo(0, 14);
    tip.closeSubpath();
    p.setBrush(QColor(210, 230, 245));
    p.drawPath(tip);
    return pm;
}

} // namespace km::ui
