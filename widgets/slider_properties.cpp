/*
 * Converts the slider's properties between a key/value map and its line-based text form, and reads
 * typed values out of that map. parseProperties fills the map from text. Each reader looks a key
 * up with find, parses the value strictly and returns nothing on any mismatch, so callers keep
 * their defaults. formatPicture and readPicture pair up: a raster is written and read back as its
 * width, its height and eight hex digits per pixel.
 */
#include "widgets/slider_properties.h"

#include <algorithm>
#include <charconv>

#include "platform/hex_digit.h"

namespace km {

namespace {

std::optional<std::string> find(const SliderProperties& bag, const std::string& key) {
    auto it = bag.find(key);
    if (it == bag.end())
        return std::nullopt;
    return it->second;
}

// Succeeds only when the whole string parses: "12x" stops at 'x' so p != end, an empty string is
// rejected, and a value out of T's range (e.g. "40000" as int16) fails in from_chars.
template <class T> std::optional<T> parseWhole(const std::string& s) {
    T v{};
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end || s.empty())
        return std::nullopt;
    return v;
}

// Lowers ASCII letters only, so readBool accepts "TRUE" or "False"; other bytes pass through
// unchanged.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return s;
}

// Caps each side so w*h*8 stays small: 4096*4096*8 is 134,217,728.
constexpr int kMaxPictureSide = 4096;

} // namespace

std::string formatProperties(const SliderProperties& bag) {
    std::string out;
    for (const auto& [k, v] : bag)
        out += k + "=" + v + "\n";
    return out;
}

SliderProperties parseProperties(const std::string& text) {
    SliderProperties bag;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // On a "\r\n" pair the '\n' becomes an empty line, which has no '=' and is skipped.
        std::size_t eol = text.find_first_of("\r\n", pos);
        if (eol == std::string::npos)
            eol = text.size();
        const std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        const std::size_t eq = line.find('=');
        // eq > 0 drops lines with an empty key; a repeated key overwrites the earlier value.
        if (eq != std::string::npos && eq > 0)
            bag[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return bag;
}

std::optional<std::int16_t> readInt16(const SliderProperties& bag, const std::string& key) {
    auto s = find(bag, key);
    if (!s)
        return std::nullopt;
    return parseWhole<std::int16_t>(*s);
}

std::optional<bool> readBool(const SliderProperties& bag, const std::string& key) {
    auto s = find(bag, key);
    if (!s)
        return std::nullopt;
    const std::string v = lower(*s);
    if (v == "true" || v == "-1" || v == "1")
        return true;
    if (v == "false" || v == "0")
        return false;
    return std::nullopt;
}

std::optional<OleColor> readColor(const SliderProperties& bag, const std::string& key) {
    auto s = find(bag, key);
    if (!s)
        return std::nullopt;
    // Colours are decimal, e.g. "2147483663" is 0x8000000F, system colour 15.
    auto c = parseWhole<std::uint32_t>(*s);
    if (!c || !isValidOleColor(*c))
        return std::nullopt;
    return c;
}

std::string formatBool(bool b) {
    return b ? "True" : "False";
}

std::string formatPicture(const Raster& r) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = std::to_string(r.width()) + " " + std::to_string(r.height()) + " ";
    out.reserve(out.size() + r.pixelCount() * 8);
    const Pixel* p = r.data();
    for (std::size_t i = 0; i < r.pixelCount(); ++i)
        for (int shift = 28; shift >= 0; shift -= 4)
            out += digits[(p[i] >> shift) & 0xF];
    return out;
}

std::optional<SliderPicture> readPicture(const SliderProperties& bag, const std::string& key) {
    auto s = find(bag, key);
    if (!s)
        return std::nullopt;
    const std::size_t sp1 = s->find(' ');
    const std::size_t sp2 = sp1 == std::string::npos ? sp1 : s->find(' ', sp1 + 1);
    if (sp2 == std::string::npos)
        return std::nullopt;
    auto w = parseWhole<int>(s->substr(0, sp1));
    auto h = parseWhole<int>(s->substr(sp1 + 1, sp2 - sp1 - 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxPictureSide || *h > kMaxPictureSide)
        return std::nullopt;
    const std::size_t count = std::size_t(*w) * std::size_t(*h);
    // sp2 is below size(), so this cannot underflow; a 2x1 picture needs exactly 16 hex digits.
    if (s->size() - sp2 - 1 != count * 8)
        return std::nullopt;
    auto r = std::make_shared<Raster>(*w, *h);
    const char* hex = s->data() + sp2 + 1;
    Pixel* out = r->data();
    for (std::size_t i = 0; i < count; ++i) {
        Pixel p = 0;
        for (int d = 0; d < 8; ++d) {
            const int v = hexDigitValue(*hex++);
            if (v < 0)
                return std::nullopt;
            p = (p << 4) | Pixel(v);
        }
        // Capping to alpha keeps the picture premultiplied: 0x80FF0000 is stored with red 0x80.
        const int a = pixelA(p);
        out[i] =
            makePixel(std::min(pixelR(p), a), std::min(pixelG(p), a), std::min(pixelB(p), a), a);
    }
    return SliderPicture(std::move(r));
}

} // namespace km
