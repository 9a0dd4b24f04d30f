#pragma once
// FrmTZSD, the conditions window: a witness's description as option groups on eight tabs. Each
// option acts the moment it is chosen; the window keeps no data, so closing it undoes nothing.
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "compose/studio.h"
#include "compose/conditions.h"
#include "compose/studio_actions.h"
#include "compose/window_host.h"

class QGroupBox;
class QRadioButton;
class QTabWidget;

namespace km::ui {

class FrmTZSD : public QWidget {
    Q_OBJECT
  public:
    FrmTZSD(Studio& studio, std::unique_ptr<WindowHost> host, QWidget* parent = nullptr);
    ~FrmTZSD() override;

    // An option's handler (the control array's Click), then the window shows the new state.
    void option_Click(ConditionGroup g, int index);
    void Command1_Click(); // "清除全部条件"
    void Command2_Click(); // "退出"

    QRadioButton* option(ConditionGroup g, int index) const;
    QGroupBox* frame(ConditionGroup g) const;
    QTabWidget* tabs() const { return SSTab1_; }

  private:
    void sync();

    Studio& studio_;
    std::unique_ptr<WindowHost> host_;
    StudioActions actions_;
    Conditions conditions_;
    QTabWidget* SSTab1_ = nullptr;
    std::array<QGroupBox*, kConditionGroups> frames_{};
    std::array<std::vector<QRadioButton*>, kConditionGroups> options_;
};

} // namespace km::ui
