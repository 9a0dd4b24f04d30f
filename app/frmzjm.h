#pragma once
// The main window: the canvas, the category buttons, the menus and tool buttons, the quick-slot
// strip and the sliders' places. It holds the one Studio of the run and forwards the portrait
// procedures to it; every other window works through this class.
#include <QCursor>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/button_pattern.h"
#include "compose/studio.h"
#include "retouch/canvas_tools.h"

class QCheckBox;
class QLabel;
class QMenu;
class QAction;
class QTimer;
class QSystemTrayIcon;
class QFrame;

namespace km::ui {

class CanvasView;
class frmkaishi;
class frmguanbi;

class Frmzjm : public QWidget {
    Q_OBJECT
  public:
    // The window's load: the portrait state and its surfaces (rng may be null: clock-seeded).
    explicit Frmzjm(AppFolder app, std::unique_ptr<Random> rng = nullptr);
    ~Frmzjm() override;

    Studio& studio() { return *studio_; }
    const AppFolder& app() const { return studio_->app(); }

    // ---- Portrait procedures, forwarded to the core; each updates what the window shows.
    void huaban_hecheng1();
    void huaban_hecheng();
    void sumiao();
    void recompose(); // huaban_hecheng1, then sumiao when the sketch mode is on
    void huifu_baochun();
    void CHUSHI_MOBAN();
    // Shows the core's canvas, history state and status messages. Call after driving the
    // studio directly.
    void refreshCanvas();
    void refreshHistory();
    void showStatus(const QString& text, bool error = false);
    QString statusText() const;

    // ---- Commands (the release handlers of the picture commands).
    void Imgchexiao1_MouseUp();
    void Imghuifu1_MouseUp();
    void sdhx1_MouseUp();
    void startAutomatic(); // zdhx1, or the start dialog's second button
    void stopAutomatic();  // zdhx2 / zdhx3
    bool automaticRunning() const;
    void Timer1_Timer();
    void Timer2_Timer();
    void Imgshijian1_MouseUp();
    void shijian_Click(int index);
    void toggleLook(); // Imgsumiao / Imgzhaopian release
    void zjmcd11_MouseUp(int page);
    int currentPage() const { return page_; }
    bool decorationMode() const { return studio_->decoration().mode; }
    void setDecorationMode(bool on) { studio_->decoration().mode = on; }
    void Imgcd441_MouseUp();
    void hoverReset();
    void panelHoverReset(QWidget* panel);
    void LabSM_MouseUp();

    // Quick slot i (1..10): right button saves, any other loads (frmzjm_slots.cpp).
    void bchxdt_MouseUp(int index, Qt::MouseButton button);

    // ---- Decorations (frmzjm_decor.cpp).
    // A release on the canvas while the decorations take it (studio().decorationTakesCanvas()):
    // left places the current mark at pos, right undoes the last mark when undo is enabled.
    // Connected to the canvas by this window; returns false and does nothing otherwise.
    bool xiushiCanvasRelease(Qt::MouseButton button, QPointF pos);
    // After any decoration step: the canvas, the status line and the decorations window.
    void decorationChanged();
    // Decorations menu item i (0..4): its check image, FrmXiushi on group i, decoration mode on.
    void Imgcd21_MouseUp(int group);
    // Shows the check image Imgcd221(group) and hides the others (-1: all hidden).
    void showDecorationCheck(int group);
    // The canvas cursor from an icon file (a cross when the file cannot be read).
    void setCanvasCursor(const QString& iconFile);
    // Effects menu item 0 (expressions window) to 4 (frmzjm_effects.cpp).
    void Imgcd41_MouseUp(int item);

    // ---- Shell: start dialog, tray, help, exit.
    void showStartDialog();
    void Imgmin1_Click();
    void restoreFromTray();
    bool minimisedToTray() const { return inTray_; }
    // Desktops without a tray get an ordinary minimise; tests choose either path.
    void setTrayAvailable(bool available) { trayOverride_ = available ? 1 : 0; }
    void Imgbangzhu1_MouseUp(); // the help window (frmzjm_help.cpp)
    void Imgtuichu1_MouseUp();
    // Exit clean-up: temporary files, then every window in the fixed order.
    void gb();
    // At first show, after a crash: asks whether to bring back the last portrait with its
    // history. Tests replace the question (true = yes).
    void offerCrashRecovery();
    void setRecoveryQuestion(std::function<bool()> ask);
    frmkaishi* startDialog() const;
    frmguanbi* exitDialog() const;

    // ---- Category buttons and sliders (frmzjm_category.cpp).
    void categoryReleased(int index, Qt::MouseButton button);
    void sliderReleased(int slider);
    void setCurrentCategory(Category c); // highlight c (or none), hide the other highlights
    ImageControl* categoryHighlight(int code) const; // 1..12
    ImageControl* hoverZone(int index) const;        // wuguan(0..11)
    QCheckBox* keepBox(int index) const;             // Check1(0..6)
    void syncKeepBoxes();                            // after the keep flags changed elsewhere
    QWidget* slider(int n) const;                    // ruxSlider1..4
    // Replaces a slider's reserved place by the real control (same name, same place).
    void installSlider(int n, QWidget* control);

    // ---- Canvas tools and the colour window (frmzjm_tools.cpp).
    void Imgcd31_MouseUp(int tool); // select tool 0..5
    // A press, move or release of Pichuaban, dispatched to the tool or the decoration placement.
    void canvasMouse(CanvasEventKind kind, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers, QPointF pos);
    ImageControl* toolCheck(int tool) const; // Imgcd331(0..5)
    CanvasView* mirrorView() const { return Pichuaban1_; }
    void setCanvasCursor(ToolCursor cursor);

    // ---- Tool windows owned by the main window.
    using ToolFactory = std::function<QWidget*(Frmzjm&)>;
    void setToolFactory(const QString& name, ToolFactory factory);
    bool hasTool(const QString& name) const;
    // Creates the window when needed and shows it (modeless unless modal); null when no window
    // of that name is available yet.
    QWidget* openToolWindow(const QString& name, bool modal = false);
    // Creates the window hidden when needed (for windows set up before they are shown).
    QWidget* loadToolWindow(const QString& name);
    QWidget* toolWindow(const QString& name) const;
    void unloadToolWindow(const QString& name);

    // ---- Commands of later features: giving one an action makes it active.
    PictureCommand* command(const QString& highlightName) const;
    void setCommand(const QString& highlightName, ReleaseAction action, bool showAgain = true);

    PressRouter& router() { return router_; }
    QTimer* timer1() const { return Timer1_; }
    QTimer* timer2() const { return Timer2_; }
    QMenu* intervalMenu() const { return shijiansheding_; }
    CanvasView* canvasView() const { return Pichuaban_; }
    // The widget that holds the window's controls: the window itself, or its scrolled surface
    // when the screen is smaller than the window (frmzjm_scroll.cpp). Controls made after the
    // first show go here.
    QWidget* content() const { return content_; }
    // The window's size on a screen with the given available size: the design size when it
    // fits with the desktop's frame, else bounded by the screen, with room for the scroll bars
    // that are needed.
    static QSize fittingSize(QSize design, QSize available, int scrollBar);

  protected:
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // Layout (frmzjm_layout.cpp).
    void buildHeader();
    void buildMenuPanels();
    void buildToolPanel();
    void buildCanvas();
    void buildSliders();
    void buildCategories();
    void buildSlots();
    void buildLabels();
    void buildTimersAndMenu();
    ImageControl* makeImage(QWidget* parent, const QString& name, QRect geometry,
                            const QPixmap& picture = {});
    PictureCommand* makeCommand(QWidget* parent, const QString& baseName,
                                const QString& highlightName, QRect geometry, const QPixmap& base,
                                const QPixmap& highlight, const QPixmap& inactive,
                                const QString& tip);
    void routeReleases();
    void installCategoryTools();    // frmzjm_category.cpp
    void installDecorations();      // frmzjm_decor.cpp
    void installEffects();          // frmzjm_effects.cpp
    void installExpressionTools();  // frmzjm_expression.cpp
    void installPrintTools();       // frmzjm_print.cpp
    void installRetouchTools();     // frmzjm_tools.cpp
    void refreshDecorationWindow(); // FrmXiushi's undo and redo after any change
    void firstShow();               // the resize handler, once
    void loadSlotThumbnails();
    void updateLook(); // the sketch toggle's rest state
    void bchx_MouseMove(int index);
    void unloadAll(const QStringList& names);
    void setLabSMWhite(bool white);
    void updateAvailability(); // commands whose windows exist become active
    void wireCommands();
    void dropHoverPicturesOnLeave(); // frmzjm_hover.cpp
    void fitToScreen();              // frmzjm_scroll.cpp, at the first show

    std::unique_ptr<Studio> studio_;
    PressRouter router_;
    QHash<QString, PictureCommand*> commands_;
    QHash<QString, ToolFactory> factories_;
    QHash<QString, QPointer<QWidget>> tools_;
    int crashSnapshot_ = 0; // the last history snapshot a crashed run left, 0 for none
    std::function<bool()> recoveryQuestion_;

    CanvasView* Pichuaban_ = nullptr;
    CanvasView* Pichuaban1_ = nullptr;
    CanvasView* Picbeijing_ = nullptr;
    std::array<ImageControl*, 12> wuguan_{};
    std::array<ImageControl*, 12> categoryHighlights_{};
    std::array<QCheckBox*, 7> Check1_{};
    std::array<QWidget*, 4> sliders_{};
    std::array<ImageControl*, 5> pageMarkers_{};
    std::array<ImageControl*, 4> panels_{}; // file panel, PicCD2, Piccd3, Piccd4
    std::array<ImageControl*, 11> bchx_{};  // 1..10
    std::array<ImageControl*, 11> bchxdt_{};
    ImageControl* Image1_ = nullptr;
    ImageControl* Imgsumiao_ = nullptr;
    ImageControl* Imgzhaopian_ = nullptr;
    ImageControl* zdhx2_ = nullptr;
    ImageControl* zdhx3_ = nullptr;
    QLabel* LabSM_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLabel* status_ = nullptr;
    QFrame* Fragjbz_ = nullptr;
    QTimer* Timer1_ = nullptr;
    QTimer* Timer2_ = nullptr;
    QMenu* shijiansheding_ = nullptr;
    std::array<QAction*, 6> shijian_{};
    QSystemTrayIcon* TB_ = nullptr;
    QPointer<frmkaishi> kaishi_;
    QPointer<frmguanbi> guanbi_;
    QWidget* content_ = this;
    std::array<ImageControl*, 6> Imgcd331_{};
    QHash<QString, QCursor> cursors_;

    int page_ = 0;
    bool shown_ = false;
    bool inTray_ = false;
    bool exiting_ = false;
    int trayOverride_ = -1;
};

// The names of the tool windows in the order the exit unloads them.
const QStringList& toolWindowExitOrder();

} // namespace km::ui
