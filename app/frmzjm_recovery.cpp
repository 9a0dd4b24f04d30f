// After a crash the history snapshots of the last run are still in the temporary folder: the
// operator may bring the last portrait back, or start afresh as after a clean exit.
#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "app/frmzjm.h"

namespace km::ui {

void Frmzjm::setRecoveryQuestion(std::function<bool()> ask) {
    recoveryQuestion_ = std::move(ask);
}

void Frmzjm::offerCrashRecovery() {
    const int last = std::exchange(crashSnapshot_, 0);
    if (last == 0)
        return;
    bool recover = false;
    if (recoveryQuestion_) {
        recover = recoveryQuestion_();
    } else {
        QMessageBox box(QMessageBox::Question, QStringLiteral("恢复画像"),
                        QStringLiteral("上次没有正常退出，要恢复最后的画像吗？"),
                        QMessageBox::NoButton, this);
        QPushButton* yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        recover = box.clickedButton() == yes;
    }
    if (recover)
        studio_->recoverFromCrash(last);
    else
        studio_->gb(); // as a clean exit would have left the folder
    refreshCanvas();
}

} // namespace km::ui
