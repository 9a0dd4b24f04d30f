#pragma once
// The program's pictures, drawn by code at start: one coherent set in the blues of the
// sliders' backgrounds (31,61,105), (39,94,133) and (51,123,176), with Chinese captions.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace km::ui::art {

namespace palette {
inline const QColor navy{31, 61, 105};
inline const QColor steel{39, 94, 133};
inline const QColor blue{51, 123, 176};
inline const QColor deep{16, 34, 60};
inline const QColor glow{150, 210, 250};
inline const QColor text{236, 244, 252};
inline const QColor dimText{132, 146, 160};
} // namespace palette

enum class Look { Base, Highlight, Inactive };

enum class Glyph {
    None,
    Undo,
    Redo,
    Clock,
    Minimise,
    Exit,
    Help,
    Play,
    Stop,
    Dice,
    Refresh,
    Dot,
};

QFont captionFont(int pixelSize, bool bold = false);

// A rounded command button: glyph at the left (when any) and the caption.
QPixmap button(QSize size, const QString& caption, Glyph glyph, Look look);
// A small square tool button with only a glyph.
QPixmap iconButton(QSize size, Glyph glyph, Look look);
// The running indicator of the automatic mode and its blinking lamp.
QPixmap runningIndicator(QSize size, bool lit);
// A main-menu page tab and the marker under the page in use.
QPixmap pageTab(QSize size, const QString& caption, Look look);
QPixmap pageMarker(QSize size);
// A category tile: the feature's line drawing and its caption. code is 1..12.
QPixmap categoryTile(QSize size, int code, const QString& caption, Look look);
// The sketch toggle: the photo look or the sketch look.
QPixmap lookToggle(QSize size, bool sketch);
// An empty quick slot.
QPixmap emptySlot(QSize size, int index);
// The round check mark beside a chosen item, in the given colour.
QPixmap checkMark(QSize size, const QColor& colour);

// Backgrounds.
QPixmap windowBackground(QSize size);
QPixmap panelBackground(QSize size, const QString& title);
QPixmap splashPicture(QSize size);

QIcon appIcon();
// The program icon drawn at size x size pixels (the installed icons are made from it).
QPixmap appIconPixmap(int size);

} // namespace km::ui::art
