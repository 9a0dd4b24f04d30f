/*
 * The decorations window. Its group boxes share one rectangle, and showGroup makes exactly one of
 * them visible. Each holds checkable mark options in an exclusive QButtonGroup, with pictures made
 * from the mark files by markPicture. Picking an option tells the studio the mark and asks the
 * host for the mark cursor and the canvas. The partial clear unchecks every option in every group.
 * Undo, redo and clear all go to the studio; changed() then sets Command2 and Command3 from the
 * studio's decoration state and tells the host. The studio hears of the load once and of the close
 * once.
 */
#include "retouch/frm_xiushi.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "app/canvas_view.h"
#include "compose/feature_image.h"

namespace km::ui {

namespace {

// Indexed by group number, like kFrameNames. Both are sized kMarkGroups, so each group needs an
// entry in both.
constexpr const char* kFrameCaptions[kMarkGroups] = {
    "  添加皱纹 ", "  添加痤疮色斑 ", "  添加黑痣胎记 ", "  添加疤痕酒窝 ", "  添加其它特征"};
constexpr const char* kFrameNames[kMarkGroups] = {"Frazouwen", "Fraseban", "Fraheizhi", "Frabaheng",
                                                  "Fraqita"};
// The icon size of every option, and the size of each picture markPicture makes.
constexpr QSize kPicture(50, 30);
// The skin the option pictures show their mark on.
constexpr Pixel kPreviewSkin = makePixel(240, 212, 190);

// Option i goes in column i % 4 and row i / 4 of a grid of 88 x 66 cells. kFrameRect is 4 cells +
// 24 wide (376) and 3 cells + 34 high (232), with 22 px at the top for the title.
constexpr int kCellW = 88, kCellH = 66;
// bottom() is 6 + 232 - 1 = 237, which puts the row of buttons at 247.
const QRect kFrameRect(8, 6, 4 * kCellW + 24, 3 * kCellH + 34);

const char* const kStyle = R"(
QWidget#FrmXiushi { background: rgb(226, 236, 246); }
QGroupBox { color: rgb(31, 61, 105); font-weight: bold; border: 1px solid rgb(51, 123, 176);
            border-radius: 6px; margin-top: 10px; background: rgb(244, 248, 252); }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 2px; }
QToolButton { color: rgb(31, 61, 105); border: 1px solid transparent; border-radius: 4px;
              background: transparent; padding: 2px; }
QToolButton:hover { border-color: rgb(150, 210, 250); background: rgb(232, 242, 252); }
QToolButton:checked { border: 2px solid rgb(51, 123, 176); background: rgb(208, 228, 246); }
QToolButton#Option1 { border: 1px solid rgb(51, 123, 176); background: rgb(244, 248, 252);
                      border-radius: 5px; }
QToolButton#Option1:checked { border: 2px solid rgb(31, 61, 105); background: rgb(208, 228, 246); }
QPushButton { color: rgb(236, 244, 252); border: 1px solid rgb(31, 61, 105); border-radius: 5px;
              background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(72, 146, 200),
                                          stop:1 rgb(39, 94, 133)); padding: 4px; }
QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,
                                                stop:0 rgb(96, 170, 222), stop:1 rgb(51, 123, 176)); }
QPushButton:disabled { color: rgb(132, 146, 160); background: rgb(196, 206, 216);
                       border-color: rgb(160, 172, 184); }
)";

// Only builds the button. The caller places it, adds it to the group and connects it.
QToolButton* makeOption(QWidget* parent, const QString& name, const QString& caption,
                        const QPixmap& picture) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(QIcon(picture));
    b->setIconSize(kPicture);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// Either file failing to load gives a null pixmap. The mark is scaled to fit 50 x 30 with its
// aspect kept and then centred: a 100 x 100 mark becomes 30 x 30 at x = 10. The frame is drawn on
// a rectangle one pixel smaller, so its right and bottom lines stay inside the picture.
QPixmap FrmXiushi::markPicture(const Mark& m) {
    Result<Raster> colour = loadFeatureImage(m.colourFile);
    Result<Raster> alpha = loadFeatureImage(m.alphaFile);
    if (!colour || !alpha)
        return {};
    const QImage mark = toImage(markPreview(*colour, *alpha, kPreviewSkin));
    // The whole mark, scaled to fit and centred on the skin.
    QPixmap out(kPicture);
    out.fill(QColor(pixelR(kPreviewSkin), pixelG(kPreviewSkin), pixelB(kPreviewSkin)));
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize fit = mark.size().scaled(kPicture, Qt::KeepAspectRatio);
    p.drawImage(
        QRect(QPoint((kPicture.width() - fit.width()) / 2, (kPicture.height() - fit.height()) / 2),
              fit),
        mark);
    p.setPen(QColor(51, 123, 176));
    p.drawRect(out.rect().adjusted(0, 0, -1, -1));
    return out;
}

FrmXiushi::FrmXiushi(Studio& studio, std::unique_ptr<DecorationHost> host, QWidget* parent)
    : QWidget(parent), studio_(studio), host_(std::move(host)) {
    setObjectName(QStringLiteral("FrmXiushi"));
    setWindowTitle(QStringLiteral("面部修饰"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromUtf8(kStyle));
    // The window comes to 376 + 16 = 392 wide and 247 + 40 = 287 high.
    const int buttonsTop = kFrameRect.bottom() + 10;
    setFixedSize(kFrameRect.width() + 16, buttonsTop + 40);

    const AppFolder& app = studio_.app();
    // Every frame gets the same geometry, so they overlap until showGroup hides all but one.
    for (int g = 0; g < kMarkGroups; ++g) {
        auto* frame = new QGroupBox(QString::fromUtf8(kFrameCaptions[g]), this);
        frame->setObjectName(QString::fromUtf8(kFrameNames[g]));
        frame->setGeometry(kFrameRect);
        frames_[std::size_t(g)] = frame;
        // Options in one frame are exclusive; frames are independent, as the mark options of
        // different containers are.
        auto* group = new QButtonGroup(frame);
        groups_[std::size_t(g)] = group;
        // Option names take the form "opt" + the group's folder + "(i)".
        const QString prefix = QStringLiteral("opt") + QString::fromLatin1(markGroupFolder(g));
        for (int i = 0; i < kMarksPerGroup; ++i) {
            QToolButton* b = makeOption(frame, QStringLiteral("%1(%2)").arg(prefix).arg(i),
                                        QString::fromUtf8(markEntry(g, i).caption),
                                        markPicture(markOf(app, g, i)));
            b->setGeometry(12 + (i % 4) * kCellW, 22 + (i / 4) * kCellH, kCellW - 4, kCellH - 4);
            // The button's id in the group is its index i.
            group->addButton(b, i);
            options_[std::size_t(g)][std::size_t(i)] = b;
            // g and i are copied, so each handler knows its own option.
            connect(b, &QToolButton::clicked, this, [this, g, i] { opt_Click(g, i); });
        }
    }

    Option1_ = new QToolButton(this);
    Option1_->setObjectName(QStringLiteral("Option1"));
    Option1_->setText(QStringLiteral("局部清除"));
    Option1_->setCheckable(true);
    Option1_->setCursor(Qt::PointingHandCursor);
    connect(Option1_, &QToolButton::clicked, this, [this] { Option1_Click(); });

    auto makeButton = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    Command4_ = makeButton("Command4", "全部清除");
    Command2_ = makeButton("Command2", "撤消");
    Command3_ = makeButton("Command3", "恢复");
    Command1_ = makeButton("Command1", "关闭");
    // Five buttons fill the frame's width with 6 px gaps: w = (376 - 24) / 5 = 70, starting at x =
    // 8, 84, 160, 236 and 312. The last ends at 382, inside the frame's right edge.
    const int w = (kFrameRect.width() - 4 * 6) / 5;
    int x = kFrameRect.x();
    for (QWidget* b : {static_cast<QWidget*>(Option1_), static_cast<QWidget*>(Command4_),
                       static_cast<QWidget*>(Command2_), static_cast<QWidget*>(Command3_),
                       static_cast<QWidget*>(Command1_)}) {
        b->setGeometry(x, buttonsTop, w, 30);
        x += w + 6;
    }
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4_, &QPushButton::clicked, this, [this] { Command4_Click(); });

    // A fresh load starts with undo and redo disabled, whatever the history holds.
    studio_.xiushiWindowLoaded();
    // Has to follow xiushiWindowLoaded, so the buttons read the state the studio has just set.
    refreshButtons();
    // Until now every frame is visible and stacked on the others.
    showGroup(0);
}

FrmXiushi::~FrmXiushi() = default;

// Out-of-range values change nothing; the frame shown before stays shown.
void FrmXiushi::showGroup(int group) {
    if (group < 0 || group >= kMarkGroups)
        return;
    group_ = group;
    for (int g = 0; g < kMarkGroups; ++g)
        frames_[std::size_t(g)]->setVisible(g == group);
}

// A click has already checked the button; setChecked also covers calls that come from code. The
// partial clear is unchecked because a mark replaces it as the canvas action.
void FrmXiushi::opt_Click(int group, int index) {
    host_->setCanvasCursor("ziyuan/fz.ico");
    host_->enableCanvas();
    studio_.chooseMark(group, index);
    options_[std::size_t(group)][std::size_t(index)]->setChecked(true);
    Option1_->setChecked(false);
}

// Unlike opt_Click, this does not ask the host to enable the canvas. Option1 is set checked even
// when the click has just unchecked it, so a second click leaves it on.
void FrmXiushi::Option1_Click() {
    host_->setCanvasCursor("ziyuan/xp.ico");
    studio_.choosePartialClear();
    Option1_->setChecked(true);
    for (int g = 0; g < kMarkGroups; ++g) {
        // An exclusive group keeps one button checked; lift that to clear them all.
        QButtonGroup* group = groups_[std::size_t(g)];
        group->setExclusive(false);
        for (QToolButton* b : options_[std::size_t(g)])
            b->setChecked(false);
        group->setExclusive(true);
    }
}

// Closing goes through the host. The studio is told in closeEvent, so this path and any other
// close report the same way.
void FrmXiushi::Command1_Click() {
    host_->unloadWindow();
}

// Only a step the studio reports as done refreshes the buttons and the host.
void FrmXiushi::Command2_Click() {
    if (studio_.chexiao_hecheng())
        changed();
}

void FrmXiushi::Command3_Click() {
    if (studio_.xiushiRedo())
        changed();
}

// Clear all reports a change whatever the studio did.
void FrmXiushi::Command4_Click() {
    studio_.xiushiClear();
    changed();
}

// The buttons are set first, then the host redraws.
void FrmXiushi::changed() {
    refreshButtons();
    host_->decorationChanged();
}

void FrmXiushi::refreshButtons() {
    const DecorationState& d = studio_.decoration();
    Command2_->setEnabled(d.undoEnabled);
    Command3_->setEnabled(d.redoEnabled);
}

// Gives nullptr for any group or index out of range.
QToolButton* FrmXiushi::option(int group, int index) const {
    if (group < 0 || group >= kMarkGroups || index < 0 || index >= kMarksPerGroup)
        return nullptr;
    return options_[std::size_t(group)][std::size_t(index)];
}

QGroupBox* FrmXiushi::frame(int group) const {
    return group >= 0 && group < kMarkGroups ? frames_[std::size_t(group)] : nullptr;
}

// closing_ limits xiushiWindowUnloaded and windowClosing to the first close event. Each event is
// still passed on to QWidget.
void FrmXiushi::closeEvent(QCloseEvent* e) {
    if (!closing_) {
        closing_ = true;
        studio_.xiushiWindowUnloaded();
        host_->windowClosing();
    }
    QWidget::closeEvent(e);
}

} // namespace km::ui
