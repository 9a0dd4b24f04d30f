/*
 * Tests reading and writing the slider's persisted properties. WriteProperties gives a
 * key-to-string bag, formatProperties and parseProperties convert it to and from key=value text,
 * and ReadProperties loads a bag without raising events. Missing or malformed entries fall back to
 * the defaults, a bad range resets to 0..10, and picture pixels are kept premultiplied.
 */
#include <gtest/gtest.h>

#include "widgets/slider_model.h"
#include "widgets/slider_test_util.h"

namespace km {
namespace {

using test::EventLog;
using test::loadInstance;
using test::mainInstances;

TEST(SliderProperties, RoundTripThroughText) {
    SliderModel a = loadInstance(mainInstances()[1]);
    Raster icon(3, 2);
    icon.set(0, 0, makePixel(10, 20, 30, 40));
    icon.set(2, 1, makePixel(255, 0, 128));
    a.setSliderIcon(std::make_shared<Raster>(icon));
    a.setBackColor(kSystemColorFlag | 16u);
    a.setEnabled(false);
    a.setShowValueTip(false);
    ASSERT_TRUE(a.setValue(-7));

    const std::string text = formatProperties(a.WriteProperties());
    SliderModel b;
    EventLog log;
    log.attach(b);
    // Loading raises no events, even though Value and Enabled differ from the defaults.
    b.ReadProperties(parseProperties(text));
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(b.BackColor(), kSystemColorFlag | 16u);
    EXPECT_FALSE(b.Enabled());
    EXPECT_EQ(b.Orientation(), 1);
    EXPECT_EQ(b.RailStyle(), 99);
    EXPECT_FALSE(b.ShowValueTip());
    EXPECT_EQ(b.Min(), -15);
    EXPECT_EQ(b.Max(), 15);
    EXPECT_EQ(b.Value(), -7);
    ASSERT_NE(b.SliderIcon(), nullptr);
    EXPECT_EQ(*b.SliderIcon(), icon);
    ASSERT_NE(b.RailPicture(), nullptr);
    EXPECT_EQ(*b.RailPicture(), *a.RailPicture());
    // Writing the loaded model reproduces the same text, so formatting is stable.
    EXPECT_EQ(formatProperties(b.WriteProperties()), text);

    // Laid out at the same size, both draw the same pixels.
    b.Resize(a.width(), a.height());
    EXPECT_EQ(b.surface(), a.surface());
}

TEST(SliderProperties, AbsentPropertiesTakeTheirDefaults) {
    SliderModel m = loadInstance(mainInstances()[0]);
    EventLog log;
    log.attach(m);
    // Every absent key resets to its default, including the icon. This differs from a freshly
    // constructed model, which has an icon and an RGB back colour.
    m.ReadProperties({});
    EXPECT_EQ(m.BackColor(), kSystemButtonFace);
    EXPECT_TRUE(m.Enabled());
    EXPECT_EQ(m.Orientation(), 1);
    EXPECT_EQ(m.RailStyle(), 0);
    EXPECT_TRUE(m.ShowValueTip());
    EXPECT_EQ(m.Min(), 0);
    EXPECT_EQ(m.Max(), 10);
    EXPECT_EQ(m.Value(), 0);
    EXPECT_EQ(m.range(), 10);
    EXPECT_EQ(m.SliderIcon(), nullptr);
    EXPECT_EQ(m.RailPicture(), nullptr);
    EXPECT_TRUE(log.events.empty());
    m.Show();
    EXPECT_EQ(m.surface().at(0, 0), SystemColors().buttonFace);
}

TEST(SliderProperties, LoadingAcceptsAValueOutsideTheRangeAndPlacesTheThumbBothWays) {
    SliderModel m = loadInstance(mainInstances()[0]); // 144 x 12, thumb 16 x 10
    SliderProperties bag = m.WriteProperties();
    bag["Value"] = "20";
    EventLog log;
    log.attach(m);
    m.ReadProperties(bag);
    EXPECT_EQ(m.Value(), 20);
    EXPECT_TRUE(log.events.empty());
    // left = 35 x 128 / 30; top = 12 - 10 - 35 x 2 / 30.
    EXPECT_NEAR(m.thumbLeft(), 35 * 128 / 30.0, 1e-9);
    EXPECT_NEAR(m.thumbTop(), 2 - 35 * 2 / 30.0, 1e-9);
}

TEST(SliderProperties, MalformedValuesFallBackToDefaults) {
    struct Row {
        const char* key;
        const char* value;
    };
    // Pictures are written as width, height and 8 hex digits per pixel. Too few or too many
    // digits, a non-hex digit, a zero or oversized dimension and negative sizes are all rejected,
    // as are numbers with spaces, fractions or trailing characters.
    const Row rows[] = {
        {"Min", "abc"},
        {"Min", "-70000"},
        {"Value", "40000"},
        {"Value", "3x"},
        {"Value", ""},
        {"Max", " 12"},
        {"Orientation", "1.5"},
        {"RailStyle", "99999"},
        {"Enabled", "maybe"},
        {"ShowValueTip", "yes"},
        {"BackColor", "-1"},
        {"BackColor", "4294967295"},
        {"BackColor", "16777216"},
        {"SliderIcon", "2 1 00000000"},
        {"SliderIcon", "2 1 00000000FFFFFFFFAA"},
        {"SliderIcon", "1 1 0000000G"},
        {"SliderIcon", "0 1 "},
        {"SliderIcon", "5000 1 00000000"},
        {"SliderIcon", "garbage"},
        {"RailPicture", "-1 -1 "},
    };
    SliderModel defaults;
    defaults.ReadProperties({});
    const SliderProperties expected = defaults.WriteProperties();
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.key) + "=" + r.value);
        SliderModel m;
        m.ReadProperties({{r.key, r.value}});
        // One bad entry must leave the whole bag equal to the defaults, so it cannot leak a
        // partial value.
        EXPECT_EQ(m.WriteProperties(), expected);
    }
}

TEST(SliderProperties, AnEmptyOrReversedRangeFallsBackToTheDefaultRange) {
    // Min equal to Max, Min above Max, and Min 20 above the default Max 10. In the second bag
    // Value 2 is dropped as well.
    const SliderProperties bags[] = {
        {{"Min", "5"}, {"Max", "5"}},
        {{"Min", "8"}, {"Max", "-3"}, {"Value", "2"}},
        {{"Min", "20"}},
    };
    const std::string icon = formatPicture(*SliderModel().SliderIcon());
    for (SliderProperties bag : bags) {
        bag["SliderIcon"] = icon;
        SliderModel m;
        m.ReadProperties(bag);
        m.Resize(16, 100);
        EXPECT_EQ(m.Min(), 0);
        EXPECT_EQ(m.Max(), 10);
        EXPECT_EQ(m.range(), 10);
        // y 0 is the top of the vertical travel, which is the maximum, 10.
        m.pointerPress(SliderButton::Left, 0, 8, 0);
        EXPECT_EQ(m.Value(), 10);
    }
}

TEST(SliderProperties, PicturePixelsAreKeptPremultiplied) {
    // A channel above its alpha cannot come from a premultiplied picture; it is capped so the
    // blend cannot overflow.
    SliderModel m;
    m.ReadProperties({{"SliderIcon", "2 1 80FF2010FF336699"}, {"Orientation", "0"}});
    ASSERT_NE(m.SliderIcon(), nullptr);
    // Digits are alpha, red, green, blue. Red 0xFF is above alpha 0x80, so it is capped to 0x80.
    EXPECT_EQ(m.SliderIcon()->at(0, 0), makePixel(0x80, 0x20, 0x10, 0x80));
    EXPECT_EQ(m.SliderIcon()->at(1, 0), makePixel(0x33, 0x66, 0x99, 0xFF));
}

TEST(SliderProperties, TextFormKeepsValuesWithEqualsSignsAndSkipsJunkLines) {
    // A CRLF ending is accepted. Lines without '=' or with an empty key are skipped. A value
    // splits at the first '=', and a later duplicate key replaces the earlier one.
    const SliderProperties bag = parseProperties("Min=-3\r\njunk\n=x\nTip=a=b\nMin=-4");
    EXPECT_EQ(bag, (SliderProperties{{"Min", "-4"}, {"Tip", "a=b"}}));
    EXPECT_EQ(parseProperties(formatProperties(bag)), bag);
}

} // namespace
} // namespace km
