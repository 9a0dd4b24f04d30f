// The main window's own commands: history, random faces and the automatic mode, the sketch
// toggle, the main-menu pages, recompose and the hover resets.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include "app/canvas_view.h"
#include "app/frmzjm.h"

namespace km::ui {

namespace {
// Milliseconds for Timer1, one for each pace item shijian_(0..5): item 2 gives 2000 ms between
// random faces.
constexpr int kIntervals[6] = {500, 1000, 2000, 3000, 4000, 5000};
}

// Only the canvas is redrawn after undo and redo.
void Frmzjm::Imgchexiao1_MouseUp() {
    studio_->undo();
    refreshCanvas();
}

void Frmzjm::Imghuifu1_MouseUp() {
    studio_->redo();
    refreshCanvas();
}

// The canvas is redrawn even when the random face fails, so it matches whatever the studio holds.
void Frmzjm::sdhx1_MouseUp() {
    const Status s = studio_->randomFace();
    if (!s)
        showStatus(QString::fromStdString(s.message), true);
    refreshCanvas();
}

// Timer1 makes a random face on each tick, and Timer2 blinks the lamp zdhx3 over the indicator
// zdhx2.
void Frmzjm::startAutomatic() {
    zdhx2_->show();
    zdhx2_->raise();
    zdhx3_->raise();
    // Enabling a running timer must not restart its interval.
    if (!Timer1_->isActive())
        Timer1_->start();
    if (!Timer2_->isActive())
        Timer2_->start();
}

void Frmzjm::stopAutomatic() {
    zdhx2_->hide();
    // The lamp belongs to the indicator: a stopped mode shows no lit lamp.
    zdhx3_->hide();
    Timer1_->stop();
    Timer2_->stop();
}

// Only Timer1 is checked, because it is the timer that makes the faces.
bool Frmzjm::automaticRunning() const {
    return Timer1_->isActive();
}

void Frmzjm::Timer1_Timer() {
    const Status s = studio_->randomFace();
    if (!s)
        showStatus(QString::fromStdString(s.message), true);
    refreshCanvas();
}

// Each tick flips the lamp's visibility, so the lamp blinks at twice Timer2's period.
void Frmzjm::Timer2_Timer() {
    zdhx3_->setVisible(!zdhx3_->isVisible());
    zdhx3_->raise();
}

// The pace menu opens at the bottom-left corner of the button's highlight image.
void Frmzjm::Imgshijian1_MouseUp() {
    ImageControl* h = command(QStringLiteral("Imgshijian1"))->highlight();
    shijiansheding_->popup(h->mapToGlobal(QPoint(0, h->height())));
}

// The six pace items act as a radio group: only the chosen one stays checked.
void Frmzjm::shijian_Click(int index) {
    if (index < 0 || index >= 6)
        return;
    for (int i = 0; i < 6; ++i)
        shijian_[std::size_t(i)]->setChecked(i == index);
    // Changes the pace only: a stopped timer stays stopped, a running one keeps running.
    Timer1_->setInterval(kIntervals[index]);
}

// Flips sketchMode and swaps the two look indicators. The canvas is then rebuilt as a photograph
// with huaban_hecheng1, or as a sketch with sumiao.
void Frmzjm::toggleLook() {
    Portrait& p = studio_->portrait();
    if (p.sketchMode) {
        Imgzhaopian_->show();
        Imgsumiao_->hide();
        p.sketchMode = false;
        huaban_hecheng1();
    } else {
        Imgsumiao_->show();
        Imgzhaopian_->hide();
        p.sketchMode = true;
        sumiao();
    }
}

// Puts the indicators back in line with sketchMode without rebuilding the picture, which is why a
// hover reset can call it.
void Frmzjm::updateLook() {
    const bool sketch = studio_->portrait().sketchMode;
    Imgsumiao_->setVisible(sketch);
    Imgzhaopian_->setVisible(!sketch);
    Image1_->show();
    Image1_->raise();
}

// Pages 0..3 each show one panel, open their own tool window and unload the others. Page 4 only
// opens Frmdy and leaves the panels as they are. showPanel toggles panels 1..3 only, so
// showPanel(0) hides all three.
void Frmzjm::zjmcd11_MouseUp(int page) {
    if (page < 0 || page > 4)
        return;
    for (int i = 0; i < 5; ++i)
        pageMarkers_[std::size_t(i)]->setVisible(i == page);
    auto showPanel = [this](int shown) {
        for (int p = 1; p < 4; ++p)
            panels_[std::size_t(p)]->setVisible(p == shown);
    };
    switch (page) {
    case 0:
        showPanel(0);
        unloadAll({"FrmXiushi", "FrmBIAOQING", "Frmsebiao"});
        Pichuaban1_->hide();
        Fragjbz_->hide();
        break;
    case 1:
        showPanel(1);
        openToolWindow(QStringLiteral("FrmXiushi"));
        unloadAll({"Frmsebiao", "FrmBIAOQING"});
        setDecorationMode(true);
        Fragjbz_->hide();
        Pichuaban_->unsetCursor();
        break;
    case 2:
        showPanel(2);
        openToolWindow(QStringLiteral("Frmsebiao"));
        unloadAll({"FrmXiushi", "FrmBIAOQING"});
        setDecorationMode(false);
        Fragjbz_->show();
        Fragjbz_->raise();
        Pichuaban_->setEnabled(true);
        break;
    case 3:
        showPanel(3);
        openToolWindow(QStringLiteral("FrmBIAOQING"));
        unloadAll({"FrmXiushi", "Frmsebiao"});
        Fragjbz_->hide();
        break;
    case 4:
        openToolWindow(QStringLiteral("Frmdy"), true);
        break;
    }
    // page_ records only panel pages, so choosing page 4 leaves the previous page in force.
    if (page < 4)
        page_ = page;
}

void Frmzjm::Imgcd441_MouseUp() {
    recompose();
}

// The status message appears when openToolWindow returns no window.
void Frmzjm::LabSM_MouseUp() {
    if (!openToolWindow(QStringLiteral("FrmTZSD")))
        showStatus(QStringLiteral("相貌特征设定窗口尚未提供"), true);
}

// Hides every hover highlight of the main window's own buttons and strips, and puts the look
// indicators and LabSM back to their resting state.
void Frmzjm::hoverReset() {
    updateLook();
    setLabSMWhite(false);
    Label2_->clear();
    for (int i = 0; i < 5; ++i)
        command(QStringLiteral("zjmcd11(%1)").arg(i))->highlight()->hide();
    for (const char* name : {"Imgshijian1", "Imgchexiao1", "Imghuifu1", "Imgmin1", "Imgtuichu1",
                             "Imgbangzhu1", "zdhx1", "sdhx1"})
        command(QString::fromLatin1(name))->highlight()->hide();
    zdhx3_->hide();
    for (int i = 1; i <= 10; ++i)
        bchxdt_[std::size_t(i)]->hide();
    // The current category's highlight stays visible, so the mark survives the pointer leaving.
    const Category current = studio_->portrait().current;
    for (int i = 0; i < 12; ++i)
        if (Category(i + 1) != current)
            categoryHighlights_[std::size_t(i)]->hide();
}

// Hides only the highlights placed directly on panel, leaving the other panels' highlights alone.
void Frmzjm::panelHoverReset(QWidget* panel) {
    for (PictureCommand* c : std::as_const(commands_))
        if (c->highlight()->parentWidget() == panel)
            c->highlight()->hide();
}

// index runs 1..10. For example, index 5 shows slot 5 and hides 4 and 6, while index 1 hides only
// slot 2.
void Frmzjm::bchx_MouseMove(int index) {
    bchxdt_[std::size_t(index)]->show();
    bchxdt_[std::size_t(index)]->raise();
    // Only the neighbours are hidden, as a fast sweep over the strip may skip a slot.
    if (index > 1)
        bchxdt_[std::size_t(index - 1)]->hide();
    if (index < 10)
        bchxdt_[std::size_t(index + 1)]->hide();
}

} // namespace km::ui
