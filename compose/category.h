#pragma once
// The twelve feature categories and their fixed per-category facts.
#include <array>
#include <cstdint>
#include <string_view>

namespace km {

enum class Category : std::uint8_t {
    None = 0,
    Hair = 1,
    Face = 2,
    Eyebrows = 3,
    Eyes = 4,
    Nose = 5,
    Beard = 6,
    Mouth = 7,
    Hat = 8,
    Glasses = 9,
    Earrings = 10,
    Necklace = 11,
    Clothing = 12,
};

constexpr int kCategoryCount = 12;
constexpr int kCanvasWidth = 380;
constexpr int kCanvasHeight = 480;

struct CategoryInfo {
    Category code;
    std::string_view prefix;       // "faxing", "lianxing", ...
    std::string_view folder;       // "faxing" (below the application folder)
    std::string_view womanFolder;  // "faxingw", or empty
    std::string_view resetCaption; // "发型复位", ...
    std::string_view button;       // "ImgFx", ...
    int keepIndex;                 // Check1 index, or -1
};

const CategoryInfo& categoryInfo(Category c);
inline const CategoryInfo& categoryInfo(int code) {
    return categoryInfo(Category(code));
}
const std::array<Category, kCategoryCount>& allCategories();

} // namespace km
