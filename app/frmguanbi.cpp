#include "app/frmguanbi.h"

#include <QLabel>

#include "app/artwork.h"
#include "app/choice_button.h"
#include "app/frmzjm.h"

namespace km::ui {

frmguanbi::frmguanbi(Frmzjm* owner) : QWidget(owner, Qt::Dialog), owner_(owner) {
    setObjectName(QStringLiteral("frmguanbi"));
    setWindowTitle(QStringLiteral("结束画像"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(440, 250);
    setStyleSheet(QStringLiteral("#frmguanbi { background: rgb(236, 242, 248);"
                                 " border: 1px solid rgb(31, 61, 105); }"));
    setAttribute(Qt::WA_StyledBackground);

    auto* banner = new QLabel(this);
    banner->setGeometry(0, 0, 440, 56);
    banner->setPixmap(art::splashPicture(QSize(440, 56)));
    auto* thanks = new QLabel(QStringLiteral("感谢您使用【Kesmori】"), this);
    thanks->setObjectName(QStringLiteral("Label2"));
    thanks->setGeometry(20, 8, 400, 40);
    thanks->setFont(art::captionFont(17, true));
    thanks->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    auto* Label3 = new ResetLabel(QStringLiteral("Label3"), this);
    Label3->setGeometry(0, 56, 440, 194);

    Label1_ = new QLabel(QStringLiteral("你确定要结束本次画像吗？"), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setGeometry(30, 70, 380, 40);
    Label1_->setWordWrap(true);
    Label1_->setFont(art::captionFont(16, true));
    Label1_->setStyleSheet(QStringLiteral("color: rgb(31, 61, 105);"));
    Label1_->setAttribute(Qt::WA_TransparentForMouseEvents);

    buttons_[0] =
        new ChoiceButton(QStringLiteral("Command1"), QStringLiteral("是的，以后再画像"), this);
    buttons_[1] =
        new ChoiceButton(QStringLiteral("Command2"), QStringLiteral("不，现在继续画像"), this);
    buttons_[0]->setGeometry(50, 124, 340, 44);
    buttons_[1]->setGeometry(50, 180, 340, 44);
    connect(buttons_[0], &QPushButton::clicked, this, &frmguanbi::Command1_Click);
    connect(buttons_[1], &QPushButton::clicked, this, &frmguanbi::Command2_Click);
    connect(Label3, &ResetLabel::moved, this, [this] {
        for (ChoiceButton* b : buttons_)
            b->setBackColor(kChoiceRest);
    });
}

void frmguanbi::Command1_Click() {
    setCursor(Qt::WaitCursor);
    Label1_->setText(QStringLiteral("正在删除临时文件，请稍侯。。。。。"));
    buttons_[0]->setEnabled(false);
    buttons_[1]->setEnabled(false);
    owner_->gb();
}

void frmguanbi::Command2_Click() {
    close();
}

} // namespace km::ui
