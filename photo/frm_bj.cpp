/*
 * Builds the photo adjustment window and turns its controls into calls on the studio's photo
 * adjustments. After each action it emits signals: portraitChanged, ovalsChanged or message, so
 * the main window can redraw. The three sliders act only when a mouse button is released on them,
 * through the event filter. Confirming or closing the window ends its work, and the reference
 * ovals are hidden on close.
 */
#include "photo/frm_bj.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "photo/photo_adjust.h"

namespace km::ui {

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption, QRect g) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(g);
    return b;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, QRect g) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(g);
    return l;
}

} // namespace

Frmbj::Frmbj(Studio& studio, QWidget* parent) : QWidget(parent), studio_(studio) {
    setObjectName(QStringLiteral("Frmbj"));
    setWindowTitle(QStringLiteral("照片调节"));
    setFixedSize(236, 470);

    Frame1_ = new QGroupBox(QStringLiteral("请按如下步骤调节图象"), this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setGeometry(8, 6, 220, 456);

    auto* c5 = button(Frame1_, "Command5", QStringLiteral("显示或去掉参考线"), {14, 26, 192, 30});
    connect(c5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    auto* c4 = button(Frame1_, "Command4", QStringLiteral("图像左右镜像"), {14, 64, 192, 30});
    connect(c4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    auto* l5 = label(Frame1_, QStringLiteral("Label5"), QStringLiteral("用图象旁拉杆调节大小位置"),
                     {14, 100, 192, 24});
    l5->setAlignment(Qt::AlignCenter);
    // Command1 lies on the window itself, above the frame.
    auto* c1 = button(this, "Command1", QStringLiteral("去掉背景和头发"), {22, 136, 192, 30});
    connect(c1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    auto* c3 = button(Frame1_, "Command3", QStringLiteral("橡皮"), {14, 168, 192, 30});
    connect(c3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    // Rows are 60 pixels apart. The sliders sit at 236, 296 and 356, and the end-label rows at 274
    // and 334 lie just above the second and third sliders, while Label2 heads the first.
    const int top = 214;
    label(Frame1_, QStringLiteral("Label2"), QStringLiteral("亮度调节"), {14, top, 192, 20})
        ->setAlignment(Qt::AlignCenter);
    // The two colour sliders name their ends.
    const char* ends[2][2] = {{"青", "红"}, {"品红", "黄"}};
    for (int k = 0; k < 2; ++k) {
        auto* holder = new QWidget(Frame1_);
        holder->setObjectName(QStringLiteral("Label%1").arg(k + 3));
        holder->setGeometry(14, top + 60 + k * 60, 192, 20);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new QLabel(QString::fromUtf8(ends[k][0]), holder));
        row->addStretch();
        row->addWidget(new QLabel(QString::fromUtf8(ends[k][1]), holder));
    }
    for (int k = 0; k < 3; ++k) {
        auto* s = new QSlider(Qt::Horizontal, Frame1_);
        s->setObjectName(QStringLiteral("Slider2(%1)").arg(k));
        // The range -15..15 with ticks every 5 gives seven tick marks.
        s->setRange(-15, 15);
        s->setValue(0);
        s->setTickPosition(QSlider::TicksBelow);
        s->setTickInterval(5);
        s->setGeometry(14, top + 22 + k * 60, 192, 30);
        // A click on the track moves the slider as much as a drag: both end in a release.
        s->installEventFilter(this);
        Slider2_[std::size_t(k)] = s;
    }

    jindutiao_ = new QProgressBar(Frame1_);
    jindutiao_->setObjectName(QStringLiteral("jindutiao"));
    // colourStep reports the column it has reached, so the bar fills as the canvas width is worked
    // through.
    jindutiao_->setRange(0, kCanvasWidth);
    jindutiao_->setValue(0);
    jindutiao_->setTextVisible(false);
    jindutiao_->setGeometry(14, top + 190, 192, 12);

    auto* c2 = button(Frame1_, "Command2", QStringLiteral("确定"), {62, top + 210, 96, 28});
    connect(c2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// Always passes the event on to the base class, so the slider still handles its own release.
bool Frmbj::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        for (int k = 0; k < 3; ++k)
            if (watched == Slider2_[std::size_t(k)]) {
                // After the slider has taken the release and settled on its value.
                QTimer::singleShot(0, this, [this, k] { Slider2_Click(k); });
                break;
            }
    }
    return QWidget::eventFilter(watched, e);
}

void Frmbj::Command5_Click() {
    PhotoState& p = studio_.photo();
    // The ovals flag lives in the studio's PhotoState. The signal lets the canvas repaint with the
    // ovals shown or hidden.
    p.ovalsVisible = !p.ovalsVisible;
    Q_EMIT ovalsChanged();
}

void Frmbj::Command4_Click() {
    mirrorPhoto(studio_);
    Q_EMIT portraitChanged();
}

void Frmbj::Command1_Click() {
    // On failure only the message is emitted; the portrait is not reported as changed.
    if (const Status s = removeBackgroundAndHair(studio_); !s) {
        Q_EMIT message(QString::fromStdString(s.message));
        return;
    }
    Q_EMIT portraitChanged();
}

void Frmbj::Command3_Click() {
    Q_EMIT eraserChosen();
}

void Frmbj::Slider2_Click(int index) {
    // The bound keeps the index within the three sliders before it is used as an array index and a
    // ColourStep.
    if (index < 0 || index > 2)
        return;
    const int v = Slider2_[std::size_t(index)]->value();
    // Resets the bar so each step's progress starts from empty.
    jindutiao_->setValue(0);
    colourStep(studio_, ColourStep(index), v, [this](int column) {
        jindutiao_->setValue(column);
        // repaint paints at once, so the bar moves while colourStep is still running.
        jindutiao_->repaint();
    });
    Q_EMIT portraitChanged();
}

// Confirms first, then lets the other windows redraw. The close runs closeEvent, which may hide
// the ovals.
void Frmbj::Command2_Click() {
    confirmPhoto(studio_);
    Q_EMIT ovalsChanged();
    Q_EMIT portraitChanged();
    close();
}

void Frmbj::closeEvent(QCloseEvent* e) {
    // Closed from the title bar too: the ovals belong to this window's work.
    if (studio_.photo().ovalsVisible) {
        studio_.photo().ovalsVisible = false;
        Q_EMIT ovalsChanged();
    }
    Q_EMIT closed();
    QWidget::closeEvent(e);
}

} // namespace km::ui
