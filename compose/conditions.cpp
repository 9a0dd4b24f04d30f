/*
 * Defines the condition panel's eight tabs and sixteen option groups. A chosen option becomes
 * filter letters, size offsets, or sex and beard state on the portrait, followed by a redraw,
 * recomposition or random recomposition through ComposeActions. Conditions tracks one selected
 * index per group (-1 for none) and an enabled flag per group. Shape groups store their option's
 * letter and redraw only their category. Size groups set fixed offsets and recompose. Sex and age
 * reshape the whole portrait and end with a snapshot.
 */
#include "compose/conditions.h"

#include "platform/dirlist.h"

namespace km {

namespace {

using G = ConditionGroup;

std::string letterOf(const ConditionGroupSpec& def, int index) {
    // index must be in range for def.letters, but choose checks it only against captions. Every
    // lettered group therefore needs exactly one letter per caption, as in "zcfbLyjho" for nine
    // hair types.
    return std::string(1, def.letters[std::size_t(index)]);
}

Result<std::string> firstByBaseName(const AppFolder& app, std::string_view folder,
                                    const std::string& base, const char* what) {
    const std::string dir = app.folder(folder);
    // The result is the folder joined to the first name matching base followed by "*". The error
    // text names the pattern that was searched.
    if (auto name = firstMatch(dir, base + "*"))
        return dir + *name;
    return Error{std::string(what) + "不存在：" + dir + base + "*"};
}

} // namespace

const std::array<std::string_view, 8>& conditionTabs() {
    static const std::array<std::string_view, 8> tabs{"基本", "发型", "脸型", "眉毛",
                                                      "眼睛", "鼻子", "嘴型", "胡须"};
    return tabs;
}

// The order must follow ConditionGroup's numeric values, because conditionGroup indexes this
// vector by the enum. Each entry's small number is the position of its tab in conditionTabs.
const std::vector<ConditionGroupSpec>& conditionGroups() {
    static const std::vector<ConditionGroupSpec> groups{
        {G::Optjiben1, "Optjiben1", 0, "性别", {"男", "女"}, ""},
        {G::Optjiben2, "Optjiben2", 0, "年龄", {"青年", "中年", "老年"}, ""},
        {G::Optfaxing2,
         "Optfaxing2",
         1,
         "具体类型",
         {"自然式", "寸头", "分头", "背头", "乱发", "一边倒发型", "卷发", "时尚发型", "秃发白发"},
         "zcfbLyjho"},
        {G::Optfaxing1, "Optfaxing1", 1, "基本特征", {"短发", "中长发", "长发"}, "emn"},
        {G::Optlianxing1, "Optlianxing1", 2, "基本印象", {"大脸盘", "一般", "小脸盘"}, ""},
        {G::Optlianxing2,
         "Optlianxing2",
         2,
         "具体轮廓",
         {"椭圆型", "方脸型", "圆脸型", "长脸型", "尖脸型", "瘦脸", "胖脸", "甲字脸", "菱形脸"},
         "ofycjSpVl"},
        {G::Optmeimao1, "Optmeimao1", 3, "总体印象", {"浓眉", "普通", "浅淡眉"}, "nme"},
        {G::Optmeimao2,
         "Optmeimao2",
         3,
         "具体形状",
         {"一字眉", "八字眉", "上挑眉", "弯眉", "细眉", "短眉", "特殊眉"},
         "ybswxdo"},
        {G::Optyj1, "Optyj1", 4, "基本印象", {"大眼睛", "一般", "小眼睛"}, ""},
        {G::Optyj2,
         "Optyj2",
         4,
         "具体形状",
         {"常见眼", "单眼皮", "双眼皮", "三角眼", "圆眼", "细长眼", "下垂眼", "丹凤眼", "凹眼",
          "凸眼", "小眼", "特殊眼"},
         "cPbsyxzdWoJf"},
        {G::Optbizi1, "Optbizi1", 5, "基本印象", {"大鼻子", "一般", "小鼻子"}, ""},
        {G::Optbizi2,
         "Optbizi2",
         5,
         "具体形状",
         {"普通鼻", "扁鼻子", "尖鼻头 ", "朝天鼻 ", "鹰勾鼻", "蒜头鼻", "宽鼻头 ", "小鼻头 ",
          "露孔鼻", "特殊鼻"},
         "pbjpySKXlo"},
        {G::Optzuixing1, "Optzuixing1", 6, "基本印象", {"大嘴", "一般", "小嘴"}, ""},
        {G::Optzuixing2,
         "Optzuixing2",
         6,
         "具体形状",
         {"常见嘴", "厚嘴唇", "薄嘴唇", "薄厚嘴", "上翘嘴", "下撇嘴", "凸嘴", "凹嘴或抿嘴",
          "露齿嘴", "小圆嘴"},
         "chbPsxowlq"},
        {G::Opthuzi2,
         "Opthuzi2",
         7,
         "具体形状",
         {"一字胡", "八字胡", "山羊胡", "一点胡", "淡胡子", "络腮胡", "花白胡"},
         "ybsrdlh"},
        {G::Opthuzi1, "Opthuzi1", 7, "基本印象", {"有", "无"}, ""},
    };
    return groups;
}

const ConditionGroupSpec& conditionGroup(ConditionGroup g) {
    return conditionGroups()[std::size_t(g)];
}

Result<std::string> beardlessImage(const AppFolder& app) {
    return firstByBaseName(app, "huzi", "000.", "无胡子图像");
}

Result<std::string> womansClothing(const AppFolder& app) {
    return firstByBaseName(app, "fuzhuang", "w002.", "女装图像");
}

Status makeWoman(const AppFolder& app, Portrait& p) {
    p.woman = true;
    // The beard's keep flag is set before the lookups, so it holds even when no beardless image
    // exists.
    p.keep[std::size_t(categoryInfo(Category::Beard).keepIndex)] = true;
    Result<std::string> beard = beardlessImage(app);
    Result<std::string> clothing = womansClothing(app);
    if (beard)
        p.slots.huziname = *beard;
    if (clothing)
        p.slots.fuzhuangname = *clothing;
    // Both lookups always run, and whatever was found is stored. The beard's failure is reported
    // first; the clothing's failure is reported only when the beard succeeded.
    return !beard ? Status::failure(beard.error())
                  : (!clothing ? Status::failure(clothing.error()) : Status::success());
}

Conditions::Conditions(const AppFolder& app, Portrait& p, ComposeActions& actions)
    : app_(app), p_(p), actions_(actions) {
    // -1 means no option is selected, and every group starts enabled.
    selected_.fill(-1);
    enabled_.fill(true);
}

Status Conditions::fixBeardless() {
    Result<std::string> path = beardlessImage(app_);
    if (!path) // the beard keeps its image; the keep flag still holds it
        return Status::failure(path.error());
    p_.slots.huziname = *path;
    return Status::success();
}

Status Conditions::setBeardPresent(bool present) {
    enable(G::Opthuzi2, present);
    // A present beard clears the keep flag so random portraits may choose beards again, and it
    // drops the shape letter. An absent beard sets the flag and forces the beardless image.
    p_.keep[std::size_t(categoryInfo(Category::Beard).keepIndex)] = !present;
    if (present) {
        p_.filters.huziFilter1.clear();
        return Status::success();
    }
    return fixBeardless();
}

Status Conditions::choose(ConditionGroup g, int index) {
    const ConditionGroupSpec& def = conditionGroup(g);
    // Out-of-range or disabled choices return success and change nothing, not even the selection.
    if (index < 0 || index >= int(def.captions.size()) || !enabled(g))
        return Status::success();
    selected_[std::size_t(g)] = index;
    Filters& f = p_.filters;
    Slots& s = p_.slots;
    // Size options: {big, normal, small} values per field.
    auto size3 = [index](int big, int small) {
        // Index 0 gives the big value, index 2 the small one, and the middle option 0. For
        // example, Optlianxing1 index 2 sets lianxingheight to -20 and lianxingWidth to -15.
        return wrap16(index == 0 ? big : index == 2 ? small : 0);
    };
    switch (g) {
    case G::Optfaxing2: // type and length never restrict together
        f.faxingFilter1 = letterOf(def, index);
        f.faxingFilter2.clear();
        deselect(G::Optfaxing1);
        return actions_.redraw(Category::Hair);
    case G::Optfaxing1:
        f.faxingFilter2 = letterOf(def, index);
        f.faxingFilter1.clear();
        deselect(G::Optfaxing2);
        return actions_.redraw(Category::Hair);
    case G::Optlianxing2:
        f.lianxingFilter1 = letterOf(def, index);
        return actions_.redraw(Category::Face);
    case G::Optmeimao1:
        f.meimaoFilter2 = letterOf(def, index);
        // Light eyebrows clear the shape letter and disable the shape group. Choosing either of
        // the other two re-enables the group but does not restore a shape letter.
        if (index == 2) { // light eyebrows carry no shape of their own
            f.meimaoFilter1.clear();
            deselect(G::Optmeimao2);
            enable(G::Optmeimao2, false);
        } else {
            enable(G::Optmeimao2, true);
        }
        return actions_.redraw(Category::Eyebrows);
    // Shape and overall impression exclude each other in both directions, like the two hair
    // groups.
    case G::Optmeimao2:
        f.meimaoFilter1 = letterOf(def, index);
        f.meimaoFilter2.clear();
        deselect(G::Optmeimao1);
        return actions_.redraw(Category::Eyebrows);
    case G::Optyj2:
        f.yjFilter1 = letterOf(def, index);
        return actions_.redraw(Category::Eyes);
    case G::Optbizi2:
        f.biziFilter1 = letterOf(def, index);
        return actions_.redraw(Category::Nose);
    case G::Optzuixing2:
        f.zuixingFilter1 = letterOf(def, index);
        return actions_.redraw(Category::Mouth);
    case G::Opthuzi2:
        f.huziFilter1 = letterOf(def, index);
        return actions_.redraw(Category::Beard);
    case G::Optlianxing1: // the hair and clothing follow the face's size
        // These are absolute offsets, not additions to earlier ones. Choosing again replaces them,
        // and the middle option resets them to 0.
        s.lianxingheight = size3(30, -20);
        s.lianxingWidth = size3(20, -15);
        s.faxingWidth = size3(20, -15);
        s.faxingheight = size3(-5, 5);
        s.fuzhuangWidth = size3(10, -9);
        actions_.recompose();
        return Status::success();
    case G::Optyj1:
        s.yjWidthz = s.yjWidthy = size3(10, -10);
        s.yjheightz = s.yjheighty = size3(5, -5);
        actions_.recompose();
        return Status::success();
    case G::Optbizi1:
        s.biziWidth = s.biziheight = size3(10, -10);
        actions_.recompose();
        return Status::success();
    case G::Optzuixing1:
        s.zuixingWidth = size3(10, -10);
        s.zuixingheight = size3(5, -5);
        actions_.recompose();
        deselect(G::Optzuixing2); // the shape letter stays in force
        return Status::success();
    case G::Optjiben2: {
        // kAge[index] is valid because Optjiben2 has exactly three captions.
        static const char* const kAge = "emn";
        f.faxingFilter1.clear();
        if (index == 2) // old age: the letter of "秃发白发"
            f.faxingFilter1.push_back('o');
        // One age letter drives the face, eyes and mouth filters. The hair letter is cleared for
        // every age except the oldest.
        const std::string age(1, kAge[index]);
        f.lianxingFilter2 = age;
        f.yjFilter2 = age;
        f.zuixingFilter2 = age;
        actions_.randomRecompose();
        return actions_.snapshot();
    }
    case G::Opthuzi1: {
        // Index 0 is "有". The beard's failure takes precedence, and the snapshot's status is
        // returned only when setBeardPresent succeeded.
        Status st = setBeardPresent(index == 0);
        actions_.recompose();
        Status snap = actions_.snapshot();
        return st ? snap : st;
    }
    case G::Optjiben1: {
        // Clearing Hair's keep flag lets the following random recomposition pick new hair.
        p_.keep[std::size_t(categoryInfo(Category::Hair).keepIndex)] = false;
        // The template is loaded first, so the sex, beard and clothing set after it overwrite the
        // template's slots.
        Status st = actions_.loadInitialTemplate();
        p_.woman = index == 1;
        // For a woman this sets the beard's keep flag and the beardless image. For a man it clears
        // the flag and the beard's shape letter.
        Status beard = setBeardPresent(!p_.woman);
        if (st)
            st = beard;
        // Unlike in makeWoman, a missing woman's clothing is reported only when nothing failed
        // before it.
        if (p_.woman) {
            Result<std::string> clothing = womansClothing(app_);
            if (clothing)
                s.fuzhuangname = *clothing;
            else if (st)
                st = Status::failure(clothing.error());
        }
        actions_.randomRecompose();
        Status snap = actions_.snapshot();
        // The first failure wins, in this order: template, beard, clothing, then snapshot.
        return st ? snap : st;
    }
    }
    return Status::success();
}

void Conditions::clearAll() {
    Slots& s = p_.slots;
    // Every size offset returns to 0, the same values as the middle option of each size group.
    s.lianxingheight = s.faxingheight = s.lianxingWidth = s.faxingWidth = s.fuzhuangWidth = 0;
    s.yjWidthz = s.yjheightz = s.yjWidthy = s.yjheighty = 0;
    s.biziWidth = s.biziheight = s.zuixingWidth = s.zuixingheight = 0;
    // The twelve condition letters; the glasses and clothing letters belong to the browser.
    Filters& f = p_.filters;
    for (std::string* l :
         {&f.faxingFilter1, &f.faxingFilter2, &f.lianxingFilter1, &f.lianxingFilter2,
          &f.meimaoFilter1, &f.meimaoFilter2, &f.yjFilter1, &f.yjFilter2, &f.biziFilter1,
          &f.zuixingFilter1, &f.zuixingFilter2, &f.huziFilter1})
        l->clear();
    // The sex selection survives; every other group is deselected. p.woman and the keep flags are
    // left as they are.
    for (int g = 0; g < kConditionGroups; ++g)
        if (ConditionGroup(g) != G::Optjiben1)
            deselect(ConditionGroup(g));
    // Recomposes with the current images only: no random choice and no snapshot.
    actions_.recompose();
}

} // namespace km
