#pragma once
// FrmDKWJ, the open-portrait dialog: a small file browser that opens a template into the
// current portrait ("确定") or imports a photograph under it ("调入"). The mode is the file
// list's pattern; the window keeps no portrait data of its own.
#include <QWidget>

#include "compose/studio.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace km::ui {

class FrmDKWJ : public QWidget {
    Q_OBJECT
  public:
    enum class Mode { Template, Picture };

    explicit FrmDKWJ(Studio& studio, QWidget* parent = nullptr);

    // The opener's set-up: the file list's pattern, the visible button and the start folder.
    void setMode(Mode mode);
    Mode mode() const { return mode_; }
    QString pattern() const;

    // Drive1: the file-system root, the home folder and the application folder.
    void Drive1_Change(int index);
    // Dir1's folder; File1 then lists the matching files with none selected.
    void setFolder(const QString& folder);
    QString folder() const { return folder_; }
    // A click on a file of File1: the preview.
    void File1_Click(int row);
    // The selected file's full path, or empty.
    QString selectedPath() const;

    void Command1_Click(); // "确定"
    void Command2_Click(); // "调入"
    void Command3_Click(); // "关闭"

  Q_SIGNALS:
    // The studio recomposed, took a snapshot or holds messages: the main window shows them.
    void portraitChanged();
    void message(const QString& text);
    // A photograph is under the portrait now: the photo adjustment window opens.
    void photoImported();

  private:
    void listFolder();

    Studio& studio_;
    Mode mode_ = Mode::Template;
    QString folder_;
    QLabel* Label1_ = nullptr;
    QLabel* yuxian_ = nullptr;
    QComboBox* Drive1_ = nullptr;
    QListWidget* Dir1_ = nullptr;
    QListWidget* File1_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command3_ = nullptr;
};

} // namespace km::ui
