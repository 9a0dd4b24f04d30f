#pragma once
// The start dialog: how the operator wants to begin.
#include "app/choice_dialog.h"

namespace km::ui {

class Frmzjm;

class frmkaishi : public ChoiceDialog {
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
};

} // namespace km::ui
