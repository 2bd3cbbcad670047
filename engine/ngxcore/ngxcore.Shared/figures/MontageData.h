#pragma once
// The record of a face montage: face type and race, a rectangle and a glyph
// number for each of the 13 face parts in the 400-unit face square, and four
// effect levels; with the default layouts of the six face types, the part
// stretch against a default size, and the record's elements in label.xml.
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "base/CRect.h"
#include "base/GeometryRecords.h"

namespace ngxcore {

class CNgxCtrl;
class NxArchive;

class CMontageData {
public:
    static constexpr int kPartCount = 13;
    static constexpr int kFaceTypeCount = 6;

    enum Race : uint32_t { ASIA = 1 };
    enum FaceType : uint32_t { AVERAGE = 0, NARROW, WIDE, CHILD, EYES_CLOSE, EYES_APART };
    enum Part : int32_t {
        Head = 0, Hair, Bangs, Eyeblows, Righteye, Lefteye, Rightear, Leftear, Nose, Mouth, Wmb, Eyeglasses,
        Others,
    };
    // Part stretch codes: the size of a part against its default in the current layout.
    enum Stretch : uint32_t {
        StretchStandard = 36310,
        StretchLarger = 36311,
        StretchSmaller = 36312,
        StretchWider = 36313,
        StretchTaller = 36314,
    };

    // The glyph range and default of one part; 0 is an absent part.
    struct PartRange {
        const char* name;
        int32_t minimum, maximum, initial;
    };
    static const PartRange kParts[kPartCount];
    static const int32_t e_MonEffectMax[4];
    static const tagRECT e_rcMontageMax;
    // The default layouts, one per face type: 52 comma-separated integers,
    // left, top, right, bottom of the parts 0..12.
    static const std::u16string strMonFormat[kFaceTypeCount];

    CMontageData();
    CMontageData(const CMontageData&) = default;
    CMontageData& operator=(const CMontageData&) = default;

    void LoadProfile();
    void SaveProfile() {}

    bool SetFormatRect(int faceType, int part);
    static bool GetFormatRect(int faceType, int part, tagRECT* out);
    uint32_t GetStretchPartStatus(int part) const;
    void StretchPart(int part, uint32_t code);

    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store);
    void Serialize(NxArchive& ar);

    uint32_t race = ASIA;
    uint32_t feature = AVERAGE;
    uint32_t reserved = 0;  // copied and archived, read by nothing
    tagRECT rect[kPartCount] = {};
    int32_t value[kPartCount] = {};
    int32_t effectBright = 0;
    int32_t effectSunburn = 0;
    int32_t effectAge = 0;
    int32_t effectAngle = 0;
};

}  // namespace ngxcore
