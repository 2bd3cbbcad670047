// The OS/2 information and blue-value records: whole groups of font metrics
// read and written through one tag list each.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fonttool/QFont.h"
#include "fonttool/QeDict.h"

namespace ngxcore {

namespace {

// These names have internal linkage and serve only the two records here. The names missing from
// this list, such as szOS2, szPrivate and szBlueValues, are defined beside the dictionary code.
const char szClass[] = "Class", szSubSuperScript[] = "SubSuperScript", szStrikeout[] = "Strikeout",
           szUnderLine[] = "UnderLine", szPanose[] = "Panose";
const char szAscender[] = "Ascender", szAscenderOver[] = "AscenderOver", szHHeight[] = "H-Height",
           szHHeightOver[] = "H-HeightOver", szXHeight[] = "x-Height", szXHeightOver[] = "x-HeightOver",
           szBaseLine[] = "BaseLine", szBaseLineOver[] = "BaseLineOver", szDescender[] = "Descender",
           szDescenderOver[] = "DescenderOver", szBlueShift[] = "BlueShift", szBlueFuzz[] = "BlueFuzz",
           szBlueScale[] = "BlueScale", szDesignWindow[] = "DesignWindow";

// Gives null for a null handle or for a block smaller than T, so a caller that gets a pointer may
// read any field of T. The record's own size field is a second check, made by the functions that
// take a block back.
template <typename T>
T* LockRecord(HGLOBAL h) {
    return h && GlobalSize(h) >= sizeof(T) ? static_cast<T*>(GlobalLock(h)) : nullptr;
}

}  // namespace

// The caller receives a filled-in block and hands it to q_os2info_end when done. Groups the font
// does not hold keep Q_NOT_SET in their values and 0 in their flag.
int q_os2info_get(Q_FONT_HANDLE h, HGLOBAL* block) {
    *block = GlobalAlloc(GHND, sizeof(Q_OS2INFO));
    auto* o = LockRecord<Q_OS2INFO>(*block);
    if (!o) {
        GlobalFree(*block);
        *block = 0;
        return -1;
    }
    o->size = sizeof(Q_OS2INFO);
    // The array pointer itself selects the length: 4 for classValues, 8 for subSuperScript, 10 for
    // panose, and 6 for strikeout and underLine. A group added to the list without its own case
    // would be filled as if it had 6 values.
    for (auto* a : {o->classValues, o->subSuperScript, o->strikeout, o->underLine, o->panose})
        std::fill(a, a + (a == o->classValues ? 4 : a == o->subSuperScript ? 8 : a == o->panose ? 10 : 6), Q_NOT_SET);
    int n[5] = {};
    q_font(h, 151, 210, szOS2, szClass, o->classValues, 4, &n[0], 210, szOS2, szSubSuperScript, o->subSuperScript,
           8, &n[1], 210, szOS2, szStrikeout, o->strikeout, 6, &n[2], 210, szOS2, szUnderLine, o->underLine, 6,
           &n[3], 210, szOS2, szPanose, o->panose, 10, &n[4], 202, &o->readOnly, 0);
    // A group counts as present only when its whole array was delivered. If 3 class values come
    // back, hasClass is 0 and q_os2info_set will leave that group alone.
    o->hasClass = n[0] == 4;
    o->hasSubSuperScript = n[1] == 8;
    o->hasStrikeout = n[2] == 6;
    o->hasUnderLine = n[3] == 6;
    o->hasPanose = n[4] == 10;
    return 0;
}

// Writes the flagged groups one list at a time and stops at the first negative result. Groups
// written before that point stay in the font, so a failure can leave the record partly applied.
int q_os2info_set(Q_FONT_HANDLE h, HGLOBAL block) {
    auto* o = LockRecord<Q_OS2INFO>(block);
    if (!o) return -1;
    if (o->size != static_cast<std::int32_t>(sizeof(Q_OS2INFO))) return QF_ERR_OS2_SIZE;
    const struct {
        std::int32_t has;
        const char* key;
        const std::int64_t* values;
        int n;
    } arrays[] = {{o->hasClass, szClass, o->classValues, 4},
                  {o->hasSubSuperScript, szSubSuperScript, o->subSuperScript, 8},
                  {o->hasStrikeout, szStrikeout, o->strikeout, 6},
                  {o->hasUnderLine, szUnderLine, o->underLine, 6},
                  {o->hasPanose, szPanose, o->panose, 10}};
    bool any = false;
    for (const auto& a : arrays) {
        if (!a.has) continue;
        const int rc = q_font(h, 160, 210, szOS2, a.key, a.values, a.n, 0);
        if (rc < 0) return rc;
        any = true;
    }
    // Tag 153 goes out once, after the last group, and only if something was written; a block with
    // no flags set returns 0 without a call. The cast gives the variable argument list a pointer
    // of the type named by the tag.
    return any ? q_font(h, 160, 153, static_cast<const Q_DATE*>(nullptr), 0) : 0;
}

// The record holds no handles of its own, so freeing the block is enough, unlike q_blue_val_end.
int q_os2info_end(HGLOBAL block) {
    GlobalFree(block);
    return 0;
}

int q_blue_val_get(Q_FONT_HANDLE h, HGLOBAL* block) {
    *block = GlobalAlloc(GHND, sizeof(Q_BLUE_VAL));
    auto* b = LockRecord<Q_BLUE_VAL>(*block);
    if (!b) {
        GlobalFree(*block);
        *block = 0;
        return -1;
    }
    b->size = sizeof(Q_BLUE_VAL);
    // Q_NOT_SET is 2147483648, one more than the largest signed 32-bit number, so it cannot be
    // mistaken for a metric in that range. Any new integer metric belongs in this list, or its
    // absence would read as 0.
    for (std::int64_t* v : {&b->ascender, &b->hHeight, &b->xHeight, &b->baseLine, &b->descender, &b->ascenderOver,
                            &b->hHeightOver, &b->xHeightOver, &b->baseLineOver, &b->descenderOver, &b->blueShift,
                            &b->blueFuzz, &b->italicBase, &b->underlinePosition, &b->underlineThickness})
        *v = Q_NOT_SET;
    std::fill(b->designWindow, b->designWindow + 4, Q_NOT_SET);
    // The window is read into a local array and copied over only when all 4 values arrive, so
    // designWindow is either complete or entirely Q_NOT_SET.
    std::int64_t scale = 0, angle = 0, window[4];
    int windowCount = 0;
    q_font(h, 151, 202, &b->readOnly, 206, szPrivate, szAscender, &b->ascender, 206, szPrivate, szAscenderOver,
           &b->ascenderOver, 206, szPrivate, szHHeight, &b->hHeight, 206, szPrivate, szHHeightOver, &b->hHeightOver,
           206, szPrivate, szXHeight, &b->xHeight, 206, szPrivate, szXHeightOver, &b->xHeightOver, 206, szPrivate,
           szBaseLine, &b->baseLine, 206, szPrivate, szBaseLineOver, &b->baseLineOver, 206, szPrivate, szDescender,
           &b->descender, 206, szPrivate, szDescenderOver, &b->descenderOver, 206, szPrivate, szBlueShift,
           &b->blueShift, 206, szPrivate, szBlueFuzz, &b->blueFuzz, 207, szPrivate, szBlueScale, &scale, 210,
           szPrivate, szDesignWindow, window, 4, &windowCount, 206, szFontInfo, szUnderlinePosition,
           &b->underlinePosition, 206, szFontInfo, szUnderlineThickness, &b->underlineThickness, 206, szCAFD,
           szItalicBase, &b->italicBase, 207, szFontInfo, szItalicAngle, &angle, 0);
    // Reals arrive as the raw 32 bits of a float inside a 64-bit integer. Copying the bits gives
    // the number, for example 0x3F800000 becomes 1.0, where a numeric conversion would give about
    // a billion. A real that is absent stays 0 and so reads as 0.0, not as Q_NOT_SET.
    const auto bits = [](std::int64_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    };
    b->blueScale = bits(scale);
    b->italicAngle = bits(angle);
    if (windowCount == 4) std::copy(window, window + 4, b->designWindow);
    b->otherCapacity = 48;
    b->valueSize = 8;
    b->hOther = GlobalAlloc(GHND, 48 * 8);
    auto* other = static_cast<std::int64_t*>(GlobalLock(b->hOther));
    // Without the second block the record is still returned as a success: hOther is 0 and
    // otherCount is still 0 from the zero-filled allocation.
    if (!other) {
        GlobalFree(b->hOther);
        b->hOther = 0;
        return 0;
    }
    int count = 0;
    q_font(h, 151, 210, szPrivate, szBlueValues, other, 48, &count, 0);
    // Leave only the blue values that are not among the zone values.
    for (std::int64_t zone : {b->ascender, b->ascenderOver, b->hHeight, b->hHeightOver, b->xHeight, b->xHeightOver,
                              b->baseLine, b->baseLineOver, b->descender, b->descenderOver}) {
        // Each zone that is set takes out its first match, closes the gap and clears the freed
        // place. With a list of -15, 0, 480, 700 and zones 0, -15 and 700, only 480 is left and
        // count is 1.
        if (zone == Q_NOT_SET) continue;
        auto* end = other + count;
        auto* hit = std::find(other, end, zone);
        if (hit == end) continue;
        std::copy(hit + 1, end, hit);
        other[--count] = 0;
    }
    b->otherCount = static_cast<std::uint32_t>(count);
    return 0;
}

int q_blue_val_set(Q_FONT_HANDLE h, HGLOBAL block) {
    auto* b = LockRecord<Q_BLUE_VAL>(block);
    if (!b) return -1;
    if (b->size != sizeof(Q_BLUE_VAL)) return QF_ERR_BLUE_SIZE;
    // Reals are passed here as double values, while the read list returns them as float bits, so
    // the two directions are not symmetrical.
    q_font(h, 160, 206, szPrivate, szAscender, b->ascender, 206, szPrivate, szAscenderOver, b->ascenderOver, 206,
           szPrivate, szHHeight, b->hHeight, 206, szPrivate, szHHeightOver, b->hHeightOver, 206, szPrivate, szXHeight,
           b->xHeight, 206, szPrivate, szXHeightOver, b->xHeightOver, 206, szPrivate, szBaseLine, b->baseLine, 206,
           szPrivate, szBaseLineOver, b->baseLineOver, 206, szPrivate, szDescender, b->descender, 206, szPrivate,
           szDescenderOver, b->descenderOver, 206, szPrivate, szBlueShift, b->blueShift, 206, szPrivate, szBlueFuzz,
           b->blueFuzz, 207, szPrivate, szBlueScale, static_cast<double>(b->blueScale), 210, szPrivate,
           szDesignWindow, b->designWindow, 4, 206, szFontInfo, szUnderlinePosition, b->underlinePosition, 206,
           szFontInfo, szUnderlineThickness, b->underlineThickness, 206, szCAFD, szItalicBase, b->italicBase, 207,
           szFontInfo, szItalicAngle, static_cast<double>(b->italicAngle), 0);
    std::vector<std::int64_t> list;
    // Only the extra values pass through this check. Zones are pushed as they are, so two zones of
    // 0 both go into the list, while an extra 0 is then dropped.
    auto add = [&](std::int64_t v) {
        if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
    };
    for (std::int64_t zone : {b->ascender, b->ascenderOver, b->hHeight, b->hHeightOver, b->xHeight, b->xHeightOver,
                              b->baseLine, b->baseLineOver, b->descender, b->descenderOver})
        if (zone != Q_NOT_SET) list.push_back(zone);
    if (const auto* other = static_cast<const std::int64_t*>(GlobalLock(b->hOther)); other && b->valueSize == 8) {
        // The count is capped by what the block can hold: an otherCount of 60 with a 384-byte
        // block reads 48 values.
        const std::uint32_t n = std::min<std::uint64_t>(b->otherCount, GlobalSize(b->hOther) / 8);
        for (std::uint32_t i = 0; i < n; ++i) add(other[i]);
    }
    // With no zones and no extras the BlueValues array is not rewritten, and tag 153 is not sent
    // either.
    if (!list.empty())
        q_font(h, 160, 210, szPrivate, szBlueValues, list.data(), static_cast<int>(list.size()), 153,
               static_cast<const Q_DATE*>(nullptr), 0);
    return 0;
}

int q_blue_val_end(HGLOBAL block) {
    auto* b = LockRecord<Q_BLUE_VAL>(block);
    if (!b) return -1;
    // The size field must match before hOther is taken as a handle to free; on a mismatch only the
    // outer block is released and the error is returned.
    const int rc = b->size == sizeof(Q_BLUE_VAL) ? 0 : QF_ERR_BLUE_END_SIZE;
    if (rc == 0) GlobalFree(b->hOther);
    GlobalFree(block);
    return rc;
}

}  // namespace ngxcore
