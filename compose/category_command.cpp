/*
 * Finds each category's default image and applies it on a right click. It also routes a category
 * button's release to slider placement, highlighting, the browser, a redraw, a snapshot and the
 * keep flags, through the ComposeActions and CategoryButtonHost interfaces. Defaults are the first
 * file matching "000.*" in the category's folder, except for Hair and the four small accessories,
 * which use the application's empty image. The portrait's current category decides whether a left
 * click opens the browser or redraws.
 */
#include "compose/category_command.h"

#include "platform/dirlist.h"

namespace km {

namespace {

// The default image's name is looked up in lookIn and stored below storeIn.
Result<std::string> firstDefault(const AppFolder& app, std::string_view lookIn,
                                 std::string_view storeIn) {
    // The matched file name is joined to storeIn's folder, not lookIn's. For example, a woman's
    // face found in "lianxingw" is stored under "lianxing". The stored path is not checked against
    // that folder.
    if (auto name = firstMatch(app.folder(lookIn), "000.*"))
        return app.folder(storeIn) + *name;
    return Error{"没有默认图像：" + app.folder(lookIn) + "000.*"};
}

} // namespace

Result<std::string> defaultImagePath(const AppFolder& app, const Portrait& p, Category c) {
    const CategoryInfo& info = categoryInfo(c);
    switch (c) {
    case Category::Hair:
    case Category::Hat:
    case Category::Glasses:
    case Category::Earrings:
    case Category::Necklace:
        return app.emptyImage();
    case Category::Face:
    case Category::Eyebrows:
    case Category::Eyes:
    case Category::Mouth:
        return firstDefault(app, p.woman ? info.womanFolder : info.folder, info.folder);
    case Category::Nose:
    case Category::Beard:
    case Category::Clothing:
        return firstDefault(app, info.folder, info.folder);
    default:
        return Error{"没有这个类别"};
    }
}

Status setDefaultImage(const AppFolder& app, Portrait& p, Category c) {
    Result<std::string> path = defaultImagePath(app, p, c);
    if (!path)
        return Status::failure(path.error());
    Slots& s = p.slots;
    switch (c) {
    case Category::Hair:
        s.faxingname = *path;
        break;
    case Category::Face:
        s.lianxingname = *path;
        break;
    case Category::Eyebrows:
        s.meimaoxingname = *path;
        break;
    case Category::Eyes:
        // Both eye slots get the same default, whatever the side flags are.
        s.yjzname = s.yjyname = *path;
        break;
    case Category::Nose:
        s.biziname = *path;
        break;
    case Category::Beard:
        s.huziname = *path;
        break;
    case Category::Mouth:
        s.zuixingname = *path;
        break;
    case Category::Hat:
        s.maoziname = *path;
        break;
    case Category::Glasses:
        s.yanjingname = *path;
        break;
    case Category::Earrings:
        s.erhuanname = *path;
        break;
    case Category::Necklace:
        s.xianglianname = *path;
        break;
    case Category::Clothing:
        s.fuzhuangname = *path;
        break;
    default:
        break;
    }
    return Status::success();
}

bool rightClickMakesCurrent(Category c) {
    return c == Category::Face || c == Category::Eyebrows || c == Category::Eyes ||
           c == Category::Nose || c == Category::Mouth;
}

Status categoryButtonRelease(const AppFolder& app, Portrait& p, ComposeActions& actions,
                             CategoryButtonHost& host, Category c, bool rightButton) {
    if (c == Category::None)
        return Status::success();
    Status result;
    // The hair's sliders are positioned on the left button only.
    if (!rightButton || c != Category::Hair)
        host.positionSliders(sliderPositions(p.slots, c));
    if (rightButton) {
        const bool makeCurrent = rightClickMakesCurrent(c);
        if (makeCurrent)
            host.showCategoryHighlight(c);
        // The recomposition and snapshot run even when no default was found, so the slot's old
        // image is drawn again. result keeps that failure; otherwise it takes the snapshot's
        // status.
        result = setDefaultImage(app, p, c);
        actions.recompose();
        Status snap = actions.snapshot();
        if (result)
            result = snap;
        // A default chosen by hand survives automatic portraits.
        const int keep = categoryInfo(c).keepIndex;
        // Hat, glasses, earrings, necklace and clothing have keepIndex -1, so a right click on
        // them sets no keep flag.
        if (keep >= 0) {
            p.keep[std::size_t(keep)] = true;
            host.keepFlagsChanged();
        }
        // For Hair, Beard and the accessories, a right click leaves p.current as it was.
        if (makeCurrent)
            p.current = c;
    } else {
        host.showCategoryHighlight(c);
        // p.current is tested before it is assigned. That test is what tells a second left click
        // on the same category (a redraw) from a first one (open the browser).
        if (p.current == c)
            result = actions.redraw(c);
        else
            host.openBrowser(c);
        p.current = c;
    }
    // Runs for both buttons, whether or not an earlier step failed.
    host.setUpBrowserWindow(c);
    return result;
}

} // namespace km
