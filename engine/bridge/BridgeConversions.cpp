#include "BridgeConversions.h"

#include "base/TextEncoding.h"

#include <unicode/unistr.h>

namespace bridge {

namespace {

// Doubles beyond the 64-bit range would make the cast undefined; they are
// outside what any caller passes, so they saturate.
int64_t Truncate(double v) {
    if (!(v == v)) return 0;
    if (v >= 9.2233720368547758e18) return INT64_MAX;
    if (v <= -9.2233720368547758e18) return INT64_MIN;
    return static_cast<int64_t>(v);
}

std::string CutAtZero(const std::string& text) { return std::string(text.c_str()); }

}  // namespace

ngxcore::tagRECT CGRectToCPPRect(const DRect& r) {
    return {Truncate(r.origin.x), Truncate(r.origin.y), Truncate(r.origin.x + r.size.width),
            Truncate(r.origin.y + r.size.height)};
}

ngxcore::tagPOINT CGPointToCPPPoint(const DPoint& p) { return {Truncate(p.x), Truncate(p.y)}; }

ngxcore::tagSIZE CGSizeToCPPSize(const DSize& s) { return {Truncate(s.width), Truncate(s.height)}; }

DRect CPPRectToCGRect(const ngxcore::tagRECT& r) {
    // The extent is taken in doubles: edges that the way in saturated span
    // more than a 64-bit integer holds, and their difference would wrap.
    return DRect(double(r.left), double(r.top), double(r.right) - double(r.left),
                 double(r.bottom) - double(r.top));
}

DPoint CPPPointToCGPoint(const ngxcore::tagPOINT& p) { return {double(p.x), double(p.y)}; }

DSize CPPSizeToCGSize(const ngxcore::tagSIZE& s) { return {double(s.cx), double(s.cy)}; }

std::u16string ToEngineString(const std::string& text) { return ngxcore::u8ToU16string(text.c_str()); }

std::u16string ToEngineUnits(const std::string& text) { return ngxcore::u8ToU16string(text.c_str()); }

std::string ToEngineBytes(const std::string& text) { return CutAtZero(text); }

std::string FromEngineString(const std::u16string& text) { return ngxcore::u16stringToString(text, 0); }

std::string FromEngineUnits(const std::u16string& text) {
    if (text.size() > static_cast<size_t>(INT32_MAX / 8)) return {};
    const icu::UnicodeString units(false, text.data(), static_cast<int32_t>(text.size()));
    std::string utf8;
    units.toUTF8String(utf8);
    return utf8;
}

std::string FromEngineBytes(const std::string& text) {
    return FromEngineString(ngxcore::u8ToU16string(text.c_str()));
}

}  // namespace bridge
