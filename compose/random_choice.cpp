/*
 * Picks a random library file for a feature slot. kRules gives each choice its folder, number
 * range and retry mode, and letterPattern builds the filter-letter wildcard. RandomChooser::choose
 * lists the folder, keeps the names that match the letters, then draws numbers until a name
 * matches both letters and number. It writes folder plus name into the portrait's slot.
 */
#include "compose/random_choice.h"

#include <array>

#include "platform/dirlist.h"

namespace km {

namespace {

// choiceRule indexes this array by the Choice value, so the rows must stay in the enum's order.
// Rows with an empty woman's folder use the man's folder and n for women too. yjy's n is 300 for a
// man and 15 for a woman, and the last four rows try only once.
const std::array<ChoiceRule, 13> kRules{{
    // A woman's portrait draws every category that has a woman's folder from that folder, with
    // that folder's own N (hair, face shape, eyebrows, both eyes, mouth).
    {Choice::faxing, "faxing", "faxingw", 14, 14, true},
    {Choice::lianxing, "lianxing", "lianxingw", 10, 10, true},
    {Choice::meimao, "meimao", "meimaow", 12, 12, true},
    {Choice::yjz, "yanjin", "yanjinw", 15, 15, true},
    {Choice::yjy, "yanjin", "yanjinw", 300, 15, true},
    {Choice::bizi, "bizi", "", 12, 12, true},
    {Choice::huzi, "huzi", "", 10, 10, true},
    {Choice::zuixing, "zuixing", "zuixingw", 10, 10, true},
    {Choice::yanjing, "yanjing", "", 10, 10, true},
    {Choice::maozi, "maozi", "", 10, 10, false},
    {Choice::fuzhuang, "fuzhuang", "", 10, 10, false},
    {Choice::erhuan, "erhuan", "", 4, 4, false},
    {Choice::xianglian, "xianglian", "", 4, 4, false},
}};

// The filter letters that precede the number in a choice's pattern.
std::array<const std::string*, 2> letters(Choice c, const Filters& f) {
    // A null pointer marks a letter the choice does not have; choices without a case return two
    // nulls, which gives the bare pattern "*".
    switch (c) {
    case Choice::faxing:
        return {&f.faxingFilter1, &f.faxingFilter2};
    case Choice::lianxing:
        return {&f.lianxingFilter1, &f.lianxingFilter2};
    case Choice::meimao:
        return {&f.meimaoFilter1, &f.meimaoFilter2};
    case Choice::yjz:
    case Choice::yjy:
        return {&f.yjFilter1, &f.yjFilter2};
    case Choice::bizi:
        return {&f.biziFilter1, nullptr};
    case Choice::huzi:
        return {&f.huziFilter1, nullptr};
    case Choice::zuixing:
        return {&f.zuixingFilter1, nullptr};
    case Choice::yanjing:
        return {&f.yanjingFilter1, nullptr};
    default:
        return {nullptr, nullptr};
    }
}

// "*" + F1 + "*" + F2 + "*": the pattern's letter part.
std::string letterPattern(Choice c, const Filters& f) {
    // Example: faxing with filters "a" and "" gives "*a**", and bizi with "b" gives "*b*".
    std::string p = "*";
    for (const std::string* l : letters(c, f)) {
        if (l) {
            p += *l;
            p += '*';
        }
    }
    return p;
}

} // namespace

const ChoiceRule& choiceRule(Choice c) {
    return kRules[std::size_t(c)];
}

std::string choicePattern(Choice c, const Filters& f, int n) {
    // Example: the letter part "*a**" with n = 7 gives "*a**7*".
    return letterPattern(c, f) + std::to_string(n) + "*";
}

Choice choiceFor(Category c) {
    switch (c) {
    case Category::Hair:
        return Choice::faxing;
    case Category::Face:
        return Choice::lianxing;
    case Category::Eyebrows:
        return Choice::meimao;
    case Category::Eyes:
        return Choice::yjz;
    case Category::Nose:
        return Choice::bizi;
    case Category::Beard:
        return Choice::huzi;
    case Category::Mouth:
        return Choice::zuixing;
    case Category::Hat:
        return Choice::maozi;
    case Category::Glasses:
        return Choice::yanjing;
    case Category::Earrings:
        return Choice::erhuan;
    case Category::Necklace:
        return Choice::xianglian;
    case Category::Clothing:
        return Choice::fuzhuang;
    case Category::None:
        break;
    }
    // Category::None falls back to the hair choice.
    return Choice::faxing;
}

// Returns a reference into the portrait, so assigning to the result changes the slot itself.
std::string& RandomChooser::slot(Choice c) {
    Slots& s = p_.slots;
    switch (c) {
    case Choice::faxing:
        return s.faxingname;
    case Choice::lianxing:
        return s.lianxingname;
    case Choice::meimao:
        return s.meimaoxingname;
    case Choice::yjz:
        return s.yjzname;
    case Choice::yjy:
        return s.yjyname;
    case Choice::bizi:
        return s.biziname;
    case Choice::huzi:
        return s.huziname;
    case Choice::zuixing:
        return s.zuixingname;
    case Choice::yanjing:
        return s.yanjingname;
    case Choice::maozi:
        return s.maoziname;
    case Choice::fuzhuang:
        return s.fuzhuangname;
    case Choice::erhuan:
        return s.erhuanname;
    case Choice::xianglian:
        return s.xianglianname;
    }
    return s.faxingname;
}

bool RandomChooser::choose(Choice c) {
    message_.clear();
    const ChoiceRule& rule = choiceRule(c);
    // A woman's folder and n are used only when the rule has a woman's folder.
    const bool woman = p_.woman && !rule.womanFolder.empty();
    const std::string folder = app_.folder(woman ? rule.womanFolder : rule.folder);
    const int n = woman ? rule.womanN : rule.n;
    // One listing per choice. A name that carries letters and number carries the letters
    // alone, so the draws only look at those names, in listing order.
    const std::string letters = letterPattern(c, p_.filters);
    std::vector<std::string> names = listings_.list(folder);
    // Filtering once means each draw scans only the candidates; an empty list skips the draws
    // altogether.
    std::erase_if(names, [&](const std::string& name) { return !wildcardMatch(letters, name); });

    // A one-attempt choice draws a single number and stops after the first miss.
    const int draws = rule.retry ? kMaxDraws : 1;
    for (int i = 0; i < draws && !names.empty(); ++i) {
        // Within one draw, the first name in listing order that matches wins.
        const std::string pattern = choicePattern(c, p_.filters, rng_.draw(n));
        for (const std::string& name : names) {
            if (wildcardMatch(pattern, name)) {
                slot(c) = folder + name;
                return true;
            }
        }
    }
    // After kMaxDraws misses, a retrying choice falls back to the first name that matches the
    // letters. Only when no name carries the letters does it leave the slot as it is and set a
    // message naming the folder and the letter pattern.
    if (rule.retry) {
        // Better than drawing forever on a number no file carries.
        if (!names.empty()) {
            slot(c) = folder + names.front();
            return true;
        }
        message_ = "图库中没有符合条件的图像：" + folder + letters;
    }
    // A one-attempt miss returns false with an empty message.
    return false;
}

} // namespace km
