#include "geometry.h"
#include "paint.h"
#include "painters.h"
namespace kmlib {
QImage paintEarrings(const Look&) {
    return newLayer(80, 64);
}
QImage paintNecklace(const Look&) {
    return newLayer(200, 100);
}
} // namespace kmlib
