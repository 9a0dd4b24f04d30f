#pragma once
// Artwork of the main window's sliders, drawn by code: a sunken groove with value ticks on the
// slider's own background blue, and a glossy light-blue thumb with a ridged grip.
#include <QColor>
#include <QImage>

namespace km {

// The rail picture: length along the rail x 12 across (rotated for a vertical rail), opaque.
// The thumb's centre travels from 6 to length - 6 along it; ticks mark every fifth value of a
// range of 30 with the middle one stronger.
QImage sliderRailArt(Qt::Orientation o, int length, const QColor& back);
// The thumb picture: 16 x 10 (horizontal) or 10 x 16 (vertical), transparent around the knob.
QImage sliderThumbArt(Qt::Orientation o);

} // namespace km
