/*
 * A fixed-size file browser over the studio. Drive1 picks a root, Dir1 shows the path from / down
 * to the current folder and then its subfolders, and File1 lists that folder's files matching the
 * mode's patterns. Choosing a root or activating a Dir1 row goes through setFolder, which rebuilds
 * both lists; a file click previews, and the visible button hands the selected path to the studio
 * and emits signals. The mode and the folder are the only state kept.
 */
#include "store/frm_dkwj.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

#include "app/canvas_view.h"
#include "photo/photo_adjust.h"
#include "platform/blend.h"
#include "platform/dirlist.h"
#include "platform/picture_file.h"
#include "store/portrait_files.h"

namespace km::ui {

namespace {

const char* const kTemplatePattern = "*.mb";
// The photograph formats the import reads.
const char* const kPicturePattern = "*.bmp;*.jpg;*.jpeg;*.png";

// Case-insensitive order with a plain comparison as tie-break, so names differing only in case
// still sort in a fixed order ("A" before "a").
bool caseInsensitiveLess(const QString& a, const QString& b) {
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// The folder's subfolders, visible ones first, each group in name order.
QStringList subfolders(const QString& folder) {
    QStringList visible, hidden;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // Names starting with '.' go to the hidden group; QDir::Hidden is what lets them into the
    // listing at all.
    for (const QFileInfo& e : entries)
        (e.fileName().startsWith('.') ? hidden : visible) << e.fileName();
    std::sort(visible.begin(), visible.end(), caseInsensitiveLess);
    std::sort(hidden.begin(), hidden.end(), caseInsensitiveLess);
    return visible + hidden;
}

QString joinFolder(const QString& folder, const QString& name) {
    // Avoids a double slash at the root: "/" + "usr" -> "/usr", "/home" + "x" -> "/home/x".
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace

FrmDKWJ::FrmDKWJ(Studio& studio, QWidget* parent) : QWidget(parent), studio_(studio) {
    setObjectName(QStringLiteral("FrmDKWJ"));
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(165, 392);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(212, 208, 200));
    setPalette(pal);

    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setGeometry(4, 4, 157, 384);
    Label1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    yuxian_ = new QLabel(this);
    yuxian_->setObjectName(QStringLiteral("yuxian"));
    yuxian_->setGeometry(35, 10, 94, 119);
    yuxian_->setScaledContents(true);
    yuxian_->setFrameStyle(QFrame::Box | QFrame::Plain);
    yuxian_->setStyleSheet(
        QStringLiteral("QLabel { background: white; color: rgb(128, 128, 128); }"));

    Drive1_ = new QComboBox(this);
    Drive1_->setObjectName(QStringLiteral("Drive1"));
    Drive1_->setGeometry(12, 136, 141, 24);
    // Each entry stores its folder as item data; Drive1_Change reads that data, not the shown
    // text.
    Drive1_->addItem(QStringLiteral("/  文件系统"), QStringLiteral("/"));
    Drive1_->addItem(QStringLiteral("主文件夹"), QDir::homePath());
    Drive1_->addItem(QStringLiteral("程序文件夹"), QString::fromStdString(studio_.app().root()));
    // Index 2 is the application folder. setCurrentIndex does not emit activated, so nothing is
    // listed until a root is chosen or setFolder is called.
    Drive1_->setCurrentIndex(2);
    connect(Drive1_, &QComboBox::activated, this, [this](int i) { Drive1_Change(i); });

    Dir1_ = new QListWidget(this);
    Dir1_->setObjectName(QStringLiteral("Dir1"));
    Dir1_->setGeometry(12, 164, 140, 90);
    connect(Dir1_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setFolder(item->data(Qt::UserRole).toString()); });

    File1_ = new QListWidget(this);
    File1_->setObjectName(QStringLiteral("File1"));
    File1_->setGeometry(12, 258, 141, 78);
    connect(File1_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { File1_Click(File1_->row(item)); });

    Command1_ = new QPushButton(QStringLiteral("确定"), this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setGeometry(14, 348, 65, 26);
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Command2_ = new QPushButton(QStringLiteral("调入"), this);
    Command2_->setObjectName(QStringLiteral("Command2"));
    // Same place as Command1: setMode shows only one of the two at a time.
    Command2_->setGeometry(14, 348, 65, 26);
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Command3_ = new QPushButton(QStringLiteral("关闭"), this);
    Command3_->setObjectName(QStringLiteral("Command3"));
    Command3_->setGeometry(86, 348, 65, 25);
    connect(Command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });

    // Only toggles the buttons here: folder_ is still empty, so listFolder is skipped.
    setMode(Mode::Template);
}

void FrmDKWJ::setMode(Mode mode) {
    mode_ = mode;
    Command1_->setVisible(mode == Mode::Template);
    Command2_->setVisible(mode == Mode::Picture);
    // Re-lists with the new pattern so File1 never keeps files of the other mode.
    if (!folder_.isEmpty())
        listFolder();
}

QString FrmDKWJ::pattern() const {
    return QString::fromLatin1(mode_ == Mode::Template ? kTemplatePattern : kPicturePattern);
}

void FrmDKWJ::Drive1_Change(int index) {
    if (index < 0 || index >= Drive1_->count())
        return;
    Drive1_->setCurrentIndex(index);
    setFolder(Drive1_->itemData(index).toString());
}

void FrmDKWJ::setFolder(const QString& folder) {
    // cleanPath removes "." and ".." parts and doubled or trailing slashes; an empty result falls
    // back to the root.
    QString clean = QDir::cleanPath(folder);
    if (clean.isEmpty())
        clean = QStringLiteral("/");
    folder_ = clean;

    // Dir1 shows the way down from the root (each step indented) and then the subfolders.
    Dir1_->clear();
    QStringList chain;
    // Walks up from the folder to the root, prepending each step: "/home/x" gives "/", "/home",
    // "/home/x".
    for (QString p = clean; !p.isEmpty();) {
        chain.prepend(p);
        if (p == QStringLiteral("/"))
            break;
        const QString up = QFileInfo(p).path();
        // A relative path ends in "." whose parent is itself; the empty string then ends the walk
        // instead of looping.
        p = up == p ? QString() : up;
    }
    int depth = 0;
    for (const QString& p : chain) {
        const QString name = p == QStringLiteral("/") ? p : QFileInfo(p).fileName();
        // The indent grows by two spaces per level, so the current folder is the last and deepest
        // chain row.
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + QStringLiteral("▾ ") + name);
        item->setData(Qt::UserRole, p);
        Dir1_->addItem(item);
        ++depth;
    }
    Dir1_->setCurrentRow(Dir1_->count() - 1);
    for (const QString& sub : subfolders(clean)) {
        // Subfolders take the depth after the chain, one level below the current folder.
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + QStringLiteral("▸ ") + sub);
        item->setData(Qt::UserRole, joinFolder(clean, sub));
        Dir1_->addItem(item);
    }
    listFolder();
}

void FrmDKWJ::listFolder() {
    File1_->clear();
    const QStringList patterns = pattern().split(';');
    // A file name is kept when any one of the split patterns matches it.
    for (const std::string& name : listFiles(folder_.toStdString())) {
        const bool matches = std::any_of(patterns.begin(), patterns.end(), [&](const QString& p) {
            return wildcardMatch(p.toStdString(), name);
        });
        if (matches)
            File1_->addItem(QString::fromStdString(name));
    }
    // No selection after every listing, so selectedPath returns empty and the buttons do nothing
    // until a file is clicked.
    File1_->setCurrentRow(-1);
    File1_->clearSelection();
}

QString FrmDKWJ::selectedPath() const {
    const QListWidgetItem* item = File1_->currentItem();
    if (!item || !item->isSelected())
        return {};
    return joinFolder(folder_, item->text());
}

void FrmDKWJ::File1_Click(int row) {
    if (row < 0 || row >= File1_->count())
        return;
    File1_->setCurrentRow(row);
    const QString path = selectedPath();
    // A template shows its canvas bitmap, a picture itself.
    const QString shown = mode_ == Mode::Template ? path + 't' : path;
    // For a template the previewed file is the path with 't' appended, e.g. "a.mb" -> "a.mbt".
    Result<Raster> picture = readPicture(shown.toStdString(), 94, 119);
    if (!picture) {
        // A failed preview clears the old image so it is not taken for the clicked file.
        yuxian_->clear();
        Q_EMIT message(QStringLiteral("无法预览：") + QString::fromStdString(picture.error()));
        return;
    }
    premultiply(*picture);
    yuxian_->setPixmap(QPixmap::fromImage(toImage(*picture)));
}

void FrmDKWJ::Command1_Click() {
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    // The studio keeps any failure or replaced companion among its messages.
    openTemplateFile(studio_, path.toStdString());
    // Emitted even when opening failed, since the failure sits among the studio's messages for the
    // main window to show.
    Q_EMIT portraitChanged();
}

void FrmDKWJ::Command2_Click() {
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    // Unlike Command1, a failure is reported here through message, and neither change signal
    // fires.
    const Status s = importPhoto(studio_, path.toStdString());
    if (!s) {
        Q_EMIT message(QString::fromStdString(s.message));
        return;
    }
    Q_EMIT portraitChanged();
    Q_EMIT photoImported();
}

void FrmDKWJ::Command3_Click() {
    close();
}

} // namespace km::ui
