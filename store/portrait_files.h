#pragma once
// The file commands of the main window without their dialogs: saving and opening templates,
// saving the canvas as a picture, the new portrait and the quick-slot save with its thumbnail.
#include <string>

#include "compose/studio.h"
#include "platform/result.h"

namespace km {

// A name typed without the extension gets it (compared without regard to case), so that the
// companions are derived from the full name: "a" -> "a.mb" -> "a.mbt", "a.mbb", "a.mbp".
std::string withExtension(const std::string& name, const std::string& extension);

// The template file, its preview, PicRGB and PicA, written as one group: a failure names the
// file and leaves every old file as it was.
Status saveTemplate(const Studio& s, const std::string& path);

// "确定" of the open-portrait dialog: the template's record and decoration pictures, then
// huaban_hecheng1, the sketch when it is on and a history snapshot. A template that cannot be
// read changes nothing; a missing companion loads as the empty decoration layer and is
// reported through the studio's messages.
Status openTemplateFile(Studio& s, const std::string& path);

// The visible canvas as a picture: PNG when the name ends in ".png", otherwise BMP.
Status saveCanvasPicture(const Studio& s, const std::string& path);

// The new-portrait command: the visible canvas and its mirror cleared to white, the initial
// template loaded (which also empties the decoration and background pictures), and the cleared
// canvas copied into the off-screen composite. No recomposition, no snapshot.
Status newPortrait(Studio& s);

// Saving quick slot index (1..10): the store section and its decoration pictures first, then
// the thumbnail "hx/hxN.bmp", so the two never disagree. A failure names the file.
Status saveQuickSlot(Studio& s, int index);

} // namespace km
