/*
 * Drives the feature browser: tab tables and per-tab filter letters build a file-name pattern, and
 * Browser lists the matching files of the category folder, sorts them descending and pages through
 * them kThumbnailsPerPage at a time. open() records the category in the portrait and applies the
 * opening filters, refilter() applies one tab's letters, and both end in tk_paixu(), which
 * rebuilds the list and the paging state that next(), previous() and entryAt() read. Thumbnails
 * are drawn into white buffers of a fixed size, and pickImage stores a chosen path into the
 * category's slot, eyes following the side flags.
 */
#include "compose/browser.h"

#include <algorithm>
#include <functional>

#include "compose/feature_image.h"
#include "compose/layers.h"
#include "platform/blend.h"
#include "platform/dirlist.h"

namespace km {

namespace {

// Returned for categories outside the switch: no tab labels.
const BrowserTabs kNoTabs{{}, 5};

const BrowserTabs& tabsOf(Category c) {
    // Function-local statics are built on the first call and returned by reference, so the
    // reference stays valid for the whole run.
    static const BrowserTabs hair{
        {"自然式", "寸头", "分头", "背头", "乱发", "一边倒", "卷发", "长发", "时尚发", "秃白发"},
        5};
    static const BrowserTabs face{
        {"椭圆脸", "方脸", "圆脸", "长脸", "尖脸", "瘦脸", "胖脸", "甲字脸", "菱形脸", "自添加"},
        5};
    static const BrowserTabs brows{
        {"上扬眉", "一字眉", "八字眉", "淡眉毛", "浓眉毛", "弯眉", "细眉", "短眉毛", "特殊眉"}, 5};
    static const BrowserTabs eyes{{"常见眼", "单眼皮", "双眼皮", "三角眼", "圆眼", "细长眼",
                                   "下垂眼", "丹凤眼", "凹眼", "凸眼", "小眼睛", "特殊眼"},
                                  6};
    static const BrowserTabs nose{{"普通鼻", "扁鼻子", "尖鼻子", "朝天鼻", "鹰勾鼻", "蒜头鼻",
                                   "宽鼻子", "小鼻头", "露孔鼻", "特殊鼻"},
                                  5};
    static const BrowserTabs beard{
        {"一字胡", "八字胡", "淡胡子", "络腮胡", "山羊胡", "花白胡", "一点胡"}, 5};
    static const BrowserTabs mouth{{"常见嘴", "厚嘴唇", "薄嘴唇", "薄厚嘴", "上翘嘴", "下撇嘴",
                                    "凸嘴", "凹嘴", "露齿嘴", "小嘴"},
                                   5};
    static const BrowserTabs hat{{"帽子"}, 5};
    static const BrowserTabs glasses{{"近视镜", "太阳镜"}, 5};
    static const BrowserTabs earrings{{"耳环"}, 5};
    static const BrowserTabs necklace{{"项链"}, 5};
    static const BrowserTabs clothing{{"男装", "女装"}, 5};
    switch (c) {
    case Category::Hair:
        return hair;
    case Category::Face:
        return face;
    case Category::Eyebrows:
        return brows;
    case Category::Eyes:
        return eyes;
    case Category::Nose:
        return nose;
    case Category::Beard:
        return beard;
    case Category::Mouth:
        return mouth;
    case Category::Hat:
        return hat;
    case Category::Glasses:
        return glasses;
    case Category::Earrings:
        return earrings;
    case Category::Necklace:
        return necklace;
    case Category::Clothing:
        return clothing;
    default:
        return kNoTabs;
    }
}

// The letter of tab i, or 0 where the tab sets no plain letter.
char tabLetter(std::string_view letters, int tab) {
    // Negative or past-the-end tabs give 0, which setTabFilters treats as leaving the filter
    // alone.
    return tab >= 0 && tab < int(letters.size()) ? letters[std::size_t(tab)] : 0;
}

} // namespace

const BrowserTabs& browserTabs(Category c) {
    return tabsOf(c);
}

// Called by open() before the first listing. Hair starts on type "z" with no length filter,
// eyebrows drop an "e" density filter but keep "n", and hat, earrings and necklace get no filter.
void setOpeningFilters(Category c, Filters& f) {
    switch (c) {
    case Category::Hair:
        f.faxingFilter2 = "z";
        f.faxingFilter1.clear();
        break;
    case Category::Face:
        f.lianxingFilter1 = "o";
        break;
    case Category::Eyebrows:
        f.meimaoFilter1 = "s";
        if (f.meimaoFilter2 == "e")
            f.meimaoFilter2.clear();
        break;
    case Category::Eyes:
        f.yjFilter1 = "c";
        break;
    case Category::Nose:
        f.biziFilter1 = "c";
        break;
    case Category::Beard:
        f.huziFilter1 = "y";
        break;
    case Category::Mouth:
        f.zuixingFilter1 = "c";
        break;
    case Category::Glasses:
        f.yanjingFilter1 = "j";
        break;
    case Category::Clothing:
        f.fuzhuangFilter1 = "m";
        break;
    default:
        break;
    }
}

void setTabFilters(Category c, int tab, Filters& f) {
    // One letter per tab index; '-' marks a tab with its own rule below.
    auto set = [&](std::string_view letters, std::string& target) {
        // The letter at index tab replaces target; 0 (no such tab) and '-' leave it as it was. The
        // letter is returned so a case can tell whether the tab set a plain letter: hair tab 1
        // gives 'c'.
        const char l = tabLetter(letters, tab);
        if (l != 0 && l != '-')
            target = std::string(1, l);
        return l;
    };
    switch (c) {
    case Category::Hair:
        if (tab == 7) { // "长发" selects by length, not by type
            f.faxingFilter2.clear();
            f.faxingFilter1 = "n";
        } else if (set("zcfblyj-ho", f.faxingFilter2) != 0) {
            f.faxingFilter1.clear();
        }
        break;
    case Category::Face:
        // Tab 9 lies past the letter string below; it sets "z" and clears the second face filter.
        if (tab == 9) {
            f.lianxingFilter1 = "z";
            f.lianxingFilter2.clear();
        } else {
            set("ofycjspvl", f.lianxingFilter1);
        }
        break;
    case Category::Eyebrows:
        if (tab >= 0 && tab <= 2) {
            set("syb", f.meimaoFilter1);
            if (f.meimaoFilter2 == "e")
                f.meimaoFilter2.clear();
        } else if (tab == 3 || tab == 4) { // density tabs
            f.meimaoFilter1.clear();
            f.meimaoFilter2 = tab == 3 ? "e" : "n";
        } else if (set("-----wxdo", f.meimaoFilter1) != 0) {
            f.meimaoFilter2.clear();
        }
        break;
    case Category::Eyes:
        set("cpbsyxzdwojf", f.yjFilter1);
        break;
    case Category::Nose:
        set("cbjPyskxlo", f.biziFilter1);
        break;
    case Category::Beard:
        set("ybdlshr", f.huziFilter1);
        break;
    case Category::Mouth:
        set("chbpsxowlq", f.zuixingFilter1);
        break;
    case Category::Glasses:
        set("jm", f.yanjingFilter1);
        break;
    case Category::Clothing:
        set("mw", f.fuzhuangFilter1);
        break;
    default:
        break;
    }
}

// An empty filter leaves its two stars side by side: hair with faxingFilter2 "c" and no length
// filter gives "c**".
std::string browserNamePattern(Category c, const Filters& f) {
    switch (c) {
    case Category::Hair:
        return f.faxingFilter2 + "*" + f.faxingFilter1 + "*";
    case Category::Face:
        return f.lianxingFilter1 + "*" + f.lianxingFilter2 + "*";
    case Category::Eyebrows:
        return f.meimaoFilter1 + "*" + f.meimaoFilter2 + "*";
    case Category::Eyes:
        return "*" + f.yjFilter1 + "*" + f.yjFilter2 + "*";
    case Category::Nose:
        return f.biziFilter1 + "*";
    case Category::Beard:
        return "*" + f.huziFilter1 + "*";
    // The shape and age codes stand side by side at the start of a mouth file's name.
    case Category::Mouth:
        return f.zuixingFilter1 + f.zuixingFilter2 + "*";
    case Category::Glasses:
        return "*" + f.yanjingFilter1 + "*";
    case Category::Clothing:
        return f.fuzhuangFilter1 + "*";
    default:
        return "*";
    }
}

std::string browserOpeningPattern(Category c, const Filters& f) {
    // Only eyes differ on opening: the pattern lacks the leading star, so yjFilter1 "c" with an
    // empty yjFilter2 gives "c**", where tab patterns give "*c**".
    if (c == Category::Eyes)
        return f.yjFilter1 + "*" + f.yjFilter2 + "*";
    return browserNamePattern(c, f);
}

void sortDescending(std::vector<std::string>& entries) {
    // std::string compares as unsigned bytes, which is the code-unit order for these names.
    std::stable_sort(entries.begin(), entries.end(), std::greater<>());
}

std::string pageCountLabel(int count) {
    return "共" + std::to_string(count / kThumbnailsPerPage + 1) + "页";
}

std::string pageLabel(int page) {
    return "第" + std::to_string(page) + "页";
}

void Browser::resetPaging() {
    // Back to the first page with previous disabled; the next button and the page state are left
    // for tk_paixu and next() to set.
    tkFirst_ = 0;
    tkPage_ = 1;
    previousEnabled_ = false;
}

void Browser::setPattern(const AppFolder& app, const Portrait& p) {
    // Uses the tab pattern, never the eye opening pattern, and reads the folder again so the
    // current woman flag applies.
    tkFolder_ = app.categoryFolder(category_, p.woman);
    namePattern_ = browserNamePattern(category_, p.filters);
}

void Browser::open(const AppFolder& app, Portrait& p, Category c) {
    category_ = c;
    // releaseSlider switches on p.tkCategory, so opening a category also decides which fields the
    // sliders drive.
    p.tkCategory = std::uint8_t(c);
    setOpeningFilters(c, p.filters);
    tkFolder_ = app.categoryFolder(c, p.woman);
    namePattern_ = browserOpeningPattern(c, p.filters);
    tk_paixu();
}

void Browser::refilter(const AppFolder& app, Portrait& p, int tab) {
    resetPaging();
    setTabFilters(category_, tab, p.filters);
    // Hat, earrings and necklace have one tab that keeps the pattern as opened.
    if (category_ != Category::Hat && category_ != Category::Earrings &&
        category_ != Category::Necklace)
        setPattern(app, p);
    // tk_paixu resets paging again and rebuilds the list from the pattern, kept or new.
    tk_paixu();
}

void Browser::tk_paixu() {
    resetPaging();
    tkList_.clear();
    for (const std::string& name : listFiles(tkFolder_, namePattern_))
        tkList_.push_back(tkFolder_ + name);
    sortDescending(tkList_);
    // Fewer entries than a page make the first page the last; otherwise the first page is full and
    // next() decides when the last one is reached.
    if (tkCount() < kThumbnailsPerPage) {
        tkLastPageCount_ = tkCount();
        nextEnabled_ = false;
        page_ = Page::Last;
    } else {
        nextEnabled_ = true;
        page_ = Page::Full;
    }
}

bool Browser::next() {
    // Refuses when the next button is disabled or no page has been set.
    if (!nextEnabled_ || page_ == Page::None)
        return false;
    ++tkPage_;
    previousEnabled_ = true;
    const int f = tkFirst_;
    tkFirst_ = f + kThumbnailsPerPage;
    // f is the first entry of the page being left, so the new page is full only if a whole page
    // follows it. With pages of N and 2N + 3 entries, the first call shows entries N to 2N - 1 as
    // full, and for N above 3 the second shows the last page with 3 entries.
    if (f + 2 * kThumbnailsPerPage <= tkCount()) {
        page_ = Page::Full;
    } else {
        nextEnabled_ = false;
        tkLastPageCount_ = tkCount() % kThumbnailsPerPage;
        page_ = Page::Last;
    }
    return true;
}

bool Browser::previous() {
    // Refuses on the first page; landing back on entry 0 disables previous again.
    if (!previousEnabled_ || tkFirst_ < kThumbnailsPerPage)
        return false;
    --tkPage_;
    nextEnabled_ = true;
    const int f = tkFirst_;
    tkFirst_ = f - kThumbnailsPerPage;
    if (f == kThumbnailsPerPage)
        previousEnabled_ = false;
    // Every page before the last is full, so going back always shows a full page.
    page_ = Page::Full;
    return true;
}

int Browser::thumbnailsOnPage() const {
    switch (page_) {
    case Page::Full:
        return kThumbnailsPerPage;
    case Page::Last:
        return tkLastPageCount_;
    default:
        return 0;
    }
}

std::string Browser::entryAt(int slot) const {
    // Slots past the page's count or past the list give an empty string rather than an error.
    if (slot < 0 || slot >= thumbnailsOnPage())
        return {};
    const int i = tkFirst_ + slot;
    return i < tkCount() ? tkList_[std::size_t(i)] : std::string();
}

bool usesWideThumbnails(Category c) {
    return c == Category::Eyebrows || c == Category::Eyes || c == Category::Glasses;
}

Rect thumbnailRect(Category c, int W, int H) {
    const double w = W, h = H;
    // Most categories fix one side of the box, derive the other from the image's aspect ratio and
    // centre along the derived side; eyebrows and eyes use a fixed rectangle.
    switch (c) {
    case Category::Hair: {
        const int th = roundEven(h / w * 120); // h = R(H / W x 120)
        return {-12, roundEven((90 - th) / 2.0), 120, th};
    }
    case Category::Face: {
        // For a 240 x 330 face d is about 94.5, giving {2, 0, 95, 130}.
        const double d = w * 130 / h;
        return {roundEven((98 - d) / 2), 0, roundEven(d), 130};
    }
    case Category::Eyebrows:
        return {0, 4, 160, 36}; // 36 = R(640 / 18)
    case Category::Eyes:
        return {4, 3, 150, 40};
    case Category::Nose: {
        const double d = w * 80 / h;
        return {roundEven((100 - d) / 2), 10, roundEven(d), 80};
    }
    case Category::Beard: {
        const int th = roundEven(h * 140 / w);
        return {-21, roundEven((95 - th) / 2.0), 140, th};
    }
    case Category::Mouth: {
        const int th = roundEven(h * 98 / w);
        return {0, roundEven((100 - th) / 2.0), 98, th};
    }
    case Category::Hat: {
        const int th = roundEven(h * 120 / w);
        return {-10, roundEven((100 - th) / 2.0), 120, th};
    }
    case Category::Glasses:
        return {12, -2, 130, roundEven(h * 130 / w)};
    case Category::Earrings: {
        const int th = roundEven(h * 80 / w);
        return {9, roundEven((120 - th) / 2.0), 80, th};
    }
    case Category::Necklace:
    case Category::Clothing: {
        const int th = roundEven(h * 100 / w);
        return {0, roundEven((100 - th) / 2.0), 100, th};
    }
    default:
        return {};
    }
}

Raster renderThumbnail(Category c, const Raster& premultiplied) {
    // The buffer starts white, so a null image yields a blank thumbnail of the category's size.
    const bool wide = usesWideThumbnails(c);
    Raster buffer(wide ? kWideThumbWidth : kSquareThumb, wide ? kWideThumbHeight : kSquareThumb,
                  makePixel(255, 255, 255));
    if (!premultiplied.isNull())
        alphaBlend(buffer, thumbnailRect(c, premultiplied.width(), premultiplied.height()),
                   premultiplied, premultiplied.rect());
    return buffer;
}

Result<Raster> loadThumbnail(Category c, const std::string& path) {
    Result<Raster> image = loadFeatureImage(path);
    // A load failure is passed on as the error and no thumbnail is drawn.
    if (!image)
        return Error{image.error()};
    return renderThumbnail(c, *image);
}

bool pickImage(Portrait& p, Category c, const std::string& path) {
    // An empty path picks nothing and leaves the slots unchanged, as does a category outside the
    // switch.
    if (path.empty())
        return false;
    Slots& s = p.slots;
    switch (c) {
    case Category::Hair:
        s.faxingname = path;
        break;
    case Category::Face:
        s.lianxingname = path;
        break;
    case Category::Eyebrows:
        s.meimaoxingname = path;
        break;
    case Category::Eyes:
        // Eyes follow the side flags set by chooseBothEyes, chooseLeftEye and chooseRightEye.
        if (p.yjBoth) {
            s.yjzname = path;
            s.yjyname = path;
        } else if (p.yjLeft) {
            s.yjzname = path;
        } else {
            s.yjyname = path;
        }
        break;
    case Category::Nose:
        s.biziname = path;
        break;
    case Category::Beard:
        s.huziname = path;
        break;
    case Category::Mouth:
        s.zuixingname = path;
        break;
    case Category::Hat:
        s.maoziname = path;
        break;
    case Category::Glasses:
        s.yanjingname = path;
        break;
    case Category::Earrings:
        s.erhuanname = path;
        break;
    case Category::Necklace:
        s.xianglianname = path;
        break;
    case Category::Clothing:
        s.fuzhuangname = path;
        break;
    default:
        return false;
    }
    return true;
}

void chooseBothEyes(Portrait& p) {
    p.yjBoth = true;
    p.yjLeft = false;
    Slots& s = p.slots;
    // Choosing both sides zeroes every eye adjustment, so the two sides start equal before
    // releasePair writes them together; choosing one side keeps the adjustments.
    s.yjWidthz = s.yjWidthy = s.yjheightz = s.yjheighty = 0;
    s.yjleftz = s.yjtopz = s.yjlefty = s.yjtopy = 0;
}

void chooseLeftEye(Portrait& p) {
    p.yjLeft = true;
    p.yjBoth = false;
}

void chooseRightEye(Portrait& p) {
    p.yjLeft = false;
    p.yjBoth = false;
}

void chooseBothEyebrows(Portrait& p) {
    p.mmBoth = true;
    p.mmLeft = false;
    Slots& s = p.slots;
    // As with the eyes, choosing both sides returns every eyebrow adjustment of both sides to 0.
    s.mmWidthz = s.mmWidthy = s.mmheightz = s.mmheighty = 0;
    s.mmleftz = s.mmtopz = s.mmlefty = s.mmtopy = 0;
}

void chooseLeftEyebrow(Portrait& p) {
    p.mmLeft = true;
    p.mmBoth = false;
}

void chooseRightEyebrow(Portrait& p) {
    p.mmLeft = false;
    p.mmBoth = false;
}

} // namespace km
