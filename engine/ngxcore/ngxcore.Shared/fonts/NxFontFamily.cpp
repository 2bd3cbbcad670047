/*
 * Keeps what is known of each face of one family, keyed by style name, and picks a face by name,
 * by weight and slant, or by the characters it covers. setData only queues a record; the first
 * read through a style table drains the queue into thirteen parallel maps, so even a const call
 * may change the object. Those maps are filled together with the same keys, and lookups that start
 * from the path table count on that. The weight-and-slant queries all go through ChooseStyle, and
 * the coverage queries test single bits of the stored OS/2 words.
 */
#include "fonts/NxFontFamily.h"

namespace ngxcore {

NxFontFamily::NxFontFamily(const std::string& familyName) : m_strFamilyName(familyName) {}

// May be called again after the tables were read: the queue is then no longer empty, and the next
// read adds the new style. Two calls with one style name are both queued, and the later one wins
// when the tables are filled.
void NxFontFamily::setData(const std::string& style, const std::string& path, int faceIndex,
                           uint16_t fsSelection, uint16_t weight, uint64_t unicodeRange1,
                           uint64_t unicodeRange2, uint64_t unicodeRange3, uint64_t unicodeRange4,
                           uint64_t codePageRange1, uint64_t codePageRange2, uint16_t pitch,
                           const std::u16string& postScriptName, uint16_t widthClass) {
    // Most families have a regular, a bold and their italics.
    if (m_pendingStyles.empty()) m_pendingStyles.reserve(4);
    // The values follow the member order of StyleData, not the parameter order: pitch and
    // widthClass come right after weight. They are all 16-bit, so a swapped pair would still
    // compile.
    m_pendingStyles.push_back({style,
                               path,
                               faceIndex,
                               fsSelection,
                               weight,
                               pitch,
                               widthClass,
                               {unicodeRange1, unicodeRange2, unicodeRange3, unicodeRange4},
                               {codePageRange1, codePageRange2},
                               postScriptName});
}

// Writes to each table's m_map directly, because the public accessors would call back into this
// function.
void NxFontFamily::FillStyleTables() const {
    if (m_pendingStyles.empty()) return;
    std::vector<StyleData> pending;
    // The queue is emptied before any table is touched, so a nested call returns at once and no
    // record is applied twice.
    pending.swap(m_pendingStyles);
    // A later face with the same style name replaces every entry of the
    // earlier one, as the calls in their order would have.
    for (StyleData& d : pending) {
        // The style is copied as the key of every map, so it must stay intact down to the last
        // line; only the path and the PostScript name, each used once, are moved. An existing key
        // keeps its node, so a pointer to a style name handed out earlier stays good.
        m_mapFilePath.m_map.insert_or_assign(d.style, std::move(d.path));
        m_mapFaceIndex.m_map.insert_or_assign(d.style, d.faceIndex);
        m_mapFsSelection.m_map.insert_or_assign(d.style, d.fsSelection);
        m_mapWeight.m_map.insert_or_assign(d.style, d.weight);
        m_mapUnicodeRange1.m_map.insert_or_assign(d.style, d.unicodeRange[0]);
        m_mapUnicodeRange2.m_map.insert_or_assign(d.style, d.unicodeRange[1]);
        m_mapUnicodeRange3.m_map.insert_or_assign(d.style, d.unicodeRange[2]);
        m_mapUnicodeRange4.m_map.insert_or_assign(d.style, d.unicodeRange[3]);
        m_mapCodePageRange1.m_map.insert_or_assign(d.style, d.codePageRange[0]);
        m_mapCodePageRange2.m_map.insert_or_assign(d.style, d.codePageRange[1]);
        m_mapPitch.m_map.insert_or_assign(d.style, d.pitch);
        m_mapWidthClass.m_map.insert_or_assign(d.style, d.widthClass);
        m_mapPostScriptName.m_map.insert_or_assign(d.style, std::move(d.postScriptName));
    }
}

std::string NxFontFamily::GetFontPath(const std::string& style, int& faceIndex) const {
    const auto it = m_mapFilePath.find(style);
    if (it == m_mapFilePath.end()) {
        faceIndex = 0;
        return {};
    }
    // Cannot throw for a style found in the path table, since one pass fills both.
    faceIndex = m_mapFaceIndex.at(style);
    return it->second;
}

namespace {
// A face marked regular, or named so when its makers set no bit at all.
bool IsRegularStyle(const std::string& style, uint16_t fsSelection) {
    // Bit 6 of fsSelection marks a regular face. The name counts whatever the bits say, but must
    // match exactly, capital included.
    return (fsSelection & 0x40u) != 0 || style == "Regular";
}
}  // namespace

// Returns a pointer to a key of the path table, owned by the family, or null when no face fits.
// For an upright request of weight 400, "Condensed" of width 3 ranks 0, "Inverted" of width 5
// ranks 1 and "Regular" of width 5 ranks 3, so "Regular" is returned although it sorts last.
const std::string* NxFontFamily::ChooseStyle(long weight, bool italic, unsigned char pitchAndFamily,
                                             bool testPitch) const {
    const unsigned pitchWanted = pitchAndFamily & 3u;
    // Candidates go by name order, except that the regular face wins over
    // upright decorative ones of the same weight ("Inverted", "Outline" sort
    // before "Regular" and would otherwise print in their place), and a face
    // of normal width over the condensed or expanded faces that the system
    // lists under the same family ("Condensed Oblique" sorts before
    // "Oblique" and would narrow every italic text).
    const std::string* first = nullptr;
    int firstRank = -1;
    // An italic request never earns the two points for a regular face, so 1 is its highest rank;
    // reaching the best rank ends the search early.
    const int bestRank = italic ? 1 : 3;
    for (const auto& [style, path] : m_mapFilePath) {
        const uint16_t fsSelection = m_mapFsSelection.at(style);
        const bool styleItalic = (fsSelection & 1u) != 0;
        const long styleWeight = m_mapWeight.at(style);
        // Weight 0 means any weight for an upright request only; an italic request always compares
        // the weight exactly.
        bool takes;
        if (italic)
            takes = styleItalic && styleWeight == weight;
        else if (weight != 0)
            takes = !styleItalic && styleWeight == weight;
        else
            takes = !styleItalic;
        // The low two bits ask for 1 fixed or 2 variable pitch, 0 for either, while the table
        // stores one less: a stored 0 answers a request for 1.
        if (takes && testPitch && pitchWanted != 0) takes = pitchWanted == m_mapPitch.at(style) + 1u;
        if (!takes) continue;
        const uint16_t width = m_mapWidthClass.at(style);
        const int rank = (width == 0 || width == kNormalWidth ? 1 : 0) +
                         (!italic && IsRegularStyle(style, fsSelection) ? 2 : 0);
        if (rank == bestRank) return &style;
        // Strictly greater, so the earliest name wins among equals; starting at -1 lets a face of
        // rank 0 be taken when nothing better follows.
        if (rank > firstRank) {
            first = &style;
            firstRank = rank;
        }
    }
    return first;
}

std::string NxFontFamily::GetFontPath(long weight, bool italic, int& faceIndex,
                                      unsigned char pitchAndFamily) const {
    const std::string* style = ChooseStyle(weight, italic, pitchAndFamily, true);
    if (!style) {
        faceIndex = 0;
        return {};
    }
    return GetFontPath(*style, faceIndex);
}

std::string NxFontFamily::GetStyleName(long weight, bool italic) const {
    // Pitch is ignored here, so the style named can differ from the face GetFontPath opens for the
    // same weight and slant with a pitch.
    const std::string* style = ChooseStyle(weight, italic, 0, false);
    return style ? *style : std::string();
}

long NxFontFamily::GetStyles(std::list<std::string>& styles) const {
    styles.clear();
    // The faces of normal width first, each part in name order: a family
    // that also has condensed faces ("Condensed Oblique" beside "Oblique")
    // otherwise offered them first, and italic text took the narrow face.
    auto normal = [this](const std::string& style) {
        const auto it = m_mapWidthClass.find(style);
        const uint16_t width = it == m_mapWidthClass.end() ? kNormalWidth : it->second;
        return width == 0 || width == kNormalWidth;
    };
    // With "Condensed Oblique" of width 3 and "Oblique" and "Regular" of width 5, the list reads
    // Oblique, Regular, Condensed Oblique.
    for (const bool wanted : {true, false})
        for (const auto& entry : m_mapFilePath)
            if (normal(entry.first) == wanted) styles.push_back(entry.first);
    return static_cast<long>(styles.size());
}

bool NxFontFamily::IsStyleAvailable(const std::string& style) const {
    return m_mapFilePath.count(style) != 0;
}

uint16_t NxFontFamily::GetStyleSection(const std::string& style) const {
    const auto it = m_mapFsSelection.find(style);
    // An unknown style gives 0, the same as a face with no bits set; IsStyleAvailable tells the
    // two apart.
    return it == m_mapFsSelection.end() ? 0 : it->second;
}

uint16_t NxFontFamily::GetStyleWeight(const std::string& style) const {
    const auto it = m_mapWeight.find(style);
    return it == m_mapWeight.end() ? 400 : it->second;
}

uint16_t NxFontFamily::GetPitch(const std::string& style) const {
    const auto it = m_mapPitch.find(style);
    // The default 1 is variable pitch in the coding ChooseStyle compares with.
    return it == m_mapPitch.end() ? 1 : it->second;
}

std::u16string NxFontFamily::LocalName(int languageId) const {
    const auto it = m_mapLocalNames.find(languageId);
    return it == m_mapLocalNames.end() ? std::u16string() : it->second;
}

// ---- coverage ----

std::string NxFontFamily::ResolveStyle(const std::string& style) const {
    // A named style is not checked. An unknown one reads as zero in every range, which the Latin
    // tests below take as covered.
    if (!style.empty()) return style;
    return m_mapFilePath.empty() ? std::string() : m_mapFilePath.begin()->first;
}

namespace {
uint64_t RangeOf(const NxFontFamily::StyleTable<uint64_t>& table, const std::string& style) {
    const auto it = table.find(style);
    return it == table.end() ? 0 : it->second;
}
// Bits are counted within one 32-bit OS/2 word, so bit 27 of the second Unicode range is bit 59 of
// the standard's numbering.
bool Bit(uint64_t value, int bit) {
    return ((value >> bit) & 1u) != 0;
}
// The style asked about, or the family's first for none, without a copy.
const std::string& StyleOrFirst(const NxFontFamily& family, const std::string& style) {
    // The result is a reference, so the empty case needs a string that outlives the call.
    // Otherwise it may refer to the caller's argument and must not be kept longer than that.
    static const std::string none;
    if (!style.empty()) return style;
    return family.m_mapFilePath.empty() ? none : family.m_mapFilePath.begin()->first;
}
}  // namespace

bool NxFontFamily::IsCodePageAvailable(unsigned char charSet, const std::string& styleName) const {
    // A font list asks every family about every character set code, and
    // most codes are none a face can carry: the style's tables are read only
    // for a code that needs them.
    const std::string& style = StyleOrFirst(*this, styleName);
    auto cp1 = [this, &style] { return RangeOf(m_mapCodePageRange1, style); };
    switch (charSet) {
        case 0: {
            const uint64_t first = cp1();
            // A face with no code page bits at all counts as Latin, but one with only the symbol
            // bit 31 set does not.
            return Bit(first, 0) || (first == 0 && RangeOf(m_mapCodePageRange2, style) == 0);
        }
        case 1:
            return true;
        case 2:
            return Bit(cp1(), 31);
        case 128:
            return Bit(cp1(), 17);
        case 129:
            return Bit(cp1(), 19);
        case 130:
            return Bit(cp1(), 21);
        case 134:
            return Bit(cp1(), 18);
        case 136:
            return Bit(cp1(), 20);
        case 161:
            // A family with this text in its name fails both ways, since script 14 refuses the
            // same name; its Greek bits are never believed. Case 222 treats Lao and Thai alike.
            if (Bit(cp1(), 3) && !NameContains("Noto Sans Khmer")) return true;
            return IsScriptAvailable(14, style);
        case 162:
            return Bit(cp1(), 4);
        case 163:
            return Bit(cp1(), 8);
        case 177:
            return Bit(cp1(), 5) || IsScriptAvailable(19, style);
        case 178:
            return Bit(cp1(), 6) || IsScriptAvailable(2, style);
        case 186:
            return Bit(cp1(), 7);
        case 204:
            return Bit(cp1(), 2);
        case 222:
            if (Bit(cp1(), 16) && !NameContains("Noto Sans Lao")) return true;
            return IsScriptAvailable(38, style);
        case 238:
            return Bit(cp1(), 1);
        default:
            return false;
    }
}

bool NxFontFamily::IsScriptAvailable(unsigned short script, const std::string& styleName) const {
    const std::string style = ResolveStyle(styleName);
    const uint64_t r1 = RangeOf(m_mapUnicodeRange1, style);
    const uint64_t r2 = RangeOf(m_mapUnicodeRange2, style);
    const uint64_t r3 = RangeOf(m_mapUnicodeRange3, style);
    const uint64_t r4 = RangeOf(m_mapUnicodeRange4, style);
    const uint64_t cp1 = RangeOf(m_mapCodePageRange1, style);
    // The Japanese code page stands in for the kana and ideograph range bits in the cases below,
    // so a face that sets only the code page bit still passes.
    const bool japaneseCodePage = Bit(cp1, 17);
    switch (script) {
        case 0:
        case 25:
            // No range bit in any of the four words is read as plain Latin. If other ranges are
            // set but not Basic Latin, the Latin 1 code page decides.
            if (Bit(r1, 0) || (r1 == 0 && r2 == 0 && r3 == 0 && r4 == 0)) return true;
            return Bit(cp1, 0);
        case 2:
            return Bit(r1, 13);
        case 3:
            return Bit(r1, 10);
        case 4:
            return Bit(r1, 16);
        case 8:
            return Bit(r1, 9) && !NameContains("Noto Sans Khmer");
        case 10:
            return Bit(r1, 15);
        case 12:
            return Bit(r1, 26);
        case 14:
            return Bit(r1, 7) && !NameContains("Noto Sans Khmer");
        case 15:
            return Bit(r1, 18);
        case 16:
            return Bit(r1, 17);
        case 17:
        case 73:
        case 74:
            return Bit(r2, 27) || japaneseCodePage;
        case 18:
            return Bit(r1, 28);
        case 19:
            return Bit(r1, 11);
        case 20:
        case 54:
            return Bit(r2, 17) || japaneseCodePage;
        case 21:
            return Bit(r1, 22);
        case 22:
            return Bit(r2, 18) || japaneseCodePage;
        case 23:
            return Bit(r3, 16);
        case 24:
            return Bit(r1, 25);
        case 26:
            return Bit(r1, 23);
        case 27:
            return Bit(r3, 17);
        case 28:
            return Bit(r3, 10);
        case 29:
            return Bit(r3, 14);
        case 31:
            return Bit(r1, 19);
        case 32:
            return Bit(r3, 15);
        case 33:
            return Bit(r3, 9);
        case 34:
            return Bit(r3, 7);
        case 35:
            return Bit(r1, 20);
        case 36:
            return Bit(r1, 21);
        case 37:
            return Bit(r3, 12);
        case 38:
            return Bit(r1, 24) && !NameContains("Noto Sans Lao");
        case 39:
            return Bit(r3, 6);
        case 129:
            // Tests the symbol code page bit, not a Unicode range.
            return Bit(cp1, 31);
        default:
            return false;
    }
}

}  // namespace ngxcore
