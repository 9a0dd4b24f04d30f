#pragma once
// FrmTK, the library browser window: a tab strip of sub-types, six thumbnails per page, paging,
// picking, the eye and eyebrow side options and the two reset buttons. It keeps no portrait
// data; the studio holds it and the host shows it.
#include <QWidget>
#include <array>
#include <memory>

#include "compose/studio.h"
#include "compose/browser.h"
#include "compose/window_host.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QFrame;

namespace km::ui {

class TabStrip;
class ThumbBox;

class FrmTK : public QWidget {
    Q_OBJECT
  public:
    FrmTK(Studio& studio, std::unique_ptr<WindowHost> host, QWidget* parent = nullptr);
    ~FrmTK() override;

    // The opening on a category: tabs, folder, first letters, pattern, listing, first page.
    void openOn(Category c);
    // The category button's set-up: side frames for eyes and eyebrows, the reset caption.
    void setUpFor(Category c);

    // The handlers, named after their controls.
    void SSTab1_MouseMove(); // re-filter by the current tab
    void Command3_Click();   // "下一页"
    void Command2_Click();   // "上一页"
    void ImgTK_MouseUp(int slot, bool wide);
    void Cmdfuwei_Click();
    void Cmdwuguanfuwei_Click();
    void Command1_Click();       // "关闭"
    void sideOption(int option); // Option1 .. Option6

    const Browser& browser() const { return browser_; }
    TabStrip* tabStrip() const { return SSTab1_; }
    // The buffer picture of a thumbnail slot as drawn (for tests and screenshots).
    QImage thumbnail(int slot, bool wide) const;

  protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    void drawPage();
    void showPanels();
    void moveHighlight(int slot, bool wide);
    void recomposed(bool snapshot);

    Studio& studio_;
    std::unique_ptr<WindowHost> host_;
    Browser browser_;
    TabStrip* SSTab1_ = nullptr;
    QWidget* squarePanel_ = nullptr;
    QWidget* widePanel_ = nullptr;
    std::array<ThumbBox*, 6> ImgTK_{};
    std::array<ThumbBox*, 6> ImgTK1_{};
    QLabel* PicTK_ = nullptr;
    QLabel* PicTK1_ = nullptr;
    QFrame* Shape1_ = nullptr;
    QFrame* Shape2_ = nullptr;
    QGroupBox* Framm_ = nullptr;
    QGroupBox* Frayj_ = nullptr;
    std::array<QRadioButton*, 7> Option_{}; // 1..6
    QLabel* Label3_ = nullptr;
    QLabel* Label4_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QPushButton* Cmdfuwei_ = nullptr;
    QPushButton* Cmdwuguanfuwei_ = nullptr;
};

// SSTab1: captions in rows of a given width; reports every pointer movement over it.
class TabStrip : public QWidget {
    Q_OBJECT
  public:
    explicit TabStrip(QWidget* parent = nullptr);
    void setTabs(const std::vector<std::string_view>& captions, int perRow);
    int count() const { return int(captions_.size()); }
    int currentIndex() const { return current_; }
    void setCurrentIndex(int i);
    QString tabText(int i) const { return captions_.value(i); }
    QRect tabRect(int i) const;

  Q_SIGNALS:
    void pointerMoved();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    QStringList captions_;
    int perRow_ = 5;
    int current_ = 0;
};

} // namespace km::ui
