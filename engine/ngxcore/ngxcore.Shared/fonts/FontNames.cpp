// Font names from 'name' tables: through FreeType for the fonts of the engine's
// folders, from the raw table for system fonts.
#include "base/TextEncoding.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/SfntTables.h"

#include FT_SFNT_NAMES_H

#include <string_view>

namespace ngxcore {

namespace {

// Asian languages are looked up under the one identifier their fonts use.
unsigned short MapNameLanguage(unsigned short languageId) {
    switch (languageId & 0x3FF) {
        case 0x12:
            return 0x0412;
        case 0x11:
            return 0x0411;
        case 0x04:
            return (languageId == 0x0004 || languageId == 0x0804 || languageId == 0x1004 ||
                    languageId == 0x7804)
                       ? 0x0804
                       : 0x0404;
        default:
            return languageId;
    }
}

std::u16string FromFtName(const FT_SfntName& n) {
    return DecodeUtf16BE(std::vector<uint8_t>(n.string, n.string + n.string_len));
}

// Font names are nearly always ASCII, which widens without a converter.
std::u16string NameToU16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    for (const char c : s) {
        if (c == '\0') break;
        if (static_cast<unsigned char>(c) >= 0x80) return u8ToU16string(s.c_str());
        out.push_back(char16_t(c));
    }
    return out;
}

bool EndsWith(const std::u16string& s, const std::u16string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsAscii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Whether `s` ends with a space and then `word`, an ASCII text.
template <typename Char>
bool EndsWithWord(std::basic_string_view<Char> s, std::string_view word) {
    if (s.size() < word.size() + 1) return false;
    const size_t at = s.size() - word.size();
    if (s[at - 1] != Char(' ')) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (s[at + i] != Char(static_cast<unsigned char>(word[i]))) return false;
    return true;
}

// Takes a trailing " <style>" off a family name the font stored with its
// style, unless the family name itself ends that way. ASCII style names (all
// of them, in practice) are compared as they stand; others are widened
// once per font, only when a record needs them.
class StyleRemover {
public:
    explicit StyleRemover(const NxSystemFont& font)
        : m_font(font), m_ascii(IsAscii(font.LocalizedStyleName()) && IsAscii(font.StyleAttribute())) {}

    std::u16string operator()(std::u16string name) {
        if (m_ascii) {
            if (!TryCutAscii(name, m_font.LocalizedStyleName()) && !m_font.StyleAttribute().empty())
                TryCutAscii(name, m_font.StyleAttribute());
            return name;
        }
        if (!m_ready) Prepare();
        if (!TryCut(name, m_styleSuffix) && !m_attributeSuffix.empty()) TryCut(name, m_attributeSuffix);
        return name;
    }

private:
    // UTF-8 never holds an ASCII byte inside another character, so the
    // family's own ending is read from its UTF-8 form.
    bool TryCutAscii(std::u16string& name, const std::string& word) const {
        const std::string& family = m_font.FamilyName();
        if (name.size() > word.size() + 1 && EndsWithWord<char16_t>(name, word) &&
            !(family.size() > word.size() + 1 && EndsWithWord<char>(family, word))) {
            name.resize(name.size() - word.size() - 1);
            return true;
        }
        return false;
    }
    void Prepare() {
        m_family = NameToU16(m_font.FamilyName());
        m_styleSuffix = u" " + NameToU16(m_font.LocalizedStyleName());
        const std::string& attribute = m_font.StyleAttribute();
        if (!attribute.empty()) m_attributeSuffix = u" " + NameToU16(attribute);
        m_ready = true;
    }
    bool TryCut(std::u16string& name, const std::u16string& suffix) const {
        if (name.size() > suffix.size() && EndsWith(name, suffix) &&
            !(m_family.size() > suffix.size() && EndsWith(m_family, suffix))) {
            name.resize(name.size() - suffix.size());
            return true;
        }
        return false;
    }

    const NxSystemFont& m_font;
    const bool m_ascii;
    bool m_ready = false;
    std::u16string m_family, m_styleSuffix, m_attributeSuffix;
};

// A system font's name records and their parsed list, in buffers kept from
// call to call: the catalogue reads them for every installed font on each
// start.
std::vector<uint8_t>& NameRecordBuffer() {
    thread_local std::vector<uint8_t> buffer;
    return buffer;
}

const std::vector<SfntNameRecord>& ParsedNameRecords(const std::vector<uint8_t>& table) {
    thread_local std::vector<SfntNameRecord> records;
    ParseNameTable(table, records);
    return records;
}

}  // namespace

std::u16string NxFontFamilies::GetName(FT_Face face, unsigned short nameId, unsigned short encodingId,
                                       unsigned short languageId) {
    if (!face) return {};
    const unsigned short language = MapNameLanguage(languageId);
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName n;
        if (FT_Get_Sfnt_Name(face, i, &n) != 0) continue;
        if (n.platform_id == 3 && n.language_id == language && n.name_id == nameId &&
            n.encoding_id == encodingId)
            return FromFtName(n);
    }
    return {};
}

int GetNames(FT_Face face, unsigned short nameId, unsigned short encodingId,
             std::map<int, std::u16string>& names) {
    if (!face) return 0;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName n;
        if (FT_Get_Sfnt_Name(face, i, &n) != 0) continue;
        if (n.platform_id == 3 && n.name_id == nameId && n.encoding_id == encodingId)
            names[n.language_id] = FromFtName(n);
    }
    return static_cast<int>(count);
}

std::u16string NxFontFamilies::GetMacName(FT_Face face, unsigned short nameId) {
    if (!face) return {};
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName n;
        if (FT_Get_Sfnt_Name(face, i, &n) != 0) continue;
        if (n.platform_id == 1 && n.encoding_id == 0 && n.language_id == 0 && n.name_id == nameId) {
            std::string text(reinterpret_cast<const char*>(n.string), n.string_len);
            text = text.c_str();  // up to a zero byte
            return u8ToU16string(text.c_str());
        }
    }
    return {};
}

std::u16string NxFontFamilies::GetName(const NxSystemFont& font, unsigned short nameId,
                                       unsigned short encodingId, unsigned short languageId) {
    std::vector<uint8_t>& table = NameRecordBuffer();
    if (!font.CopyNameRecords(nameId, table)) return {};
    const unsigned short language = MapNameLanguage(languageId);
    StyleRemover removeStyle(font);
    for (const auto& r : ParsedNameRecords(table))
        if (r.platformID == 3 && r.languageID == language && r.nameID == nameId && r.encodingID == encodingId)
            return removeStyle(DecodeUtf16BE(table.data() + r.offset, r.length));
    return {};
}

void GetNames(const NxSystemFont& font, unsigned short nameId, unsigned short encodingId,
              std::map<int, std::u16string>& names) {
    std::vector<uint8_t>& table = NameRecordBuffer();
    if (!font.CopyNameRecords(nameId, table)) return;
    StyleRemover removeStyle(font);
    for (const auto& r : ParsedNameRecords(table))
        if (r.platformID == 3 && r.nameID == nameId && r.encodingID == encodingId)
            names[r.languageID] = removeStyle(DecodeUtf16BE(table.data() + r.offset, r.length));
}

std::u16string NxFontFamilies::GetMacName(const NxSystemFont& font, unsigned short nameId) {
    if (nameId == 4) return NameToU16(font.FullName());
    if (nameId == 6) return NameToU16(font.PostScriptName());
    return {};
}

}  // namespace ngxcore
