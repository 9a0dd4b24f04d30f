/*
 * The main window's construction and central plumbing. The constructor creates the temporary
 * folder, recovers interrupted saves and reads the crash snapshot before the Studio exists. It
 * then builds the controls, wires the picture commands, routes releases and installs the feature
 * tools. Picture commands act on release: a press registers an action with router_, and the next
 * release triggers it, whether it comes from a control, the bare window or the window handle. Each
 * forwarded procedure calls the Studio and then refreshes the canvas or the history, so the
 * display follows the state.
 */
#include "app/frmzjm.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include "app/artwork.h"
#include "app/canvas_view.h"
#include "app/frmzjm_files.h"
#include "platform/dirlist.h"
#include "store/crash_recovery.h"
#include "store/interrupted_saves.h"

namespace km::ui {

// The exit unloads the windows in the order of this list, not in the order they were opened.
const QStringList& toolWindowExitOrder() {
    static const QStringList order{"FrmDKWJ",   "FrmTZSD",   "FrmTK",
                                   "FrmXiushi", "Frmsebiao", "FrmBIAOQING"};
    return order;
}

Frmzjm::Frmzjm(AppFolder app, std::unique_ptr<Random> rng) : QWidget(nullptr) {
    setObjectName(QStringLiteral("Frmzjm"));
    setWindowTitle(QStringLiteral("Kesmori 模拟画像系统"));
    setWindowIcon(art::appIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    // Fixed size: a resize would reload the initial template and throw the portrait away.
    setFixedSize(1024, 740);
    setMouseTracking(true);
    ensureFolder(app.tempFolder());
    // Saves a crash interrupted are finished or their temporary files removed.
    recoverInterruptedSaves(app);
    // Found before this run writes a snapshot of its own.
    crashSnapshot_ = lastCrashSnapshot(app);
    // The app folder and random source move into the Studio here, so later code reaches them
    // through studio_, never through app.
    studio_ = std::make_unique<Studio>(std::move(app), std::move(rng));

    buildHeader();
    buildMenuPanels();
    buildToolPanel();
    buildCanvas();
    buildSliders();
    buildCategories();
    buildSlots();
    buildLabels();
    buildTimersAndMenu();
    wireCommands();
    // Only the ImageControls that exist at this point get their releases forwarded. Controls the
    // install steps add later are not connected here.
    routeReleases();
    dropHoverPicturesOnLeave();

    TB_ = new QSystemTrayIcon(art::appIcon(), this);
    TB_->setObjectName(QStringLiteral("TB"));
    TB_->setToolTip(QStringLiteral("恢复"));
    connect(TB_, &QSystemTrayIcon::activated, this, [this] { restoreFromTray(); });

    auto* undoKey = new QShortcut(QKeySequence::Undo, this);
    connect(undoKey, &QShortcut::activated, this, [this] {
        // The shortcuts follow the highlight's enabled state, which refreshHistory keeps in step
        // with the history. So the undo and redo keys do nothing exactly when the pictures are
        // greyed.
        if (command("Imgchexiao1")->highlight()->isEnabled())
            Imgchexiao1_MouseUp();
    });
    auto* redoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), this);
    connect(redoKey, &QShortcut::activated, this, [this] {
        if (command("Imghuifu1")->highlight()->isEnabled())
            Imghuifu1_MouseUp();
    });

    installCategoryTools();
    installDecorations();
    installEffects();
    installExpressionTools();
    installPrintTools();
    installRetouchTools();
    installFileCommands(*this);
    // These come last, once every control they touch has been built.
    updateAvailability();
    refreshCanvas();
}

Frmzjm::~Frmzjm() = default;

void Frmzjm::wireCommands() {
    command("Imgchexiao1")->setAction([this](Qt::MouseButton) { Imgchexiao1_MouseUp(); });
    command("Imghuifu1")->setAction([this](Qt::MouseButton) { Imghuifu1_MouseUp(); });
    // Undo and redo start greyed; refreshHistory turns them on when the history allows.
    command("Imgchexiao1")->setHighlightEnabled(false);
    command("Imghuifu1")->setHighlightEnabled(false);
    command("sdhx1")->setAction([this](Qt::MouseButton) { sdhx1_MouseUp(); });
    command("zdhx1")->setAction([this](Qt::MouseButton) { startAutomatic(); });
    command("Imgshijian1")->setAction([this](Qt::MouseButton) { Imgshijian1_MouseUp(); });
    command("Imgmin1")->setAction([this](Qt::MouseButton) { Imgmin1_Click(); });
    command("Imgtuichu1")->setAction([this](Qt::MouseButton) { Imgtuichu1_MouseUp(); });
    command("Imgbangzhu1")->setAction([this](Qt::MouseButton) { Imgbangzhu1_MouseUp(); });
    command("Imgcd441")->setAction([this](Qt::MouseButton) { Imgcd441_MouseUp(); }, false);
    for (int i = 0; i < 4; ++i)
        command(QStringLiteral("zjmcd11(%1)").arg(i))->setAction([this, i](Qt::MouseButton) {
            zjmcd11_MouseUp(i);
        });

    // The running indicator: the pointer over it lights the lamp, a press hides the lamp, the
    // release stops the automatic mode.
    connect(zdhx2_, &ImageControl::moved, this, [this] {
        zdhx3_->show();
        zdhx3_->raise();
    });
    // This only arms the router: stopAutomatic runs when the matching release arrives, wherever it
    // lands.
    auto stopOnRelease = [this] { router_.press([this](Qt::MouseButton) { stopAutomatic(); }); };
    connect(zdhx3_, &ImageControl::pressed, this, [this, stopOnRelease] {
        zdhx3_->hide();
        stopOnRelease();
    });
    connect(zdhx2_, &ImageControl::pressed, this, stopOnRelease);

    // The sketch toggle.
    connect(Image1_, &ImageControl::moved, this, [this] {
        // A move over Image1 swaps it for the picture that offers the other look: Imgzhaopian in
        // sketch mode, Imgsumiao otherwise.
        const bool sketch = studio_->portrait().sketchMode;
        ImageControl* other = sketch ? Imgzhaopian_ : Imgsumiao_;
        Image1_->hide();
        (sketch ? Imgsumiao_ : Imgzhaopian_)->hide();
        other->show();
        other->raise();
    });
    for (ImageControl* look : {Imgzhaopian_, Imgsumiao_})
        connect(look, &ImageControl::pressed, this, [this] {
            // A press hides both choices and defers the toggle to the release, like the other
            // picture commands.
            Imgzhaopian_->hide();
            Imgsumiao_->hide();
            router_.press([this](Qt::MouseButton) { toggleLook(); });
        });
    updateLook();
}

void Frmzjm::routeReleases() {
    for (ImageControl* c : findChildren<ImageControl*>())
        connect(c, &ImageControl::released, this,
                [this](Qt::MouseButton b, Qt::KeyboardModifiers) { router_.release(b); });
}

void Frmzjm::updateAvailability() {
    const bool print = hasTool(QStringLiteral("Frmdy"));
    PictureCommand* page4 = command(QStringLiteral("zjmcd11(4)"));
    // The action is set only when the item is not active yet, so repeated calls keep the existing
    // action. Without the print window the item is cleared with a reason.
    if (print && !page4->isActive())
        page4->setAction([this](Qt::MouseButton) { zjmcd11_MouseUp(4); });
    else if (!print)
        page4->clearAction(QStringLiteral("打印功能尚未提供"));
    // The expressions item acts once the expressions window exists.
    PictureCommand* expressions = command(QStringLiteral("Imgcd41(0)"));
    const bool hasExpressions = hasTool(QStringLiteral("FrmBIAOQING"));
    if (hasExpressions && !expressions->isActive())
        expressions->setAction([this](Qt::MouseButton) { Imgcd41_MouseUp(0); });
    else if (!hasExpressions)
        expressions->clearAction(QStringLiteral("表情窗口尚未提供"));
    const bool conditions = hasTool(QStringLiteral("FrmTZSD"));
    LabSM_->setEnabled(conditions);
    LabSM_->setToolTip(conditions ? QStringLiteral("按目击者描述设定相貌特征条件")
                                  : QStringLiteral("相貌特征设定窗口尚未提供"));
}

// ---- Forwarded procedures.

void Frmzjm::huaban_hecheng1() {
    studio_->huaban_hecheng1();
    refreshCanvas();
}

void Frmzjm::huaban_hecheng() {
    studio_->huaban_hecheng();
    refreshCanvas();
}

void Frmzjm::sumiao() {
    studio_->sumiao();
    refreshCanvas();
}

void Frmzjm::recompose() {
    studio_->recompose();
    refreshCanvas();
}

void Frmzjm::huifu_baochun() {
    // A failed restore is shown as an error; either way the history display is refreshed.
    const Status s = studio_->huifu_baochun();
    if (!s)
        showStatus(QString::fromStdString(s.message), true);
    refreshHistory();
}

void Frmzjm::CHUSHI_MOBAN() {
    const Status s = studio_->CHUSHI_MOBAN();
    if (!s)
        showStatus(QString::fromStdString(s.message), true);
    refreshCanvas();
}

void Frmzjm::refreshCanvas() {
    const Canvas& c = studio_->canvas();
    Pichuaban_->showRaster(c.Pichuaban.persistent);
    Pichuaban1_->showRaster(c.Pichuaban1.persistent);
    Picbeijing_->showRaster(c.Picbeijing.persistent);
    // Messages the Studio queued are joined into one error line.
    const std::vector<std::string> messages = studio_->takeMessages();
    if (!messages.empty()) {
        QStringList lines;
        for (const std::string& m : messages)
            lines << QString::fromStdString(m);
        showStatus(lines.join(QStringLiteral("；")), true);
    }
    refreshHistory();
    refreshDecorationWindow();
}

void Frmzjm::refreshHistory() {
    const History& h = studio_->history();
    command("Imgchexiao1")->setHighlightEnabled(h.canUndo());
    // Redo is usable, and looks so, only while there is a later snapshot to go to (the history
    // keeps its own flag on at the top, where a redo would only switch it off).
    command("Imghuifu1")->setHighlightEnabled(h.canRedo() && h.position() < h.top());
    // An undo down to 0 restores nothing and leaves the caption; every other step shows P.
    if (h.position() > 0)
        Label1_->setText(QString::number(h.position()));
}

void Frmzjm::showStatus(const QString& text, bool error) {
    QPalette pal = status_->palette();
    // Errors are drawn orange and other messages light blue. The full text stays in the tooltip,
    // which statusText reads back, while the label shows it elided to the label's width.
    pal.setColor(QPalette::WindowText, error ? QColor(255, 180, 110) : QColor(200, 230, 250));
    status_->setPalette(pal);
    status_->setToolTip(text);
    status_->setText(status_->fontMetrics().elidedText(text, Qt::ElideRight, status_->width()));
}

QString Frmzjm::statusText() const {
    return status_->toolTip();
}

// ---- Events.

void Frmzjm::mouseMoveEvent(QMouseEvent* e) {
    // Only moves that no control took arrive here: the pointer is over the bare background.
    hoverReset();
    e->accept();
}

void Frmzjm::mouseReleaseEvent(QMouseEvent* e) {
    // A release over the bare background still completes a pending command.
    router_.release(e->button());
    e->accept();
}

bool Frmzjm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == static_cast<QObject*>(windowHandle()) &&
        e->type() == QEvent::MouseButtonRelease) {
        // A pressed picture hides itself, and the desktop then delivers the release to no
        // widget at all: the window itself hands it to the pending command.
        router_.release(static_cast<QMouseEvent*>(e)->button());
        // Returning false lets the event continue as usual after the router has seen it.
        return false;
    }
    if (watched == static_cast<QObject*>(windowHandle()) &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress)) {
        // A message gives way to the next action; what that action reports comes after.
        status_->clear();
        status_->setToolTip({});
        return false;
    }
    // LabSM's mouse events stop here: a move turns its text white, a press turns it black, and the
    // release runs LabSM_MouseUp.
    if (watched == LabSM_) {
        switch (e->type()) {
        case QEvent::MouseMove:
            setLabSMWhite(true);
            return true;
        case QEvent::MouseButtonPress:
            setLabSMWhite(false);
            return true;
        case QEvent::MouseButtonRelease:
            LabSM_MouseUp();
            return true;
        default:
            break;
        }
    } else if (watched == Label2_ && e->type() == QEvent::MouseMove) {
        Label2_->setText(QStringLiteral("Kesmori 模拟画像系统 0.1  ·  Kesmori 开发组 出品"));
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void Frmzjm::closeEvent(QCloseEvent* e) {
    // Closing the window from the desktop goes through the exit confirmation too, so the
    // temporary files are cleaned up.
    if (!exiting_) {
        // While exiting_ is false, the close is refused and the exit dialog is asked for instead.
        // Only a close made after exiting_ is set goes through.
        e->ignore();
        Imgtuichu1_MouseUp();
        return;
    }
    QWidget::closeEvent(e);
}

void Frmzjm::setLabSMWhite(bool white) {
    // The style sheet is rebuilt only when the colour changes. The first call always sets it,
    // because the property starts invalid.
    if (LabSM_->property("white").isValid() && LabSM_->property("white").toBool() == white)
        return;
    LabSM_->setProperty("white", white);
    LabSM_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: qlineargradient("
                                         "x1:0, y1:0, x2:0, y2:1, stop:0 rgb(120, 186, 232),"
                                         " stop:1 rgb(80, 150, 204)); border: 1px solid "
                                         "rgb(150, 210, 250); border-radius: 6px; }"
                                         " QLabel:disabled { color: rgb(60, 80, 100);"
                                         " background: rgb(70, 96, 120); }")
                              .arg(white ? QStringLiteral("white") : QStringLiteral("black")));
}

// ---- Commands of later features.

PictureCommand* Frmzjm::command(const QString& highlightName) const {
    // An unknown name gives null, in which case setCommand does nothing.
    return commands_.value(highlightName, nullptr);
}

void Frmzjm::setCommand(const QString& highlightName, ReleaseAction action, bool showAgain) {
    if (PictureCommand* c = command(highlightName))
        c->setAction(std::move(action), showAgain);
}

} // namespace km::ui
