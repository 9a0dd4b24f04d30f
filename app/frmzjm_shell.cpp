// The main window's part in the run: first show, the start dialog, tray, help, exit, and the
// tool windows it owns.
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include "app/artwork.h"
#include "app/canvas_view.h"
#include "app/frmguanbi.h"
#include "app/frmkaishi.h"
#include "app/frmzjm.h"
#include "compose/category.h"
#include "platform/bmp.h"
#include "platform/dirlist.h"

namespace km::ui {

void Frmzjm::showEvent(QShowEvent* e) {
    if (!shown_)
        fitToScreen();
    QWidget::showEvent(e);
    // The window cannot be resized, so the resize handler runs once, at the first show.
    if (!shown_) {
        shown_ = true;
        windowHandle()->installEventFilter(this);
        firstShow();
    }
}

void Frmzjm::firstShow() {
    loadSlotThumbnails();
    CHUSHI_MOBAN();
    // Asked once the window is on the screen, before anything of this run writes a snapshot:
    // the question is modal.
    QTimer::singleShot(0, this, [this] { offerCrashRecovery(); });
}

void Frmzjm::loadSlotThumbnails() {
    QStringList missing;
    QStringList unreadable;
    for (int i = 1; i <= 10; ++i) {
        const std::string name = "hx" + std::to_string(i) + ".bmp";
        const std::string path = app().file("hx", name);
        QPixmap pm;
        if (fileExists(path)) {
            // Slots arrive on USB sticks too: read through the bounded reader, never larger
            // than the canvas the thumbnail was saved from.
            Result<Raster> read = readBmp(path, BmpLimits{kCanvasWidth, kCanvasHeight});
            if (read)
                pm = QPixmap::fromImage(toImage(read.value()));
            else
                unreadable << QString::fromStdString(name);
        } else {
            missing << QString::fromStdString(name);
        }
        if (pm.isNull())
            pm = art::emptySlot(QSize(103, 130), i);
        bchxdt_[std::size_t(i)]->setPicture(pm);
        bchx_[std::size_t(i)]->setPicture(pm);
    }
    QStringList notes;
    if (!missing.isEmpty())
        notes << QStringLiteral("快速存取缩略图缺失：") + missing.join(QStringLiteral("、"));
    if (!unreadable.isEmpty())
        notes << QStringLiteral("快速存取缩略图无法读取：") + unreadable.join(QStringLiteral("、"));
    if (!notes.isEmpty())
        showStatus(notes.join(QStringLiteral("；")), true);
}

namespace {
// Desktops without a window manager would put a dialog at the screen's corner.
void centreOver(QWidget* dialog, const QWidget* owner) {
    dialog->move(owner->frameGeometry().center() - dialog->rect().center());
}
} // namespace

void Frmzjm::showStartDialog() {
    if (!kaishi_)
        kaishi_ = new frmkaishi(this);
    centreOver(kaishi_, this);
    kaishi_->show();
    kaishi_->raise();
}

frmkaishi* Frmzjm::startDialog() const {
    return kaishi_.data();
}

frmguanbi* Frmzjm::exitDialog() const {
    return guanbi_.data();
}

void Frmzjm::Imgmin1_Click() {
    const bool tray =
        trayOverride_ >= 0 ? trayOverride_ == 1 : QSystemTrayIcon::isSystemTrayAvailable();
    if (tray) {
        TB_->show();
        hide();
        inTray_ = true;
    } else {
        showMinimized();
    }
    unloadAll({"FrmTZSD", "FrmDKWJ", "FrmTK", "FrmXiushi", "Frmsebiao", "FrmBIAOQING"});
    if (kaishi_)
        kaishi_->close();
}

void Frmzjm::restoreFromTray() {
    if (!inTray_)
        return;
    showNormal();
    raise();
    activateWindow();
    TB_->hide();
    inTray_ = false;
}

void Frmzjm::Imgtuichu1_MouseUp() {
    // The automatic mode stops before the question; cancelling does not restart it.
    stopAutomatic();
    if (!guanbi_)
        guanbi_ = new frmguanbi(this);
    guanbi_->setWindowModality(Qt::ApplicationModal);
    centreOver(guanbi_, this);
    guanbi_->show();
    guanbi_->raise();
}

void Frmzjm::gb() {
    exiting_ = true;
    QCoreApplication::processEvents();
    studio_->gb();
    // A file that could not be deleted is named once; the exit goes on.
    const std::vector<std::string> left = listFiles(app().tempFolder());
    if (!left.empty()) {
        QStringList names;
        for (const std::string& n : left)
            names << QString::fromStdString(n);
        QMessageBox::warning(this, QStringLiteral("结束画像"),
                             QStringLiteral("以下临时文件未能删除：\n") +
                                 names.join(QStringLiteral("\n")));
    }
    unloadAll(toolWindowExitOrder());
    if (guanbi_)
        guanbi_->close();
    if (kaishi_)
        kaishi_->close();
    TB_->hide();
    close();
}

// ---- Tool windows.

void Frmzjm::setToolFactory(const QString& name, ToolFactory factory) {
    factories_.insert(name, std::move(factory));
    updateAvailability();
    if (kaishi_)
        kaishi_->updateAvailability();
}

bool Frmzjm::hasTool(const QString& name) const {
    return factories_.contains(name) || !tools_.value(name).isNull();
}

QWidget* Frmzjm::toolWindow(const QString& name) const {
    return tools_.value(name).data();
}

QWidget* Frmzjm::loadToolWindow(const QString& name) {
    if (QWidget* w = toolWindow(name))
        return w;
    const auto it = factories_.constFind(name);
    if (it == factories_.constEnd())
        return nullptr;
    QWidget* w = (*it)(*this);
    if (!w)
        return nullptr;
    // Owned by the main window, but a window of its own in the normal band.
    w->setParent(this, w->windowFlags() | Qt::Window);
    w->setObjectName(name);
    w->setAttribute(Qt::WA_DeleteOnClose);
    tools_.insert(name, w);
    return w;
}

QWidget* Frmzjm::openToolWindow(const QString& name, bool modal) {
    QWidget* w = loadToolWindow(name);
    if (!w)
        return nullptr;
    w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    w->show();
    w->raise();
    return w;
}

void Frmzjm::unloadToolWindow(const QString& name) {
    if (QWidget* w = toolWindow(name))
        w->close();
    tools_.remove(name);
}

void Frmzjm::unloadAll(const QStringList& names) {
    for (const QString& n : names)
        unloadToolWindow(n);
}

} // namespace km::ui
