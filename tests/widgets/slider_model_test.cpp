/*
 * Tests for the slider model: layout, thumb placement, pointer handling, property setters and the
 * events they raise. Most cases start from loadInstance of a mainInstances entry. EventLog.attach
 * captures the events, log.take returns them in order, and describe turns them into a
 * space-separated string. Instance 0 is horizontal, 144 x 12 with a 16 x 10 thumb, so it has 128
 * pixels of travel over -15..15. Instance 1 is vertical with 148 pixels of travel. Value v sits at
 * (v - Min) / range x travel from the start, and vertically that distance is measured up from the
 * bottom.
 */
#include <gtest/gtest.h>

#include "widgets/slider_model.h"
#include "widgets/slider_test_util.h"

namespace km {
namespace {

using test::describe;
using test::EventLog;
using test::kRailColour;
using test::kThumbColour;
using test::loadInstance;
using test::mainInstances;

// Used only at the end of the rejection test, to check the message text that goes with code 380.
const SliderStatus kRejected{SliderStatus::kInvalidPropertyValue};

// Instance 0: horizontal, range -15..15, value 0, thumb left 64.
SliderModel slider1() {
    return loadInstance(mainInstances()[0]);
}
// Instance 1: vertical, thumb 10 wide and 16 tall, top 74 at value 0.
SliderModel slider2() {
    return loadInstance(mainInstances()[1]);
}

// A default-constructed model has an RGB back colour and a built-in icon. ReadProperties({})
// instead gives a system colour and no icon (see AbsentPropertiesTakeTheirDefaults).
TEST(SliderModel, NewInstanceIsVerticalZeroToTenWithThumbAtBottom) {
    SliderModel m;
    m.Resize(50, 100);
    EXPECT_EQ(m.Orientation(), 1);
    EXPECT_EQ(m.Min(), 0);
    EXPECT_EQ(m.Max(), 10);
    EXPECT_EQ(m.Value(), 0);
    EXPECT_EQ(m.range(), 10);
    EXPECT_TRUE(m.Enabled());
    EXPECT_TRUE(m.ShowValueTip());
    EXPECT_EQ(m.RailStyle(), 0);
    EXPECT_EQ(m.RailPicture(), nullptr);
    ASSERT_NE(m.SliderIcon(), nullptr);
    EXPECT_EQ(m.SliderIcon()->width(), 16);
    EXPECT_EQ(m.SliderIcon()->height(), 16);
    // A vertical control keeps its height and takes the thumb's width.
    EXPECT_EQ(m.width(), 16);
    EXPECT_EQ(m.height(), 100);
    // Value 0 is the minimum, so the thumb sits at the bottom: 100 - 16 = 84.
    EXPECT_DOUBLE_EQ(m.thumbTop(), 84);
    EXPECT_EQ(m.BackColor(), oleRgb(51, 123, 176));
    EXPECT_EQ(m.surface().at(0, 0), makePixel(51, 123, 176));
    // The icon's top two rows are transparent: the background shows through; the knob below.
    EXPECT_EQ(m.surface().at(1, 85), makePixel(51, 123, 176));
    EXPECT_EQ(m.surface().at(0, 86), makePixel(255, 255, 255));
}

// Alpha mask of the built-in icon: rows 0-1 and 14-15 are fully transparent, and so are the two
// outer columns on each side of rows 6-9. Every other pixel is opaque.
TEST(SliderModel, BuiltInIconHasTransparentBorderRowsAndNarrowWaist) {
    const Raster& icon = *SliderModel().SliderIcon();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool edgeRow = y < 2 || y >= 14;
            const bool waistSide = y >= 6 && y < 10 && (x < 2 || x >= 14);
            EXPECT_EQ(pixelA(icon.at(x, y)), edgeRow || waistSide ? 0 : 255) << x << "," << y;
        }
}

TEST(SliderModel, MainInstancesLayOutAroundTheirRailPictures) {
    for (const auto& in : mainInstances()) {
        SCOPED_TRACE(in.name);
        SliderModel m = loadInstance(in);
        EXPECT_EQ(m.width(), in.W);
        EXPECT_EQ(m.height(), in.H);
        const Raster& s = m.surface();
        ASSERT_EQ(s.width(), in.W);
        const Pixel back = SystemColors().resolve(in.back);
        if (in.orientation == 0) {
            // Rail picture at (2, 0); the 10-pixel thumb centred on the 12-pixel rail.
            EXPECT_DOUBLE_EQ(m.thumbTop(), 1);
            EXPECT_EQ(s.at(1, 0), back);
            EXPECT_EQ(s.at(in.W - 1, 0), back);
            EXPECT_EQ(s.at(in.W - 3, 0), kRailColour);
            EXPECT_EQ(s.at(in.W - 3, 11), kRailColour);
        } else {
            EXPECT_DOUBLE_EQ(m.thumbLeft(), 1);
            EXPECT_EQ(s.at(0, 1), back);
            EXPECT_EQ(s.at(0, in.H - 1), back);
            EXPECT_EQ(s.at(0, 2), kRailColour);
            EXPECT_EQ(s.at(11, in.H - 3), kRailColour);
        }
    }
}

TEST(SliderModel, ThumbPositionForValues) {
    struct Row {
        int instance, value;
        double along; // left when horizontal, top when vertical
    };
    // Instance 2 has 153 pixels of travel and instance 3 has 190. Vertical rows count down from
    // the travel: instance 1 at -15 is 148 and at 15 is 0. The {3, 1} row is 190 - (1 + 15) x 190
    // / 30.
    const Row rows[] = {
        {0, -15, 0},  {0, 0, 64},    {0, 15, 128},  {0, 7, 22 * 128 / 30.0},
        {1, 0, 74},   {1, -15, 148}, {1, 15, 0},    {2, 0, 76.5},
        {2, 15, 153}, {3, 0, 95},    {3, -15, 190}, {3, 1, 190 - 16 * 190 / 30.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(mainInstances()[r.instance].name) + " value " +
                     std::to_string(r.value));
        SliderModel m = loadInstance(mainInstances()[r.instance]);
        ASSERT_TRUE(m.setValue(r.value));
        const bool horizontal = m.Orientation() == 0;
        EXPECT_NEAR(horizontal ? m.thumbLeft() : m.thumbTop(), r.along, 1e-9);
        // Drawn at the rounded position: the thumb's first pixel along the rail.
        const int at = sliderRound(r.along);
        if (horizontal) {
            EXPECT_EQ(m.surface().at(at, 5), kThumbColour);
            // Column or row 0 has no neighbour before it to check.
            if (at > 0) {
                EXPECT_NE(m.surface().at(at - 1, 5), kThumbColour);
            }
        } else {
            EXPECT_EQ(m.surface().at(5, at), kThumbColour);
            if (at > 0) {
                EXPECT_NE(m.surface().at(5, at - 1), kThumbColour);
            }
        }
    }
}

// The press at x 100 misses the thumb's columns 64..79. The grab becomes the thumb's centre, (8,
// 5), so the leading edge goes to 100 - 8 = 92.
TEST(SliderModel, PressOutsideTheThumbJumpsItsCentreToThePointer) {
    SliderModel m = slider1();
    EventLog log;
    log.attach(m);
    m.pointerPress(SliderButton::Left, 2, 100, 6);
    EXPECT_DOUBLE_EQ(m.grabX(), 8);
    EXPECT_DOUBLE_EQ(m.grabY(), 5);
    // R(92 / 128 x 30 - 15) = R(6.5625) = 7, snapped to 22 x 128 / 30.
    EXPECT_EQ(m.Value(), 7);
    EXPECT_NEAR(m.thumbLeft(), 93.8666666, 1e-6);
    EXPECT_TRUE(m.dragging());
    // ValueChanged comes before MouseDown, and MouseDown carries the second argument of
    // pointerPress (2 here).
    EXPECT_EQ(describe(log.take()), "ValueChanged MouseDown(2)");
}

TEST(SliderModel, PressCases) {
    struct Row {
        int instance, startValue;
        double x, y;
        int value;
        double grabX, grabY;
        const char* events;
    };
    // On the thumb, the grab is the press point minus the thumb's origin: 70 - 64 = 6 and 4 - 1 =
    // 3. At x 143 the edge 135 is clamped to 128. In the last row the grab is 89 - 74 = 15, and x
    // 5 - 1 = 4 because a vertical thumb's left is 1.
    const Row rows[] = {
        // On the thumb (left 64, top 1): held where it was pressed, no value change.
        {0, 0, 70, 4, 0, 6, 3, "MouseDown(0)"},
        // Left of the rail: the thumb is clamped to the start.
        {0, 0, 0, 6, -15, 8, 5, "ValueChanged ArrivedFirst MouseDown(0)"},
        {0, 0, 143, 6, 15, 8, 5, "ValueChanged ArrivedLast MouseDown(0)"},
        // Vertical, top 74: y 10 gives top 2 and R(146 / 148 x 30 - 15) = R(14.59) = 15.
        {1, 0, 5, 10, 15, 5, 8, "ValueChanged ArrivedLast MouseDown(0)"},
        // y 150 gives top 142 and R(6 / 148 x 30 - 15) = R(-13.78) = -14.
        {1, 0, 5, 150, -14, 5, 8, "ValueChanged MouseDown(0)"},
        // The thumb's last pixel row is still on it.
        {1, 0, 5, 89, 0, 4, 15, "MouseDown(0)"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.instance) + " at " + std::to_string(r.x) + "," +
                     std::to_string(r.y));
        SliderModel m = loadInstance(mainInstances()[r.instance]);
        ASSERT_TRUE(m.setValue(r.startValue));
        EventLog log;
        log.attach(m);
        m.pointerPress(SliderButton::Left, 0, r.x, r.y);
        EXPECT_EQ(m.Value(), r.value);
        EXPECT_DOUBLE_EQ(m.grabX(), r.grabX);
        EXPECT_DOUBLE_EQ(m.grabY(), r.grabY);
        EXPECT_EQ(describe(log.take()), r.events);
    }
}

TEST(SliderModel, DragArithmetic) {
    // Pressed on the thumb at x 70 (left 64, grab 6) or y 80 (top 74, grab 6), then moved:
    // the thumb's leading edge is the pointer minus the grab, clamped to the travel, and the
    // value is R(edge / travel x 30 - 15), measured from the bottom when vertical.
    struct Case {
        int instance;
        double to;
        int value;
    };
    // The press at 70 gives grab 6, so moving to 38 gives edge 32 and 32 / 128 x 30 - 15 = -7.5.
    // Vertical -9 gives top -15, which is clamped to 0 and so to the maximum, 15.
    const Case cases[] = {
        {0, 80, 2},    // R(74 / 128 x 30 - 15) = R(2.34)
        {0, 74.5, 1},  // R(68.5 / 128 x 30 - 15) = R(1.05)
        {0, 126, 13},  // R(13.125)
        {0, 38, -8},   // R(-7.5): ties go to the even integer
        {0, 102, 8},   // R(7.5)
        {0, 1000, 15}, // clamped to the end
        {0, -50, -15}, // clamped to the start
        {1, 20, 12},   // R((148 - 14) / 148 x 30 - 15) = R(12.16)
        {1, 86, -1},   // R((148 - 80) / 148 x 30 - 15) = R(-1.22)
        {1, 500, -15}, {1, -9, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.instance) + " to " + std::to_string(c.to));
        SliderModel m = loadInstance(mainInstances()[c.instance]);
        const bool horizontal = c.instance == 0;
        if (horizontal)
            m.pointerPress(SliderButton::Left, 0, 70, 5);
        else
            m.pointerPress(SliderButton::Left, 0, 5, 80);
        ASSERT_EQ(m.Value(), 0);
        if (horizontal)
            m.pointerMove(c.to, 5);
        else
            m.pointerMove(5, c.to);
        EXPECT_EQ(m.Value(), c.value);
        // The thumb rests on the exact position of the whole value.
        const double travel = horizontal ? 128 : 148;
        // Vertically the thumb's top is travel minus this distance, because values grow upward.
        const double along = (c.value + 15) * travel / 30;
        EXPECT_NEAR(horizontal ? m.thumbLeft() : m.thumbTop(), horizontal ? along : travel - along,
                    1e-9);
    }
}

// The press lands on the thumb, so MouseDown comes first and no value change happens until the
// drag.
TEST(SliderModel, DraggingToTheEndsRaisesArrivedAfterValueChanged) {
    SliderModel m = slider1();
    EventLog log;
    log.attach(m);
    m.pointerPress(SliderButton::Left, 0, 70, 5);
    m.pointerMove(300, 5);
    EXPECT_EQ(describe(log.take()), "MouseDown(0) ValueChanged ArrivedLast");
    // Once clamped to the end, no further ValueChanged or ArrivedLast is raised.
    m.pointerMove(310, 50); // already at the end
    EXPECT_EQ(describe(log.take()), "");
    m.pointerMove(-300, 5);
    EXPECT_EQ(describe(log.take()), "ValueChanged ArrivedFirst");
    EXPECT_EQ(m.Value(), -15);
}

TEST(SliderModel, DragWithoutValueChangeLeavesDrawingAlone) {
    SliderModel m = slider1();
    EventLog log;
    log.attach(m);
    m.pointerPress(SliderButton::Left, 0, 70, 5);
    const Raster before = m.surface();
    const auto draws = m.drawCount();
    // 65 / 128 x 30 - 15 = 0.23 and 63 gives -0.23; both round to 0. The thumb stays snapped at 64
    // and nothing is redrawn.
    m.pointerMove(71, 5); // thumb left 65 still rounds to value 0
    m.pointerMove(69, 5);
    EXPECT_EQ(m.Value(), 0);
    EXPECT_EQ(m.drawCount(), draws);
    EXPECT_EQ(m.surface(), before);
    EXPECT_DOUBLE_EQ(m.thumbLeft(), 64);
    EXPECT_EQ(describe(log.take()), "MouseDown(0)");
}

// pointerMove changes the value only between a left press and its release.
TEST(SliderModel, MovesWithoutADragAreIgnored) {
    SliderModel m = slider1();
    m.pointerMove(120, 5);
    EXPECT_EQ(m.Value(), 0);
    m.pointerPress(SliderButton::Left, 0, 70, 5);
    m.pointerRelease(SliderButton::Left, 0, 70, 5);
    m.pointerMove(120, 5);
    EXPECT_EQ(m.Value(), 0);
}

TEST(SliderModel, ReleaseEvents) {
    struct Row {
        bool press;
        SliderButton pressButton, releaseButton;
        double x, y;
        const char* events;
    };
    // Click needs a left release inside 0 <= x < 144 and 0 <= y < 12, so 144 and -1 miss. Click is
    // raised before MouseUp. A right-button press raises nothing, and a release without a press
    // gives Click alone.
    const Row rows[] = {
        {true, SliderButton::Left, SliderButton::Left, 70, 5, "MouseDown(4) Click MouseUp(1)"},
        {true, SliderButton::Left, SliderButton::Left, 144, 5, "MouseDown(4) MouseUp(1)"},
        {true, SliderButton::Left, SliderButton::Left, 70, -1, "MouseDown(4) MouseUp(1)"},
        {true, SliderButton::Left, SliderButton::Left, 143.5, 11.9,
         "MouseDown(4) Click MouseUp(1)"},
        // Any button's release ends the drag; only the left one clicks.
        {true, SliderButton::Left, SliderButton::Right, 70, 5, "MouseDown(4) MouseUp(1)"},
        {true, SliderButton::Right, SliderButton::Right, 70, 5, ""},
        {false, SliderButton::Left, SliderButton::Left, 70, 5, "Click"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.events);
        SliderModel m = slider1();
        EventLog log;
        log.attach(m);
        if (r.press)
            m.pointerPress(r.pressButton, 4, 70, 5);
        m.pointerRelease(r.releaseButton, 1, r.x, r.y);
        EXPECT_EQ(describe(log.take()), r.events);
        EXPECT_FALSE(m.dragging());
    }
}

// While disabled, MouseDown and MouseUp are not raised either, and the surface is untouched.
TEST(SliderModel, DisabledControlTakesNoInputButStillClicks) {
    SliderModel m = slider1();
    m.setEnabled(false);
    EventLog log;
    log.attach(m);
    const Raster before = m.surface();
    m.pointerPress(SliderButton::Left, 0, 120, 5);
    EXPECT_FALSE(m.dragging());
    m.pointerMove(10, 5);
    EXPECT_EQ(m.Value(), 0);
    EXPECT_EQ(m.surface(), before);
    m.pointerRelease(SliderButton::Left, 0, 120, 5);
    EXPECT_EQ(describe(log.take()), "Click");
    // Setting Value from the host still works.
    EXPECT_TRUE(m.setValue(3));
    EXPECT_EQ(describe(log.take()), "ValueChanged");
}

TEST(SliderModel, OutOfRangeValuesAreRejectedWith380) {
    struct Row {
        const char* what;
        int arg;
    };
    // Each row breaks a bound against the current range -15..15: a value outside it, a Min not
    // below Max, a Max not above Min, or numbers beyond the accepted limits.
    const Row rows[] = {
        {"Value", 16},   {"Value", -16}, {"Value", 40000}, {"Min", 15},    {"Min", 20},
        {"Min", -40000}, {"Max", -15},   {"Max", -20},     {"Max", 40000},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.what) + " " + std::to_string(r.arg));
        SliderModel m = slider1();
        ASSERT_TRUE(m.setValue(4));
        // Clears the Value mark left by setValue(4), so the final check sees only the rejected
        // call.
        m.takeChangedProperties();
        EventLog log;
        log.attach(m);
        const Raster before = m.surface();
        const double left = m.thumbLeft();
        const auto draws = m.drawCount();
        SliderStatus st = std::string(r.what) == "Value" ? m.setValue(r.arg)
                          : std::string(r.what) == "Min" ? m.setMin(r.arg)
                                                         : m.setMax(r.arg);
        EXPECT_EQ(st.code, 380);
        EXPECT_FALSE(st.ok());
        EXPECT_EQ(m.Value(), 4);
        EXPECT_EQ(m.Min(), -15);
        EXPECT_EQ(m.Max(), 15);
        EXPECT_EQ(m.range(), 30);
        EXPECT_DOUBLE_EQ(m.thumbLeft(), left);
        EXPECT_EQ(m.drawCount(), draws);
        EXPECT_EQ(m.surface(), before);
        EXPECT_TRUE(log.events.empty());
        EXPECT_TRUE(m.takeChangedProperties().empty());
    }
    EXPECT_EQ(kRejected.message(), "无效的属性值 (380)");
}

TEST(SliderModel, ValueSetterEvents) {
    struct Row {
        int value;
        const char* events;
    };
    // Setting the current value 0 raises nothing and does not redraw, but it still marks Value as
    // changed.
    const Row rows[] = {
        {0, ""},
        {5, "ValueChanged"},
        {15, "ValueChanged ArrivedLast"},
        {-15, "ValueChanged ArrivedFirst"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value);
        SliderModel m = slider1();
        m.takeChangedProperties();
        EventLog log;
        log.attach(m);
        const auto draws = m.drawCount();
        EXPECT_TRUE(m.setValue(r.value));
        EXPECT_EQ(describe(log.take()), r.events);
        EXPECT_EQ(m.drawCount(), draws + (r.value == 0 ? 0 : 1));
        // Accepted, changed or not: the host's persistence hears of it.
        EXPECT_EQ(m.takeChangedProperties(), std::set<std::string>{"Value"});
    }
}

// The sink runs synchronously, so m.Value() already holds the new value. Pressing at 100 gives 7.
// Moving to 30 with grab 8 gives edge 22, and 22 / 128 x 30 - 15 = -9.84 rounds to -10.
TEST(SliderModel, HandlersRunInsideTheControl) {
    SliderModel m = slider1();
    std::vector<int> seen;
    m.setEventSink([&](const SliderEvent& e) {
        if (e.kind == SliderEventKind::ValueChanged)
            seen.push_back(m.Value());
    });
    m.pointerPress(SliderButton::Left, 0, 100, 6);
    m.pointerMove(30, 6);
    EXPECT_EQ(seen, (std::vector<int>{7, -10}));
}

TEST(SliderModel, ValueSetInTheReleaseHandlerMovesTheThumb) {
    // The clothing width slider snaps back from -12 to -10 in its release handler.
    SliderModel m = slider1();
    m.setEventSink([&](const SliderEvent& e) {
        if (e.kind == SliderEventKind::MouseUp && m.Value() < -10) {
            EXPECT_TRUE(m.setValue(-10));
        }
    });
    m.pointerPress(SliderButton::Left, 0, 70, 5);
    // Edge 70 - 6 - 51.2 = 12.8, and 12.8 / 128 x 30 - 15 = -12.
    m.pointerMove(70 - 12 * 128 / 30.0, 5);
    ASSERT_EQ(m.Value(), -12);
    m.pointerRelease(SliderButton::Left, 0, 20, 5);
    EXPECT_EQ(m.Value(), -10);
    // (-10 + 15) x 128 / 30 = 21.33, drawn at column 21.
    EXPECT_NEAR(m.thumbLeft(), 5 * 128 / 30.0, 1e-9);
    EXPECT_EQ(m.surface().at(sliderRound(5 * 128 / 30.0), 5), kThumbColour);
    EXPECT_NE(m.surface().at(sliderRound(5 * 128 / 30.0) - 1, 5), kThumbColour);
}

// Value jumps to the new minimum even though 3 was still inside -5..15.
TEST(SliderModel, MinSetterMovesValueToTheNewMinimum) {
    SliderModel m = slider1();
    ASSERT_TRUE(m.setValue(3));
    EventLog log;
    log.attach(m);
    EXPECT_TRUE(m.setMin(-5));
    EXPECT_EQ(m.Value(), -5);
    EXPECT_EQ(m.range(), 20);
    EXPECT_DOUBLE_EQ(m.thumbLeft(), 0);
    EXPECT_EQ(describe(log.take()), "ValueChanged ArrivedFirst");
    // Afterwards the new range maps the travel.
    ASSERT_TRUE(m.setValue(5));
    // (5 + 5) / 20 x 128 = 64.
    EXPECT_DOUBLE_EQ(m.thumbLeft(), 64);
}

// Lowering Max does not move Value, so Value can sit above Max until it is set again.
TEST(SliderModel, MaxBelowTheValueLeavesValueAndThumb) {
    SliderModel m = slider1();
    ASSERT_TRUE(m.setValue(10));
    const double left = m.thumbLeft();
    const auto draws = m.drawCount();
    EventLog log;
    log.attach(m);
    EXPECT_TRUE(m.setMax(5));
    EXPECT_EQ(m.Value(), 10);
    EXPECT_EQ(m.Max(), 5);
    EXPECT_EQ(m.range(), 20);
    EXPECT_DOUBLE_EQ(m.thumbLeft(), left);
    EXPECT_EQ(m.drawCount(), draws);
    EXPECT_TRUE(log.events.empty());
    // Value can only come back into range.
    EXPECT_EQ(m.setValue(10).code, 380);
    EXPECT_TRUE(m.setValue(5));
    // (5 + 15) / 20 x 128 = 128, the end of the travel.
    EXPECT_DOUBLE_EQ(m.thumbLeft(), 128);
}

TEST(SliderModel, RailStylesDrawTheirBevel) {
    const SystemColors c;
    const Pixel back = makePixel(51, 123, 176);
    struct Row {
        int style;
        Pixel rows[4];  // the rail's four rows at one column
        Pixel topRight; // the outer line's top-right corner
    };
    // Style 0 has a shadow and highlight outer line around a dark shadow and light inner line, and
    // style 1 reverses them. Style 2 keeps only the outer line. Style 3 draws a single line inset
    // by one pixel. Styles 4 and 7 draw no rail.
    const Row rows[] = {
        {0, {c.shadow, c.darkShadow, c.light, c.highlight}, c.highlight},
        {1, {c.light, c.highlight, c.shadow, c.darkShadow}, c.darkShadow},
        {2, {c.shadow, back, back, c.highlight}, c.highlight},
        {3, {back, c.highlight, c.shadow, back}, back},
        {4, {back, back, back, back}, back},
        {7, {back, back, back, back}, back},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.style);
        SliderModel m;
        m.setOrientation(0);
        m.Resize(100, 0);
        m.setRailStyle(r.style);
        // Thumb 16 x 16: rail rows R(6) to 9, columns R(6) to 6 + 100 - 16 + 4 = 94.
        EXPECT_EQ(m.railRect(), (SliderRect{6, 6, 94, 10}));
        EXPECT_EQ(m.height(), 16);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m.surface().at(50, 6 + i), r.rows[i]) << "row " << i;
        EXPECT_EQ(m.surface().at(50, 5), back);
        EXPECT_EQ(m.surface().at(50, 10), back);
        // Column 93 is the rail's last column. Its top pixel shows which colour owns the corner.
        EXPECT_EQ(m.surface().at(93, 6), r.topRight);
    }
}

TEST(SliderModel, VerticalRailRectangle) {
    SliderModel m = slider2();
    m.setRailStyle(0);
    // Without a picture rail the vertical control keeps its height and takes the thumb's width.
    EXPECT_EQ(m.width(), 10);
    EXPECT_EQ(m.height(), 164);
    // The same rule as horizontally, swapped: across, 10 / 2 - 2 = 3 to 7; along, 16 / 2 - 2 = 6
    // to 6 + 164 - 16 + 4 = 158.
    EXPECT_EQ(m.railRect(), (SliderRect{3, 6, 7, 158}));
}

// Style 99 is the picture rail (instance 1 loads with it). With no picture, only the thumb is
// drawn.
TEST(SliderModel, PictureRailStyleWithoutPictureDrawsNoRail) {
    SliderModel m;
    m.setOrientation(0);
    m.setRailStyle(99);
    m.Resize(100, 40);
    EXPECT_FALSE(m.pictureRailInUse());
    EXPECT_EQ(m.width(), 100);
    EXPECT_EQ(m.height(), 16);
    const Pixel back = makePixel(51, 123, 176);
    // Columns 0..15 hold the thumb at value 0, so the check starts after them.
    for (int x = 16; x < 100; ++x)
        for (int y = 0; y < 16; ++y)
            ASSERT_EQ(m.surface().at(x, y), back) << x << "," << y;
}

TEST(SliderModel, ShowValueTipMakesNoVisibleDifference) {
    SliderModel m = slider1();
    m.setValue(6);
    const Raster shown = m.surface();
    m.setShowValueTip(false);
    m.Show();
    EXPECT_EQ(m.surface(), shown);
    m.setShowValueTip(true);
    m.Show();
    EXPECT_EQ(m.surface(), shown);
}

// Switching to horizontal makes the height the thumb's 16 and puts the thumb back at the origin.
TEST(SliderModel, OrientationSetterRestartsTheThumbAndLaysOut) {
    SliderModel m;
    m.Resize(16, 100);
    m.setOrientation(0);
    EXPECT_EQ(m.width(), 16);
    EXPECT_EQ(m.height(), 16);
    EXPECT_DOUBLE_EQ(m.thumbLeft(), 0);
    EXPECT_DOUBLE_EQ(m.thumbTop(), 0);
    // Other orientations keep size and thumb; the surface is still painted.
    m.Resize(60, 16);
    // Orientation 5 is neither 0 nor 1, so the size is kept and a drag has no effect on the value.
    m.setOrientation(5);
    m.Resize(70, 30);
    EXPECT_EQ(m.width(), 70);
    EXPECT_EQ(m.height(), 30);
    EXPECT_EQ(m.surface().width(), 70);
    m.pointerPress(SliderButton::Left, 0, 50, 5);
    m.pointerMove(60, 5);
    EXPECT_EQ(m.Value(), 0);
}

// Travel is 16 - 16 = 0, so the drag cannot map a position to a value. MouseDown and Click are
// still raised because (8, 8) is inside.
TEST(SliderModel, ZeroTravelTakesNoValueFromADrag) {
    SliderModel m;
    m.setOrientation(0);
    m.Resize(16, 16); // the thumb fills the control
    ASSERT_TRUE(m.setValue(4));
    EventLog log;
    log.attach(m);
    m.pointerPress(SliderButton::Left, 0, 40, 5);
    m.pointerMove(-40, 5);
    m.pointerRelease(SliderButton::Left, 0, 8, 8);
    EXPECT_EQ(m.Value(), 4);
    EXPECT_EQ(describe(log.take()), "MouseDown(0) Click MouseUp(0)");
}

TEST(SliderModel, WithoutAThumbPictureNothingIsDragged) {
    SliderModel m;
    // The bag has no SliderIcon, so the icon stays null. Without a thumb the control keeps the
    // size it is given.
    m.ReadProperties({{"Orientation", "0"}, {"RailStyle", "0"}});
    m.Resize(80, 20);
    EXPECT_EQ(m.SliderIcon(), nullptr);
    EXPECT_EQ(m.width(), 80);
    EXPECT_EQ(m.height(), 20);
    m.pointerPress(SliderButton::Left, 0, 60, 5);
    m.pointerMove(70, 5);
    EXPECT_EQ(m.Value(), 0);
    EXPECT_EQ(m.surface().at(40, 10), SystemColors().buttonFace);
}

} // namespace
} // namespace km

namespace km {
namespace {

TEST(SliderModel, RailRectangleRoundsHalvesToEven) {
    // Odd thumb sides put the rail's edges on half pixels: R(2.5) = 2, R(4.5) = 4.
    struct Row {
        int orientation, tw, th;
        SliderRect rail;
    };
    const Row rows[] = {
        {0, 13, 9, {4, 2, 4 + 100 - 13 + 4, 6}},
        {1, 9, 13, {2, 4, 6, 4 + 100 - 13 + 4}},
        {0, 15, 11, {6, 4, 6 + 100 - 15 + 4, 8}}, // R(5.5) = 6, R(3.5) = 4
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.tw) + "x" + std::to_string(r.th));
        SliderModel m;
        m.setOrientation(r.orientation);
        m.setSliderIcon(std::make_shared<Raster>(r.tw, r.th, test::kThumbColour));
        m.Resize(100, 100);
        EXPECT_EQ(m.railRect(), r.rail);
    }
}

// setMin also marks Value because it moves Value to the new minimum. Other setters mark their own
// name even when given null.
TEST(SliderModel, SettersMarkWhatTheHostMustPersist) {
    SliderModel m;
    m.takeChangedProperties();
    EXPECT_TRUE(m.setMin(-5));
    EXPECT_EQ(m.takeChangedProperties(), (std::set<std::string>{"Min", "Value"}));
    EXPECT_TRUE(m.setMax(20));
    m.setBackColor(oleRgb(1, 2, 3));
    m.setRailStyle(2);
    EXPECT_EQ(m.takeChangedProperties(), (std::set<std::string>{"Max", "BackColor", "RailStyle"}));
    m.setEnabled(false);
    m.setShowValueTip(false);
    m.setOrientation(0);
    m.setSliderIcon(nullptr);
    m.setRailPicture(nullptr);
    EXPECT_EQ(m.takeChangedProperties(),
              (std::set<std::string>{"Enabled", "ShowValueTip", "Orientation", "SliderIcon",
                                     "RailPicture"}));
}

} // namespace
} // namespace km
