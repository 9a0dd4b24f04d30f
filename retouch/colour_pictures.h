#pragma once
// The colour window's pictures, drawn by code: the swatch grid, the spectrum and the
// eyedropper's icon.
#include <QImage>
#include <QPixmap>

namespace km::ui {

// A grid of 12 x 6 swatches with dark grid lines: greys in the first row, then each hue from
// light to dark down the columns.
QImage swatchGrid(QSize size);
// Hue from left to right; white at the top, the full colour in the middle, black at the bottom.
QImage spectrum(QSize size);
QPixmap eyedropperIcon(QSize size);

} // namespace km::ui
