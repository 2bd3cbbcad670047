/*
 * Applies a font parameter block's scale, centre and offset to single coordinates, and from there
 * to the metrics stored in the font itself. Positions move with the centre and offset, distances
 * do not, so each stored value has to go through the rule of its own kind and axis.
 * ph_font_parm_scale_change reads the values, rescales them as the matrix and hint flags ask, and
 * writes them back.
 */
#include "fonttool/PhParmScale.h"

#include <cstring>

#include "fonttool/QFont.h"
#include "fonttool/QeDict.h"

namespace ngxcore {

namespace {

// Scales about the centre, then adds the offset. The bias of 65536 is not subtracted, because
// narrowing to 16 bits drops it: scale 0.5, centre 100, offset 10 and v = 300 give 65736, then
// 65746, which narrows to 210.
std::int16_t Position(double scale, std::int16_t centre, std::int16_t offset, std::int64_t v) {
    if (scale == 1.0) return static_cast<std::int16_t>(v + offset);
    const auto biased = static_cast<std::int64_t>((static_cast<double>(v) - centre) * scale + centre + 65536.5);
    return static_cast<std::int16_t>(biased + offset);
}

}  // namespace

std::int16_t ph_x_scale(const PH_FONT_PARM* p, std::int64_t v) {
    return Position(p->xScale, p->xCentre, p->xOffset, v);
}
std::int16_t ph_y_scale(const PH_FONT_PARM* p, std::int64_t v) {
    return Position(p->yScale, p->yCentre, p->yOffset, v);
}
std::int16_t ph_x_scale_distance(const PH_FONT_PARM* p, std::int64_t v) {
    if (p->xScale == 1.0) return static_cast<std::int16_t>(v);
    return static_cast<std::int16_t>(ph_x_scale(p, v) - ph_x_scale(p, 0));
}
std::int16_t ph_y_scale_distance(const PH_FONT_PARM* p, std::int64_t v) {
    if (p->yScale == 1.0) return static_cast<std::int16_t>(v);
    return static_cast<std::int16_t>(ph_y_scale(p, v) - ph_y_scale(p, 0));
}

namespace {

// Record values hold 32-bit patterns zero-extended; not-set marks stay.
void ScaleField(std::int64_t& v, std::int16_t (*rule)(const PH_FONT_PARM*, std::int64_t), const PH_FONT_PARM* p) {
    if (v == Q_NOT_SET) return;
    // The sign is restored before scaling, or -5 would be scaled as 4294967291. Doubled about 0 it
    // becomes -10 and is stored as 4294967286.
    const std::int16_t r = rule(p, static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
    v = static_cast<std::uint32_t>(static_cast<std::int32_t>(r));
}

// The matrix travels as the bit patterns of floats; memcpy reinterprets them without breaking the
// aliasing rules.
float Bits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

std::uint32_t ToBits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

}  // namespace

int ph_scale_st_blue_init(PH_FONT_PARM* p) {
    p->blueCount = 0;
    std::int16_t values[64] = {};
    int n = 0;
    const int rc = q_font(p->font, 151, 182, values, 64, &n, 0);
    // Keeps each value both raw and scaled, and stops at the buffer's 64 entries even if a larger
    // count is reported.
    for (int i = 0; i < n && i < 64; ++i) {
        p->blue[i].unscaled = values[i];
        p->blue[i].scaled = ph_y_scale(p, values[i]);
        ++p->blueCount;
    }
    return rc;
}

// matrixFlag rescales the font matrix and the design window, hintFlag the widths, underline, OS/2
// and alignment values. With neither set nothing is written and the result of the read is
// returned.
int ph_font_parm_scale_change(PH_FONT_PARM* p) {
    std::uint32_t matrix[64] = {};
    std::int16_t underPos = 0, underThick = 0, vWidth[64] = {}, hWidth[64] = {};
    int matrixCount = 0, vCount = 0, hCount = 0;
    std::int64_t italicBase = Q_NOT_SET;
    const int first = q_font(p->font, 151, 211, szFontMatrix, nullptr, matrix, 64, &matrixCount, 175, &underPos, 176,
                             &underThick, 177, vWidth, 64, &vCount, 178, hWidth, 64, &hCount, 206, szCAFD,
                             szItalicBase, &italicBase, 0);
    if (!p->matrixFlag && !p->hintFlag) return first;
    if (p->matrixFlag) {
        const int xs[3] = {0, 2, 4}, ys[3] = {1, 3, 5};
        // Dividing offsets the larger outline units: at a scale of 2 an entry of 0.001 becomes
        // 0.0005, so a glyph keeps its size.
        for (int k : xs) matrix[k] = ToBits(static_cast<float>(Bits(matrix[k]) / p->xScale));
        for (int k : ys) matrix[k] = ToBits(static_cast<float>(Bits(matrix[k]) / p->yScale));
    }
    // Both start at 0 so that a step that is not run does not count as failed.
    int written = 0, os2 = 0;
    if (p->hintFlag) {
        // A base of 0 stays 0; as a position it would move, to -5 with scale 2, centre 10 and
        // offset 5.
        if (italicBase != 0 && italicBase != Q_NOT_SET) ScaleField(italicBase, ph_y_scale, p);
        underPos = ph_y_scale(p, underPos);
        underThick = ph_y_scale_distance(p, underThick);
        for (int i = 0; i < vCount; ++i) vWidth[i] = ph_x_scale_distance(p, vWidth[i]);
        for (int i = 0; i < hCount; ++i) hWidth[i] = ph_y_scale_distance(p, hWidth[i]);
        // A font without a matrix does not get a zero one.
        if (matrixCount > 0) written = q_font(p->font, 160, 211, szFontMatrix, nullptr, matrix, matrixCount, 0);
        // Runs only if the matrix write did not fail, so that its error code survives to the
        // return.
        if (written >= 0)
            written = q_font(p->font, 160, 158, p->fontBox, 175, static_cast<int>(underPos), 176,
                             static_cast<int>(underThick), 177, vWidth, vCount, 178, hWidth, hCount, 206, szCAFD,
                             szItalicBase, italicBase, 0);
        HGLOBAL rec = 0;
        os2 = q_os2info_get(p->font, &rec);
        if (auto* o = static_cast<Q_OS2INFO*>(GlobalLock(rec))) {
            for (int i = 0; i < 8; ++i) {
                // Two groups of four, each holding a horizontal distance and position, then a
                // vertical distance and position.
                const int k = i % 4;
                ScaleField(o->subSuperScript[i],
                           k == 0 ? ph_x_scale_distance : k == 1 ? ph_x_scale : k == 2 ? ph_y_scale_distance : ph_y_scale,
                           p);
            }
            // Even entries are distances and odd ones positions, all vertical.
            for (std::int64_t* a : {o->strikeout, o->underLine})
                for (int i = 0; i < 6; ++i) ScaleField(a[i], i % 2 ? ph_y_scale : ph_y_scale_distance, p);
            q_os2info_set(p->font, rec);
            q_os2info_end(rec);
        }
    } else if (matrixCount > 0) {
        // The rescaled matrix is written even without the hint values, so the
        // matrix flag alone is not lost.
        written = q_font(p->font, 160, 211, szFontMatrix, nullptr, matrix, matrixCount, 0);
    }
    HGLOBAL rec = 0;
    const int blue = q_blue_val_get(p->font, &rec);
    if (auto* b = static_cast<Q_BLUE_VAL*>(GlobalLock(rec))) {
        if (p->hintFlag) {
            if (auto* other = static_cast<std::int64_t*>(GlobalLock(b->hOther)))
                for (std::uint32_t i = 0; i < b->otherCount && i < b->otherCapacity; ++i) ScaleField(other[i], ph_y_scale, p);
            for (std::int64_t* v : {&b->ascender, &b->ascenderOver, &b->hHeight, &b->hHeightOver, &b->xHeight,
                                    &b->xHeightOver, &b->baseLine, &b->baseLineOver, &b->descender, &b->descenderOver})
                ScaleField(*v, ph_y_scale, p);
            // The shift is a distance, unlike the heights above, so the centre and offset must not
            // move it.
            ScaleField(b->blueShift, ph_y_scale_distance, p);
        }
        if (p->matrixFlag)
            for (std::int64_t& v : b->designWindow) ScaleField(v, ph_y_scale, p);
        q_blue_val_set(p->font, rec);
        q_blue_val_end(rec);
    }
    // Failures of the writes come first, then that of fetching the OS/2 record. The first read's
    // error counts only without hintFlag; otherwise the result of fetching the blue values is
    // returned.
    if (written < 0) return written;
    if (os2 < 0) return os2;
    if (!p->hintFlag && first < 0) return first;
    return blue;
}

}  // namespace ngxcore
