#include "compose/compositor.h"

#include "compose/feature_image.h"
#include <algorithm>

#include "platform/blend.h"

namespace km {

const LayerOrder& manualOrder() {
    static const LayerOrder o{Layer::Face,        Layer::Nose,     Layer::Necklace, Layer::Clothing,
                              Layer::Decorations, Layer::Eyebrows, Layer::LeftEye,  Layer::RightEye,
                              Layer::Mouth,       Layer::Glasses,  Layer::Hair,     Layer::Earrings,
                              Layer::Beard,       Layer::Hat};
    return o;
}

const LayerOrder& redrawOrder() {
    static const LayerOrder o{Layer::Face,        Layer::Necklace, Layer::Clothing, Layer::Nose,
                              Layer::Decorations, Layer::Eyebrows, Layer::LeftEye,  Layer::RightEye,
                              Layer::Mouth,       Layer::Glasses,  Layer::Hair,     Layer::Earrings,
                              Layer::Beard,       Layer::Hat};
    return o;
}

const LayerOrder& automaticOrder() {
    static const LayerOrder o{Layer::Face,     Layer::Decorations, Layer::Eyebrows, Layer::LeftEye,
                              Layer::RightEye, Layer::Necklace,    Layer::Mouth,    Layer::Nose,
                              Layer::Glasses,  Layer::Clothing,    Layer::Hair,     Layer::Earrings,
                              Layer::Beard,    Layer::Hat};
    return o;
}

namespace {

Category categoryOf(Layer l) {
    switch (l) {
    case Layer::Face:
        return Category::Face;
    case Layer::Hair:
        return Category::Hair;
    case Layer::Eyebrows:
        return Category::Eyebrows;
    case Layer::LeftEye:
    case Layer::RightEye:
        return Category::Eyes;
    case Layer::Nose:
        return Category::Nose;
    case Layer::Mouth:
        return Category::Mouth;
    case Layer::Beard:
        return Category::Beard;
    case Layer::Glasses:
        return Category::Glasses;
    case Layer::Hat:
        return Category::Hat;
    case Layer::Earrings:
        return Category::Earrings;
    case Layer::Necklace:
        return Category::Necklace;
    case Layer::Clothing:
        return Category::Clothing;
    case Layer::Decorations:
        break;
    }
    return Category::None;
}

} // namespace

Compositor::Compositor(const AppFolder& app, Portrait& portrait, Canvas& canvas, Random& rng)
    : app_(app), p_(portrait), c_(canvas), chooser_(app, portrait, rng) {}

void Compositor::drawLayer(Layer layer) {
    if (layer == Layer::Decorations) {
        xiushi_hecheng();
        return;
    }
    if (layer == Layer::Face) // every recomposition begins with the background
        copyAll(c_.offscreen, c_.Picbeijing.persistent);

    const std::string& path = layerImagePath(layer, p_.slots);
    // Premultiplied on the way into the blend: one pass over the image instead of two.
    Result<Raster> img = readFeatureImageStraight(path);
    if (!img) {
        warnings_.push_back(img.error());
        return;
    }
    for (const Blit& b : layerBlits(layer, p_.slots, img->width(), img->height()))
        blendStraight(c_.offscreen, b.dst, *img, b.src);
}

void Compositor::xiushi_hecheng() {
    const Raster& rgb = c_.PicRGB.persistent;
    const Raster& a = c_.PicA.persistent;
    if (rgb.width() != a.width() || rgb.height() != a.height() || rgb.isNull())
        return;
    // Usually the layer is empty: one quick scan of the opacity saves the blend.
    Pixel any = 0;
    const Pixel* m = a.data();
    for (std::size_t i = 0, n = a.pixelCount(); i < n; ++i)
        any |= m[i];
    if ((any & 0x00FF0000u) == 0)
        return;
    Raster& dst = c_.offscreen;
    const int w = std::min(rgb.width(), dst.width()), h = std::min(rgb.height(), dst.height());
    for (int y = 0; y < h; ++y) {
        const Pixel* c = rgb.row(y);
        const Pixel* m = a.row(y);
        Pixel* d = dst.row(y);
        for (int x = 0; x < w; ++x) {
            const Pixel alpha = pixelR(m[x]);
            if (alpha == 0) // most of the layer is empty
                continue;
            // colour premultiplied by the opacity from PicA's red channel, then source-over
            d[x] = blendOver(premultiply((c[x] & 0x00FFFFFFu) | (alpha << 24)), d[x]);
        }
    }
}

void Compositor::show() {
    copyAll(c_.Pichuaban.working, c_.offscreen);
    copyAll(c_.Pichuaban1.working, c_.offscreen);
    c_.Pichuaban.commit();
}

void Compositor::chooseEyes() {
    if (p_.yjBoth) {
        if (chooser_.yjz_name())
            p_.slots.yjyname = p_.slots.yjzname;
    } else if (p_.yjLeft) {
        chooser_.yjz_name();
    } else {
        chooser_.yjy_name();
    }
    if (!chooser_.lastMessage().empty())
        warnings_.push_back(chooser_.lastMessage());
}

void Compositor::drawOrder(const LayerOrder& order, Category redraw, bool randomFaces) {
    for (Layer layer : order) {
        const Category cat = categoryOf(layer);
        const bool fresh = (cat != Category::None && cat == redraw) ||
                           (randomFaces && cat != Category::None &&
                            categoryInfo(cat).keepIndex >= 0 && !p_.keeps(cat));
        if (fresh && layer != Layer::RightEye) {
            if (cat == Category::Eyes) {
                chooseEyes();
            } else {
                chooser_.choose(choiceFor(cat));
                if (!chooser_.lastMessage().empty())
                    warnings_.push_back(chooser_.lastMessage());
            }
        }
        drawLayer(layer);
    }
    show();
}

void Compositor::composeManual() {
    drawOrder(manualOrder(), Category::None, false);
}

void Compositor::composeRandom() {
    drawOrder(automaticOrder(), Category::None, true);
}

void Compositor::composeRedraw(Category c) {
    drawOrder(redrawOrder(), c, false);
}

} // namespace km
