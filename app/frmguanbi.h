#pragma once
// The exit confirmation; "yes" cleans up and ends the run.
#include "app/choice_dialog.h"

namespace km::ui {

class Frmzjm;

class frmguanbi : public ChoiceDialog {
    Q_OBJECT
  public:
    explicit frmguanbi(Frmzjm* owner);

    void Command1_Click(); // yes, continue the portrait later: exit
    void Command2_Click(); // no, keep working now

  private:
    Frmzjm* owner_;
};

} // namespace km::ui
