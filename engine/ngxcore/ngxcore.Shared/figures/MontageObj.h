#pragma once
// A portrait assembled from the 13 face parts of its montage record, each part
// one glyph of the face fonts stretched into the part's place on the object.
#include <libxml/tree.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/CRect.h"
#include "figures/IMontageObj.h"
#include "figures/MontageData.h"
#include "objects/NxObj.h"

namespace ngxcore {

class CNgxCtrl;
class NxArchive;
class NxCanvas;
class NxFont;

class CMontageObj : public CNxObj, public IMontageObj {
public:
    // The drawing columns of a part: font number, base code and drawing flags.
    struct PartGlyphs {
        int32_t font;
        int32_t base;
        uint32_t flags;
    };
    static constexpr uint32_t kFillFirst = 0x01;
    static constexpr uint32_t kKeepTextColour = 0x02;
    static constexpr uint32_t kRecentre = 0x08;
    static const PartGlyphs e_MonPartInfo[CMontageData::kPartCount];
    static const int32_t e_PartsDrawOrder[CMontageData::kPartCount];
    // Glyphs of font 1 drawn on the head.
    static constexpr char16_t kHeadMask = 125;
    static constexpr char16_t kSunburn = 126;
    static constexpr char16_t kAgeBase = 118;

    CMontageObj();
    explicit CMontageObj(const CRect& rect);
    ~CMontageObj() override = default;

    // ---- INxObj ----
    void GetClassName(std::u16string& name) override { name = u"Montage"; }
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x2F) != 0; }
    CMontageObj* Clone() override;
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override;

    // ---- CNxObj ----
    CNxPanel* GetPanel() override;
    bool CopyAttributes(CNxObj* source, uint64_t groups) override;
    bool UpdateAttributes(uint64_t groups, int64_t unused, CObject* panel) override;
    bool UpdatePanel(uint64_t groups, int64_t colourSelector, CObject* panel) override;
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;
    void Serialize(NxArchive& ar) override;

    // ---- IMontageObj ----
    void SetProperties(_MontageProperty property) override;
    void GetProperties(_MontageProperty& property) override;
    int32_t GetFeatureCount() override { return CMontageData::kFaceTypeCount; }
    int32_t GetValueCount() override { return CMontageData::kPartCount; }
    int32_t GetValueMax(int32_t part) override;
    void DrawPart(INxCanvas* canvas, tagRECT& rect, int32_t feature, std::vector<int32_t> values,
                  int32_t age) override;

    CMontageObj* Copy(const CMontageObj& source);
    bool GetPartRect(int32_t part, tagRECT* out);
    bool SetPartRect(int32_t part, const tagRECT* rect);
    void Initialize();
    bool IsAvailable(uint32_t) { return true; }
    bool RegisterFont() { return true; }
    void DrawPart(NxCanvas*, int32_t, DrawFlag) {}

    // Places a part on the target: its box, the text origin and the extents along and
    // across the text direction.
    tagSIZE GetPartRectEx(int32_t part, const CRect& target, tagRECT* box, tagPOINT* origin);
    static bool CreateFont(NxFont* font, int height, int width, int fontNumber, int angle);

    static CNxPanel* m_pMontagePanel;
    CMontageData m_data;

private:
    void TakePanel();
    // Step 7 of drawing: every part with a value, the colours and the head's marks.
    void DrawParts(NxCanvas* canvas, const CRect& device, const int32_t* values, uint32_t pen, int32_t age);
};

}  // namespace ngxcore
