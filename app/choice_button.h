#pragma once
// The command buttons of the start and exit dialogs: the pointer over one paints it light blue,
// the pointer over the label behind them paints them all light grey again.
#include <QColor>
#include <QLabel>
#include <QPushButton>

namespace km::ui {

inline const QColor kChoiceHover{130, 200, 240};
inline const QColor kChoiceRest{224, 224, 224};

class ChoiceButton : public QPushButton {
    Q_OBJECT
  public:
    ChoiceButton(const QString& name, const QString& caption, QWidget* parent = nullptr);
    void setBackColor(const QColor& c);
    QColor backColor() const { return back_; }

  protected:
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    QColor back_;
};

// The label that lies behind the buttons; a move over it resets their colours.
class ResetLabel : public QLabel {
    Q_OBJECT
  public:
    ResetLabel(const QString& name, QWidget* parent = nullptr);

  Q_SIGNALS:
    void moved();

  protected:
    void mouseMoveEvent(QMouseEvent* e) override;
};

} // namespace km::ui
