#include "store/record.h"

#include <cstdint>
#include <string>

#include "platform/dirlist.h"

namespace km {

namespace {

constexpr RecordKey fileKey(std::string_view key, Category c, std::string Slots::*field) {
    RecordKey k{key, c};
    k.file = field;
    return k;
}

constexpr RecordKey numberKey(std::string_view key, Category c, std::int16_t Slots::*field) {
    RecordKey k{key, c};
    k.number = field;
    return k;
}

using C = Category;
using S = Slots;

// The order is the on-disk order of every store; a changed order changes the bytes written.
const std::array<RecordKey, 62> kKeys = {{
    fileKey("faxingname", C::Hair, &S::faxingname),
    numberKey("faxingWidth", C::Hair, &S::faxingWidth),
    numberKey("faxingheight", C::Hair, &S::faxingheight),
    numberKey("faxingleft", C::Hair, &S::faxingleft),
    numberKey("faxingtop", C::Hair, &S::faxingtop),
    fileKey("lianxingname", C::Face, &S::lianxingname),
    numberKey("lianxingWidth", C::Face, &S::lianxingWidth),
    numberKey("lianxingheight", C::Face, &S::lianxingheight),
    fileKey("meimaoxingname", C::Eyebrows, &S::meimaoxingname),
    numberKey("mmWidthz", C::Eyebrows, &S::mmWidthz),
    numberKey("mmheightz", C::Eyebrows, &S::mmheightz),
    numberKey("mmleftz", C::Eyebrows, &S::mmleftz),
    numberKey("mmtopz", C::Eyebrows, &S::mmtopz),
    numberKey("mmWidthy", C::Eyebrows, &S::mmWidthy),
    numberKey("mmheighty", C::Eyebrows, &S::mmheighty),
    numberKey("mmlefty", C::Eyebrows, &S::mmlefty),
    numberKey("mmtopy", C::Eyebrows, &S::mmtopy),
    fileKey("yjzname", C::Eyes, &S::yjzname),
    fileKey("yjyname", C::Eyes, &S::yjyname),
    numberKey("yjWidthz", C::Eyes, &S::yjWidthz),
    numberKey("yjWidthy", C::Eyes, &S::yjWidthy),
    numberKey("yjheightz", C::Eyes, &S::yjheightz),
    numberKey("yjheighty", C::Eyes, &S::yjheighty),
    numberKey("yjleftz", C::Eyes, &S::yjleftz),
    numberKey("yjtopz", C::Eyes, &S::yjtopz),
    numberKey("yjlefty", C::Eyes, &S::yjlefty),
    numberKey("yjtopy", C::Eyes, &S::yjtopy),
    fileKey("biziname", C::Nose, &S::biziname),
    numberKey("biziWidth", C::Nose, &S::biziWidth),
    numberKey("biziheight", C::Nose, &S::biziheight),
    numberKey("bizileft", C::Nose, &S::bizileft),
    numberKey("bizitop", C::Nose, &S::bizitop),
    fileKey("huziname", C::Beard, &S::huziname),
    numberKey("huziWidth", C::Beard, &S::huziWidth),
    numberKey("huziheight", C::Beard, &S::huziheight),
    numberKey("huzileft", C::Beard, &S::huzileft),
    numberKey("huzitop", C::Beard, &S::huzitop),
    fileKey("zuixingname", C::Mouth, &S::zuixingname),
    numberKey("zuixingWidth", C::Mouth, &S::zuixingWidth),
    numberKey("zuixingheight", C::Mouth, &S::zuixingheight),
    numberKey("zuixingleft", C::Mouth, &S::zuixingleft),
    numberKey("zuixingtop", C::Mouth, &S::zuixingtop),
    fileKey("yanjingname", C::Glasses, &S::yanjingname),
    numberKey("yanjingWidth", C::Glasses, &S::yanjingWidth),
    numberKey("yanjingheight", C::Glasses, &S::yanjingheight),
    numberKey("yanjingleft", C::Glasses, &S::yanjingleft),
    numberKey("yanjingtop", C::Glasses, &S::yanjingtop),
    fileKey("maoziname", C::Hat, &S::maoziname),
    numberKey("maoziWidth", C::Hat, &S::maoziWidth),
    numberKey("maoziheight", C::Hat, &S::maoziheight),
    numberKey("maozileft", C::Hat, &S::maozileft),
    numberKey("maozitop", C::Hat, &S::maozitop),
    fileKey("erhuanname", C::Earrings, &S::erhuanname),
    numberKey("erhuanWidth", C::Earrings, &S::erhuanWidth),
    numberKey("erhuanleft", C::Earrings, &S::erhuanleft),
    numberKey("erhuantop", C::Earrings, &S::erhuantop),
    fileKey("xianglianname", C::Necklace, &S::xianglianname),
    numberKey("xianglianWidth", C::Necklace, &S::xianglianWidth),
    numberKey("xiangliantop", C::Necklace, &S::xiangliantop),
    fileKey("fuzhuangname", C::Clothing, &S::fuzhuangname),
    numberKey("fuzhuangWidth", C::Clothing, &S::fuzhuangWidth),
    numberKey("fuzhuangtop", C::Clothing, &S::fuzhuangtop),
}};

// Templates from other installations may carry either separator.
std::size_t lastSeparator(std::string_view path) {
    return path.find_last_of("/\\");
}

std::string namePart(std::string_view path) {
    const std::size_t cut = lastSeparator(path);
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// The folder name just above the file, e.g. "faxingw" or "ziyuan".
std::string parentFolderName(std::string_view path) {
    const std::size_t cut = lastSeparator(path);
    if (cut == std::string_view::npos)
        return {};
    const std::string_view folder = path.substr(0, cut);
    const std::size_t start = lastSeparator(folder);
    return std::string(start == std::string_view::npos ? folder : folder.substr(start + 1));
}

bool usesWomanFolder(Category c, bool woman) {
    return woman && !categoryInfo(c).womanFolder.empty();
}

std::string nameOnlyValue(const std::string& path) {
    // The path is kept in the state; the store only learns the name, so a moved installation
    // still finds the file.
    return fileExists(path) ? namePart(path) : std::string();
}

// Below folder, with no ".." component that could lead back out of it.
bool insideFolder(std::string_view path, std::string_view folder) {
    if (folder.empty() || path.size() <= folder.size() + 1 || !path.starts_with(folder) ||
        path[folder.size()] != '/')
        return false;
    const std::string_view rest = path.substr(folder.size());
    return rest.find("/../") == std::string_view::npos && !rest.ends_with("/..");
}

// A path from another installation: try the same folder name below this application folder
// (keeps "ziyuan/000.mmp" the empty image, "faxingw" a woman's hair), then the category's
// folders.
std::string relocated(const std::string& stored, Category c, const AppFolder& app) {
    // A path inside this application folder is this installation's own and stands as it is:
    // a missing file is reported when it is drawn, not swapped for a namesake elsewhere. Only
    // paths from elsewhere cost a look at the disk (an undo reads thirteen of them).
    if (stored.empty() || insideFolder(stored, app.root()) || fileExists(stored))
        return stored;
    const std::string name = namePart(stored);
    if (name.empty() || name == "." || name == "..")
        return stored;
    const std::string parent = parentFolderName(stored);
    if (!parent.empty() && parent != "." && parent != "..") {
        const std::string candidate = app.file(parent, name);
        if (fileExists(candidate))
            return candidate;
    }
    for (bool woman : {false, true}) {
        if (woman && categoryInfo(c).womanFolder.empty())
            continue;
        const std::string candidate = app.categoryFolder(c, woman) + name;
        if (fileExists(candidate))
            return candidate;
    }
    return stored;
}

// A missing name leaves the category folder itself, which the compositor reports. A removed
// feature was saved as the bare name of the empty image, which only the resource folder holds.
std::string fromStore(const std::string& name, Category c, const AppFolder& app, bool woman,
                      std::string_view key, std::string* warning) {
    if (!name.empty() && !isPlainFileName(name)) {
        if (warning)
            *warning += "画像记录中的文件名无效，已忽略：" + std::string(key) + "=" + name + "\n";
        return app.categoryFolder(c, woman);
    }
    const std::string path = app.categoryFolder(c, woman) + name;
    const std::string empty = app.emptyImage();
    if (!name.empty() && name == namePart(empty) && !fileExists(path) && fileExists(empty))
        return empty;
    return path;
}

} // namespace

bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

const std::array<RecordKey, 62>& recordKeys() {
    return kKeys;
}

std::int16_t parseNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulating modulo 2^16 gives the same low 16 bits as the whole number would.
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = (value * 10u + std::uint32_t(text[i] - '0')) & 0xFFFFu;
    if (negative)
        value = (0x10000u - value) & 0xFFFFu;
    return wrap16(int(value));
}

std::string womanText(bool woman) {
    return woman ? "True" : "False";
}

Status writeRecord(IniDocument& doc, const std::string& section, const Slots& s, FileValues mode,
                   const bool* woman) {
    if (woman) {
        if (Status st = doc.set(section, "woman", womanText(*woman)); !st)
            return st;
    }
    for (const RecordKey& k : kKeys) {
        const std::string key(k.key);
        std::string value;
        if (k.isFile()) {
            const std::string& path = s.*(k.file);
            value = mode == FileValues::FullPath ? path : nameOnlyValue(path);
        } else {
            value = std::to_string(int(s.*(k.number)));
        }
        if (Status st = doc.set(section, key, value); !st)
            return st;
    }
    return Status::success();
}

Slots readRecord(const IniDocument& doc, const std::string& section, FileValues mode,
                 const AppFolder& app, bool woman, std::string* warning) {
    Slots s;
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (const RecordKey& k : kKeys)
            v.push_back(k.key);
        return v;
    }();
    const std::vector<std::string> values = doc.getAll(doc.section(section), names);
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const RecordKey& k = kKeys[i];
        const std::string& value = values[i];
        if (!k.isFile()) {
            s.*(k.number) = parseNumber(value);
        } else if (mode == FileValues::NameOnly) {
            s.*(k.file) = fromStore(value, k.category, app, usesWomanFolder(k.category, woman),
                                    k.key, warning);
        } else {
            s.*(k.file) = relocated(value, k.category, app);
        }
    }
    return s;
}

} // namespace km
