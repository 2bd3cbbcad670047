/*
 * Moves a glyph's points from font to device coordinates along one axis, fitting stems, blue zones
 * and the character width to whole pixels. trans_path picks the route from the scale and the cross
 * term. On the hinted small route it scales the range and zones, then for each element builds a
 * table of source and target coordinates, sorts it, repairs its order and interpolates the points
 * between its entries. All steps share one FR_TRANS_WORK, and several read what the step before
 * left in it, so their order matters. Coordinates and scales are 16.16 fixed point, with 0x10000
 * as one pixel or unit.
 */
#include "rasteriser/FrHint.h"

#include <algorithm>
#include <cstdlib>

namespace ngxcore {

namespace {

std::int64_t Abs(std::int64_t v) {
    return v < 0 ? -v : v;
}

// The element number starts at bit 16 and has no upper mask here, whereas StemElement keeps 8
// bits, so a stem can name elements 0 to 255.
int ElementOf(std::int64_t flags) {
    return static_cast<int>(flags >> 16);
}

int StemElement(const FR_STEM& s) {
    return static_cast<int>((s.flags >> 16) & 0xFF);
}

// Bit 2 marks a stem edge and the pair number sits above bit 16, so pair 3 gives 0x30002. The two
// edges of a stem share the number, which lets fr_trans_ctt_chk move them together.
std::int64_t PairFlags(int pair) {
    return 2 | (std::int64_t(pair) << 16);
}

void Add(FR_TRANS_WORK* w, FR_CTT_ENTRY* table, int* position, std::int64_t source, std::int64_t target,
         std::int64_t flags) {
    // Entries beyond the limit are dropped silently, and the last two slots stay unused: a
    // capacity of 10 holds 8 entries.
    if (*position >= w->cttCapacity - 2) return;
    table[(*position)++] = FR_CTT_ENTRY{source, target, flags, 0};
}

std::int64_t PairKey(const FR_CTT_ENTRY& e) {
    // Stem pairs are numbered from 1 upward, so 0 stands for an entry that belongs to no stem.
    return (e.flags & 2) ? (e.flags >> 16) : 0;
}

// An entry is pinned when it, or another entry at the same source, comes from a blue zone (1), the
// axis range (4) or the character width (8).
bool Fixed(const FR_CTT_ENTRY* t, int n, int k) {
    for (int j = 0; j < n; ++j)
        if (t[j].source == t[k].source && (t[j].flags & (1 | 4 | 8))) return true;
    return false;
}

// Finds the device coordinate of c by walking the table from entry k.
std::int64_t Walk(FR_TRANS_WORK* w, std::int64_t c, int k, bool cache) {
    FR_CTT_ENTRY* t = w->ctt;
    const int n = w->cttCount;
    int previous = -1;
    for (int j = k; j < n; ++j) {
        if (t[j].source == c) return t[j].target;
        if (t[j].source > c) {
            if (previous < 0) return t[j].target + FrP(w->scale, c - t[j].source);
            const FR_CTT_ENTRY& p = t[previous];
            std::int64_t slope;
            // The slope belongs to the segment ending at entry j, whose lower end is entry j - 1.
            // It can be reused for later points as long as neither end moves, so cached walks must
            // come after fr_trans_ctt_chk.
            if (cache && (t[j].flags & 0x10)) {
                slope = t[j].slope;
            } else {
                // Whole units are used as divisor; entries less than one unit apart get slope 0
                // instead of a division by zero.
                const std::int64_t units = (t[j].source - p.source) >> 16;
                slope = units ? (t[j].target - p.target) / units : 0;
                if (cache) {
                    t[j].slope = slope;
                    t[j].flags |= 0x10;
                }
            }
            return p.target + FrP(slope, c - p.source);
        }
        previous = j;
    }
    const FR_CTT_ENTRY& last = t[n - 1];
    return last.target + FrP(w->scale, c - last.source);
}

// Gives each of eight bands of 128 units the index where a walk may start. The loop runs downward
// so that the lowest entry of a band wins, and k - 1 includes the lower end of the segment.
// Sources 0, 100, 300 and 700 put 0, 1 and 2 in bands 0, 2 and 5.
void FillBuckets(FR_TRANS_WORK* w) {
    for (int& b : w->bucket) b = 0;
    for (int k = w->cttCount - 1; k >= 1; --k) {
        const std::int64_t band = w->ctt[k].source >> 23;
        if (band >= 0 && band < 8) w->bucket[band] = k - 1;
    }
    for (int b = 1; b < 8; ++b)
        if (w->bucket[b] == 0) w->bucket[b] = w->bucket[b - 1];
}

}  // namespace

std::int64_t fr_mul_1616_1616(std::int64_t v, std::int64_t s) {
    // Multiplies by parts to keep the intermediate products small. For 1.5 times 2.5 the terms are
    // 2.5, 0.5 * 2 = 1 and 0.5 * 0.5 = 0.25, together 3.75. The arithmetic shift and the mask
    // split negative values consistently, with a fraction that is never negative.
    return (v >> 16) * s + (v & 0xFFFF) * (s >> 16) + (((v & 0xFFFF) * (s & 0xFFFF)) >> 16);
}

int fr_trans_bbox_scale(FR_TRANS_WORK* w) {
    if (!w->range) return 0;
    w->range->deviceMin = FrP(w->scale, w->range->fontMin) + w->translation;
    w->range->deviceMax = FrP(w->scale, w->range->fontMax) + w->translation;
    return 0;
}

// Shifts the whole glyph by less than a pixel so that its lower bound (align 1), its upper bound
// (align 3) or its centre falls on the grid. Blue zones switch this off, since they do their own
// alignment.
int fr_trans_gridf(FR_TRANS_WORK* w) {
    if (!(w->switches & FR_HS_GRID) || w->align == 0 || w->blueCount != 0 || !w->range) return 0;
    FR_AXIS_RANGE& r = *w->range;
    std::int64_t d;
    if (w->align == 1) {
        d = FrR(r.deviceMin) - r.deviceMin;
    } else if (w->align == 3) {
        d = FrR(r.deviceMax) - r.deviceMax;
    } else {
        const std::int64_t c = (r.deviceMin + r.deviceMax) / 2;
        // The centre may go to the middle of a pixel or to a pixel boundary, whichever is nearer:
        // 3.4 moves by 0.1 to 3.5 rather than by 0.4 to 3. A tie goes to the boundary.
        const std::int64_t d1 = (c & ~std::int64_t(0xFFFF)) + 0x8000 - c;
        const std::int64_t d2 = FrR(c) - c;
        d = Abs(d1) < Abs(d2) ? d1 : d2;
    }
    // The shift goes into the shared translation so that zones, stems and points computed later
    // follow it.
    w->translation += d;
    r.deviceMin += d;
    r.deviceMax += d;
    return 0;
}

// Has to come after fr_trans_gridf, which measures its shift from the unrounded bounds.
int fr_trans_bbox_round(FR_TRANS_WORK* w) {
    if (!w->range) return 0;
    w->range->deviceMin = FrR(w->range->deviceMin);
    w->range->deviceMax = FrR(w->range->deviceMax);
    return 0;
}

int fr_trans_bluev(FR_TRANS_WORK* w) {
    for (int i = 0; i < w->blueCount; ++i) {
        FR_BLUE_ZONE& z = w->blue[i];
        z.fittedBottom = FrR(FrP(w->scale, z.bottom) + w->translation);
        // The height is rounded on its own and added to the fitted bottom, so it does not depend
        // on where the zone lies. A bottom at 10.4 with height 1.3 gives 10 and 11, although the
        // top itself at 11.7 would round to 12. FR_HS_ZONE_FLAT collapses the zone to its bottom.
        z.fittedTop = (w->switches & FR_HS_ZONE_FLAT) ? z.fittedBottom
                                                      : z.fittedBottom + FrR(FrP(w->scale, z.top - z.bottom));
    }
    return 0;
}

// Finds out which zone edges the element really uses. A set bit means unused: 1 for the bottom,
// 0x10 for the top. An on-curve point on an edge clears that edge's bit, and one strictly inside
// clears both. The flags are overwritten on each call, so they hold for the last element checked.
int fr_trans_bluev_check_block(FR_TRANS_WORK* w, int element) {
    for (int i = 0; i < w->blueCount; ++i) {
        FR_BLUE_ZONE& z = w->blue[i];
        z.flags = 0x11;
        for (int p = 0; p < w->pointCount && (z.flags & 0x11); ++p) {
            const std::int64_t f = w->flags[p];
            if (ElementOf(f) != element || (f & 7) == FR_PT_CONTROL || (f & FR_PT_MARK100)) continue;
            const std::int64_t c = w->primary[p];
            if (c == z.bottom) z.flags &= ~1;
            if (c == z.top) z.flags &= ~0x10;
            if (c > z.bottom && c < z.top) z.flags &= ~0x11;
        }
    }
    return 0;
}

namespace {

// Fits the two edges of the character width. A cwWidth of 0 means there is none, a negative one is
// replaced by the scaled and rounded distance, and a positive one is used as the device width
// directly.
void CharWidth(FR_TRANS_WORK* w, bool exact) {
    std::int64_t width = w->cwWidth;
    if (width == 0) return;
    auto map = [&](std::int64_t v) { return exact ? fr_mul_1616_1616(v, w->scale) : FrP(w->scale, v); };
    if (width < 0) width = FrR(map(w->cwEnd - w->cwStart));
    const std::int64_t a = map(w->cwStart) + w->translation, b = map(w->cwEnd) + w->translation;
    // The edge nearer to the grid is rounded and the other placed at the full width from it. Edges
    // at 2.1 and 7.4 with width 5 become 2 and 7; a tie anchors the end.
    if (Abs(a - FrR(a)) < Abs(b - FrR(b))) {
        w->cwFitStart = FrR(a);
        w->cwFitEnd = FrR(a) + width;
    } else {
        w->cwFitEnd = FrR(b);
        w->cwFitStart = FrR(b) - width;
    }
}

// As with the zones, a set bit means untouched: 1 for the start and 2 for the end. A negative
// element accepts points of all elements.
void CharWidthTouch(FR_TRANS_WORK* w, int element) {
    w->cwTouch = 3;
    for (int p = 0; p < w->pointCount; ++p) {
        const std::int64_t f = w->flags[p];
        if ((element >= 0 && ElementOf(f) != element) || (f & 7) == FR_PT_CONTROL) continue;
        if (w->primary[p] == w->cwStart) w->cwTouch &= ~1;
        if (w->primary[p] == w->cwEnd) w->cwTouch &= ~2;
    }
}

// Reads the results of CharWidth and CharWidthTouch, so both must have run. Edges without a point
// on them get no entry and cannot bend the interpolation.
void AddWidthEntries(FR_TRANS_WORK* w, int* position) {
    if (w->cwWidth == 0) return;
    if (!(w->cwTouch & 1)) Add(w, w->ctt, position, w->cwStart, w->cwFitStart, 8);
    if (!(w->cwTouch & 2)) Add(w, w->ctt, position, w->cwEnd, w->cwFitEnd, 8);
}

}  // namespace

int fr_trans_charw_small(FR_TRANS_WORK* w) {
    CharWidth(w, false);
    return 0;
}

int fr_trans_charw_large(FR_TRANS_WORK* w) {
    CharWidth(w, true);
    return 0;
}

int fr_trans_charw_check_block(FR_TRANS_WORK* w, int element) {
    CharWidthTouch(w, element);
    return 0;
}

int fr_trans_charw_check(FR_TRANS_WORK* w) {
    CharWidthTouch(w, -1);
    return 0;
}

// Marks which stem edges are tied to something else and, where it is known, their given position.
// It needs fitted zones and width and the current zone flags. The building functions read the
// results: fr_trans_lw_single places a tied edge by its own coordinate, and runs containing one
// are split up.
int fr_trans_lw_check(FR_TRANS_WORK* w) {
    FR_STEM* s = w->stems;
    const int n = w->stemCount;
    if (w->cwWidth != 0) {
        for (int i = 0; i < n; ++i) {
            if (s[i].low == w->cwStart || s[i].low == w->cwEnd) {
                s[i].workFlags |= FR_LW_LOW_TIED | FR_LW_LOW_GIVEN;
                s[i].fittedLow = s[i].low == w->cwStart ? w->cwFitStart : w->cwFitEnd;
            }
            if (s[i].high == w->cwStart || s[i].high == w->cwEnd) {
                s[i].workFlags |= FR_LW_HIGH_TIED | FR_LW_HIGH_GIVEN;
                s[i].fittedHigh = s[i].high == w->cwStart ? w->cwFitStart : w->cwFitEnd;
            }
        }
    }
    for (int i = 0; i < n && w->blueCount > 0; ++i) {
        for (int z = 0; z < w->blueCount; ++z) {
            const FR_BLUE_ZONE& b = w->blue[z];
            // A stem whose low edge lies inside a zone is tied, but it gets a position just when
            // the zone has collapsed to one height; otherwise its own scaled coordinate is
            // rounded.
            if ((b.flags & 0x11) == 0 && s[i].low > b.bottom && s[i].low < b.top) {
                s[i].workFlags |= FR_LW_LOW_TIED;
                if (b.fittedBottom == b.fittedTop) {
                    s[i].workFlags |= FR_LW_LOW_GIVEN;
                    s[i].fittedLow = b.fittedBottom;
                }
            }
        }
        // Runs after the loop above, and after the width edges, so an exact hit on a zone edge
        // overrides the position they gave.
        for (int z = 0; z < w->blueCount; ++z) {
            const FR_BLUE_ZONE& b = w->blue[z];
            const bool bottomUsed = !(b.flags & 1), topUsed = !(b.flags & 0x10);
            if (bottomUsed && s[i].low == b.bottom) {
                s[i].workFlags |= FR_LW_LOW_TIED | FR_LW_LOW_GIVEN;
                s[i].fittedLow = b.fittedBottom;
            } else if (topUsed && s[i].low == b.top) {
                s[i].workFlags |= FR_LW_LOW_TIED | FR_LW_LOW_GIVEN;
                s[i].fittedLow = b.fittedTop;
            }
            if (bottomUsed && s[i].high == b.bottom) {
                s[i].workFlags |= FR_LW_HIGH_TIED | FR_LW_HIGH_GIVEN;
                s[i].fittedHigh = b.fittedBottom;
            } else if (topUsed && s[i].high == b.top) {
                s[i].workFlags |= FR_LW_HIGH_TIED | FR_LW_HIGH_GIVEN;
                s[i].fittedHigh = b.fittedTop;
            }
        }
    }
    int element = 0;
    for (int i = 0; i < n; ++i) {
        if (StemElement(s[i]) != element) {
            ++element;
            continue;
        }
        for (int j = i + 1; j < n; ++j) {
            if (StemElement(s[j]) != element) continue;
            // Stems that share a coordinate are both tied there. Each then rounds that same
            // coordinate instead of deriving it from its own width, and the two agree.
            if (s[i].low == s[j].low) s[i].workFlags |= FR_LW_LOW_TIED, s[j].workFlags |= FR_LW_LOW_TIED;
            if (s[i].low == s[j].high) s[i].workFlags |= FR_LW_LOW_TIED, s[j].workFlags |= FR_LW_HIGH_TIED;
            if (s[i].high == s[j].low) s[i].workFlags |= FR_LW_HIGH_TIED, s[j].workFlags |= FR_LW_LOW_TIED;
            if (s[i].high == s[j].high) s[i].workFlags |= FR_LW_HIGH_TIED, s[j].workFlags |= FR_LW_HIGH_TIED;
        }
    }
    for (int i = 0; i < n;) {
        // The low 16 bits hold the run length, unless FR_STEM_TRIO makes it three. Lengths below 2
        // or reaching past the last stem are not treated as runs.
        const int length = (s[i].workFlags & FR_STEM_TRIO) ? 3 : static_cast<int>(s[i].workFlags & 0xFFFF);
        if (length < 2 || i + length > n) {
            ++i;
            continue;
        }
        bool tied = false;
        for (int k = i; k < i + length; ++k) tied |= (s[k].workFlags & (FR_LW_LOW_TIED | FR_LW_HIGH_TIED)) != 0;
        // The run functions space stems without looking at the tied flags, so one tied edge turns
        // the whole run into singles, with length 1 and no trio flag.
        if (tied)
            for (int k = i; k < i + length; ++k) s[k].workFlags = (s[k].workFlags & ~(0xFFFFLL | FR_STEM_TRIO)) | 1;
        i += length;
    }
    return 0;
}

// Adds two entries for one stem, which is at least a pixel wide unless both edges are tied. In
// that case each edge is rounded alone and the scaled width plays no part. With one edge tied, the
// other follows at the rounded width.
int fr_trans_lw_single(FR_TRANS_WORK* w, FR_STEM* stem, FR_CTT_ENTRY* table, int* position) {
    const std::int64_t width = std::max<std::int64_t>(FrR(stem->scaledWidth), 0x10000);
    const std::int64_t f = stem->workFlags;
    const bool lowTied = f & FR_LW_LOW_TIED, highTied = f & FR_LW_HIGH_TIED;
    auto lowEdge = [&] { return FrR((f & FR_LW_LOW_GIVEN) ? stem->fittedLow : FrP(w->scale, stem->low) + w->translation); };
    auto highEdge = [&] {
        return FrR((f & FR_LW_HIGH_GIVEN) ? stem->fittedHigh : FrP(w->scale, stem->high) + w->translation);
    };
    std::int64_t low, high;
    if (lowTied && highTied) {
        low = lowEdge();
        high = highEdge();
    } else if (lowTied) {
        low = lowEdge();
        high = low + width;
    } else if (highTied) {
        high = highEdge();
        low = high - width;
    } else {
        const std::int64_t a = FrP(w->scale, stem->low) + w->translation;
        const std::int64_t b = FrP(w->scale, stem->high) + w->translation;
        // A free stem is anchored at the edge with the smaller rounding error. Edges at 3.2 and
        // 4.9 with width 2 give 5 for the high edge, then 3 for the low one.
        if (Abs(a - FrR(a)) < Abs(b - FrR(b))) {
            low = FrR(a);
            high = low + width;
        } else {
            high = FrR(b);
            low = high - width;
        }
    }
    // Taken before the first Add moves the position. A stem uses one number but two slots, so
    // numbers of later stems cannot collide with it.
    const int pair = *position + 1;
    Add(w, table, position, stem->low, low, PairFlags(pair));
    Add(w, table, position, stem->high, high, PairFlags(pair));
    return 0;
}

// Keeps three stems symmetrical: equal outer widths and equal gaps go in, and the same come out.
// Stems that do not meet this are fitted singly.
int fr_trans_lw_3pair(FR_TRANS_WORK* w, FR_STEM* s, FR_CTT_ENTRY* table, int* position) {
    if (s[0].width != s[2].width || (s[1].low - s[0].high) != (s[2].low - s[1].high)) {
        for (int k = 0; k < 3; ++k) fr_trans_lw_single(w, &s[k], table, position);
        return 0;
    }
    const std::int64_t px = 0x10000;
    const std::int64_t wa = FrR(s[0].scaledWidth), wb = FrR(s[1].scaledWidth);
    const std::int64_t span = FrR(FrP(w->scale, s[2].high) - FrP(w->scale, s[0].low));
    // Half of what the rounded widths leave of the rounded span. A span of 9 with outer widths 2
    // and middle width 1 leaves a gap of 2, and edges at 0, 2, 4, 5, 7 and 9 from the first.
    std::int64_t gap = (span - wb - 2 * wa) >> 1;
    std::int64_t g = std::max(wa, px), f = std::max(wb, px);
    // With no gap left, the stems would merge, so two pixels are taken from the widths, one from
    // each outer stem or both from the middle, and each gap gets one. The total stays the same: 2,
    // 4, 2 becomes 2, 1, 2, 1, 2. Stems too thin to give anything up keep touching.
    if (gap == 0) {
        if (g > f) {
            if (g <= 2 * px) {
                if (f > 3 * px) f -= 2 * px, gap = px;
            } else {
                g -= px, gap = px;
            }
        } else if (f <= 3 * px) {
            if (g > 2 * px) g -= px, gap = px;
        } else {
            f -= 2 * px, gap = px;
        }
    }
    // Just this edge is rounded from its position; the others follow as sums, which preserves the
    // symmetry.
    const std::int64_t t = FrR(FrP(w->scale, s[0].low) + w->translation);
    const int pair = *position + 1;
    Add(w, table, position, s[0].low, t, PairFlags(pair));
    Add(w, table, position, s[0].high, t + g, PairFlags(pair));
    Add(w, table, position, s[1].low, t + g + gap, PairFlags(pair + 1));
    Add(w, table, position, s[1].high, t + g + gap + f, PairFlags(pair + 1));
    Add(w, table, position, s[2].low, t + g + gap + f + gap, PairFlags(pair + 2));
    Add(w, table, position, s[2].high, t + 2 * g + 2 * gap + f, PairFlags(pair + 2));
    return 0;
}

void sort_wtable_lw_index(FR_RUN_ENTRY* table, int count) {
    std::stable_sort(table, table + count,
                     [](const FR_RUN_ENTRY& a, const FR_RUN_ENTRY& b) { return a.index < b.index; });
}

// Fits a run of stems by rounding widths and gaps separately, then spreading the difference from
// the rounded total span. Runs longer than the scratch table are fitted singly.
int fr_trans_lw_pair(FR_TRANS_WORK* w, FR_STEM* s, int n, FR_CTT_ENTRY* table, int* position) {
    if (n < 2 || n > w->runCount) {
        for (int k = 0; k < n; ++k) fr_trans_lw_single(w, &s[k], table, position);
        return 0;
    }
    const std::int64_t px = 0x10000;
    FR_RUN_ENTRY* r = w->run;
    std::int64_t sumGaps = 0, sumWidths = 0;
    for (int k = 0; k < n; ++k) {
        r[k].scaledWidth = s[k].scaledWidth;
        r[k].roundedWidth = FrR(s[k].scaledWidth);
        // Keeps thin stems visible; the extra pixel shows up in d and may be taken back from a
        // gap.
        if (r[k].roundedWidth == 0) r[k].roundedWidth = px;
        r[k].scaledGap = k ? FrP(w->scale, s[k].low - s[k - 1].high) : 0;
        r[k].roundedGap = FrR(r[k].scaledGap);
        r[k].index = k;
        sumGaps += r[k].roundedGap;
        sumWidths += r[k].roundedWidth;
    }
    // Whole pixels missing (positive) or in excess (negative). Two stems of 1.4 with a gap of 1.4
    // round to 1 + 1 + 1 = 3, but the span of 4.2 rounds to 4, so d is 1.
    const std::int64_t d =
        (FrR(FrP(w->scale, s[n - 1].high) - FrP(w->scale, s[0].low)) - sumGaps - sumWidths) / px;
    bool done = false;
    const int m = n / 2;
    // True when the fraction is below a quarter pixel: 2.2 passes, 2.25 does not.
    auto quarterClear = [](std::int64_t v) { return (v & 0xC000) == 0; };
    // A difference of one pixel is first offered to the middle of the run, to keep it symmetrical:
    // the middle stem when n is odd, the gap between the two middle stems when n is even.
    if (d == -1) {
        if (n % 2 == 1) {
            const bool narrowGap = r[m].roundedGap < 2 * px || (m + 1 < n && r[m + 1].roundedGap < 2 * px);
            if (r[m].roundedWidth != px && narrowGap && quarterClear(r[m].scaledWidth)) {
                r[m].roundedWidth -= px;
                done = true;
            }
        } else if (quarterClear(r[m].scaledGap)) {
            r[m].roundedGap -= px;
            done = true;
        }
    } else if (d == 1) {
        if (n % 2 == 1) {
            if (m > 0 && m + 1 < n && r[m].roundedWidth < r[m - 1].roundedWidth &&
                r[m].roundedWidth < r[m + 1].roundedWidth && quarterClear(r[m].scaledWidth)) {
                r[m].roundedWidth += px;
                done = true;
            }
        } else if (quarterClear(r[m].scaledGap)) {
            r[m].roundedGap += px;
            done = true;
        }
    }
    if (!done && d != 0) {
        // Puts the gaps with the largest rounding error in the needed direction first: those
        // rounded up most when pixels must go, those rounded down most when pixels are missing.
        // Entry 0 is left out because it has no gap before it.
        if (d < 0)
            std::stable_sort(r + 1, r + n, [](const FR_RUN_ENTRY& a, const FR_RUN_ENTRY& b) {
                return a.scaledGap - a.roundedGap < b.scaledGap - b.roundedGap;
            });
        else
            std::stable_sort(r + 1, r + n, [](const FR_RUN_ENTRY& a, const FR_RUN_ENTRY& b) {
                return a.roundedGap - a.scaledGap < b.roundedGap - b.scaledGap;
            });
        // A gap changes by one pixel at most, so a difference larger than n - 1 is not fully
        // absorbed.
        const std::int64_t k = std::min<std::int64_t>(Abs(d), n - 1);
        for (int i = 1; i <= k; ++i) r[i].roundedGap += d < 0 ? -px : px;
        // The loop below matches r[k] with s[k], so the original order has to be restored.
        sort_wtable_lw_index(r, n);
    }
    // Continuing the example of two stems, the gap grows from 1 to 2 and the edges land at t, t +
    // 1, t + 3 and t + 4.
    std::int64_t t = FrR(FrP(w->scale, s[0].low) + w->translation);
    const int pair = *position + 1;
    for (int k = 0; k < n; ++k) {
        Add(w, table, position, s[k].low, t, PairFlags(pair + k));
        Add(w, table, position, s[k].high, t + r[k].roundedWidth, PairFlags(pair + k));
        t += r[k].roundedWidth + (k + 1 < n ? r[k + 1].roundedGap : 0);
    }
    return 0;
}

// Sorts by source and makes entries with equal sources agree, so that one coordinate cannot have
// two targets.
void sort_cttable(FR_CTT_ENTRY* t, int n) {
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (t[j].source < t[i].source) {
                std::swap(t[i], t[j]);
            } else if (t[j].source == t[i].source) {
                // The character width wins over a blue zone, and that over a stem edge. The loser
                // takes the winner's flags as well, so a stem edge on a zone becomes pinned and
                // loses its pair number. Range entries yield to all three.
                for (std::int64_t bit : {8, 1, 2}) {
                    if (t[i].flags & bit) {
                        t[j].target = t[i].target;
                        t[j].flags = t[i].flags;
                        goto unified;
                    }
                    if (t[j].flags & bit) {
                        t[i].target = t[j].target;
                        t[i].flags = t[j].flags;
                        goto unified;
                    }
                }
                t[i].target = t[j].target;
            unified:;
            }
        }
    }
}

int fr_trans_ctt_make_small(FR_TRANS_WORK* w, int element) {
    // The table stays as it was; when it is empty, fr_trans_coord_small scales the points plainly.
    if (!(w->switches & FR_HS_STEM)) return 0;
    int pos = w->cttCount;
    fr_trans_bluev_check_block(w, element);
    for (int i = 0; i < w->blueCount; ++i) {
        const FR_BLUE_ZONE& z = w->blue[i];
        if (!(z.flags & 1)) Add(w, w->ctt, &pos, z.bottom, z.fittedBottom, 1);
        if (!(z.flags & 0x10)) Add(w, w->ctt, &pos, z.top, z.fittedTop, 1);
    }
    // trans_path takes the range off the work before it gets here, so these bounds are added just
    // for callers that leave it set.
    if (w->range) {
        Add(w, w->ctt, &pos, w->range->fontMin, w->range->deviceMin, 4);
        Add(w, w->ctt, &pos, w->range->fontMax, w->range->deviceMax, 4);
    }
    fr_trans_charw_check_block(w, element);
    AddWidthEntries(w, &pos);
    // Needs the zone flags and fitted positions from above, and must precede the loop below
    // because it may split runs.
    fr_trans_lw_check(w);
    for (int i = 0; i < w->stemCount;) {
        FR_STEM* s = &w->stems[i];
        if (StemElement(*s) != element) {
            ++i;
            continue;
        }
        const std::int64_t kind = s->workFlags & 0xFFFF;
        // Runs are taken whole, so the stems of a run must lie next to each other. One that would
        // reach past the last stem is fitted singly.
        if ((s->workFlags & FR_STEM_TRIO) && i + 3 <= w->stemCount) {
            fr_trans_lw_3pair(w, s, w->ctt, &pos);
            i += 3;
        } else if (kind >= 2 && i + kind <= w->stemCount) {
            fr_trans_lw_pair(w, s, static_cast<int>(kind), w->ctt, &pos);
            i += static_cast<int>(kind);
        } else {
            fr_trans_lw_single(w, s, w->ctt, &pos);
            ++i;
        }
    }
    sort_cttable(w->ctt, pos);
    w->cttCount = pos;
    return 0;
}

// At large scales the character width is the sole hint added. Entries already counted in cttCount
// are kept and sorted together with it.
int fr_trans_ctt_make_large(FR_TRANS_WORK* w) {
    int pos = w->cttCount;
    fr_trans_charw_check(w);
    AddWidthEntries(w, &pos);
    sort_cttable(w->ctt, pos);
    w->cttCount = pos;
    return 0;
}

// Walks the sorted table upward and, where a target falls below the one before, closes the overlap
// by moving an edge that is not pinned. The partner edge moves along where there is room, so the
// stem keeps its width.
int fr_trans_ctt_chk(FR_TRANS_WORK* w) {
    FR_CTT_ENTRY* t = w->ctt;
    const int n = w->cttCount;
    auto partner = [&](int k) {
        for (int j = 0; j < n; ++j)
            if (j != k && PairKey(t[j]) == PairKey(t[k])) return j;
        return k;
    };
    for (int i = 0; i + 1 < n; ++i) {
        if (t[i + 1].target >= t[i].target) continue;
        const std::int64_t a = t[i].target - t[i + 1].target;
        bool f1 = Fixed(t, n, i), f2 = Fixed(t, n, i + 1);
        int g = i, h = i + 1;
        // Without a pin of its own, an edge is still held if its partner is pinned, since moving
        // it would change the stem's width. Where no partner exists, partner returns the entry
        // itself.
        if (!f1) {
            g = partner(i);
            f1 = g != i && Fixed(t, n, g);
        }
        if (!f2) {
            h = partner(i + 1);
            f2 = h != i + 1 && Fixed(t, n, h);
        }
        // A partner that is the entry itself moves once, not twice.
        auto lower = [&](int k) {
            t[i].target -= a;
            if (k != i) t[k].target -= a;
        };
        auto raise = [&](int k) {
            t[i + 1].target += a;
            if (k != i + 1) t[k].target += a;
        };
        // The stem below has room under it and moves down whole: edges at 5 and 8 before a target
        // of 7 become 4 and 7 if the entry beneath is at 4 or less.
        if (g < i && g > 0 && !f1 && t[g].target - a >= t[g - 1].target) {
            t[i].target = t[i + 1].target;
            t[g].target -= a;
        } else if (h <= i && !f2 && h + 1 < n && t[h].target + a <= t[h + 1].target) {
            raise(h);
        } else if (g >= i && !f1) {
            lower(g);
        } else if (h > i && !f2) {
            raise(h);
        } else if (g == 0 && !f1) {
            lower(g);
        } else if (!f1 && g > 0 && g < i && t[g].target - a < t[g - 1].target) {
            t[i].target -= a;
            t[g].target = t[g - 1].target;
        } else if (f1 && !f2 && h + 1 < n && t[h].target + a > t[h + 1].target) {
            t[i + 1].target += a;
            t[h].target = t[h + 1].target;
        } else {
            // Neither side can move freely, so the lower entry alone is brought down to the target
            // of the next.
            t[i].target -= a;
        }
    }
    return 0;
}

int fr_trans_coord_small(FR_TRANS_WORK* w, int element) {
    // For four entries or fewer a walk from the start is short enough.
    const bool buckets = w->cttCount > 4;
    if (buckets) FillBuckets(w);
    for (int p = 0; p < w->pointCount; ++p) {
        const std::int64_t f = w->flags[p];
        if (ElementOf(f) != element) continue;
        const std::int64_t c = w->primary[p];
        if (w->cttCount == 0) {
            w->device[p] = FrP(w->scale, c) + w->translation;
        } else if (f & FR_PT_MARK100) {
            get_trg_by_ctt_small_bv_ignore(&w->device[p], c, w->ctt, w->cttCount, w->scale, w->translation);
        } else {
            int k = 0;
            if (buckets) {
                const std::int64_t band = c >> 23;
                // Coordinates outside the eight bands, negative ones included, start at entry 0.
                k = (band >= 0 && band < 8) ? w->bucket[band] : 0;
            }
            w->device[p] = k < w->cttCount ? Walk(w, c, k, true) : FrP(w->scale, c) + w->translation;
        }
    }
    return 0;
}

int fr_trans_coord_large(FR_TRANS_WORK* w) {
    for (int p = 0; p < w->pointCount; ++p) {
        const std::int64_t c = w->primary[p];
        const std::int64_t plain = w->translation + fr_mul_1616_1616(c, w->scale);
        // Outside the table points get the plain scale, not an offset from the end entry as Walk
        // would give.
        if (w->cttCount == 0 || c < w->ctt[0].source || c > w->ctt[w->cttCount - 1].source)
            w->device[p] = plain;
        else
            w->device[p] = Walk(w, c, 0, true);
    }
    return 0;
}

std::int64_t get_trg_by_ctt_small_bv_ignore(std::int64_t* out, std::int64_t c, const FR_CTT_ENTRY* t, int n,
                                            std::int64_t scale, std::int64_t translation) {
    int previous = -1, last = -1;
    for (int j = 0; j < n; ++j) {
        // Leaving out zone entries changes which entries are neighbours. The slope is therefore
        // computed afresh, as the cached one belongs to the segments Walk uses.
        if (t[j].flags & 1) continue;
        last = j;
        if (t[j].source == c) return *out = t[j].target;
        if (t[j].source > c) {
            if (previous < 0) return *out = t[j].target + FrP(scale, c - t[j].source);
            const std::int64_t units = (t[j].source - t[previous].source) >> 16;
            const std::int64_t slope = units ? (t[j].target - t[previous].target) / units : 0;
            return *out = t[previous].target + FrP(slope, c - t[previous].source);
        }
        previous = j;
    }
    // The table holds nothing but zone entries, so the plain scale remains.
    if (last < 0) return *out = FrP(scale, c) + translation;
    return *out = t[last].target + FrP(scale, c - t[last].source);
}

// With a cross term the device coordinate depends on both font axes, so no single-axis table
// applies and the points are not hinted.
int fr_trans_coord_small_2_para(FR_TRANS_WORK* w) {
    for (int p = 0; p < w->pointCount; ++p)
        w->device[p] = w->translation + FrP(w->scale, w->primary[p]) + FrP(w->cross, w->other[p]);
    return 0;
}

int fr_trans_coord_large_2_para(FR_TRANS_WORK* w) {
    for (int p = 0; p < w->pointCount; ++p)
        w->device[p] = w->translation + fr_mul_1616_1616(w->primary[p], w->scale) +
                       fr_mul_1616_1616(w->other[p], w->cross);
    return 0;
}

// Overwrites marked points with their unhinted position, so it must run after the hinted pass. The
// translation is passed in because w->translation may contain the grid shift.
int fr_trans_coord_ign_hint_small(FR_TRANS_WORK* w, std::int64_t translation) {
    for (int p = 0; p < w->pointCount; ++p)
        if (w->flags[p] & w->mark) w->device[p] = FrP(w->scale, w->primary[p]) + translation;
    return 0;
}

int fr_trans_coord_ign_hint_small_2(FR_TRANS_WORK* w, std::int64_t translation) {
    for (int p = 0; p < w->pointCount; ++p)
        if (w->flags[p] & w->mark)
            w->device[p] = FrP(w->scale, w->primary[p]) + FrP(w->cross, w->other[p]) + translation;
    return 0;
}

int fr_trans_coord_ign_hint_large(FR_TRANS_WORK* w) {
    for (int p = 0; p < w->pointCount; ++p)
        if (w->flags[p] & w->mark) w->device[p] = w->translation + fr_mul_1616_1616(w->primary[p], w->scale);
    return 0;
}

// Adjusts groups of points relative to a reference point already placed in device space.
// Flattening takes precedence and puts the group at the reference's position; otherwise the depth
// is rounded to whole pixels.
int fr_trans_flex(FR_TRANS_WORK* w) {
    const bool flatten = w->switches & FR_HS_FLATTEN, depth = w->switches & FR_HS_DEPTH;
    if (!flatten && !depth) return 0;
    for (int gi = 0; gi < w->groupCount; ++gi) {
        const FR_HINT_GROUP& g = w->groups[gi];
        const int r = g.reference;
        if (r < 0 || r >= w->pointCount || !g.indices) continue;
        auto valid = [&](int idx) { return idx >= 0 && idx < w->pointCount; };
        if (flatten) {
            for (int k = 0; k < g.count; ++k)
                if (valid(g.indices[k])) w->device[g.indices[k]] = w->device[r];
            continue;
        }
        const std::int64_t e = w->primary[r], dev = w->device[r];
        // Starting f at -1 lets the first valid point be taken even when it lies at the
        // reference's own coordinate.
        std::int64_t far = e, f = -1;
        for (int k = 0; k < g.count; ++k) {
            if (!valid(g.indices[k])) continue;
            const std::int64_t d = Abs(e - w->primary[g.indices[k]]);
            if (d > f) {
                f = d;
                far = w->primary[g.indices[k]];
            }
        }
        // The depth is rounded as a distance and then given its sign, so bumps and dents of equal
        // size get equal depth.
        std::int64_t h = FrR(FrP(w->scale, Abs(e - far)));
        if (far < e) h = -h;
        const std::int64_t l = FrR(dev);
        const std::int64_t span = e - far;
        for (int k = 0; k < g.count; ++k) {
            const int idx = g.indices[k];
            if (!valid(idx)) continue;
            const std::int64_t o = w->primary[idx];
            // A group less than a unit deep is levelled. This also protects the division below:
            // units could be 0 just here, as a negative span shifts to -1 or less.
            if (span >= 0 && span < 0x10000) {
                w->device[idx] = l;
            } else if (o == e) {
                w->device[idx] = l;
            } else if (o == far) {
                w->device[idx] = l + h;
            } else {
                // A straight line through the reference and the farthest point. With e = 100, far
                // = 110, l = 5 and h = 1 pixel, the slope b is 0.1 and the offset a is -5, so a
                // point at 105 lands at 5.5. Shifting by 12 loses nothing, since l and h are whole
                // pixels.
                const std::int64_t units = span >> 16;
                const std::int64_t b = -h / units;
                const std::int64_t a = (((e >> 16) * ((l + h) >> 12) - (far >> 16) * (l >> 12)) / units) << 12;
                w->device[idx] = a + FrP(b, o);
            }
        }
    }
    return 0;
}

namespace {

// Both small-scale paths start alike: the bounding box scaled and rounded to
// the grid, and the axis range taken off the work while the points move.
// Returns the range, for the caller to put back.
FR_AXIS_RANGE* fr_trans_small_begin(FR_TRANS_WORK* w) {
    fr_trans_bbox_scale(w);
    fr_trans_gridf(w);
    fr_trans_bbox_round(w);
    FR_AXIS_RANGE* range = w->range;
    w->range = nullptr;
    return range;
}

}  // namespace

// Hinting applies when the cross term is 0, the scale is below 1.0 in size and the range lies
// within 2048 units of zero. A larger scale or range keeps just the character width, and a cross
// term gets no hints at all.
int trans_path(FR_TRANS_WORK* w) {
    const std::int64_t s = w->scale, k = w->cross;
    const bool small = s > -0x10000 && s < 0x10000;
    const bool fits = w->range && w->range->fontMin >= -0x7FFFFFF && w->range->fontMax <= 0x7FFFFFF;
    if (s != 0 && k == 0) {
        if (small && fits) {
            // fr_trans_small_begin may add the grid shift to the translation; marked points need
            // the value from before.
            const std::int64_t kept = w->translation;
            FR_AXIS_RANGE* range = fr_trans_small_begin(w);
            fr_trans_bluev(w);
            fr_trans_charw_small(w);
            for (int g = 0; g < w->elementCount; ++g) {
                // The table is rebuilt for each element, so stems of one element do not bend the
                // points of another.
                w->cttCount = 0;
                fr_trans_ctt_make_small(w, g);
                fr_trans_ctt_chk(w);
                const int r = fr_trans_coord_small(w, g);
                if (r) {
                    // The range must be put back on this exit too, or the caller's work would lose
                    // it.
                    w->range = range;
                    return r;
                }
            }
            // Needs the device coordinates of all elements, and comes before the unhinted pass so
            // that marked points end up unhinted even inside a group.
            fr_trans_flex(w);
            const std::int64_t aligned = w->translation;
            fr_trans_coord_ign_hint_small(w, kept);
            w->translation = aligned;
            w->range = range;
            return 0;
        }
        // Computes the fitted edges that fr_trans_ctt_make_large turns into entries.
        fr_trans_charw_large(w);
        fr_trans_ctt_make_large(w);
        const int r = fr_trans_coord_large(w);
        return r ? r : fr_trans_coord_ign_hint_large(w);
    }
    if (s != 0 && k != 0 && !small) return fr_trans_coord_large_2_para(w);
    if (k > -0x10000 && k < 0x10000 && fits) {
        const std::int64_t kept = w->translation;
        FR_AXIS_RANGE* range = fr_trans_small_begin(w);
        fr_trans_coord_small_2_para(w);
        // Unlike the hinted route, this one gives the translation back unshifted; the grid shift
        // remains just in the unmarked points.
        w->translation = kept;
        fr_trans_coord_ign_hint_small_2(w, kept);
        w->range = range;
        return 0;
    }
    return fr_trans_coord_large_2_para(w);
}

}  // namespace ngxcore
