/*
 * The start dialog on the ChoiceDialog frame, with three stacked buttons. Each handler closes the
 * dialog. The first two then ask the main window to open the conditions window or to start
 * automatic drawing.
 */
#include "app/frmkaishi.h"

#include "app/choice_button.h"
#include "app/frmzjm.h"

namespace km::ui {

frmkaishi::frmkaishi(Frmzjm* owner)
    : ChoiceDialog(owner, QStringLiteral("frmkaishi"), QStringLiteral("开始画像"), QSize(460, 330),
                   QStringLiteral("欢迎您使用 Kesmori 模拟画像系统"),
                   QStringLiteral("你希望如何开始你的工作？")),
      owner_(owner) {
    const char* const captions[3] = {"设定画像的条件", "让电脑自动画像", "按自己的方式画像"};
    const char* const hints[3] = {"根据目击者的描述设定相貌特征，再由电脑组合",
                                  "电脑每隔一段时间自动组合一张新的面孔",
                                  "直接在主窗口中挑选五官、调整位置"};
    // Buttons start at y 122 and sit 64 pixels apart, so their tops are 122, 186 and 250. Each is
    // 48 high, which ends at 298 inside the 330-high dialog.
    for (int i = 0; i < 3; ++i)
        addChoice(QStringLiteral("Command%1").arg(i + 1), QString::fromUtf8(captions[i]),
                  QRect(50, 122 + i * 64, 360, 48))
            ->setToolTip(QString::fromUtf8(hints[i]));
    connect(choices()[0], &QPushButton::clicked, this, &frmkaishi::Command1_Click);
    connect(choices()[1], &QPushButton::clicked, this, &frmkaishi::Command2_Click);
    connect(choices()[2], &QPushButton::clicked, this, &frmkaishi::Command3_Click);
    updateAvailability();
}

void frmkaishi::updateAvailability() {
    // Run at construction. The first button is enabled only while the main window has an FrmTZSD
    // tool, and its tip says why when it is not.
    const bool conditions = owner_->hasTool(QStringLiteral("FrmTZSD"));
    choices()[0]->setEnabled(conditions);
    choices()[0]->setToolTip(conditions
                                 ? QStringLiteral("根据目击者的描述设定相貌特征，再由电脑组合")
                                 : QStringLiteral("相貌特征设定窗口尚未提供"));
}

void frmkaishi::Command1_Click() {
    // close() sets the self-deleting dialog up for deletion, so the owner is read into a local
    // first and used only through it.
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
