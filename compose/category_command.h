#pragma once
// The twelve category buttons of the main window: a left click opens the browser on the
// category, or draws a new random image when the category is already current; a right click
// puts the category's default image in and keeps it out of automatic portraits.
#include <string>

#include "compose/adjust.h"
#include "compose/app_folder.h"
#include "compose/compose_actions.h"
#include "compose/portrait.h"
#include "platform/result.h"

namespace km {

// What only the main window can do for a category button.
class CategoryButtonHost {
  public:
    virtual ~CategoryButtonHost() = default;
    virtual void positionSliders(const SliderValues& values) = 0;
    // Shows c's highlight image and hides the other eleven.
    virtual void showCategoryHighlight(Category c) = 0;
    // Opens the browser window on c (closing an open one first).
    virtual void openBrowser(Category c) = 0;
    // The browser window, created hidden when it does not exist: side frames and reset caption.
    virtual void setUpBrowserWindow(Category c) = 0;
    // The keep check boxes should show the portrait's keep flags again.
    virtual void keepFlagsChanged() = 0;
};

// The default image path of a category for the right button. Fails when the library has no
// default image for it.
Result<std::string> defaultImagePath(const AppFolder& app, const Portrait& p, Category c);
// Puts the default image into c's slot (eyes: both). On failure the slot keeps its image.
Status setDefaultImage(const AppFolder& app, Portrait& p, Category c);

// Whether a right click also highlights the category and makes it current.
bool rightClickMakesCurrent(Category c);

// The release of a category button. Returns the first failure; the other steps still run.
Status categoryButtonRelease(const AppFolder& app, Portrait& p, ComposeActions& actions,
                             CategoryButtonHost& host, Category c, bool rightButton);

} // namespace km
