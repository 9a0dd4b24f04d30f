// kesmori-contact-sheet: renders every library image on labelled grids, and random
// composites in colour and in the sketch look, into PNG files for a person to review.
//   kesmori-contact-sheet APP_FOLDER OUT_FOLDER [--count N] [--seed S] [--only FOLDER]
//                         [--zoom Z] [--match PATTERN] [--context] [--with FOLDER/NAME]
//                         [--singles]
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compose/conditions.h"
#include "compose/feature_image.h"
#include "compose/studio.h"
#include "paint.h"
#include "platform/dirlist.h"
#include "platform/random.h"
#include "retouch/sketch.h"

namespace {

// One row per library folder: the picture area of a cell at zoom 1, and the fill drawn behind each
// image. writeGrid takes it by value, so it can scale cellW and cellH by the zoom without changing
// this table.
struct Sheet {
    const char* folder;
    int cellW, cellH; // picture area of one cell
    QColor background;
};

// The cell background shared by most folders in kSheets.
const QColor kSkin(226, 188, 158);
// main walks this table in order, one grid per folder. A folder with no files matching --match
// makes writeGrid return false, and the run then exits with 1.
const Sheet kSheets[] = {
    {"faxing", 152, 176, Qt::white},
    {"faxingw", 152, 176, Qt::white},
    {"lianxing", 96, 160, QColor(200, 220, 235)},
    {"lianxingw", 96, 160, QColor(200, 220, 235)},
    {"meimao", 180, 36, kSkin},
    {"meimaow", 180, 36, kSkin},
    {"yanjin", 150, 40, kSkin},
    {"yanjinw", 150, 40, kSkin},
    {"bizi", 80, 72, kSkin},
    {"huzi", 100, 65, kSkin},
    {"zuixing", 100, 40, kSkin},
    {"zuixingw", 100, 40, kSkin},
    {"maozi", 190, 100, Qt::white},
    {"yanjing", 180, 60, kSkin},
    {"erhuan", 80, 64, kSkin},
    {"xianglian", 200, 100, kSkin},
    {"fuzhuang", 200, 90, Qt::white},
    {"zouwen", 170, 100, kSkin},
    {"seban", 100, 100, kSkin},
    {"heizhi", 50, 50, kSkin},
    {"baheng", 80, 80, kSkin},
    {"qita", 80, 100, kSkin},
    {"penqiang", 36, 36, Qt::white},
};

// Labelled cells in rows at most 1400 pixels wide, under a title line.
struct GridLayout {
    // kLabelH is the band under each cell for the file name, drawn at cellH + 11. kPad is the gap
    // between cells. kTitleH holds the title, drawn at baseline 17.
    static constexpr int kLabelH = 14, kPad = 6, kTitleH = 24;
    // cw and ch are the cell pitch, padding and label included. cols is how many cells fit in 1400
    // pixels, and never fewer than one. For example, cellW 152 gives cw 158 and 1400 / 158 = 8
    // columns. At zoom 8 a 200-wide cell gives cw 1606, 1400 / 1606 is 0, so cols becomes 1 and
    // the sheet is wider than 1400.
    int count, cellW, cellH, cw, ch, cols;
    GridLayout(int n, int w, int h)
        : count(n), cellW(w), cellH(h), cw(w + kPad), ch(h + kLabelH + kPad),
          cols(std::max(1, 1400 / cw)) {}
    QImage blankSheet() const {
        // Rounds the row count up: 17 cells at 8 columns need 3 rows.
        const int rows = (count + cols - 1) / cols;
        QImage sheet(cols * cw + kPad, rows * ch + kPad + kTitleH, QImage::Format_RGB32);
        // This grey only shows between cells, because callers paint every cell over it.
        sheet.fill(QColor(70, 70, 74));
        return sheet;
    }
    // Call this once before drawing cells. writeContext's labels rely on the white pen and the
    // 11-pixel font it leaves set.
    void startPainter(QPainter& p, const std::string& title) const {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QFont f = p.font();
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(kPad, 17, QString::fromStdString(title));
    }
    // Top-left of picture area i, row by row below the title. For example, with 8 columns, i = 10
    // gives x = 6 + 2 * 158 = 322 and the second row.
    QPoint cell(int i) const { return {kPad + (i % cols) * cw, kTitleH + kPad + (i / cols) * ch}; }
};

// Lists the folder's files matching the pattern and returns false if there are none. Each image is
// drawn fitted and centred in its cell, the sheet is saved as OUT/folder.png, and the result of
// the save is returned.
bool writeGrid(const std::string& app, Sheet s, const std::string& out, int zoom,
               const std::string& pattern) {
    const std::string dir = app + "/" + s.folder + "/";
    const std::vector<std::string> names = km::listFiles(dir, pattern);
    if (names.empty())
        return false;
    // The zoom scales the cells before the layout is built, so the columns and sheet size follow
    // it.
    s.cellW *= zoom;
    s.cellH *= zoom;
    GridLayout g(int(names.size()), s.cellW, s.cellH);
    QImage sheet = g.blankSheet();
    QPainter p(&sheet);
    g.startPainter(p, std::string(s.folder) + "/  (" + std::to_string(names.size()) + ")");
    for (int i = 0; i < int(names.size()); ++i) {
        const QPoint at = g.cell(i);
        const int x = at.x(), y = at.y();
        p.fillRect(x, y, s.cellW, s.cellH, s.background);
        auto img = km::readFeatureImageStraight(dir + names[std::size_t(i)]);
        if (img.ok()) {
            const QImage q = kmlib::fromRaster(*img);
            // Keeps the aspect ratio: a 300 x 100 image in a 152 x 176 cell becomes 152 x 51,
            // drawn 62 pixels down from the top of the cell.
            const QSize fit = q.size().scaled(s.cellW, s.cellH, Qt::KeepAspectRatio);
            p.drawImage(QRect(x + (s.cellW - fit.width()) / 2, y + (s.cellH - fit.height()) / 2,
                              fit.width(), fit.height()),
                        q);
        } else {
            // The file could not be read. A marker takes the image's place, but the name is still
            // written below.
            p.drawText(x + 2, y + 12, "?");
        }
        p.setPen(Qt::white);
        p.drawText(x, y + s.cellH + 11, QString::fromStdString(names[std::size_t(i)]));
    }
    p.end();
    return sheet.save(QString::fromStdString(out + "/" + s.folder + ".png"));
}

// Converts to opaque RGB32, so cells and saved PNGs carry no alpha channel.
QImage toQImage(const km::Raster& r) {
    return kmlib::fromRaster(r).convertToFormat(QImage::Format_RGB32);
}

// The slot an image of the folder goes into, and the part of the canvas that shows it.
struct ContextView {
    const char* folder;
    // A pointer to the km::Slots member that receives the file path. slot2 is null unless a second
    // member gets the same path.
    std::string km::Slots::*slot;
    std::string km::Slots::*slot2; // the eyes fill two slots
    // In canvas coordinates, and used as is by QImage::copy.
    QRect crop;
};

// Only these folders get context sheets. --with also only finds its folder among these entries.
const ContextView kContexts[] = {
    {"faxing", &km::Slots::faxingname, nullptr, QRect(20, 0, 340, 440)},
    {"faxingw", &km::Slots::faxingname, nullptr, QRect(20, 0, 340, 440)},
    {"lianxing", &km::Slots::lianxingname, nullptr, QRect(60, 40, 260, 400)},
    {"lianxingw", &km::Slots::lianxingname, nullptr, QRect(60, 40, 260, 400)},
    {"meimao", &km::Slots::meimaoxingname, nullptr, QRect(90, 140, 200, 100)},
    {"meimaow", &km::Slots::meimaoxingname, nullptr, QRect(90, 140, 200, 100)},
    {"yanjin", &km::Slots::yjzname, &km::Slots::yjyname, QRect(90, 150, 200, 100)},
    {"yanjinw", &km::Slots::yjzname, &km::Slots::yjyname, QRect(90, 150, 200, 100)},
    {"bizi", &km::Slots::biziname, nullptr, QRect(130, 180, 120, 100)},
    {"zuixing", &km::Slots::zuixingname, nullptr, QRect(120, 240, 140, 90)},
    {"zuixingw", &km::Slots::zuixingname, nullptr, QRect(120, 240, 140, 90)},
    {"huzi", &km::Slots::huziname, nullptr, QRect(80, 200, 220, 180)},
};

// Every image of a face folder put into the initial template, cropped round the feature, so
// each reads as it will on a face.
bool writeContext(const std::string& app, const ContextView& v, const std::string& out, int zoom,
                  const std::string& pattern, const std::string& with, bool singles) {
    const std::string dir = app + "/" + v.folder + "/";
    const std::vector<std::string> names = km::listFiles(dir, pattern);
    if (names.empty())
        return false;
    // Cells are half the crop size times the zoom. The faxing crop, 340 x 440, gives 170 x 220
    // cells at zoom 1 and full size at zoom 2.
    const int cellW = v.crop.width() * zoom / 2, cellH = v.crop.height() * zoom / 2;
    GridLayout g(int(names.size()), cellW, cellH);
    QImage sheet = g.blankSheet();
    QPainter p(&sheet);
    g.startPainter(p, std::string(v.folder) + "/ on the template");
    for (int i = 0; i < int(names.size()); ++i) {
        // A fresh Studio with the same seed for every image, so each cell starts from the same
        // state.
        km::Studio studio(km::AppFolder(app), std::make_unique<km::SeededRandom>(1));
        studio.CHUSHI_MOBAN();
        km::Slots& slots = studio.portrait().slots;
        const std::string path = studio.app().file(v.folder, names[std::size_t(i)]);
        // Assigns through the member pointer. For eye folders the same file goes into both slots.
        slots.*(v.slot) = path;
        if (v.slot2)
            slots.*(v.slot2) = path;
        // another folder's image to try each one with ("faxingw/fn01.mmp")
        const std::size_t cut = with.find('/');
        // A --with value without '/' is ignored. compare needs the prefix to equal the folder name
        // exactly, so "faxingw/..." matches faxingw and not faxing. This runs after the slot above
        // is set, so naming the same slot in --with replaces the image this cell is meant to show.
        if (cut != std::string::npos)
            for (const ContextView& o : kContexts)
                if (with.compare(0, cut, o.folder) == 0) {
                    const std::string other = studio.app().file(o.folder, with.substr(cut + 1));
                    slots.*(o.slot) = other;
                    if (o.slot2)
                        slots.*(o.slot2) = other;
                }
        studio.huaban_hecheng1();
        const QImage full = toQImage(studio.canvas().Pichuaban.persistent);
        // The full canvas, numbered by index with three digits: i = 7 gives
        // context-faxing-007-colour.png.
        if (singles)
            full.save(QString::fromStdString(out) +
                      QString("/context-%1-%2-colour.png").arg(v.folder).arg(i, 3, 10, QChar('0')));
        const QImage c = full.copy(v.crop);
        const QPoint at = g.cell(i);
        const int x = at.x(), y = at.y();
        // Drawn without aspect fitting. The cell keeps the crop's proportions, because both sides
        // are halved.
        p.drawImage(QRect(x, y, cellW, cellH), c);
        p.drawText(x, y + cellH + 11, QString::fromStdString(names[std::size_t(i)]));
    }
    p.end();
    return sheet.save(QString::fromStdString(out + "/" + v.folder + "-context.png"));
}

// Random composites exactly as the program's one-shot button makes them, man and woman
// alternating, each shown in colour and in the sketch look.
bool writeComposites(const std::string& app, const std::string& out, int count, std::uint64_t seed,
                     bool singles) {
    // A fixed grid of six columns of 190 x 240 thumbnails. Each canvas is scaled into its cell
    // without keeping its aspect ratio.
    const int cols = 6, tw = 190, th = 240, gap = 6;
    const int rows = (count + cols - 1) / cols;
    QImage colour(cols * (tw + gap) + gap, rows * (th + gap) + gap, QImage::Format_RGB32);
    // Copied before filling, only so that both sheets share the same size and format.
    QImage sketch = colour.copy();
    colour.fill(QColor(60, 60, 60));
    sketch.fill(QColor(60, 60, 60));
    QPainter pc(&colour), ps(&sketch);
    pc.setRenderHint(QPainter::SmoothPixmapTransform);
    ps.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < count; ++i) {
        // A seed of seed + i makes a given --seed reproduce the whole set. extra draws from its
        // own stream, seed * 31 + i, and uint64 arithmetic wraps on overflow.
        km::Studio studio(km::AppFolder(app), std::make_unique<km::SeededRandom>(seed + i));
        studio.CHUSHI_MOBAN();
        km::Portrait& pt = studio.portrait();
        km::SeededRandom extra(seed * 31 + i);
        // The case is chosen by index: i = 2, 5, 8 and so on go through makeWoman.
        if (i % 3 == 2) // as the conditions window's "女" does: no beard, a woman's clothing
            km::makeWoman(studio.app(), pt);
        // some accessories now and then, as an operator would add them
        studio.compositor().chooser().fuzhuang_name();
        if (pt.woman) {
            studio.compositor().chooser().erhuan_name();
            // extra's draws are used in order, and this one only happens for women. Whether this
            // branch ran therefore shifts the draws that decide glasses and hat.
            if (extra.next() < 0.4)
                studio.compositor().chooser().xianglian_name();
        }
        if (extra.next() < 0.2)
            studio.compositor().chooser().yanjing_name();
        if (extra.next() < 0.1)
            studio.compositor().chooser().maozi_name();
        studio.huaban_hecheng();
        const QRect cell(gap + (i % cols) * (tw + gap), gap + (i / cols) * (th + gap), tw, th);
        // The colour picture must be read before sumiao, which changes the canvas that the sketch
        // is read from.
        const QImage c = toQImage(studio.canvas().Pichuaban.persistent);
        pc.drawImage(cell, c);
        studio.sumiao();
        const QImage s = toQImage(studio.canvas().Pichuaban.persistent);
        ps.drawImage(cell, s);
        if (singles) { // full-size pictures, for checking them with a face detector
            const QString base =
                QString::fromStdString(out) + QString("/composite-%1").arg(i, 3, 10, QChar('0'));
            c.save(base + "-colour.png");
            s.save(base + "-sketch.png");
        }
    }
    // The painters have to be ended before the images are saved.
    pc.end();
    ps.end();
    // With && the sketch sheet is only saved if the colour sheet was saved.
    return colour.save(QString::fromStdString(out + "/composites-colour.png")) &&
           sketch.save(QString::fromStdString(out + "/composites-sketch.png"));
}

} // namespace

int main(int argc, char** argv) {
    // Both positional folders are required. Usage errors exit with 2.
    if (argc < 3) {
        std::fprintf(stderr, "usage: kesmori-contact-sheet APP_FOLDER OUT_FOLDER [--count N] "
                             "[--seed S] [--only FOLDER] [--zoom Z] [--match PATTERN] [--context] "
                             "[--with FOLDER/NAME] "
                             "[--singles]\n");
        return 2;
    }
    // Falls back to offscreen rendering unless the caller chose a platform. It must come before
    // QGuiApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    const std::string app = argv[1], out = argv[2];
    int count = 24;
    std::uint64_t seed = 1;
    std::string only, pattern = "*.mmp", with;
    int zoom = 1;
    bool singles = false, context = false;
    // Options are read in pairs from argv[3]. The flags that take no value step i back, so the
    // loop's += 2 advances by one.
    for (int i = 3; i < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--singles" || opt == "--context") {
            (opt == "--singles" ? singles : context) = true;
            --i;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "kesmori-contact-sheet: %s needs a value\n", opt.c_str());
            return 2;
        }
        if (opt == "--count")
            count = std::max(1, std::atoi(argv[i + 1]));
        else if (opt == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (opt == "--only")
            only = argv[i + 1];
        else if (opt == "--zoom")
            zoom = std::clamp(std::atoi(argv[i + 1]), 1, 8);
        else if (opt == "--match")
            pattern = argv[i + 1];
        else if (opt == "--with")
            with = argv[i + 1];
        else {
            std::fprintf(stderr, "kesmori-contact-sheet: unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    std::filesystem::create_directories(out);
    bool ok = true;
    // --only keeps one folder. "composites" selects the composite sheets, and a name found nowhere
    // writes nothing yet exits 0.
    for (const Sheet& s : kSheets)
        if (only.empty() || only == s.folder)
            ok = writeGrid(app, s, out, zoom, pattern) && ok;
    if (context)
        for (const ContextView& v : kContexts)
            if (only.empty() || only == v.folder)
                ok = writeContext(app, v, out, zoom, pattern, with, singles) && ok;
    if (only.empty() || only == "composites")
        ok = writeComposites(app, out, count, seed, singles) && ok;
    if (!ok)
        std::fprintf(stderr, "kesmori-contact-sheet: some sheets could not be written\n");
    // 0 when every selected sheet was written, 1 when any failed.
    return ok ? 0 : 1;
}
