#pragma once
// Frmdy, the print window: an A4 sheet in preview with five layouts, frames that take saved
// portraits, the two caption boxes and their files, printer set-up and printing. Everything
// lives in the window and goes with it.
#include <QPrinter>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "print/layout.h"
#include "print/sheet_print.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace km::ui {

class FrameBox;

class Frmdy : public QWidget {
    Q_OBJECT
  public:
    // portrait: the main window canvas's persistent picture, Image1's picture at load.
    explicit Frmdy(const Raster& portrait, QWidget* parent = nullptr);
    ~Frmdy() override;

    // The one file dialog dydhk: returns the chosen path, empty when cancelled.
    using FileChooser =
        std::function<QString(bool save, const QString& title, const QString& filter)>;
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    // The printer set-up dialog; returns whether the operator accepted it.
    void setPrinterSetup(std::function<bool(QPrinter&)> setup) { setup_ = std::move(setup); }
    // Failures are told through this (a message box unless replaced).
    void setMessenger(std::function<void(const QString&)> m) { messenger_ = std::move(m); }

    const PrintLayout& layout() const { return layout_; }
    QPrinter& printer() { return printer_; }
    SheetTexts texts() const;

    // The controls' handlers.
    void Command9_Click();        // "两人常规格式"
    void Command10_Click();       // "三人常规格式"
    void Command11_Click();       // "四联平铺打印"
    void Command12_Click();       // "九联平铺打印"
    void Option_Click(int index); // 0..3: "小", "中", "大", "特大（满幅）"
    void Command8_Click();        // "添加文字"
    void Command7_Click();        // "去掉文字"
    void Command1_Click();        // "调出文字"
    void Command2_Click();        // "保存文字"
    void Command3_Click();        // "打印机设置"
    Status Command5_Click();      // "打  印"
    void Command4_Click();        // "返回画像界面"
    void Image_Click(Sheet sheet, int frame);

  Q_SIGNALS:
    void closed();

  protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void sync();
    void tell(const QString& message);

    PrintLayout layout_;
    QPrinter printer_;
    FileChooser chooser_;
    std::function<bool(QPrinter&)> setup_;
    std::function<void(const QString&)> messenger_;
    QPixmap background_;
    std::array<QWidget*, kSheetCount> sheets_{};
    std::array<std::vector<FrameBox*>, kSheetCount> frames_;
    std::array<QRadioButton*, 4> options_{};
    QTextEdit* RichTextBox1_ = nullptr;
    QTextEdit* RichTextBox2_ = nullptr;
    QPushButton* Command7_ = nullptr;
    QPushButton* Command8_ = nullptr;
};

} // namespace km::ui
