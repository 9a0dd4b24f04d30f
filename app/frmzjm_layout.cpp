// The main window's controls and where they stand. Fixed pixel layout: the window is not
// resizable, so every control has one place.
#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include "app/artwork.h"
#include "app/canvas_view.h"
#include "app/frmzjm.h"

namespace km::ui {

namespace {

using art::Glyph;
using art::Look;

// Builds control names in the form name(i): indexed("bchx", 3) gives "bchx(3)". Lookups elsewhere
// depend on this exact spelling, such as the print window finding its page tab as "zjmcd11(4)".
QString indexed(const QString& name, int i) {
    return QStringLiteral("%1(%2)").arg(name).arg(i);
}

// Every command made by makeCommand starts with this message as its cleared action, until
// something gives it an action of its own, as buildCategories does for the category tiles.
const QString kNotYet = QStringLiteral("此功能尚未提供");

// The quick-slot strip and the notes panel beside it, with a gap between them.
const QRect kSlotStrip(6, 640, 704, 94);
// The strip's right() is 6 + 704 - 1 = 709, so the notes panel starting at 718 leaves the pixels
// 710 to 717 free. buildSlots clamps the large slot pictures against this same edge.
const QRect kNotesPanel(718, 548, 294, 166);

// Captions are taken by position: page tab i shows kPageCaptions[i]. Each item list must hold at
// least as many entries as the count given for it in buildMenuPanels.
const char* const kPageCaptions[5] = {"文件", "修饰", "工具", "效果", "打印"};
const char* const kFileItems[6] = {"系统模版", "保存模版", "打开画像",
                                   "调入照片", "保存位图", "新建画像"};
const char* const kDecorationItems[5] = {"皱纹", "色斑", "黑痣胎记", "疤痕酒窝", "其他特征"};
const char* const kToolItems[6] = {"画笔", "喷枪", "柔和工具", "复制工具", "变形工具", "肤色调整"};
const char* const kEffectItems[6] = {"表情",   "灰度效果", "增亮效果",
                                     "淡素描", "黑白效果", "重新合成"};
// Entry i is the caption of category code i + 1. The first seven are face features, which also get
// a keep box.
const char* const kCategoryCaptions[12] = {"发型", "脸型", "眉毛", "眼睛", "鼻子", "胡子",
                                           "嘴型", "帽子", "眼镜", "耳环", "项链", "服装"};

// Siblings stack in creation order, so a backdrop made before the controls over it stays
// underneath them.
QLabel* backdrop(QWidget* parent, QRect geometry, const QPixmap& picture) {
    // A plain label: it ignores pointer moves, so they reach the window as background moves.
    auto* l = new QLabel(parent);
    l->setGeometry(geometry);
    l->setPixmap(picture);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// The caption is returned so callers can keep it, as with Label1_, status_ and Label2_, or change
// it further, as the notes text does.
QLabel* caption(QWidget* parent, QRect geometry, const QString& text, int px = 13,
                QColor color = art::palette::text, Qt::Alignment align = Qt::AlignCenter) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setFont(art::captionFont(px, true));
    l->setAlignment(align);
    // Tracked but not taken: a move over a caption reaches the window as a background move.
    l->setMouseTracking(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

} // namespace

// A null picture leaves the control empty. The slot images and Image1 are made this way; the slots
// get their pictures later from the saved thumbnails.
ImageControl* Frmzjm::makeImage(QWidget* parent, const QString& name, QRect geometry,
                                const QPixmap& picture) {
    auto* c = new ImageControl(name, parent);
    c->setGeometry(geometry);
    if (!picture.isNull())
        c->setPicture(picture);
    return c;
}

// Two controls share one geometry. The highlight is made second, so it lies above the base, and
// only it gets the tooltip and the hand cursor. The command is registered under the highlight
// name, which is the key later lookups use.
PictureCommand* Frmzjm::makeCommand(QWidget* parent, const QString& baseName,
                                    const QString& highlightName, QRect geometry,
                                    const QPixmap& base, const QPixmap& highlight,
                                    const QPixmap& inactive, const QString& tip) {
    ImageControl* b = makeImage(parent, baseName, geometry, base);
    ImageControl* h = makeImage(parent, highlightName, geometry, highlight);
    h->setToolTip(tip);
    h->setCursor(Qt::PointingHandCursor);
    auto* cmd = new PictureCommand(b, h, router_, this);
    cmd->setBasePictures(base, inactive);
    cmd->clearAction(kNotYet);
    commands_.insert(highlightName, cmd);
    return cmd;
}

void Frmzjm::buildHeader() {
    // The window-sized background is made first, so every later control lies over it.
    backdrop(this, QRect(0, 0, 1024, 740), art::windowBackground(QSize(1024, 740)));
    auto* logo = new QLabel(this);
    logo->setGeometry(14, 8, 32, 32);
    logo->setPixmap(art::appIcon().pixmap(32, 32));
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption(this, QRect(52, 6, 200, 22), QStringLiteral("Kesmori"), 18, art::palette::text,
            Qt::AlignLeft | Qt::AlignVCenter);
    caption(this, QRect(52, 27, 200, 16), QStringLiteral("模拟画像系统"), 12, art::palette::glow,
            Qt::AlignLeft | Qt::AlignVCenter);

    // Tabs step 92 pixels with width 86. Tab 4 spans 630 to 715. Each marker is 70 wide at x + 8,
    // which leaves 8 pixels on each side of the 86-pixel tab.
    for (int i = 0; i < 5; ++i) {
        const QRect g(262 + i * 92, 6, 86, 34);
        const QString cap = QString::fromUtf8(kPageCaptions[i]);
        makeCommand(this, indexed("zjmcd1", i), indexed("zjmcd11", i), g,
                    art::pageTab(g.size(), cap, Look::Base),
                    art::pageTab(g.size(), cap, Look::Highlight),
                    art::pageTab(g.size(), cap, Look::Inactive), cap);
        pageMarkers_[i] = makeImage(this, indexed("Imgcd12", i), QRect(g.x() + 8, 41, 70, 4),
                                    art::pageMarker(QSize(70, 4)));
        // Only the first page's marker shows at start, matching the file panel that
        // buildMenuPanels leaves visible.
        pageMarkers_[i]->setVisible(i == 0);
    }

    struct Top {
        const char* base;
        const char* highlight;
        Glyph glyph;
        int x;
        const char* tip;
    };
    // Icons step 40 pixels at width 34. The exit icon ends at 1009, inside the 1024-pixel window.
    const Top tops[] = {{"Imgbangzhu", "Imgbangzhu1", Glyph::Help, 896, "帮助"},
                        {"Imgmin", "Imgmin1", Glyph::Minimise, 936, "最小化到系统托盘"},
                        {"Imgtuichu", "Imgtuichu1", Glyph::Exit, 976, "退出"}};
    for (const Top& t : tops) {
        const QRect g(t.x, 7, 34, 34);
        makeCommand(this, t.base, t.highlight, g, art::iconButton(g.size(), t.glyph, Look::Base),
                    art::iconButton(g.size(), t.glyph, Look::Highlight),
                    art::iconButton(g.size(), t.glyph, Look::Inactive), QString::fromUtf8(t.tip));
    }
}

void Frmzjm::buildMenuPanels() {
    struct PanelSpec {
        const char* name;
        const char* title;
        const char* base;
        const char* highlight;
        const char* const* items;
        int count;
    };
    const PanelSpec specs[4] = {
        {"PicCD", "文件操作", "Imgcd", "Imgcd01", kFileItems, 6},
        {"PicCD2", "面部修饰", "Imgcd2", "Imgcd21", kDecorationItems, 5},
        {"Piccd3", "画像工具", "Imgcd3", "Imgcd31", kToolItems, 6},
        {"Piccd4", "图像效果", "Imgcd4", "Imgcd41", kEffectItems, 6},
    };
    // All four panels share this rectangle. Only the visible one is seen, and its items are its
    // children, so hiding a panel hides its commands too.
    const QRect panelRect(12, 56, 232, 300);
    for (int p = 0; p < 4; ++p) {
        const PanelSpec& s = specs[p];
        ImageControl* panel =
            makeImage(this, QString::fromUtf8(s.name), panelRect,
                      art::panelBackground(panelRect.size(), QString::fromUtf8(s.title)));
        // A move over a panel's bare background, between its items, resets the hover state for
        // that panel.
        connect(panel, &ImageControl::moved, this, [this, panel] { panelHoverReset(panel); });
        panels_[p] = panel;
        for (int i = 0; i < s.count; ++i) {
            // Items step 42 pixels from y 36. The sixth item (i = 5) spans 246 to 281, inside the
            // panel's 300-pixel height.
            const QRect g(12, 36 + i * 42, 208, 36);
            const QString cap = QString::fromUtf8(s.items[i]);
            QString highlight = indexed(QString::fromUtf8(s.highlight), i);
            // The effects panel's last item is the recompose command with a name of its own.
            if (p == 3 && i == 5)
                highlight = QStringLiteral("Imgcd441");
            // The same condition as the name change: only the recompose item gets the refresh
            // glyph, and every other item gets the dot.
            const Glyph glyph = (p == 3 && i == 5) ? Glyph::Refresh : Glyph::Dot;
            makeCommand(panel, indexed(QString::fromUtf8(s.base), i), highlight, g,
                        art::button(g.size(), cap, glyph, Look::Base),
                        art::button(g.size(), cap, glyph, Look::Highlight),
                        art::button(g.size(), cap, glyph, Look::Inactive), cap);
        }
        panel->setVisible(p == 0);
    }
}

void Frmzjm::buildToolPanel() {
    const QRect area(12, 366, 232, 268);
    backdrop(this, area, art::panelBackground(area.size(), QStringLiteral("画像控制")));
    const int x = area.x() + 12;
    struct Tool {
        const char* base;
        const char* highlight;
        const char* caption;
        Glyph glyph;
        int y;
    };
    const Tool tools[] = {
        {"sdhx", "sdhx1", "随机画像", Glyph::Dice, 400},
        {"zdhx", "zdhx1", "自动画像", Glyph::Play, 442},
        {"Imgshijian", "Imgshijian1", "时间设定", Glyph::Clock, 484},
    };
    // Buttons sit at 400, 442 and 484, 42 pixels apart. The indicator below reuses the start
    // button's y of 442.
    for (const Tool& t : tools) {
        const QRect g(x, t.y, 208, 36);
        const QString cap = QString::fromUtf8(t.caption);
        makeCommand(this, t.base, t.highlight, g, art::button(g.size(), cap, t.glyph, Look::Base),
                    art::button(g.size(), cap, t.glyph, Look::Highlight),
                    art::button(g.size(), cap, t.glyph, Look::Inactive), cap);
    }
    // The running indicator lies over the start button while the automatic mode runs.
    const QRect ind(x, 442, 208, 36);
    // Both indicator looks are made after the start button, so whichever is shown covers it. Both
    // start hidden; the hover code hides zdhx3 once the pointer has left both.
    zdhx2_ =
        makeImage(this, QStringLiteral("zdhx2"), ind, art::runningIndicator(ind.size(), false));
    zdhx3_ = makeImage(this, QStringLiteral("zdhx3"), ind, art::runningIndicator(ind.size(), true));
    zdhx2_->setToolTip(QStringLiteral("停止自动画像"));
    zdhx3_->setToolTip(QStringLiteral("停止自动画像"));
    zdhx2_->setCursor(Qt::PointingHandCursor);
    zdhx3_->setCursor(Qt::PointingHandCursor);
    zdhx2_->hide();
    zdhx3_->hide();

    // Undo, the history position, redo.
    const QRect undo(x, 526, 80, 36), redo(x + 128, 526, 80, 36);
    makeCommand(this, "Imgchexiao", "Imgchexiao1", undo,
                art::button(undo.size(), QStringLiteral("撤消"), Glyph::Undo, Look::Base),
                art::button(undo.size(), QStringLiteral("撤消"), Glyph::Undo, Look::Highlight),
                art::button(undo.size(), QStringLiteral("撤消"), Glyph::Undo, Look::Inactive),
                QStringLiteral("撤消 (Ctrl+Z)"));
    makeCommand(this, "Imghuifu", "Imghuifu1", redo,
                art::button(redo.size(), QStringLiteral("恢复"), Glyph::Redo, Look::Base),
                art::button(redo.size(), QStringLiteral("恢复"), Glyph::Redo, Look::Highlight),
                art::button(redo.size(), QStringLiteral("恢复"), Glyph::Redo, Look::Inactive),
                QStringLiteral("恢复 (Ctrl+Y)"));
    // The history count sits between undo (x to x + 79) and redo (from x + 128): 40 wide at x +
    // 84, with 4 pixels free on each side.
    Label1_ =
        caption(this, QRect(x + 84, 526, 40, 36), QStringLiteral("0"), 18, art::palette::glow);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setToolTip(QStringLiteral("当前历史步骤"));
    Label1_->setStyleSheet(QStringLiteral("QLabel { background: rgb(20, 40, 68);"
                                          " border: 1px solid rgb(70, 130, 180);"
                                          " border-radius: 5px; }"));

    // The sketch toggle: two looks at one place, the hover spot over them.
    const QRect look(x, 570, 51, 55);
    // Both looks share one rectangle, and which one is on top decides the shown effect. Image1 is
    // made last, inset 5 by 6 in the 51 by 55 toggle (5 + 40 + 6 = 51), so it lies over both. Its
    // visibility is one of the tests the leave handlers make before updating the look.
    Imgzhaopian_ =
        makeImage(this, QStringLiteral("Imgzhaopian"), look, art::lookToggle(look.size(), false));
    Imgsumiao_ =
        makeImage(this, QStringLiteral("Imgsumiao"), look, art::lookToggle(look.size(), true));
    Imgzhaopian_->setToolTip(QStringLiteral(" 照片效果"));
    Imgsumiao_->setToolTip(QStringLiteral(" 素描效果 "));
    Image1_ = makeImage(this, QStringLiteral("Image1"), QRect(x + 5, 576, 40, 41));
    Image1_->setCursor(Qt::PointingHandCursor);
    caption(this, QRect(x + 60, 570, 148, 55), QStringLiteral("照片 / 素描\n画像效果切换"), 12,
            art::palette::text, Qt::AlignLeft | Qt::AlignVCenter);
}

void Frmzjm::buildCanvas() {
    backdrop(this, QRect(254, 52, 396, 496), art::panelBackground(QSize(396, 496), {}));
    // Three views share one place. The hidden Picbeijing is made first and Pichuaban last, so
    // Pichuaban lies on top.
    Picbeijing_ = new CanvasView(QStringLiteral("Picbeijing"), this);
    Picbeijing_->setGeometry(262, 60, kCanvasWidth, kCanvasHeight);
    Picbeijing_->hide();
    Pichuaban1_ = new CanvasView(QStringLiteral("Pichuaban1"), this);
    Pichuaban1_->setGeometry(262, 60, kCanvasWidth, kCanvasHeight);
    Pichuaban_ = new CanvasView(QStringLiteral("Pichuaban"), this);
    Pichuaban_->setGeometry(262, 60, kCanvasWidth, kCanvasHeight);
}

void Frmzjm::buildSliders() {
    // Reserved places with the final names; the slider control replaces them (installSlider).
    struct Place {
        QRect geometry;
        const char* tip;
        QRect label;
        const char* caption;
    };
    const Place places[4] = {
        {QRect(304, 560, 144, 12), "横向宽度调节", QRect(262, 556, 40, 20), "宽度"},
        {QRect(660, 84, 12, 164), "纵向宽度调节", QRect(652, 60, 28, 20), "高度"},
        {QRect(504, 560, 169, 12), "左右位置调节", QRect(462, 556, 40, 20), "左右"},
        {QRect(660, 300, 12, 206), "高低位置调节", QRect(652, 276, 28, 20), "高低"},
    };
    const QColor backs[4] = {QColor(31, 61, 105), QColor(39, 94, 133), QColor(31, 61, 105),
                             QColor(51, 123, 176)};
    // Place n is named ruxSlider(n + 1) and stays disabled. sliders_ keeps it so the real slider
    // can take its place and name.
    for (int n = 0; n < 4; ++n) {
        auto* place = new QFrame(this);
        place->setObjectName(QStringLiteral("ruxSlider%1").arg(n + 1));
        place->setGeometry(places[n].geometry);
        place->setToolTip(QString::fromUtf8(places[n].tip));
        place->setEnabled(false);
        place->setStyleSheet(QStringLiteral("QFrame { background: %1; border: 1px solid "
                                            "rgb(70, 120, 160); border-radius: 3px; }")
                                 .arg(backs[n].name()));
        sliders_[n] = place;
        caption(this, places[n].label, QString::fromUtf8(places[n].caption), 12);
    }
}

void Frmzjm::buildCategories() {
    const QRect area(700, 96, 312, 446);
    backdrop(this, area, art::panelBackground(area.size(), QStringLiteral("五官与配饰")));
    caption(this, QRect(856, 104, 50, 18), QStringLiteral("保持"), 11, art::palette::glow);
    // Face entries (i < 7) fill the left column at 58-pixel steps: i = 6 spans 478 to 527.
    // Accessories use i - 7, so the right column's last tile (i = 11) starts at 130 + 4 * 58 =
    // 362.
    for (int i = 0; i < 12; ++i) {
        const bool face = i < 7;
        const QRect g =
            face ? QRect(712, 130 + i * 58, 140, 50) : QRect(910, 130 + (i - 7) * 58, 94, 50);
        const QString cap = QString::fromUtf8(kCategoryCaptions[i]);
        const int code = i + 1;
        // The highlight name comes from the category table, not from indexed, so it matches
        // whatever name categoryInfo gives for the code.
        const QString hl = QString::fromUtf8(categoryInfo(code).button.data(),
                                             int(categoryInfo(code).button.size()));
        PictureCommand* cmd = makeCommand(
            this, indexed("wuguan", i), hl, g, art::categoryTile(g.size(), code, cap, Look::Base),
            art::categoryTile(g.size(), code, cap, Look::Highlight),
            art::categoryTile(g.size(), code, cap, Look::Inactive), cap);
        wuguan_[i] = cmd->base();
        categoryHighlights_[i] = cmd->highlight();
        cmd->setAction([this, i](Qt::MouseButton b) { categoryReleased(i, b); });
        // A tile stays lit while its category is the portrait's current one. Index i maps to
        // category i + 1, as everywhere in this loop.
        cmd->setStayLit([this, i] { return studio_->portrait().current == Category(i + 1); });
        // Only face features get a keep box. Its 20-pixel height at g.y() + 15 centres it in the
        // 50-pixel tile, and toggling it writes keep[i] directly.
        if (face) {
            auto* box = new QCheckBox(this);
            box->setObjectName(indexed("Check1", i));
            box->setGeometry(872, g.y() + 15, 22, 20);
            box->setToolTip(QStringLiteral("勾选后，随机画像时保持%1不变").arg(cap));
            box->setCursor(Qt::PointingHandCursor);
            connect(box, &QCheckBox::toggled, this,
                    [this, i](bool on) { studio_->portrait().keep[std::size_t(i)] = on; });
            Check1_[std::size_t(i)] = box;
        }
    }
    LabSM_ = new QLabel(QStringLiteral("相貌特征设定"), this);
    LabSM_->setObjectName(QStringLiteral("LabSM"));
    LabSM_->setGeometry(700, 58, 312, 32);
    LabSM_->setAlignment(Qt::AlignCenter);
    LabSM_->setFont(art::captionFont(16, true));
    LabSM_->setCursor(Qt::PointingHandCursor);
    LabSM_->setToolTip(QStringLiteral("按目击者描述设定相貌特征条件"));
    setLabSMWhite(false);
    LabSM_->setMouseTracking(true);
    // Tracking plus the event filter send this label's pointer moves and clicks through the
    // window's eventFilter rather than through a command.
    LabSM_->installEventFilter(this);
}

void Frmzjm::buildSlots() {
    backdrop(this, kSlotStrip, art::panelBackground(kSlotStrip.size(), {}));
    // Slot i sits at 14 + (i - 1) * 70, so slot 10 spans 644 to 703. The arrays are used from
    // index 1 to 10 here.
    for (int i = 1; i <= 10; ++i) {
        const int left = 14 + (i - 1) * 70;
        bchx_[i] = makeImage(this, indexed("bchx", i), QRect(left, 651, 60, 75));
        connect(bchx_[i], &ImageControl::moved, this, [this, i] { bchx_MouseMove(i); });
    }
    for (int i = 1; i <= 10; ++i) {
        const int left = 14 + (i - 1) * 70;
        // Centred over the small picture, but inside the strip: the last one must not reach
        // over the notes panel beside it.
        const int x = std::clamp(left - 21, 4, kSlotStrip.right() - 103);
        // The large picture's bottom (596 + 130) meets the small one's (651 + 75). It rises above
        // the strip's top at 640 and stays hidden until a hover shows it.
        bchxdt_[i] = makeImage(this, indexed("bchxdt", i), QRect(x, 596, 103, 130));
        bchxdt_[i]->setToolTip(QStringLiteral(" 左键调出 右键保存  "));
        bchxdt_[i]->setCursor(Qt::PointingHandCursor);
        connect(bchxdt_[i], &ImageControl::released, this,
                [this, i](Qt::MouseButton b, Qt::KeyboardModifiers) { bchxdt_MouseUp(i, b); });
        bchxdt_[i]->hide();
    }
}

void Frmzjm::buildLabels() {
    // Short working notes for the operator; the tool-usage frame covers them on the tools page.
    const QRect notes = kNotesPanel;
    backdrop(this, notes, art::panelBackground(notes.size(), QStringLiteral("操作提示")));
    caption(this, notes.adjusted(12, 32, -8, -6),
            QStringLiteral("· 单击五官按钮打开图库，再次单击随机更换\n"
                           "· 右键单击五官按钮恢复默认图像\n"
                           "· 勾选“保持”，随机画像时保留该项\n"
                           "· 快速存取：左键调出，右键保存"),
            12, QColor(214, 230, 246), Qt::AlignLeft | Qt::AlignTop)
        ->setAttribute(Qt::WA_TransparentForMouseEvents);
    Fragjbz_ = new QFrame(this);
    Fragjbz_->setObjectName(QStringLiteral("Fragjbz"));
    // The usage frame takes exactly the notes panel's rectangle and is made after it, so when
    // shown it hides the notes entirely.
    Fragjbz_->setGeometry(kNotesPanel);
    Fragjbz_->setStyleSheet(QStringLiteral("QFrame#Fragjbz { background: rgb(24, 50, 84); border:"
                                           " 1px solid rgb(70, 130, 180); border-radius: 6px; }"
                                           " QLabel { color: rgb(220, 234, 248); }"));
    auto* lay = new QVBoxLayout(Fragjbz_);
    lay->setContentsMargins(8, 5, 6, 5);
    lay->setSpacing(2);
    const QString spaces(17, QLatin1Char(' '));
    const std::pair<int, QString> usage[3] = {
        {3, QStringLiteral("柔和工具用法：") + spaces +
                QStringLiteral(
                    "点击柔和工具后，在画像上按住鼠标左键拖动鼠标，经过的部位画像变的柔和，"
                    "按住右键拖动可恢复原样，若想加深柔和程度，先松开鼠标，再重复操作即可。")},
        {0, QStringLiteral("复制工具用法：") + spaces +
                QStringLiteral(
                    "点击复制工具后，在画像选择被复制的部位，按住键盘上Alt键同时点击鼠标左键，"
                    "然后松开鼠标，移动到要复制的部位，按住鼠标左键移动，开始选中的部位就复制到"
                    "当前部位，按住右键拖动可恢复原样。")},
        {2, QStringLiteral("变形工具用法：") + spaces +
                QStringLiteral(
                    "点击变形工具后，在画像上按住鼠标左键移动鼠标，经过的部位画像随鼠标移动方向"
                    "移动，按住右键拖动可恢复原样。")}};
    // The number in each pair names the label Label3(n). The order of the array, not that number,
    // sets the order in the frame.
    for (const auto& [index, text] : usage) {
        // simplified() collapses the 17-space run after the heading into one space for display.
        // The unaltered text is kept in the fullText property.
        auto* l = new QLabel(text.simplified(), Fragjbz_);
        l->setObjectName(indexed("Label3", index));
        l->setProperty("fullText", text);
        l->setWordWrap(true);
        l->setFont(art::captionFont(10));
        lay->addWidget(l);
    }
    Fragjbz_->hide();

    // The status line sits under the canvas area at y 577, with an empty start.
    status_ = caption(this, QRect(262, 577, 430, 18), {}, 12, QColor(255, 214, 120),
                      Qt::AlignLeft | Qt::AlignVCenter);
    status_->setObjectName(QStringLiteral("statusLine"));
    // Label2 sits below the notes panel, whose bottom is 548 + 166 = 714. It is inset 4 pixels on
    // the left and 4 narrower, so both edges line up with the panel's right edge.
    Label2_ = caption(this, QRect(kNotesPanel.x() + 4, 716, kNotesPanel.width() - 4, 18), {}, 11,
                      art::palette::dimText, Qt::AlignLeft | Qt::AlignVCenter);
    Label2_->setObjectName(QStringLiteral("Label2"));
    Label2_->setMouseTracking(true);
    Label2_->installEventFilter(this);
}

void Frmzjm::buildTimersAndMenu() {
    // Both timers are only configured here, at one second and a tenth of a second; nothing in this
    // file starts them.
    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(1000);
    connect(Timer1_, &QTimer::timeout, this, &Frmzjm::Timer1_Timer);
    Timer2_ = new QTimer(this);
    Timer2_->setObjectName(QStringLiteral("Timer2"));
    Timer2_->setInterval(100);
    connect(Timer2_, &QTimer::timeout, this, &Frmzjm::Timer2_Timer);

    shijiansheding_ = new QMenu(QStringLiteral("时间设定"), this);
    shijiansheding_->setObjectName(QStringLiteral("shijiansheding"));
    shijiansheding_->setFont(art::captionFont(14));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    const char* const captions[6] = {"0.5秒", "1秒", "2秒", "3秒", "4秒", "5秒"};
    // The group keeps exactly one interval checked, and entry 1 ("1秒") is checked first. Each
    // action reports its index, not its seconds, to shijian_Click.
    for (int i = 0; i < 6; ++i) {
        QAction* a = shijiansheding_->addAction(QString::fromUtf8(captions[i]));
        a->setObjectName(indexed("shijian", i));
        a->setCheckable(true);
        a->setChecked(i == 1);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { shijian_Click(i); });
        shijian_[std::size_t(i)] = a;
    }
}

} // namespace km::ui
