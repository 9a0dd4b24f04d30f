#pragma once
// Frmsebiao, the colour window: swatches, spectrum and eyedropper for the painting colour, the
// brush size, and in its skin-tone layout the three skin-tone sliders with "还原肤色". It keeps no
// portrait data; the studio holds the tool state and the canvas, the host shows them.
#include <QImage>
#include <QWidget>
#include <array>
#include <memory>

#include "compose/studio.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

namespace km::ui {

// What the colour window asks of the main window.
class ColourWindowHost {
  public:
    virtual ~ColourWindowHost() = default;
    // The canvas has new pixels: show them.
    virtual void canvasChanged() = 0;
    // The eyedropper: the mirror takes what the canvas shows, the canvas hides and the mirror,
    // beneath it, is shown and enabled.
    virtual void uncoverMirror() = 0;
    // The canvas is shown again over the mirror, which is disabled.
    virtual void coverMirror() = 0;
    // The tool panel's skin-tone check image Imgcd331(5) is hidden.
    virtual void hideSkinToneCheck() = 0;
};

class PickPicture;

class Frmsebiao : public QWidget {
    Q_OBJECT
  public:
    Frmsebiao(Studio& studio, std::unique_ptr<ColourWindowHost> host, QWidget* parent = nullptr);
    ~Frmsebiao() override;

    // The tool panel's choice of layout: the skin-tone frame covers the colour controls.
    void setSkinToneLayout(bool on);
    bool skinToneLayout() const;

    // The handlers, named after their controls.
    void Picture_MouseMove(int which, QPoint pos); // Picture1 (1) or Picture2 (2)
    void Picture_MouseUp(int which, Qt::MouseButton button, QPoint pos);
    void Check1_Click();
    void Pichuaban1_MouseMove(QPoint pos);
    void Pichuaban1_MouseUp(Qt::MouseButton button, QPoint pos);
    void Slider1_Change(int value);
    void Slider2_Change(int index);
    void Command2_Click(); // "还原肤色"
    void Command1_Click(); // "关闭"

    bool eyedropperActive() const { return eyedropper_; }
    QImage picture(int which) const;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    void build();
    void buildSkinToneFrame();
    void choose(QRgb colour); // the chosen colour: tool state, Label2, Check1, canvas shown
    void showSwatch(QLabel* label, QRgb colour);
    void endEyedropper();

    Studio& studio_;
    std::unique_ptr<ColourWindowHost> host_;
    bool eyedropper_ = false;
    PickPicture* Picture1_ = nullptr;
    PickPicture* Picture2_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QPushButton* Check1_ = nullptr;
    QSlider* Slider1_ = nullptr;
    QLabel* sizeReadout_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    std::array<QSlider*, 3> Slider2_{};
    QProgressBar* jindutiao_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QLabel* PicfuseMB_ = nullptr;
};

} // namespace km::ui
