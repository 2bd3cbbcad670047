/*
 * Turns the coded drawing of a glyph into outline points, stem hints, hint groups, elements and
 * coloured layers. frr_get_gryph_data enters RunStreams, which takes operations at one read
 * position and has their numbers fetched at another, both kept in FR_INTERP_STATE. The font
 * version selects byte or nibble codes, and both sets end in Execute, so an operation is written
 * once. Moves, lines, curves and rectangles go through Append, and a contour stays open until
 * close_path finishes it and the groups that wrap round its end. A glyph call saves the state,
 * runs the same loop one level deeper and puts most of the state back. Negative results are errors
 * and end the loop.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "rasteriser/FrCharstring.h"
#include "rasteriser/FrRead.h"

namespace ngxcore {

namespace {

// Pseudo operations of the nibble set that have no byte code.
constexpr int kOpNewLayer = 0x1F28;
// Each of these values is 0x1000 added to the three-nibble code that NibbleOperation maps to it,
// so they lie above the range of a byte and no byte command can name them.
constexpr int kOpLayerColour = 0x1F29;
constexpr int kOpLayerValue2 = 0x1F30;
constexpr int kOpLayerValue3 = 0x1F31;
constexpr int kOpLayerSecond = 0x1F32;
// In the byte table a high nibble of 1 leads to ci_undef_com, so these two values are reached only
// through the nibble set. The byte set has its own alternating lines at 0x20 to 0x3F.
constexpr int kOpAltVertical = 0x1B;
constexpr int kOpAltHorizontal = 0x1C;
constexpr int kOpUndefined = -1;

// The public hint functions take the axis as an int where nonzero means x, which agrees with these
// values.
enum Axis { kY = 0, kX = 1 };

// Outline coordinates beyond this many font units are refused: no picture
// reaches them, and within them every product of the scaling and shape
// stages stays inside 64 bits.
constexpr std::int64_t kCoordinateLimit = std::int64_t(1) << 23;

// Glyph calls nest two deep, so a damaged font whose glyphs call one another
// thousands of times each costs the square of its size in calls and more in
// stream reads: a file of some tens of kilobytes held the drawing thread for
// minutes on end. Real pictures read some tens of thousands of stream bytes
// and make a handful of calls.
constexpr std::int64_t kReadBudget = std::int64_t(1) << 22;
// The count lives in the context and not in the interpreter state, so restoring the state after a
// call does not wind it back.
constexpr std::int32_t kGlyphCallBudget = 4096;

// Both limits are exclusive, so the largest coordinate is 8388607 and its 16.16 form still fits
// easily in 64 bits. Callers test the sum before they store it; an operand has at most 32 bits, so
// the sum itself cannot overflow.
bool Within(std::int64_t x, std::int64_t y) {
    return x > -kCoordinateLimit && x < kCoordinateLimit && y > -kCoordinateLimit && y < kCoordinateLimit;
}
// Slots of FR_INTERP_STATE::pending, where -1 means not set. Start and reference belong to a group
// that has begun; the wrap slots keep the end and reference of a group whose end came before its
// start within the contour.
enum Pending { kXStart, kYStart, kXRef, kYRef, kXWrapRef, kYWrapRef, kXWrapEnd, kYWrapEnd };

// The high nibble comes first, and the position moves on only after the low one, so a byte read as
// two nibbles counts twice against the budget. The counter is raised before the read, so a refused
// read leaves it above the limit, which frr_get_gryph_data uses to tell the two failures apart.
bool ReadNibble(FR_CONTEXT* ctx, std::uint64_t& pos, std::int32_t& phase, std::uint32_t& n) {
    std::uint32_t b;
    if (++ctx->streamReads > kReadBudget || !FrU8(ctx, pos, b)) return false;
    if (phase == 0) {
        n = b >> 4;
        phase = 1;
    } else {
        n = b & 0xF;
        phase = 0;
        ++pos;
    }
    return true;
}

// In nibble fonts a byte may begin in the middle of a stored byte. It is then joined from the low
// nibble here and the high nibble of the next one, and the phase stays 1: from the low half of
// 0x12 followed by 0x34 comes 0x23.
bool ReadByte(FR_CONTEXT* ctx, std::uint64_t& pos, std::int32_t& phase, std::uint32_t& v) {
    if (phase == 0) {
        if (++ctx->streamReads > kReadBudget || !FrU8(ctx, pos, v)) return false;
        ++pos;
        return true;
    }
    std::uint32_t hi, lo;
    if (!ReadNibble(ctx, pos, phase, hi) || !ReadNibble(ctx, pos, phase, lo)) return false;
    v = hi << 4 | lo;
    return true;
}

bool CmdByte(FR_INTERP_STATE* st, std::uint32_t& v) {
    return ReadByte(st->ctx, st->cmd, st->cmdPhase, v);
}

bool CmdNibble(FR_INTERP_STATE* st, std::uint32_t& v) {
    return ReadNibble(st->ctx, st->cmd, st->cmdPhase, v);
}

bool OpdNibble(FR_INTERP_STATE* st, std::uint32_t& v) {
    return ReadNibble(st->ctx, st->opd, st->opdPhase, v);
}

bool OpdByte(FR_INTERP_STATE* st, std::uint32_t& v) {
    return ReadByte(st->ctx, st->opd, st->opdPhase, v);
}

// Decodes one variable-length number and leaves the position just behind it. Operands carry no
// length that could be skipped blindly, so code that wants to pass over one has to decode it here
// too.
bool ReadOne(FR_INTERP_STATE* st, std::int64_t& out) {
    if (st->encoding != 0x4000) {
        std::uint32_t b, b1, b2, b3, b4;
        if (!OpdByte(st, b)) return false;
        // The first byte selects the length. One byte covers -120 to 119, two bytes -1664 to 1663,
        // three bytes -65536 to 65535. For example, 240 followed by 0 gives 61440 - 63104 = -1664.
        if (b <= 239) {
            out = std::int64_t(b) - 120;
        } else if (b <= 252) {
            if (!OpdByte(st, b1)) return false;
            out = std::int64_t(b) * 256 + b1 - 63104;
        } else if (b <= 254) {
            if (!OpdByte(st, b1) || !OpdByte(st, b2)) return false;
            out = std::int64_t(b) * 65536 + b1 * 256 + b2 - 16646144;
        } else {
            // The four bytes after 255 are joined without sign extension, so the result runs from
            // 0 to 4294967295.
            if (!OpdByte(st, b1) || !OpdByte(st, b2) || !OpdByte(st, b3) || !OpdByte(st, b4)) return false;
            out = std::int64_t(b1) << 24 | std::int64_t(b2) << 16 | std::int64_t(b3) << 8 | b4;
        }
        return true;
    }
    std::uint32_t q[11];
    if (!OpdNibble(st, q[0])) return false;
    // In the nibble form each longer code continues where the shorter one stops, on both sides of
    // zero. One nibble gives -5 to 5, two give 6 to 37 and their negatives, three reach 133, four
    // 517 and five 2437. The offsets depend on one another, so changing one opens a gap or an
    // overlap.
    if (q[0] <= 10) {
        out = std::int64_t(q[0]) - 5;
        return true;
    }
    if (!OpdNibble(st, q[1])) return false;
    if (q[0] <= 14) {
        const std::int64_t v = q[0] * 16 + q[1];
        // The lower half of the codes is negative, the upper half positive: nibbles 11 and 0 make
        // 176, which gives -37, while 13 and 0 make 208, which gives 6.
        out = v < 208 ? v - 213 : v - 202;
        return true;
    }
    if (!OpdNibble(st, q[2])) return false;
    if (q[1] <= 11) {
        const std::int64_t v = 3840 + q[1] * 16 + q[2];
        out = v < 3936 ? v - 3973 : v - 3898;
        return true;
    }
    if (!OpdNibble(st, q[3])) return false;
    if (q[1] <= 14) {
        const std::int64_t v = 61440 + q[1] * 256 + q[2] * 16 + q[3];
        out = v < 64896 ? v - 65029 : v - 64762;
        return true;
    }
    if (!OpdNibble(st, q[4])) return false;
    if (q[2] <= 14) {
        const std::int64_t v = 1044480 + q[2] * 256 + q[3] * 16 + q[4];
        out = v < 1046400 ? v - 1046917 : v - 1045882;
        return true;
    }
    // Three leading nibbles of 15 announce a plain 32-bit value. Its first two nibbles are already
    // in q[3] and q[4], and the loop adds the other six.
    std::int64_t v = std::int64_t(q[3]) << 4 | q[4];
    for (int i = 5; i <= 10; ++i) {
        if (!OpdNibble(st, q[i])) return false;
        v = v << 4 | q[i];
    }
    out = v & 0xFFFFFFFFLL;
    return true;
}

// The element number sits above the low 16 bits of point flags and stem kinds, which ties each
// point and stem to the element current when it was made.
std::int64_t Element(const FR_INTERP_STATE* st) {
    return std::int64_t(st->curElement) << 16;
}

bool HasRoom(const FR_INTERP_STATE* st, int n) {
    return st->points->count + n <= st->points->capacity;
}

// Stores the pen position as a 16.16 point. The slant is applied to the stored x only; curX stays
// upright, so later relative moves do not add up the shear. Callers must have checked HasRoom,
// since the index is used unchecked.
void Append(FR_INTERP_STATE* st, std::int64_t kind) {
    const int i = st->points->count++;
    std::int64_t x = st->curX;
    if (st->shear && st->slantShift) x += (st->curY * st->slantShift[0]) >> 16;
    st->flags[i] = kind | Element(st);
    st->x[i] = x * 65536;
    st->y[i] = st->curY * 65536;
    st->curPoint = i;
}

int MoveBy(FR_INTERP_STATE* st, std::int64_t dx, std::int64_t dy) {
    // Closing comes before the room check because it may drop a repeated end point and free a
    // place. It does not touch the pen, so the move still counts from the last position drawn.
    close_path(st);
    if (!HasRoom(st, 1)) return FR_ERR_MOVE_FULL;
    if (!Within(st->curX + dx, st->curY + dy)) return FR_ERR_OUTSIDE;
    st->curX += dx;
    st->curY += dy;
    // Taken before Append raises the count, so it is the index of the start point about to be
    // written.
    st->contourStart = st->points->count;
    for (int& p : st->pending) p = -1;
    Append(st, FR_PT_START);
    return 0;
}

int LineBy(FR_INTERP_STATE* st, std::int64_t dx, std::int64_t dy) {
    if (!HasRoom(st, 1)) return FR_ERR_LINE_FULL;
    if (!Within(st->curX + dx, st->curY + dy)) return FR_ERR_OUTSIDE;
    st->curX += dx;
    st->curY += dy;
    Append(st, FR_PT_LINE);
    return 0;
}

// Draws k + 2 lines alternating between the axes, with one operand each. With k = 1 and
// verticalFirst the three operands move the pen up, across and up again.
int PolyLine(FR_INTERP_STATE* st, int k, bool verticalFirst) {
    int result = 0;
    for (int i = 0; i < k + 2; ++i) {
        std::int64_t v;
        if (!ReadOne(st, v)) return FR_ERR_OUTSIDE;
        const bool vertical = (i % 2 == 0) == verticalFirst;
        result = vertical ? LineBy(st, 0, v) : LineBy(st, v, 0);
    }
    return result;
}

// Draws relative to the pen and puts the pen back afterwards, so several rectangles of one
// operation can all be measured from the same place. The contour is left open for the next
// close_path. One that would leave the coordinate range is left out without an error.
void Rect(FR_INTERP_STATE* st, std::int64_t dx, std::int64_t dy, std::int64_t h, std::int64_t w, bool clockwise) {
    const std::int64_t keepX = st->curX, keepY = st->curY;
    close_path(st);
    // Two opposite corners are enough, as the other two are made of the same x and y values.
    const bool inside = Within(keepX + dx, keepY + dy) && Within(keepX + dx + w, keepY + dy + h);
    if (inside && HasRoom(st, 1)) {
        st->curX = keepX + dx;
        st->curY = keepY + dy;
        st->contourStart = st->points->count;
        for (int& p : st->pending) p = -1;
        Append(st, FR_PT_START);
        const std::int64_t x = st->curX, y = st->curY;
        // The first row runs along the bottom edge first, the second up the left side first. With
        // positive sizes and y pointing up, these are the anticlockwise and the clockwise order.
        const std::int64_t corners[2][3][2] = {{{x + w, y}, {x + w, y + h}, {x, y + h}},
                                               {{x, y + h}, {x + w, y + h}, {x + w, y}}};
        for (const auto& c : corners[clockwise ? 1 : 0]) {
            if (!HasRoom(st, 1)) break;
            st->curX = c[0];
            st->curY = c[1];
            Append(st, FR_PT_LINE);
        }
    }
    st->curX = keepX;
    st->curY = keepY;
}

// A single x stem is dropped only while the points are sheared (oblique mode
// 0); pairs, runs and trios on x whenever there is a slant at all.
int AddStem(FR_INTERP_STATE* st, Axis axis, std::int64_t p, std::int64_t w, std::int64_t kind,
            bool single = false) {
    // A dropped stem returns 0 and not an error, so the hint functions go on reading the remaining
    // operands and the operand position stays in step with the commands.
    FR_HINT_TABLES* h = st->hints;
    FR_STEM* table = axis == kX ? h->xStem : h->yStem;
    std::int32_t& count = axis == kX ? h->xStemCount : h->yStemCount;
    const std::int32_t capacity = axis == kX ? h->xStemCapacity : h->yStemCapacity;
    const bool slanted = single ? st->shear != 0 : st->slantShift && st->slantShift[0] != 0;
    if (axis == kX && slanted) return 0;
    if (count >= capacity) return FR_ERR_STEM_FULL;
    // The low edge is the smaller position whatever the width's sign.
    const std::int64_t low = p + std::min<std::int64_t>(w, 0), high = p + std::max<std::int64_t>(w, 0);
    // Stem edges and widths are scaled like outline points, so they are held
    // to the same range: a damaged width of billions of units would overflow
    // the hint arithmetic of a large picture.
    if (!Within(low, high)) return FR_ERR_OUTSIDE;
    // A position of 100 with width -20 is stored as edges 80 and 100 and width 20. The kind shares
    // its field with the element number; for a pair or a trio, the first stem also carries how
    // many stems belong together.
    FR_STEM& s = table[count++];
    s = FR_STEM{low * 65536, high * 65536, std::llabs(w) * 65536, Element(st) + kind, 0, 0, 0, 0};
    return 0;
}

// Reads n stems as a width followed by gap and width pairs, each gap counted from the far edge of
// the stem before. From position 10, the numbers 20, 30, 20 with n = 2 give stems 10 to 30 and 60
// to 80. The first stem is added even when n is 0.
int PairHint(FR_INTERP_STATE* st, Axis axis, std::int64_t position) {
    std::uint32_t n;
    std::int64_t w;
    if (!CmdByte(st, n) || !ReadOne(st, w)) return FR_ERR_OUTSIDE;
    int r = AddStem(st, axis, position, w, n);
    std::int64_t end = position + w;
    for (std::uint32_t i = 1; i < n && r >= 0; ++i) {
        std::int64_t g;
        if (!ReadOne(st, g) || !ReadOne(st, w)) return FR_ERR_OUTSIDE;
        const std::int64_t p = end + g;
        r = AddStem(st, axis, p, w, 0);
        end = p + w;
    }
    return r;
}

// Like PairHint, but the numbers are changes to the last gap and, if varying is set, to the last
// width. From position 10 with gap 10 and width 5, the changes 2 and -1 make the gaps 12 and 11,
// so the stems are 10 to 15, 27 to 32 and 43 to 48.
int DeltaPairHint(FR_INTERP_STATE* st, Axis axis, std::int64_t position, std::int64_t gap, bool varying) {
    std::uint32_t n;
    std::int64_t w;
    if (!ReadOne(st, w) || !CmdByte(st, n)) return FR_ERR_OUTSIDE;
    int r = AddStem(st, axis, position, w, n);
    std::int64_t end = position + w;
    for (std::uint32_t i = 1; i < n && r >= 0; ++i) {
        std::int64_t gd, wd = 0;
        if (!ReadOne(st, gd) || (varying && !ReadOne(st, wd))) return FR_ERR_OUTSIDE;
        w += wd;
        gap += gd;
        const std::int64_t p = end + gap;
        r = AddStem(st, axis, p, w, 0);
        end = p + w;
    }
    return r;
}

// Three stems with equal gaps, the outer two of equal width, need only three operands. From 0 with
// 10, 20 and 6 come 0 to 10, 30 to 36 and 56 to 66. Bit 24 marks every stem of a trio, and the
// first also carries the count 3.
int TrioHint(FR_INTERP_STATE* st, Axis axis, std::int64_t p) {
    std::int64_t w0, g, w1;
    if (!ReadOne(st, w0) || !ReadOne(st, g) || !ReadOne(st, w1)) return FR_ERR_OUTSIDE;
    int r = AddStem(st, axis, p, w0, (1 << 24) + 3);
    const std::int64_t p2 = p + w0 + g;
    if (r >= 0) r = AddStem(st, axis, p2, w1, 1 << 24);
    if (r >= 0) r = AddStem(st, axis, p2 + w1 + g, w0, 1 << 24);
    return r;
}

// Appends the indices first..last to the point-index list; false when it filled up.
bool ListIndices(FR_INTERP_STATE* st, int first, int last) {
    for (int i = first; i <= last; ++i) {
        if (st->indexUsed >= st->indexCapacity) return false;
        st->indexList[st->indexUsed++] = i;
    }
    return true;
}

// Ends the group begun on this axis and lists its points from the start to the current one. start
// and ref are references into pending, so assigning -1 to them clears the slots for the next
// group.
int GroupEnd(FR_INTERP_STATE* st, Axis axis) {
    int& start = st->pending[axis == kX ? kXStart : kYStart];
    int& ref = st->pending[axis == kX ? kXRef : kYRef];
    // An end without a start belongs to a group that begins later in the contour and runs across
    // its closing point. It is only noted here; WrapGroup completes it when the contour closes.
    if (start < 0) {
        st->pending[axis == kX ? kXWrapRef : kYWrapRef] = ref;
        st->pending[axis == kX ? kXWrapEnd : kYWrapEnd] = st->curPoint;
        return 0;
    }
    if (axis == kX && st->shear) {
        start = ref = -1;
        return 0;
    }
    if (ref < 0) ref = start;
    FR_HINT_TABLES* h = st->hints;
    FR_HINT_GROUP* table = axis == kX ? h->xGroup : h->yGroup;
    std::int32_t& count = axis == kX ? h->xGroupCount : h->yGroupCount;
    const std::int32_t capacity = axis == kX ? h->xGroupCapacity : h->yGroupCapacity;
    if (count >= capacity) return FR_ERR_GROUP_FULL;
    if (start < 0 || ref < 0 || st->curPoint < 0) return FR_ERR_GROUP_INDEX;
    const int first = st->indexUsed;
    // The current point is listed as well. A group of a single point lists nothing and is
    // described by its reference alone.
    const bool full = start < st->curPoint && !ListIndices(st, start, st->curPoint);
    const int listed = st->indexUsed - first;
    // Copied first because ref is an alias of the slot that the next line clears.
    const int reference = ref;
    start = ref = -1;
    if (full) return FR_ERR_INDEX_FULL;
    table[count++] = FR_HINT_GROUP{reference, st->indexList + first, listed, listed};
    return 0;
}

// Completes a group that wraps round the closing point of the contour.
void WrapGroup(FR_INTERP_STATE* st, Axis axis, int last) {
    // In a contour of points 10 to 17 whose group starts at 15 and ended at 11, this lists 10, 11
    // and then 15, 16, 17. It needs contourStart and the pending slots, so close_path must call it
    // before it resets them.
    const int start = st->pending[axis == kX ? kXStart : kYStart];
    const int wrapEnd = st->pending[axis == kX ? kXWrapEnd : kYWrapEnd];
    if (start < 0 || wrapEnd < 0 || (axis == kX && st->shear)) return;
    int ref = st->pending[axis == kX ? kXRef : kYRef];
    // The reference can lie beyond last when close_path has just dropped the repeated end point.
    // The reference noted at the early end is then used, or failing that the start.
    if (ref < 0 || ref > last) {
        const int wrapRef = st->pending[axis == kX ? kXWrapRef : kYWrapRef];
        ref = wrapRef >= 0 ? wrapRef : start;
    }
    FR_HINT_TABLES* h = st->hints;
    FR_HINT_GROUP* table = axis == kX ? h->xGroup : h->yGroup;
    std::int32_t& count = axis == kX ? h->xGroupCount : h->yGroupCount;
    const std::int32_t capacity = axis == kX ? h->xGroupCapacity : h->yGroupCapacity;
    if (count >= capacity || st->contourStart < 0) return;
    const int first = st->indexUsed;
    bool ok = true;
    if (st->contourStart < wrapEnd) ok = ListIndices(st, st->contourStart, wrapEnd);
    if (ok && start < last) ok = ListIndices(st, start, last);
    if (!ok) return;
    const int listed = st->indexUsed - first;
    table[count++] = FR_HINT_GROUP{ref, st->indexList + first, listed, listed};
}

// Numbers run on past the capacity, but only the elements that fit in the list are recorded. What
// is recorded is the call depth, which SelectElement uses to find the elements of one glyph.
int NewElement(FR_INTERP_STATE* st) {
    FR_CHAR_INFO* info = st->charInfo;
    st->curElement = info->elementCount++;
    if (st->curElement < st->elementCapacity) st->elementList[st->curElement] = static_cast<std::uint8_t>(st->depth);
    return 0;
}

// The operand counts only elements made at the present call depth. With recorded depths 0, 1, 1, 0
// and depth 0, operand 1 selects element 3.
int SelectElement(FR_INTERP_STATE* st) {
    std::uint32_t k;
    if (!CmdByte(st, k)) return FR_ERR_OUTSIDE;
    const int count = std::min(st->charInfo->elementCount, st->elementCapacity);
    std::uint32_t seen = 0;
    for (int e = 0; e < count; ++e) {
        if (st->elementList[e] != static_cast<std::uint8_t>(st->depth)) continue;
        if (seen++ == k) {
            st->curElement = e;
            return 0;
        }
    }
    return FR_ERR_NO_ELEMENT;
}

// Runs another glyph at an offset from the base position, adding to the same point list and hint
// tables. Depths 0 and 1 may call, so the context needs two saved states, one for each calling
// depth.
int CallGlyph(FR_INTERP_STATE* st, std::uint32_t code, std::int64_t dx, std::int64_t dy) {
    if (st->depth >= 2) return FR_ERR_CALL_DEPTH;
    FR_CONTEXT* ctx = st->ctx;
    if (++ctx->glyphCallsRun > kGlyphCallBudget) return FR_ERR_WORK;
    FR_INTERP_STATE& saved = ctx->saved[st->depth];
    // The copy must come before the metrics are cleared. A caller that is itself a called glyph
    // keeps its metrics in privateMetrics, and they come back only through this copy.
    saved = *st;
    st->metrics = &st->privateMetrics;
    std::memset(st->metrics, 0, sizeof *st->metrics);
    st->metricsSet = 0;
    st->accX = st->baseX + dx;
    st->accY = st->baseY + dy;
    st->levels = 0;
    st->shear = 0;
    int r = frr_search_and_get_gryph_head(st, static_cast<std::uint32_t>(st->glyphId >> 16), code);
    if (r >= 0) {
        frr_offset_and_ctm_check(st);
        if (!Within(st->originX, st->originY)) r = FR_ERR_OUTSIDE;
    }
    if (r >= 0) {
        st->curX = st->originX;
        st->curY = st->originY;
        ++st->depth;
        NewElement(st);
        r = frr_get_gryph_data(st);
    }
    // The point list, the hints, the point index, the contour start and the
    // pending groups keep what the called glyph left; the rest comes back.
    const int curPoint = st->curPoint, contourStart = st->contourStart, indexUsed = st->indexUsed;
    int pending[8];
    // Carried across the restore by hand. Without this the caller would write later indices over
    // those listed by the called glyph and lose track of the contour it left open. The restore
    // also runs after a failure, so the caller's read positions and pen come back either way.
    std::memcpy(pending, st->pending, sizeof pending);
    *st = saved;
    st->curPoint = curPoint;
    st->contourStart = contourStart;
    st->indexUsed = indexUsed;
    std::memcpy(st->pending, pending, sizeof pending);
    // The end operation of the called glyph clears run; the calling glyph still has commands to
    // read.
    st->run = 1;
    return r;
}

FR_LAYER* LastLayer(FR_INTERP_STATE* st) {
    FR_LAYER_TABLE* t = st->layers;
    // The count may reach capacity + 1, since a new layer is accepted while the count equals the
    // capacity. Whoever allocates entries has to provide for that one more.
    if (!t || !t->entries || t->count < 1 || t->count > t->capacity + 1) return nullptr;
    return &t->entries[t->count - 1];
}

// The variants leave out coordinates known to be zero because the curve starts or ends along an
// axis. 0x0E, for example, starts vertically and ends horizontally with four operands instead of
// six.
int Curve(FR_INTERP_STATE* st, int op) {
    int n = 0;
    switch (op) {
        case 0x09: case 0x72: n = 6; break;
        case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x73: case 0x74: case 0x75: case 0x76: n = 5; break;
        default: n = 4;
    }
    std::int64_t o[6];
    if (read_num(st, n, o) < 0) return FR_ERR_OUTSIDE;
    const std::int64_t a = o[0], b = o[1], c = o[2], d = o[3], e = o[4], f = o[5];
    switch (op) {
        case 0x09: return ci_bezier(st, a, b, c, d, e, f);
        case 0x0A: return ci_bezier(st, a, b, c, d, 0, e);
        case 0x0B: return ci_bezier(st, a, b, c, d, e, 0);
        case 0x0C: return ci_bezier(st, 0, a, b, c, d, e);
        case 0x0D: return ci_bezier(st, a, 0, b, c, d, e);
        case 0x0E: return ci_bezier(st, 0, a, b, c, d, 0);
        case 0x0F: return ci_bezier(st, a, 0, b, c, 0, d);
        // From 0x72 on, the second and third vectors are given as changes to the vector before
        // them. The operands 10, 0, 5, 5, 0, 10 mean the vectors (10, 0), (15, 5) and (15, 15).
        case 0x72: return ci_bezier(st, a, b, a + c, b + d, a + c + e, b + d + f);
        case 0x73: return ci_bezier(st, a, b, a + c, b + d, 0, b + d + e);
        case 0x74: return ci_bezier(st, a, b, a + c, b + d, a + c + e, 0);
        case 0x75: return ci_bezier(st, 0, a, b, a + c, b + d, a + c + e);
        case 0x76: return ci_bezier(st, a, 0, a + b, c, a + b + d, c + e);
        case 0x77: return ci_bezier(st, 0, a, b, a + c, b + d, 0);
        default: return ci_bezier(st, a, 0, a + b, c, 0, c + d);
    }
}

// The lowest bit of the code is the direction, the rest the arrangement. Each gap is measured
// between facing edges, and all positions count from the unchanged pen.
int Rectangles(FR_INTERP_STATE* st, int op) {
    const bool cw = (op & 1) != 0;
    const int base = op & ~1;
    const int n = base == 0x40 ? 4 : (base == 0x42 || base == 0x46) ? 6 : 8;
    std::int64_t o[8];
    if (read_num(st, n, o) < 0) return FR_ERR_OUTSIDE;
    const std::int64_t a = o[0], b = o[1], c = o[2], d = o[3], e = o[4], f = o[5], g = o[6], h = o[7];
    switch (base) {
        case 0x40: Rect(st, a, b, c, d, cw); break;
        // Two side by side with one y and height: x 10, width 20, gap 30 and width 15 put the
        // second rectangle at 60 to 75. 0x44 adds a third in the same way, while 0x46 and 0x48
        // stack theirs with a common width.
        case 0x42:
            Rect(st, a, b, c, d, cw);
            Rect(st, a + d + e, b, c, f, cw);
            break;
        case 0x44: {
            const std::int64_t x2 = a + d + e;
            Rect(st, a, b, c, d, cw);
            Rect(st, x2, b, c, f, cw);
            Rect(st, x2 + f + g, b, c, h, cw);
            break;
        }
        case 0x46:
            Rect(st, a, b, c, f, cw);
            Rect(st, a, b + c + d, e, f, cw);
            break;
        case 0x48: {
            const std::int64_t y2 = b + c + d;
            Rect(st, a, b, c, h, cw);
            Rect(st, a, y2, e, h, cw);
            Rect(st, a, y2 + e + f, g, h, cw);
            break;
        }
        // Four rectangles as a grid of two columns and two rows: c and e are the row heights with
        // the gap d, f and h the column widths with the gap g.
        default: {
            const std::int64_t x2 = a + f + g, y2 = b + c + d;
            Rect(st, a, b, c, f, cw);
            Rect(st, x2, b, c, h, cw);
            Rect(st, x2, y2, e, h, cw);
            Rect(st, a, y2, e, f, cw);
        }
    }
    return 0;
}

// Sets a bit on the point added last; before the first point there is nothing to mark and the
// operation has no effect.
int Mark(FR_INTERP_STATE* st, std::int64_t bit) {
    if (st->curPoint >= 0 && st->curPoint < st->points->count) st->flags[st->curPoint] |= bit;
    return 0;
}

// Runs one operation; byte codes name the operations of both command sets.
int Execute(FR_INTERP_STATE* st, int op, int lowNibble) {
    std::int64_t o[4];
    auto operands = [&](int n) { return read_num(st, n, o) >= 0; };
    switch (op) {
        case 0x00: case 0x4E: case 0x4F: case 0x50: case 0x57: case 0x58: case 0x59: case 0x5A: case 0x5B:
        case 0x5C: case 0x5D: case 0x5E:
            return 0;
        case 0x01:
            st->run = 0;
            return 0;
        case 0x03: return operands(2) ? MoveBy(st, o[0], o[1]) : FR_ERR_OUTSIDE;
        case 0x04: return operands(1) ? MoveBy(st, 0, o[0]) : FR_ERR_OUTSIDE;
        case 0x05: return operands(1) ? MoveBy(st, o[0], 0) : FR_ERR_OUTSIDE;
        case 0x06: return operands(2) ? LineBy(st, o[0], o[1]) : FR_ERR_OUTSIDE;
        case 0x07: return operands(1) ? LineBy(st, 0, o[0]) : FR_ERR_OUTSIDE;
        case 0x08: return operands(1) ? LineBy(st, o[0], 0) : FR_ERR_OUTSIDE;
        // A line near 45 degrees is stored as one length and a small difference, which keeps the
        // second operand short. 30 and 2 mean (30, 32) here and (30, -32) for 0x7A; the next two
        // swap the axes.
        case 0x79: return operands(2) ? LineBy(st, o[0], o[0] + o[1]) : FR_ERR_OUTSIDE;
        case 0x7A: return operands(2) ? LineBy(st, o[0], -(o[0] + o[1])) : FR_ERR_OUTSIDE;
        case 0x7B: return operands(2) ? LineBy(st, o[0] + o[1], o[0]) : FR_ERR_OUTSIDE;
        case 0x7C: return operands(2) ? LineBy(st, -(o[0] + o[1]), o[0]) : FR_ERR_OUTSIDE;
        case kOpAltVertical: return PolyLine(st, lowNibble, true);
        case kOpAltHorizontal: return PolyLine(st, lowNibble, false);
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x0E: case 0x0F: case 0x72: case 0x73:
        case 0x74: case 0x75: case 0x76: case 0x77: case 0x78:
            return Curve(st, op);
        case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x45: case 0x46: case 0x47: case 0x48:
        case 0x49: case 0x4A: case 0x4B:
            return Rectangles(st, op);
        case 0x4C: case 0x4D: {
            std::uint32_t hi, lo;
            if (!CmdByte(st, hi) || !CmdByte(st, lo)) return FR_ERR_OUTSIDE;
            std::int64_t dx = 0, dy = 0;
            if (op == 0x4D) {
                if (!operands(2)) return FR_ERR_OUTSIDE;
                dx = o[0];
                dy = o[1];
            }
            return CallGlyph(st, hi << 8 | lo, dx, dy);
        }
        // This and the next stem start at the pen, 0x51 and 0x52 at an offset from the glyph
        // origin. The other hint operations come in the same two forms.
        case 0x66: return operands(1) ? AddStem(st, kX, st->curX, o[0], 1, true) : FR_ERR_OUTSIDE;
        case 0x67: return operands(1) ? AddStem(st, kY, st->curY, o[0], 1, true) : FR_ERR_OUTSIDE;
        case 0x51: return operands(2) ? AddStem(st, kX, st->originX + o[0], o[1], 1, true) : FR_ERR_OUTSIDE;
        case 0x52: return operands(2) ? AddStem(st, kY, st->originY + o[0], o[1], 1, true) : FR_ERR_OUTSIDE;
        // Two stems of equal width, so the operands are one width and the gap between them. The
        // first stem carries the count 2.
        case 0x6E: case 0x6F: {
            if (!operands(2)) return FR_ERR_OUTSIDE;
            const Axis axis = op == 0x6E ? kX : kY;
            const std::int64_t p = axis == kX ? st->curX : st->curY;
            const int r = AddStem(st, axis, p, o[0], 2);
            return r < 0 ? r : AddStem(st, axis, p + o[0] + o[1], o[0], 0);
        }
        case 0x68: return PairHint(st, kX, st->curX);
        case 0x69: return PairHint(st, kY, st->curY);
        case 0x53: return operands(1) ? PairHint(st, kX, st->originX + o[0]) : FR_ERR_OUTSIDE;
        case 0x54: return operands(1) ? PairHint(st, kY, st->originY + o[0]) : FR_ERR_OUTSIDE;
        case 0x7D: return operands(1) ? DeltaPairHint(st, kX, st->originX + o[0], o[0], false) : FR_ERR_OUTSIDE;
        case 0x7E: return operands(1) ? DeltaPairHint(st, kY, st->originY + o[0], o[0], false) : FR_ERR_OUTSIDE;
        case 0x7F: return DeltaPairHint(st, kX, st->curX, 0, false);
        case 0x80: return DeltaPairHint(st, kY, st->curY, 0, false);
        case 0x81: return operands(1) ? DeltaPairHint(st, kX, st->originX + o[0], o[0], true) : FR_ERR_OUTSIDE;
        case 0x82: return operands(1) ? DeltaPairHint(st, kY, st->originY + o[0], o[0], true) : FR_ERR_OUTSIDE;
        case 0x83: return DeltaPairHint(st, kX, st->curX, 0, true);
        case 0x84: return DeltaPairHint(st, kY, st->curY, 0, true);
        case 0x6A: return operands(1) ? TrioHint(st, kX, st->originX + o[0]) : FR_ERR_OUTSIDE;
        case 0x6B: return operands(1) ? TrioHint(st, kY, st->originY + o[0]) : FR_ERR_OUTSIDE;
        case 0x6C: return TrioHint(st, kX, st->curX);
        case 0x6D: return TrioHint(st, kY, st->curY);
        case 0x60:
            st->pending[kXStart] = st->pending[kXRef] = st->curPoint;
            return 0;
        case 0x61: return GroupEnd(st, kX);
        case 0x62:
            st->pending[kXRef] = st->curPoint;
            return 0;
        case 0x63:
            st->pending[kYStart] = st->pending[kYRef] = st->curPoint;
            return 0;
        case 0x64: return GroupEnd(st, kY);
        case 0x65:
            st->pending[kYRef] = st->curPoint;
            return 0;
        case 0x5F: return Mark(st, FR_PT_MARK100);
        case 0x70: return Mark(st, FR_PT_MARK_X);
        case 0x71: return Mark(st, FR_PT_MARK_Y);
        case 0x55: return NewElement(st);
        case 0x56: return SelectElement(st);
        case kOpNewLayer: {
            FR_LAYER_TABLE* t = st->layers;
            if (!t || !t->entries || t->count < 1 || t->count > t->capacity) return FR_ERR_NEW_LAYER;
            // The layer begins at the next point to be written. The contour before it may still be
            // open, and close_path corrects this index if it then removes that contour's last
            // point.
            t->entries[t->count++] = FR_LAYER{static_cast<std::uint16_t>(st->points->count), FR_COLOR_INFO{}};
            return 0;
        }
        case kOpLayerColour: case kOpLayerValue2: case kOpLayerValue3: case kOpLayerSecond: {
            if (!operands(1)) return FR_ERR_OUTSIDE;
            FR_LAYER* l = LastLayer(st);
            if (op == kOpLayerColour) {
                // Colour and value operations change the newest layer, so they need one in the
                // table. The colour is taken from the low 24 bits with red on top: 0x112233 gives
                // red 0x11, green 0x22 and blue 0x33.
                if (!l) return FR_ERR_LAYER_COLOUR;
                l->color.kind = 1;
                l->color.red = static_cast<std::uint8_t>(o[0] >> 16);
                l->color.green = static_cast<std::uint8_t>(o[0] >> 8);
                l->color.blue = static_cast<std::uint8_t>(o[0]);
            } else if (op == kOpLayerSecond) {
                if (!l) return FR_ERR_LAYER_VALUE;
                l->color.value2 = o[0];
            } else {
                if (!l) return op == kOpLayerValue2 ? FR_ERR_LAYER_VALUE2 : FR_ERR_LAYER_VALUE3;
                l->color.kind = op == kOpLayerValue2 ? 2 : 3;
                l->color.value1 = o[0];
            }
            return 0;
        }
        default: return FR_ERR_UNDEFINED;
    }
}

int ByteCommand(FR_INTERP_STATE* st) {
    const int code = st->code;
    return Execute(st, code, code & 0xF);
}

int SkipOperands(FR_INTERP_STATE* st, std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) {
        std::int64_t v;
        if (!ReadOne(st, v)) return FR_ERR_OUTSIDE;
    }
    return 0;
}

int SkipBytes(FR_INTERP_STATE* st, std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t b;
        if (!CmdByte(st, b)) return FR_ERR_OUTSIDE;
    }
    return 0;
}

// Translates a nibble code to the byte code of the same operation, so Execute needs no second set
// of cases. The tables are indexed by the code itself, so their order is part of the font format.
int NibbleOperation(int code) {
    static const int one[13] = {0x01, 0x03, 0x07, 0x08, 0x79, 0x7A, 0x7B, 0x7C, 0x72, 0x77, 0x78,
                                kOpAltVertical, kOpAltHorizontal};
    static const int two[32] = {0x73, 0x74, 0x75, 0x76, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x09,
                                0x04, 0x05, 0x55, 0x66, 0x67, 0x68, 0x69, 0x6E, 0x6F, 0x7D, 0x7E,
                                0x7F, 0x80, 0x81, 0x82, 0x83, 0x84, 0x40, 0x41, 0x4C, 0x4D};
    static const int three[0x33] = {0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x51, 0x52, 0x53,
                                    0x54, 0x6A, 0x6B, 0x6C, 0x6D, 0x56, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x70,
                                    0x71, 0x00, 0x00, 0x00, 0x00, 0x00, 0x5F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0x06, kOpNewLayer, kOpLayerColour, kOpUndefined, kOpUndefined, kOpUndefined,
                                    kOpUndefined, kOpUndefined, kOpUndefined, kOpLayerValue2, kOpLayerValue3,
                                    kOpLayerSecond};
    // Codes below 13 take one nibble, 0xD0 to 0xEF two, and those from 0xF00 three. 0xD1 becomes
    // 0x74 and 0xF27 becomes 0x06.
    if (code < 13) return one[code];
    if (code >= 0xD0 && code <= 0xEF) return two[code - 0xD0];
    if (code >= 0xF00 && code < 0xF00 + 0x33) return three[code - 0xF00];
    return kOpUndefined;
}

}  // namespace

// Fills out in stream order and stops at the first failed read. The caller's array must hold count
// values, and the rest of it is not written after a failure.
int read_num(FR_INTERP_STATE* st, int count, std::int64_t* out) {
    for (int i = 0; i < count; ++i)
        if (!ReadOne(st, out[i])) return FR_ERR_OUTSIDE;
    return 0;
}

// Each vector counts from the point before it. Room and range are checked for all three points
// before the pen moves, so a refused curve leaves the state untouched and never half a curve in
// the list.
int ci_bezier(FR_INTERP_STATE* st, std::int64_t dx1, std::int64_t dy1, std::int64_t dx2, std::int64_t dy2,
              std::int64_t dx3, std::int64_t dy3) {
    if (!HasRoom(st, 3)) return FR_ERR_CURVE_FULL;
    if (!Within(st->curX + dx1, st->curY + dy1) || !Within(st->curX + dx1 + dx2, st->curY + dy1 + dy2) ||
        !Within(st->curX + dx1 + dx2 + dx3, st->curY + dy1 + dy2 + dy3))
        return FR_ERR_OUTSIDE;
    const std::int64_t d[3][2] = {{dx1, dy1}, {dx2, dy2}, {dx3, dy3}};
    for (int i = 0; i < 3; ++i) {
        st->curX += d[i][0];
        st->curY += d[i][1];
        Append(st, i < 2 ? FR_PT_CONTROL : FR_PT_CURVE);
    }
    return 0;
}

// In the byte set the high nibble 2 starts with a vertical line and 3 with a horizontal one; the
// low nibble gives the number of lines less two.
int ci_poly_line(FR_INTERP_STATE* st) {
    return PolyLine(st, st->code & 0xF, (st->code >> 4) == 2);
}

void unclock_rect(FR_INTERP_STATE* st, std::int64_t dx, std::int64_t dy, std::int64_t height, std::int64_t width) {
    Rect(st, dx, dy, height, width, false);
}

void clock_rect(FR_INTERP_STATE* st, std::int64_t dx, std::int64_t dy, std::int64_t height, std::int64_t width) {
    Rect(st, dx, dy, height, width, true);
}

int ci_pair_hint(FR_INTERP_STATE* st, int axis, std::int64_t position) {
    return PairHint(st, axis ? kX : kY, position);
}

// The flag has the opposite sense of the inner function's: sameWidth set means no width changes
// are in the operand stream.
int ci_dd_pair_hint(FR_INTERP_STATE* st, int axis, std::int64_t position, std::int64_t gap, int sameWidth) {
    return DeltaPairHint(st, axis ? kX : kY, position, gap, !sameWidth);
}

int ci_trio_hint(FR_INTERP_STATE* st, int axis, std::int64_t position) {
    return TrioHint(st, axis ? kX : kY, position);
}

int ci_call_gryph_offset(FR_INTERP_STATE* st, std::uint32_t code, std::int64_t dx, std::int64_t dy) {
    return CallGlyph(st, code, dx, dy);
}

// Ends the open contour, marks its last point and completes wrapping groups. It may be called at
// any time: with no open contour, or one already closed, it does nothing.
int close_path(FR_INTERP_STATE* st) {
    FR_POINT_LIST* pl = st->points;
    const int start = st->contourStart;
    if (!pl || pl->count < 1 || start < 0 || start >= pl->count) return 0;
    int last = pl->count - 1;
    if (st->flags[last] & FR_PT_LAST) return 0;  // closed already
    if (last > start && st->x[last] == st->x[start] && st->y[last] == st->y[start]) {
        const std::int64_t oldCount = pl->count;
        // A last point lying on the start is dropped, and the start takes over its flags. The
        // start then tells whether the contour closes with a line or a curve; otherwise the
        // closing side is marked as a line.
        st->flags[start] = st->flags[last];
        --pl->count;
        --st->curPoint;
        FR_LAYER* layer = LastLayer(st);
        // A layer opened before this close points just behind the dropped point. With points 0 to
        // 4, where 4 repeats 0, a layer starting at 5 must now start at 4, or it would miss its
        // first point.
        if (layer && layer->firstPoint == oldCount) --layer->firstPoint;
        last = pl->count - 1;
    } else {
        st->flags[start] |= FR_PT_LINE;
    }
    st->flags[last] |= FR_PT_LAST;
    WrapGroup(st, kX, last);
    WrapGroup(st, kY, last);
    for (int& p : st->pending) p = -1;
    st->contourStart = -1;
    return 0;
}

int ci_high_0(FR_INTERP_STATE* st) {
    return st->code == 0x02 ? FR_ERR_UNDEFINED : ByteCommand(st);
}
int ci_high_4(FR_INTERP_STATE* st) { return ByteCommand(st); }
int ci_high_5(FR_INTERP_STATE* st) { return ByteCommand(st); }
int ci_high_6(FR_INTERP_STATE* st) { return ByteCommand(st); }
int ci_high_7(FR_INTERP_STATE* st) { return ByteCommand(st); }
int ci_high_8(FR_INTERP_STATE* st) { return st->code >= 0x85 ? FR_ERR_UNDEFINED : ByteCommand(st); }
int ci_undef_com(FR_INTERP_STATE*) { return FR_ERR_UNDEFINED; }

// These codes draw nothing. The operands named by the low nibble are still decoded, because the
// next operation would otherwise start reading at the wrong number.
int ci_high_A_and_B(FR_INTERP_STATE* st) {
    return SkipOperands(st, st->code & 0xF);
}

// The length includes the code and the length byte, both already read, so a length of 5 skips
// three more bytes.
int ci_high_C(FR_INTERP_STATE* st) {
    std::uint32_t length;
    if (!CmdByte(st, length)) return FR_ERR_OUTSIDE;
    return length > 2 ? SkipBytes(st, length - 2) : 0;
}

int ci_high_D(FR_INTERP_STATE* st) {
    std::uint32_t n;
    if (!CmdByte(st, n)) return FR_ERR_OUTSIDE;
    return SkipOperands(st, n);
}

// Skips in both streams: n operands, and the command bytes left after the three of code, count and
// length.
int ci_high_E_and_F(FR_INTERP_STATE* st) {
    std::uint32_t n, length;
    if (!CmdByte(st, n) || !CmdByte(st, length)) return FR_ERR_OUTSIDE;
    const int r = SkipOperands(st, n);
    return r < 0 ? r : (length > 3 ? SkipBytes(st, length - 3) : 0);
}

// Indexed by the high nibble of the byte code, so it needs all 16 entries in this order.
int (*const np_high_nibble_func[16])(FR_INTERP_STATE*) = {
    ci_high_0, ci_undef_com,    ci_poly_line,    ci_poly_line, ci_high_4, ci_high_5,       ci_high_6,       ci_high_7,
    ci_high_8, ci_undef_com,    ci_high_A_and_B, ci_high_A_and_B, ci_high_C, ci_high_D, ci_high_E_and_F, ci_high_E_and_F};

namespace {

// Runs until an operation fails or clears run. A glyph call comes back into this function through
// frr_get_gryph_data, and CallGlyph sets run again afterwards so that the outer loop goes on.
int RunStreams(FR_INTERP_STATE* st) {
    st->run = 1;
    int r = 0;
    if (st->ctx->version < 4) {
        do {
            std::uint32_t b;
            if (!CmdByte(st, b)) return FR_ERR_OUTSIDE;
            st->code = static_cast<std::uint16_t>(b);
            r = np_high_nibble_func[b >> 4](st);
        } while (r >= 0 && st->run);
        return r;
    }
    do {
        std::uint32_t c, v, e;
        if (!CmdNibble(st, c)) return FR_ERR_OUTSIDE;
        // The code grows nibble by nibble: 13 and 14 ask for a second one, 15 for a third. The
        // test for 240 after the second nibble is true only when the first was 15.
        if (c >= 13) {
            if (!CmdNibble(st, v)) return FR_ERR_OUTSIDE;
            c = c * 16 + v;
            if (c >= 240) {
                if (!CmdNibble(st, e)) return FR_ERR_OUTSIDE;
                c = c * 16 + e;
            }
        }
        st->code = static_cast<std::uint16_t>(c);
        const int op = NibbleOperation(static_cast<int>(c));
        if (op == kOpUndefined) return FR_ERR_UNDEFINED;
        int low = 0;
        // A byte code holds the line count in its low nibble; here it follows as a separate nibble
        // in the command stream.
        if (op == kOpAltVertical || op == kOpAltHorizontal) {
            std::uint32_t k;
            if (!CmdNibble(st, k)) return FR_ERR_OUTSIDE;
            low = static_cast<int>(k);
        }
        r = Execute(st, op, low);
    } while (r >= 0 && st->run);
    return r;
}

}  // namespace

// Also the entry for called glyphs. The read counter is in the context, so a called glyph spends
// from the same budget as its caller, and once the budget is exceeded each level reports the same
// error.
int frr_get_gryph_data(FR_INTERP_STATE* st) {
    const int r = RunStreams(st);
    // A read refused for the budget ends the character as work run out, not
    // as a stream that leaves the font.
    return r < 0 && st->ctx->streamReads > kReadBudget ? FR_ERR_WORK : r;
}

}  // namespace ngxcore
