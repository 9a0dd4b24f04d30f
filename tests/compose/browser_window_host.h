#pragma once
// A main-window stand-in for the browser and conditions windows: it records what they ask for.
#include <string>
#include <vector>

#include "compose/window_host.h"

namespace km::test {

struct HostLog {
    int changed = 0;
    int keep = 0;
    int cleared = 0;
    std::vector<SliderValues> sliders;
    std::vector<std::string> messages;
};

class FakeHost : public WindowHost {
  public:
    explicit FakeHost(HostLog& log) : log_(log) {}
    void portraitChanged() override { ++log_.changed; }
    void keepFlagsChanged() override { ++log_.keep; }
    void setSliderValues(const SliderValues& v) override { log_.sliders.push_back(v); }
    void clearCurrentCategory() override { ++log_.cleared; }
    void showMessage(const std::string& t) override { log_.messages.push_back(t); }

  private:
    HostLog& log_;
};

} // namespace km::test
