#pragma once
// The entry window: loading it loads the main window; "马上开始" shows the main window and the
// start dialog.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "compose/app_folder.h"
#include "platform/random.h"

namespace km::ui {

class Frmzjm;

class frmSplash : public QWidget {
    Q_OBJECT
  public:
    explicit frmSplash(AppFolder app, std::unique_ptr<Random> rng = nullptr);
    ~frmSplash() override;

    Frmzjm* mainWindow() const { return main_; }
    void Command1_Click();

  Q_SIGNALS:
    // The main window has been shown (after its first-show handler ran).
    void started(Frmzjm* main);

  private:
    QPointer<Frmzjm> main_;
    bool started_ = false;
};

} // namespace km::ui
