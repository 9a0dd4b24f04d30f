// kesmori-measure: composes random portraits as the one-shot button does and measures their
// proportions with dlib's frontal face detector and 68-point landmark model, against the range
// of real frontal photographs.
//   kesmori-measure APP_FOLDER [--count N] [--seed S] [--sketch] [--save DIR] [--list]
//                              [--model FILE]
// Composes N men and N women (the woman flag set), default 100 each.
#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "compose/conditions.h"
#include "compose/studio.h"
#include "platform/dirlist.h"
#include "platform/png.h"
#include "proportions.h"
#include "store/portrait_store.h"

namespace {

struct Options {
    std::string app;
    int count = 100;
    std::uint64_t seed = 1;
    bool sketch = false;
    bool list = false;
    std::string save;
    // Used when --model is not given.
    std::string model = "/usr/share/dlib/shape_predictor_68_face_landmarks.dat";
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Consumes the next argument as the value. A flag given last without a value falls through
        // to the final else and fails the parse.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--count" && (v = value()))
            o.count = std::atoi(v);
        else if (a == "--seed" && (v = value()))
            o.seed = std::strtoull(v, nullptr, 10);
        else if (a == "--save" && (v = value()))
            o.save = v;
        else if (a == "--model" && (v = value()))
            o.model = v;
        else if (a == "--sketch")
            o.sketch = true;
        else if (a == "--list")
            o.list = true;
        else if (!a.empty() && a[0] != '-' && o.app.empty())
            o.app = a;
        else
            return false;
    }
    // A missing folder is rejected. So is a count that is zero, negative or not a number, since
    // atoi then gives 0.
    return !o.app.empty() && o.count > 0;
}

dlib::array2d<dlib::rgb_pixel> toDlib(const km::Raster& r) {
    // dlib's array2d takes rows before columns. The alpha channel is dropped.
    dlib::array2d<dlib::rgb_pixel> img(r.height(), r.width());
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const km::Pixel p = r.at(x, y);
            img[y][x] = dlib::rgb_pixel(static_cast<unsigned char>(km::pixelR(p)),
                                        static_cast<unsigned char>(km::pixelG(p)),
                                        static_cast<unsigned char>(km::pixelB(p)));
        }
    return img;
}

struct Tally {
    // Indexed like kmmeasure::measures(). Each inner vector gets one value per portrait with
    // exactly one detected face.
    std::vector<std::vector<double>> values; // per measure
    int composed = 0, detected = 0, passed = 0;
};

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: kesmori-measure APP_FOLDER [--count N] [--seed S] "
                             "[--sketch] [--save DIR] [--list] [--model FILE]\n");
        // Exit code 2 is for bad arguments and 1 for a model or template that cannot be read.
        return 2;
    }
    dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    dlib::shape_predictor predictor;
    try {
        dlib::deserialize(o.model) >> predictor;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kesmori-measure: cannot read %s: %s\n", o.model.c_str(), e.what());
        return 1;
    }
    if (!o.save.empty())
        km::ensureFolder(o.save);

    const auto& ms = kmmeasure::measures();
    Tally tallies[2];
    for (int sex = 0; sex < 2; ++sex) {
        Tally& t = tallies[sex];
        t.values.resize(ms.size());
        const km::AppFolder app(o.app);
        // Each sex gets its own studio, seeded with seed + sex, so men and women draw different
        // but repeatable sequences.
        km::Studio studio(app, std::make_unique<km::SeededRandom>(o.seed + std::uint64_t(sex)));
        km::Portrait& p = studio.portrait();
        if (const km::Status s = km::loadInitialTemplate(app, p, studio.canvas()); !s) {
            std::fprintf(stderr, "kesmori-measure: %s\n", s.message.c_str());
            return 1;
        }
        // Women start from the same initial template and are then switched with makeWoman before
        // any composition.
        if (sex == 1)
            km::makeWoman(app, p);
        for (int i = 1; i <= o.count; ++i) {
            studio.huaban_hecheng();
            if (o.sketch)
                studio.sumiao();
            studio.takeMessages();
            // The saved PNG and the measured image are both this canvas, taken after the optional
            // sketch pass.
            const km::Raster& canvas = studio.canvas().Pichuaban.persistent;
            const std::string label = (sex ? "w" : "m") + std::to_string(i);
            if (!o.save.empty())
                km::writePng(o.save + "/" + label + ".png", canvas);
            ++t.composed;
            const auto img = toDlib(canvas);
            const std::vector<dlib::rectangle> faces = detector(img);
            // Portraits with no face or several faces count as composed but add no measurements.
            if (faces.size() != 1) {
                if (o.list)
                    std::printf("%-5s %zu faces\n", label.c_str(), faces.size());
                continue;
            }
            ++t.detected;
            const dlib::full_object_detection shape = predictor(img, faces[0]);
            kmmeasure::Landmarks lm;
            for (std::size_t k = 0; k < 68; ++k)
                lm[k] = {double(shape.part(unsigned(k)).x()), double(shape.part(unsigned(k)).y())};
            const std::vector<double> r = kmmeasure::ratios(lm);
            for (std::size_t k = 0; k < ms.size(); ++k)
                t.values[k].push_back(r[k]);
            const bool ok = kmmeasure::inProportion(r);
            t.passed += ok ? 1 : 0;
            if (o.list) {
                const std::string& face = p.slots.lianxingname;
                std::printf("%-5s %s %s", label.c_str(), ok ? "pass" : "FAIL",
                            face.substr(face.find_last_of('/') + 1).c_str());
                for (std::size_t k = 0; k < ms.size(); ++k)
                    if (ms[k].scored && (r[k] < ms[k].lo || r[k] > ms[k].hi))
                        std::printf("  %s %.3f", std::string(ms[k].name).c_str(), r[k]);
                std::printf("\n");
            }
        }
    }

    std::printf("%-30s %-13s %22s %22s\n", "measure", "real range", "men: mean sd in-range",
                "women: mean sd in-range");
    for (std::size_t k = 0; k < ms.size(); ++k) {
        std::printf("%-30s %.3f-%.3f%s", std::string(ms[k].name).c_str(), ms[k].lo, ms[k].hi,
                    ms[k].scored ? "*" : " ");
        for (const Tally& t : tallies) {
            const std::vector<double>& v = t.values[k];
            double mean = 0, sq = 0;
            int in = 0;
            for (double x : v) {
                mean += x;
                in += (x >= ms[k].lo && x <= ms[k].hi) ? 1 : 0;
            }
            // The max with 1 keeps a sex with no detected faces from dividing by zero, which
            // prints zeros instead.
            mean /= std::max<std::size_t>(1, v.size());
            for (double x : v)
                sq += (x - mean) * (x - mean);
            // Population standard deviation: the sum of squares is divided by n, not n − 1.
            const double sd = std::sqrt(sq / std::max<std::size_t>(1, v.size()));
            std::printf("   %6.3f %5.3f %4.0f%%", mean, sd,
                        100.0 * in / std::max<std::size_t>(1, v.size()));
        }
        std::printf("\n");
    }
    int composed = 0, passed = 0;
    for (int sex = 0; sex < 2; ++sex) {
        const Tally& t = tallies[sex];
        std::printf("%s: %d composed, %d with one face found, %d in human proportion (%.0f%%)\n",
                    sex ? "women" : "men", t.composed, t.detected, t.passed,
                    100.0 * t.passed / t.composed);
        composed += t.composed;
        passed += t.passed;
    }
    std::printf("all: %d of %d in human proportion (%.1f%%)\n", passed, composed,
                100.0 * passed / composed);
    return 0;
}
