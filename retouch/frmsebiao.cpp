/*
 * The colour and skin-tone window. Two pick pictures, a swatch grid and a spectrum, report pointer
 * moves and releases. A move previews the colour under the pointer in Label1; a left release
 * chooses it. choose sets the studio's tool colour, shows it in Label2 and ends the eyedropper.
 * The eyedropper button uncovers the mirror, so the host can forward Pichuaban1 moves and
 * releases, which pick from the mirror's persistent picture the same way. Slider1 sets the brush
 * size. Frame1, over the same area, holds three skin sliders that rerun adjustSkinTone with a
 * progress bar, plus a restore button; setSkinToneLayout switches between the two layouts.
 */
#include "retouch/frmsebiao.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <functional>

#include "retouch/colour_pictures.h"
#include "retouch/skin_mask.h"
#include "retouch/skin_tone.h"
#include "retouch/tool_state.h"

namespace km::ui {

// A picture that reports the pointer's moves and releases over its pixels.
class PickPicture : public QWidget {
  public:
    // The fixed size equals the image, so every point inside the widget falls on a pixel. Mouse
    // tracking delivers moves with no button held.
    PickPicture(const QString& name, const QImage& image, QWidget* parent)
        : QWidget(parent), image_(image) {
        setObjectName(name);
        setFixedSize(image.size());
        setMouseTracking(true);
        setCursor(Qt::CrossCursor);
    }
    const QImage& image() const { return image_; }
    // Either callback may stay empty; the events then do nothing.
    std::function<void(QPoint)> moved;
    std::function<void(Qt::MouseButton, QPoint)> released;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, image_);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (moved)
            moved(e->position().toPoint());
    }
    // Accepting the press keeps the mouse grab on this widget, so the matching release comes here
    // and not to the parent.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    // After a drag the release point can lie outside the picture; the handlers check it.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (released)
            released(e->button(), e->position().toPoint());
    }

  private:
    QImage image_;
};

namespace {

// A slider label: its text is the two end words with a run of spaces between, as given; the
// words are drawn over the slider's two ends.
class EndWordsLabel : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    // The text is split on spaces with empty parts dropped. The first word is drawn at the left
    // and the last at the right, 4 px in from each end, and any words between are not drawn. With
    // empty text nothing is painted at all.
    void paintEvent(QPaintEvent*) override {
        const QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            return;
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect r = rect().adjusted(4, 0, -4, 0);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, words.front());
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, words.back());
    }
};

// indexed("Label5", 0) gives "Label5(0)".
QString indexed(const char* name, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

QLabel* caption(QWidget* parent, const QString& name, const QString& text, QRect g) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(g);
    return l;
}

// Reads 0xRRGGBB. The top byte is ignored, and qRgb sets alpha to 255.
QRgb toQRgb(std::uint32_t rgb) {
    return qRgb(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

} // namespace

// Frame1 is built after the colour controls, so it lies above them. It starts hidden, showing the
// colour layout.
Frmsebiao::Frmsebiao(Studio& studio, std::unique_ptr<ColourWindowHost> host, QWidget* parent)
    : QWidget(parent), studio_(studio), host_(std::move(host)) {
    setObjectName(QStringLiteral("Frmsebiao"));
    setWindowTitle(QStringLiteral("颜色与肤色"));
    setFixedSize(464, 300);
    build();
    buildSkinToneFrame();
    setSkinToneLayout(false);
}

Frmsebiao::~Frmsebiao() = default;

void Frmsebiao::build() {
    caption(this, indexed("Label5", 0), QStringLiteral("色标"), QRect(12, 8, 205, 18));
    Picture1_ = new PickPicture(QStringLiteral("Picture1"), swatchGrid(QSize(205, 97)), this);
    Picture1_->move(12, 28);
    caption(this, indexed("Label5", 1), QStringLiteral("调色板"), QRect(244, 8, 207, 18));
    Picture2_ = new PickPicture(QStringLiteral("Picture2"), spectrum(QSize(207, 112)), this);
    Picture2_->move(244, 28);
    // which = which copies the binding into each lambda, since lambdas before C++20 cannot capture
    // a structured binding.
    for (auto [which, pic] : {std::pair{1, Picture1_}, std::pair{2, Picture2_}}) {
        pic->moved = [this, which = which](QPoint p) { Picture_MouseMove(which, p); };
        pic->released = [this, which = which](Qt::MouseButton b, QPoint p) {
            Picture_MouseUp(which, b, p);
        };
    }

    caption(this, indexed("Label5", 3), QStringLiteral("当前颜色"), QRect(12, 140, 70, 18));
    Label1_ = caption(this, QStringLiteral("Label1"), {}, QRect(12, 160, 64, 32));
    caption(this, indexed("Label5", 4), QStringLiteral("选定颜色"), QRect(88, 140, 70, 18));
    Label2_ = caption(this, QStringLiteral("Label2"), {}, QRect(88, 160, 64, 32));
    for (QLabel* l : {Label1_, Label2_})
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The preview starts white, and the chosen swatch shows the tool colour already in use.
    showSwatch(Label1_, qRgb(255, 255, 255));
    showSwatch(Label2_, toQRgb(studio_.tools().colour));

    caption(this, indexed("Label5", 5), QStringLiteral("图象吸色工具"), QRect(164, 140, 90, 18));
    Check1_ = new QPushButton(this);
    Check1_->setObjectName(QStringLiteral("Check1"));
    Check1_->setCheckable(true);
    Check1_->setGeometry(164, 160, 44, 32);
    Check1_->setIcon(eyedropperIcon(QSize(26, 26)));
    Check1_->setIconSize(QSize(26, 26));
    Check1_->setToolTip(QStringLiteral("在画像上吸取颜色"));
    connect(Check1_, &QPushButton::clicked, this, [this] { Check1_Click(); });

    caption(this, indexed("Label5", 2), QStringLiteral("画笔喷枪大小"), QRect(12, 210, 120, 18));
    Slider1_ = new QSlider(Qt::Horizontal, this);
    Slider1_->setObjectName(QStringLiteral("Slider1"));
    Slider1_->setGeometry(12, 232, 300, 24);
    Slider1_->setRange(kMinBrushSize, kMaxBrushSize);
    Slider1_->setPageStep(1);
    Slider1_->setTickPosition(QSlider::TicksBelow);
    Slider1_->setTickInterval(1);
    // The slider shows the size in use, so the brush and the airbrush match what it says.
    Slider1_->setValue(studio_.tools().brushSize);
    // From now on the readout shows the studio's brush size after setBrushSize, not the slider's
    // raw value.
    sizeReadout_ = caption(this, QStringLiteral("brushSizeValue"),
                           QString::number(Slider1_->value()), QRect(320, 232, 40, 24));
    // Connected after setValue, so the starting value does not call Slider1_Change.
    connect(Slider1_, &QSlider::valueChanged, this, [this](int v) { Slider1_Change(v); });

    Command1_ = new QPushButton(QStringLiteral("关闭"), this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setGeometry(372, 262, 80, 28);
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

// Frame1 spans (6, 2, 452 x 256) and fills its background, so while shown it covers the colour
// controls. Command1 at y = 262 stays below it and reachable.
void Frmsebiao::buildSkinToneFrame() {
    Frame1_ = new QGroupBox(QStringLiteral("肤色调整"), this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setGeometry(6, 2, 452, 256);
    Frame1_->setAutoFillBackground(true);
    const char* const ends[3] = {"黑                          白", "青                          红",
                                 "品红                        黄"};
    for (int k = 0; k < 3; ++k) {
        // The three rows lie 50 px apart, at y = 26, 76 and 126.
        const int y = 26 + k * 50;
        auto* l = new EndWordsLabel(QString::fromUtf8(ends[k]), Frame1_);
        l->setObjectName(indexed("Label3", k));
        l->setGeometry(14, y, 300, 18);
        auto* s = new QSlider(Qt::Horizontal, Frame1_);
        s->setObjectName(indexed("Slider2", k));
        s->setGeometry(14, y + 18, 300, 24);
        s->setRange(kSkinSliderMin, kSkinSliderMax);
        s->setValue(0);
        s->setTickPosition(QSlider::TicksBelow);
        s->setTickInterval(10);
        // A change is reported when the thumb is released or moved by keyboard or click.
        s->setTracking(false);
        // Only the slider's index travels; Slider2_Change reads all three values.
        connect(s, &QSlider::valueChanged, this, [this, k] { Slider2_Change(k); });
        Slider2_[std::size_t(k)] = s;
    }
    auto* note = caption(Frame1_, QStringLiteral("Label4"),
                         QStringLiteral("    肤色调整运算复杂，需要一定的时间，拖动滑块按纽后请"
                                        "稍侯几秒钟，才能看到效果。"),
                         QRect(14, 176, 300, 40));
    note->setWordWrap(true);
    jindutiao_ = new QProgressBar(Frame1_);
    jindutiao_->setObjectName(QStringLiteral("jindutiao"));
    jindutiao_->setGeometry(14, 222, 300, 18);
    // The range is the canvas width because adjustSkinTone's callback reports how many columns are
    // done.
    jindutiao_->setRange(0, kCanvasWidth);
    jindutiao_->setValue(0);
    jindutiao_->setTextVisible(false);
    Command2_ = new QPushButton(QStringLiteral("还原肤色"), Frame1_);
    Command2_->setObjectName(QStringLiteral("Command2"));
    Command2_->setGeometry(336, 44, 100, 32);
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // The weight source, small and out of the way.
    PicfuseMB_ = new QLabel(Frame1_);
    PicfuseMB_->setObjectName(QStringLiteral("PicfuseMB"));
    PicfuseMB_->setGeometry(398, 206, 38, 48);
    // The QImage reads the mask's pixels in place, 4 bytes per pixel and rows width x 4 apart,
    // with the alpha byte ignored. scaled() makes a separate image, so the label keeps no pointer
    // to the mask.
    const Raster& mask = skinMask();
    const QImage maskImage(reinterpret_cast<const uchar*>(mask.data()), mask.width(), mask.height(),
                           mask.width() * 4, QImage::Format_RGB32);
    PicfuseMB_->setPixmap(QPixmap::fromImage(
        maskImage.scaled(PicfuseMB_->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    PicfuseMB_->setToolTip(QStringLiteral("肤色范围"));
}

// raise() keeps the frame above the colour controls whenever it is shown.
void Frmsebiao::setSkinToneLayout(bool on) {
    Frame1_->setVisible(on);
    if (on)
        Frame1_->raise();
}

// isVisibleTo(this) reports the layout even while the window itself is hidden.
bool Frmsebiao::skinToneLayout() const {
    return Frame1_->isVisibleTo(this);
}

// Any value other than 1 gives the spectrum.
QImage Frmsebiao::picture(int which) const {
    return (which == 1 ? Picture1_ : Picture2_)->image();
}

// The colour is shown through the style sheet and also stored as the "colour" property, where it
// can be read back.
void Frmsebiao::showSwatch(QLabel* label, QRgb colour) {
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; }").arg(QColor(colour).name()));
    label->setProperty("colour", QColor(colour));
}

// A move outside the image leaves Label1 showing the last colour.
void Frmsebiao::Picture_MouseMove(int which, QPoint pos) {
    const QImage& img = picture(which);
    if (img.rect().contains(pos))
        showSwatch(Label1_, img.pixel(pos));
}

void Frmsebiao::Picture_MouseUp(int which, Qt::MouseButton button, QPoint pos) {
    const QImage& img = picture(which);
    // A pick where the picture has no pixel chooses nothing.
    if (button != Qt::LeftButton || !img.rect().contains(pos))
        return;
    choose(img.pixel(pos));
}

// A QRgb is 0xAARRGGBB; the mask keeps the colour and drops alpha. Check1_Click briefly restarts
// the eyedropper, but endEyedropper straight after leaves it off and the mirror covered.
void Frmsebiao::choose(QRgb colour) {
    setToolColour(studio_.tools(), std::uint32_t(colour) & 0xFFFFFFu);
    showSwatch(Label2_, colour);
    if (Check1_->isChecked()) {
        // Unchecking raises the click handler, as a click by the operator would.
        Check1_->setChecked(false);
        Check1_Click();
    }
    endEyedropper();
}

// Only the host's mirror state changes; the button's checked state is left to the click.
void Frmsebiao::Check1_Click() {
    // Every click starts the eyedropper, whether it checks or unchecks the box.
    eyedropper_ = true;
    host_->uncoverMirror();
}

// Points outside the mirror's raster are ignored, whatever the host forwards.
void Frmsebiao::Pichuaban1_MouseMove(QPoint pos) {
    const Raster& mirror = studio_.canvas().Pichuaban1.persistent;
    if (pos.x() >= 0 && pos.y() >= 0 && pos.x() < mirror.width() && pos.y() < mirror.height())
        showSwatch(Label1_, mirror.at(pos.x(), pos.y()));
}

// Only a left release inside the mirror chooses a colour; any other release keeps the eyedropper
// going.
void Frmsebiao::Pichuaban1_MouseUp(Qt::MouseButton button, QPoint pos) {
    const Raster& mirror = studio_.canvas().Pichuaban1.persistent;
    if (button != Qt::LeftButton || pos.x() < 0 || pos.y() < 0 || pos.x() >= mirror.width() ||
        pos.y() >= mirror.height())
        return;
    choose(mirror.at(pos.x(), pos.y()));
}

void Frmsebiao::endEyedropper() {
    eyedropper_ = false;
    host_->coverMirror();
}

// setBrushSize gets the app folder as well as the value, and the readout then shows the size the
// tools hold.
void Frmsebiao::Slider1_Change(int value) {
    setBrushSize(studio_.tools(), studio_.app(), value);
    sizeReadout_->setText(QString::number(studio_.tools().brushSize));
}

// The bar restarts at 0. adjustSkinTone runs before this returns, taking the moved slider's index,
// all three values and the sketch mode. The host redraws only after it finishes.
void Frmsebiao::Slider2_Change(int index) {
    const SkinSliders values{Slider2_[0]->value(), Slider2_[1]->value(), Slider2_[2]->value()};
    jindutiao_->setValue(0);
    // The bar follows the columns; setting a value only schedules a repaint, so the work is not
    // slowed down by it.
    adjustSkinTone(studio_.canvas(), index, values, studio_.portrait().sketchMode,
                   [this](int columns) { jindutiao_->setValue(columns); });
    host_->canvasChanged();
}

// Restoring acts on the canvas only; the three sliders keep their positions.
void Frmsebiao::Command2_Click() {
    restoreSkinTone(studio_.canvas());
    host_->canvasChanged();
}

// The host hides its check mark before the window closes.
void Frmsebiao::Command1_Click() {
    host_->hideSkinToneCheck();
    close();
}

void Frmsebiao::closeEvent(QCloseEvent* e) {
    // However the window closes, the canvas is shown again, the eyedropper included.
    endEyedropper();
    QWidget::closeEvent(e);
}

// A spontaneous hide, one coming from the window system, leaves the eyedropper running; only a
// hide made by the program ends it.
void Frmsebiao::hideEvent(QHideEvent* e) {
    // Hidden by the tool panel in the middle of a pick: the canvas comes back too.
    if (!e->spontaneous() && eyedropper_)
        endEyedropper();
    QWidget::hideEvent(e);
}

} // namespace km::ui
