#pragma once
// The per-layer geometry: where each feature image lands on the canvas and how large.
#include <vector>

#include "compose/portrait.h"
#include "platform/raster.h"

namespace km {

enum class Layer {
    Face,        // lianxing_hecheng
    Hair,        // faxing_hecheng
    Eyebrows,    // meimao_hecheng (two blends)
    LeftEye,     // yjz_hecheng
    RightEye,    // yjy_hecheng
    Nose,        // bizi_hecheng
    Mouth,       // zuixing_hecheng
    Beard,       // huzi_hecheng
    Glasses,     // yanjing_hecheng
    Hat,         // maozi_hecheng
    Earrings,    // erhuan_hecheng (two blends)
    Necklace,    // xianglian_hecheng
    Clothing,    // fuzhuang_hecheng
    Decorations, // xiushi_hecheng
};

struct Blit {
    Rect src; // in image coordinates (top-left origin)
    Rect dst; // on the canvas
    bool operator==(const Blit&) const = default;
};

// The blends of one layer for an image of w x h pixels (empty for Decorations).
std::vector<Blit> layerBlits(Layer layer, const Slots& s, int w, int h);

// The slot path a layer reads (empty for Decorations).
const std::string& layerImagePath(Layer layer, const Slots& s);

// R(x): round to nearest, ties to even.
int roundEven(double x);

} // namespace km
