#pragma once
// Recording stand-ins for the main window's procedures, so the condition and category logic
// can be checked for what it asks for and in which order.
#include <string>
#include <vector>

#include "compose/category_command.h"
#include "compose/compose_actions.h"
#include "compose/portrait.h"

namespace km::test {

class RecordingActions : public ComposeActions {
  public:
    RecordingActions(Portrait& p, std::vector<std::string>& log) : calls(log), p_(p) {}
    void recompose() override { calls.push_back("recompose"); }
    void randomRecompose() override { calls.push_back("random"); }
    Status redraw(Category c) override {
        calls.push_back("redraw " + std::string(categoryInfo(c).prefix));
        return Status::success();
    }
    Status snapshot() override {
        calls.push_back("snapshot");
        return Status::success();
    }
    // The initial template: a recognisable portrait, as loading one replaces the slots.
    Status loadInitialTemplate() override {
        calls.push_back("template");
        p_.slots = template_;
        return Status::success();
    }
    Slots template_;
    std::vector<std::string>& calls;

  private:
    Portrait& p_;
};

class RecordingHost : public CategoryButtonHost {
  public:
    explicit RecordingHost(std::vector<std::string>& log) : calls(log) {}
    void positionSliders(const SliderValues& v) override {
        calls.push_back("sliders");
        sliders = v;
    }
    void showCategoryHighlight(Category c) override {
        calls.push_back("highlight " + std::string(categoryInfo(c).prefix));
    }
    void openBrowser(Category c) override {
        calls.push_back("browser " + std::string(categoryInfo(c).prefix));
    }
    void setUpBrowserWindow(Category c) override {
        calls.push_back("setup " + std::string(categoryInfo(c).prefix));
    }
    void keepFlagsChanged() override { calls.push_back("keep"); }
    SliderValues sliders{};
    std::vector<std::string>& calls;
};

} // namespace km::test
