/*
 * The exit confirmation on the ChoiceDialog frame: the first button starts the exit through the
 * main window, and the second only closes the dialog.
 */
#include "app/frmguanbi.h"

#include <QLabel>

#include "app/choice_button.h"
#include "app/frmzjm.h"

namespace km::ui {

frmguanbi::frmguanbi(Frmzjm* owner)
    : ChoiceDialog(owner, QStringLiteral("frmguanbi"), QStringLiteral("结束画像"), QSize(440, 250),
                   QStringLiteral("感谢您使用【Kesmori】"),
                   QStringLiteral("你确定要结束本次画像吗？")),
      owner_(owner) {
    connect(addChoice(QStringLiteral("Command1"), QStringLiteral("是的，以后再画像"),
                      QRect(50, 122, 340, 44)),
            &QPushButton::clicked, this, &frmguanbi::Command1_Click);
    connect(addChoice(QStringLiteral("Command2"), QStringLiteral("不，现在继续画像"),
                      QRect(50, 178, 340, 44)),
            &QPushButton::clicked, this, &frmguanbi::Command2_Click);
}

void frmguanbi::Command1_Click() {
    // The wait cursor, the message and disabled buttons come before gb(), so a second click cannot
    // start the clean-up again while it runs.
    setCursor(Qt::WaitCursor);
    question()->setText(QStringLiteral("正在删除临时文件，请稍侯。。。。。"));
    for (ChoiceButton* b : choices())
        b->setEnabled(false);
    owner_->gb();
}

void frmguanbi::Command2_Click() {
    close();
}

} // namespace km::ui
