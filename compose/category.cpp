/*
 * Keeps one fixed table of per-category facts, indexed by the enum's numeric value, and a fixed
 * list of the twelve real categories in enum order. A lookup by any code outside the table falls
 * back to the None row, which has empty strings and keepIndex -1.
 */
#include "compose/category.h"

namespace km {

namespace {

// Row i must describe Category(i), because categoryInfo indexes by the enum value. Only Hair
// through Mouth have a keepIndex (0..6). Nose, Beard and the five accessories have no woman
// folder.
const std::array<CategoryInfo, kCategoryCount + 1> kInfo{{
    {Category::None, "", "", "", "", "", -1},
    {Category::Hair, "faxing", "faxing", "faxingw", "发型复位", "ImgFx", 0},
    {Category::Face, "lianxing", "lianxing", "lianxingw", "脸型复位", "Imglx", 1},
    {Category::Eyebrows, "meimao", "meimao", "meimaow", "眉毛复位", "Imgmm", 2},
    {Category::Eyes, "yj", "yanjin", "yanjinw", "眼睛复位", "Imgyj", 3},
    {Category::Nose, "bizi", "bizi", "", "鼻子复位", "Imgbz", 4},
    {Category::Beard, "huzi", "huzi", "", "胡子复位", "Imghz", 5},
    {Category::Mouth, "zuixing", "zuixing", "zuixingw", "嘴型复位", "Imgzx", 6},
    {Category::Hat, "maozi", "maozi", "", "帽子复位", "Imgmz", -1},
    {Category::Glasses, "yanjing", "yanjing", "", "眼镜复位", "Imgyanjing", -1},
    {Category::Earrings, "erhuan", "erhuan", "", "耳环复位", "Imgeh", -1},
    {Category::Necklace, "xianglian", "xianglian", "", "项链复位", "Imgxl", -1},
    {Category::Clothing, "fuzhuang", "fuzhuang", "", "服装复位", "Imgfz", -1},
}};

} // namespace

const CategoryInfo& categoryInfo(Category c) {
    // For example, Category(13) is past the table's last index, so it returns row 0, the None row.
    const auto i = std::size_t(c);
    return i < kInfo.size() ? kInfo[i] : kInfo[0];
}

const std::array<Category, kCategoryCount>& allCategories() {
    static const std::array<Category, kCategoryCount> all{
        Category::Hair,    Category::Face,     Category::Eyebrows, Category::Eyes,
        Category::Nose,    Category::Beard,    Category::Mouth,    Category::Hat,
        Category::Glasses, Category::Earrings, Category::Necklace, Category::Clothing};
    return all;
}

} // namespace km
