#pragma once
// How platform values cross into the engine and back. Rectangles truncate
// toward zero (the far edges after adding width and height); engine records
// come back exactly. A U+0000 ends a platform string by every route, and an
// unpaired surrogate becomes U+FFFD in either direction.
#include "DGeometry.h"
#include "base/GeometryRecords.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace bridge {

ngxcore::tagRECT CGRectToCPPRect(const DRect& rect);
ngxcore::tagPOINT CGPointToCPPPoint(const DPoint& point);
ngxcore::tagSIZE CGSizeToCPPSize(const DSize& size);
DRect CPPRectToCGRect(const ngxcore::tagRECT& rect);
DPoint CPPPointToCGPoint(const ngxcore::tagPOINT& point);
DSize CPPSizeToCGSize(const ngxcore::tagSIZE& size);

// Platform to engine. The UTF-8 route is the default; the UTF-16 route is
// the one the start-up, document creation and font names take. Both decode
// the same platform string, so they differ only in name at this end.
std::u16string ToEngineString(const std::string& text);
std::u16string ToEngineUnits(const std::string& text);
// The byte route: the UTF-8 bytes up to the first zero byte, unconverted.
std::string ToEngineBytes(const std::string& text);

// Engine to platform: the UTF-8 route stops at the first zero unit, the
// code-unit route keeps every unit.
std::string FromEngineString(const std::u16string& text);
std::string FromEngineUnits(const std::u16string& text);
std::string FromEngineBytes(const std::string& text);

// Any engine list of strings, in its order, by the UTF-8 route.
template <class List>
std::vector<std::string> FromEngineStrings(const List& list) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const std::u16string& s : list) out.push_back(FromEngineString(s));
    return out;
}

}  // namespace bridge
