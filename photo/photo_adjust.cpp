#include "photo/photo_adjust.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/blend.h"
#include "platform/dirlist.h"
#include "platform/picture_file.h"

namespace km {

Status importPhoto(Studio& s, const std::string& path) {
    // Decoded no smaller than the canvas, so the stretch below only ever shrinks a big photo.
    Result<Raster> picture = readPicture(path, kCanvasWidth, kCanvasHeight);
    if (!picture)
        return Status::failure(picture.error());
    Canvas& c = s.canvas();
    Raster drawn = c.Picbeijing.persistent;
    if (drawn.width() != kCanvasWidth || drawn.height() != kCanvasHeight)
        drawn = Raster(kCanvasWidth, kCanvasHeight, makePixel(255, 255, 255));
    // Drawn onto the photo surface, so a transparent part of a PNG shows what was there.
    blendStraight(drawn, {0, 0, kCanvasWidth, kCanvasHeight}, *picture, picture->rect());
    c.Picbeijing.assign(drawn);
    c.Pichuaban.assign(drawn);
    c.Pichuaban1.assign(drawn);
    s.photo().photoImage = std::move(drawn);
    return Status::success();
}

void mirrorPhoto(Studio& s) {
    const Raster& photo = s.photo().photoImage;
    if (photo.isNull())
        return;
    Raster mirrored(photo.width(), photo.height(), Raster::Uninitialized{});
    const int w = photo.width();
    for (int y = 0; y < photo.height(); ++y) {
        const Pixel* src = photo.row(y);
        Pixel* dst = mirrored.row(y);
        for (int x = 0; x < w; ++x)
            dst[x] = src[w - 1 - x]; // destination x from the right edge, width -w
    }
    Canvas& c = s.canvas();
    c.Picbeijing.assign(mirrored);
    c.Pichuaban.assign(mirrored);
    s.photo().photoImage = std::move(mirrored);
}

void shiftColour(Raster& r, ColourStep step, int v, const std::function<void(int)>& progress) {
    // c' = clamp(c + 3v, 0, 255) as a table; channels the step leaves alone map to themselves.
    std::array<std::uint8_t, 256> shifted{}, same{};
    for (int c = 0; c < 256; ++c) {
        shifted[std::size_t(c)] = std::uint8_t(std::clamp(c + 3 * v, 0, 255));
        same[std::size_t(c)] = std::uint8_t(c);
    }
    const bool all = step == ColourStep::Brightness;
    const auto& red = all || step == ColourStep::CyanRed ? shifted : same;
    const auto& green = all || step == ColourStep::MagentaYellow ? shifted : same;
    const auto& blue = all ? shifted : same;

    const int w = r.width(), h = r.height();
    // Bands of columns, so the progress counts columns while rows are walked in memory order.
    const int band = std::max(1, w / 10);
    for (int x0 = 0; x0 < w; x0 += band) {
        const int x1 = std::min(w, x0 + band);
        for (int y = 0; y < h; ++y) {
            Pixel* p = r.row(y);
            for (int x = x0; x < x1; ++x) {
                const Pixel q = p[x];
                p[x] = makePixel(red[std::size_t(pixelR(q))], green[std::size_t(pixelG(q))],
                                 blue[std::size_t(pixelB(q))], 255);
            }
        }
        if (progress)
            progress(x1);
    }
}

void colourStep(Studio& s, ColourStep step, int v, const std::function<void(int)>& progress) {
    Canvas& c = s.canvas();
    Raster picture = c.Picbeijing.persistent;
    shiftColour(picture, step, v, progress);
    // Blending an opaque picture at (0, 0) onto the surface is a copy.
    c.Picbeijing.assign(picture);
    c.Pichuaban.assign(picture);
    s.photo().photoImage = std::move(picture);
    s.recompose();
}

Status removeBackgroundAndHair(Studio& s) {
    const std::string colourPath = s.app().file("baheng", "00.mmp");
    const std::string alphaPath = s.app().file("baheng", "00p.mmp");
    Raster layers[2];
    const std::string* paths[2] = {&colourPath, &alphaPath};
    for (int i = 0; i < 2; ++i) {
        if (!fileExists(*paths[i]))
            return Status::failure("找不到去背景图片：" + *paths[i]);
        Result<Raster> r = readPicture(*paths[i]);
        if (!r)
            return Status::failure("去背景图片无法读取：" + r.error());
        if (r->width() != kCanvasWidth || r->height() != kCanvasHeight)
            return Status::failure("去背景图片尺寸不是 380 x 480：" + *paths[i]);
        layers[i] = std::move(r.value());
    }
    s.canvas().PicRGB.assign(layers[0]);
    s.canvas().PicA.assign(layers[1]);
    // A new layer: the decoration undo must not bring the old marks back over it.
    s.resetDecorationHistory();
    s.recompose();
    return Status::success();
}

void confirmPhoto(Studio& s) {
    Canvas& c = s.canvas();
    c.Picbeijing.assign(c.Pichuaban.persistent);
    s.photo().ovalsVisible = false;
}

} // namespace km
