#pragma once
// A pictogram: one picture of the built-in outline data, or a face, profile or
// figure assembled from two, filled in the object's fill colour.
#include <libxml/tree.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/CRect.h"
#include "figures/IPictObj.h"
#include "objects/NxObj.h"

namespace ngxcore {

class CNgxCtrl;
class NxArchive;
class NxCanvas;

class CPictObj : public CNxObj, public IPictObj {
public:
    enum Category : int32_t {
        FACECHILD = 0, FACEADULT, FACEVAR, PROFILE, HEADBODY, ANIMAL, CREATURE, EVENTS, UTILITIES, VEHICLE, FOOD,
        SPORTS, BABY, OTHERS,
    };
    static constexpr int32_t kCategoryCount = 14;
    static constexpr int32_t kPartCount = 17;

    struct CategoryInfo {
        int32_t nameId;
        int32_t parts;
        int32_t part[4];
    };
    struct PartInfo {
        int32_t nameId;
        uint16_t dataOffset;  // the outline data number less 200
        uint16_t firstCode;
        uint16_t minimum;
        uint16_t maximum;  // also the number of pictures
        uint32_t reserved;
        tagRECT place;  // in the 55 x 55 design box
    };
    static const CategoryInfo e_CategoryInfo[kCategoryCount];
    static const PartInfo e_PartInfo[kPartCount];
    static const tagRECT e_rcDesignBox;
    static const char* const m_categoryTable;

    CPictObj();
    explicit CPictObj(const CRect& rect);
    ~CPictObj() override = default;

    // ---- INxObj ----
    void GetClassName(std::u16string& name) override { name = u"Picture"; }
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x29) != 0; }
    INxObj* Clone() override;
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override;

    // ---- CNxObj ----
    CNxPanel* GetPanel() override;
    bool CopyAttributes(CNxObj* source, uint64_t groups) override;
    bool UpdateAttributes(uint64_t groups, int64_t unused, CObject* panel) override;
    bool UpdatePanel(uint64_t groups, int64_t colourSelector, CObject* panel) override;
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;
    void Serialize(NxArchive& ar) override;

    // ---- IPictObj ----
    void SetProperties(_PictProperty property) override;
    void GetProperties(_PictProperty& property) override;
    int32_t GetCategoryCount() override { return kCategoryCount; }
    int32_t GetValueCount(int32_t category) override;
    int32_t GetValueMax(int32_t category, int32_t part) override;
    void DrawPart(INxCanvas* canvas, tagRECT& rect, int32_t category, std::vector<int32_t> values) override;

    CPictObj* Copy(CPictObj* source);
    const CategoryInfo& GetCategoryInfo() const;
    const PartInfo& GetPartInfo(int32_t index) const;
    bool GetPartRect(int32_t index, tagRECT* out);

    static CNxPanel* m_pPictPanel;
    int32_t m_nCategory = 0;
    int32_t m_nValue[4] = {};

private:
    void TakePanel();
    // Draws the pictures of a category's parts with the given values into rect.
    void DrawPictures(NxCanvas* canvas, int32_t category, const int32_t* values, const CRect& rect);
};

}  // namespace ngxcore
