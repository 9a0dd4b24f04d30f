/*
 * Builds the portrait on the off-screen canvas by drawing fourteen layers in one of three fixed
 * orders, then copies the result into both visible canvases. Each layer's image comes through the
 * layer cache and is blended once for every blit that layerBlits returns. The decorations layer is
 * rebuilt from PicRGB and PicA only when their content ids change. For each layer, drawOrder
 * decides whether the RandomChooser picks a fresh image first. Read failures and chooser messages
 * are collected in warnings() and do not stop the composition.
 */
#include "compose/compositor.h"

#include "compose/feature_image.h"
#include <algorithm>

#include "platform/blend.h"
#include "platform/pixel_rows.h"

namespace km {

// Face comes first in all three orders, since drawing Face resets the composite to the background.
// The orders differ mainly in where nose, necklace and clothing fall relative to the other layers.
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

// Decorations map to None, so they are never chosen fresh and never match a redraw category.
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

// PicRGB's colour with PicA's red channel as its alpha, premultiplied; null when PicA is all
// zero there.
std::shared_ptr<const SpannedRaster> decorationLayer(const Raster& rgb, const Raster& a) {
    const int w = rgb.width();
    Raster layer(w, rgb.height(), Raster::Uninitialized{});
    Pixel any = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const Pixel* __restrict c = rgb.row(y);
        const Pixel* __restrict m = a.row(y);
        Pixel* __restrict d = layer.row(y);
        for (int x = 0; x < w; ++x) {
            // colour from PicRGB, opacity from PicA's red channel, then premultiplied
            d[x] = (c[x] & 0x00FFFFFFu) | ((m[x] & 0x00FF0000u) << 8);
            // any collects every bit of every mask pixel, but only its red bits are tested below.
            // A mask with only green or blue content therefore still yields no layer.
            any |= m[x];
        }
        // Each row is premultiplied in place once all its pixels are assembled.
        premultiplyRow(d, d, std::size_t(w));
    }
    if ((any & 0x00FF0000u) == 0)
        return nullptr;
    return std::make_shared<const SpannedRaster>(SpannedRaster::of(std::move(layer)));
}

// dst := src as copyAll does; rasters of equal size share their pixels until either is written.
void shareOrCopy(Raster& dst, const Raster& src) {
    if (dst.width() == src.width() && dst.height() == src.height())
        dst = src;
    else
        copyAll(dst, src);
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
        shareOrCopy(c_.offscreen, c_.Picbeijing.persistent);

    const std::string& path = layerImagePath(layer, p_.slots);
    Result<std::shared_ptr<const CachedImage>> img = cache_.image(path);
    // Only this layer is skipped; the error text is kept and the remaining layers still draw.
    if (!img) {
        warnings_.push_back(img.error());
        return;
    }
    const CachedImage& image = **img;
    for (const Blit& b : layerBlits(layer, p_.slots, image.width(), image.height()))
        cache_.blend(c_.offscreen, b.dst, image, b.src);
}

void Compositor::xiushi_hecheng() {
    const Raster& rgb = c_.PicRGB.persistent;
    const Raster& a = c_.PicA.persistent;
    // Mismatched sizes or a null PicRGB draw nothing, and the cached layer and ids stay as they
    // were.
    if (rgb.width() != a.width() || rgb.height() != a.height() || rgb.isNull())
        return;
    // Whoever writes PicRGB or PicA gives it a new content id, so the layer is made again
    // exactly when one of them changed (usually it stays empty).
    if (rgb.contentId() != decorationRgbId_ || a.contentId() != decorationOpacityId_) {
        decoration_ = decorationLayer(rgb, a);
        decorationRgbId_ = rgb.contentId();
        decorationOpacityId_ = a.contentId();
    }
    // decoration_ is null when PicA's red channel is zero everywhere, so nothing is blended.
    if (decoration_)
        blendSpanned(c_.offscreen, 0, 0, *decoration_);
}

void Compositor::show() {
    shareOrCopy(c_.Pichuaban.working, c_.offscreen);
    shareOrCopy(c_.Pichuaban1.working, c_.offscreen);
    // Only Pichuaban is committed; Pichuaban1 receives the working copy alone.
    c_.Pichuaban.commit();
}

void Compositor::chooseEyes() {
    // Both sides take precedence over left, and left over right. When yjz_name returns false, the
    // right eye keeps its previous image.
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
        // For example, in random mode Hat has keepIndex -1 and is never fresh, while Eyes with a
        // clear keep flag is. The redraw category is fresh in either mode.
        const bool fresh = (cat != Category::None && cat == redraw) ||
                           (randomFaces && cat != Category::None &&
                            categoryInfo(cat).keepIndex >= 0 && !p_.keeps(cat));
        // The eyes are chosen once per pass, at LeftEye, which comes before RightEye in every
        // order; chooseEyes covers both sides.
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
    // show runs once, after all fourteen layers.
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
