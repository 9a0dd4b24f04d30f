#include "platform/jpeg.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <string>

namespace km {

namespace {

constexpr std::size_t kMaxDecodedPixels = std::size_t(64) << 20;
// Larger than any camera's picture: decoding one even at an eighth would take seconds.
constexpr std::size_t kMaxStoredPixels = std::size_t(300) << 20;
// libjpeg's own working memory (a progressive picture keeps all its coefficients).
constexpr long kMaxLibjpegMemory = 512L << 20;

struct Errors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool truncated;
};

void onFatal(j_common_ptr c) {
    std::longjmp(reinterpret_cast<Errors*>(c->err)->jump, 1);
}

// Warnings are not printed. Data that ends (or meets a marker) before the picture does is
// remembered, because libjpeg then fills the rest with grey and reports success.
void onMessage(j_common_ptr c, int level) {
    if (level < 0 && (c->err->msg_code == JWRN_JPEG_EOF || c->err->msg_code == JWRN_HIT_MARKER))
        reinterpret_cast<Errors*>(c->err)->truncated = true;
}

// Everything libjpeg touches lives here; the steps below are plain C so that a longjmp out of
// libjpeg skips no destructor.
struct Decoder {
    jpeg_decompress_struct info;
    Errors errors;
    const unsigned char* data;
    std::size_t size;
    int scale; // eighths
    unsigned char* out;
    std::size_t stride;
};

void readHeader(Decoder& d) {
    jpeg_mem_src(&d.info, d.data, static_cast<unsigned long>(d.size));
    jpeg_read_header(&d.info, TRUE);
}

void prepare(Decoder& d) {
    d.info.scale_num = static_cast<unsigned>(d.scale);
    d.info.scale_denom = 8;
    // CMYK pictures come out as CMYK and are converted below; everything else as BGRA.
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    // A reduced picture is stretched once more on its way to the canvas: plain chroma
    // upsampling and the fast integer transform are not visible there.
    if (d.scale < 8) {
        d.info.do_fancy_upsampling = FALSE;
        d.info.dct_method = JDCT_IFAST;
    }
    jpeg_calc_output_dimensions(&d.info);
}

void readPixels(Decoder& d) {
    jpeg_start_decompress(&d.info);
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = d.out + d.stride * d.info.output_scanline;
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
}

// Runs one step; false when libjpeg gave up (its message is in the error manager).
bool guarded(Decoder& d, void (*step)(Decoder&)) {
    if (setjmp(d.errors.jump))
        return false;
    step(d);
    return true;
}

std::string libjpegMessage(Decoder& d) {
    char text[JMSG_LENGTH_MAX] = {};
    d.errors.pub.format_message(reinterpret_cast<j_common_ptr>(&d.info), text);
    return text;
}

// Adobe writes CMYK inverted (255 = no ink): R = C x K / 255, and so on.
void cmykToBgra(unsigned char* p, std::size_t pixels, bool inverted) {
    for (std::size_t i = 0; i < pixels; ++i, p += 4) {
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        p[0] = static_cast<unsigned char>((y * k + 127) / 255);
        p[1] = static_cast<unsigned char>((m * k + 127) / 255);
        p[2] = static_cast<unsigned char>((c * k + 127) / 255);
        p[3] = 255;
    }
}

// Smallest number of eighths at which side still reaches min (ceil(side x n / 8) >= min);
// no minimum means full size.
int eighthsFor(long side, int min) {
    if (min <= 0)
        return 8;
    for (int n = 1; n < 8; ++n)
        if ((side * n + 7) / 8 >= min)
            return n;
    return 8;
}

Error failure(const std::string& why) {
    return Error{"JPEG 文件无法读取：" + why};
}

} // namespace

bool looksLikeJpeg(const unsigned char* data, std::size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

Result<Raster> decodeJpeg(const unsigned char* data, std::size_t size, int minWidth,
                          int minHeight) {
    if (!looksLikeJpeg(data, size))
        return failure("不是 JPEG 文件");
    Decoder d{};
    d.info.err = jpeg_std_error(&d.errors.pub);
    d.errors.pub.error_exit = onFatal;
    d.errors.pub.emit_message = onMessage;
    d.data = data;
    d.size = size;
    if (!guarded(d, [](Decoder& dd) { jpeg_create_decompress(&dd.info); }))
        return failure(libjpegMessage(d));
    struct Destroy {
        jpeg_decompress_struct* info;
        ~Destroy() { jpeg_destroy_decompress(info); }
    } destroy{&d.info};
    d.info.mem->max_memory_to_use = kMaxLibjpegMemory;

    if (!guarded(d, readHeader))
        return failure(d.errors.truncated ? std::string("文件不完整") : libjpegMessage(d));
    const long width = long(d.info.image_width), height = long(d.info.image_height);
    const std::string dims = std::to_string(width) + " x " + std::to_string(height);
    if (std::size_t(width) * std::size_t(height) > kMaxStoredPixels)
        return failure("图像过大（" + dims + "）");
    d.scale = std::max(eighthsFor(width, minWidth), eighthsFor(height, minHeight));
    if (!guarded(d, prepare))
        return failure(libjpegMessage(d));
    const std::size_t w = d.info.output_width, h = d.info.output_height;
    if (w == 0 || h == 0 || w * h > kMaxDecodedPixels)
        return failure("图像过大（" + dims + "）");

    Raster out(int(w), int(h), Raster::Uninitialized{});
    d.out = reinterpret_cast<unsigned char*>(out.data());
    d.stride = w * 4;
    if (!guarded(d, readPixels))
        return failure(d.errors.truncated ? std::string("文件不完整") : libjpegMessage(d));
    if (d.errors.truncated)
        return failure("文件不完整");
    if (d.info.out_color_space == JCS_CMYK)
        cmykToBgra(d.out, w * h, d.info.saw_Adobe_marker);
    return out;
}

} // namespace km
