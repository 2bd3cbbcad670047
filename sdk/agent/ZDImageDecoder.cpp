#include "agent/ZDImageDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include <gif_lib.h>
#include <jpeglib.h>
#include <libdeflate.h>
#include <png.h>
#include <tiffio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zd {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool sizeFits(std::uint64_t w, std::uint64_t h) {
    return w > 0 && h > 0 && w * h <= kMaxImagePixels && w < (1u << 30) && h < (1u << 30);
}

std::uint8_t overWhite(std::uint8_t c, std::uint8_t a) {
    return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
}

// RGBA rows, top first, to RGB over white.
DecodedRGB fromRGBA(std::int32_t w, std::int32_t h, const std::uint8_t* rgba) {
    DecodedRGB r{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3)};
    for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) {
        const std::uint8_t* p = rgba + i * 4;
        for (int k = 0; k < 3; ++k) r.rgb[i * 3 + k] = overWhite(p[k], p[3]);
    }
    return r;
}

// The PNGs a print writes, read without libpng: 8-bit grey or RGB, not
// interlaced, with no chunk but IHDR, IDAT and IEND, inflated in one call.
// Anything else, and any fault (a bad CRC, a short or long stream, an unknown
// filter), is left to libpng, which gives the final answer.
class PngPlainReader {
public:
    // The file's bytes are read into a buffer of the thread that serves every
    // page, and the rows inflated where the pixels go: the page's only copy
    // is the one its picture keeps.
    static std::optional<DecodedImage> read(int fd, std::size_t size, bool inPlace) {
        if (size < 8 + 25 + 12 || size > (std::size_t(1) << 31)) return std::nullopt;
        thread_local Scratch file;
        std::uint8_t* bytes = file.get(size);
        if (!bytes) return std::nullopt;
        for (std::size_t at = 0; at < size;) {
            const ssize_t n = ::pread(fd, bytes + at, size - at, off_t(at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            at += std::size_t(n);
        }
        std::optional<DecodedImage> out = parse(bytes, size, inPlace);
        file.keepIfSmall();
        return out;
    }

    // A page file read whole without asking its size first: the buffer of
    // the page before mostly holds it, and a read that leaves room is its
    // end. A file cut short meanwhile fails its checks and goes to libpng.
    // Its first bytes (as many as there are, at most eight) go to magic,
    // for the decoder of any other kind.
    static std::optional<DecodedImage> readWhole(int fd, std::uint8_t (&magic)[8], std::size_t& got) {
        thread_local Scratch file;
        std::size_t size = 0;
        got = 0;
        if (!file.grow(0, kFirstRead)) return std::nullopt;
        for (;;) {
            const ssize_t n = ::pread(fd, file.bytes.get() + size, file.capacity - size, off_t(size));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            size += std::size_t(n);
            if (n == 0 || size < file.capacity) break;
            // Only a PNG is read on; any other kind goes to its decoder.
            if (std::memcmp(file.bytes.get(), "\x89PNG", 4) != 0) break;
            if (size >= kLargestFile || !file.grow(size, 2 * file.capacity)) break;
        }
        got = std::min<std::size_t>(size, sizeof magic);
        std::memcpy(magic, file.bytes.get(), got);
        std::optional<DecodedImage> out;
        if (size >= 8 + 25 + 12 && size <= kLargestFile && std::memcmp(magic, "\x89PNG", 4) == 0)
            out = parse(file.bytes.get(), size, true);
        file.keepIfSmall();
        return out;
    }

private:
    // Bytes that only pass through, left uncleared: every byte used is
    // written first. A poster-sized page does not keep its buffer.
    struct Scratch {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t capacity = 0;
        std::uint8_t* get(std::size_t n) {
            if (n > capacity) {
                bytes.reset(new (std::nothrow) std::uint8_t[n]);
                capacity = bytes ? n : 0;
            }
            return bytes.get();
        }
        // Room for n bytes, the first `kept` of those held kept.
        bool grow(std::size_t kept, std::size_t n) {
            if (n <= capacity) return true;
            std::unique_ptr<std::uint8_t[]> more(new (std::nothrow) std::uint8_t[n]);
            if (!more) return false;
            if (kept > 0) std::memcpy(more.get(), bytes.get(), kept);
            bytes = std::move(more);
            capacity = n;
            return true;
        }
        void keepIfSmall() {
            if (capacity > kKeptScratchBytes) {
                bytes.reset();
                capacity = 0;
            }
        }
    };
    static constexpr std::size_t kKeptScratchBytes = std::size_t(64) << 20;
    static constexpr std::size_t kFirstRead = std::size_t(64) << 10;
    static constexpr std::size_t kLargestFile = std::size_t(1) << 31;

    static std::uint32_t be32(const std::uint8_t* p) {
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    }

    static std::optional<DecodedImage> parse(const std::uint8_t* file, std::size_t size, bool inPlace) {
        static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        if (std::memcmp(file, signature, 8) != 0) return std::nullopt;
        std::size_t at = 8;
        std::uint32_t width = 0, height = 0;
        int channels = 0;
        // The zlib stream: the one IDAT chunk's data where it lies in the
        // file, or the data of several joined.
        const std::uint8_t* z = nullptr;
        std::size_t zSize = 0;
        thread_local std::vector<std::uint8_t> joined;
        bool header = false, ended = false, inData = false, dataDone = false;
        int chunks = 0;
        while (!ended) {
            if (size - at < 12) return std::nullopt;
            const std::uint32_t length = be32(&file[at]);
            if (length > size - at - 12) return std::nullopt;
            const std::uint8_t* type = &file[at + 4];
            const std::uint8_t* data = type + 4;
            if (libdeflate_crc32(0, type, length + 4) != be32(data + length)) return std::nullopt;
            at += 12 + std::size_t(length);
            if (!header) {
                if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return std::nullopt;
                width = be32(data);
                height = be32(data + 4);
                // 8 bits a sample; grey or RGB; deflate, adaptive filters, no interlace.
                if (data[8] != 8 || (data[9] != 0 && data[9] != 2) || data[10] || data[11] || data[12])
                    return std::nullopt;
                if (!sizeFits(width, height)) return std::nullopt;
                channels = data[9] == 0 ? 1 : 3;
                header = true;
            } else if (std::memcmp(type, "IDAT", 4) == 0) {
                if (dataDone) return std::nullopt;
                inData = true;
                if (chunks++ == 0) {
                    z = data;
                } else {
                    if (chunks == 2) joined.assign(z, z + zSize);
                    joined.insert(joined.end(), data, data + length);
                    z = joined.data();
                }
                zSize += length;
            } else if (std::memcmp(type, "IEND", 4) == 0) {
                ended = true;
            } else {
                // Colour, gamma, transparency or text: libpng's to read.
                return std::nullopt;
            }
            if (inData && std::memcmp(type, "IDAT", 4) != 0) dataDone = true;
        }
        if (zSize == 0) return std::nullopt;
        const std::size_t rowBytes = std::size_t(width) * std::size_t(channels);
        struct Free {
            void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
        };
        thread_local std::unique_ptr<libdeflate_decompressor, Free> inflater(libdeflate_alloc_decompressor());
        if (!inflater) return std::nullopt;
        // The rows are inflated where the pixels go and unfiltered in place,
        // each moving up over the filter bytes before it: no second buffer
        // of the page's size is filled and copied. A buffer of a page printed
        // before serves when there is one; its old bytes are all overwritten.
        DecodedImage out{std::int32_t(width), std::int32_t(height), channels, PixelBufferReuse::take()};
        out.pixels.resize((rowBytes + 1) * height);
        // The stream must fill the rows exactly.
        const bool inflated = libdeflate_zlib_decompress(inflater.get(), z, zSize, out.pixels.data(),
                                                         out.pixels.size(), nullptr) == LIBDEFLATE_SUCCESS;
        if (joined.capacity() > kKeptScratchBytes) std::vector<std::uint8_t>().swap(joined);
        // Grey rows may stay where they were inflated: unfiltered there, they
        // need not move up over the filter bytes.
        const bool stay = inPlace && channels == 1;
        if (!inflated || !(stay ? unfilterWhereInflated(out.pixels.data(), rowBytes, height, std::size_t(channels))
                                : unfilter(out.pixels.data(), rowBytes, height, std::size_t(channels)))) {
            PixelBufferReuse::giveBack(std::move(out.pixels));
            return std::nullopt;
        }
        if (stay) {
            out.firstByte = 1;
            out.rowBytes = rowBytes + 1;
        } else {
            out.pixels.resize(rowBytes * height);
            out.rowBytes = rowBytes;
        }
        return out;
    }

    static std::uint8_t paeth(int a, int b, int c) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        if (pa <= pb && pa <= pc) return std::uint8_t(a);
        return std::uint8_t(pb <= pc ? b : c);
    }

    // Row y arrives at y * (rowBytes + 1), behind its filter byte, and goes
    // to y * rowBytes: every byte is read before the row written below it
    // reaches it, and the row above is already in its place.
    static bool unfilter(std::uint8_t* pixels, std::size_t rowBytes, std::uint32_t height, std::size_t bpp) {
        return unfilterRows(pixels, rowBytes, height, bpp, rowBytes);
    }
    // Row y stays at y * (rowBytes + 1) + 1, behind the byte of its filter.
    static bool unfilterWhereInflated(std::uint8_t* pixels, std::size_t rowBytes, std::uint32_t height,
                                      std::size_t bpp) {
        return unfilterRows(pixels, rowBytes, height, bpp, rowBytes + 1);
    }
    // Row y goes to y * stride + (stride - rowBytes), the row above it
    // already in its place a stride before.
    static bool unfilterRows(std::uint8_t* pixels, std::size_t rowBytes, std::uint32_t height, std::size_t bpp,
                             std::size_t stride) {
        const std::size_t lead = stride - rowBytes;
        for (std::uint32_t y = 0; y < height; ++y) {
            const std::uint8_t* in = pixels + std::size_t(y) * (rowBytes + 1);
            std::uint8_t* row = pixels + std::size_t(y) * stride + lead;
            const std::uint8_t* up = y ? row - stride : nullptr;
            const std::uint8_t filter = *in++;
            switch (filter) {
                case 0:
                    if (row != in) std::memmove(row, in, rowBytes);
                    break;
                case 1:
                    for (std::size_t x = 0; x < rowBytes; ++x)
                        row[x] = std::uint8_t(in[x] + (x >= bpp ? row[x - bpp] : 0));
                    break;
                case 2:
                    for (std::size_t x = 0; x < rowBytes; ++x) row[x] = std::uint8_t(in[x] + (up ? up[x] : 0));
                    break;
                case 3:
                    for (std::size_t x = 0; x < rowBytes; ++x) {
                        const int left = x >= bpp ? row[x - bpp] : 0, above = up ? up[x] : 0;
                        row[x] = std::uint8_t(in[x] + ((left + above) >> 1));
                    }
                    break;
                case 4:
                    for (std::size_t x = 0; x < rowBytes; ++x) {
                        const int left = x >= bpp ? row[x - bpp] : 0, above = up ? up[x] : 0,
                                  corner = (up && x >= bpp) ? up[x - bpp] : 0;
                        row[x] = std::uint8_t(in[x] + paeth(left, above, corner));
                    }
                    break;
                default:
                    return false;
            }
        }
        return true;
    }
};

// Whether the file's header says 16 bits a sample and Adam7 interlacing.
bool isInterlaced16BitPng(std::FILE* f) {
    unsigned char head[29];
    if (std::fread(head, 1, sizeof head, f) != sizeof head || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    return head[24] == 16 && head[28] == 1;
}

// libpng's simplified reader garbles the rows of a 16-bit interlaced file on
// their way to 8 bits; its row reader scales each sample as it comes.
std::optional<DecodedRGB> decodeInterlaced16BitPng(std::FILE* f, const std::string& path) {
    png_structp png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
        [](png_structp, png_const_charp) {});
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    // Only plain data lives across the jump: the rows go into a buffer
    // allocated before it.
    std::vector<std::uint8_t>* rgba = new std::vector<std::uint8_t>;
    std::vector<png_bytep>* rows = new std::vector<png_bytep>;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        delete rgba;
        delete rows;
        return std::nullopt;
    }
    std::rewind(f);
    png_init_io(png, f);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!sizeFits(w, h)) png_error(png, path.c_str());
    // Gamma as the simplified reader takes it for the plain files: the
    // file's own, or sRGB without one.
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_scale_16(png);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(w) * 4) png_error(png, path.c_str());
    rgba->resize(std::size_t(w) * h * 4);
    rows->resize(h);
    for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = rgba->data() + std::size_t(y) * w * 4;
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    DecodedRGB r = fromRGBA(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h), rgba->data());
    delete rgba;
    delete rows;
    return r;
}

std::optional<DecodedRGB> decodePng(const std::string& path) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return std::nullopt;
    if (isInterlaced16BitPng(f.get())) return decodeInterlaced16BitPng(f.get(), path);
    std::rewind(f.get());
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&img, f.get())) return std::nullopt;
    // libpng takes 16-bit samples without a gAMA or sRGB chunk as linear light
    // and brightens them on the way to 8 bits; image programs, and the pictures
    // they mean, have them sRGB-encoded like 8-bit ones.
    img.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    if (!sizeFits(img.width, img.height)) {
        png_image_free(&img);
        return std::nullopt;
    }
    // Without an alpha channel there is nothing to put over white: libpng
    // gives the RGB rows directly.
    if (!(img.format & PNG_FORMAT_FLAG_ALPHA)) {
        img.format = PNG_FORMAT_RGB;
        DecodedRGB rgb{static_cast<std::int32_t>(img.width), static_cast<std::int32_t>(img.height),
                       std::vector<std::uint8_t>(PNG_IMAGE_SIZE(img))};
        if (!png_image_finish_read(&img, nullptr, rgb.rgb.data(), 0, nullptr)) {
            png_image_free(&img);
            return std::nullopt;
        }
        return rgb;
    }
    img.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
        png_image_free(&img);
        return std::nullopt;
    }
    return fromRGBA(static_cast<std::int32_t>(img.width), static_cast<std::int32_t>(img.height), buf.data());
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// The orientation an Exif block gives its picture (1 to 8, as in TIFF), or 1.
int exifOrientation(const std::uint8_t* p, std::size_t n) {
    if (n < 14 || std::memcmp(p, "Exif\0\0", 6) != 0) return 1;
    p += 6;
    n -= 6;
    const bool little = p[0] == 'I' && p[1] == 'I';
    if (!little && !(p[0] == 'M' && p[1] == 'M')) return 1;
    auto u16 = [&](std::size_t at) {
        return little ? unsigned(p[at] | p[at + 1] << 8) : unsigned(p[at] << 8 | p[at + 1]);
    };
    auto u32 = [&](std::size_t at) {
        return little ? (std::uint32_t(u16(at + 2)) << 16 | u16(at))
                      : (std::uint32_t(u16(at)) << 16 | u16(at + 2));
    };
    if (u16(2) != 42) return 1;
    const std::size_t ifd = u32(4);
    if (ifd > n - 2 || ifd < 8) return 1;
    const std::size_t count = u16(ifd);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = ifd + 2 + i * 12;
        if (e + 12 > n) return 1;
        if (u16(e) == 0x0112 && u16(e + 2) == 3) {
            const unsigned v = u16(e + 8);
            return v >= 1 && v <= 8 ? int(v) : 1;
        }
    }
    return 1;
}

// The picture as a viewer shows it: the rows of an Exif orientation other
// than 1 are the picture turned or mirrored.
void orientUpright(DecodedRGB& img, int orientation) {
    if (orientation <= 1 || orientation > 8) return;
    const std::size_t w = std::size_t(img.width), h = std::size_t(img.height);
    const bool turned = orientation >= 5;
    const std::size_t ow = turned ? h : w, oh = turned ? w : h;
    std::vector<std::uint8_t> out(img.rgb.size());
    for (std::size_t y = 0; y < oh; ++y)
        for (std::size_t x = 0; x < ow; ++x) {
            std::size_t sx = x, sy = y;
            switch (orientation) {
                case 2:
                    sx = w - 1 - x;
                    break;
                case 3:
                    sx = w - 1 - x, sy = h - 1 - y;
                    break;
                case 4:
                    sy = h - 1 - y;
                    break;
                case 5:
                    sx = y, sy = x;
                    break;
                case 6:
                    sx = y, sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y, sy = h - 1 - x;
                    break;
                case 8:
                    sx = w - 1 - y, sy = x;
                    break;
            }
            std::memcpy(&out[(y * ow + x) * 3], &img.rgb[(sy * w + sx) * 3], 3);
        }
    img.rgb.swap(out);
    img.width = std::int32_t(ow);
    img.height = std::int32_t(oh);
}

std::optional<DecodedRGB> decodeJpeg(const std::string& path) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return std::nullopt;
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
    err.mgr.output_message = [](j_common_ptr) {};
    // Only plain data lives across the jump: the rows are written into a
    // buffer allocated before it.
    DecodedRGB* out = new DecodedRGB;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete out;
        return std::nullopt;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f.get());
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    int orientation = 1;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && orientation == 1)
            orientation = exifOrientation(m->data, m->data_length);
    // The library turns no four-colour picture into RGB: it hands out the
    // inks, which are mixed here, as a print workflow's CMYK JPEG needs.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (!sizeFits(cinfo.output_width, cinfo.output_height) || cinfo.output_components != (cmyk ? 4 : 3)) {
        jpeg_destroy_decompress(&cinfo);
        delete out;
        return std::nullopt;
    }
    out->width = static_cast<std::int32_t>(cinfo.output_width);
    out->height = static_cast<std::int32_t>(cinfo.output_height);
    out->rgb.resize(static_cast<std::size_t>(out->width) * out->height * (cmyk ? 4 : 3));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row =
            out->rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * out->width * (cmyk ? 4 : 3);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    if (cmyk) {
        // Adobe's files store every ink inverted (255 is none of it).
        const bool inverted = cinfo.saw_Adobe_marker;
        const std::size_t n = static_cast<std::size_t>(out->width) * out->height;
        for (std::size_t i = 0; i < n; ++i) {
            unsigned ink[4];
            for (int k = 0; k < 4; ++k) {
                const unsigned v = out->rgb[i * 4 + k];
                ink[k] = inverted ? v : 255 - v;  // what is left of white
            }
            for (int k = 0; k < 3; ++k)
                out->rgb[i * 3 + k] = static_cast<std::uint8_t>((ink[k] * ink[3] + 127) / 255);
        }
        out->rgb.resize(n * 3);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    DecodedRGB r = std::move(*out);
    delete out;
    orientUpright(r, orientation);
    return r;
}

// Every sample of every pixel, 8 or 16 bits each, kept to its high 8 bits,
// in stored row order (samples of a pixel together), from strips or tiles,
// in one plane or one plane a sample.
bool readSamples(TIFF* tif, std::uint32_t w, std::uint32_t h, unsigned samples, unsigned bits, bool contig,
                 std::vector<std::uint8_t>& out) {
    out.assign(std::size_t(w) * h * samples, 0);
    const unsigned bytes = bits / 8;
    const unsigned planes = contig ? 1 : samples, perPixel = contig ? samples : 1;
    // Samples come in the machine's order: libtiff swaps them as it reads.
    auto sample = [&](const std::uint8_t* at) -> std::uint8_t {
        if (bytes == 1) return *at;
        std::uint16_t v;
        std::memcpy(&v, at, 2);
        return std::uint8_t(v >> 8);
    };
    auto place = [&](const std::uint8_t* from, std::uint32_t x0, std::uint32_t y0, std::uint32_t cw,
                     std::uint32_t ch, std::size_t stride, unsigned plane) {
        for (std::uint32_t y = 0; y < ch && y0 + y < h; ++y)
            for (std::uint32_t x = 0; x < cw && x0 + x < w; ++x) {
                const std::uint8_t* v = from + std::size_t(y) * stride + std::size_t(x) * perPixel * bytes;
                std::uint8_t* to = &out[(std::size_t(y0 + y) * w + x0 + x) * samples];
                if (contig)
                    for (unsigned k = 0; k < samples; ++k) to[k] = sample(v + k * bytes);
                else
                    to[plane] = sample(v);
            }
    };
    if (TIFFIsTiled(tif)) {
        std::uint32_t tw = 0, th = 0;
        if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw) || !TIFFGetField(tif, TIFFTAG_TILELENGTH, &th) ||
            !tw || !th)
            return false;
        const std::size_t stride = std::size_t(tw) * perPixel * bytes;
        if (TIFFTileSize(tif) < tmsize_t(stride * th)) return false;
        std::vector<std::uint8_t> tile(std::size_t(TIFFTileSize(tif)));
        for (std::uint32_t y = 0; y < h; y += th)
            for (std::uint32_t x = 0; x < w; x += tw)
                for (unsigned plane = 0; plane < planes; ++plane) {
                    if (TIFFReadTile(tif, tile.data(), x, y, 0, std::uint16_t(plane)) < 0) return false;
                    place(tile.data(), x, y, tw, th, stride, plane);
                }
        return true;
    }
    if (TIFFScanlineSize(tif) < tmsize_t(std::size_t(w) * perPixel * bytes)) return false;
    std::vector<std::uint8_t> line(std::size_t(TIFFScanlineSize(tif)));
    for (std::uint32_t y = 0; y < h; ++y)
        for (unsigned plane = 0; plane < planes; ++plane) {
            if (TIFFReadScanline(tif, line.data(), y, std::uint16_t(plane)) < 0) return false;
            place(line.data(), 0, y, w, 1, 0, plane);
        }
    return true;
}

// libtiff's RGBA reader drops the alpha of 16-bit grey pictures and of
// CMYK ones, handing their clear pixels out opaque in the colour stored
// beneath them, usually black: a label on a clear background would print as
// a solid block. It reads no 16-bit CMYK picture at all. Such pictures are
// read here into the reader's own packing (premultiplied RGBA), then flipped
// as the reader flips them for a top-left result. False for every other kind.
bool readAlphaPictureLibtiffLoses(TIFF* tif, std::uint32_t w, std::uint32_t h,
                                  std::vector<std::uint32_t>& px) {
    std::uint16_t bits = 0, samples = 0, photometric = 0, planar = PLANARCONFIG_CONTIG, extraCount = 0;
    std::uint16_t inkset = INKSET_CMYK;
    std::uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkset);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return false;
    if (!TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra)) extraCount = 0;
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    const bool cmyk = photometric == PHOTOMETRIC_SEPARATED && inkset == INKSET_CMYK;
    const unsigned colours = grey ? 1 : 4;
    const bool hasAlpha = extraCount == 1 && extra && samples == colours + 1 &&
                          (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA);
    const bool plainCmyk = samples == 4 && extraCount == 0;
    // What libtiff reads well is left to it.
    const bool ours = grey   ? bits == 16 && hasAlpha
                      : cmyk ? (bits == 8 && hasAlpha) || (bits == 16 && (hasAlpha || plainCmyk))
                             : false;
    if (!ours) return false;
    const bool associated = hasAlpha && extra[0] == EXTRASAMPLE_ASSOCALPHA;
    std::vector<std::uint8_t> v;
    if (!readSamples(tif, w, h, samples, bits, planar == PLANARCONFIG_CONTIG, v)) return false;
    for (std::size_t i = 0; i < px.size(); ++i) {
        const std::uint8_t* p = &v[i * samples];
        const std::uint32_t a = hasAlpha ? p[colours] : 255;
        std::uint32_t c[3];
        if (grey) {
            c[0] = photometric == PHOTOMETRIC_MINISWHITE ? 255u - p[0] : p[0];
            c[1] = c[2] = c[0];
        } else {
            // What each ink leaves of white, under the black.
            for (int k = 0; k < 3; ++k) c[k] = ((255u - p[k]) * (255u - p[3]) + 127) / 255;
        }
        for (auto& x : c) {
            if (!associated) x = (x * a + 127) / 255;
            x = std::min(x, a);
        }
        px[i] = c[0] | (c[1] << 8) | (c[2] << 16) | (a << 24);
    }
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    const bool flipX = orientation == ORIENTATION_TOPRIGHT || orientation == ORIENTATION_RIGHTTOP ||
                       orientation == ORIENTATION_BOTRIGHT || orientation == ORIENTATION_RIGHTBOT;
    const bool flipY = orientation == ORIENTATION_BOTRIGHT || orientation == ORIENTATION_RIGHTBOT ||
                       orientation == ORIENTATION_BOTLEFT || orientation == ORIENTATION_LEFTBOT;
    for (std::uint32_t y = 0; flipX && y < h; ++y)
        std::reverse(px.begin() + std::ptrdiff_t(std::size_t(y) * w),
                     px.begin() + std::ptrdiff_t(std::size_t(y + 1) * w));
    for (std::uint32_t y = 0; flipY && y < h / 2; ++y)
        std::swap_ranges(px.begin() + std::ptrdiff_t(std::size_t(y) * w),
                         px.begin() + std::ptrdiff_t(std::size_t(y + 1) * w),
                         px.begin() + std::ptrdiff_t(std::size_t(h - 1 - y) * w));
    return true;
}

std::optional<DecodedRGB> decodeTiff(const std::string& path) {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    std::unique_ptr<TIFF, void (*)(TIFF*)> tif(TIFFOpen(path.c_str(), "r"), TIFFClose);
    if (!tif) return std::nullopt;
    std::uint32_t w = 0, h = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h);
    if (!sizeFits(w, h)) return std::nullopt;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    if (!readAlphaPictureLibtiffLoses(tif.get(), w, h, px) &&
        !TIFFReadRGBAImageOriented(tif.get(), w, h, px.data(), ORIENTATION_TOPLEFT, 0))
        return std::nullopt;
    // libtiff turns the four flipped orientations upright but gives the four
    // transposed ones only their flip: their rows are the picture's columns.
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
    if (orientation >= ORIENTATION_LEFTTOP && orientation <= ORIENTATION_LEFTBOT) {
        const bool reversed = orientation == ORIENTATION_RIGHTTOP || orientation == ORIENTATION_LEFTBOT;
        std::vector<std::uint32_t> upright(px.size());
        for (std::uint32_t y = 0; y < w; ++y)
            for (std::uint32_t x = 0; x < h; ++x) {
                const std::uint32_t row = reversed ? h - 1 - x : x, col = reversed ? w - 1 - y : y;
                upright[std::size_t(y) * h + x] = px[std::size_t(row) * w + col];
            }
        px.swap(upright);
        std::swap(w, h);
    }
    // libtiff hands out premultiplied colours, so white shows through as 255 - alpha.
    DecodedRGB r{static_cast<std::int32_t>(w), static_cast<std::int32_t>(h),
                 std::vector<std::uint8_t>(px.size() * 3)};
    for (std::size_t i = 0; i < px.size(); ++i) {
        const unsigned clear = 255u - TIFFGetA(px[i]);
        const unsigned c[3] = {TIFFGetR(px[i]), TIFFGetG(px[i]), TIFFGetB(px[i])};
        for (int k = 0; k < 3; ++k)
            r.rgb[i * 3 + k] = static_cast<std::uint8_t>(std::min(255u, c[k] + clear));
    }
    return r;
}

std::optional<DecodedRGB> decodeGif(const std::string& path) {
    int error = 0;
    std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(
        DGifOpenFileName(path.c_str(), &error), [](GifFileType* g) { DGifCloseFile(g, nullptr); });
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) return std::nullopt;
    const int w = gif->SWidth, h = gif->SHeight;
    if (w <= 0 || h <= 0 || !sizeFits(w, h)) return std::nullopt;
    const SavedImage& im = gif->SavedImages[0];
    const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : gif->SColorMap;
    if (!map || !im.RasterBits) return std::nullopt;
    int transparent = -1;
    GraphicsControlBlock gcb;
    if (DGifSavedExtensionToGCB(gif.get(), 0, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);  // uncovered: transparent
    const int left = im.ImageDesc.Left, top = im.ImageDesc.Top, iw = im.ImageDesc.Width,
              ih = im.ImageDesc.Height;
    for (int y = 0; y < ih; ++y) {
        for (int x = 0; x < iw; ++x) {
            const int cx = left + x, cy = top + y;
            if (cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
            const int idx = im.RasterBits[static_cast<std::size_t>(y) * iw + x];
            if (idx == transparent || idx >= map->ColorCount) continue;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(cy) * w + cx) * 4];
            p[0] = map->Colors[idx].Red;
            p[1] = map->Colors[idx].Green;
            p[2] = map->Colors[idx].Blue;
            p[3] = 255;
        }
    }
    return fromRGBA(w, h, rgba.data());
}

}  // namespace

std::optional<DecodedRGB> decodeImageFileToRGB(const std::string& path) {
    auto image = decodeImageFile(path);
    if (!image) return std::nullopt;
    DecodedRGB out{image->width, image->height, {}};
    if (image->channels == 3) {
        out.rgb = std::move(image->pixels);
        return out;
    }
    out.rgb.resize(image->pixels.size() * 3);
    for (std::size_t i = 0; i < image->pixels.size(); ++i)
        out.rgb[3 * i] = out.rgb[3 * i + 1] = out.rgb[3 * i + 2] = image->pixels[i];
    return out;
}

namespace {

std::optional<DecodedImage> decode(const std::string& path, bool inPlace) {
    unsigned char magic[8] = {};
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        const std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* f) { ::close(*f); });
        if (inPlace) {
            // A page the editor wrote is a plain PNG: read whole at once.
            std::size_t got = 0;
            if (auto plain = PngPlainReader::readWhole(fd, magic, got)) return plain;
            if (got < 4) return std::nullopt;
        } else {
            ssize_t n;
            do n = ::pread(fd, magic, sizeof magic, 0);
            while (n < 0 && errno == EINTR);
            if (n < 4) return std::nullopt;
        }
        if (!inPlace && std::memcmp(magic, "\x89PNG", 4) == 0) {
            struct stat about {};
            if (::fstat(fd, &about) == 0 && S_ISREG(about.st_mode))
                if (auto plain = PngPlainReader::read(fd, std::size_t(about.st_size), inPlace)) return plain;
        }
    }
    std::optional<DecodedRGB> rgb;
    if (std::memcmp(magic, "\x89PNG", 4) == 0) {
        rgb = decodePng(path);
    } else if (magic[0] == 0xFF && magic[1] == 0xD8) {
        rgb = decodeJpeg(path);
    } else if (std::memcmp(magic, "II*\0", 4) == 0 || std::memcmp(magic, "MM\0*", 4) == 0) {
        rgb = decodeTiff(path);
    } else if (std::memcmp(magic, "GIF8", 4) == 0) {
        rgb = decodeGif(path);
    }
    if (!rgb) return std::nullopt;
    const std::size_t rowBytes = std::size_t(rgb->width) * 3;
    return DecodedImage{rgb->width, rgb->height, 3, std::move(rgb->rgb), 0, rowBytes};
}

}  // namespace

std::optional<DecodedImage> decodeImageFile(const std::string& path) {
    return decode(path, false);
}

std::optional<DecodedImage> decodePageImageFile(const std::string& path) {
    return decode(path, true);
}

namespace {

constexpr std::size_t kKeptPixelBytes = std::size_t(64) << 20;

thread_local std::vector<std::uint8_t>* keptPixels = nullptr;

}  // namespace

PixelBufferReuse::PixelBufferReuse() : previous_(keptPixels) {
    keptPixels = &kept_;
}

PixelBufferReuse::~PixelBufferReuse() {
    keptPixels = previous_;
}

void PixelBufferReuse::giveBack(std::vector<std::uint8_t>&& pixels) {
    if (!keptPixels || pixels.capacity() > kKeptPixelBytes || pixels.capacity() <= keptPixels->capacity())
        return;
    *keptPixels = std::move(pixels);
}

std::vector<std::uint8_t> PixelBufferReuse::take() {
    if (!keptPixels) return {};
    return std::move(*keptPixels);
}

}  // namespace zd
