/*
 * The frameless entry window. Its constructor already builds the hidden main window, which takes
 * over the app folder and the random source. The start button shows that window with its start
 * dialog and emits started. main_ is a QPointer, so it reads null once the main window is gone.
 * started_ decides ownership: before start the splash deletes the main window, after start the
 * main window lives on its own.
 */
#include "app/frmsplash.h"

#include <QLabel>
#include <QPushButton>

#include "app/artwork.h"
#include "app/frmzjm.h"

namespace km::ui {

frmSplash::frmSplash(AppFolder app, std::unique_ptr<Random> rng)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Kesmori"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(560, 330);

    // Loading the splash loads (but does not show) the main window.
    main_ = new Frmzjm(std::move(app), std::move(rng));

    auto* picture = new QLabel(this);
    // The picture fills the whole 560 by 330 window and is made first, so the labels and the
    // button made after it are drawn on top of it.
    picture->setGeometry(rect());
    picture->setPixmap(art::splashPicture(size()));

    auto* name = new QLabel(QStringLiteral("Kesmori 模拟画像系统"), this);
    name->setObjectName(QStringLiteral("lblProductName"));
    name->setGeometry(36, 70, 420, 44);
    name->setFont(art::captionFont(30, true));
    name->setStyleSheet(QStringLiteral("color: white;"));

    auto* line = new QLabel(QStringLiteral("面部特征组合 · 画像修饰 · 打印存档"), this);
    line->setGeometry(38, 118, 420, 24);
    line->setFont(art::captionFont(15));
    line->setStyleSheet(QStringLiteral("color: rgb(190, 224, 250);"));

    auto* company = new QLabel(QStringLiteral("Kesmori 开发组  出品    版本 0.1"), this);
    company->setObjectName(QStringLiteral("lblCompany"));
    company->setGeometry(38, 286, 320, 24);
    company->setFont(art::captionFont(12));
    company->setStyleSheet(QStringLiteral("color: rgb(170, 204, 232);"));

    auto* start = new QPushButton(QStringLiteral("马上开始"), this);
    start->setObjectName(QStringLiteral("Command1"));
    start->setGeometry(38, 190, 170, 48);
    start->setFont(art::captionFont(18, true));
    start->setCursor(Qt::PointingHandCursor);
    start->setDefault(true);
    start->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; border: 1px solid rgb(150, 210, 250); border-radius: 8px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(110, 180, 230),"
        " stop:1 rgb(51, 123, 176)); }"
        " QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 rgb(140, 204, 244), stop:1 rgb(70, 150, 206)); }"
        " QPushButton:pressed { background: rgb(39, 94, 133); }"));
    connect(start, &QPushButton::clicked, this, &frmSplash::Command1_Click);
}

frmSplash::~frmSplash() {
    // Closed without starting: the hidden main window goes with it.
    if (!started_)
        delete main_.data();
}

void frmSplash::Command1_Click() {
    // Guards against running the handler again while the deferred deletion is still pending.
    if (started_)
        return;
    started_ = true;
    Frmzjm* main = main_;
    // Hidden first and deleted later: closing the only visible window would end the program
    // before the main window is up.
    hide();
    // If the main window has already been destroyed, the splash only goes away.
    if (main) {
        main->show();
        main->showStartDialog();
        Q_EMIT started(main);
    }
    deleteLater();
}

} // namespace km::ui
