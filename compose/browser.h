#pragma once
// The library browser without its window: which tabs and letters a category opens with, how a
// tab re-filters, the listing in descending name order, paging six thumbnails at a time, the
// thumbnail geometry, picking and the side options.
#include <string>
#include <string_view>
#include <vector>

#include "compose/app_folder.h"
#include "compose/portrait.h"
#include "platform/raster.h"
#include "platform/result.h"

namespace km {

constexpr int kThumbnailsPerPage = 6;

struct BrowserTabs {
    std::vector<std::string_view> captions;
    int tabsPerRow; // 5 for the strip's own layout of ten tabs
};
// The tab captions a category opens with.
const BrowserTabs& browserTabs(Category c);

// The first filter letters of the opening.
void setOpeningFilters(Category c, Filters& f);
// The letters a tab sets while the pointer moves over the tab strip. A tab outside the
// category's list changes nothing.
void setTabFilters(Category c, int tab, Filters& f);
// The wildcard pattern after the folder, from the current letters, as the tab strip builds it.
std::string browserNamePattern(Category c, const Filters& f);
// The same as the opening builds it: the eyes' pattern then starts with the shape letter.
std::string browserOpeningPattern(Category c, const Filters& f);

// Descending order, byte by byte, letter case significant (the greatest name first).
void sortDescending(std::vector<std::string>& entries);

// "共" + (count \ 6 + 1) + "页" and "第" + page + "页".
std::string pageCountLabel(int count);
std::string pageLabel(int page);

// The browser state and its paging. A count that is a multiple of six ends on an empty page.
class Browser {
  public:
    enum class Page { None, Full, Last };

    // Opening on a category: tkCategory, folder, first letters, pattern, listing, page 1.
    void open(const AppFolder& app, Portrait& p, Category c);
    // The tab strip's re-filter: page 1, the tab's letters, folder and pattern rebuilt, listing.
    void refilter(const AppFolder& app, Portrait& p, int tab);
    // tk_paixu: lists tkFolder for the pattern, sorts, and sets up the first page.
    void tk_paixu();

    // "下一页" and "上一页"; false (and nothing changes) while the button is disabled.
    bool next();
    bool previous();

    Category category() const { return category_; }
    const std::string& tkFolder() const { return tkFolder_; }
    const std::string& namePattern() const { return namePattern_; }
    std::string tkPattern() const { return tkFolder_ + namePattern_; }
    const std::vector<std::string>& tkList() const { return tkList_; }
    int tkCount() const { return int(tkList_.size()); }
    int tkFirst() const { return tkFirst_; }
    int tkPage() const { return tkPage_; }
    int tkLastPageCount() const { return tkLastPageCount_; }
    bool previousEnabled() const { return previousEnabled_; }
    bool nextEnabled() const { return nextEnabled_; }
    // The kind of page drawn last: six thumbnails, or the last page's tkLastPageCount.
    Page page() const { return page_; }
    int thumbnailsOnPage() const;
    // The full path shown in slot i (0..5) of the current page, or empty for an empty slot.
    std::string entryAt(int slot) const;

  private:
    void resetPaging();
    void setPattern(const AppFolder& app, const Portrait& p);

    Category category_ = Category::None;
    std::string tkFolder_;
    std::string namePattern_;
    std::vector<std::string> tkList_;
    int tkFirst_ = 0;
    int tkPage_ = 1;
    int tkLastPageCount_ = 0;
    bool previousEnabled_ = false;
    bool nextEnabled_ = true;
    Page page_ = Page::None;
};

// Which buffer a category's thumbnails use: PicTK (100 x 100) or the wide PicTK1 (160 x 47).
bool usesWideThumbnails(Category c);
constexpr int kSquareThumb = 100;
constexpr int kWideThumbWidth = 160;
constexpr int kWideThumbHeight = 47;
// Where an image of W x H lands in the buffer.
Rect thumbnailRect(Category c, int W, int H);
// The buffer for one thumbnail: white, with the premultiplied image blended at its rectangle.
Raster renderThumbnail(Category c, const Raster& premultiplied);
Result<Raster> loadThumbnail(Category c, const std::string& path);

// Picking: stores the path in the category's slot (eyes by the side flags). Returns false when
// nothing is stored (no category, or no path).
bool pickImage(Portrait& p, Category c, const std::string& path);

// Side options. "双眼" and "双眉" also zero the eight adjustments of their feature and need a
// recomposition; the one-side options change only the flags.
void chooseBothEyes(Portrait& p);
void chooseLeftEye(Portrait& p);
void chooseRightEye(Portrait& p);
void chooseBothEyebrows(Portrait& p);
void chooseLeftEyebrow(Portrait& p);
void chooseRightEyebrow(Portrait& p);

} // namespace km
