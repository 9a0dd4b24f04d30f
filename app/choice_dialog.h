#pragma once
// The frame the start and exit dialogs share: a banner with a headline (Label2), the question
// (Label1), the label behind the buttons (Label3) and the choice buttons.
#include <QWidget>
#include <vector>

class QLabel;

namespace km::ui {

class ChoiceButton;

class ChoiceDialog : public QWidget {
  public:
    ChoiceDialog(QWidget* owner, const QString& name, const QString& title, QSize size,
                 const QString& headline, const QString& question);

  protected:
    ChoiceButton* addChoice(const QString& name, const QString& caption, QRect geometry);
    QLabel* question() const { return question_; }
    const std::vector<ChoiceButton*>& choices() const { return choices_; }

  private:
    QLabel* question_;
    std::vector<ChoiceButton*> choices_;
};

} // namespace km::ui
