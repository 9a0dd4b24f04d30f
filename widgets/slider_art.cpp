#include "widgets/slider_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace km {

namespace {

constexpr int kAcross = 12;

// Drawn horizontally; a vertical rail is the same picture turned a quarter anticlockwise, so
// what is lit at the top is lit at the left and the thumb's Min end comes to the bottom.
QImage upright(const QImage& horizontal, Qt::Orientation o) {
    if (o == Qt::Horizontal)
        return horizontal;
    return horizontal.transformed(QTransform().rotate(-90));
}

} // namespace

QImage sliderRailArt(Qt::Orientation o, int length, const QColor& back) {
    QImage img(length, kAcross, QImage::Format_RGB32);
    img.fill(back);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Ticks: every fifth value, the middle (value 0) longer and brighter. They sit in the rows
    // the thumb leaves free above and below the groove.
    const double first = 6, last = length - 6;
    for (int i = 0; i <= 6; ++i) {
        const double x = std::floor(first + (last - first) * i / 6.0) + 0.5;
        const bool middle = i == 3;
        const QColor tick = middle ? QColor(200, 228, 255) : back.lighter(165);
        p.setPen(QPen(tick, 1));
        p.drawLine(QPointF(x, 0), QPointF(x, middle ? 2 : 1.5));
        p.drawLine(QPointF(x, kAcross - (middle ? 2 : 1.5)), QPointF(x, kAcross));
    }

    // The groove: 4 pixels deep on the thumb's middle line, its ends round.
    const QRectF groove(2.5, 3.5, length - 5, 5);
    QLinearGradient fill(0, groove.top(), 0, groove.bottom());
    fill.setColorAt(0, back.darker(205));
    fill.setColorAt(1, back.darker(135));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(groove, 2.5, 2.5);
    // Sunken: a shadow along the top inside, a soft light along the bottom outside.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 110), 1));
    p.drawLine(QPointF(groove.left() + 2, groove.top() + 0.5),
               QPointF(groove.right() - 2, groove.top() + 0.5));
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.drawLine(QPointF(groove.left() + 2, groove.bottom() + 0.5),
               QPointF(groove.right() - 2, groove.bottom() + 0.5));
    p.end();
    return upright(img, o);
}

QImage sliderThumbArt(Qt::Orientation o) {
    QImage img(16, 10, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF body(0.5, 0.5, 15, 9);
    QLinearGradient gloss(0, 0, 0, 10);
    gloss.setColorAt(0, QColor(255, 255, 255));
    gloss.setColorAt(0.45, QColor(222, 236, 250));
    gloss.setColorAt(0.55, QColor(196, 219, 242));
    gloss.setColorAt(1, QColor(150, 189, 226));
    p.setBrush(gloss);
    p.setPen(QPen(QColor(18, 45, 78), 1));
    p.drawRoundedRect(body, 3, 3);
    // A thin inner light along the top edge.
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.drawLine(QPointF(3, 1.5), QPointF(13, 1.5));

    // Grip: three embossed ridges, centred (dark at columns 5, 7, 9, light beside them).
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int x = 5; x <= 9; x += 2) {
        p.fillRect(x, 3, 1, 4, QColor(64, 104, 150));
        p.fillRect(x + 1, 3, 1, 4, QColor(255, 255, 255, 220));
    }
    p.end();
    return upright(img, o);
}

} // namespace km
