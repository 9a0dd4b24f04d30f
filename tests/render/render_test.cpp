/*
 * Runs the render program named by KM_RENDER against a throwaway application folder, then checks
 * what it produces. The checks cover pixel colours of BMP and PNG outputs, the --describe text,
 * numbered files from --count, a nonzero exit with exactly one stderr line on bad input, and that
 * the application folder is left unchanged. render() builds a shell command, reads stdout through
 * popen and stderr from a file in the scratch folder. Library creates the folder with solid-colour
 * MMP layers and an INI that names the face and nose. Each test skips when KM_RENDER is unset.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

#include "platform/bmp.h"
#include "platform/dirlist.h"
#include "platform/ini.h"
#include "platform/picture_file.h"
#include "retouch/expression.h"
#include "support/fixtures.h"

namespace km {
namespace {

// status stays -1 when KM_RENDER is unset and render returns a default Outcome.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Single quotes keep a path with spaces as one shell argument.
std::string quote(const std::string& s) {
    return "'" + s + "'";
}

// args goes into the command unquoted, so one string can hold several options. stderr is
// redirected to a file because popen reads only stdout.
Outcome render(const std::string& args, const test::TempDir& scratch) {
    const char* exe = std::getenv("KM_RENDER");
    if (!exe)
        return {};
    const std::string errFile = scratch.file("stderr.txt");
    const std::string cmd = quote(exe) + " " + args + " 2>" + quote(errFile);
    Outcome r;
    FILE* pipe = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    // Reads in 4096-byte blocks until fread returns 0.
    while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe))
        r.out.append(buf.data(), n);
    // pclose returns a wait status; WEXITSTATUS takes the program's exit code from it.
    r.status = WEXITSTATUS(pclose(pipe));
    r.err = test::readFileBytes(errFile);
    return r;
}

// An application folder with one image per category and an initial template naming them.
struct Library {
    // dir is the application folder the program reads; scratch holds outputs and stderr, apart
    // from it, so a test can check that dir is left unchanged.
    test::TempDir dir;
    test::TempDir scratch;
    Library() {
        test::makeAppFolders(dir.path());
        const Pixel grey = makePixel(90, 90, 90, 255);
        // The face is 240 x 330 and the nose 40 x 50. The tests sample them at (100, 100) and
        // (160, 200).
        test::writeSolidMmp(dir.file("lianxing/oe01.mmp"), 240, 330, makePixel(230, 190, 160, 255));
        test::writeSolidMmp(dir.file("bizi/c01.mmp"), 40, 50, makePixel(200, 0, 0, 255));
        test::writeSolidMmp(dir.file("bizi/p01.mmp"), 40, 50, makePixel(0, 200, 0, 255));
        // Tiny grey files, so each of these categories has something to choose from.
        for (const char* f : {"faxing/zm01.mmp", "meimao/sn01.mmp", "yanjin/ce01.mmp",
                              "huzi/y01.mmp", "zuixing/ce01.mmp"})
            test::writeSolidMmp(dir.file(f), 2, 2, grey);
        test::writeSolidMmp(dir.file("ziyuan/000.mmp"), 1, 1, makePixel(0, 0, 0, 0));
        IniDocument doc;
        // The initial template names just the face and the nose, in section hx.
        doc.set("hx", "lianxingname", "oe01.mmp");
        doc.set("hx", "biziname", "c01.mmp");
        EXPECT_TRUE(doc.save(dir.file("ziyuan/qelvix.ini")));
    }
    // Ends with a space so callers can append options directly.
    std::string app() const { return "--app-folder " + quote(dir.path()) + " "; }
};

// Skips the test, rather than failing it, when no program is given.
#define REQUIRE_RENDER()                                                                           \
    if (!std::getenv("KM_RENDER"))                                                                 \
    GTEST_SKIP() << "KM_RENDER is not set"

TEST(Render, InitialTemplateToBmp) {
    REQUIRE_RENDER();
    Library lib;
    const std::string out = lib.scratch.file("a.bmp");
    Outcome r = render(lib.app() + "--initial --out " + quote(out), lib.scratch);
    EXPECT_EQ(r.status, 0) << r.err;
    Result<Raster> img = readBmp(out);
    ASSERT_TRUE(img.ok()) << img.error();
    EXPECT_EQ(img->width(), 380);
    EXPECT_EQ(img->height(), 480);
    EXPECT_EQ(img->at(160, 200), makePixel(200, 0, 0));     // the nose at (150, 193)
    EXPECT_EQ(img->at(100, 100), makePixel(230, 190, 160)); // the face at (70, 60)
    EXPECT_EQ(img->at(5, 0), makePixel(119, 163, 196));     // background
}

TEST(Render, RandomWithFilterAndDescribe) {
    REQUIRE_RENDER();
    Library lib;
    Outcome r =
        render(lib.app() + "--random --seed 3 --filter biziFilter1=p --describe", lib.scratch);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[hx]"), std::string::npos);
    EXPECT_NE(r.out.find("biziname=" + lib.dir.file("bizi/p01.mmp")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("woman=False"), std::string::npos);
    // keys in write order
    EXPECT_LT(r.out.find("woman="), r.out.find("faxingname="));
    EXPECT_LT(r.out.find("xiangliantop="), r.out.find("fuzhuangname="));
}

TEST(Render, SameSeedSamePicture) {
    REQUIRE_RENDER();
    Library lib;
    const std::string a = lib.scratch.file("a.png"), b = lib.scratch.file("b.png");
    EXPECT_EQ(render(lib.app() + "--random --seed 11 --out " + quote(a), lib.scratch).status, 0);
    EXPECT_EQ(render(lib.app() + "--random --seed 11 --out " + quote(b), lib.scratch).status, 0);
    const std::string pa = test::readFileBytes(a);
    // Bytes 1 to 3 of a PNG signature read "PNG".
    EXPECT_EQ(pa.substr(1, 3), "PNG");
    // The same seed must give a byte-identical file.
    EXPECT_EQ(pa, test::readFileBytes(b));
}

TEST(Render, CountWritesNumberedPortraits) {
    REQUIRE_RENDER();
    Library lib;
    const std::string folder = lib.scratch.file("many");
    Outcome r = render(lib.app() + "--random --count 3 --out " + quote(folder), lib.scratch);
    EXPECT_EQ(r.status, 0) << r.err;
    // With --count, --out names a folder, and files are numbered from 1.
    EXPECT_EQ(listFiles(folder), (std::vector<std::string>{"1.png", "2.png", "3.png"}));
}

TEST(Render, SketchIsGrey) {
    REQUIRE_RENDER();
    Library lib;
    const std::string out = lib.scratch.file("s.bmp");
    ASSERT_EQ(render(lib.app() + "--sketch --out " + quote(out), lib.scratch).status, 0);
    Result<Raster> img = readBmp(out);
    ASSERT_TRUE(img.ok());
    EXPECT_EQ(img->at(0, 0), makePixel(255, 255, 255)); // outside the face: white paper
    const Pixel nose = img->at(160, 200);
    // Equal red and green mark grey where the nose was pure red. Below 200 shows it is not blank
    // paper.
    EXPECT_EQ(pixelR(nose), pixelG(nose));
    EXPECT_LT(pixelR(nose), 200);
}

TEST(Render, BadInputFailsWithOneLine) {
    REQUIRE_RENDER();
    Library lib;
    const std::string out = " --out " + quote(lib.scratch.file("x.bmp"));
    // Each call has one fault: an unknown option, a missing template, slot 11, no --out, a filter
    // on nose, a missing app folder, a .gif output, an unknown expression, sheet ten, a sheet
    // written to BMP, --count with --sheet, or an INI given as the photo.
    const std::vector<std::string> bad = {
        lib.app() + "--bogus" + out,
        lib.app() + "--template " + quote(lib.dir.file("none.mb")) + out,
        lib.app() + "--slot 11" + out,
        lib.app() + "--initial",
        lib.app() + "--random --filter nose=p" + out,
        "--app-folder " + quote(lib.dir.file("nowhere")) + out,
        lib.app() + "--initial --out " + quote(lib.scratch.file("x.gif")),
        lib.app() + "--expression smile" + out,
        lib.app() + "--sheet ten --out " + quote(lib.scratch.file("x.pdf")),
        lib.app() + "--sheet four" + out,
        lib.app() + "--random --count 2 --sheet four --out " + quote(lib.scratch.file("x.pdf")),
        lib.app() + "--photo " + quote(lib.dir.file("ziyuan/qelvix.ini")) + out,
    };
    for (const std::string& args : bad) {
        Outcome r = render(args, lib.scratch);
        EXPECT_NE(r.status, 0) << args;
        // Exactly one newline, so stderr holds a single message line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
    // No failing run leaves an output file behind.
    EXPECT_FALSE(fileExists(lib.scratch.file("x.bmp")));
}

TEST(Render, ExpressionWarpsTheRenderedCanvas) {
    REQUIRE_RENDER();
    Library lib;
    const std::string plain = lib.scratch.file("plain.bmp");
    const std::string sad = lib.scratch.file("sad.bmp");
    ASSERT_EQ(render(lib.app() + "--out " + quote(plain), lib.scratch).status, 0);
    Outcome r = render(lib.app() + "--expression sadness --out " + quote(sad), lib.scratch);
    ASSERT_EQ(r.status, 0) << r.err;
    Result<Raster> before = readBmp(plain), after = readBmp(sad);
    ASSERT_TRUE(before.ok() && after.ok());
    // The expected picture applies the same expression in process to the plain render, so the
    // program must match applyExpression pixel for pixel.
    Canvas expected;
    expected.Pichuaban.assign(*before);
    applyExpression(expected, Expression::Sadness);
    EXPECT_NE(*after, *before);
    EXPECT_EQ(*after, expected.Pichuaban.persistent);
}

TEST(Render, PhotoLiesUnderThePortraitInAPngFile) {
    REQUIRE_RENDER();
    Library lib;
    const std::string photo = lib.scratch.file("photo.bmp");
    // A solid green photograph, larger than the 380 x 480 canvas.
    ASSERT_TRUE(writeBmp24(photo, Raster(640, 480, makePixel(20, 140, 60))).ok());
    const std::string out = lib.scratch.file("p.png");
    Outcome r = render(lib.app() + "--initial --photo " + quote(photo) + " --out " + quote(out),
                       lib.scratch);
    ASSERT_EQ(r.status, 0) << r.err;
    Result<Raster> img = readPicture(out);
    ASSERT_TRUE(img.ok()) << img.error();
    EXPECT_EQ(img->at(5, 0), makePixel(20, 140, 60));       // the photograph, not the gradient
    EXPECT_EQ(img->at(160, 200), makePixel(200, 0, 0));     // the nose over it
    EXPECT_EQ(img->at(100, 100), makePixel(230, 190, 160)); // the face over it
}

TEST(Render, UnreadableLayerWarnsAndStillRenders) {
    REQUIRE_RENDER();
    Library lib;
    // Twenty zero bytes replace the nose layer. The run still exits 0, warns with the file's name
    // and writes the output.
    test::writeFileBytes(lib.dir.file("bizi/c01.mmp"), std::string(20, '\0'));
    const std::string out = lib.scratch.file("w.bmp");
    Outcome r = render(lib.app() + "--out " + quote(out), lib.scratch);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("warning"), std::string::npos);
    EXPECT_NE(r.err.find("c01.mmp"), std::string::npos);
    EXPECT_TRUE(fileExists(out));
}

TEST(Render, NeverChangesTheApplicationFolder) {
    REQUIRE_RENDER();
    Library lib;
    // Taken before the run and compared byte for byte after it.
    const std::string ini = test::readFileBytes(lib.dir.file("ziyuan/qelvix.ini"));
    ASSERT_EQ(
        render(lib.app() + "--random --count 2 --out " + quote(lib.scratch.file("o")), lib.scratch)
            .status,
        0);
    EXPECT_TRUE(listFiles(lib.dir.file("temp")).empty());
    EXPECT_EQ(test::readFileBytes(lib.dir.file("ziyuan/qelvix.ini")), ini);
}

// A black mole (heizhi 3, anchor 25, 15) and the partial clear (baheng 12, anchor 25, 25), both
// 3 x 3 images that stamp as 2 x 2.
void writeMarks(const Library& lib) {
    // Each mark also gets a companion file whose name adds p.
    test::writeSolidMmp(lib.dir.file("heizhi/3.mmp"), 3, 3, makePixel(0, 0, 0, 255));
    test::writeSolidMmp(lib.dir.file("heizhi/3p.mmp"), 3, 3, makePixel(255, 255, 255, 255));
    test::writeSolidMmp(lib.dir.file("baheng/12.mmp"), 3, 3, makePixel(255, 192, 128, 255));
    test::writeSolidMmp(lib.dir.file("baheng/12p.mmp"), 3, 3, makePixel(0, 0, 0, 255));
}

// A mark lands at its position less its anchor: heizhi 3 at (125, 215) stamps from (100, 200),
// covering columns 100 and 101 of rows 200 and 201. baheng 12 at (125, 225) stamps from the same
// place. The later stamp wins, so mole then clear gives face and clear then mole gives black. Row
// 202 is never touched.
TEST(Render, MarksAreStampedInOrderIntoTheLayer) {
    REQUIRE_RENDER();
    const Pixel face = makePixel(230, 190, 160), black = makePixel(0, 0, 0);
    struct Case {
        const char* marks;
        Pixel at100, at101, at102; // row 200
    } cases[] = {
        {"--mark heizhi/3@125,215", black, black, face},
        {"--mark heizhi/3@126.5,215", face, face, black}, // 101.5 rounds to 102
        {"--mark heizhi/3@125,215 --mark baheng/12@125,225", face, face, face},
        {"--mark baheng/12@125,225 --mark heizhi/3@125,215", black, black, face},
    };
    for (const Case& c : cases) {
        Library lib;
        writeMarks(lib);
        const std::string out = lib.scratch.file("m.bmp");
        Outcome r = render(lib.app() + c.marks + " --out " + quote(out), lib.scratch);
        ASSERT_EQ(r.status, 0) << c.marks << ": " << r.err;
        Result<Raster> img = readBmp(out);
        ASSERT_TRUE(img.ok());
        EXPECT_EQ(img->at(100, 200), c.at100) << c.marks;
        EXPECT_EQ(img->at(101, 200), c.at101) << c.marks;
        EXPECT_EQ(img->at(102, 200), c.at102) << c.marks;
        EXPECT_EQ(img->at(100, 202), face) << c.marks;
        // Marks leave nothing in the temp folder.
        EXPECT_TRUE(listFiles(lib.dir.file("temp")).empty()) << c.marks;
    }
}

TEST(Render, EffectsApplyLast) {
    REQUIRE_RENDER();
    struct Case {
        const char* effect;
        Pixel face; // (230, 190, 160): lum = 89.7 + 95 + 17.6 = 202.3
    } cases[] = {
        {"grey", makePixel(202, 202, 202)},
        {"bright", makePixel(255, 255, 224)},
        {"threshold", makePixel(255, 255, 255)},
    };
    for (const Case& c : cases) {
        Library lib;
        const std::string out = lib.scratch.file("e.bmp");
        Outcome r =
            render(lib.app() + "--effect " + c.effect + " --out " + quote(out), lib.scratch);
        ASSERT_EQ(r.status, 0) << r.err;
        Result<Raster> img = readBmp(out);
        ASSERT_TRUE(img.ok());
        EXPECT_EQ(img->at(100, 100), c.face) << c.effect;
    }
    Library lib;
    const std::string out = lib.scratch.file("l.bmp");
    // The light effect leaves white paper outside the face, and gives a nose with equal red and
    // blue below 255.
    ASSERT_EQ(render(lib.app() + "--effect light --out " + quote(out), lib.scratch).status, 0);
    Result<Raster> img = readBmp(out);
    ASSERT_TRUE(img.ok());
    EXPECT_EQ(img->at(0, 0), makePixel(255, 255, 255)); // outside the face: white paper
    const Pixel nose = img->at(160, 200);
    EXPECT_EQ(pixelR(nose), pixelB(nose));
    EXPECT_LT(pixelR(nose), 255);
}

TEST(Render, BadMarksAndEffectsFailWithOneLine) {
    REQUIRE_RENDER();
    Library lib;
    writeMarks(lib);
    const std::string out = " --out " + quote(lib.scratch.file("x.bmp"));
    // Covers a missing position or index, an unknown category, indexes with no written image
    // (heizhi 4 and 12, baheng 13), a negative or non-numeric index or coordinate, a single
    // coordinate, an unknown effect and an effect with no value.
    for (const char* bad :
         {"--mark heizhi/3", "--mark heizhi@1,2", "--mark penqiang/1@1,2", "--mark heizhi/12@1,2",
          "--mark baheng/13@1,2", "--mark heizhi/-1@1,2", "--mark heizhi/3@x,2",
          "--mark heizhi/3@1", "--mark heizhi/4@1,2", "--effect sepia", "--effect"}) {
        Outcome r = render(lib.app() + bad + out, lib.scratch);
        EXPECT_NE(r.status, 0) << bad;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << bad << ": " << r.err;
        EXPECT_FALSE(fileExists(lib.scratch.file("x.bmp"))) << bad;
    }
}

} // namespace
} // namespace km
