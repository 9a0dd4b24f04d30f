#pragma once
// Importing a photograph under the portrait and the steps that prepare it: mirror, colour
// steps, the background-and-hair overlay and the confirmation.
#include <functional>
#include <string>

#include "compose/studio.h"
#include "platform/raster.h"
#include "platform/result.h"

namespace km {

// The reference ovals in canvas pixels: face outline, left eye, right eye, mouth.
inline constexpr Rect kReferenceOvals[4] = {
    {101, 75, 177, 273}, {125, 193, 50, 25}, {206, 193, 50, 25}, {164, 279, 55, 29}};

// "调入": the picture file drawn onto Picbeijing stretched to 380 x 480 (aspect not kept);
// Pichuaban and Pichuaban1 take the result and the photograph keeps it. The portrait, the
// off-screen composite and the history are not touched. A file that cannot be read changes
// nothing.
Status importPhoto(Studio& s, const std::string& path);

// "图像左右镜像": Picbeijing := the photograph mirrored; Pichuaban shows it (without features
// until the next recomposition); the photograph := that picture.
void mirrorPhoto(Studio& s);

enum class ColourStep { Brightness = 0, CyanRed = 1, MagentaYellow = 2 };

// One colour step on a picture: alpha := 255, and brightness B, G, R := clamp(c + 3v),
// cyan-red R := clamp(R + 3v), magenta-yellow G := clamp(G + 3v). progress receives the
// number of columns done (up to the width) now and then.
void shiftColour(Raster& r, ColourStep step, int v,
                 const std::function<void(int)>& progress = nullptr);

// A released colour slider: the step on Picbeijing, the photograph := the result, Pichuaban
// shows it, then huaban_hecheng1 and the sketch when the sketch look is on.
void colourStep(Studio& s, ColourStep step, int v,
                const std::function<void(int)>& progress = nullptr);

// "去掉背景和头发": PicRGB and PicA from "baheng/00.mmp" and "baheng/00p.mmp" (ordinary
// picture files of the canvas size), then huaban_hecheng1 and the sketch when on. A missing
// or unreadable overlay is reported and leaves the decoration layer as it was.
Status removeBackgroundAndHair(Studio& s);

// "确定": Picbeijing := what the canvas shows; the reference ovals are hidden.
void confirmPhoto(Studio& s);

} // namespace km
