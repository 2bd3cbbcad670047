/*
 * Sorts the dots of a 32-bit image into packed one-bit rows and a grey span per row, giving up at
 * the first dot that is coloured or not opaque.
 */
#include "Print/LabelPdf/LabelDots.h"

#include <cstring>

bool labelDotsOf(const QImage& image, LabelDots& out) {
    // Runs of eight black or white dots, most of a label, are told at once.
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    // The top byte of an RGB32 dot carries no meaning, so it is forced to ff before comparing; the
    // ARGB formats keep theirs, so transparency is noticed.
    const uint ignored = format == QImage::Format_RGB32 ? 0xff000000u : 0u;
    const uint64_t ignored2 = uint64_t(ignored) << 32 | ignored;
    constexpr uint64_t white2 = ~uint64_t(0), black2 = 0xff000000ff000000ull;
    out.width = image.width();
    out.height = image.height();
    out.stride = (out.width + 7) / 8;
    // All bits start black, so a black dot or group needs no write.
    out.bits.assign(size_t(out.stride) * size_t(out.height), 0);
    out.greyLeft.assign(size_t(out.height), -1);
    out.greyRight.assign(size_t(out.height), -1);
    const int whole = out.width / 8;
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* to = out.bits.data() + y * out.stride;
        int& left = out.greyLeft[size_t(y)];
        int& right = out.greyRight[size_t(y)];
        const auto dot = [&](uint p, int x) {
            p |= ignored;
            const uint level = p & 0xffu;
            // Grey means three equal channels under full alpha: 0xff808080 has level 0x80 and
            // passes, 0xff808081 fails.
            if (p != (0xff000000u | level * 0x010101u)) return false;
            if (level != 0) to[x >> 3] |= uint8_t(0x80u >> (x & 7));
            if (level != 0 && level != 0xff) {
                if (left < 0) left = x;
                right = x;
            }
            return true;
        };
        for (int g = 0; g < whole; ++g) {
            const QRgb* q = row + 8 * g;
            uint64_t four[4];
            // Copied because a row of 32-bit dots need not be aligned for 64-bit reads.
            std::memcpy(four, q, sizeof four);
            const uint64_t a =
                (four[0] | ignored2) & (four[1] | ignored2) & (four[2] | ignored2) & (four[3] | ignored2);
            // The OR alone would miss a fully transparent dot among black ones; the AND shows its
            // missing alpha.
            const uint64_t o =
                (four[0] | ignored2) | (four[1] | ignored2) | (four[2] | ignored2) | (four[3] | ignored2);
            if (a == white2) {
                to[g] = 0xff;
            } else if (!(o == black2 && (a & black2) == black2)) {
                for (int k = 0; k < 8; ++k)
                    if (!dot(q[k], 8 * g + k)) return false;
            }
        }
        // At width 20, dots 16 to 19 are handled here.
        for (int x = 8 * whole; x < out.width; ++x)
            if (!dot(row[x], x)) return false;
        out.hasGrey = out.hasGrey || left >= 0;
    }
    return true;
}
