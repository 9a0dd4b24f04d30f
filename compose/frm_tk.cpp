/*
 * Runs the library browser window: a tab strip of sub-types, two stacked panels of six thumbnails
 * (a 2x3 square grid and a single wide column), paging buttons, the eye and eyebrow side options
 * and two reset buttons. The Browser member holds the category, the listing and the page, and
 * drawPage turns its entries into thumbnails, page labels and paging-button states. openOn must
 * run before anything is listed; until then pointer moves over the tabs are ignored. Picks and
 * resets change the studio's portrait, then recomposed() recomposes it, optionally snapshots it,
 * and tells the host.
 */
#include "compose/frm_tk.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <functional>
#include <qdrawutil.h>

#include "app/artwork.h"
#include "compose/studio_actions.h"

namespace km::ui {

namespace {

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Copies one row at a time through row(y) and scanLine(y), so each side's row stride never has to
// match; each Pixel is written as one 32-bit ARGB32 value.
QImage toImage(const Raster& r) {
    QImage img(r.width(), r.height(), QImage::Format_ARGB32);
    for (int y = 0; y < r.height(); ++y)
        std::copy_n(r.row(y), r.width(), reinterpret_cast<Pixel*>(img.scanLine(y)));
    return img;
}

// The strip is built two rows high (2 x 24 = 48 px), and tabRect stacks rows in units of this
// height.
constexpr int kTabRowHeight = 24;
// Both panels get this same rectangle; showPanels keeps only one of them visible.
constexpr QRect kPanel{8, 62, 232, 330};

} // namespace

// One thumbnail: flat at rest, sunken while a button is held on it; a release inside picks.
class ThumbBox : public QWidget {
  public:
    // Mouse tracking makes mouseMoveEvent fire with no button held, which is what moves the
    // highlight frame as the pointer passes over.
    ThumbBox(const QString& name, QWidget* parent) : QWidget(parent) {
        setObjectName(name);
        setMouseTracking(true);
    }
    void setPicture(const QImage& img) {
        picture_ = img;
        update();
    }
    const QImage& picture() const { return picture_; }
    bool sunken() const { return sunken_; }
    std::function<void()> onHover;
    std::function<void()> onPick;

  protected:
    // White first, so a null picture (an empty slot) shows as a blank white box; the picture is
    // stretched to the box, and the sunken edge is drawn over it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!picture_.isNull())
            p.drawImage(rect(), picture_);
        if (sunken_)
            qDrawShadePanel(&p, rect(), palette(), true, 2);
    }
    void mouseMoveEvent(QMouseEvent*) override {
        if (onHover)
            onHover();
    }
    void mousePressEvent(QMouseEvent*) override {
        sunken_ = true;
        update();
    }
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // only a release inside the box counts as a pick; the sunken look is cleared either way.
    void mouseReleaseEvent(QMouseEvent* e) override {
        sunken_ = false;
        update();
        if (rect().contains(e->position().toPoint()) && onPick)
            onPick();
    }

  private:
    QImage picture_;
    bool sunken_ = false;
};

TabStrip::TabStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SSTab1"));
    setMouseTracking(true);
    setFont(art::captionFont(13));
}

// Resets the current tab to 0; perRow is kept at least 1 because tabRect divides by it.
void TabStrip::setTabs(const std::vector<std::string_view>& captions, int perRow) {
    captions_.clear();
    for (std::string_view c : captions)
        captions_ << qs(c);
    perRow_ = std::max(1, perRow);
    current_ = 0;
    update();
}

// An out-of-range index is ignored and the current tab stays.
void TabStrip::setCurrentIndex(int i) {
    if (i >= 0 && i < count()) {
        current_ = i;
        update();
    }
}

// Example: width 354 and 5 per row give w = 70; tab 6 is row 1, column 1, so x = 70 and y = 48 - 2
// x 24 = 0 (the top row), while tab 0 sits at y = 24.
QRect TabStrip::tabRect(int i) const {
    const int w = width() / perRow_;
    // Rows stack upwards from the pages, the first row nearest them, as on a stacked tab strip.
    const int row = i / perRow_;
    return {(i % perRow_) * w, height() - (row + 1) * kTabRowHeight, w, kTabRowHeight};
}

void TabStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count(); ++i) {
        const QRect r = tabRect(i).adjusted(1, 1, -1, 0);
        const bool cur = i == current_;
        p.setPen(art::palette::navy);
        p.setBrush(cur ? art::palette::blue : art::palette::steel);
        p.drawRoundedRect(r, 4, 4);
        p.setPen(cur ? Qt::white : art::palette::text);
        QFont f = font();
        f.setBold(cur);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, captions_[i]);
    }
}

// Each movement is reported, and FrmTK refilters and redraws the page on every one.
void TabStrip::mouseMoveEvent(QMouseEvent*) {
    Q_EMIT pointerMoved();
}

// The press first selects the tab under the pointer, and the signal then makes FrmTK apply that
// tab's filter at once; a press outside every tab still emits.
void TabStrip::mousePressEvent(QMouseEvent* e) {
    for (int i = 0; i < count(); ++i)
        if (tabRect(i).contains(e->position().toPoint()))
            setCurrentIndex(i);
    Q_EMIT pointerMoved();
}

// Builds every control at fixed coordinates; no page is drawn until openOn.
FrmTK::FrmTK(Studio& studio, std::unique_ptr<WindowHost> host, QWidget* parent)
    : QWidget(parent), studio_(studio), host_(std::move(host)) {
    setObjectName(QStringLiteral("FrmTK"));
    setWindowTitle(QStringLiteral("五官图库"));
    setFixedSize(370, 400);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(226, 236, 246));
    setPalette(pal);

    SSTab1_ = new TabStrip(this);
    SSTab1_->setGeometry(8, 8, 354, 2 * kTabRowHeight);
    connect(SSTab1_, &TabStrip::pointerMoved, this, &FrmTK::SSTab1_MouseMove);

    squarePanel_ = new QWidget(this);
    squarePanel_->setObjectName(QStringLiteral("squarePanel"));
    widePanel_ = new QWidget(this);
    widePanel_->setObjectName(QStringLiteral("widePanel"));
    for (QWidget* panel : {squarePanel_, widePanel_}) {
        panel->setGeometry(kPanel);
        panel->setAutoFillBackground(true);
        QPalette pp = panel->palette();
        pp.setColor(QPalette::Window, QColor(244, 248, 252));
        panel->setPalette(pp);
    }
    // Hidden labels used as buffers: drawPage puts each loaded thumbnail into the one for the
    // current panel, so afterwards it holds the last non-empty slot's picture.
    PicTK_ = new QLabel(squarePanel_);
    PicTK_->setObjectName(QStringLiteral("PicTK"));
    PicTK_->setGeometry(0, 0, kSquareThumb, kSquareThumb);
    PicTK_->hide(); // the off-screen buffer
    PicTK1_ = new QLabel(widePanel_);
    PicTK1_->setObjectName(QStringLiteral("PicTK1"));
    PicTK1_->setGeometry(0, 0, kWideThumbWidth, kWideThumbHeight);
    PicTK1_->hide();

    // Square slots run two columns 114 px apart and three rows 108 px apart (slot 5 at 122, 222);
    // wide slots run down one column 53 px apart.
    for (int i = 0; i < 6; ++i) {
        auto* sq = new ThumbBox(QStringLiteral("ImgTK(%1)").arg(i), squarePanel_);
        sq->setGeometry(8 + (i % 2) * 114, 6 + (i / 2) * 108, kSquareThumb, kSquareThumb);
        sq->onHover = [this, i] { moveHighlight(i, false); };
        sq->onPick = [this, i] { ImgTK_MouseUp(i, false); };
        ImgTK_[std::size_t(i)] = sq;
        auto* wide = new ThumbBox(QStringLiteral("ImgTK1(%1)").arg(i), widePanel_);
        wide->setGeometry(4, 6 + i * 53, kWideThumbWidth, kWideThumbHeight);
        wide->onHover = [this, i] { moveHighlight(i, true); };
        wide->onPick = [this, i] { ImgTK_MouseUp(i, true); };
        ImgTK1_[std::size_t(i)] = wide;
    }
    // The highlight frames ignore the mouse, so the thumbnail under a frame still gets hover,
    // press and release.
    for (QFrame** shape : {&Shape1_, &Shape2_}) {
        const bool wide = shape == &Shape2_;
        auto* f = new QFrame(wide ? widePanel_ : squarePanel_);
        f->setObjectName(wide ? QStringLiteral("Shape2") : QStringLiteral("Shape1"));
        f->setStyleSheet(QStringLiteral("border: 2px solid rgb(51, 123, 176);"));
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        f->resize(wide ? QSize(kWideThumbWidth, kWideThumbHeight)
                       : QSize(kSquareThumb, kSquareThumb));
        f->hide(); // nothing highlighted until the pointer is over a thumbnail
        *shape = f;
    }

    Framm_ = new QGroupBox(QStringLiteral("眉毛"), widePanel_);
    Framm_->setObjectName(QStringLiteral("Framm"));
    Frayj_ = new QGroupBox(QStringLiteral("眼睛"), widePanel_);
    Frayj_->setObjectName(QStringLiteral("Frayj"));
    // Index 0 is empty so that captions[n] belongs to option number n; Option_[0] likewise stays
    // null.
    const char* const captions[7] = {"", "双眼", "左眼", "右眼", "右眉", "左眉", "双眉"};
    // Both frames share one spot; setUpFor shows at most one of them.
    for (QGroupBox* box : {Framm_, Frayj_})
        box->setGeometry(170, 6, 58, 100);
    // Each frame lists its options from the top: right, left, both.
    const int order[2][3] = {{4, 5, 6}, {3, 2, 1}};
    // Row 0 fills the eyebrow frame with options 4, 5, 6 and row 1 fills the eye frame with 3, 2,
    // 1, so each frame reads right, left, both from the top.
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 3; ++k) {
            const int n = order[f][k];
            auto* o = new QRadioButton(QString::fromUtf8(captions[n]), f == 0 ? Framm_ : Frayj_);
            o->setObjectName(QStringLiteral("Option%1").arg(n));
            o->setGeometry(6, 20 + k * 26, 50, 22);
            connect(o, &QRadioButton::clicked, this, [this, n] { sideOption(n); });
            Option_[std::size_t(n)] = o;
        }

    Label4_ = new QLabel(QStringLiteral("第1页"), this);
    Label4_->setObjectName(QStringLiteral("Label4"));
    Label3_ = new QLabel(QStringLiteral("共00页"), this);
    Label3_->setObjectName(QStringLiteral("Label3"));
    for (QLabel* l : {Label4_, Label3_}) {
        l->setFont(art::captionFont(14, true));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: rgb(31, 61, 105);"));
    }
    Label4_->setGeometry(250, 70, 110, 24);
    Label3_->setGeometry(250, 96, 110, 24);

    auto button = [this](const char* name, const QString& caption, int y) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(254, y, 102, 30);
        b->setFont(art::captionFont(13));
        return b;
    };
    Command2_ = button("Command2", QStringLiteral("上一页"), 134);
    Command3_ = button("Command3", QStringLiteral("下一页"), 170);
    Cmdfuwei_ = button("Cmdfuwei", QStringLiteral("复位"), 236);
    Cmdwuguanfuwei_ = button("Cmdwuguanfuwei", QStringLiteral("全部复位"), 272);
    Command1_ = button("Command1", QStringLiteral("关闭"), 350);
    // Off until drawPage asks the browser whether a previous page exists.
    Command2_->setEnabled(false);
    connect(Command2_, &QPushButton::clicked, this, &FrmTK::Command2_Click);
    connect(Command3_, &QPushButton::clicked, this, &FrmTK::Command3_Click);
    connect(Cmdfuwei_, &QPushButton::clicked, this, &FrmTK::Cmdfuwei_Click);
    connect(Cmdwuguanfuwei_, &QPushButton::clicked, this, &FrmTK::Cmdwuguanfuwei_Click);
    connect(Command1_, &QPushButton::clicked, this, &FrmTK::Command1_Click);

    // A fresh window shows the wide panel and neither side frame until a category sets it up.
    Framm_->hide();
    Frayj_->hide();
    widePanel_->raise();
}

FrmTK::~FrmTK() = default;

// setTabs resets the strip to tab 0 before the browser opens, so the first listing and the
// selected tab agree.
void FrmTK::openOn(Category c) {
    const BrowserTabs& tabs = browserTabs(c);
    SSTab1_->setTabs(tabs.captions, tabs.tabsPerRow);
    browser_.open(studio_.app(), studio_.portrait(), c);
    drawPage();
}

// Only the side frames and the reset caption change; the listing is untouched until openOn.
void FrmTK::setUpFor(Category c) {
    Frayj_->setVisible(c == Category::Eyes);
    Framm_->setVisible(c == Category::Eyebrows);
    Cmdfuwei_->setText(qs(categoryInfo(c).resetCaption));
}

// Runs on every pointer move and press over the strip, redrawing the whole page each time; before
// any category is opened it does nothing.
void FrmTK::SSTab1_MouseMove() {
    if (browser_.category() == Category::None)
        return;
    browser_.refilter(studio_.app(), studio_.portrait(), SSTab1_->currentIndex());
    drawPage();
}

// The page is redrawn only when the browser actually moved.
void FrmTK::Command3_Click() {
    if (browser_.next())
        drawPage();
}

void FrmTK::Command2_Click() {
    if (browser_.previous())
        drawPage();
}

// The category decides the panel, so a page with no entries still shows the right empty panel.
void FrmTK::showPanels() {
    // The category decides the panel, also when the page is empty.
    const bool wide = usesWideThumbnails(browser_.category());
    widePanel_->setVisible(wide);
    squarePanel_->setVisible(!wide);
}

// A slot with no path gets a null image and paints white; an unreadable file gets a blank rendered
// thumbnail. Only the first load error is kept and shown, once, after the whole page is drawn.
void FrmTK::drawPage() {
    showPanels();
    const Category c = browser_.category();
    const bool wide = usesWideThumbnails(c);
    auto& row = wide ? ImgTK1_ : ImgTK_;
    std::string failed;
    // Drawn in one go: a page takes a few milliseconds, so no event runs in between and no
    // handler ever sees a half-drawn page.
    for (int i = 0; i < kThumbnailsPerPage; ++i) {
        const std::string path = browser_.entryAt(i);
        QImage picture;
        if (!path.empty()) {
            Result<Raster> t = loadThumbnail(c, path);
            if (t) {
                picture = toImage(*t);
            } else {
                // An unreadable file stays in the list as an empty white thumbnail.
                picture = toImage(renderThumbnail(c, Raster()));
                if (failed.empty())
                    failed = t.error();
            }
            (wide ? PicTK1_ : PicTK_)->setPixmap(QPixmap::fromImage(picture));
        }
        row[std::size_t(i)]->setPicture(picture);
    }
    // Page labels and paging buttons are updated after the thumbnails, from the browser's page
    // state.
    Label4_->setText(qs(pageLabel(browser_.tkPage())));
    Label3_->setText(qs(pageCountLabel(browser_.tkCount())));
    Command2_->setEnabled(browser_.previousEnabled());
    Command3_->setEnabled(browser_.nextEnabled());
    if (!failed.empty())
        host_->showMessage(failed);
}

// The frame is a child of the same panel as the slots, so the slot's pos() can be used as it
// stands.
void FrmTK::moveHighlight(int slot, bool wide) {
    QFrame* shape = wide ? Shape2_ : Shape1_;
    shape->move((wide ? ImgTK1_ : ImgTK_)[std::size_t(slot)]->pos());
    shape->show();
    shape->raise();
}

// Recomposes in every case; a failed snapshot is only reported, and portraitChanged is still sent.
void FrmTK::recomposed(bool snapshot) {
    StudioActions actions(studio_);
    actions.recompose();
    if (snapshot) {
        const Status s = actions.snapshot();
        if (!s)
            host_->showMessage(s.message);
    }
    host_->portraitChanged();
}

// A release from the panel that is hidden for this category is dropped. When pickImage returns
// false nothing is recomposed.
void FrmTK::ImgTK_MouseUp(int slot, bool wide) {
    if (wide != usesWideThumbnails(browser_.category()))
        return;
    // An empty slot of the last page picks nothing.
    if (!pickImage(studio_.portrait(), browser_.category(), browser_.entryAt(slot)))
        return;
    recomposed(true);
}

// Only the both-eyes (1) and both-eyebrows (6) options recompose and notify the host; options 2 to
// 5 only call their chooser.
void FrmTK::sideOption(int option) {
    Portrait& p = studio_.portrait();
    switch (option) {
    case 1:
        chooseBothEyes(p);
        recomposed(false);
        break;
    case 2:
        chooseLeftEye(p);
        break;
    case 3:
        chooseRightEye(p);
        break;
    case 4:
        chooseRightEyebrow(p);
        break;
    case 5:
        chooseLeftEyebrow(p);
        break;
    case 6:
        chooseBothEyebrows(p);
        recomposed(false);
        break;
    default:
        break;
    }
}

// Sliders go to zero first, then the reset applies to the category stored in the portrait's
// tkCategory, not the browser's category.
void FrmTK::Cmdfuwei_Click() {
    host_->setSliderValues({0, 0, 0, 0});
    resetAdjustments(studio_.portrait(), Category(studio_.portrait().tkCategory));
    recomposed(false);
}

// The same as the single reset but across every category.
void FrmTK::Cmdwuguanfuwei_Click() {
    host_->setSliderValues({0, 0, 0, 0});
    resetAllAdjustments(studio_.portrait());
    recomposed(false);
}

// Closing with the button also clears the host's current category; a double click closes without
// clearing it.
void FrmTK::Command1_Click() {
    host_->clearCurrentCategory();
    close();
}

void FrmTK::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

// An out-of-range slot gives a null image.
QImage FrmTK::thumbnail(int slot, bool wide) const {
    if (slot < 0 || slot >= kThumbnailsPerPage)
        return {};
    return (wide ? ImgTK1_ : ImgTK_)[std::size_t(slot)]->picture();
}

} // namespace km::ui
