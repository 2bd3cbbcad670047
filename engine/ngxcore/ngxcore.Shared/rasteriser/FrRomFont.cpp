/*
 * Registers a container image as a chain of "KELP" sections, finds fonts in its "SCDT" directories
 * and turns a character code into a glyph header ready for interpretation. FrSetRomDataAreaAddr
 * has to run first, because directory lookups work on the globals it fills. fr_initialize then
 * selects a font and copies its header into the context, and fr_open_rom_char resets the
 * interpreter state, resolves the code, applies offsets and slant, and runs the glyph data.
 * Positions inside a font are offsets from its first byte, so they have meaning only together with
 * the font that ctx->font points at.
 */
#include <algorithm>
#include <cstring>

#include "rasteriser/FrRead.h"

namespace ngxcore {

namespace {

const std::uint8_t* ContainerFont(std::uint32_t fontId, std::uint64_t* length);

// Records for the variants lie back to back, so variant 1 starts 34 bytes after variant 0.
constexpr std::uint64_t kFontInfoSize = 34;

// Bit 11 is the sign: 0x7FF stays 2047, 0x800 becomes -2048 and 0xFFF becomes -1.
std::int64_t Signed12(std::uint32_t v) {
    return (v & 0x800) ? std::int64_t(v) - 0x1000 : std::int64_t(v);
}

// Succeeds only if the whole record lies inside the font, so callers may read its fields at fixed
// offsets without testing the result. The info argument is written even when the range check
// fails.
bool ReadFontInfo(FR_CONTEXT* ctx, std::uint64_t& info, int variant) {
    std::uint64_t base;
    if (!FrU32(ctx, 40, base)) return false;
    info = base + kFontInfoSize * static_cast<std::uint64_t>(variant);
    return FrInside(ctx, info, kFontInfoSize);
}

// Reads the glyph header at gh for a simple glyph; p is the byte after the
// flag byte.
int ReadSimpleHeader(FR_INTERP_STATE* st, std::uint64_t gh, std::uint32_t w) {
    FR_CONTEXT* ctx = st->ctx;
    std::uint64_t p = gh + 1;
    std::uint32_t extra = 0;
    if (w & 0x04) {
        if (!FrU8(ctx, p++, extra)) return FR_ERR_OUTSIDE;
    }
    // The byte is kept per nesting level, and the mode comes from level 0. For a composite that is
    // the outermost reference, not the glyph finally drawn.
    if (st->levels < 4) st->extra[st->levels] = static_cast<std::uint8_t>(extra);
    st->obliqueMode = st->extra[0] >> 6;
    // Size of one variant's block. The constant 8 is six bytes of packed box plus the two-byte
    // stream word; flag 0x40 stores the box as four 16-bit values and so adds two. With w = 0x41
    // the block is 8 + 2 + 2 = 12 bytes.
    const std::uint64_t g = 8 + ((w & 0x40) ? 2 : 0) + ((w & 0x20) ? 1 : 0) + ((w & 0x10) ? 1 : 0) +
                            ((w & 0x01) ? 2 : 0) + ((w & 0x02) ? 2 : 0) + ((w & 0x08) ? 4 : 0);
    // The command stream follows the blocks of all variants, so its start depends on the variant
    // count, while the fields read below come from the selected variant's block.
    const std::uint64_t streamStart = p + g * static_cast<std::uint64_t>(ctx->variantCount);
    p += g * static_cast<std::uint64_t>(ctx->variantIndex);
    // This single check covers the reads from the block below, which is why their results are
    // ignored. A field added to the reads must also be added to g.
    if (!FrInside(ctx, p, g)) return FR_ERR_OUTSIDE;
    std::uint32_t v = 0;
    std::uint32_t axis = 0, scan = 0;
    if (w & 0x20) FrU8(ctx, p++, axis);
    if (w & 0x10) FrU8(ctx, p++, scan);
    if (w & 0x40) {
        for (int i = 0; i < 4; ++i) {
            FrS16(ctx, p, st->box[i]);
            p += 2;
        }
    } else {
        std::uint32_t b[6];
        for (int i = 0; i < 6; ++i) FrU8(ctx, p + i, b[i]);
        // Two signed 12-bit values share three bytes: 12 3F FF gives 0x123 = 291 and 0xFFF = -1.
        st->box[0] = Signed12(b[0] << 4 | b[1] >> 4);
        st->box[1] = Signed12((b[1] & 0xF) << 8 | b[2]);
        st->box[2] = Signed12(b[3] << 4 | b[4] >> 4);
        st->box[3] = Signed12((b[4] & 0xF) << 8 | b[5]);
        p += 6;
    }
    std::uint32_t pitch1 = 0, pitch2 = 0;
    const bool hasPitch1 = (w & 0x01) != 0, hasPitch2 = (w & 0x02) != 0;
    if (hasPitch1) {
        FrU16(ctx, p, pitch1);
        p += 2;
    }
    if (hasPitch2) {
        FrU16(ctx, p, pitch2);
        p += 2;
    }
    // These four bytes are not used here, but they must be stepped over to reach the stream word.
    if (w & 0x08) p += 4;
    std::uint32_t stream = 0;
    FrU16(ctx, p, stream);
    st->axisControl = static_cast<std::uint8_t>(axis);
    // The pitch query runs without hint tables, so the pointer may be null.
    if (st->hints) st->hints->axisControl = axis & 0xF;
    ctx->scanParam = static_cast<std::int32_t>(scan);
    // A composite reference passed on the way here may have set the metrics already, and then they
    // win. Otherwise a pitch absent from the glyph falls back to the value in the font info
    // record.
    if (!st->metricsSet && st->metrics) {
        std::int64_t third = 0, d1 = 0, d2 = 0;
        std::uint32_t u;
        if (FrU16(ctx, st->fontInfo + 8, u)) third = static_cast<std::int16_t>(u);
        if (FrU16(ctx, st->fontInfo + 10, u)) d1 = u;
        if (FrU16(ctx, st->fontInfo + 12, u)) d2 = u;
        st->metrics->third = third;
        st->metrics->pitch1 = hasPitch1 ? pitch1 : d1;
        st->metrics->pitch2 = hasPitch2 ? pitch2 : d2;
        st->metricsSet = 1;
    }
    st->cmd = gh + ((streamStart - gh) & 0xFFFF);
    st->cmdPhase = 0;
    // The low 14 bits of the stream word are the distance from the glyph header to the operands
    // and the top two select the encoding: 0x8123 gives gh + 0x123 and encoding 0x8000.
    st->opd = gh + (stream & 0x3FFF);
    st->opdPhase = 0;
    st->encoding = static_cast<std::uint16_t>(stream & 0xC000);
    (void)v;
    return 0;
}

// The registered container and its sections.
const std::uint8_t* hpFrRomDataArea = nullptr;
std::uint64_t FrRomDataSize = 0;
std::uint64_t hpKELPTopAddrList[128];
std::int32_t KELPTopAddrListCount = 0;

// Wraps the container in a context so that the checked readers can be used on it; offsets are then
// relative to the container instead of a font.
FR_CONTEXT ContainerView() {
    FR_CONTEXT view{};
    view.font = hpFrRomDataArea;
    view.fontLength = FrRomDataSize;
    return view;
}

// The font header (what = 0) or second data block (what = 1) of a font id in
// the directory sections, searched from the last section; its length runs to
// the end of the container.
const std::uint8_t* DirectoryEntry(std::uint32_t fontId, int what, std::uint64_t* length) {
    // Going from the last section to the first means that a font id present in several sections
    // resolves to the one registered latest.
    const FR_CONTEXT view = ContainerView();
    for (int s = KELPTopAddrListCount - 1; s >= 0; --s) {
        const std::uint64_t sec = hpKELPTopAddrList[s];
        std::uint32_t flag = 1, count = 0, size = 0;
        if (!FrInside(&view, sec + 4, 4) || std::memcmp(hpFrRomDataArea + sec + 4, "SCDT", 4) != 0) continue;
        // An entry must have at least 24 bytes because the second offset is a four-byte value at
        // entry + 20.
        if (!FrU16(&view, sec + 8, flag) || flag != 0 || !FrU16(&view, sec + 16, count) ||
            !FrU16(&view, sec + 18, size) || count == 0 || size < 24)
            continue;
        for (std::uint32_t e = 0; e < count; ++e) {
            const std::uint64_t entry = sec + 20 + std::uint64_t(e) * size;
            std::uint32_t id;
            std::uint64_t offset;
            // An entry that runs off the container ends this section only; the search goes on with
            // the section before it.
            if (!FrU16(&view, entry, id) || !FrU32(&view, entry + (what ? 20 : 4), offset)) break;
            if (id != fontId) continue;
            // A matching id whose offset points past the container ends the whole search, so an
            // earlier section is not tried as a fallback.
            if (sec + offset >= FrRomDataSize) return nullptr;
            if (length) *length = FrRomDataSize - (sec + offset);
            return hpFrRomDataArea + sec + offset;
        }
    }
    return nullptr;
}

const std::uint8_t* ContainerFont(std::uint32_t fontId, std::uint64_t* length) {
    return DirectoryEntry(fontId, 0, length);
}

// Run before another font is loaded. If that load then fails, homeFont stays null and a glyph
// lookup in the context's own font returns FR_ERR_NO_FONT instead of using the previous font.
void ClearHeaderFields(FR_CONTEXT* ctx) {
    ctx->font = ctx->homeFont = nullptr;
    ctx->fontLength = ctx->homeFontLength = 0;
    ctx->unusedWord = ctx->pointCapacity = ctx->elementParam = 0;
    ctx->xStemCapacity = ctx->yStemCapacity = ctx->counterParam = 0;
    ctx->xGroupCapacity = ctx->yGroupCapacity = ctx->blueCount = ctx->layerCapacity = 0;
    ctx->fontXMax = ctx->fontXMin = ctx->fontYMax = ctx->fontYMin = 0;
    ctx->version = ctx->header5 = ctx->header7 = 0;
    ctx->blueTable = 0;
    ctx->blueTableCount = 0;
    for (auto& t : ctx->thresholds) t = 0;
}

}  // namespace

// The image is referenced and not copied, so it must outlive the lookups and the fonts opened from
// it. Sections are chained by the size at offset 12; the walk ends at a missing tag, a zero size,
// the end of the image or 128 sections. A null image leaves an empty list.
void FrSetRomDataAreaAddr(const std::uint8_t* image, std::uint64_t length) {
    hpFrRomDataArea = image;
    FrRomDataSize = image ? length : 0;
    KELPTopAddrListCount = 0;
    const FR_CONTEXT view = ContainerView();
    std::uint64_t at = 0;
    while (KELPTopAddrListCount < 128 && FrInside(&view, at, 16) && std::memcmp(image + at, "KELP", 4) == 0) {
        hpKELPTopAddrList[KELPTopAddrListCount++] = at;
        std::uint64_t size = 0;
        FrU32(&view, at + 12, size);
        if (size == 0) break;
        at += size;
        if (at >= length) break;
    }
}

const std::uint8_t* frr_get_font_addr(std::uint32_t fontId) {
    return DirectoryEntry(fontId, 0, nullptr);
}

const std::uint8_t* frr_get_ofd_addr(std::uint32_t fontId) {
    return DirectoryEntry(fontId, 1, nullptr);
}

// Returns 0 whether or not a section matches; the result is in search->found, which is null when
// none is left. On a match, next moves one past it in the search direction, so repeated calls step
// through the matches.
int SectionNextFind_FUNC(FR_SECTION_SEARCH* search) {
    const bool forwards = search->direction & 1;
    search->found = nullptr;
    for (int i = search->next; i >= 0 && i < KELPTopAddrListCount; i += forwards ? 1 : -1) {
        const std::uint8_t* sec = hpFrRomDataArea + hpKELPTopAddrList[i];
        if (hpKELPTopAddrList[i] + 8 <= FrRomDataSize && std::memcmp(sec + 4, search->type, 4) == 0) {
            search->found = sec;
            search->next = i + (forwards ? 1 : -1);
            return 0;
        }
    }
    // Parking next beyond the last section visited makes a further call in the same direction find
    // nothing again.
    search->next = forwards ? KELPTopAddrListCount : -1;
    return 0;
}

// Places next at the end the direction starts from; after this, SectionNextFind_FUNC continues the
// same search.
int SectionFirstFind_FUNC(FR_SECTION_SEARCH* search) {
    search->next = (search->direction & 1) ? 0 : KELPTopAddrListCount - 1;
    return SectionNextFind_FUNC(search);
}

// The font id is the upper half of the code: 0x00050041 selects font 5. A zero code clears the
// header fields and unloads the font.
int fr_initialize(FR_CONTEXT* ctx, std::uint32_t fontCode) {
    ctx->relayout = 1;
    const std::uint32_t id = fontCode >> 16;
    if (fontCode == 0) {
        ClearHeaderFields(ctx);
        ctx->fontId = 0;
        return fr_font_initialize(ctx, nullptr, 0);
    }
    if (id == ctx->fontId) {
        // The same font keeps its area layout, and if the memory size has already been calculated
        // the header is not read again. For a new font relayout stays 1, which makes
        // fr_open_rom_char lay the areas out afresh.
        ctx->relayout = 0;
        if (ctx->globalSize) return 0;
    } else {
        ClearHeaderFields(ctx);
    }
    ctx->fontId = static_cast<std::uint16_t>(id);
    std::uint64_t length = 0;
    const std::uint8_t* font = ContainerFont(id, &length);
    return fr_font_initialize(ctx, font, font ? length : 0);
}

// Each pass of the loop resolves one font id and code. A simple glyph ends it through
// ReadSimpleHeader; a composite reference adds its offset, may set the metrics, and starts another
// pass with the font and code it names.
int frr_search_and_get_gryph_head(FR_INTERP_STATE* st, std::uint32_t fontId, std::uint32_t code) {
    FR_CONTEXT* ctx = st->ctx;
    for (;;) {
        if (fontId == ctx->fontId) {
            // An earlier pass may have switched to another font, so the home font is put back
            // explicitly. On success ctx->font is left at the font that holds the glyph, which the
            // stream offsets refer to.
            ctx->font = ctx->homeFont;
            ctx->fontLength = ctx->homeFontLength;
            if (!ctx->font) return FR_ERR_NO_FONT;
        } else {
            std::uint64_t length = 0;
            const std::uint8_t* other = ContainerFont(fontId, &length);
            if (!other) return FR_ERR_NO_FONT;
            if (length < 54) return FR_ERR_OUTSIDE;
            // variantIndex was chosen for the home font and is applied to this one too, so both
            // must have the same variant layout.
            if (other[7] != ctx->header7) return FR_ERR_VARIANT;
            ctx->font = other;
            ctx->fontLength = length;
        }
        std::uint64_t info;
        if (!ReadFontInfo(ctx, info, ctx->variantIndex)) return FR_ERR_OUTSIDE;
        st->fontHeader = 0;
        st->fontInfo = info;
        std::uint32_t nCoarse = 0, shift = 0, nRanges = 0;
        std::uint64_t coarse = 0, ranges = 0, offsets = 0;
        if (!FrU8(ctx, 48, nCoarse) || !FrU8(ctx, 49, shift) || !FrU16(ctx, 28, nRanges) ||
            !FrU32(ctx, 44, coarse) || !FrU32(ctx, 24, ranges) || !FrU32(ctx, 32, offsets))
            return FR_ERR_OUTSIDE;
        // The coarse table gives the first range worth testing for a block of codes. With shift 8,
        // code 0x3042 reads slot 0x30. A code beyond the table starts at range 0 and scans them
        // all.
        const std::uint32_t m = code >> (shift & 31);
        std::uint32_t start = 0;
        if (m < nCoarse && !FrU16(ctx, coarse + 2ULL * m, start)) return FR_ERR_OUTSIDE;
        if (start >= nRanges) return FR_ERR_NO_GLYPH;
        std::uint64_t gh = 0;
        bool found = false;
        for (std::uint32_t r = start; r < nRanges && !found; ++r) {
            const std::uint64_t rec = ranges + 12ULL * r;
            std::uint32_t first, last, base;
            std::uint64_t data;
            if (!FrU16(ctx, rec, first) || !FrU16(ctx, rec + 2, last) || !FrU16(ctx, rec + 4, base) ||
                !FrU32(ctx, rec + 8, data))
                return FR_ERR_OUTSIDE;
            if (code < first || code > last) continue;
            std::uint32_t entry;
            // Offsets count in two-byte units from the range's data start. With first 0x20, base
            // 100 and code 0x25 the slot is 105, and an entry of 7 puts the header at data + 14.
            // The entry 0xFFFF marks a code inside the range that has no glyph.
            if (!FrU16(ctx, offsets + 2ULL * ((base + code - first) & 0xFFFF), entry)) return FR_ERR_OUTSIDE;
            if (entry == 0xFFFF) return FR_ERR_NO_GLYPH;
            gh = data + 2ULL * entry;
            found = true;
        }
        if (!found) return FR_ERR_NO_GLYPH;
        std::uint32_t w;
        if (!FrU8(ctx, gh, w)) return FR_ERR_OUTSIDE;
        if (!(w & 0x80)) {
            const int r = ReadSimpleHeader(st, gh, w);
            if (r < 0) return r;
            // Font id in the upper part, code in the low 16 bits: font 5 and code 0x41 give
            // 0x50041. After a composite this names the glyph reached, not the one asked for.
            st->glyphId = static_cast<std::int64_t>(fontId) * 65536 + code;
            ctx->glyphId = st->glyphId;
            return 0;
        }
        // A composite reference: another code, maybe offset, maybe new metrics.
        std::uint64_t p = gh + 1;
        std::uint32_t extra = 0, id = 0, newCode = code;
        if ((w & 0x04) && !FrU8(ctx, p++, extra)) return FR_ERR_OUTSIDE;
        if (st->levels < 4) st->extra[st->levels] = static_cast<std::uint8_t>(extra);
        // Without an explicit font id the reference uses the default id stored at offset 50 of the
        // current font.
        if (w & 0x08) {
            if (!FrU16(ctx, p, id)) return FR_ERR_OUTSIDE;
            p += 2;
        } else if (!FrU16(ctx, 50, id)) {
            return FR_ERR_OUTSIDE;
        }
        if (w & 0x40) {
            if (!FrU16(ctx, p, newCode)) return FR_ERR_OUTSIDE;
            p += 2;
        }
        // Size of one variant's block of offset and pitches, used to skip to the selected variant.
        const std::uint64_t f = ((w & 0x20) ? 4 : 0) + ((w & 0x01) ? 2 : 0) + ((w & 0x02) ? 2 : 0);
        p += f * static_cast<std::uint64_t>(ctx->variantIndex);
        if (w & 0x20) {
            std::int64_t dx, dy;
            if (!FrS16(ctx, p, dx) || !FrS16(ctx, p + 2, dy)) return FR_ERR_OUTSIDE;
            p += 4;
            // Offsets of nested references add up here, on top of the caller's own, and
            // frr_offset_and_ctm_check applies the sum once the final glyph's box is known.
            st->accX += dx;
            st->accY += dy;
        }
        // The outermost reference that gets here fixes the metrics. Flag 0x10 leaves them to the
        // glyph it refers to.
        if (!(w & 0x10) && !st->metricsSet && st->metrics) {
            std::int64_t third = 0, p1 = 0, p2 = 0;
            FrS16(ctx, info + 8, third);
            if (w & 0x01) {
                if (!FrS16(ctx, p, p1)) return FR_ERR_OUTSIDE;
                p += 2;
            } else {
                FrS16(ctx, info + 10, p1);
            }
            if (w & 0x02) {
                if (!FrS16(ctx, p, p2)) return FR_ERR_OUTSIDE;
                p += 2;
            } else {
                FrS16(ctx, info + 12, p2);
            }
            st->metrics->third = third;
            st->metrics->pitch1 = p1;
            st->metrics->pitch2 = p2;
            st->metricsSet = 1;
        }
        // Three references may be followed and the fourth fails, which also ends a chain that
        // refers back to itself.
        const int before = st->levels++;
        if (before >= 3) return FR_ERR_COMPOSITE_DEPTH;
        fontId = id;
        code = newCode;
    }
}

// Needs the box and accumulated offsets left by a successful glyph lookup. It must run once per
// lookup, since it adds the offsets to the box in place.
int frr_offset_and_ctm_check(FR_INTERP_STATE* st) {
    const std::int64_t slant = st->slantShift ? st->slantShift[0] : 0;
    const std::int64_t shift = st->slantShift ? st->slantShift[1] : 0;
    const bool sheared = slant != 0 || shift != 0;
    const int mode = st->obliqueMode;
    if (sheared) {
        if (mode == 0 && slant != 0) st->shear = 1;
        if (mode == 0) st->accX += shift >> 16;
        // Mode 3 moves the glyph as a whole by the slant at the middle of its height. For a box
        // from 0 to 700, slant 0x4000 (a quarter) and no shift, that is 350 * 0x4000 >> 16 = 87
        // units.
        if (mode == 3) st->accX += ((st->box[2] + st->box[3]) / 2 * slant + shift) >> 16;
    }
    st->box[0] += st->accX;
    st->box[1] += st->accX;
    st->box[2] += st->accY;
    st->box[3] += st->accY;
    // Taken before the box is slanted below, so the drawing origin is the moved but unslanted
    // corner.
    st->originX = st->box[0];
    st->originY = st->box[2];
    if (sheared && mode != 2) {
        // The left edge moves by the slant at the bottom of the box and the right edge by the
        // slant at its top.
        st->box[0] += (slant * st->box[2]) >> 16;
        st->box[1] += (slant * st->box[3]) >> 16;
    }
    if (st->metrics) {
        st->metrics->xMin = st->box[0];
        st->metrics->xMax = st->box[1];
        st->metrics->yMin = st->box[2];
        st->metrics->yMax = st->box[3];
        st->metrics->obliqueMode = static_cast<std::uint8_t>(mode);
    }
    return 0;
}

// A rejected font leaves the context untouched, because the tests work on a local probe and the
// fields are filled only after the last of them. A null font skips the header and only has the
// memory size calculated.
int fr_font_initialize(FR_CONTEXT* ctx, const std::uint8_t* font, std::uint64_t length) {
    if (font) {
        if (length < 4 || std::memcmp(font, "TVF1", 4) != 0) return FR_ERR_MAGIC;
        if (length < 54) return FR_ERR_OUTSIDE;
        if (font[4] > 4) return FR_ERR_VERSION;
        FR_CONTEXT probe{};
        probe.font = font;
        probe.fontLength = length;
        std::uint64_t gryp;
        if (!FrU32(&probe, 36, gryp) || !FrInside(&probe, gryp, 4) || std::memcmp(font + gryp, "gryp", 4) != 0)
            return FR_ERR_GRYP;
        std::uint64_t info;
        if (!ReadFontInfo(&probe, info, 0)) return FR_ERR_OUTSIDE;
        std::uint32_t blueCount = 0;
        std::uint64_t blue = 0;
        FrU16(&probe, info + 2, blueCount);
        FrU32(&probe, info + 4, blue);
        // The renderer reads the table's first value even without zones.
        if (!FrInside(&probe, blue, 4ULL * std::max<std::uint32_t>(blueCount, 1))) return FR_ERR_OUTSIDE;
        // A two-variant font needs its second record as well, because a later lookup may select it
        // through variantIndex.
        if (font[7] == 1 && !ReadFontInfo(&probe, info, 1)) return FR_ERR_OUTSIDE;

        std::uint32_t u;
        ctx->font = ctx->homeFont = font;
        ctx->fontLength = ctx->homeFontLength = length;
        ctx->version = font[4];
        ctx->header5 = font[5];
        ctx->header7 = font[7];
        // The length test for 54 bytes above covers these header reads, the last of which ends at
        // byte 53.
        FrU16(ctx, 10, u);
        ctx->unusedWord = static_cast<std::int32_t>(u);
        FrU16(ctx, 12, u);
        ctx->pointCapacity = static_cast<std::int32_t>(u);
        ctx->elementParam = font[14] + 4;
        ctx->xStemCapacity = font[16] + 4;
        ctx->yStemCapacity = font[17] + 4;
        ctx->counterParam = font[18] + 4;
        FrU16(ctx, 20, u);
        ctx->xGroupCapacity = static_cast<std::int32_t>(u) + 4;
        FrU16(ctx, 22, u);
        ctx->yGroupCapacity = static_cast<std::int32_t>(u) + 4;
        FrU16(ctx, 52, u);
        // The layer table counts in 16 bits and holds one layer more than this.
        ctx->layerCapacity = std::min<std::int32_t>(static_cast<std::int32_t>(u) + 4, 0xFFFE);
        ctx->variantCount = ctx->header7 == 1 ? 2 : 1;
        ctx->variantIndex = 0;
        // The check for a second variant may have left info at record 1, so record 0 is located
        // again.
        ReadFontInfo(ctx, info, 0);
        std::int64_t v = 0;
        FrS16(ctx, info + 16, v);
        ctx->fontXMin = static_cast<std::int16_t>(v);
        FrS16(ctx, info + 18, v);
        ctx->fontXMax = static_cast<std::int16_t>(v);
        FrS16(ctx, info + 20, v);
        ctx->fontYMin = static_cast<std::int16_t>(v);
        FrS16(ctx, info + 22, v);
        ctx->fontYMax = static_cast<std::int16_t>(v);
        for (int i = 0; i < 5; ++i) {
            FrS16(ctx, info + 24 + 2 * i, v);
            ctx->thresholds[i] = static_cast<std::int16_t>(v);
        }
        ctx->blueCount = static_cast<std::int32_t>(blueCount);
        ctx->blueTableCount = static_cast<std::int32_t>(blueCount);
        ctx->blueTable = blue;
    }
    return frr_calc_gmem_size(ctx);
}

// Opens one glyph and fills the point, element and hint tables in the caller's areas. The global,
// in and out areas must already be attached. A negative result is an error; after some of them the
// tables have already been reset.
int fr_open_rom_char(FR_CONTEXT* ctx, std::uint32_t code, FR_CHAR_METRICS* metrics, std::int64_t slant,
                     std::int64_t shift, std::int64_t dx, std::int64_t dy) {
    if (!ctx->globalAddress || !ctx->inAddress || !ctx->outAddress) return FR_ERR_NOT_OPEN;
    if (ctx->inSize < static_cast<std::int64_t>(sizeof(FR_IN_SHAPE_HEAD))) return FR_ERR_IN_AREA_SMALL;
    FR_AREA_TABLE& a = ctx->areas;
    const auto* head = reinterpret_cast<const FR_IN_SHAPE_HEAD*>(ctx->inAddress);
    // The existing layout is reused only if the head still records its own address and the font
    // has not changed. Memory that was moved or replaced fails the self test and is laid out
    // again.
    if (!(a.sizeTag == 64 && a.charInfo && head->self == head && a.pointList && !ctx->relayout)) {
        const int r = frr_set_char_info_area_addr(ctx, &a);
        if (r < 0) return r;
    }
    head = reinterpret_cast<const FR_IN_SHAPE_HEAD*>(ctx->inAddress);
    ctx->font = ctx->homeFont;
    ctx->fontLength = ctx->homeFontLength;
    FR_CHAR_INFO* info = a.charInfo;
    FR_HINT_TABLES* hints = a.hints;
    FR_POINT_LIST* points = a.pointList;
    info->elementCount = 1;
    points->count = 0;
    a.layers.count = 1;
    if (a.layers.entries) a.layers.entries[0] = FR_LAYER{};
    hints->xStemCount = hints->yStemCount = 0;
    hints->xGroupCount = hints->yGroupCount = 0;
    info->fontBox[0] = ctx->fontXMin;
    info->fontBox[1] = ctx->fontXMax;
    info->fontBox[2] = ctx->fontYMin;
    info->fontBox[3] = ctx->fontYMax;

    ctx->streamReads = 0;
    ctx->glyphCallsRun = 0;
    FR_INTERP_STATE& st = ctx->interp;
    // The interpreter state lives in the context and keeps a pointer to this pair, so it cannot be
    // an ordinary local. The next call on the same thread overwrites it.
    static thread_local std::int64_t slantShift[2];
    slantShift[0] = slant;
    slantShift[1] = shift;
    // Clears the state of the previous glyph, including metricsSet, levels and the private
    // metrics, so the pointers below have to be set after it.
    std::memset(&st, 0, sizeof st);
    st.inShape = ctx->inAddress;
    st.ctx = ctx;
    st.metrics = metrics ? metrics : &st.privateMetrics;
    std::memset(st.metrics, 0, sizeof *st.metrics);
    st.slantShift = slantShift;
    st.indexList = head->indexList;
    st.indexCapacity = static_cast<std::int32_t>(head->indexCapacity);
    st.elementList = head->elementList;
    st.elementCapacity = static_cast<std::int32_t>(head->elementCapacity);
    st.charInfo = info;
    st.points = points;
    st.flags = points->flags;
    st.x = points->x;
    st.y = points->y;
    st.hints = hints;
    st.layers = &a.layers;
    for (int& p : st.pending) p = -1;
    // The first contour begins at point 0 even when the glyph draws from its
    // origin without a move: it is closed at the end like any other, and a
    // hint group started before the first point starts at it.
    st.curPoint = 0;
    st.contourStart = 0;
    if (st.elementCapacity > 0) st.elementList[0] = 0;
    // The lookup adds composite offsets to accX and accY, so the caller's displacement is their
    // starting value.
    st.baseX = st.accX = dx;
    st.baseY = st.accY = dy;

    int r = frr_search_and_get_gryph_head(&st, ctx->fontId, code & 0xFFFF);
    if (r < 0) return r;
    frr_offset_and_ctm_check(&st);
    // Composite and caller offsets could carry the glyph beyond any picture.
    constexpr std::int64_t kLimit = std::int64_t(1) << 23;
    if (st.originX <= -kLimit || st.originX >= kLimit || st.originY <= -kLimit || st.originY >= kLimit)
        return FR_ERR_OUTSIDE;
    st.curX = st.originX;
    st.curY = st.originY;
    // Box units become 16.16 fixed point: 100 is stored as 6553600.
    for (int i = 0; i < 4; ++i) info->glyphBox[i] = st.box[i] * 65536;
    // Zones are loaded only while the table is empty, and never more than it can hold.
    if (hints->blueCount == 0 && ctx->blueTable) {
        const int n = std::min(ctx->blueTableCount, hints->blueCapacity);
        for (int i = 0; i < n; ++i) {
            std::uint32_t bottom = 0, top = 0;
            FrU16(ctx, ctx->blueTable + 4ULL * i, bottom);
            FrU16(ctx, ctx->blueTable + 4ULL * i + 2, top);
            hints->blue[i] = FR_BLUE_ZONE{std::int64_t(bottom) * 65536, std::int64_t(top) * 65536, 0, 0, 0};
        }
        hints->blueCount = n;
    }
    for (int i = 0; i < 5; ++i) info->thresholds[i] = ctx->thresholds[i];
    r = frr_get_gryph_data(&st);
    // The last contour may still be open when the glyph data ends; after an error it is left as it
    // is.
    if (r >= 0) close_path(&st);
    info->elementCount = std::max(info->elementCount, 1);
    return r;
}

// Runs only the header lookup, on a temporary state, so no points are produced and the area
// contents stay as they are. The caller's metrics are not cleared first, and the box fields are
// not filled here. Without a global area it returns 0 and leaves the metrics untouched.
int fr_get_rom_char_pitch(FR_CONTEXT* ctx, std::uint32_t code, FR_CHAR_METRICS* metrics) {
    if (!ctx->globalAddress) return 0;
    FR_INTERP_STATE st{};
    st.ctx = ctx;
    st.metrics = metrics ? metrics : &st.privateMetrics;
    return frr_search_and_get_gryph_head(&st, ctx->fontId, code & 0xFFFF);
}

}  // namespace ngxcore
