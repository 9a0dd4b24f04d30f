// Writes the seed corpora of the harnesses: small pieces of the generated application folder
// (feature images, the portrait store, templates) and small pictures of every BMP layout.
// Usage: kesmori-fuzz-seeds LIBRARY-FOLDER CORPUS-FOLDER
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compose/feature_image.h"
#include "platform/bmp.h"
#include "platform/png.h"
#include "print/rtf.h"
#include "tests/support/bmp_bytes.h"
#include "widgets/slider_properties.h"

namespace fs = std::filesystem;
using namespace km;

namespace {

using test::put16;
using test::put32;

// Creates the folder and any missing parents on every call, so callers never prepare folders. If
// the file cannot be opened, the write into the failed stream does nothing and no error is
// reported.
void save(const fs::path& folder, const std::string& name, const std::string& bytes) {
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Reads the whole file as raw bytes. A missing or unreadable file gives an empty string rather
// than an error.
std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A BMP with a 40-byte (or larger) header, given palette or masks and raw pixel bytes.
std::string bmp(int w, int h, int bpp, std::uint32_t compression, const std::string& extra,
                const std::string& pixels, std::uint32_t headerSize = 40) {
    return test::buildBmp({w, h, bpp, compression, headerSize, "", extra, {pixels}});
}

// Builds n palette entries of four bytes each, with the fourth byte always 0. The channels vary
// with i so that indices give distinct colours. For example, i = 1 gives 37, 244, 5, 0, and
// palette(256) is 1024 bytes.
std::string palette(int n) {
    std::string p;
    for (int i = 0; i < n; ++i) {
        p.push_back(char(i * 37));
        p.push_back(char(255 - i * 11));
        p.push_back(char(i * 5));
        p.push_back(0);
    }
    return p;
}

// Every layout the reader knows, each a few pixels.
void bmpLayouts(const fs::path& out) {
    // Rows are padded to four bytes. Five pixels at 1 bit need 5 bits, which pads to 4 bytes, so 3
    // rows take 12 bytes. At 4 bits they need 20 bits, also padded to 4, so again 12 bytes. At 8
    // bits (the next line) they need 5 bytes, padded to 8, so 24 bytes.
    save(out, "pal1.bmp", bmp(5, 3, 1, 0, palette(2), std::string(12, char(0xA5))));
    save(out, "pal4.bmp", bmp(5, 3, 4, 0, palette(16), std::string(12, char(0x3C))));
    save(out, "pal8.bmp", bmp(5, 3, 8, 0, palette(256), std::string(24, char(7))));
    // Compression 1 and 2 are the BMP run-length encodings for 8 and 4 bits. The byte lengths are
    // passed explicitly because the data holds zero bytes that would otherwise end the string.
    save(out, "rle8.bmp",
         bmp(6, 3, 8, 1, palette(4),
             std::string("\x03\x01\x00\x03\x02\x03\x01\x00\x00\x00\x00\x02\x02\x01\x02\x02"
                         "\x00\x00\x00\x01",
                         20)));
    save(out, "rle4.bmp",
         bmp(6, 2, 4, 2, palette(4), std::string("\x06\x12\x00\x00\x00\x04\x12\x30\x00\x01", 10)));
    // Three 16-bit pixels take 6 bytes, padded to 8 per row, so the two rows are 16 bytes.
    save(out, "rgb16.bmp",
         bmp(3, 2, 16, 0, "",
             std::string("\x00\x7C\xE0\x03\x1F\x00\x00\x00"
                         "\x10\x42\x00\x00\xFF\x7F\x00\x00",
                         16)));
    // The four channel masks go after the 40-byte header, which is what compression 3 (bit fields)
    // expects.
    std::string masks;
    for (std::uint32_t m : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        put32(masks, m);
    save(out, "bitfields32.bmp", bmp(2, 2, 32, 3, masks, std::string(16, char(0x80))));
    // With a 124-byte header, the masks sit inside the header itself. Offset 14 + 40 skips the
    // 14-byte file header and the first 40 header bytes, and the four masks overwrite the 16 bytes
    // there.
    std::string v5 = bmp(2, 2, 32, 3, "", std::string(16, char(0x40)), 124);
    v5.replace(14 + 40, 16, masks);
    save(out, "v5alpha.bmp", v5);
    // The old 12-byte core header, 24 bits.
    std::string core = "BM";
    // File size: 14 for the file header, 12 for the core header and 8 for the one pixel row.
    put32(core, 14 + 12 + 8);
    put32(core, 0);
    // Pixel data starts right after the two headers (14 + 12 = 26), since a 24-bit core picture
    // has no palette.
    put32(core, 26);
    put32(core, 12);
    // The core header holds width, height, planes and bit depth as 16-bit fields: width 2, height
    // 1, 1 plane, 24 bits.
    put16(core, 2);
    put16(core, 1);
    put16(core, 1);
    put16(core, 24);
    // Two pixels of 3 bytes each make 6 bytes, padded to 8.
    core += std::string("\x01\x02\x03\x04\x05\x06\x00\x00", 8);
    save(out, "core24.bmp", core);
}

// Small crops of library images, as the pictures a template carries would hold them.
std::vector<Raster> libraryCrops(const fs::path& library, std::size_t count) {
    // Passing an error code means a missing folder yields no entries instead of throwing. With no
    // library at all, the result is simply empty.
    std::vector<fs::path> files;
    std::error_code ec;
    for (const char* folder : {"bizi", "yanjin", "meimao", "zuixing", "huzi", "zouwen", "heizhi"})
        for (const auto& e : fs::directory_iterator(library / folder, ec))
            if (e.path().extension() == ".mmp")
                files.push_back(e.path());
    // Directory order is unspecified. Sorting makes the chosen files, and so the corpus, the same
    // on every run.
    std::sort(files.begin(), files.end());
    std::vector<Raster> crops;
    // Taking every seventh file spreads the picks over the folders. The loop stops once count
    // crops are made.
    for (std::size_t i = 0; i < files.size() && crops.size() < count; i += 7) {
        Result<Raster> r = readFeatureImageStraight(files[i].string());
        if (!r)
            continue;
        // Takes up to 12 by 12 pixels around the centre. For a width of 30, w is 12 and x runs
        // from 15 - 6 = 9 to 20. A width of 5 keeps the whole width, starting at 0.
        const int w = std::min(r->width(), 12), h = std::min(r->height(), 12);
        Raster crop(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                crop.set(x, y, r->at(r->width() / 2 - w / 2 + x, r->height() / 2 - h / 2 + y));
        crops.push_back(std::move(crop));
    }
    return crops;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kesmori-fuzz-seeds LIBRARY-FOLDER CORPUS-FOLDER\n");
        return 2;
    }
    const fs::path library = argv[1], corpus = argv[2];
    // A missing library only warns. The library crops, store and templates then come out empty,
    // and only the hand-made seeds are written.
    if (!fs::is_directory(library / "ziyuan"))
        std::fprintf(stderr,
                     "kesmori-fuzz-seeds: no generated library in %s; hand-made seeds only\n",
                     argv[1]);

    // Feature images and BMP pictures from the library.
    int n = 0;
    for (const Raster& crop : libraryCrops(library, 8)) {
        const std::string name = "crop" + std::to_string(++n);
        const fs::path mmp = corpus / "feature_image" / (name + ".mmp");
        fs::create_directories(mmp.parent_path());
        writeFeatureImage(mmp.string(), crop);
        // When the 24-bit BMP encoding fails, the crop still gets its feature image and PNG seeds.
        if (Result<std::string> b = encodeBmp24(crop)) {
            save(corpus / "bmp", name + ".bmp", *b);
            save(corpus / "picture", name + ".bmp", *b);
        }
        save(corpus / "picture", name + ".png", encodePng(crop));
    }
    // This picture is written whether or not there is a library, and it is reused below as the
    // slider icon.
    Raster tiny(2, 2, makePixel(10, 20, 30, 128));
    fs::create_directories(corpus / "feature_image");
    writeFeatureImage((corpus / "feature_image" / "tiny.mmp").string(), tiny);
    bmpLayouts(corpus / "bmp");

    // Portrait records: the store and the templates of the library, and a hand-made one.
    const std::string handMade =
        "; note\r\n[hx]\r\nwoman=True\r\nfaxingname=\"ze01.mmp\"\r\n"
        "biziWidth=-12\r\n\r\n[hx1]\r\nwoman=False\r\nbiziname=c01.mmp\r\n";
    // The hand-made record holds a comment line, CRLF line ends, a quoted value, a negative number
    // and the two sections hx and hx1.
    for (const char* harness : {"ini", "record"}) {
        save(corpus / harness, "handmade.ini", handMade);
        if (fs::exists(library / "ziyuan" / "qelvix.ini"))
            save(corpus / harness, "store.ini", fileBytes(library / "ziyuan" / "qelvix.ini"));
        std::error_code ec;
        int t = 0;
        // The error code keeps a missing template folder from throwing. At most three ".mb" files
        // are copied, and which three depends on directory order.
        for (const auto& e : fs::directory_iterator(library / "xtmb", ec))
            if (e.path().extension() == ".mb" && t < 3)
                save(corpus / harness, "template" + std::to_string(++t) + ".mb",
                     fileBytes(e.path()));
    }

    // Caption texts: ours, and the shape other word processors give plain Chinese paragraphs.
    save(corpus / "rtf", "ours.rtf", writeRtf(RtfText{"嫌疑人\nSuspect {a} \\ b", 28, "宋体"}));
    // The text is written as \'xx byte escapes under code page 936, as its header declares.
    save(corpus / "rtf", "other.rtf",
         "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
         "\\'cb\\'ce\\'cc\\'e5;}}\r\n\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs24 "
         "\\'d6\\'d0\\'ce\\'c4\\par\r\n}\r\n");

    // Slider properties in their text form.
    SliderProperties bag{
        {"Value", "25"},        {"Min", "-100"},           {"Max", "100"},
        {"Horizontal", "True"}, {"BackColor", "16777215"}, {"SliderIcon", formatPicture(tiny)}};
    save(corpus / "slider_properties", "bag.txt", formatProperties(bag));
    return 0;
}
