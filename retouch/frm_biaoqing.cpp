/*
 * The expressions window. Each of four picture buttons, with a face drawn by expressionPicture,
 * runs applyExpression on the studio's canvas and then calls the canvasChanged callback so the
 * main window shows the result. "还原" hands over to the restore callback, and "关闭" closes the
 * window. The window holds only the studio reference and the two callbacks, so repeated clicks act
 * on whatever the canvas shows at that moment.
 */
#include "retouch/frm_biaoqing.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "app/artwork.h"

namespace km::ui {

// Every coordinate is a fraction of size, so the face scales to any pixmap. At 64 x 64 the face
// ellipse spans (8.96, 5.12) to (55.04, 58.88). The pixmap starts transparent, so the button's own
// background shows around the face.
QPixmap expressionPicture(QSize size, Expression e) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const QRectF face(w * 0.14, h * 0.08, w * 0.72, h * 0.84);
    QRadialGradient skin(face.center() - QPointF(w * 0.08, h * 0.1), w * 0.5);
    skin.setColorAt(0, QColor(252, 226, 200));
    skin.setColorAt(1, QColor(226, 184, 150));
    p.setPen(QPen(QColor(31, 61, 105), w * 0.03));
    p.setBrush(skin);
    p.drawEllipse(face);

    const double eyeY = h * 0.42, lx = w * 0.37, rx = w * 0.63, browY = h * 0.31;
    // Brows: inner ends lower for anger, higher for sadness and worry.
    const double inner = e == Expression::Anger ? 0.05 : (e == Expression::Joy ? 0 : -0.05);
    p.setPen(QPen(QColor(60, 40, 30), w * 0.035, Qt::SolidLine, Qt::RoundCap));
    // For anger at h = 64 the inner end of each brow lies 3.2 px below its outer end. For sadness
    // and worry it lies 3.2 px above.
    p.drawLine(QPointF(lx - w * 0.09, browY), QPointF(lx + w * 0.07, browY + inner * h));
    p.drawLine(QPointF(rx + w * 0.09, browY), QPointF(rx - w * 0.07, browY + inner * h));
    // Eyes: joy narrows them into arcs.
    p.setBrush(QColor(50, 40, 35));
    p.setPen(Qt::NoPen);
    if (e == Expression::Joy) {
        p.setPen(QPen(QColor(50, 40, 35), w * 0.03, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (double x : {lx, rx})
            p.drawArc(QRectF(x - w * 0.06, eyeY - h * 0.03, w * 0.12, h * 0.08), 20 * 16, 140 * 16);
    } else {
        for (double x : {lx, rx})
            p.drawEllipse(QPointF(x, eyeY), w * 0.035, h * 0.03);
    }
    // Mouth: corners up for joy, down for sadness and worry, tight for anger.
    const double my = h * 0.7, mw = w * (e == Expression::Anger ? 0.11 : 0.15);
    // The corners sit at my - bend h / 2 and the control point at my + bend h. The quadratic
    // curve's middle therefore lands at my + bend h / 4, 0.75 bend h below the corners. For joy at
    // h = 64 that is 4.32 px lower, a smile. A negative bend turns it into a frown.
    const double bend = e == Expression::Joy ? 0.09 : (e == Expression::Anger ? -0.02 : -0.07);
    QPainterPath mouth(QPointF(w / 2 - mw, my - bend * h * 0.5));
    mouth.quadTo(QPointF(w / 2, my + bend * h), QPointF(w / 2 + mw, my - bend * h * 0.5));
    p.setPen(QPen(QColor(150, 50, 50), w * 0.035, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mouth);
    if (e == Expression::Worry) { // a furrow between the brows
        p.setPen(QPen(QColor(120, 80, 60), w * 0.015));
        p.drawLine(QPointF(w / 2 - w * 0.02, browY - h * 0.06), QPointF(w / 2 - w * 0.02, browY));
        p.drawLine(QPointF(w / 2 + w * 0.02, browY - h * 0.06), QPointF(w / 2 + w * 0.02, browY));
    }
    return pm;
}

// A Qt::Tool window with WA_DeleteOnClose: closing it destroys it, along with every button and
// connection it owns.
FrmBIAOQING::FrmBIAOQING(Studio& studio, std::function<void()> canvasChanged,
                         std::function<void()> restore, QWidget* parent)
    : QWidget(parent, Qt::Tool), studio_(studio), canvasChanged_(std::move(canvasChanged)),
      restore_(std::move(restore)) {
    setObjectName(QStringLiteral("FrmBIAOQING"));
    setWindowTitle(QStringLiteral("表情"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(372, 206);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The background picture is made for size(), so setFixedSize has to come first.
    pal.setBrush(QPalette::Window, art::windowBackground(size()));
    setPalette(pal);

    const QString style = QStringLiteral(
        "QPushButton { color: rgb(236,244,252); font-size: 14px; background: "
        "qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 rgb(51,123,176), stop:1 rgb(39,94,133));"
        " border: 1px solid rgb(90,150,200); border-radius: 6px; }"
        "QPushButton:hover { background: rgb(60,140,196); border-color: rgb(150,210,250); }"
        "QPushButton:pressed { background: rgb(31,61,105); }");
    struct Face {
        const char* button;
        const char* caption;
        Expression e;
    };
    const Face faces[] = {{"Command2", "喜悦", Expression::Joy},
                          {"Command3", "生气", Expression::Anger},
                          {"Command4", "悲伤", Expression::Sadness},
                          {"Command5", "忧愁", Expression::Worry}};
    // Button i sits at x = 16 + 88 i and is 76 wide. The fourth ends at 356, leaving 16 px to the
    // 372 px edge. Its caption label lies under it at y = 96.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(faces[i].button));
        b->setGeometry(16 + i * 88, 16, 76, 76);
        b->setIcon(QIcon(expressionPicture(QSize(64, 64), faces[i].e)));
        b->setIconSize(QSize(64, 64));
        b->setStyleSheet(style);
        b->setToolTip(QString::fromUtf8(faces[i].caption));
        b->setCursor(Qt::PointingHandCursor);
        // The enum value is copied into the lambda; faces does not outlive the constructor.
        const Expression e = faces[i].e;
        // With this as context, the connection goes when the window is destroyed.
        connect(b, &QPushButton::clicked, this, [this, e] { apply(e); });
        auto* label = new QLabel(QString::fromUtf8(faces[i].caption), this);
        label->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        label->setGeometry(16 + i * 88, 96, 76, 24);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(art::captionFont(14, true));
        label->setStyleSheet(QStringLiteral("color: rgb(236,244,252);"));
    }
    auto* restoreButton = new QPushButton(QStringLiteral("还原"), this);
    restoreButton->setObjectName(QStringLiteral("Command6"));
    restoreButton->setGeometry(60, 140, 110, 36);
    connect(restoreButton, &QPushButton::clicked, this, [this] { Command6_Click(); });
    auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(QStringLiteral("Command1"));
    closeButton->setGeometry(202, 140, 110, 36);
    connect(closeButton, &QPushButton::clicked, this, [this] { Command1_Click(); });
    for (QPushButton* b : {restoreButton, closeButton}) {
        b->setStyleSheet(style);
        b->setCursor(Qt::PointingHandCursor);
    }
}

// canvasChanged_ runs only after applyExpression has committed the canvas and filled the mirror,
// so the main window shows the finished picture.
void FrmBIAOQING::apply(Expression e) {
    applyExpression(studio_.canvas(), e);
    canvasChanged_();
}

// The window resets nothing itself. The restore callback recomposes, which drops the expressions
// applied so far.
void FrmBIAOQING::Command6_Click() {
    restore_();
}

// With WA_DeleteOnClose set, close() also deletes the window.
void FrmBIAOQING::Command1_Click() {
    close();
}

} // namespace km::ui
