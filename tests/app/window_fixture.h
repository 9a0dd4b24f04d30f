#pragma once
// A small application folder for the window tests: every library folder with enough numbered
// images for each random choice, the defaults, the empty image and an initial template.
#include <cstdio>
#include <string>

#include "support/fixtures.h"

namespace km::test {

inline void makeWindowLibrary(const std::string& root) {
    makeAppFolders(root);
    struct Folder {
        const char* name;
        const char* prefix;
        int count;
        int w, h;
    };
    const Folder folders[] = {
        {"faxing", "ze", 14, 200, 120},  {"lianxing", "oe", 10, 180, 240},
        {"meimao", "sn", 12, 50, 12},    {"yanjin", "ce", 15, 40, 20},
        {"yanjinw", "ce", 15, 40, 20},   {"bizi", "c", 12, 30, 50},
        {"huzi", "y", 10, 80, 40},       {"zuixing", "ce", 10, 60, 24},
        {"yanjing", "j", 10, 160, 40},   {"maozi", "", 10, 220, 80},
        {"fuzhuang", "m", 10, 300, 120}, {"erhuan", "", 4, 10, 20},
        {"xianglian", "", 4, 120, 30},
    };
    int shade = 0;
    for (const Folder& f : folders) {
        for (int i = 1; i <= f.count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%02d.mmp", f.prefix, i);
            // Each image its own colour, so a new random face changes the canvas.
            shade = (shade + 37) % 200;
            writeSolidMmp(root + "/" + f.name + "/" + name, f.w, f.h,
                          makePixel(40 + shade, 200 - shade, 60 + i * 10));
        }
        writeSolidMmp(root + "/" + f.name + "/000.mmp", f.w, f.h, makePixel(128, 128, 128));
    }
    writeSolidMmp(root + "/ziyuan/000.mmp", 1, 1, makePixel(0, 0, 0, 0));
    writeFileBytes(root + "/ziyuan/qelvix.ini",
                   "[hx]\r\nfaxingname=ze01.mmp\r\nlianxingname=oe01.mmp\r\n"
                   "meimaoxingname=sn01.mmp\r\nyjzname=ce01.mmp\r\nyjyname=ce01.mmp\r\n"
                   "biziname=c01.mmp\r\nhuziname=000.mmp\r\nzuixingname=ce01.mmp\r\n"
                   "maoziname=000.mmp\r\nyanjingname=000.mmp\r\nerhuanname=000.mmp\r\n"
                   "xianglianname=000.mmp\r\nfuzhuangname=m01.mmp\r\n");
}

} // namespace km::test

// ---- Driving the windows the way the pointer does.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <cstdint>
#include <memory>

#include "app/button_pattern.h"
#include "app/frmzjm.h"

namespace km::test {

// A pointer move with no button over w at pos (the centre by default).
inline void hoverOver(QWidget* w, QPoint pos = QPoint(-1, -1)) {
    if (pos.x() < 0)
        pos = w->rect().center();
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Hover the command's base, press its highlight, release: the button pattern end to end.
inline void clickCommand(ui::Frmzjm& w, const QString& highlight,
                         Qt::MouseButton button = Qt::LeftButton) {
    ui::PictureCommand* c = w.command(highlight);
    QVERIFY2(c, qPrintable(highlight));
    hoverOver(c->base());
    QVERIFY2(c->highlight()->isVisible(), qPrintable(highlight + " did not light up"));
    QTest::mousePress(c->highlight(), button);
    QVERIFY2(!c->highlight()->isVisible(), qPrintable(highlight + " pressed look"));
    QTest::mouseRelease(c->highlight(), button);
}

// A point of the main window's bare background (between the canvas frame and the sliders).
inline QPoint backgroundPoint() {
    return QPoint(690, 590);
}

// The main window on a fresh window library, shown; the caller owns it.
inline std::unique_ptr<ui::Frmzjm> makeMainWindow(const TempDir& dir, std::uint64_t seed = 7) {
    makeWindowLibrary(dir.path());
    auto w =
        std::make_unique<ui::Frmzjm>(AppFolder(dir.path()), std::make_unique<SeededRandom>(seed));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    return w;
}

} // namespace km::test
