#include "platform/raster.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace km {
namespace {

// Every way of writing a raster that does not know it may be shared.
struct Writer {
    std::string name;
    std::function<void(Raster&)> write;
};

std::vector<Writer> writers() {
    return {
        {"set", [](Raster& r) { r.set(1, 2, makePixel(9, 8, 7)); }},
        {"row", [](Raster& r) { r.row(2)[1] = makePixel(9, 8, 7); }},
        {"data", [](Raster& r) { r.data()[7] = makePixel(9, 8, 7); }},
        {"fill", [](Raster& r) { r.fill(makePixel(9, 8, 7)); }},
    };
}

Raster numbered() {
    Raster r(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            r.set(x, y, makePixel(10 * x, 10 * y, 1));
    return r;
}

TEST(Raster, WritingOneCopyLeavesTheOtherAsItWas) {
    const Raster original = numbered();
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        for (bool writeTheCopy : {true, false}) {
            Raster a = numbered();
            Raster b = a;
            EXPECT_TRUE(b.sharesPixelsWith(a));
            Raster& written = writeTheCopy ? b : a;
            const Raster& kept = writeTheCopy ? a : b;
            w.write(written);
            EXPECT_FALSE(b.sharesPixelsWith(a));
            EXPECT_EQ(kept, original);
            EXPECT_NE(written, original);
            EXPECT_EQ(written.at(1, 2), makePixel(9, 8, 7));
        }
    }
}

TEST(Raster, ContentIdChangesWithEveryWrite) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        Raster a = numbered();
        const std::uint64_t before = a.contentId();
        EXPECT_NE(before, 0u);
        EXPECT_EQ(a.contentId(), before); // reading keeps it
        const Raster copy = a;
        EXPECT_EQ(copy.contentId(), before); // a copy holds the same pixels
        w.write(a);
        EXPECT_NE(a.contentId(), before);
        EXPECT_NE(a.contentId(), copy.contentId());
        EXPECT_EQ(copy.contentId(), before);
    }
    // Different pictures never share an id, even when made the same way.
    EXPECT_NE(numbered().contentId(), numbered().contentId());
}

TEST(Raster, AssignmentAndMove) {
    Raster a = numbered();
    Raster b(1, 1, makePixel(1, 1, 1));
    b = a;
    EXPECT_EQ(b, a);
    EXPECT_EQ(b.contentId(), a.contentId());
    Raster c = std::move(b);
    EXPECT_EQ(c, a);
    EXPECT_TRUE(b.isNull()); // NOLINT: a moved-from raster is empty
    EXPECT_EQ(b.pixelCount(), 0u);
    a = Raster(2, 1, makePixel(5, 5, 5));
    EXPECT_EQ(c, numbered()); // the copy keeps its pixels when the original is replaced
    EXPECT_EQ(a.at(1, 0), makePixel(5, 5, 5));
}

TEST(Surface, CommitAndResetShareUntilDrawn) {
    Surface s(3, 3, makePixel(255, 255, 255));
    s.working.set(0, 0, makePixel(1, 2, 3));
    s.commit();
    EXPECT_EQ(s.persistent.at(0, 0), makePixel(1, 2, 3));
    s.working.set(1, 1, makePixel(4, 5, 6)); // drawing after the commit
    EXPECT_EQ(s.persistent.at(1, 1), makePixel(255, 255, 255));
    s.reset();
    EXPECT_EQ(s.working.at(1, 1), makePixel(255, 255, 255));
    s.persistent.set(2, 2, makePixel(7, 7, 7)); // and the other way round
    EXPECT_EQ(s.working.at(2, 2), makePixel(255, 255, 255));
}

} // namespace
} // namespace km
