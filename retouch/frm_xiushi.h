#pragma once
// FrmXiushi, the decorations window: five groups of twelve marks (one group shown at a time),
// the partial clear, clear all, undo, redo and close. It keeps no portrait data: the current
// mark and the decoration history live in the studio.
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "compose/studio.h"

class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QToolButton;

namespace km::ui {

// What the decorations window asks of the main window.
class DecorationHost {
  public:
    virtual ~DecorationHost() = default;
    // The layer changed (or a step failed): show the canvas and the status line.
    virtual void decorationChanged() = 0;
    // The canvas cursor from an icon file of the application folder ("ziyuan/fz.ico", ...).
    virtual void setCanvasCursor(const std::string& iconFile) = 0;
    virtual void enableCanvas() = 0;
    // The window is going away (Command1 or an unload): hide the menu's check images.
    virtual void windowClosing() = 0;
    // Command1: unload the window, so the next opening starts from the initial state.
    virtual void unloadWindow() = 0;
};

class FrmXiushi : public QWidget {
    Q_OBJECT
  public:
    FrmXiushi(Studio& studio, std::unique_ptr<DecorationHost> host, QWidget* parent = nullptr);
    ~FrmXiushi() override;

    // Imgcd21(i): the frame of group i visible, the other four hidden.
    void showGroup(int group);
    int visibleGroup() const { return group_; }

    // The handlers, named after their controls.
    void opt_Click(int group, int index); // optzouwen(i) ... optqita(i)
    void Option1_Click();
    void Command1_Click(); // "关闭"
    void Command2_Click(); // "撤消"
    void Command3_Click(); // "恢复"
    void Command4_Click(); // "全部清除"

    // Command2 and Command3 follow the studio's undo and redo state.
    void refreshButtons();

    QToolButton* option(int group, int index) const;
    QGroupBox* frame(int group) const;

    // The 50 x 30 picture of a mark, drawn from its files the way the layer shows it; an
    // empty picture when the files cannot be read.
    static QPixmap markPicture(const Mark& m);

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void changed();

    Studio& studio_;
    std::unique_ptr<DecorationHost> host_;
    std::array<QGroupBox*, kMarkGroups> frames_{};
    std::array<QButtonGroup*, kMarkGroups> groups_{};
    std::array<std::array<QToolButton*, kMarksPerGroup>, kMarkGroups> options_{};
    QToolButton* Option1_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QPushButton* Command4_ = nullptr;
    int group_ = 0;
    bool closing_ = false;
};

} // namespace km::ui
