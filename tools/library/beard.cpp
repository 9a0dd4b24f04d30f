#include "geometry.h"
#include "paint.h"
#include "painters.h"
namespace kmlib {
QImage paintBeard(const Look&) {
    return newLayer(20, 20);
}
} // namespace kmlib
