/*
 * Implements the headless renderer. parse() turns the arguments into Options and throws ParseError
 * or HelpRequested; run() reports those, then builds a Studio over the application folder, loads
 * the starting template, stamps marks, imports the photograph, applies the random-choice settings
 * and composes. The finished Pichuaban picture is written as BMP or PNG, as numbered PNGs with
 * --count, or passed to the SheetPdfWriter for --sheet. That writer lives in a function-local
 * static set through setSheetPdfWriter, so it must be set before run() sees --sheet. The exit
 * status is 0 on success or help, 2 for bad arguments and 1 for any later failure.
 */
#include "render.h"

#include <charconv>
#include <optional>
#include <ostream>

#include "compose/conditions.h"
#include "compose/studio.h"
#include "photo/photo_adjust.h"
#include "platform/bmp.h"
#include "platform/dirlist.h"
#include "platform/ini.h"
#include "platform/png.h"
#include "retouch/decoration.h"
#include "retouch/expression.h"
#include "retouch/sketch.h"
#include "store/portrait_store.h"
#include "store/record.h"

namespace km::render {

namespace {

// Printed after unknown-option and missing --out errors and ahead of kHelp for --help.
constexpr const char* kUsage =
    "usage: kesmori-render [--app-folder DIR] [--template FILE.mb | --slot N | --initial] "
    "[--random [--seed S] [--filter NAME=LETTER]... [--keep CATEGORY]... [--woman]] "
    "[--mark GROUP/N@X,Y]... [--photo FILE] [--sketch] [--effect grey|bright|light|threshold] "
    "[--expression joy|anger|sadness|worry] [--describe] [--count N] "
    "[--sheet single|two|three|four|nine [--title TEXT] [--body TEXT]] --out PATH";

// --help: one line per option; a new option adds its line here.
constexpr const char* kHelp =
    "Composes portraits from the application folder without windows; never changes the folder.\n"
    "\n"
    "options:\n"
    "  --app-folder DIR       application folder (default: kesmori/ next to the program, or\n"
    "                         the installed one)\n"
    "  --template FILE.mb     start from a template file and its companions\n"
    "  --slot N               start from quick slot N (1..10)\n"
    "  --initial              start from the initial template (the default)\n"
    "  --random               compose a random face\n"
    "  --seed S               seed of the random choice (reproducible faces)\n"
    "  --filter NAME=LETTER   a filter letter for the random choice, e.g. biziFilter1=p\n"
    "  --keep CATEGORY        keep hair, face, eyebrows, eyes, nose, beard or mouth\n"
    "  --woman                a woman's portrait\n"
    "  --mark GROUP/N@X,Y     stamp mark N (0..11) of the group folder zouwen, seban, heizhi,\n"
    "                         baheng or qita with its anchor at X,Y (repeatable, in order;\n"
    "                         baheng/12 is the partial clear)\n"
    "  --photo FILE           a photograph (BMP, JPEG or PNG) under the portrait\n"
    "  --sketch               apply the sketch look last\n"
    "  --effect NAME          then the one-shot effect grey, bright, light or threshold\n"
    "  --expression E         then the expression joy, anger, sadness or worry\n"
    "  --sheet S              a print sheet as PDF: single, two, three, four or nine\n"
    "  --title TEXT           the sheet's title (single, two, three)\n"
    "  --body TEXT            the sheet's text under the portraits (single, two, three)\n"
    "  --describe             print the portrait description on standard output\n"
    "  --count N              N random portraits into the folder given by --out\n"
    "  --out PATH             picture to write (.bmp or .png), a folder with --count, or\n"
    "                         the PDF with --sheet\n"
    "  -h, --help             show this help and exit\n";

// Thrown rather than returned so parse() stops at --help; arguments after it are never checked.
struct HelpRequested {};

struct Options {
    std::string appFolder;
    // Set by the last of --template, --slot and --initial; parse() rejects more than one of them.
    enum class Source { Initial, Template, Slot } source = Source::Initial;
    std::string templatePath;
    int slot = 0;
    bool random = false;
    // Tells an explicit seed from the default 0; without it run() seeds from the clock.
    bool seeded = false;
    std::uint64_t seed = 0;
    // Kept in command-line order and applied in that order, so a later pair for the same name
    // wins.
    std::vector<std::pair<std::string, std::string>> filters;
    std::vector<Category> keeps;
    bool woman = false;
    std::string photo;
    bool sketch = false;
    struct MarkAt {
        int group, index; // index 12 of baheng is the partial clear
        double x, y;
    };
    // Stamped in command-line order, each onto the result of the ones before.
    std::vector<MarkAt> marks;
    std::optional<Effect> effect;
    bool describe = false;
    // A separate flag, since expressionKind's default Joy would otherwise look the same as no
    // --expression.
    bool expression = false;
    Expression expressionKind = Expression::Joy;
    bool sheet = false;
    Sheet sheetKind = Sheet::Single;
    // Used for the sheet when --title or --body is absent.
    std::string title = "请在此输入标题";
    std::string body = "请在此输入文字内容";
    // Zero means one picture; parse() allows 1 to 100000 for --count.
    int count = 0;
    std::string out;
};

struct ParseError {
    std::string message;
};

// Succeeds only when the whole string is one number: "12x" and the empty string fail, and
// from_chars accepts no leading '+' or spaces, nor a '-' for unsigned types.
template <class T> bool parseNumber(const std::string& s, T& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// Maps a filter name to its string in Filters through a pointer-to-member; nullptr for an unknown
// name, which parse() uses on a throwaway Filters so run() can dereference the result unchecked.
std::string* filterField(Filters& f, const std::string& name) {
    struct Entry {
        const char* name;
        std::string Filters::*field;
    };
    static const Entry entries[] = {
        {"faxingFilter1", &Filters::faxingFilter1},
        {"faxingFilter2", &Filters::faxingFilter2},
        {"lianxingFilter1", &Filters::lianxingFilter1},
        {"lianxingFilter2", &Filters::lianxingFilter2},
        {"meimaoFilter1", &Filters::meimaoFilter1},
        {"meimaoFilter2", &Filters::meimaoFilter2},
        {"yjFilter1", &Filters::yjFilter1},
        {"yjFilter2", &Filters::yjFilter2},
        {"biziFilter1", &Filters::biziFilter1},
        {"zuixingFilter1", &Filters::zuixingFilter1},
        {"zuixingFilter2", &Filters::zuixingFilter2},
        {"huziFilter1", &Filters::huziFilter1},
        {"yanjingFilter1", &Filters::yanjingFilter1},
        {"fuzhuangFilter1", &Filters::fuzhuangFilter1},
    };
    for (const Entry& e : entries)
        if (name == e.name)
            return &(f.*e.field);
    return nullptr;
}

// Category::None marks an unknown name, which parse() turns into an error.
Category keepCategory(const std::string& name) {
    static const std::pair<const char*, Category> names[] = {
        {"hair", Category::Hair},   {"face", Category::Face}, {"eyebrows", Category::Eyebrows},
        {"eyes", Category::Eyes},   {"nose", Category::Nose}, {"beard", Category::Beard},
        {"mouth", Category::Mouth},
    };
    for (const auto& [n, c] : names)
        if (name == n)
            return c;
    return Category::None;
}

// GROUP/N@X,Y: a mark of a group folder with its anchor at (X, Y).
std::optional<Options::MarkAt> parseMark(const std::string& v) {
    const auto slash = v.find('/'), at = v.find('@'), comma = v.find(',');
    if (slash == std::string::npos || at == std::string::npos || comma == std::string::npos ||
        !(slash < at && at < comma))
        return std::nullopt;
    Options::MarkAt m{markGroupIndex(v.substr(0, slash)), 0, 0, 0};
    // The baheng group alone accepts one extra index, kMarksPerGroup, which run() turns into the
    // partial clear.
    const bool partialClear = m.group == markGroupIndex("baheng");
    // A negative group is an unknown group name; any part that is not wholly a number rejects the
    // whole mark.
    if (m.group < 0 || !parseNumber(v.substr(slash + 1, at - slash - 1), m.index) || m.index < 0 ||
        m.index >= kMarksPerGroup + (partialClear ? 1 : 0) ||
        !parseNumber(v.substr(at + 1, comma - at - 1), m.x) ||
        !parseNumber(v.substr(comma + 1), m.y))
        return std::nullopt;
    return m;
}

// Only s is lowercased, so tail must be given in lowercase; "face.PNG" matches ".png".
bool endsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size())
        return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
            return false;
    return true;
}

// Walks the arguments once; options may come in any order, later values replace earlier ones, and
// the cross-checks after the loop see the final state.
Options parse(const std::vector<std::string>& args, const std::string& defaultAppFolder) {
    Options o;
    o.appFolder = defaultAppFolder;
    int sources = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the next argument by advancing i, so the loop skips it; a missing value throws
        // naming the option.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw ParseError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--app-folder") {
            o.appFolder = value();
        } else if (a == "--template") {
            o.source = Options::Source::Template;
            o.templatePath = value();
            ++sources;
        } else if (a == "--slot") {
            o.source = Options::Source::Slot;
            // value() runs first, so a missing value reports "needs a value" rather than the range
            // message.
            if (!parseNumber(value(), o.slot) || o.slot < 1 || o.slot > 10)
                throw ParseError{"--slot takes a number from 1 to 10"};
            ++sources;
        } else if (a == "--initial") {
            o.source = Options::Source::Initial;
            ++sources;
        } else if (a == "--random") {
            o.random = true;
        } else if (a == "--seed") {
            if (!parseNumber(value(), o.seed))
                throw ParseError{"--seed takes a whole number"};
            o.seeded = true;
        } else if (a == "--filter") {
            const std::string& v = value();
            const auto eq = v.find('=');
            Filters probe;
            if (eq == std::string::npos || !filterField(probe, v.substr(0, eq)))
                throw ParseError{
                    "--filter takes NAME=LETTER with a filter name such as biziFilter1"};
            const std::string letter = v.substr(eq + 1);
            // An empty letter is allowed: "biziFilter1=" stores an empty string for that filter.
            if (letter.size() > 1)
                throw ParseError{"--filter " + v.substr(0, eq) + " takes one letter or nothing"};
            o.filters.emplace_back(v.substr(0, eq), letter);
        } else if (a == "--keep") {
            const Category c = keepCategory(value());
            if (c == Category::None)
                throw ParseError{"--keep takes hair, face, eyebrows, eyes, nose, beard or mouth"};
            o.keeps.push_back(c);
        } else if (a == "--woman") {
            o.woman = true;
        } else if (a == "--photo") {
            o.photo = value();
        } else if (a == "--sketch") {
            o.sketch = true;
        } else if (a == "--mark") {
            const std::optional<Options::MarkAt> m = parseMark(value());
            if (!m)
                throw ParseError{"--mark takes GROUP/N@X,Y with GROUP zouwen, seban, heizhi, "
                                 "baheng or qita and N from 0 to 11 (baheng/12: partial clear)"};
            o.marks.push_back(*m);
        } else if (a == "--effect") {
            o.effect = effectByName(value());
            if (!o.effect)
                throw ParseError{"--effect takes grey, bright, light or threshold"};
        } else if (a == "--describe") {
            o.describe = true;
        } else if (a == "--expression") {
            const std::string& v = value();
            const std::pair<const char*, Expression> names[] = {{"joy", Expression::Joy},
                                                                {"anger", Expression::Anger},
                                                                {"sadness", Expression::Sadness},
                                                                {"worry", Expression::Worry}};
            // Reset before the search so a bad value throws even after an earlier valid
            // --expression.
            o.expression = false;
            for (const auto& [name, e] : names)
                if (v == name) {
                    o.expression = true;
                    o.expressionKind = e;
                }
            if (!o.expression)
                throw ParseError{"--expression takes joy, anger, sadness or worry"};
        } else if (a == "--sheet") {
            const std::string& v = value();
            const std::pair<const char*, Sheet> names[] = {{"single", Sheet::Single},
                                                           {"two", Sheet::Two},
                                                           {"three", Sheet::Three},
                                                           {"four", Sheet::Four},
                                                           {"nine", Sheet::Nine}};
            // Reset for the same reason as --expression: a bad value after a good one still fails.
            o.sheet = false;
            for (const auto& [name, sh] : names)
                if (v == name) {
                    o.sheet = true;
                    o.sheetKind = sh;
                }
            if (!o.sheet)
                throw ParseError{"--sheet takes single, two, three, four or nine"};
        } else if (a == "--title") {
            o.title = value();
        } else if (a == "--body") {
            o.body = value();
        } else if (a == "--count") {
            if (!parseNumber(value(), o.count) || o.count < 1 || o.count > 100000)
                throw ParseError{"--count takes a number from 1 to 100000"};
        } else if (a == "--out") {
            o.out = value();
        } else if (a == "--help" || a == "-h") {
            throw HelpRequested{};
        } else {
            throw ParseError{"unknown option " + a + " (" + kUsage + ")"};
        }
    }
    if (sources > 1)
        throw ParseError{"give only one of --template, --slot and --initial"};
    // --describe alone may omit --out; then only the description is printed.
    if (o.out.empty() && !o.describe)
        throw ParseError{"--out is missing (" + std::string(kUsage) + ")"};
    if (o.count > 0 && !o.random)
        throw ParseError{"--count goes with --random"};
    // With --count, --out names a folder and its suffix is not checked.
    if (o.count > 0 && o.out.empty())
        throw ParseError{"--count needs --out FOLDER"};
    if (o.sheet && (o.count > 0 || !endsWith(o.out, ".pdf")))
        throw ParseError{"--sheet writes one PDF: --out FILE.pdf, no --count"};
    if (!o.sheet && o.count == 0 && !o.out.empty() && !endsWith(o.out, ".bmp") &&
        !endsWith(o.out, ".png"))
        throw ParseError{"--out must end in .bmp or .png: " + o.out};
    // These only shape the random choice, so without --random they are rejected rather than
    // ignored.
    if ((o.seeded || !o.filters.empty() || !o.keeps.empty() || o.woman) && !o.random)
        throw ParseError{"--seed, --filter, --keep and --woman go with --random"};
    return o;
}

// The format is chosen by suffix, compared case-insensitively through endsWith.
Status writePicture(const std::string& path, const Raster& r) {
    if (endsWith(path, ".png"))
        return writePng(path, r);
    if (endsWith(path, ".bmp"))
        return writeBmp24(path, r);
    return Status::failure("--out must end in .bmp or .png: " + path);
}

// Writes the portrait's slots and woman flag as a record named "hx", converts the GB18030 bytes to
// UTF-8 and strips carriage returns.
std::string describe(const Portrait& p) {
    IniDocument doc;
    writeRecord(doc, "hx", p.slots, FileValues::FullPath, &p.woman);
    std::string text = gb18030ToUtf8(doc.toBytes());
    std::erase(text, '\r'); // plain lines on a terminal
    return text;
}

// A function-local static, empty until setSheetPdfWriter runs; an empty writer means no PDF
// output.
SheetPdfWriter& sheetWriter() {
    static SheetPdfWriter w;
    return w;
}

} // namespace

void setSheetPdfWriter(SheetPdfWriter writer) {
    sheetWriter() = std::move(writer);
}

// The order below matters: the load clears the photo surface, so marks and the photograph come
// after it, and the random settings must be in place before any composing.
int run(const std::vector<std::string>& args, const std::string& defaultAppFolder,
        std::ostream& out, std::ostream& err) {
    Options o;
    try {
        o = parse(args, defaultAppFolder);
    } catch (const ParseError& e) {
        err << "kesmori-render: " << e.message << '\n';
        return 2;
    } catch (const HelpRequested&) {
        out << kUsage << "\n\n" << kHelp;
        return 0;
    }
    if (!folderExists(o.appFolder)) {
        err << "kesmori-render: application folder not found: " << o.appFolder << '\n';
        return 1;
    }

    const AppFolder app(o.appFolder);
    // An explicit seed makes the faces reproducible; the studio takes ownership of the generator.
    auto rng = std::make_unique<SeededRandom>(o.seeded ? o.seed : SeededRandom::clockSeed());
    Studio studio(app, std::move(rng));
    Portrait& p = studio.portrait();

    Status loaded;
    switch (o.source) {
    case Options::Source::Initial:
        loaded = loadInitialTemplate(app, p, studio.canvas());
        break;
    case Options::Source::Template:
        if (!fileExists(o.templatePath)) {
            err << "kesmori-render: template file not found: " << o.templatePath << '\n';
            return 1;
        }
        loaded = readTemplateFile(app, o.templatePath, p, studio.canvas());
        break;
    case Options::Source::Slot:
        // Quick slot N is read under the name "hx" followed by N, so --slot 3 reads hx3.
        loaded = readQuickSlot(app, "hx" + std::to_string(o.slot), p, studio.canvas());
        break;
    }
    if (!loaded) {
        err << "kesmori-render: " << loaded.message << '\n';
        return 1;
    }

    // Marks go into the decoration layer without its history, so the application folder's
    // temporary folder is left alone.
    for (const Options::MarkAt& m : o.marks) {
        // parseMark lets index kMarksPerGroup through only for baheng, so that index always means
        // the partial clear.
        const Mark mark =
            m.index == kMarksPerGroup ? partialClearMark(app) : markOf(app, m.group, m.index);
        Canvas& c = studio.canvas();
        if (const Status s = stampMark(c, mark, m.x, m.y); !s) {
            err << "kesmori-render: " << s.message << '\n';
            return 1;
        }
        c.PicRGB.commit();
        c.PicA.commit();
    }

    // The photograph goes under the portrait after the load, which clears the photo surface.
    if (!o.photo.empty()) {
        if (const Status s = importPhoto(studio, o.photo); !s) {
            err << "kesmori-render: " << s.message << '\n';
            return 1;
        }
    }

    // Filter names were checked in parse(), so filterField never returns nullptr here.
    if (o.random) {
        for (const auto& [name, letter] : o.filters)
            *filterField(p.filters, name) = letter;
        for (Category c : o.keeps)
            p.keep[std::size_t(categoryInfo(c).keepIndex)] = true;
        p.woman = o.woman;
        if (o.woman) { // no beard and the woman's clothing, as the sex option sets them
            // A failure here is only a warning; the portrait is still composed.
            if (const Status w = makeWoman(app, p); !w)
                err << "kesmori-render: warning: " << w.message << '\n';
        }
    }

    // One full composition: a fresh random choice or the loaded parts, then sketch, effect and
    // expression in that fixed order. Warnings are taken after each pass so each picture's
    // warnings print once.
    auto composeOne = [&]() {
        if (o.random)
            studio.huaban_hecheng(); // sketch mode is off here; --sketch comes last
        else
            studio.huaban_hecheng1();
        if (o.sketch)
            studio.sumiao();
        if (o.effect)
            studio.applyEffect(*o.effect);
        if (o.expression)
            applyExpression(studio.canvas(), o.expressionKind);
        for (const std::string& w : studio.takeMessages())
            err << "kesmori-render: warning: " << w << '\n';
    };

    // Pictures are named 1.png to N.png; each pass draws a new random face from the same
    // generator, so a given --seed repeats the whole series.
    if (o.count > 0) {
        if (!ensureFolder(o.out)) {
            err << "kesmori-render: cannot create folder " << o.out << '\n';
            return 1;
        }
        for (int i = 1; i <= o.count; ++i) {
            composeOne();
            const Status s = writePng(joinPath(o.out, std::to_string(i) + ".png"),
                                      studio.canvas().Pichuaban.persistent);
            if (!s) {
                err << "kesmori-render: " << s.message << '\n';
                return 1;
            }
            if (o.describe)
                out << describe(p);
        }
        // The count branch ends here and never reaches the single-picture output below.
        return 0;
    }

    composeOne();
    if (o.sheet) {
        // The print window's layout with the finished portrait, then the chosen sheet.
        PrintLayout layout(studio.canvas().Pichuaban.persistent);
        switch (o.sheetKind) {
        case Sheet::Single:
            break;
        case Sheet::Two:
            layout.chooseTwo();
            break;
        case Sheet::Three:
            layout.chooseThree();
            break;
        case Sheet::Four:
            layout.chooseFour();
            break;
        case Sheet::Nine:
            layout.chooseNine();
            break;
        }
        // An empty writer turns into a failure with a message instead of a call.
        const Status s = sheetWriter()
                             ? sheetWriter()(o.out, layout, o.title, o.body)
                             : Status::failure("this build has no PDF output (built without Qt)");
        if (!s) {
            err << "kesmori-render: " << s.message << '\n';
            return 1;
        }
    } else if (!o.out.empty()) {
        const Status s = writePicture(o.out, studio.canvas().Pichuaban.persistent);
        if (!s) {
            err << "kesmori-render: " << s.message << '\n';
            return 1;
        }
    }
    if (o.describe)
        out << describe(p);
    return 0;
}

} // namespace km::render
