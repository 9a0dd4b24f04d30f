#pragma once
// The portrait store "ziyuan/qelvix.ini": the initial template "hx" and quick slots hx1..hx10,
// and template files (".mb") with their companions.
#include <string>

#include "compose/app_folder.h"
#include "compose/portrait.h"
#include "platform/result.h"

namespace km {

// linshi_bchx: writes "woman" and the 62 keys (file names only) into section, then saves
// PicRGB and PicA as BMP beside the store ("hxN.mmp", "hxNp.mmp"). The store is written once
// through a temporary file.
Status writeQuickSlot(const AppFolder& app, const std::string& section, const Portrait& p,
                      const Canvas& c);

// linshi_dchx without the recomposition and snapshot: reads "woman" (and the beard keep flag
// and filter that follow from it), the slots, and the two decoration pictures. A missing
// decoration picture leaves the layer empty. Fails, changing nothing, when the section is
// missing.
Status readQuickSlot(const AppFolder& app, const std::string& section, Portrait& p, Canvas& c);
// The same; warning receives what the load had to replace (a missing or unreadable decoration
// picture, which leaves the layer empty), one line each, or empty.
Status readQuickSlot(const AppFolder& app, const std::string& section, Portrait& p, Canvas& c,
                     std::string& warning);

// Whether quick slot section (e.g. "hx4") holds a saved portrait; an unreadable store counts
// as holding one, so a save over it is never silent.
bool quickSlotHoldsPortrait(const AppFolder& app, const std::string& section);

// CHUSHI_MOBAN: section "hx" into the slots from the men's folders, background and decoration
// pictures emptied. woman is neither read nor changed.
Status loadInitialTemplate(const AppFolder& app, Portrait& p, Canvas& c);

// Opening a template file: section "hx" with full paths, companions F+"b" (PicRGB) and F+"p"
// (PicA) when present (otherwise the layer is emptied). woman is not read. Fails, changing
// nothing, when the file or its section "hx" is missing.
Status readTemplateFile(const AppFolder& app, const std::string& path, Portrait& p, Canvas& c);
Status readTemplateFile(const AppFolder& app, const std::string& path, Portrait& p, Canvas& c,
                        std::string& warning);

// Saving a template file: "hx" with "woman" and the 62 keys (full paths) in path, the canvas
// preview in path+"t", PicRGB in path+"b" and PicA in path+"p". A failure leaves the old files.
Status writeTemplateFile(const std::string& path, const Portrait& p, const Canvas& c);

// Loads PicRGB and PicA from two BMP pictures of 380 x 480; when either is missing or
// unreadable the layer is emptied and warning names the file (one line each), else it is empty.
void loadDecorationPictures(const std::string& rgbPath, const std::string& alphaPath, Canvas& c,
                            std::string& warning);

} // namespace km
