#include "Print/Images/PrintImageProvider.h"

#include "AddressBook.h"
#include "CommonOperateWrapper.h"
#include "Document/NGXDocument.h"
#include "String+NSString.h"

#include "NCWContactManager.h"
#include "NCWDatabaseManager.h"
#include "NCWObjectManager.h"
#include "NCWSheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QThread>

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A thread of its own that runs the jobs handed to it one at a time, in
// order, and lives as long as the program.
class SerialThread {
public:
    // The one thread every print and preview image is rendered on, one at a
    // time, so the temporary document changes of two renders never overlap;
    // each render holds the engine lock.
    static SerialThread& render() {
        static SerialThread* thread = new SerialThread();  // never joined: the process ends it
        return *thread;
    }
    bool isCurrent() const { return std::this_thread::get_id() == id_; }
    void run(const std::function<void()>& job) {
        if (isCurrent()) {
            job();
            return;
        }
        struct Pending {
            std::mutex mutex;
            std::condition_variable done;
            bool finished = false;
        } pending;
        {
            std::lock_guard lock(mutex_);
            queue_.push_back([&] {
                job();
                std::lock_guard l(pending.mutex);
                pending.finished = true;
                pending.done.notify_one();
            });
        }
        wake_.notify_one();
        // A caller holding the engine lock (a print from the GUI thread) is
        // idle until the job ends, and the job needs the lock.
        const EngineLock::Suspension idle;
        std::unique_lock lock(pending.mutex);
        pending.done.wait(lock, [&] { return pending.finished; });
    }
    // Queues the job without waiting for it.
    void post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    SerialThread() {
        std::thread t([this] { loop(); });
        id_ = t.get_id();
        t.detach();
    }
    void loop() {
        // Named, so a profile or a process list tells it.
        pthread_setname_np(pthread_self(), "print render");
        // The document tells no observer and asks for no redraw while it is
        // merged for a print image.
        NGXDocument::isMakePrintImageThread = true;
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return !queue_.empty(); });
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::thread::id id_;
};

// A fresh folder of 32 random characters; mkdir fails on a name already there,
// so the folder is ours alone from the start.
QString makeUniqueFolder(const QString& parent) {
    if (parent.isEmpty() || !QDir().mkpath(parent)) return {};
    ::chmod(QFile::encodeName(parent).constData(), 0700);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString folder = CommonOperateWrapper::generateUniqueTemporaryFolder(parent);
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0) return folder;
    }
    return {};
}

}  // namespace

// An opaque label (every print image the engine makes) needs no alpha
// channel, and a grey one (most labels) only one byte a pixel. The file's
// reader expands either to the same colours, and a file of a quarter of the
// bytes is written several times faster.
QImage PrintImageProvider::pixelsForFile(const QImage& image) {
    const QImage::Format format = image.format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32 &&
        format != QImage::Format_RGB32)
        return image;
    const bool hasAlpha = format != QImage::Format_RGB32;
    const int width = image.width(), height = image.height();
    // One pass: the grey copy is written while the pixels are checked.
    QImage grey(image.size(), QImage::Format_Grayscale8);
    bool isGrey = !grey.isNull();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* to = isGrey ? grey.scanLine(y) : nullptr;
        for (int x = 0; x < width; ++x) {
            const QRgb p = row[x];
            if (hasAlpha && (p >> 24) != 0xffu) return image;
            if (!isGrey) continue;
            const uint level = p & 0xffu;
            if ((p & 0xffffffu) != level * 0x010101u)
                isGrey = false;
            else
                to[x] = uchar(level);
        }
    }
    if (isGrey) return grey;
    return QImage(image.constBits(), width, height, image.bytesPerLine(), QImage::Format_RGB32);
}

namespace {

// The file lives only until its page is sent: the fastest deflate suits it.
constexpr int kFastestDeflateQuality = 80;

// Grey and opaque colour pixels go straight to libpng, unfiltered at the
// fastest deflate: a label's rows are mostly one colour, so the filters'
// search costs several times the writing and saves little. Anything else
// (pixels with alpha) goes through Qt's writer.
bool writesRowsDirectly(const QImage& image) {
    return image.format() == QImage::Format_Grayscale8 ||
           (image.format() == QImage::Format_RGB32 && Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
}

// An image writesRowsDirectly takes.
bool writeRowsPNG(const QImage& image, std::FILE* out) {
    const bool grey = image.format() == QImage::Format_Grayscale8;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    if (!grey) {
        // 0xffRRGGBB in memory is B, G, R, 0xff.
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    for (int y = 0; y < image.height(); ++y) png_write_row(png, image.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Where two rows first part, and where they last do: a print image's rows
// are mostly the row above again, or it with a short stretch changed (a
// line of text, the end of a bar), so they are compared before anything is
// made of them: with AVX2 where the processor has it (asked once, at the
// first page), else 16 bytes at a time with the SSE2 every x86-64 has, else
// 8. All give the same offsets. `b` may overlap `a`, as a back-reference
// does: they only read.
size_t firstDifferencePlain(const uint8_t* a, const uint8_t* b, size_t n, size_t k = 0) {
    for (; k + 8 <= n; k += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + k, 8);
        std::memcpy(&y, b + k, 8);
        if (x != y) return k + size_t(__builtin_ctzll(x ^ y)) / 8;
    }
    while (k < n && a[k] == b[k]) ++k;
    return k;
}

size_t endOfDifferencePlain(const uint8_t* a, const uint8_t* b, size_t k) {
    while (k > 0 && a[k - 1] == b[k - 1]) --k;
    return k;
}

#if defined(__x86_64__)
// The bytes of a 16-byte block that are equal, one bit each.
inline unsigned equalBytes(const uint8_t* a, const uint8_t* b) {
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)))));
}

inline size_t firstDifferenceSse2(const uint8_t* a, const uint8_t* b, size_t n, size_t k = 0) {
    for (; k + 16 <= n; k += 16)
        if (const unsigned equal = equalBytes(a + k, b + k); equal != 0xffffu)
            return k + size_t(__builtin_ctz(~equal));
    return firstDifferencePlain(a, b, n, k);
}

size_t endOfDifferenceSse2(const uint8_t* a, const uint8_t* b, size_t k) {
    for (; k >= 16; k -= 16)
        if (const unsigned equal = equalBytes(a + k - 16, b + k - 16); equal != 0xffffu)
            return k - size_t(__builtin_clz(~equal << 16));
    return endOfDifferencePlain(a, b, k);
}

__attribute__((target("avx2"))) inline __m256i equal32(const uint8_t* a, const uint8_t* b) {
    return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)),
                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)));
}

__attribute__((target("avx2"))) size_t firstDifferenceAvx2(const uint8_t* a, const uint8_t* b, size_t n) {
    if (n < 32) return firstDifferenceSse2(a, b, n);
    size_t k = 0;
    // A repeated row is read 128 bytes a step, with one test of the four
    // compares together; the 32 bytes after tell where it parts.
    for (; k + 128 <= n; k += 128) {
        const __m256i all = _mm256_and_si256(_mm256_and_si256(equal32(a + k, b + k), equal32(a + k + 32, b + k + 32)),
                                             _mm256_and_si256(equal32(a + k + 64, b + k + 64),
                                                              equal32(a + k + 96, b + k + 96)));
        if (unsigned(_mm256_movemask_epi8(all)) != 0xffffffffu) break;
    }
    for (; k + 32 <= n; k += 32)
        if (const unsigned equal = unsigned(_mm256_movemask_epi8(equal32(a + k, b + k))); equal != 0xffffffffu)
            return k + size_t(__builtin_ctz(~equal));
    // The last bytes as one block ending at the end, over bytes already
    // found equal.
    if (k == n) return n;
    const unsigned equal = unsigned(_mm256_movemask_epi8(equal32(a + n - 32, b + n - 32)));
    return equal == 0xffffffffu ? n : n - 32 + size_t(__builtin_ctz(~equal));
}

__attribute__((target("avx2"))) size_t endOfDifferenceAvx2(const uint8_t* a, const uint8_t* b, size_t n) {
    if (n < 32) return endOfDifferenceSse2(a, b, n);
    size_t k = n;
    for (; k >= 128; k -= 128) {
        const uint8_t *x = a + k - 128, *y = b + k - 128;
        const __m256i all = _mm256_and_si256(_mm256_and_si256(equal32(x, y), equal32(x + 32, y + 32)),
                                             _mm256_and_si256(equal32(x + 64, y + 64), equal32(x + 96, y + 96)));
        if (unsigned(_mm256_movemask_epi8(all)) != 0xffffffffu) break;
    }
    for (; k >= 32; k -= 32)
        if (const unsigned equal = unsigned(_mm256_movemask_epi8(equal32(a + k - 32, b + k - 32))); equal != 0xffffffffu)
            return k - size_t(__builtin_clz(~equal));
    if (k == 0) return 0;
    const unsigned equal = unsigned(_mm256_movemask_epi8(equal32(a, b)));
    return equal == 0xffffffffu ? 0 : 32 - size_t(__builtin_clz(~equal));
}
#endif

struct RowCompare {
    size_t (*first)(const uint8_t*, const uint8_t*, size_t);
    size_t (*end)(const uint8_t*, const uint8_t*, size_t);
};

RowCompare rowCompareOf(PrintImageProvider::RowCompareWidth width) {
    using Width = PrintImageProvider::RowCompareWidth;
#if defined(__x86_64__)
    if (width == Width::widest && __builtin_cpu_supports("avx2")) return {firstDifferenceAvx2, endOfDifferenceAvx2};
    if (width != Width::plain)
        return {[](const uint8_t* a, const uint8_t* b, size_t n) { return firstDifferenceSse2(a, b, n); },
                endOfDifferenceSse2};
#endif
    (void)width;
    return {[](const uint8_t* a, const uint8_t* b, size_t n) { return firstDifferencePlain(a, b, n); },
            endOfDifferencePlain};
}

std::atomic<const RowCompare*> rowCompareInUse{nullptr};

const RowCompare& rowCompare() {
    const RowCompare* chosen = rowCompareInUse.load(std::memory_order_acquire);
    if (chosen) return *chosen;
    static const RowCompare widest = rowCompareOf(PrintImageProvider::RowCompareWidth::widest);
    return widest;
}

// The first byte at which a and b differ, n when none does; where a row's
// short stretches are compared (the repeats the deflater looks for), the
// 16 bytes at a time need no call through the choice.
inline size_t firstDifference(const uint8_t* a, const uint8_t* b, size_t n) {
#if defined(__x86_64__)
    return firstDifferenceSse2(a, b, n);
#else
    return firstDifferencePlain(a, b, n);
#endif
}

// The rows of a print image as one deflate block of the fixed codes: a run
// of one value (a label's white, a bar's black) and a stretch that repeats
// the row above (the bars of a barcode, the white between objects) become
// back-references, anything else goes as literals. A label compresses to a
// few percent of its pixels at the cost of one look along its rows, where
// a general deflater spends many times that searching, and the file written
// and read again for each page shrinks with it. The rows come one at a
// time, and a row its caller knows to be the one before it again only
// lengthens the repeat under way, unread.
class RunDeflate {
public:
    // `stride` is the length of a row, the distance of the repeats of the
    // row above; `size` the bytes of every row together.
    RunDeflate(size_t stride, size_t size)
        : stride_(stride), useUp_(stride >= 1 && stride <= kWindow), up_(Distance::of(useUp_ ? stride : 1)) {
        // The codes go to a buffer of a thread that serves every page, sized
        // once for the longest stream (nine bits a byte, the literals'), and
        // are copied out at the end, rather than pushed a byte at a time.
        const size_t bound = 2 + size / 8 * 9 + 64;
        if (stream().size() < bound) stream().resize(bound);
        stream()[0] = 0x78;  // deflate, 32 KiB window
        stream()[1] = 0x01;  // fastest; the check bits make 0x7801 a multiple of 31
        bits_.at = stream().data() + 2;
        bits_.put(1, 1);  // the last block
        bits_.put(1, 2);  // of the fixed codes
    }

    // The next row; `above` is the row before it, null for the first. The
    // caller may know that the row's first `known` bytes are those above
    // them: they are not compared again.
    void row(const uint8_t* data, const uint8_t* above, size_t known = 0) {
        const Codes& code = codes();
        joinRepeats();
        rowAdler_ = libdeflate_adler32(1, data, stride_);
        adler_ = uint32_t(adler32_combine(adler_, rowAdler_, z_off_t(stride_)));
        const bool up = useUp_ && above;
        if (!above) known = 0;
        const auto sameAbove = [&](size_t i) {
            return i < known ? known - i + same(data + known, above + known, stride_ - known)
                             : same(data + i, above + i, stride_ - i);
        };
        size_t i = 0;
        if (pendingUp_) {
            // The repeat under way goes on as far as this row repeats its own.
            i = sameAbove(0);
            pendingUp_ += i;
            if (i == stride_) return;
            putPendingUp();
        }
        while (i < stride_) {
            // Bytes where no match of three can start (the glyphs of a line
            // of text) go out as literals in one stretch, told sixteen at a
            // time, rather than each looked at for a match on its own.
            if (i >= 1) {
                const size_t end = i + literalsFrom(data, above, up, i);
                if (i < end) {
                    Bits bits = bits_;
                    for (; i < end; ++i) code.literal(bits, data[i]);
                    bits_ = bits;
                }
            }
            const size_t rest = stride_ - i;
            // A byte unlike the one above it, or the one before it, starts
            // no repeat of it: most bytes of a drawn stretch are told by
            // that one look.
            const size_t fromAbove = up && data[i] == above[i] ? sameAbove(i) : 0;
            // A repeat of the row above as long as the longest match is taken
            // without looking for a run as well: a white stretch would be
            // read twice over for a match of the same length.
            const size_t run =
                i >= 1 && fromAbove < kMaxMatch && data[i] == data[i - 1] ? same(data + i, data + i - 1, rest) : 0;
            if (fromAbove == rest && fromAbove >= run && fromAbove >= kMinMatch) {
                // The row ends as the one above it does: the repeat may go on
                // into the rows after it.
                pendingUp_ = rest;
                return;
            }
            const size_t length = std::max(run, fromAbove);
            if (length < kMinMatch) {
                code.literal(bits_, data[i]);
                ++i;
                continue;
            }
            match(length, fromAbove >= run ? up_ : left());
            i += length;
        }
    }
    // The next row, the same bytes as `above`, the row before it and the
    // last given to row(). Its check sum is the one of that row, only
    // joined on, rather than its bytes read again.
    void repeat(const uint8_t* above) {
        if (!useUp_ || stride_ < kMinMatch) return row(above, above);
        ++repeats_;
        pendingUp_ += stride_;
    }
    // Appends the zlib stream of the rows to `out`.
    void finish(std::vector<uint8_t>& out) {
        joinRepeats();
        if (pendingUp_) putPendingUp();
        codes().literal(bits_, 256);  // end of block
        bits_.flush();
        out.insert(out.end(), stream().data(), bits_.at);
        // A poster-sized page does not keep its buffer for the labels after it.
        if (stream().size() > kKeptStreamBytes) std::vector<uint8_t>().swap(stream());
        put32(out, adler_);
    }

private:
    static constexpr size_t kMinMatch = 3, kMaxMatch = 258, kWindow = 32768;
    static constexpr size_t kKeptStreamBytes = size_t(64) << 20;

    static void put32(std::vector<uint8_t>& out, uint32_t v) {
        const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        out.insert(out.end(), b, b + 4);
    }

    // How many bytes from a on equal those from b on, up to max; b may
    // overlap a, as a back-reference does.
    static size_t same(const uint8_t* a, const uint8_t* b, size_t max) { return firstDifference(a, b, max); }

    // How many bytes from i on (i >= 1) are sure to be literals: at none of
    // them do three bytes repeat those above them (where the row above is
    // used) or the byte before them, the only matches row() takes. Counted
    // up to the last whole block of sixteen whose three-byte windows lie in
    // the row; row() itself looks at the bytes after.
    size_t literalsFrom(const uint8_t* data, const uint8_t* above, bool up, size_t i) const {
#if defined(__x86_64__)
        const auto load = [](const uint8_t* p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        };
        const auto equal = [](__m128i a, __m128i b) {
            return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
        };
        size_t k = i;
        for (; k + 18 <= stride_; k += 16) {
            const __m128i d0 = load(data + k), d1 = load(data + k + 1), d2 = load(data + k + 2);
            // Bit j: the three bytes from k + j on repeat the byte before
            // each, or the three above them.
            unsigned starts = equal(d0, load(data + k - 1)) & equal(d1, d0) & equal(d2, d1);
            if (up)
                starts |= equal(d0, load(above + k)) & equal(d1, load(above + k + 1)) &
                          equal(d2, load(above + k + 2));
            if (starts) return k - i + size_t(__builtin_ctz(starts));
        }
        return k - i;
#else
        (void)data, (void)above, (void)up, (void)i;
        return 0;
#endif
    }

    // Deflate's bits go out least significant first; its codes most
    // significant first, so they are stored reversed.
    // Four bytes go at a time; a code is at most 31 bits long.
    struct Bits {
        struct Code {
            uint32_t value;
            int count;
        };
        uint8_t* at;
        uint64_t pending = 0;
        int count = 0;
        void put(uint32_t value, int n) {
            pending |= uint64_t(value) << count;
            count += n;
            if (count >= 32) {
                // One store: four byte stores each make the compiler read the
                // fields again, as a byte may be any of them.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                const uint32_t word = uint32_t(pending);
                std::memcpy(at, &word, 4);
#else
                at[0] = uint8_t(pending);
                at[1] = uint8_t(pending >> 8);
                at[2] = uint8_t(pending >> 16);
                at[3] = uint8_t(pending >> 24);
#endif
                at += 4;
                pending >>= 32;
                count -= 32;
            }
        }
        void flush() {
            for (; count > 0; count -= 8) {
                *at++ = uint8_t(pending);
                pending >>= 8;
            }
            pending = 0;
            count = 0;
        }
    };

    static uint32_t reversed(uint32_t code, int n) {
        uint32_t r = 0;
        for (int k = 0; k < n; ++k) r |= ((code >> k) & 1u) << (n - 1 - k);
        return r;
    }

    // A distance's five-bit code and extra bits, ready to put.
    struct Distance {
        uint32_t bits = 0;
        int count = 0;
        static Distance of(size_t d) {
            static const uint16_t base[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                              33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                              1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
            int code = 29;
            while (code > 0 && base[code] > d) --code;
            const int extra = code < 4 ? 0 : code / 2 - 1;
            return {reversed(uint32_t(code), 5) | (uint32_t(d - base[code]) << 5), 5 + extra};
        }
    };

    // The fixed literal and length codes, with each length's extra bits.
    struct Codes {
        uint32_t symbol[288];
        int symbolBits[288];
        uint32_t lengthBits[kMaxMatch + 1];
        int lengthCount[kMaxMatch + 1];
        Codes() {
            for (int v = 0; v < 288; ++v) {
                const int n = v < 144 ? 8 : v < 256 ? 9 : v < 280 ? 7 : 8;
                const uint32_t code = v < 144   ? 0x30 + v
                                      : v < 256 ? 0x190 + (v - 144)
                                      : v < 280 ? v - 256
                                                : 0xC0 + (v - 280);
                symbol[v] = reversed(code, n);
                symbolBits[v] = n;
            }
            static const uint16_t base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
            for (size_t length = kMinMatch; length <= kMaxMatch; ++length) {
                int k = 28;
                while (base[k] > length) --k;
                const int extra = (k < 8 || k == 28) ? 0 : k / 4 - 1;
                const int sym = 257 + k;
                lengthBits[length] = symbol[sym] | (uint32_t(length - base[k]) << symbolBits[sym]);
                lengthCount[length] = symbolBits[sym] + extra;
            }
        }
        void literal(Bits& bits, int v) const { bits.put(symbol[v], symbolBits[v]); }
        // A length and its distance as one code: at most 13 bits and 18.
        Bits::Code matchCode(size_t n, const Distance& distance) const {
            return {lengthBits[n] | (distance.bits << lengthCount[n]), lengthCount[n] + distance.count};
        }
        void match(Bits& bits, size_t n, const Distance& distance) const {
            const Bits::Code code = matchCode(n, distance);
            bits.put(code.value, code.count);
        }
    };
    static std::vector<uint8_t>& stream() {
        thread_local std::vector<uint8_t> bytes;
        return bytes;
    }
    static const Codes& codes() {
        static const Codes made;
        return made;
    }
    static const Distance& left() {
        static const Distance one = Distance::of(1);
        return one;
    }

    // A back-reference of any length of three or more, in pieces of at most
    // the longest match.
    void match(size_t length, const Distance& distance) {
        const Codes& code = codes();
        // The bits are put through a copy no byte written can be, so they
        // stay in registers.
        Bits bits = bits_;
        // A repeat of many rows is mostly pieces of the longest match, each
        // the same bits.
        if (length >= kMaxMatch + kMinMatch) {
            const Bits::Code longest = code.matchCode(kMaxMatch, distance);
            for (; length >= kMaxMatch + kMinMatch; length -= kMaxMatch) bits.put(longest.value, longest.count);
        }
        for (size_t remaining = length; remaining > 0;) {
            // A piece that would leave one or two bytes stops short, so the
            // tail still makes a match of three.
            size_t piece = std::min(remaining, kMaxMatch);
            if (remaining - piece > 0 && remaining - piece < kMinMatch) piece = remaining - kMinMatch;
            code.match(bits, piece, distance);
            remaining -= piece;
        }
        bits_ = bits;
    }
    // The repeat of the rows above under way, never shorter than a match:
    // it starts at a row's end of three bytes or more, or with a whole row
    // where a row is that long.
    void putPendingUp() {
        match(pendingUp_, up_);
        pendingUp_ = 0;
    }

    const size_t stride_;
    const bool useUp_;
    const Distance up_;
    Bits bits_{nullptr};
    size_t pendingUp_ = 0;    // bytes of the repeat of the rows above under way
    // Joins the check sums of the repeats of the last row on: n copies of it
    // by doubling, in a few joins rather than one a row.
    void joinRepeats() {
        uint32_t copies = rowAdler_;
        z_off_t length = z_off_t(stride_);
        for (size_t n = std::exchange(repeats_, 0); n > 0; n >>= 1) {
            if (n & 1) adler_ = uint32_t(adler32_combine(adler_, copies, length));
            if (n > 1) {
                copies = uint32_t(adler32_combine(copies, copies, length));
                length *= 2;
            }
        }
    }

    uint32_t adler_ = 1;
    uint32_t rowAdler_ = 1;  // of the last row given to row(), alone
    size_t repeats_ = 0;     // of that row since, not yet joined on
};

// An opaque label's PNG in memory: the rows unfiltered, as 8-bit grey when
// every pixel is grey (most labels), else as 8-bit RGB, deflated by
// RunDeflate. False for an image with transparency or of another format:
// the writers below take it.
class PrintImagePNG {
public:
    static bool encode(const QImage& image, std::vector<uint8_t>& png) {
        const QImage::Format format = image.format();
        const int width = image.width(), height = image.height();
        if (width <= 0 || height <= 0 || width > (1 << 24)) return false;
        if (format == QImage::Format_Grayscale8) {
            // The engine's grey levels as they came: only compared and copied.
            std::vector<uint8_t> z;
            return deflatedGrey(image, z) && assembled(width, height, 0, z, png);
        }
        if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32 &&
            format != QImage::Format_RGB32)
            return false;
        // The alpha byte of RGB32 means nothing; of the others it must be opaque.
        const uint ignored = format == QImage::Format_RGB32 ? 0xff000000u : 0u;
        std::vector<uint8_t> z;
        int channels = 1;
        Rows rows = deflated(image, ignored, channels, z);
        if (rows == Rows::colour) rows = deflated(image, ignored, channels = 3, z);
        return rows == Rows::done && assembled(width, height, channels == 1 ? 0 : 2, z, png);
    }

private:
    static constexpr size_t kKeptRowBytes = size_t(64) << 20;

    enum class Rows { done, colour, transparent };

    // The zlib stream of the image's rows, each its filter byte 0 and its
    // samples. A row the same as the one above it in the image, as most of
    // a label's are (its white, the bars of a code), is only compared with
    // it, not made again.
    static Rows deflated(const QImage& image, uint ignored, int channels, std::vector<uint8_t>& z) {
        const int width = image.width(), height = image.height();
        const size_t stride = 1 + size_t(width) * size_t(channels);
        // The row made and the one above it, in a buffer a thread keeps for
        // every page.
        thread_local std::vector<uint8_t> buffer;
        buffer.resize(2 * stride);
        uint8_t* made = buffer.data();
        uint8_t* above = made + stride;
        RunDeflate deflate(stride, stride * size_t(height));
        const size_t pixelBytes = size_t(width) * 4;
        const uchar* sourceAbove = nullptr;
        const RowCompare& compare = rowCompare();
        Rows rows = Rows::done;
        for (int y = 0; y < height; ++y) {
            const uchar* source = image.constScanLine(y);
            // Only the pixels from the first that differs from the one above
            // to the last are made: those around them are the row above's.
            size_t from = 0, to = size_t(width);
            if (sourceAbove) {
                const size_t first = compare.first(source, sourceAbove, pixelBytes);
                if (first == pixelBytes) {
                    deflate.repeat(above);
                    continue;
                }
                from = first / 4;
                to = (first + compare.end(source + first, sourceAbove + first, pixelBytes - first) + 3) / 4;
                const size_t c = size_t(channels);
                std::memcpy(made + 1, above + 1, from * c);
                std::memcpy(made + 1 + to * c, above + 1 + to * c, (size_t(width) - to) * c);
            }
            made[0] = 0;
            rows = row(reinterpret_cast<const QRgb*>(source) + from, int(to - from), ignored, channels,
                       made + 1 + from * size_t(channels));
            if (rows != Rows::done) break;
            deflate.row(made, sourceAbove ? above : nullptr, 1 + from * size_t(channels));
            std::swap(made, above);
            sourceAbove = source;
        }
        if (rows == Rows::done) {
            z.clear();
            deflate.finish(z);
        }
        // A poster-sized page does not keep its rows for the labels after it.
        if (buffer.capacity() > kKeptRowBytes) std::vector<uint8_t>().swap(buffer);
        return rows;
    }

    // The same for rows of grey levels, a byte a pixel: a row's samples are
    // its bytes, so the stretch that differs from the row above is copied
    // as it is.
    static bool deflatedGrey(const QImage& image, std::vector<uint8_t>& z) {
        const int height = image.height();
        const size_t width = size_t(image.width());
        const size_t stride = 1 + width;
        thread_local std::vector<uint8_t> buffer;
        buffer.resize(2 * stride);
        uint8_t* made = buffer.data();
        uint8_t* above = made + stride;
        RunDeflate deflate(stride, stride * size_t(height));
        const uchar* sourceAbove = nullptr;
        const RowCompare& compare = rowCompare();
        for (int y = 0; y < height; ++y) {
            const uchar* source = image.constScanLine(y);
            size_t from = 0, to = width;
            if (sourceAbove) {
                from = compare.first(source, sourceAbove, width);
                if (from == width) {
                    deflate.repeat(above);
                    continue;
                }
                to = from + compare.end(source + from, sourceAbove + from, width - from);
                std::memcpy(made + 1, above + 1, from);
                std::memcpy(made + 1 + to, above + 1 + to, width - to);
            }
            made[0] = 0;
            std::memcpy(made + 1 + from, source + from, to - from);
            deflate.row(made, sourceAbove ? above : nullptr, 1 + from);
            std::swap(made, above);
            sourceAbove = source;
        }
        z.clear();
        deflate.finish(z);
        if (buffer.capacity() > kKeptRowBytes) std::vector<uint8_t>().swap(buffer);
        return true;
    }

    // One row's samples; transparency, or a colour met by a one-channel row,
    // is told and the row left unfinished. Every dot of every label that is
    // not a repeat passes here: built to let the compiler take a row many
    // pixels at a time, with the wide registers where the processor has them.
    // The build is picked at the first row rather than by the loader
    // (target_clones): the loader's chooser runs before any sanitizer runtime
    // is up, and under ThreadSanitizer the program died before main.
    static Rows row(const QRgb* from, int width, uint ignored, int channels, uint8_t* to) {
        using Row = Rows (*)(const QRgb*, int, uint, int, uint8_t*);
        static const Row chosen = [] {
#if defined(__x86_64__) && !defined(__clang__)
            if (__builtin_cpu_supports("x86-64-v3")) return Row(rowWide);
#endif
            return Row(rowDefault);
        }();
        return chosen(from, width, ignored, channels, to);
    }
    __attribute__((optimize("O3"))) static Rows rowDefault(const QRgb* from, int width, uint ignored,
                                                           int channels, uint8_t* to) {
        return rowLoop(from, width, ignored, channels, to);
    }
#if defined(__x86_64__) && !defined(__clang__)
    __attribute__((optimize("O3"), target("arch=x86-64-v3"))) static Rows rowWide(const QRgb* from, int width,
                                                                                  uint ignored, int channels,
                                                                                  uint8_t* to) {
        return rowLoop(from, width, ignored, channels, to);
    }
#endif
    // Inlined into each build, so that each is vectorised for its own target.
    __attribute__((always_inline)) static inline Rows rowLoop(const QRgb* from, int width, uint ignored,
                                                              int channels, uint8_t* to) {
        uint alpha = 0xff000000u, colour = 0;
        if (channels == 1) {
            for (int x = 0; x < width; ++x) {
                const uint p = from[x] | ignored;
                const uint level = p & 0xffu;
                alpha &= p;
                colour |= (p ^ (level * 0x010101u)) & 0xffffffu;
                to[x] = uint8_t(level);
            }
        } else {
            for (int x = 0; x < width; ++x) {
                const uint p = from[x] | ignored;
                alpha &= p;
                to[3 * x] = uint8_t(p >> 16);
                to[3 * x + 1] = uint8_t(p >> 8);
                to[3 * x + 2] = uint8_t(p);
            }
        }
        if ((alpha & 0xff000000u) != 0xff000000u) return Rows::transparent;
        return colour ? Rows::colour : Rows::done;
    }

    static void put32(std::vector<uint8_t>& out, uint32_t v) {
        const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        out.insert(out.end(), b, b + 4);
    }
    // A chunk: length, type, data, and the CRC of type and data.
    static void chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
        put32(out, uint32_t(size));
        const size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        if (size) out.insert(out.end(), data, data + size);
        put32(out, libdeflate_crc32(0, out.data() + start, out.size() - start));
    }

    static bool assembled(int width, int height, uint8_t colourType, const std::vector<uint8_t>& z,
                          std::vector<uint8_t>& png) {
        const size_t zSize = z.size();
        if (zSize > 0x7fffffffu) return false;
        static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        png.assign(signature, signature + 8);
        png.reserve(8 + 25 + 12 + zSize + 12);
        uint8_t header[13];
        const uint32_t w = uint32_t(width), h = uint32_t(height);
        const uint8_t dims[8] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                                 uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h)};
        std::memcpy(header, dims, 8);
        header[8] = 8;  // bits a sample
        header[9] = colourType;
        header[10] = header[11] = header[12] = 0;  // deflate, adaptive filters, no interlace
        chunk(png, "IHDR", header, sizeof header);
        chunk(png, "IDAT", z.data(), zSize);
        chunk(png, "IEND", nullptr, 0);
        return true;
    }
};

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// A page's file written before it has a name: made in its folder with no
// name at all, so no reader can find it half written and one that is never
// asked for goes with its descriptor, and given its name with one link when
// the printer asks for the page, where a file written aside and renamed
// costs the folder two names more. A file system without unnamed files
// makes none: the page is then written under its name the usual way.
// A page whose name is known before it is asked for (the printer numbers
// its pages one after the other) is written under that name at once, and
// the printer's thread, which waits on it, has nothing left to do when it
// asks: no reader can find the file half written either, as no one is given
// its name before it is whole. Until it is handed out the file is the
// page's, and goes with it, unless another file has taken its name since.
class PageFile {
public:
    PageFile() = default;
    PageFile(PageFile&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), path_(std::exchange(other.path_, QByteArray())) {}
    PageFile& operator=(PageFile&& other) noexcept {
        std::swap(fd_, other.fd_);
        std::swap(path_, other.path_);
        return *this;
    }
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;
    ~PageFile() {
        if (!path_.isEmpty() && isStillThere()) ::unlink(path_.constData());
        if (fd_ >= 0) ::close(fd_);
    }

    // `folder` ends with "/"; an empty file when it could not be written.
    static PageFile written(const QByteArray& folder, const std::vector<uint8_t>& bytes) {
        PageFile file;
        file.fd_ = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (file.fd_ >= 0 && !writeAll(file.fd_, bytes)) file = PageFile();
        return file;
    }
    // Written whole under a name no file has yet; an empty file (and no
    // file there) when it could not be.
    static PageFile writtenAs(const QByteArray& path, const std::vector<uint8_t>& bytes) {
        PageFile file;
        file.fd_ = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (file.fd_ < 0) return file;
        file.path_ = path;
        if (!writeAll(file.fd_, bytes)) file = PageFile();
        return file;
    }
    // The name of a file written under its name, empty for any other.
    const QByteArray& name() const { return path_; }
    // The file written under its name stays where it is, closed, as a file
    // another closed and renamed into place would be: it is the reader's now.
    bool handOut() {
        const bool closed = ::close(std::exchange(fd_, -1)) == 0;
        if (!closed) ::unlink(path_.constData());
        path_.clear();
        return closed;
    }
    // Gives the unnamed file its name, which must not be taken; the file is
    // then closed, as a file another closed and renamed into place would be.
    bool link(const QByteArray& path) {
        if (fd_ < 0) return false;
        // Linking the descriptor itself needs a privilege; its name in /proc
        // does not.
        char self[32];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
        const bool linked = ::linkat(AT_FDCWD, self, AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0;
        const bool closed = ::close(std::exchange(fd_, -1)) == 0;
        if (linked && !closed) std::remove(path.constData());
        return linked && closed;
    }

private:
    // The file written under its name is still the one there.
    bool isStillThere() const {
        struct stat ours = {};
        struct stat there = {};
        return fd_ >= 0 && ::fstat(fd_, &ours) == 0 && ::stat(path_.constData(), &there) == 0 &&
               ours.st_dev == there.st_dev && ours.st_ino == there.st_ino;
    }

    int fd_ = -1;
    QByteArray path_;  // of a file written under its name, until handed out
};

// Writes the bytes as the whole of a new file; false (and no file) when any
// of them could not be written.
bool writeWhole(const QByteArray& path, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool written = writeAll(fd, bytes);
    written = ::close(fd) == 0 && written;
    if (!written) std::remove(path.constData());
    return written;
}

// The document a render reads, checked and held on the render thread under
// the engine lock: the document waits for a render under way before it goes,
// a later render finds it gone, and the GUI thread's drawing and the render
// never meet.
class LiveDocument {
public:
    explicit LiveDocument(NGXDocument& document) : document_(&document), life_(document.renderLife()) {}
    template <class Render>
    std::optional<QImage> render(Render&& render) const {
        const EngineUse use;
        if (!life_->alive) return std::nullopt;
        return render(*document_);
    }

private:
    NGXDocument* document_;
    std::shared_ptr<NGXDocument::RenderLife> life_;
};

}  // namespace

// While the pages of a print are asked for one after the other, the pages
// after the current one are rendered on the render thread as soon as it is
// free, and their files made there with them, so the rendering and the
// making of the files overlap the caller's work on the current page (reading
// its file, converting it for the printer, sending it): the caller only
// gives the file made ahead its name.
// Pages are made ahead only after two pages in a row were asked for, so a
// caller asking for a single page renders nothing it does not use; then up
// to sixteen, in runs: each run merges its records one after the other and
// puts the document's record back once, rather than once a page.
struct PrintImageProvider::RenderBatch {
    static constexpr size_t kAhead = 16;
    // A new run starts when fewer pages than this are left ahead.
    static constexpr size_t kRefill = 4;

    std::vector<Render> renders;
    // A page made ahead of a document closed since is not handed out: a
    // closed document prints nothing more.
    std::shared_ptr<NGXDocument::RenderLife> life;
    // The provider's folder, where the files made ahead are written.
    QByteArray folder;

    // A page rendered or being rendered ahead, with its PNG file; the PNG
    // is empty when the page needs another encoder, which takes the image.
    struct Ahead {
        bool pending = true;
        std::optional<QImage> image;
        std::vector<uint8_t> png;
        // The PNG written: unnamed, or under the name the page is expected
        // to be asked for by.
        PageFile file;
    };
    std::mutex mutex;
    std::condition_variable done;
    std::map<size_t, Ahead> ahead;
    size_t lastAsked = SIZE_MAX;
    // How the caller names the pages, once two in a row were asked for by
    // numbers one after the other: page k by the number firstNumber + k.
    std::optional<int64_t> firstNumber;
    std::optional<int64_t> lastNumber;  // of the page asked for last, when a number
    // The numbers callers have asked for pages by, with the page each was
    // asked for (a name that is no number is never written ahead): never
    // written ahead for another page. The caller waiting on a page that is
    // still being made has asked for it by its number already.
    std::map<int64_t, size_t> numbersGiven;
    // The path the one render thread is writing a page under now, if any.
    QByteArray pathBeingWritten;

    // The page made ahead as page k, waiting for it to be done; none when
    // page k was not made ahead. Its file is there under `path` or unnamed;
    // no other page's file is left under that path.
    std::optional<Ahead> take(size_t k, const QByteArray& path, const QString& name) {
        std::unique_lock lock(mutex);
        learnNumbering(k, name);
        give(lock, k, path, name);
        if (!ahead.count(k)) return std::nullopt;
        // Another caller going on past page k may let it go meanwhile.
        done.wait(lock, [&] {
            const auto slot = ahead.find(k);
            return slot == ahead.end() || !slot->second.pending;
        });
        const auto found = ahead.find(k);
        if (found == ahead.end()) return std::nullopt;
        std::optional<Ahead> made(std::move(found->second));
        ahead.erase(found);
        if (life && !life->alive) *made = Ahead{};
        // Written under a name the caller did not ask for, the file goes.
        if (!made->file.name().isEmpty() && made->file.name() != path) made->file = PageFile();
        return made;
    }

    // A caller that renders its page itself writes it under `path`: no page
    // made ahead keeps a file there.
    void reserve(const QByteArray& path, const QString& name) {
        std::unique_lock lock(mutex);
        give(lock, SIZE_MAX, path, name);
    }

    // The path page k is written under ahead, marked as being written; empty
    // when its name cannot be told or is another's.
    QByteArray pathAhead(size_t k) {
        std::lock_guard lock(mutex);
        if (!firstNumber) return {};
        const int64_t number = *firstNumber + int64_t(k);
        const QByteArray path = folder + QByteArray::number(qlonglong(number));
        if (const auto given = numbersGiven.find(number); given != numbersGiven.end() && given->second != k)
            return {};
        for (const auto& [index, page] : ahead)
            if (page.file.name() == path) return {};
        pathBeingWritten = path;
        return path;
    }

    // Called once page k is there: starts the pages after it when the pages
    // come in order. Pages left behind by a caller that went back are let go.
    void asked(const std::shared_ptr<RenderBatch>& self, size_t k) {
        std::lock_guard lock(mutex);
        const bool inOrder = lastAsked != SIZE_MAX && k == lastAsked + 1;
        lastAsked = k;
        for (auto it = ahead.begin(); it != ahead.end();)
            it = !it->second.pending && it->first <= k ? ahead.erase(it) : std::next(it);
        if (!inOrder) return;
        size_t left = 0;
        while (ahead.count(k + 1 + left)) ++left;
        if (left >= kRefill) return;
        std::vector<std::pair<size_t, Render>> run;
        for (size_t next = k + 1; next <= k + kAhead && next < renders.size(); ++next) {
            if (ahead.count(next)) continue;
            ahead.emplace(next, Ahead{});
            run.emplace_back(next, renders[next]);
        }
        if (!run.empty()) renderAhead(self, std::move(run));
    }

private:
    // A number in the plain decimal form the printer numbers its pages in.
    static std::optional<int64_t> pageNumber(const QString& name) {
        if (name.isEmpty() || name.size() > 18 || (name.size() > 1 && name.front() == u'0'))
            return std::nullopt;
        int64_t n = 0;
        for (const QChar c : name) {
            if (c < u'0' || c > u'9') return std::nullopt;
            n = n * 10 + (c.unicode() - u'0');
        }
        return n;
    }
    // Called under the lock, before page k counts as asked for.
    void learnNumbering(size_t k, const QString& name) {
        const std::optional<int64_t> n = pageNumber(name);
        if (n && lastNumber && lastAsked != SIZE_MAX && k == lastAsked + 1 && *n == *lastNumber + 1)
            firstNumber = *n - int64_t(k);
        else if (firstNumber && (!n || *n - int64_t(k) != *firstNumber))
            firstNumber.reset();
        lastNumber = n;
    }
    // The path is the one page k is given under: a file of another page made
    // ahead there goes, once it is written, and none is written there ahead
    // again.
    void give(std::unique_lock<std::mutex>& lock, size_t k, const QByteArray& path, const QString& name) {
        if (const std::optional<int64_t> n = pageNumber(name)) {
            // A number asked for two pages is neither's.
            const auto [given, fresh] = numbersGiven.emplace(*n, k);
            if (!fresh && given->second != k) given->second = SIZE_MAX;
        }
        done.wait(lock, [&] { return pathBeingWritten != path; });
        for (auto& [index, page] : ahead)
            if (index != k && page.file.name() == path) page.file = PageFile();
    }

    // Renders the pages one after the other under one hold of the engine
    // lock, their records put back once at the end, and has each one's file
    // made as soon as it is drawn. The run gives the lock back between two
    // pages as soon as another thread asks for it, so the window never
    // waits for more than one page.
    static void renderAhead(const std::shared_ptr<RenderBatch>& self, std::vector<std::pair<size_t, Render>> run) {
        SerialThread::render().post([self, run = std::move(run)] {
            const EngineUse use;
            const DeferredRecordRestore restore;
            for (size_t i = 0; i < run.size(); ++i) {
                if (i > 0 && EngineLock::shared().isAskedFor()) {
                    renderAhead(self, std::vector<std::pair<size_t, Render>>(run.begin() + std::ptrdiff_t(i), run.end()));
                    return;
                }
                // The page's file is made at once, while its pixels are still
                // at hand, and the pixels go: the next render reuses their
                // memory. Made beside the render on a thread of their own, the
                // files cost more than they take: the pixels have to travel.
                std::optional<QImage> made = run[i].second();
                Ahead page;
                page.pending = false;
                if (made && !made->isNull() && PrintImagePNG::encode(*made, page.png)) {
                    const QByteArray named = self->pathAhead(run[i].first);
                    if (!named.isEmpty()) page.file = PageFile::writtenAs(named, page.png);
                    if (page.file.name().isEmpty()) page.file = PageFile::written(self->folder, page.png);
                } else {
                    page.png.clear();
                    page.image = std::move(made);
                }
                {
                    std::lock_guard l(self->mutex);
                    self->pathBeingWritten.clear();
                    if (auto slot = self->ahead.find(run[i].first); slot != self->ahead.end())
                        slot->second = std::move(page);
                    else
                        page = Ahead{};  // its file goes before its name can be given
                }
                // Told once the lock is let go: a caller woken under it would
                // only wait again at once, for the lock, and be woken twice.
                self->done.notify_all();
            }
        });
    }
};

void PrintImageProvider::useRowCompareWidth(RowCompareWidth width) {
    static const RowCompare each[] = {rowCompareOf(RowCompareWidth::widest), rowCompareOf(RowCompareWidth::sse2),
                                      rowCompareOf(RowCompareWidth::plain)};
    rowCompareInUse.store(&each[int(width)], std::memory_order_release);
}

bool PrintImageProvider::writeEncodedImageFile(const std::vector<uint8_t>& png, const QString& path) {
    const QByteArray final = QFile::encodeName(path);
    const qsizetype slash = final.lastIndexOf('/');
    if (PageFile file = PageFile::written(slash >= 0 ? final.left(slash + 1) : QByteArray("."), png);
        file.link(final))
        return true;
    // A name already taken (a page asked for again) or a file system without
    // unnamed files: written aside and renamed over it.
    const QByteArray part = final + ".part";
    if (writeWhole(part, png) && std::rename(part.constData(), final.constData()) == 0) return true;
    std::remove(part.constData());
    return false;
}

bool PrintImageProvider::writeImageFile(const QImage& picture, const QString& path) {
    // Written aside and renamed, so a reader never finds half a picture; the
    // file is gone once its page is sent, so it is not synced to the disk.
    std::vector<uint8_t> png;
    if (PrintImagePNG::encode(picture, png)) return writeEncodedImageFile(png, path);
    const QByteArray final = QFile::encodeName(path);
    const QByteArray part = final + ".part";
    bool written = false;
    const QImage image = pixelsForFile(picture);
    if (writesRowsDirectly(image)) {
        if (std::FILE* out = std::fopen(part.constData(), "wb")) {
            written = writeRowsPNG(image, out);
            written = std::fclose(out) == 0 && written;
        }
    } else {
        QFile file(QFile::decodeName(part));
        if (file.open(QIODevice::WriteOnly)) {
            QImageWriter writer(&file, "png");
            writer.setQuality(kFastestDeflateQuality);
            written = writer.write(image);
            file.close();
            written = written && file.error() == QFileDevice::NoError;
        }
    }
    if (written && std::rename(part.constData(), final.constData()) == 0) return true;
    std::remove(part.constData());
    return false;
}

std::shared_ptr<PrintImageProvider> PrintImageProvider::create(const QString& tempFolderName) {
    return std::shared_ptr<PrintImageProvider>(new PrintImageProvider(tempFolderName));
}

PrintImageProvider::PrintImageProvider(const QString& tempFolderName) {
    currentProcessTempDir_ = makeUniqueFolder(CommonOperateWrapper::appTemporaryFolder(tempFolderName));
}

PrintImageProvider::~PrintImageProvider() {
    if (!currentProcessTempDir_.isEmpty()) QDir(currentProcessTempDir_).removeRecursively();
}

bool PrintImageProvider::isMakePrintImageThread() {
    return SerialThread::render().isCurrent();
}

void PrintImageProvider::runOnRenderThread(const std::function<void()>& job) {
    SerialThread::render().run(job);
}

PrintImageProvider::Closures PrintImageProvider::createPrintImageClosures(
    const PrintImageProviderParameter& parameter) {
    Closures out;
    NGXDocument* document = parameter.document.data();
    if (!document) return out;
    batch_ = std::make_shared<RenderBatch>();
    batch_->life = document->renderLife();
    batch_->folder = QFile::encodeName(currentProcessTempDir_);
    NCWSheet& sheet = document->ngx().sheet();
    numberingCount_ = 1;
    if (sheet.objectManager().hasNumberingObject()) numberingCount_ = parameter.numberingCount;
    const auto mode = parameter.databaseParam.mode;
    if (printsDatabaseRecords(*document)) {
        appendLinkedClosures(
            parameter,
            getDatabaseIndices(*document, mode, parameter.recordStartIndex, parameter.recordEndIndex),
            out.closures);
    } else if (sheet.contactManager().hasContactObjects()) {
        if (mode == AppPreferences::PrintSettings::DatabaseMode::Range) {
            out.result = PrinterManagerError::internalError(QStringLiteral("contacts range error"));
            return out;
        }
        appendLinkedClosures(parameter, getContacts(*document, mode), out.closures);
    } else {
        const LiveDocument doc(*document);
        const MakePrintImageParameter image = parameter.printImageParam;
        for (int64_t k = 0; k < numberingCount_; ++k)
            out.closures.push_back(createMakeImageClosure([doc, k, image]() {
                return doc.render([&](NGXDocument& d) { return generatePrintImage(d, k, image); });
            }));
    }
    return out;
}

template <class Item>
void PrintImageProvider::appendLinkedClosures(const PrintImageProviderParameter& parameter,
                                              const std::vector<Item>& items,
                                              std::vector<ImageClosure>& out) {
    NGXDocument* document = parameter.document.data();
    if (!document) return;
    const LiveDocument doc(*document);
    const MakePrintImageParameter image = parameter.printImageParam;
    // Records are merged from the database as it stands now: a sort while
    // the run goes on changes nothing it prints.
    std::shared_ptr<const CSVDatabase::Snapshot> records;
    if constexpr (std::is_same_v<Item, int64_t>)
        if (document->database)
            records = std::make_shared<const CSVDatabase::Snapshot>(document->database->snapshot());
    int64_t counter = 0;
    for (const Item& item : items) {
        for (int64_t i = 0; i < numberingCount_; ++i, ++counter)
            out.push_back(createMakeImageClosure([doc, counter, item, image, records]() {
                return doc.render([&](NGXDocument& d) -> std::optional<QImage> {
                    if constexpr (std::is_same_v<Item, int64_t>) {
                        if (records) return generatePrintImage(d, counter, item, *records, image);
                    }
                    return generatePrintImage(d, counter, item, image);
                });
            }));
        if (parameter.databaseParam.isNumberingEachRecord) counter = 0;
    }
}

std::vector<int64_t> PrintImageProvider::getDatabaseIndices(NGXDocument& document,
                                                            AppPreferences::PrintSettings::DatabaseMode mode,
                                                            int64_t startIndex, int64_t endIndex) {
    using Mode = AppPreferences::PrintSettings::DatabaseMode;
    const int64_t rows = printableRecordCount(document);
    std::vector<int64_t> out;
    switch (mode) {
        case Mode::All:
            for (int64_t r = 0; r < rows; ++r) out.push_back(r);
            break;
        case Mode::Selected:
            for (const int64_t r : document.databaseSelectedRecords)
                if (r >= 0 && r < rows) out.push_back(r);
            break;
        case Mode::Range:
            // Records past the end of the database are not there to print.
            if (startIndex >= 1 && startIndex <= endIndex)
                for (int64_t r = startIndex - 1; r < std::min(endIndex, rows); ++r) out.push_back(r);
            break;
    }
    return out;
}

std::vector<VCardContact> PrintImageProvider::allContacts() { return AddressBook::shared().contacts(); }

std::vector<VCardContact> PrintImageProvider::getContacts(NGXDocument& document,
                                                          AppPreferences::PrintSettings::DatabaseMode mode) {
    using Mode = AppPreferences::PrintSettings::DatabaseMode;
    if (mode == Mode::All) return allContacts();
    if (mode == Mode::Selected) return document.currentSelectedContacts();
    return {};
}

PrintImageProvider::ImageClosure PrintImageProvider::createMakeImageClosure(Render render) {
    std::weak_ptr<PrintImageProvider> weak = weak_from_this();
    if (!batch_) batch_ = std::make_shared<RenderBatch>();
    const std::shared_ptr<RenderBatch> batch = batch_;
    const size_t index = batch->renders.size();
    batch->renders.push_back(render);
    return [weak, batch, index, render = std::move(render)](const QString& name) -> QString {
        const std::shared_ptr<PrintImageProvider> self = weak.lock();
        if (!self || self->currentProcessTempDir_.isEmpty()) return {};
        // A name is a file of the folder, never a way out of it.
        if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..") return {};
        // Pages are rendered ahead only for a worker thread (a printer's, a
        // preview's), which never uses the engine itself. A caller on the GUI
        // thread waits for each page, so no render runs while it works on
        // documents; on the render thread itself nothing can be waited for.
        const QCoreApplication* app = QCoreApplication::instance();
        const bool ahead = !isMakePrintImageThread() && !(app && QThread::currentThread() == app->thread());
        const QString path = self->currentProcessTempDir_ + name;
        const QByteArray final = QFile::encodeName(path);
        std::optional<RenderBatch::Ahead> page;
        if (ahead)
            page = batch->take(index, final, name);
        else
            batch->reserve(final, name);
        if (!page) {
            page.emplace();
            runOnRenderThread([&] { page->image = render(); });
        }
        if (ahead) batch->asked(batch, index);
        // Made ahead under the name asked for, the page is there already.
        if (!page->file.name().isEmpty()) return page->file.handOut() ? path : QString();
        if (page->file.link(final)) return path;
        if (!page->png.empty()) return writeEncodedImageFile(page->png, path) ? path : QString();
        if (!page->image || page->image->isNull()) return {};
        return writeImageFile(*page->image, path) ? path : QString();
    };
}

PrintImageProvider::DeleteClosure PrintImageProvider::createDeleteImageClosure() const {
    const QString folder = currentProcessTempDir_;
    return [folder](const QString& path) {
        // Only the provider's own images go, the files of its folder named
        // as its closures name them; any other path is left alone. Told from
        // the text alone: a print removes a file for every label.
        const QStringView name = QStringView(path).mid(std::min(path.size(), folder.size()));
        const bool ours = !folder.isEmpty() && path.startsWith(folder) && !name.isEmpty() &&
                          !name.contains(u'/') && name != u"." && name != u"..";
        if (!ours || ::unlink(QFile::encodeName(path).constData()) != 0)
            std::printf("Error - remove %s\n", path.toLocal8Bit().constData());
    };
}
