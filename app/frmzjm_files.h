#pragma once
// The main window's file menu Imgcd01(0..5) (templates, photographs, bitmaps, new portrait),
// the open-portrait dialog and the photo adjustment window it leads to, and the reference
// ovals over the canvas.
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <array>
#include <functional>

class QWidget;

namespace km::ui {

class Frmzjm;
class FrmDKWJ;
class Frmbj;

class FileCommands : public QObject {
    Q_OBJECT
  public:
    explicit FileCommands(Frmzjm& w);

    void Imgcd01_MouseUp(int index);

    // The dialog steps, replaceable in tests. askSaveName returns the chosen name (empty when
    // cancelled) and the chosen filter; confirmReplace asks before an existing file is replaced;
    // showError reports a failed save.
    std::function<QString(const QString& title, const QString& filters, QString& chosenFilter)>
        askSaveName;
    std::function<bool(const QString& path)> confirmReplace;
    std::function<void(const QString& text)> showError;

    FrmDKWJ* openDialog() const;
    Frmbj* photoWindow() const;
    // Shape1..Shape4 shown or hidden as the studio's photo state says.
    void syncOvals();
    // The photo window's eraser: the partial-clear stamp on the canvas, until the window closes.
    void chooseEraser();
    bool eraserActive() const;

  private:
    void openPortraitDialog(int index);
    void saveTemplateCommand();
    void saveBitmapCommand();
    void newPortraitCommand();
    void openPhotoWindow(FrmDKWJ* owner);
    // The name the operator chose with its extension, after the replace question; empty when
    // the command ends.
    QString chooseSaveName(const QString& title, const QString& filters);
    void reportSave(const QString& path, const std::string& error, const QString& done);
    void endEraser();

    Frmzjm& w_;
    QPointer<Frmbj> photoWindow_;
    std::array<QWidget*, 4> shapes_{};
};

// Creates the file commands of w (once) and wires the file menu to them.
FileCommands* installFileCommands(Frmzjm& w);
FileCommands* fileCommands(const Frmzjm& w);

} // namespace km::ui
