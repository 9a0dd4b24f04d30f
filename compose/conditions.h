#pragma once
// The conditions window without its window: the option groups with their captions and letters,
// and what choosing each option does to the filter letters, the size adjustments, the keep
// flags and the portrait.
#include <array>
#include <string_view>
#include <vector>

#include "compose/app_folder.h"
#include "compose/compose_actions.h"
#include "compose/portrait.h"
#include "platform/result.h"

namespace km {

enum class ConditionGroup {
    Optjiben1,    // sex
    Optjiben2,    // age
    Optfaxing2,   // hair type
    Optfaxing1,   // hair length
    Optlianxing1, // face size
    Optlianxing2, // face outline
    Optmeimao1,   // eyebrow density
    Optmeimao2,   // eyebrow shape
    Optyj1,       // eye size
    Optyj2,       // eye shape
    Optbizi1,     // nose size
    Optbizi2,     // nose shape
    Optzuixing1,  // mouth size
    Optzuixing2,  // mouth shape
    Opthuzi2,     // beard shape
    Opthuzi1,     // beard present
};
constexpr int kConditionGroups = 16;

struct ConditionGroupSpec {
    ConditionGroup id;
    std::string_view name;  // control array name
    int tab;                // index into conditionTabs()
    std::string_view frame; // frame caption
    std::vector<std::string_view> captions;
    std::string_view letters; // one per option for letter groups, else empty
};

// The eight tab captions, "基本" ... "胡须".
const std::array<std::string_view, 8>& conditionTabs();
// The sixteen groups, two per tab in tab order.
const std::vector<ConditionGroupSpec>& conditionGroups();
const ConditionGroupSpec& conditionGroup(ConditionGroup g);

class Conditions {
  public:
    // Every option starts deselected and enabled, whatever conditions are in force.
    Conditions(const AppFolder& app, Portrait& p, ComposeActions& actions);

    // An option chosen by the operator: selects it and runs its handler. Fails with a message
    // when a library image it needs is missing (the rest of the handler still runs).
    Status choose(ConditionGroup g, int index);
    // "清除全部条件".
    void clearAll();

    int selected(ConditionGroup g) const { return selected_[std::size_t(g)]; }
    // Whether the group's options can be chosen; the beard shapes' frame follows its options.
    bool enabled(ConditionGroup g) const { return enabled_[std::size_t(g)]; }

  private:
    void deselect(ConditionGroup g) { selected_[std::size_t(g)] = -1; }
    void enable(ConditionGroup g, bool on) { enabled_[std::size_t(g)] = on; }
    Status fixBeardless();
    Status setBeardPresent(bool present);

    const AppFolder& app_;
    Portrait& p_;
    ComposeActions& actions_;
    std::array<int, kConditionGroups> selected_;
    std::array<bool, kConditionGroups> enabled_;
};

// "000." + any extension in the beard folder, and "w002." in the clothing folder: the beard-less
// image and the woman's default clothing, as full paths.
Result<std::string> beardlessImage(const AppFolder& app);
Result<std::string> womansClothing(const AppFolder& app);
// A woman's portrait as the sex option "女" leaves it for random faces: the woman flag, the
// beard kept at the beard-less image, the woman's clothing (for tools that compose headless).
Status makeWoman(const AppFolder& app, Portrait& p);

} // namespace km
