/*
 * Builds the print window: five sheet widgets in one place, FrameBox frames on each, two caption
 * text boxes, size options and command buttons. Every handler changes the PrintLayout held in
 * layout_ and then calls sync(), which copies that model back into the widgets, so the layout
 * alone decides what shows. Pictures come from image files through a replaceable file chooser, and
 * captions load and save through the captions pair of files. Printing hands printer_, the layout
 * and the boxes' plain texts to printSheet. Failures go through tell() to the replaceable
 * messenger.
 */
#include "print/frmdy.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <cstring>

#include "app/artwork.h"
#include "platform/bmp.h"
#include "print/captions.h"

namespace km::ui {

namespace {

// Converts twips to pixels at 15 per pixel; a remainder of 8 or more rounds up. For example, 22
// twips gives 1, 23 gives 2, and the sheet's 6915 gives 461.
int px(int twips) {
    return (twips + 7) / 15;
}

QRect pxRect(const TwipRect& t) {
    return {px(t.left), px(t.top), px(t.width), px(t.height)};
}

const char* const kSheetNames[kSheetCount] = {"Piczhi1", "Piczhi2", "Piczhi3", "Piczhi4",
                                              "Piczhi5"};

// Object names follow the sheet and index: Image1 for the single frame, otherwise
// Image<sheet+1>(<index>), so Sheet::Two frame 0 is Image2(0).
QString frameName(Sheet s, int i) {
    if (s == Sheet::Single)
        return QStringLiteral("Image1");
    return QStringLiteral("Image%1(%2)").arg(int(s) + 1).arg(i);
}

// BMP through the core reader, PNG (and anything else Qt reads) through QImage.
Result<Raster> readPortraitFile(const QString& path) {
    if (path.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
        return readBmp(path.toStdString());
    QImage img(path);
    if (img.isNull())
        return Error{"无法读取图象文件：" + path.toStdString()};
    // The image is converted to 32-bit ARGB, then copied row by row into the raster at width x 4
    // bytes per row. FrameBox reads it back with that same layout.
    img = img.convertToFormat(QImage::Format_ARGB32);
    Raster r(img.width(), img.height(), Raster::Uninitialized{});
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(r.row(y), img.constScanLine(y), std::size_t(img.width()) * 4);
    return r;
}

QFont boxFont(int points) {
    QFont f;
    f.setFamilies(printFontFamilies());
    f.setPointSize(points);
    return f;
}

} // namespace

// A frame on the sheet: shows its picture stretched, a faint outline while empty; a click asks
// for a portrait.
class FrameBox : public QWidget {
  public:
    FrameBox(const QString& name, QWidget* parent, std::function<void()> onClick)
        : QWidget(parent), onClick_(std::move(onClick)) {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("点击放入画像"));
    }
    void setPicture(const Raster& r) {
        // The QImage is built over the raster's buffer with a width x 4 stride. copy() then gives
        // it its own pixels, so it no longer depends on the raster. A null raster clears the
        // frame.
        image_ = r.isNull() ? QImage()
                            : QImage(reinterpret_cast<const uchar*>(r.data()), r.width(),
                                     r.height(), r.width() * 4, QImage::Format_ARGB32)
                                  .copy();
        update();
    }
    const QImage& picture() const { return image_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (!image_.isNull()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // The picture is stretched to fill the whole frame; its own proportions are not kept.
            p.drawImage(rect(), image_);
            return;
        }
        p.setPen(QPen(QColor(150, 170, 190), 1, Qt::DashLine));
        // Shrinking the rectangle by one pixel keeps the right and bottom edges of the 1-pixel
        // outline inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(QColor(150, 170, 190));
        p.setFont(art::captionFont(11));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("点击放入画像"));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Only a release inside the frame counts, so pressing and then dragging out cancels the
        // click.
        if (rect().contains(e->position().toPoint()))
            onClick_();
    }

  private:
    std::function<void()> onClick_;
    QImage image_;
};

Frmdy::Frmdy(const Raster& portrait, QWidget* parent)
    : QWidget(parent, Qt::Window), layout_(portrait), printer_(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("Frmdy"));
    setWindowTitle(QStringLiteral("打印画像"));
    setFixedSize(1024, 768);
    setAttribute(Qt::WA_DeleteOnClose);
    printer_.setDocName(QStringLiteral("模拟画像"));

    // The default chooser serves both image and caption files; only saving adds the rtf suffix
    // when a name lacks one. Cancelling, or accepting with nothing selected, gives an empty path,
    // which every caller treats as doing nothing.
    chooser_ = [this](bool save, const QString& title, const QString& filter) {
        QFileDialog d(this, title, QString(), filter);
        d.setObjectName(QStringLiteral("dydhk"));
        d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (save)
            d.setDefaultSuffix(QStringLiteral("rtf"));
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()
                   ? d.selectedFiles().front()
                   : QString();
    };
    setup_ = [this](QPrinter& printer) {
        QPrintDialog d(&printer, this);
        d.setObjectName(QStringLiteral("dydhk"));
        d.setWindowTitle(QStringLiteral("打印机设置"));
        return d.exec() == QDialog::Accepted;
    };
    messenger_ = [this](const QString& m) {
        QMessageBox::warning(this, QStringLiteral("打印画像"), m);
    };

    // The five sheets, one place, one visible; their frames at the table's positions.
    for (int s = 0; s < kSheetCount; ++s) {
        // Each sheet's frames are created once, as many as frameCount gives, and their geometry
        // and pictures are left to sync(). The click lambda captures the sheet and index by value.
        auto* sheet = new QWidget(this);
        sheet->setObjectName(QString::fromLatin1(kSheetNames[s]));
        sheet->setGeometry(pxRect(kSheetOnWindow));
        sheet->setAutoFillBackground(true);
        QPalette pal = sheet->palette();
        pal.setColor(QPalette::Window, Qt::white);
        sheet->setPalette(pal);
        sheets_[std::size_t(s)] = sheet;
        for (int i = 0; i < frameCount(Sheet(s)); ++i)
            frames_[std::size_t(s)].push_back(new FrameBox(
                frameName(Sheet(s), i), sheet, [this, s, i] { Image_Click(Sheet(s), i); }));
    }

    // The caption boxes are children of the window, not of a sheet. Their rectangles are therefore
    // in window twips, and sync() raises them above whichever sheet is showing.
    RichTextBox1_ = new QTextEdit(this);
    RichTextBox1_->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1_->setFont(boxFont(16));
    RichTextBox1_->setPlainText(QStringLiteral("请在此输入标题"));
    RichTextBox2_ = new QTextEdit(this);
    RichTextBox2_->setObjectName(QStringLiteral("RichTextBox2"));
    RichTextBox2_->setFont(boxFont(9));
    RichTextBox2_->setPlainText(QStringLiteral("请在此输入文字内容"));
    for (QTextEdit* box : {RichTextBox1_, RichTextBox2_}) {
        // Rich text is refused on paste; only the plain text and the box's font are read back, by
        // texts() and by saving.
        box->setAcceptRichText(false);
        box->setStyleSheet(QStringLiteral("QTextEdit { background: white; border: 1px dotted "
                                          "rgb(150,170,190); }"));
    }

    // The hint, left of the sheet.
    auto* Label2 = new QLabel(QStringLiteral("提示："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(24, 70, 140, 24);
    auto* Label1 = new QLabel(
        QStringLiteral(
            "    点击白纸上的方框，可输入预先保存好的画像。多个画框时，可以输入不同的画像。"),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 96, 148, 130);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    for (QLabel* l : {Label2, Label1}) {
        l->setFont(art::captionFont(14, l == Label2));
        l->setStyleSheet(QStringLiteral("color: rgb(236,244,252);"));
    }

    const QString buttonStyle = QStringLiteral(
        "QPushButton, QRadioButton { color: rgb(236,244,252); font-size: 15px; }"
        "QPushButton { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 rgb(51,123,176),"
        " stop:1 rgb(39,94,133)); border: 1px solid rgb(90,150,200); border-radius: 6px; }"
        "QPushButton:hover { background: rgb(60,140,196); }"
        "QPushButton:pressed { background: rgb(31,61,105); }"
        "QPushButton:disabled { color: rgb(132,146,160); background: rgb(39,70,100); }");

    // The single layout's sizes, below the hint.
    auto* sizes = new QButtonGroup(this);
    // Since neither the group nor the buttons are exclusive, a click toggles only that button.
    // sync() then sets every button's check from chosenOption, so only the chosen size, or none at
    // load, appears checked.
    sizes->setExclusive(false); // no option is selected at load
    const char* const captions[4] = {"小", "中", "大", "特大（满幅）"};
    for (int i = 0; i < 4; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(captions[i]), this);
        o->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        o->setGeometry(30, 260 + i * 36, 140, 30);
        o->setStyleSheet(buttonStyle);
        o->setAutoExclusive(false);
        connect(o, &QRadioButton::clicked, this, [this, i] { Option_Click(i); });
        options_[std::size_t(i)] = o;
    }
    auto* sizeLabel = new QLabel(QStringLiteral("单人画像大小："), this);
    sizeLabel->setObjectName(QStringLiteral("sizeCaption"));
    sizeLabel->setGeometry(24, 228, 148, 26);
    sizeLabel->setFont(art::captionFont(14, true));
    sizeLabel->setStyleSheet(QStringLiteral("color: rgb(150,210,250);"));

    // The commands, right of the sheet.
    struct Command {
        const char* name;
        const char* caption;
        int y;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"Command9", "两人常规格式", 60, [this] { Command9_Click(); }},
        {"Command10", "三人常规格式", 104, [this] { Command10_Click(); }},
        {"Command11", "四联平铺打印", 148, [this] { Command11_Click(); }},
        {"Command12", "九联平铺打印", 192, [this] { Command12_Click(); }},
        {"Command8", "添加文字", 268, [this] { Command8_Click(); }},
        {"Command7", "去掉文字", 312, [this] { Command7_Click(); }},
        {"Command1", "调出文字", 356, [this] { Command1_Click(); }},
        {"Command2", "保存文字", 400, [this] { Command2_Click(); }},
        {"Command3", "打印机设置", 476, [this] { Command3_Click(); }},
        {"Command5", "打  印", 520, [this] { Command5_Click(); }},
        {"Command4", "返回画像界面", 620, [this] { Command4_Click(); }},
    };
    for (const Command& c : commands) {
        auto* b = new QPushButton(QString::fromUtf8(c.caption), this);
        b->setObjectName(QString::fromLatin1(c.name));
        b->setGeometry(700, c.y, 180, 36);
        b->setStyleSheet(buttonStyle);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, c.run);
        // Only the two text buttons are kept, because sync() enables and disables them.
        if (QLatin1String(c.name) == QLatin1String("Command7"))
            Command7_ = b;
        if (QLatin1String(c.name) == QLatin1String("Command8"))
            Command8_ = b;
    }
    // sync() must run after the buttons exist, since it dereferences Command7_ and Command8_.
    sync();
}

Frmdy::~Frmdy() = default;

SheetTexts Frmdy::texts() const {
    return {RichTextBox1_->toPlainText(), RichTextBox2_->toPlainText()};
}

// Applies the whole layout to the widgets. Only the layout's sheet is visible, but every sheet's
// frames get their geometry and picture, so they are already current when a sheet is shown later.
// sheetFrames must return frameCount(s) rectangles for the frame index to stay in range.
void Frmdy::sync() {
    for (int s = 0; s < kSheetCount; ++s) {
        QWidget* sheet = sheets_[std::size_t(s)];
        sheet->setVisible(int(layout_.sheet) == s);
        const std::vector<TwipRect> rects = sheetFrames(Sheet(s), layout_.single);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            FrameBox* f = frames_[std::size_t(s)][i];
            // For example, the Two sheet's first frame {1140, 2520, 2100, 2655} becomes the pixel
            // rectangle (76, 168, 140, 177).
            f->setGeometry(pxRect(rects[i]));
            f->setPicture(layout_.picture(Sheet(s), int(i)));
        }
    }
    RichTextBox1_->setGeometry(pxRect(layout_.title));
    RichTextBox2_->setGeometry(pxRect(layout_.body));
    RichTextBox1_->setVisible(layout_.textsVisible);
    RichTextBox2_->setVisible(layout_.textsVisible);
    RichTextBox1_->raise();
    RichTextBox2_->raise();
    Command7_->setEnabled(layout_.textButtonsEnabled);
    Command8_->setEnabled(layout_.textButtonsEnabled);
    // chosenOption is 0 at load, so no button is checked until a size is chosen. Sizes 1 to 4
    // check Option1 to Option4.
    for (int i = 0; i < 4; ++i)
        options_[std::size_t(i)]->setChecked(layout_.chosenOption == i + 1);
}

void Frmdy::tell(const QString& message) {
    if (messenger_)
        messenger_(message);
}

void Frmdy::Command9_Click() {
    layout_.chooseTwo();
    sync();
}

void Frmdy::Command10_Click() {
    layout_.chooseThree();
    sync();
}

void Frmdy::Command11_Click() {
    layout_.chooseFour();
    sync();
}

void Frmdy::Command12_Click() {
    layout_.chooseNine();
    sync();
}

// Indexes outside 0..3 are ignored. Index 0 maps to SingleSize::Small (value 1), and 3 maps to
// Full.
void Frmdy::Option_Click(int index) {
    if (index < 0 || index > 3)
        return;
    layout_.chooseSize(SingleSize(index + 1));
    sync();
}

void Frmdy::Command8_Click() {
    layout_.addText();
    sync();
}

void Frmdy::Command7_Click() {
    layout_.removeText();
    sync();
}

void Frmdy::Image_Click(Sheet sheet, int frame) {
    const QString path =
        chooser_(false, QStringLiteral("请选择画像"), QStringLiteral("图象文件 (*.bmp *.png)"));
    if (path.isEmpty())
        return;
    Result<Raster> r = readPortraitFile(path);
    // A file that cannot be read is reported, and the frame keeps its picture.
    if (!r) {
        tell(QString::fromStdString(r.error()));
        return;
    }
    layout_.setPicture(sheet, frame, std::move(*r));
    sync();
}

void Frmdy::Command1_Click() {
    const QString path = chooser_(false, QStringLiteral("请选择到打开文件的名字"),
                                  QStringLiteral("文本文件(*.rtf)"));
    if (path.isEmpty())
        return;
    // Both files are read before either box changes.
    Result<Captions> c = loadCaptions(path.toStdString());
    if (!c) {
        tell(QString::fromStdString(c.error()));
        return;
    }
    // halfPoints counts half points, so 32 becomes 16 pt. A size of 0 or less, or an empty font
    // name, keeps the box's current value. The saved family is placed before the print fallback
    // families.
    auto fill = [](QTextEdit* box, const RtfText& t) {
        QFont f = box->font();
        if (t.halfPoints > 0)
            f.setPointSizeF(t.halfPoints / 2.0);
        if (!t.fontName.empty())
            f.setFamilies(QStringList{QString::fromStdString(t.fontName)} + printFontFamilies());
        box->setFont(f);
        box->setPlainText(QString::fromStdString(t.text));
    };
    fill(RichTextBox1_, c->title);
    fill(RichTextBox2_, c->body);
}

void Frmdy::Command2_Click() {
    const QString path = chooser_(true, QStringLiteral("请输入一个要保存文件的名字"),
                                  QStringLiteral("文本文件(*.rtf)"));
    if (path.isEmpty())
        return;
    auto text = [](const QTextEdit* box) {
        const QFont f = box->font();
        // The point size is stored doubled and rounded: 9 pt becomes 18, and 10.5 pt becomes 21. A
        // font with no families is saved under a fixed default family name.
        return RtfText{box->toPlainText().toStdString(), int(f.pointSizeF() * 2 + 0.5),
                       f.families().isEmpty() ? std::string("SimSun")
                                              : f.families().front().toStdString()};
    };
    const Status s = saveCaptions(path.toStdString(), {text(RichTextBox1_), text(RichTextBox2_)});
    if (!s)
        tell(QString::fromStdString(s.message));
}

void Frmdy::Command3_Click() {
    // Only what the dialog leaves in printer_ on acceptance matters here; its return value is not
    // used.
    if (setup_)
        setup_(printer_);
}

Status Frmdy::Command5_Click() {
    Status s;
    // A PDF-format printer without an output file has nowhere to write, so it is refused before
    // printSheet. Either outcome is told to the user and also returned.
    if (printer_.outputFormat() == QPrinter::PdfFormat && printer_.outputFileName().isEmpty())
        s = Status::failure("没有可用的打印机：请先在“打印机设置”中选择打印机或 PDF 文件");
    else
        s = printSheet(printer_, layout_, texts());
    if (!s)
        tell(QString::fromStdString(s.message));
    return s;
}

void Frmdy::Command4_Click() {
    // close() runs closeEvent, which emits closed(); WA_DeleteOnClose then deletes the window.
    close();
}

void Frmdy::paintEvent(QPaintEvent*) {
    // The background is drawn once into background_ and reused on every paint. The window's size
    // is fixed, so the cache never needs rebuilding.
    if (background_.isNull()) {
        // The 1024 x 768 background: the house gradient, a panel behind each column and a
        // soft shadow under the sheet.
        background_ = art::windowBackground(size());
        QPainter p(&background_);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPixmap(12, 52, art::panelBackground(QSize(164, 400), QString()));
        p.drawPixmap(684, 40, art::panelBackground(QSize(212, 630), QString()));
        const QRect sheet = pxRect(kSheetOnWindow);
        // Six translucent rounded rectangles, offset 1 to 6 pixels, overlap most near the sheet.
        // The shadow is therefore darkest there and fades outward.
        for (int i = 1; i <= 6; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 18));
            p.drawRoundedRect(sheet.translated(i, i).adjusted(-1, -1, 1, 1), 3, 3);
        }
        p.setPen(QColor(150, 210, 250));
        p.setFont(art::captionFont(18, true));
        p.drawText(QRect(0, 8, width(), 30), Qt::AlignCenter, QStringLiteral("打印画像"));
        p.setFont(art::captionFont(13));
        p.setPen(QColor(132, 160, 190));
        p.drawText(QRect(sheet.left(), sheet.bottom() + 8, sheet.width(), 22), Qt::AlignCenter,
                   QStringLiteral("A4 纸预览"));
    }
    QPainter(this).drawPixmap(0, 0, background_);
}

void Frmdy::closeEvent(QCloseEvent* e) {
    // closed() is emitted before the base handler runs.
    Q_EMIT closed();
    QWidget::closeEvent(e);
}

} // namespace km::ui
