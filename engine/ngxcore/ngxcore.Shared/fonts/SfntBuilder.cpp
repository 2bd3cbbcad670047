// An OpenType file in memory assembled from a system font's tables, for
// FreeType to open as a memory face.
#include "fonts/NxFontFamilies.h"
#include "fonts/SfntTables.h"

#include <cstdlib>
#include <cstring>

namespace ngxcore {

namespace {

void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Rounds up to a multiple of four, the alignment of tables in the file: 5 gives 8, and 8 stays 8.
size_t Padded(size_t n) {
    return (n + 3) & ~size_t(3);
}

// Adds up big-endian 32-bit words, wrapping modulo 2^32. The length must be a multiple of four, or
// the last step would read past it.
uint32_t Checksum(const uint8_t* p, size_t paddedLength) {
    uint32_t sum = 0;
    for (size_t i = 0; i < paddedLength; i += 4)
        sum += (uint32_t(p[i]) << 24) | (uint32_t(p[i + 1]) << 16) | (uint32_t(p[i + 2]) << 8) | p[i + 3];
    return sum;
}

// Returns the size of the assembled file, or 0 on failure, when data is left as it was. The buffer
// comes from calloc, so its receiver must release it with free.
int BuildSfnt(const NxSystemFont* font, unsigned char*& data, bool synthesiseOS2) {
    if (!font) return 0;
    const std::vector<uint32_t> tags = font->TableTags();
    std::vector<std::vector<uint8_t>> tables(tags.size());
    size_t dataSize = 0;
    bool cff = false, hasOS2 = false;
    for (size_t i = 0; i < tags.size(); ++i) {
        // A table that can't be copied counts as empty: it adds nothing to the size and no bytes
        // are placed for it.
        if (!font->CopyTable(tags[i], tables[i])) tables[i].clear();
        dataSize += Padded(tables[i].size());
        cff |= tags[i] == SfntTag('C', 'F', 'F', ' ');
        hasOS2 |= tags[i] == SfntTag('O', 'S', '/', '2');
    }
    uint8_t os2[100] = {};
    const bool addOS2 = synthesiseOS2 && (tags.empty() || !hasOS2);
    size_t n = tags.size();
    if (addOS2) {
        MakeDummyOS2Table(*font, os2);
        ++n;
        dataSize += sizeof os2;
    }
    const size_t size = 12 + 16 * n + dataSize;
    // The size is returned as an int and the table count goes into a 16-bit field, so larger
    // values are refused before allocating.
    if (n > 0xFFFF || size > static_cast<size_t>(INT32_MAX)) return 0;
    // Zeroed memory supplies the padding after each table, which Checksum reads too.
    auto* out = static_cast<uint8_t*>(std::calloc(size, 1));
    if (!out) return 0;

    uint16_t power = 1, log2 = 0;
    // Finds the largest power of two not above n for the header's search fields: 10 tables give
    // power 8 and log2 3, so 128, 3 and 32 are written.
    while (power * 2u <= n) {
        power = static_cast<uint16_t>(power * 2);
        ++log2;
    }
    PutU32(out, cff ? SfntTag('O', 'T', 'T', 'O') : 0x00010000u);
    PutU16(out + 4, static_cast<uint16_t>(n));
    PutU16(out + 6, static_cast<uint16_t>(16 * power));
    PutU16(out + 8, log2);
    PutU16(out + 10, static_cast<uint16_t>(16 * n - 16 * power));

    size_t offset = 12 + 16 * n;
    auto place = [&](size_t record, uint32_t tag, const uint8_t* bytes, size_t length) {
        uint8_t* at = out + offset;
        std::memcpy(at, bytes, length);
        // Renderers take the colour bitmaps of an sbix table only with bit 0
        // of its flags set.
        if (tag == SfntTag('s', 'b', 'i', 'x') && length >= 4) at[3] |= 1;
        uint8_t* rec = out + 12 + 16 * record;
        PutU32(rec, tag);
        PutU32(rec + 4, Checksum(at, Padded(length)));
        PutU32(rec + 8, static_cast<uint32_t>(offset));
        PutU32(rec + 12, static_cast<uint32_t>(length));
        // Must advance by the same padded length that was summed into dataSize, or a later memcpy
        // could run past the buffer.
        offset += Padded(length);
    };
    for (size_t i = 0; i < tags.size(); ++i)
        if (!tables[i].empty()) place(i, tags[i], tables[i].data(), tables[i].size());
    if (addOS2) place(n - 1, SfntTag('O', 'S', '/', '2'), os2, sizeof os2);
    data = out;
    return static_cast<int>(size);
}

}  // namespace

void MakeDummyOS2Table(const NxSystemFont& font, uint8_t table[100]) {
    std::memset(table, 0, 100);
    PutU16(table, 1);
    std::vector<uint8_t> hhea;
    if (font.CopyTable(SfntTag('h', 'h', 'e', 'a'), hhea) && hhea.size() >= 8) {
        const uint16_t ascender = ReadU16BE(hhea, 4);
        const uint16_t descender = ReadU16BE(hhea, 6);
        PutU16(table + 68, ascender);
        PutU16(table + 70, descender);
        PutU16(table + 74, ascender);
        // The hhea descender is signed and usually negative, while this field takes a distance
        // below the baseline: 0xFF38, which is -200, is written as 200.
        PutU16(table + 76, static_cast<uint16_t>(-static_cast<int16_t>(descender)));
    }
    double trait = 0;
    if (font.WeightTrait(trait)) PutU16(table + 4, static_cast<uint16_t>(convertWeight(trait)));
    const uint32_t traits = font.SymbolicTraits();
    uint16_t fsSelection = 0;
    if (traits & NxSystemFont::kTraitItalic) fsSelection |= 0x01;
    if (traits & NxSystemFont::kTraitBold) fsSelection |= 0x20;
    PutU16(table + 62, fsSelection);
}

int NxFontFamilies::FontDataForCtFont(const NxSystemFont* font, unsigned char*& data) {
    return BuildSfnt(font, data, true);
}

int NxFontFamilies::FontDataForCGFont(const NxSystemFont* font, unsigned char*& data) {
    return BuildSfnt(font, data, false);
}

}  // namespace ngxcore
