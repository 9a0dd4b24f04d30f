#include "app/frmkaishi.h"

#include <QLabel>

#include "app/artwork.h"
#include "app/choice_button.h"
#include "app/frmzjm.h"

namespace km::ui {

frmkaishi::frmkaishi(Frmzjm* owner) : QWidget(owner, Qt::Dialog), owner_(owner) {
    setObjectName(QStringLiteral("frmkaishi"));
    setWindowTitle(QStringLiteral("开始画像"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(460, 330);
    setStyleSheet(QStringLiteral("#frmkaishi { background: rgb(236, 242, 248);"
                                 " border: 1px solid rgb(31, 61, 105); }"));
    setAttribute(Qt::WA_StyledBackground);

    auto* banner = new QLabel(this);
    banner->setGeometry(0, 0, 460, 64);
    banner->setPixmap(art::splashPicture(QSize(460, 64)));
    auto* welcome = new QLabel(QStringLiteral("欢迎您使用 Kesmori 模拟画像系统"), this);
    welcome->setObjectName(QStringLiteral("Label2"));
    welcome->setGeometry(20, 10, 420, 44);
    welcome->setFont(art::captionFont(19, true));
    welcome->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    // Behind the buttons: a move over it paints them grey again.
    Label3_ = new ResetLabel(QStringLiteral("Label3"), this);
    Label3_->setGeometry(0, 64, 460, 266);

    auto* question = new QLabel(QStringLiteral("你希望如何开始你的工作？"), this);
    question->setObjectName(QStringLiteral("Label1"));
    question->setGeometry(30, 78, 400, 30);
    question->setFont(art::captionFont(16, true));
    question->setStyleSheet(QStringLiteral("color: rgb(31, 61, 105);"));
    question->setAttribute(Qt::WA_TransparentForMouseEvents);

    const char* const captions[3] = {"设定画像的条件", "让电脑自动画像", "按自己的方式画像"};
    const char* const hints[3] = {"根据目击者的描述设定相貌特征，再由电脑组合",
                                  "电脑每隔一段时间自动组合一张新的面孔",
                                  "直接在主窗口中挑选五官、调整位置"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new ChoiceButton(QStringLiteral("Command%1").arg(i + 1),
                                   QString::fromUtf8(captions[i]), this);
        b->setGeometry(50, 120 + i * 64, 360, 48);
        b->setToolTip(QString::fromUtf8(hints[i]));
        buttons_[i] = b;
    }
    connect(buttons_[0], &QPushButton::clicked, this, &frmkaishi::Command1_Click);
    connect(buttons_[1], &QPushButton::clicked, this, &frmkaishi::Command2_Click);
    connect(buttons_[2], &QPushButton::clicked, this, &frmkaishi::Command3_Click);
    connect(Label3_, &ResetLabel::moved, this, [this] {
        for (ChoiceButton* b : buttons_)
            b->setBackColor(kChoiceRest);
    });
    updateAvailability();
}

void frmkaishi::updateAvailability() {
    const bool conditions = owner_->hasTool(QStringLiteral("FrmTZSD"));
    buttons_[0]->setEnabled(conditions);
    buttons_[0]->setToolTip(conditions
                                ? QStringLiteral("根据目击者的描述设定相貌特征，再由电脑组合")
                                : QStringLiteral("相貌特征设定窗口尚未提供"));
}

void frmkaishi::Command1_Click() {
    Frmzjm* owner = owner_;
    close();
    owner->openToolWindow(QStringLiteral("FrmTZSD"));
}

void frmkaishi::Command2_Click() {
    Frmzjm* owner = owner_;
    close();
    owner->startAutomatic();
}

void frmkaishi::Command3_Click() {
    close();
}

} // namespace km::ui
