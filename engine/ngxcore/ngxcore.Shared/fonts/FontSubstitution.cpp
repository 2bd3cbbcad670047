// Substitute faces for fonts that are not installed: the catalogue's other
// names of a family, the generic Japanese type names, the default faces and
// the first family that covers the script.
#include <list>

#include "base/StringU16.h"
#include "document/Ngx.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"

namespace ngxcore {

namespace {

// Pairs a generic type name with the face that stands in for it. The row with an empty generic
// ends a table and stops the search loop, so new rows go before it.
struct LinkFontRow {
    char16_t replacement[32];
    char16_t generic[32];
};

const LinkFontRow linkFonttblJ[] = {
    {u"divuroV", u"Gothic"}, {u"divuroV", u"ゴシック"}, {u"divuroV", u"ｺﾞｼｯｸ"},
    {u"vuvuD", u"Mincho"},   {u"vuvuD", u"明朝"},       {u"", u""},
};

const LinkFontRow linkFonttblE[] = {
    {u"Duvuzi Varozo-Z", u"Gothic"},   {u"Duvuzi Varozo-Z", u"ゴシック"}, {u"Duvuzi Varozo-Z", u"ｺﾞｼｯｸ"},
    {u"Daredezo Riruri-Z", u"Mincho"}, {u"Daredezo Riruri-Z", u"明朝"},   {u"", u""},
};

// The low ten bits of a language id hold the primary language: 0x0411 gives 0x11, Japanese.
int PrimaryLanguage() {
    return Ngx::m_LangID & 0x3FF;
}

bool IsGenericNameScript(unsigned short script) {
    switch (script) {
        case 0:
        case 17:
        case 20:
        case 22:
        case 25:
        case 54:
        case 73:
        case 74:
        case 105:
            return true;
        default:
            return false;
    }
}

// The first family, system ones first when allowed, with a style at the
// font's weight and slant that covers the script and has a face.
bool FindScriptFamily(const tagLOGFONT& lf, unsigned short script, bool allowSystem,
                      std::u16string& replacement) {
    // Loading comes before the lists are read: Load rebuilds them, and the plain pointers in
    // families would dangle.
    if (!g_Fontfamily->IsLoad()) g_Fontfamily->Load(Ngx::m_strFontPath, Ngx::m_strExtFontPath);
    std::list<NxFontFamily*> families;
    auto search = [&]() {
        for (const NxFontFamily* f : families) {
            const std::string style = f->GetStyleName(static_cast<long>(lf.lfWeight), lf.lfItalic != 0);
            if (style.empty() || !f->IsScriptAvailable(script, style)) continue;
            int faceIndex = 0;
            if (f->GetFontPath(style, faceIndex).empty()) continue;
            replacement = f->getLocalName();
            return true;
        }
        return false;
    };
    if (allowSystem) {
        g_Fontfamily->GetSystemFontFamilies(&families);
        if (search()) return true;
    }
    // The call empties families before filling it, so the second search sees the resource families
    // alone.
    g_Fontfamily->GetResourceFontFamilies(&families);
    return search();
}

}  // namespace

// Tries the sources from the closest to the widest and stops at the first that answers. On false,
// replacement still holds m_strDefFontE as a last resort, except for a null lf, which leaves it
// untouched.
bool NxFreeType::GetReplaceFont(tagLOGFONT* lf, std::u16string& replacement, unsigned short script,
                                bool allowSystem) {
    if (!lf) return false;
    std::u16string name = FaceNameOf(*lf);
    // The mark for vertical writing is not part of a family's name: "@Gothic" is looked up as
    // "Gothic", and the replacement gets the mark back at the end.
    const bool vertical = !name.empty() && name[0] == u'@';
    if (vertical) name.erase(0, 1);

    bool found = false;
    replacement = g_Fontfamily->GetReplaceFont(name, lf->lfCharSet, script, static_cast<long>(lf->lfWeight),
                                               lf->lfItalic != 0);
    found = !replacement.empty();

    if (!found && IsGenericNameScript(script)) {
        const LinkFontRow* table = PrimaryLanguage() == 0x11 ? linkFonttblJ : linkFonttblE;
        for (const LinkFontRow* row = table; row->generic[0] != 0; ++row) {
            // The generic name may stand anywhere in the face name, and the first row that fits
            // wins.
            if (name.find(strNormalize(row->generic)) != std::u16string::npos) {
                replacement = strNormalize(row->replacement);
                found = true;
                break;
            }
        }
        // Script 0 always gets a default face here, so it never reaches the search by script.
        if (!found && script == 0) {
            const int lang = PrimaryLanguage();
            // Charset 1 is the default one and names no script, so the language decides: 0x04,
            // 0x11 and 0x12 are Chinese, Japanese and Korean.
            const bool multiByte = name == u"Arial Unicode MS" || IsMultiByteCharSet(lf->lfCharSet) ||
                                   (lf->lfCharSet == 1 && (lang == 0x04 || lang == 0x11 || lang == 0x12));
            replacement = multiByte ? m_strDefFontJ : m_strDefFontE;
            found = true;
        } else if (!found && script == 25) {
            replacement = m_strDefFontE;
            found = true;
        }
    }

    if (!found) found = FindScriptFamily(*lf, script, allowSystem, replacement);
    if (!found) replacement = m_strDefFontE;
    if (vertical) replacement.insert(replacement.begin(), u'@');
    return found;
}

// Changes lf only on a match: it takes the family's local name, cut to what lfFaceName holds, and
// the weight of the style that carries the PostScript name.
bool NxFreeType::GetReplaceFontByPostName(tagLOGFONT* lf) {
    if (!lf) return false;
    std::u16string localName;
    long weight = 0;
    if (!g_Fontfamily->GetFont(FaceNameOf(*lf), localName, weight)) return false;
    strcpy_u16(lf->lfFaceName, 32, localName.c_str());
    lf->lfWeight = weight;
    return true;
}

}  // namespace ngxcore
