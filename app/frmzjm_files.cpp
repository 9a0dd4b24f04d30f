// The file menu: open a system template, save a template, open a saved portrait, import a
// photograph, save the canvas as a picture, new portrait. Saves are written whole or not at
// all, and a failure says which file.
#include "app/frmzjm_files.h"

#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QWidget>

#include "app/canvas_view.h"
#include "app/frmzjm.h"
#include "photo/frm_bj.h"
#include "photo/photo_adjust.h"
#include "store/frm_dkwj.h"
#include "store/portrait_files.h"
#include "widgets/rux_slider.h"

namespace km::ui {

namespace {

// Qt name filters in the form "description(*.ext)". chooseSaveName finds "*.mb" and "*.png" in
// them to pick the extension.
const char* const kTemplateFilter = "模版文件(*.mb)";
const char* const kBmpFilter = "位图文件(*.bmp)";
const char* const kPngFilter = "PNG 图像(*.png)";

// A dotted oval over the canvas that lets every mouse event through to it.
class ReferenceOval : public QWidget {
  public:
    // Only the dotted outline is painted: the widget takes no mouse input and draws no background.
    ReferenceOval(const QString& name, QWidget* parent) : QWidget(parent) {
        setObjectName(name);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

  protected:
    // The rectangle is inset by half a pixel so the 1-pixel pen falls wholly inside the widget.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(30, 30, 30), 1, Qt::DotLine));
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

bool endsWithNoCase(const QString& s, const QString& tail) {
    return s.endsWith(tail, Qt::CaseInsensitive);
}

} // namespace

// Parented to the main window, so it is deleted along with it. The object name is what
// fileCommands looks up. The constructor installs the default dialog steps, creates the four
// reference ovals hidden, registers the open-portrait dialog factory and wires menu items
// Imgcd01(0..5).
FileCommands::FileCommands(Frmzjm& w) : QObject(&w), w_(w) {
    setObjectName(QStringLiteral("FileCommands"));
    // The save dialog starts in the user folder. A cancel, or an accept with no file, gives an
    // empty name, which ends the command.
    askSaveName = [this](const QString& title, const QString& filters, QString& chosen) {
        QFileDialog d(&w_, title, QString::fromStdString(w_.app().folder("user")));
        d.setObjectName(QStringLiteral("CommonDialog1"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setNameFilters(filters.split(QStringLiteral(";;")));
        // The extension is added afterwards, and the replace question asked for that name.
        d.setOption(QFileDialog::DontConfirmOverwrite);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return QString();
        chosen = d.selectedNameFilter();
        return d.selectedFiles().constFirst();
    };
    confirmReplace = [this](const QString& path) {
        return QMessageBox::question(&w_, QStringLiteral("保存"),
                                     QStringLiteral("%1 已存在。\n要替换它吗？").arg(path)) ==
               QMessageBox::Yes;
    };
    showError = [this](const QString& text) {
        QMessageBox::warning(&w_, QStringLiteral("保存失败"), text);
    };

    // The ovals are children of the canvas view with the rectangles in kReferenceOvals, named
    // Shape1..Shape4; syncOvals shows them later.
    for (int i = 0; i < 4; ++i) {
        const Rect r = kReferenceOvals[i];
        auto* shape = new ReferenceOval(QStringLiteral("Shape%1").arg(i + 1), w_.canvasView());
        shape->setGeometry(r.x, r.y, r.w, r.h);
        shape->hide();
        shapes_[std::size_t(i)] = shape;
    }

    // An imported photo opens the photo window with this dialog as its owner.
    w_.setToolFactory(QStringLiteral("FrmDKWJ"), [this](Frmzjm& w) -> QWidget* {
        auto* d = new FrmDKWJ(w.studio());
        connect(d, &FrmDKWJ::portraitChanged, &w, [&w] { w.refreshCanvas(); });
        connect(d, &FrmDKWJ::message, &w, [&w](const QString& t) { w.showStatus(t, true); });
        connect(d, &FrmDKWJ::photoImported, this, [this, d] { openPhotoWindow(d); });
        return d;
    });
    for (int i = 0; i < 6; ++i)
        w_.setCommand(QStringLiteral("Imgcd01(%1)").arg(i),
                      [this, i](Qt::MouseButton) { Imgcd01_MouseUp(i); });
}

FrmDKWJ* FileCommands::openDialog() const {
    return qobject_cast<FrmDKWJ*>(w_.toolWindow(QStringLiteral("FrmDKWJ")));
}

Frmbj* FileCommands::photoWindow() const {
    return photoWindow_.data();
}

// Items 0, 2 and 3 open the dialog, 1 saves a template, 4 saves the canvas as a picture and 5
// starts a new portrait. Other indices do nothing.
void FileCommands::Imgcd01_MouseUp(int index) {
    switch (index) {
    case 0:
    case 2:
    case 3:
        openPortraitDialog(index);
        break;
    case 1:
        saveTemplateCommand();
        break;
    case 4:
        saveBitmapCommand();
        break;
    case 5:
        newPortraitCommand();
        break;
    default:
        break;
    }
}

// Item 3 opens the dialog in picture mode and items 0 and 2 in template mode. Item 0 browses the
// system templates folder xtmb; items 2 and 3 browse the user folder.
void FileCommands::openPortraitDialog(int index) {
    auto* d = qobject_cast<FrmDKWJ*>(w_.openToolWindow(QStringLiteral("FrmDKWJ")));
    if (!d)
        return;
    d->setMode(index == 3 ? FrmDKWJ::Mode::Picture : FrmDKWJ::Mode::Template);
    d->setFolder(QString::fromStdString(w_.app().folder(index == 0 ? "xtmb" : "user")));
}

// Any name in a template save gets ".mb". For a picture, a name that already ends in .bmp or .png,
// in any case, is kept as typed: "a.PNG" stays so even under the bitmap filter. Other names get
// the chosen filter's extension through withExtension, so "face" under the PNG filter becomes
// "face.png". The replace question is asked only when the final name already exists.
QString FileCommands::chooseSaveName(const QString& title, const QString& filters) {
    QString chosenFilter;
    QString name = askSaveName ? askSaveName(title, filters, chosenFilter) : QString();
    if (name.isEmpty())
        return {};
    // A name without its extension gets the chosen kind's, before anything is derived from it.
    const bool png = chosenFilter.contains(QStringLiteral("*.png"));
    const QString extension = filters.contains(QStringLiteral("*.mb")) ? QStringLiteral(".mb")
                              : png                                    ? QStringLiteral(".png")
                                                                       : QStringLiteral(".bmp");
    if (extension != QStringLiteral(".mb") && (endsWithNoCase(name, QStringLiteral(".bmp")) ||
                                               endsWithNoCase(name, QStringLiteral(".png"))))
        return confirmReplace && QFileInfo::exists(name) && !confirmReplace(name) ? QString()
                                                                                  : name;
    name = QString::fromStdString(withExtension(name.toStdString(), extension.toStdString()));
    if (QFileInfo::exists(name) && (!confirmReplace || !confirmReplace(name)))
        return {};
    return name;
}

// An empty error means success: the status shows done followed by the path. Otherwise the error
// goes to the status line and, when set, to showError as well.
void FileCommands::reportSave(const QString& path, const std::string& error, const QString& done) {
    if (error.empty()) {
        w_.showStatus(done + path);
        return;
    }
    const QString text = QString::fromStdString(error);
    w_.showStatus(text, true);
    if (showError)
        showError(text);
}

void FileCommands::saveTemplateCommand() {
    const QString name = chooseSaveName(QStringLiteral("请输入一个要保存模版的名字"),
                                        QString::fromUtf8(kTemplateFilter));
    if (name.isEmpty())
        return;
    const Status s = saveTemplate(w_.studio(), name.toStdString());
    reportSave(name, s.message, QStringLiteral("模版已保存："));
}

void FileCommands::saveBitmapCommand() {
    const QString name = chooseSaveName(QStringLiteral("请输入一个要保存位图的名字"),
                                        QString::fromUtf8(kBmpFilter) + QStringLiteral(";;") +
                                            QString::fromUtf8(kPngFilter));
    if (name.isEmpty())
        return;
    const Status s = saveCanvasPicture(w_.studio(), name.toStdString());
    reportSave(name, s.message, QStringLiteral("图像已保存："));
}

// The four main sliders are put back to 0 before the studio starts the new portrait.
void FileCommands::newPortraitCommand() {
    for (int n = 1; n <= 4; ++n)
        if (auto* s = qobject_cast<ruxSlider*>(w_.slider(n)))
            s->setValue(0);
    newPortrait(w_.studio());
    w_.refreshCanvas();
}

// The photo window is created once and reused. QPointer becomes null when the window is destroyed,
// for example along with its owner dialog, so the next import creates a new one.
void FileCommands::openPhotoWindow(FrmDKWJ* owner) {
    if (!photoWindow_) {
        auto* bj = new Frmbj(w_.studio(), owner);
        // Closed, it is only hidden: the next import shows it again.
        bj->setWindowFlag(Qt::Window);
        connect(bj, &Frmbj::portraitChanged, &w_, [this] { w_.refreshCanvas(); });
        connect(bj, &Frmbj::message, &w_, [this](const QString& t) { w_.showStatus(t, true); });
        connect(bj, &Frmbj::ovalsChanged, this, [this] { syncOvals(); });
        connect(bj, &Frmbj::eraserChosen, this, [this] { chooseEraser(); });
        connect(bj, &Frmbj::closed, this, [this] { endEraser(); });
        // Closing the open dialog takes its photo window along, without a close event.
        connect(bj, &QObject::destroyed, this, [this] {
            endEraser();
            w_.studio().photo().ovalsVisible = false;
            syncOvals();
        });
        photoWindow_ = bj;
    }
    photoWindow_->show();
    photoWindow_->raise();
}

// The canvas cursor has its hotspot at the icon's top-left; if the icon fails to load, a cross
// cursor is used instead.
void FileCommands::chooseEraser() {
    w_.studio().choosePartialClear();
    w_.studio().decoration().eraser = true;
    const QPixmap cursor(QString::fromStdString(w_.app().file("ziyuan", "xp.ico")));
    w_.canvasView()->setCursor(cursor.isNull() ? QCursor(Qt::CrossCursor) : QCursor(cursor, 0, 0));
    w_.showStatus(QStringLiteral("橡皮：在画像上点击要擦除的地方"));
}

bool FileCommands::eraserActive() const {
    return w_.studio().decoration().eraser;
}

// Does nothing when no eraser is active, so the close and destroy handlers may both call it.
void FileCommands::endEraser() {
    if (!eraserActive())
        return;
    w_.studio().decoration().eraser = false;
    w_.canvasView()->unsetCursor();
}

// Each oval is raised when shown so that it stays above the canvas contents.
void FileCommands::syncOvals() {
    const bool visible = w_.studio().photo().ovalsVisible;
    for (QWidget* s : shapes_) {
        s->setVisible(visible);
        if (visible)
            s->raise();
    }
}

// Repeated calls return the same object, which is found as a direct child named "FileCommands".
FileCommands* installFileCommands(Frmzjm& w) {
    if (FileCommands* existing = fileCommands(w))
        return existing;
    return new FileCommands(w);
}

// Looks only at direct children, and relies on the object name set in the constructor.
FileCommands* fileCommands(const Frmzjm& w) {
    return w.findChild<FileCommands*>(QStringLiteral("FileCommands"), Qt::FindDirectChildrenOnly);
}

} // namespace km::ui
