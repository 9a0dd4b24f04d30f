#pragma once
// Recomposition: background, then every layer in one of three orders, then show.
#include <array>
#include <string>
#include <vector>

#include "compose/app_folder.h"
#include "compose/layer_cache.h"
#include "compose/layers.h"
#include "compose/portrait.h"
#include "compose/random_choice.h"
#include "platform/random.h"

namespace km {

using LayerOrder = std::array<Layer, 14>; // 13 layer procedures, eyes counted as two
const LayerOrder& manualOrder();          // huaban_hecheng1
const LayerOrder& redrawOrder();          // the seven re-draws and accessory re-draws
const LayerOrder& automaticOrder();       // huaban_hecheng

class Compositor {
  public:
    Compositor(const AppFolder& app, Portrait& portrait, Canvas& canvas, Random& rng);

    // One layer procedure onto the off-screen composite. The face layer first copies the
    // background over the whole composite. A layer whose file cannot be read is left out and
    // named in warnings().
    void drawLayer(Layer layer);
    // xiushi_hecheng: PicRGB premultiplied by PicA's red channel, blended at (0, 0).
    void xiushi_hecheng();

    // Clear the visible canvases, draw the layers in order, show.
    void composeManual(); // huaban_hecheng1 without the sketch
    // huaban_hecheng without the sketch: fresh random choices for the face categories whose
    // keep flag is clear.
    void composeRandom();
    // The one-category re-draw body: re-draw order, the category's random choice just before
    // its layer (eyes by side flags), show. Works for all twelve categories.
    void composeRedraw(Category c);

    // Copy the composite to Pichuaban and Pichuaban1, commit Pichuaban.
    void show();

    // Eyes: yjBoth -> yjz_name then yjyname := yjzname; yjLeft -> yjz_name; else yjy_name.
    void chooseEyes();

    const std::vector<std::string>& warnings() const { return warnings_; }
    void clearWarnings() { warnings_.clear(); }

    RandomChooser& chooser() { return chooser_; }
    // The feature images kept between recompositions (for measurements and tests).
    LayerCache& layerCache() { return cache_; }

  private:
    void drawOrder(const LayerOrder& order, Category redraw, bool randomFaces);

    const AppFolder& app_;
    Portrait& p_;
    Canvas& c_;
    RandomChooser chooser_;
    std::vector<std::string> warnings_;
    LayerCache cache_;
    // The decoration layer premultiplied, for the content ids of PicRGB and PicA it was made
    // from; null when PicA is empty.
    std::uint64_t decorationRgbId_ = 0, decorationOpacityId_ = 0;
    std::shared_ptr<const SpannedRaster> decoration_;
};

} // namespace km
