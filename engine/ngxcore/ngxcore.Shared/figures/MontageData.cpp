/*
 * Keeps the tables of the face montage (glyph ranges, effect limits, default layouts) and works on
 * a record with them. SetFormatRect and GetFormatRect parse a layout string afresh on each call.
 * The first fills the record's rectangles. The second hands out one default rectangle, which
 * GetStretchPartStatus compares with the current one and StretchPart builds a new one from.
 * SerializeXML ties these together on loading: it settles the face type first, then lets a part
 * without a usable rectangle fall back on that type's layout.
 */
#include "figures/MontageData.h"

#include <algorithm>
#include <string>

#include "base/CNxRect.h"
#include "base/ValueList.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"

namespace ngxcore {

namespace {

constexpr const char* kRaceNames = "ASIA=1";
// The names must stay in the order of FaceType, whose numbers are also the indices into
// strMonFormat.
constexpr const char* kFaceTypeNames = "AVERAGE=0,NARROW,WIDE,CHILD,EYES_CLOSE,EYES_APART";
// Same order as e_MonEffectMax and the pointer array in SerializeXML; the three are walked with
// one index.
constexpr const char* kEffectNames[4] = {"effectBright", "effectSunburn", "effectAge", "effectAngle"};

bool ValidPart(int part) {
    return part >= 0 && part < CMontageData::kPartCount;
}

// Builds the element name from the part table, so Nose becomes image:faceNose. Renaming an entry
// in kParts therefore changes the document format. The index is not checked here.
std::string PartElement(int part) {
    return std::string("image:face") + CMontageData::kParts[part].name;
}

}  // namespace

// The columns are name, lowest, highest and initial glyph number. Head alone starts at 1, so
// clamping to this range on loading always leaves a face with a head, while the other parts may be
// 0.
const CMontageData::PartRange CMontageData::kParts[kPartCount] = {
    {"Head", 1, 54, 30},     {"Hair", 0, 109, 79},      {"Bangs", 0, 86, 53},    {"Eyeblows", 0, 65, 43},
    {"Righteye", 0, 96, 27}, {"Lefteye", 0, 96, 76},    {"Rightear", 0, 14, 1},  {"Leftear", 0, 14, 1},
    {"Nose", 0, 43, 36},     {"Mouth", 0, 72, 15},      {"Wmb", 0, 32, 0},       {"Eyeglasses", 0, 20, 0},
    {"Others", 0, 11, 0},
};

// Bright, sunburn, age, angle. The last limit is 0, so an angle effect read from XML always ends
// as 0.
const int32_t CMontageData::e_MonEffectMax[4] = {4, 4, 5, 0};

const tagRECT CMontageData::e_rcMontageMax = {0, 0, 400, 400};

// The four numbers of part p start at position 4 * p. The nose, part 8, starts at 32, which in the
// first layout gives 154,207,245,287.
const std::u16string CMontageData::strMonFormat[kFaceTypeCount] = {
    u"80,56,319,399, 11,1,388,399, 75,49,324,215, 93,153,306,200, 108,187,187,231, 213,187,292,231, "
    u"48,200,102,325, 300,200,352,325, 154,207,245,287, 141,295,258,343, 118,273,281,399, 89,181,310,252, "
    u"256,243,297,284",
    u"89,56,310,399, 23,1,376,399, 84,49,315,215, 94,158,305,200, 108,187,186,231, 213,187,291,231, "
    u"57,200,111,325, 289,200,343,325, 155,207,244,287, 141,295,258,342, 124,273,275,399, 89,181,310,252, "
    u"263,240,304,281",
    u"72,55,327,399, 1,1,398,399, 66,49,333,215, 92,153,307,200, 102,187,182,231, 217,187,297,231, "
    u"40,200,94,325, 306,200,360,325, 154,207,245,287, 141,295,258,349, 116,273,283,399, 89,181,310,252, "
    u"256,243,297,284",
    u"80,67,319,399, 10,15,389,399, 75,61,325,222, 94,165,305,219, 102,197,189,246, 210,197,297,246, "
    u"48,206,102,333, 298,206,352,333, 157,215,242,290, 141,295,258,343, 120,275,279,399, 89,188,310,259, "
    u"261,255,303,296",
    u"80,56,319,399, 11,1,388,399, 75,49,324,215, 106,153,293,200, 116,187,195,231, 205,187,284,231, "
    u"48,200,102,325, 300,200,352,325, 154,207,245,287, 141,295,258,343, 118,273,281,399, 89,181,310,252, "
    u"256,243,297,284",
    u"80,56,319,399, 11,1,388,399, 75,49,324,215, 80,153,319,200, 96,187,175,231, 225,187,304,231, "
    u"48,200,102,325, 300,200,352,325, 154,207,245,287, 141,295,258,343, 118,273,281,399, 79,181,320,252, "
    u"256,243,297,284",
};

CMontageData::CMontageData() = default;

// Gives the parts their initial glyphs but leaves their rectangles empty; a later SetFormatRect
// has to place them. The race is not touched.
void CMontageData::LoadProfile() {
    feature = AVERAGE;
    reserved = 0;
    for (int i = 0; i < kPartCount; ++i) {
        rect[i] = tagRECT{0, 0, 0, 0};
        value[i] = kParts[i].initial;
    }
    effectBright = effectSunburn = effectAge = effectAngle = 0;
}

// A negative part loads all 13 rectangles, a valid one only its own. The feature member is not
// changed, so a caller that stretches parts afterwards must set it to the same face type, or sizes
// are compared with another layout.
bool CMontageData::SetFormatRect(int faceType, int part) {
    if (faceType < 0 || faceType >= kFaceTypeCount || strMonFormat[faceType].empty()) return false;
    int64_t numbers[4 * kPartCount] = {};
    CsvtoLongVal(strMonFormat[faceType], numbers, 0, 4 * kPartCount);
    auto take = [&](int p) {
        rect[p] = tagRECT{numbers[4 * p], numbers[4 * p + 1], numbers[4 * p + 2], numbers[4 * p + 3]};
    };
    if (part < 0)
        for (int p = 0; p < kPartCount; ++p) take(p);
    else if (part < kPartCount)
        take(part);
    return true;
}

bool CMontageData::GetFormatRect(int faceType, int part, tagRECT* out) {
    if (faceType < 0 || faceType >= kFaceTypeCount || strMonFormat[faceType].empty()) return false;
    if (!ValidPart(part) || !out) return false;
    int64_t numbers[4] = {};
    // Starts at the part's own four numbers instead of parsing the whole layout.
    CsvtoLongVal(strMonFormat[faceType], numbers, 4 * part, 4);
    *out = tagRECT{numbers[0], numbers[1], numbers[2], numbers[3]};
    return true;
}

// Compares sizes only; moving a part does not change its status. The average nose is 91 by 80 by
// default, so 101 by 90 is larger and 101 by 76 wider. An invalid part or face type gives 0, which
// is no stretch code.
uint32_t CMontageData::GetStretchPartStatus(int part) const {
    tagRECT d{};
    if (!ValidPart(part) || !GetFormatRect(int(feature), part, &d)) return 0;
    const CRect def(d), cur(rect[part]);
    const int dw = def.Width(), dh = def.Height(), w = cur.Width(), h = cur.Height();
    if (w == dw && h == dh) return StretchStandard;
    if (w > dw && h > dh) return StretchLarger;
    if (w < dw && h < dh) return StretchSmaller;
    if (w > dw && h <= dh) return StretchWider;
    if (h > dh && w <= dw) return StretchTaller;
    // Reached when one side shrank and the other kept its default length.
    return StretchStandard;
}

// Takes the size from the default layout and only the centre from the current rectangle, so
// repeated calls do not add up in size. The part must have been placed before, since its centre is
// kept.
void CMontageData::StretchPart(int part, uint32_t code) {
    tagRECT d{};
    if (!ValidPart(part) || !GetFormatRect(int(feature), part, &d)) return;
    CRect moved(d);
    const CPoint to = CRect(rect[part]).CenterPoint(), from = moved.CenterPoint();
    moved.OffsetRect(int(to.x - from.x), int(to.y - from.y));
    // A sixteenth of each side. For the average nose, 91 >> 4 and 80 >> 4 are both 5: larger gives
    // 101 by 90, wider trims the height by 2 at each edge to 76, which GetStretchPartStatus reads
    // back as wider.
    const int sx = moved.Width() >> 4, sy = moved.Height() >> 4;
    CRect r = moved;
    switch (code) {
        case StretchStandard:
            break;
        case StretchLarger:
            r.InflateRect(sx, sy);
            break;
        case StretchSmaller:
            r.InflateRect(-sx, -sy);
            break;
        case StretchWider:
            r.InflateRect(sx, -(sy / 2));
            break;
        case StretchTaller:
            r.InflateRect(-(sx / 2), sy);
            break;
        default:
            // An unknown code leaves the rectangle as it was.
            return;
    }
    // The nose hangs from the face's middle: it keeps its bottom edge.
    if (part == Nose) r.OffsetRect(0, int(moved.bottom - r.bottom));
    rect[part] = r;
}

// The effects are reached through pointers so that one loop can pair each with its name and limit.
void CMontageData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    int32_t* const effects[4] = {&effectBright, &effectSunburn, &effectAge, &effectAngle};
    if (store) {
        xmlNodePtr style = ctx.CreateNode("image:faceStyle", node);
        if (!style) return;
        ctx.SetAttributeEnum("race", int32_t(race), style, kRaceNames);
        ctx.SetAttributeEnum("feature", int32_t(feature), style, kFaceTypeNames);
        for (int i = 0; i < 4; ++i) ctx.SetAttributeLong(kEffectNames[i], *effects[i], style);
        for (int p = 0; p < kPartCount; ++p) {
            xmlNodePtr element = ctx.CreateNode(PartElement(p).c_str(), node);
            if (!element) continue;
            const tagRECT& r = rect[p];
            const std::u16string text = CNgxCtrl::PtdpiToPt(r.left) + u" " + CNgxCtrl::PtdpiToPt(r.top) + u" " +
                                        CNgxCtrl::PtdpiToPt(r.right) + u" " + CNgxCtrl::PtdpiToPt(r.bottom);
            ctx.SetAttributeString("rect", text, element);
            ctx.SetAttributeLong("value", value[p], element);
        }
        return;
    }
    // The style is read before the parts because their fallback layout depends on feature.
    xmlNodePtr style = node ? ctx.GetNode("image:faceStyle", node, 0) : nullptr;
    race = uint32_t(ctx.GetAttributeEnum("race", style, kRaceNames, ASIA));
    if (race != ASIA) race = ASIA;
    // Clamped because the value indexes strMonFormat.
    feature = uint32_t(std::clamp<int32_t>(ctx.GetAttributeEnum("feature", style, kFaceTypeNames, AVERAGE), 0,
                                           kFaceTypeCount - 1));
    for (int i = 0; i < 4; ++i)
        *effects[i] = int32_t(std::clamp<int64_t>(ctx.GetAttributeLong(kEffectNames[i], style, 0), 0,
                                                  e_MonEffectMax[i]));
    for (int p = 0; p < kPartCount; ++p) {
        xmlNodePtr element = node ? ctx.GetNode(PartElement(p).c_str(), node, 0) : nullptr;
        const std::u16string text = ctx.GetAttributeString("rect", element);
        bool fromLayout = text.empty();
        if (!fromLayout) {
            int64_t* const sides[4] = {&rect[p].left, &rect[p].top, &rect[p].right, &rect[p].bottom};
            std::u16string field;
            // A field that cannot be extracted leaves that side at its earlier value. If the
            // resulting rectangle is empty, for instance with left equal to right, the default
            // layout replaces it.
            for (int i = 0; i < 4; ++i)
                if (ExtractSubString(field, text, i, u' ')) *sides[i] = CNgxCtrl::PtToPtdpi(field);
            CNxRect::WithinRect(&e_rcMontageMax, &rect[p]);
            fromLayout = CRect(rect[p]).IsRectEmpty();
        }
        if (fromLayout) SetFormatRect(int(feature), p);
        // A 0 becomes 1 for the head and stays 0, an absent part, for the others.
        value[p] = int32_t(std::clamp<int64_t>(ctx.GetAttributeLong("value", element, 0), kParts[p].minimum,
                                               kParts[p].maximum));
    }
}

void CMontageData::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        // Four words, 13 rectangles of 32 bytes, 13 words and four bytes: 8 + 416 + 26 + 4 = 454
        // bytes. The reading branch must consume the same widths in the same order, or whatever
        // follows in the archive is misread.
        ar << int16_t(0) << int16_t(race) << int16_t(feature) << int16_t(reserved);
        for (const tagRECT& r : rect) ar.Write(&r, 32);
        for (int32_t v : value) ar << int16_t(v);
        ar << uint8_t(effectBright) << uint8_t(effectSunburn) << uint8_t(effectAge) << uint8_t(effectAngle);
        return;
    }
    // The fields are read into locals, apart from the rectangles, to step through the stored
    // record; race, feature, values and effects keep what they held.
    int16_t word = 0;
    ar >> word >> word >> word >> word;
    for (tagRECT& r : rect) ar.Read(&r, 32);
    for (int i = 0; i < kPartCount; ++i) ar >> word;
    uint8_t byte = 0;
    ar >> byte >> byte >> byte >> byte;
}

}  // namespace ngxcore
