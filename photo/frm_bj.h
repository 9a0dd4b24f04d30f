#pragma once
// Frmbj, the photo adjustment window: the steps that prepare an imported photograph under the
// portrait. Everything it changes lives in the studio; the window keeps nothing of its own.
#include <QWidget>
#include <array>

#include "compose/studio.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

namespace km::ui {

class Frmbj : public QWidget {
    Q_OBJECT
  public:
    explicit Frmbj(Studio& studio, QWidget* parent = nullptr);

    void Command5_Click();         // "显示或去掉参考线"
    void Command4_Click();         // "图像左右镜像"
    void Command1_Click();         // "去掉背景和头发"
    void Command3_Click();         // "橡皮"
    void Slider2_Click(int index); // a released colour slider
    void Command2_Click();         // "确定"

    QSlider* slider(int index) const { return Slider2_[std::size_t(index)]; }
    QProgressBar* progress() const { return jindutiao_; }

  Q_SIGNALS:
    void portraitChanged();
    void message(const QString& text);
    // The reference ovals were shown or hidden (the studio's photo state says which).
    void ovalsChanged();
    // The eraser stamp was chosen: the canvas takes clicks with the eraser.
    void eraserChosen();
    // The window was closed (by "确定" or from its title bar).
    void closed();

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    Studio& studio_;
    QGroupBox* Frame1_ = nullptr;
    std::array<QSlider*, 3> Slider2_{};
    QProgressBar* jindutiao_ = nullptr;
};

} // namespace km::ui
