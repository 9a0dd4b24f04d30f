#pragma once
// Slider models set up like the main window's four instances, with solid-colour pictures so
// the drawing can be checked pixel by pixel, and an event recorder.
#include <string>
#include <vector>

#include "widgets/slider_model.h"

namespace km::test {

constexpr Pixel kRailColour = makePixel(10, 200, 10);
constexpr Pixel kThumbColour = makePixel(250, 250, 0);

struct SliderInstance {
    const char* name;
    int orientation;
    int rw, rh; // rail picture
    int tw, th; // thumb picture
    int W, H;   // surface after layout
    OleColor back;
};

struct EventLog {
    std::vector<SliderEvent> events;
    void attach(SliderModel& m) {
        m.setEventSink([this](const SliderEvent& e) { events.push_back(e); });
    }
    std::vector<SliderEvent> take() {
        auto out = std::move(events);
        events.clear();
        return out;
    }
};

// ruxSlider1..4 of the main window (Min -15, Max 15, picture rail); loadInstance loads one from
// persisted properties, then the host sizes it (the picture rail decides the size).
inline const std::vector<SliderInstance>& mainInstances() {
    static const std::vector<SliderInstance> list = {
        {"ruxSlider1", 0, 140, 12, 16, 10, 144, 12, oleRgb(31, 61, 105)},
        {"ruxSlider2", 1, 12, 160, 10, 16, 12, 164, oleRgb(39, 94, 133)},
        {"ruxSlider3", 0, 165, 12, 16, 10, 169, 12, oleRgb(31, 61, 105)},
        {"ruxSlider4", 1, 12, 202, 10, 16, 12, 206, oleRgb(51, 123, 176)},
    };
    return list;
}

inline SliderModel loadInstance(const SliderInstance& in) {
    SliderModel m;
    m.ReadProperties({
        {"Orientation", std::to_string(in.orientation)},
        {"Min", "-15"},
        {"Max", "15"},
        {"RailStyle", "99"},
        {"BackColor", std::to_string(in.back)},
        {"RailPicture", formatPicture(Raster(in.rw, in.rh, kRailColour))},
        {"SliderIcon", formatPicture(Raster(in.tw, in.th, kThumbColour))},
    });
    m.Resize(40, 40); // whatever the host says, the picture rail decides
    return m;
}

inline std::string describe(const std::vector<SliderEvent>& events) {
    static const char* names[] = {"Click",        "ArrivedFirst", "ArrivedLast",
                                  "ValueChanged", "MouseDown",    "MouseUp"};
    std::string out;
    for (const auto& e : events) {
        if (!out.empty())
            out += " ";
        out += names[int(e.kind)];
        if (e.kind == SliderEventKind::MouseDown || e.kind == SliderEventKind::MouseUp)
            out += "(" + std::to_string(e.shift) + ")";
    }
    return out;
}

} // namespace km::test
