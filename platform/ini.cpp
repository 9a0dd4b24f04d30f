#include "platform/ini.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>

#include "platform/file_io.h"

namespace km {

namespace {

// One conversion descriptor per direction and thread, opened on first use: opening one costs
// far more than converting a line.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != iconv_t(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string run(const std::string& in, std::string_view replacement) {
        // Without the converter (a system lacking the module) the text passes through as it is,
        // which still round-trips within this program instead of losing every character.
        if (cd_ == iconv_t(-1))
            return in;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out(in.size() * 2 + 16, '\0');
        char* inp = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        std::size_t used = 0;
        while (inLeft > 0) {
            char* outp = out.data() + used;
            std::size_t outLeft = out.size() - used;
            const std::size_t r = iconv(cd_, &inp, &inLeft, &outp, &outLeft);
            const int err = errno;
            used = std::size_t(outp - out.data());
            if (r != std::size_t(-1))
                break;
            if (err == E2BIG || out.size() - used < replacement.size()) {
                out.resize(out.size() * 2);
                continue;
            }
            // Invalid or incomplete input: mark it and go on with the next byte.
            out.replace(used, replacement.size(), replacement);
            used += replacement.size();
            ++inp;
            --inLeft;
        }
        out.resize(used);
        return out;
    }

  private:
    iconv_t cd_;
};

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z')
            y += 'a' - 'A';
        if (x != y)
            return false;
    }
    return true;
}

// "[name]": '[' to the last ']', the name trimmed. A line without a closing ']' is no header.
std::optional<std::string_view> headerName(std::string_view line) {
    const std::string_view t = trim(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const std::size_t close = t.rfind(']');
    if (close == std::string_view::npos || close == 0)
        return std::nullopt;
    return trim(t.substr(1, close - 1));
}

struct KeyLine {
    std::string_view name;
    std::optional<std::string_view> value; // none for a line without '='
};

// Blank lines, ';' comments and headers are not key lines.
std::optional<KeyLine> keyLine(std::string_view line) {
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == ';' || headerName(t))
        return std::nullopt;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return KeyLine{t, std::nullopt};
    return KeyLine{trim(t.substr(0, eq)), trim(t.substr(eq + 1))};
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\''))
        return v.substr(1, v.size() - 2);
    return v;
}

// Reading trims a value and removes one pair of quotes around it; a value that would lose
// something that way is written inside quotes so it reads back as given.
std::string protectValue(const std::string& v) {
    if (v.empty())
        return v;
    const bool edges = isBlank(v.front()) || isBlank(v.back());
    const bool quoted = unquote(v).size() != v.size();
    return edges || quoted ? '"' + v + '"' : v;
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The end of the line starting at start; every line in an arena ends with CR or LF. A plain
// loop: lines are short, and find_first_of with a set searches the set once per byte.
std::size_t lineEnd(const std::string& arena, std::size_t start) {
    const char* p = arena.data() + start;
    const char* const end = arena.data() + arena.size();
    while (p < end && !isLineEnd(*p))
        ++p;
    return std::size_t(p - arena.data());
}

// FNV-1a of the name with ASCII letters in lower case: equal names (ignoring ASCII case) give
// equal hashes; a hash match is confirmed by comparing the names.
std::uint32_t nameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// Offsets into the document are 32-bit; a document never grows past this.
constexpr std::size_t kMaxArena = 0xFFFFFFFFu - 1;

std::string describeItem(const std::string& section, const std::string& key) {
    return "[" + section + "] " + key;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

std::string utf8ToGb18030(const std::string& utf8) {
    if (isAscii(utf8))
        return utf8;
    thread_local Converter conv("GB18030", "UTF-8");
    return conv.run(utf8, "?");
}

std::string gb18030ToUtf8(const std::string& bytes) {
    if (isAscii(bytes))
        return bytes;
    thread_local Converter conv("UTF-8", "GB18030");
    return conv.run(bytes, "\xEF\xBF\xBD"); // U+FFFD
}

namespace {

// Text that the code-page round trip would change (invalid UTF-8, or characters GB18030 lacks)
// could not read back as written.
bool survivesCodePage(const std::string& utf8) {
    return isAscii(utf8) || gb18030ToUtf8(utf8ToGb18030(utf8)) == utf8;
}

Status checkWritable(const std::string& section, const std::string& key, const std::string& value) {
    auto refuse = [&](const std::string& why) {
        return Status::failure("无法写入 INI 项 " + describeItem(section, key) + "：" + why);
    };
    if (hasLineBreak(section) || hasLineBreak(key))
        return refuse("节名和键名不能含换行");
    if (hasLineBreak(value))
        return refuse("值不能含换行");
    const std::string_view k = trim(key);
    if (k.empty())
        return refuse("键名为空");
    if (k.front() == '[')
        return refuse("键名不能以“[”开头");
    if (k.front() == ';')
        return refuse("键名不能以“;”开头");
    if (k.find('=') != std::string_view::npos)
        return refuse("键名不能含“=”");
    if (!survivesCodePage(section) || !survivesCodePage(key) || !survivesCodePage(value))
        return refuse("含有无法以 GB18030 保存的字符");
    return Status::success();
}

} // namespace

IniDocument IniDocument::fromBytes(std::string bytes) {
    IniDocument doc;
    if (bytes.size() > kMaxArena)
        bytes.resize(kMaxArena); // far beyond any file load() accepts
    // Every line keeps its end in the arena, so a line ends at the first CR or LF.
    if (!bytes.empty() && !isLineEnd(bytes.back()))
        bytes.push_back('\n');
    doc.arena_ = std::move(bytes);
    const std::string& a = doc.arena_;
    // CR and LF never occur inside a GB18030 character, so the bytes split safely before decoding.
    std::size_t start = 0;
    while (start < a.size()) {
        doc.lines_.push_back(std::uint32_t(start));
        const std::size_t end = lineEnd(a, start);
        start = end + (a[end] == '\r' && end + 1 < a.size() && a[end + 1] == '\n' ? 2 : 1);
    }
    doc.index();
    return doc;
}

// One pass: every header, and every key line under a header with the hash of its name. Only
// lines that may be headers, and key names outside ASCII, are decoded.
void IniDocument::index() {
    headers_.clear();
    keys_.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view t = trim(rawLine(i));
        if (t.empty() || t.front() == ';')
            continue;
        std::string_view name;
        std::string decoded;
        if (t.front() == '[') {
            decoded = gb18030ToUtf8(std::string(t));
            if (const auto header = headerName(decoded)) {
                headers_.push_back({std::uint32_t(i), nameHash(*header)});
                continue;
            }
            name = keyLine(decoded)->name;
        } else {
            // '=' is never part of a GB18030 character, so the raw bytes split safely.
            name = trim(t.substr(0, std::min(t.find('='), t.size())));
            if (!isAscii(name)) {
                decoded = gb18030ToUtf8(std::string(name));
                name = decoded;
            }
        }
        if (!headers_.empty())
            keys_.push_back({std::uint32_t(headers_.size() - 1), nameHash(name), std::uint32_t(i)});
    }
    std::sort(keys_.begin(), keys_.end());
}

std::string_view IniDocument::rawLine(std::size_t line) const {
    const std::size_t start = lines_[line];
    return std::string_view(arena_).substr(start, lineEnd(arena_, start) - start);
}

std::string_view IniDocument::lineText(std::size_t line, std::string& buf) const {
    const std::string_view raw = rawLine(line);
    if (isAscii(raw))
        return raw;
    buf = gb18030ToUtf8(std::string(raw));
    return buf;
}

std::size_t IniDocument::sectionEnd(std::size_t section) const {
    return section + 1 < headers_.size() ? headers_[section + 1].line : lines_.size();
}

std::size_t IniDocument::findSection(std::string_view name) const {
    const std::uint32_t hash = nameHash(name);
    for (std::size_t s = 0; s < headers_.size(); ++s) {
        if (headers_[s].hash != hash)
            continue;
        std::string buf;
        const std::string_view text = lineText(headers_[s].line, buf);
        if (equalNoCase(*headerName(text), name))
            return s;
    }
    return headers_.size();
}

std::size_t IniDocument::findKey(std::size_t section, std::string_view name, std::string_view* text,
                                 std::string* buf) const {
    const std::uint32_t hash = nameHash(name);
    auto it =
        std::lower_bound(keys_.begin(), keys_.end(), KeyEntry{std::uint32_t(section), hash, 0});
    std::string own;
    std::string& decoded = buf != nullptr ? *buf : own;
    for (; it != keys_.end() && it->section == section && it->hash == hash; ++it) {
        const std::string_view line = lineText(it->line, decoded);
        if (equalNoCase(keyLine(line)->name, name)) {
            if (text != nullptr)
                *text = line;
            return it->line;
        }
    }
    return lines_.size();
}

std::uint32_t IniDocument::append(const std::string& utf8Text) {
    const std::string raw = utf8ToGb18030(utf8Text);
    if (arena_.size() + raw.size() + 1 > kMaxArena) {
        // Rewritten lines left their old bytes behind: keep only the live lines.
        std::string live;
        for (std::uint32_t& start : lines_) {
            const std::string_view bytes =
                std::string_view(arena_).substr(start, lineEnd(arena_, start) - start);
            start = std::uint32_t(live.size());
            live.append(bytes);
            live.push_back('\n');
        }
        arena_.swap(live);
    }
    const std::uint32_t start = std::uint32_t(arena_.size());
    arena_ += raw;
    arena_ += '\n';
    return start;
}

void IniDocument::insertLine(std::size_t at, std::uint32_t start) {
    lines_.insert(lines_.begin() + std::ptrdiff_t(at), start);
    for (Header& h : headers_)
        h.line += h.line >= at;
    for (KeyEntry& k : keys_)
        k.line += k.line >= at;
}

std::string IniDocument::get(const std::string& section, const std::string& key,
                             const std::string& defaultValue) const {
    return get(this->section(section), key, defaultValue);
}

IniDocument::SectionRef IniDocument::section(const std::string& name) const {
    return {findSection(trim(name))};
}

std::string IniDocument::get(SectionRef section, const std::string& key,
                             const std::string& defaultValue) const {
    if (section.index >= headers_.size())
        return defaultValue;
    std::string buf;
    std::string_view text;
    if (findKey(section.index, trim(key), &text, &buf) == lines_.size())
        return defaultValue;
    const auto kv = keyLine(text);
    return kv->value ? std::string(unquote(*kv->value)) : defaultValue;
}

std::vector<std::string> IniDocument::getAll(SectionRef section,
                                             const std::vector<std::string_view>& keys) const {
    std::vector<std::string> values(keys.size());
    if (section.index >= headers_.size())
        return values;
    std::vector<bool> seen(keys.size());
    std::size_t next = 0, left = keys.size();
    std::string buf;
    const std::size_t end = sectionEnd(section.index);
    for (std::size_t i = headers_[section.index].line + 1; i < end && left > 0; ++i) {
        const auto kv = keyLine(lineText(i, buf));
        if (!kv)
            continue;
        // Records are written in the order they are read, so the next key is tried first.
        std::size_t k = next;
        if (k >= keys.size() || !iniSameName(kv->name, keys[k]))
            for (k = 0; k < keys.size() && !iniSameName(kv->name, keys[k]); ++k) {
            }
        if (k == keys.size() || seen[k])
            continue; // not asked for, or not the first line of its name
        seen[k] = true;
        --left;
        next = k + 1;
        if (kv->value)
            values[k] = std::string(unquote(*kv->value));
    }
    return values;
}

bool IniDocument::hasSection(const std::string& section) const {
    return findSection(trim(section)) != headers_.size();
}

Status IniDocument::set(const std::string& section, const std::string& key,
                        const std::string& value) {
    if (Status s = checkWritable(section, key, value); !s)
        return s;
    const std::string written = protectValue(value);
    const std::string wantSection(trim(section)), wantKey(trim(key));

    const std::size_t s = findSection(wantSection);
    if (s == headers_.size()) { // a new section at the end of the file
        const std::uint32_t headerLine = std::uint32_t(lines_.size());
        lines_.push_back(append("[" + wantSection + "]"));
        headers_.push_back({headerLine, nameHash(wantSection)});
        lines_.push_back(append(wantKey + "=" + written));
        keys_.push_back({std::uint32_t(s), nameHash(wantKey), headerLine + 1}); // stays sorted
        return Status::success();
    }
    if (const std::size_t line = findKey(s, wantKey); line != lines_.size()) {
        // Keep the spelling the file already uses for the key; the name, so the index, stays.
        std::string buf;
        const std::string_view text = lineText(line, buf);
        lines_[line] = append(std::string(keyLine(text)->name) + "=" + written);
        return Status::success();
    }
    // The new key goes after the section's last non-blank line.
    const std::size_t header = headers_[s].line;
    std::size_t at = header + 1;
    for (std::size_t i = sectionEnd(s); i > header + 1; --i) {
        if (!trim(rawLine(i - 1)).empty()) {
            at = i;
            break;
        }
    }
    insertLine(at, append(wantKey + "=" + written));
    const KeyEntry entry{std::uint32_t(s), nameHash(wantKey), std::uint32_t(at)};
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), entry), entry);
    return Status::success();
}

std::string IniDocument::toBytes() const {
    std::string out;
    out.reserve(arena_.size() + lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += rawLine(i);
        out += "\r\n";
    }
    return out;
}

Result<IniDocument> IniDocument::load(const std::string& path, std::size_t maxBytes) {
    Result<std::string> bytes = readWholeFile(path, maxBytes);
    if (bytes)
        return fromBytes(std::move(*bytes));
    // Only a failed read looks closer: a missing file is an empty document.
    struct stat st {};
    const bool found = ::stat(path.c_str(), &st) == 0;
    if (!found && (errno == ENOENT || errno == ENOTDIR))
        return IniDocument{};
    if (found && S_ISREG(st.st_mode) && std::size_t(st.st_size) > maxBytes)
        return Error{"文件过大（" + std::to_string(st.st_size) + " 字节，最多 " +
                     std::to_string(maxBytes) + " 字节）：" + path};
    return Error{bytes.error()};
}

Status IniDocument::save(const std::string& path) const {
    return writeFileReplacing(path, toBytes());
}

bool iniSameName(std::string_view a, std::string_view b) {
    return equalNoCase(trim(a), trim(b));
}

std::string iniRead(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& defaultValue) {
    Result<IniDocument> doc = IniDocument::load(path);
    return doc ? doc->get(section, key, defaultValue) : defaultValue;
}

Status iniWrite(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value) {
    Result<IniDocument> doc = IniDocument::load(path);
    if (!doc)
        return Status::failure(doc.error());
    if (Status s = doc->set(section, key, value); !s)
        return s;
    return doc->save(path);
}

} // namespace km
