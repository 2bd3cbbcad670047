#pragma once
// Family and style enumeration over the installed-font catalogue, in the
// manner of the classic drawing interface: a callback receives one record
// per family, style and character set.
#include <list>

#include "fonts/objects/NxFontInfo.h"

namespace ngxcore {

class NxFontFamily;

// Never filled on this platform; the callbacks receive null.
struct tagNEWTEXTMETRICW;

// Font-type bit of outline fonts, the only type the catalogue reports.
constexpr int kTrueTypeFontType = 4;

using FontEnumProc = int (*)(tagENUMLOGFONT* font, tagNEWTEXTMETRICW* metrics, int fontType, void* param);

// Calls back for every matching family, style and character set of the
// catalogue (resource families first), then sorts the list at param by
// ascending face name (stably). The flags are not used.
void EnumFontFamiliesEx(tagLOGFONT* request, FontEnumProc proc, CNxFontInfoList* param, unsigned flags);

// The same walk over one list of families, without the sort. A face name in
// the request that the fonts bundle maps to an installed family enumerates
// that family under the requested name, so that documents keep the names
// they were written with.
void EnumFontList(const std::list<NxFontFamily*>& families, const tagLOGFONT* request, FontEnumProc proc,
                  void* param);

}  // namespace ngxcore
