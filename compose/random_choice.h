#pragma once
// The thirteen random choice procedures: pick a library file whose name carries the
// category's filter letters and a drawn number.
#include <string>
#include <vector>

#include "compose/app_folder.h"
#include "compose/portrait.h"
#include "platform/listing_cache.h"
#include "platform/random.h"

namespace km {

enum class Choice {
    faxing,
    lianxing,
    meimao,
    yjz,
    yjy,
    bizi,
    huzi,
    zuixing,
    yanjing,
    maozi,
    fuzhuang,
    erhuan,
    xianglian
};

struct ChoiceRule {
    Choice choice;
    std::string_view folder;      // man's folder
    std::string_view womanFolder; // used when woman is set, or empty
    int n;                        // numbers 1..n
    int womanN;
    bool retry; // until a match; else one attempt
};
const ChoiceRule& choiceRule(Choice c);

// The wildcard pattern after the folder: "*" + F1 + "*" + F2 + "*" + n + "*" (letters that a
// category lacks are left out).
std::string choicePattern(Choice c, const Filters& f, int n);

constexpr int kMaxDraws = 1000;

class RandomChooser {
  public:
    RandomChooser(const AppFolder& app, Portrait& p, Random& rng) : app_(app), p_(p), rng_(rng) {}

    // Overwrites the slot path. A retrying choice draws at most kMaxDraws times, then takes
    // the first file matching the letters alone, else keeps the current image and reports it;
    // a one-attempt choice with no match keeps the current image.
    // Returns false when the slot kept its image for lack of a match (message in lastMessage()).
    bool choose(Choice c);

    bool faxing_name() { return choose(Choice::faxing); }
    bool lianxing_name() { return choose(Choice::lianxing); }
    bool meimao_name() { return choose(Choice::meimao); }
    bool yjz_name() { return choose(Choice::yjz); }
    bool yjy_name() { return choose(Choice::yjy); }
    bool bizi_name() { return choose(Choice::bizi); }
    bool huzi_name() { return choose(Choice::huzi); }
    bool zuixing_name() { return choose(Choice::zuixing); }
    bool yanjing_name() { return choose(Choice::yanjing); }
    bool maozi_name() { return choose(Choice::maozi); }
    bool fuzhuang_name() { return choose(Choice::fuzhuang); }
    bool erhuan_name() { return choose(Choice::erhuan); }
    bool xianglian_name() { return choose(Choice::xianglian); }

    const std::string& lastMessage() const { return message_; }

  private:
    std::string& slot(Choice c);

    const AppFolder& app_;
    Portrait& p_;
    Random& rng_;
    std::string message_;
    ListingCache listings_; // the library folders, listed again when they change
};

// The choice that serves a category's re-draw (eyes are chosen by side flags instead).
Choice choiceFor(Category c);

} // namespace km
