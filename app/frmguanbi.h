#pragma once
// The exit confirmation; "yes" cleans up and ends the run.
#include <QWidget>

class QLabel;

namespace km::ui {

class Frmzjm;
class ChoiceButton;
class ResetLabel;

class frmguanbi : public QWidget {
    Q_OBJECT
  public:
    explicit frmguanbi(Frmzjm* owner);

    void Command1_Click(); // yes, continue the portrait later: exit
    void Command2_Click(); // no, keep working now

  private:
    Frmzjm* owner_;
    QLabel* Label1_;
    ChoiceButton* buttons_[2];
};

} // namespace km::ui
