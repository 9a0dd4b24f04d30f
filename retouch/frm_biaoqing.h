#pragma once
// FrmBIAOQING, the expressions window: four picture buttons change the face's mood on the
// visible canvas, "还原" recomposes, "关闭" closes. The window keeps no portrait data.
#include <QWidget>
#include <functional>

#include "compose/studio.h"
#include "retouch/expression.h"

namespace km::ui {

class FrmBIAOQING : public QWidget {
    Q_OBJECT
  public:
    // canvasChanged shows the studio's canvas on the main window; restore is the main window's
    // full recomposition (with the sketch when it is on).
    FrmBIAOQING(Studio& studio, std::function<void()> canvasChanged, std::function<void()> restore,
                QWidget* parent = nullptr);

    void apply(Expression e); // Command2 .. Command5
    void Command6_Click();    // "还原"
    void Command1_Click();    // "关闭"

  private:
    Studio& studio_;
    std::function<void()> canvasChanged_;
    std::function<void()> restore_;
};

// A face showing the expression, for the picture buttons.
QPixmap expressionPicture(QSize size, Expression e);

} // namespace km::ui
