#pragma once
// One painter per category. Each returns the feature image (premultiplied QImage of the
// category's size) for a letter code, an age, the sex and a variant number; the same
// arguments always give the same pixels.
#include <QImage>
#include <cstdint>

namespace kmlib {

struct Look {
    char shape = 0;  // the category's first letter code
    int age = 0;     // 0 young, 1 middle-aged, 2 old
    char second = 0; // second letter where the category has one (hair length, brow density)
    bool woman = false;
    int variant = 0;
    std::uint64_t seed = 0;
};

QImage paintFace(const Look& look);
// The half-width of the narrowest face outline or neck of that sex at height y: every face the
// library draws covers at least this much either side of the centre line, so the hair's opening
// never reaches past it.
double narrowestHead(double y, bool woman);
QImage paintHair(const Look& look);
QImage paintBrows(const Look& look);
QImage paintEyes(const Look& look);
QImage paintNose(const Look& look);
QImage paintBeard(const Look& look);
QImage paintMouth(const Look& look);
QImage paintHat(const Look& look);
QImage paintGlasses(const Look& look);
QImage paintEarrings(const Look& look);
QImage paintNecklace(const Look& look);
QImage paintClothing(const Look& look);

} // namespace kmlib
