#pragma once
// The start dialog: how the operator wants to begin.
#include <QWidget>

namespace km::ui {

class Frmzjm;
class ChoiceButton;
class ResetLabel;

class frmkaishi : public QWidget {
    Q_OBJECT
  public:
    explicit frmkaishi(Frmzjm* owner);

    void Command1_Click(); // set the portrait's conditions
    void Command2_Click(); // let the computer draw automatically
    void Command3_Click(); // draw in your own way
    // The first button needs the conditions window.
    void updateAvailability();

  private:
    Frmzjm* owner_;
    ChoiceButton* buttons_[3];
    ResetLabel* Label3_;
};

} // namespace km::ui
