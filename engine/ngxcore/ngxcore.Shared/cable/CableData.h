/*
 * Holds the parameters of each label type in a separate record, so a label can switch type without
 * losing what was set for another. The records share an interface for font size and serialization,
 * which lets an owner work with the current one through a base pointer. CCableRecords keeps them
 * by value, and its ForType is the one place here that ties a type number to a record. Saving goes
 * through SerializeXML, since the archive function of the records does nothing.
 */
#pragma once
// The parameter records of the ten cable-label types, their "cable:*"
// elements, and the one panel whose records seed new cable labels.
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "base/CRect.h"
#include "objects/NxPanel.h"

namespace ngxcore {

// Forward declarations are enough, as both classes appear here only as references.
class CNgxCtrl;
class NxArchive;

// The numbers are explicit because they also index kCableTypeNames. A new type needs a name at the
// same position, a case in ForType, a record, and a higher kCableTypeCount.
enum CableLabelType : uint32_t {
    GENERAL = 0,
    FACEPLATE = 1,
    CABLEWRAP = 2,
    SELFLAMI = 3,
    HEATSHRINK = 4,
    CABLEFLAG = 5,
    PATCHPANEL = 6,
    PUNCHDOWN = 7,
    DIECUTFLAG = 8,
    PVCTUBE = 9,
};
constexpr uint32_t kCableTypeCount = 10;
extern const char* const kCableTypeNames;
// The cable namespace prefix of every "cable:*" element.
extern const char* const kCablePrefix;

// The font size sits in the interface itself, so code holding a base pointer can change it without
// knowing the type.
class ICableData {
public:
    virtual uint32_t GetFontSize() = 0;
    virtual void SetFontSize(uint32_t size) = 0;
    virtual void SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) = 0;
    virtual void Serialize(NxArchive& ar) = 0;

    uint32_t m_FontSize = 240;

protected:
    // Records are members of their owners and never deleted through the base.
    ~ICableData() = default;
};

// Shared by every record: the font size and the rectangle the owner had in that type.
class CCableDataBase : public ICableData {
public:
    uint32_t GetFontSize() override { return m_FontSize; }
    void SetFontSize(uint32_t size) override { m_FontSize = size; }
    // Deliberately a no-op for all the records: their values travel as XML attributes, not through
    // the archive.
    void Serialize(NxArchive&) override {}
    // Nothing keeps the profile sections on this platform.
    void SaveProfile() {}

    // The owner's rectangle remembered for this type; not stored in the file.
    CRect m_SavedRect;
};

class CCableGeneralData : public CCableDataBase {
public:
    static const char16_t* const szProfileSection;
    void LoadProfile();
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) override;
    // Read as true when the attribute is missing, matching this initial value.
    bool m_bAutoSize = true;
    bool m_bOrientation = false;
};

class CCableFacePlateData : public CCableDataBase {
public:
    static const char16_t* const szProfileSection;
    void LoadProfile();
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) override;
    bool m_bOrientation = false;
    // Loading accepts 1 to 5 and falls back to 1 for anything else.
    uint32_t m_BlockNumber = 1;
};

class CCableSelfLamiData : public CCableDataBase {
public:
    static const char16_t* const szProfileSection;
    void LoadProfile();
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) override;
    bool m_bAutoSize = true;
};

// Also the base of the tube record, which takes over its fields and LoadProfile and replaces only
// the element name and the section.
class CCableHeatShrinkData : public CCableDataBase {
public:
    static const char16_t* const szProfileSection;
    void LoadProfile();
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) override;
    bool m_bAutoSize = true;

protected:
    void SerializeAs(const char* element, CNgxCtrl& ctx, xmlNodePtr parent, bool store);
};

class CCableWrapData : public CCableDataBase {
public:
    enum UOM_type : uint32_t { DIA = 0, LEN = 1, CAT5_6 = 2, CAT6e = 3, COAX = 4, AWG = 5 };
    // The values are positions in kGaugeNames, not gauge sizes. Sizes 5, 7 and 9 are absent, so
    // AWG4 is 7, AWG6 is 8 and AWG8 is 9.
    enum AWG_type : uint32_t {
        AWG0000 = 0, AWG000, AWG00, AWG0, AWG1, AWG2, AWG3, AWG4, AWG6, AWG8, AWG10, AWG12, AWG14
    };
    static const char16_t* const szProfileSection;
    static const char* const kUnitNames;
    static const char* const kGaugeNames;
    // The font size belongs to the base, so its different starting value, 100 instead of 240, has
    // to be set in a constructor body.
    CCableWrapData() { m_FontSize = 100; }
    void LoadProfile();
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) override;
    UOM_type m_UnitOfMeasure = DIA;
    // A newly built record starts at 169, while an element without the attribute reads as 170.
    uint32_t m_Diameter = 169;
    // Stored in the file only while the unit is AWG; under the other units it keeps its last value
    // in memory.
    AWG_type m_AWG = AWG8;
    bool m_bRepeat = true;
    // Saved as it stands. On loading, m_bRepeat is worked out from it, so the two are read
    // together.
    int32_t m_Repeat = 1;
};

class CCableFlagData : public CCableDataBase {
public:
    static const char16_t* const szProfileSection;
    // The flag length that stands for "the default".
    static constexpr uint32_t kDefaultLength = 0xFFFFFFFFu;
    void LoadProfile();
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) override;
    uint32_t m_Diameter = 170;
    uint32_t m_FlagLength = 864;
    bool m_bLayout = true;
    bool m_bOrientation = false;
};

class CCablePatchpanelData : public CCableDataBase {
public:
    // NONE also exists in the punch-down record. The enums are nested in their classes, so the
    // names do not clash, but code outside has to qualify them.
    enum Separator_type : uint32_t { NONE = 0, TIC = 1, DASH = 2, LINE = 3, BOLD = 4, FRAME = 5 };
    // Sets the size of the multiplier array, the highest block count accepted on loading and the
    // number of entries passed for saving. Loops driven by a block count have to be capped with
    // it.
    static constexpr int kMaxBlocks = 50;
    static const char16_t* const szProfileSection;
    static const char* const kSeparatorNames;
    CCablePatchpanelData();
    void LoadProfile();
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) override;
    uint32_t m_BlockLength = 425;
    uint32_t m_BlockNumber = 4;
    bool m_bOrientation = false;
    Separator_type m_Separator = TIC;
    bool m_bReverse = false;
    // One entry per block, index 0 for the first. Entries past m_BlockNumber still hold valid
    // values.
    int32_t m_Multipliers[kMaxBlocks];
};

class CCablePunchDownData : public CCableDataBase {
public:
    enum SequenceType : uint32_t { NONE = 0, HORIZONTAL = 1, BACKBONE = 2 };
    static const char16_t* const szProfileSection;
    static const char* const kSequenceNames;
    void LoadProfile();
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) override;
    // Serves as a group size when backbone lines are drawn, and 0 means no groups; loading allows
    // 0 to 5.
    uint32_t m_BlockType = 4;
    SequenceType m_SequenceType = NONE;
    uint32_t m_StartValue = 1;
};

class CCableFLeLabelData : public CCableDataBase {
public:
    static const char16_t* const szProfileSection;
    void LoadProfile();
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) override;
    bool m_bLayout = true;
    bool m_bRotate = false;
};

// A class of its own, so that ForType can give the tube type separate storage and a separate
// element.
class CCablePVCTubeData : public CCableHeatShrinkData {
public:
    static const char16_t* const szProfileSection;
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) override;
};

// The ten records, in the order the panel and the label hold them.
struct CCableRecords {
    // The members do not follow the enum's numbering: m_SelfLami is third here but its type is 3,
    // and m_FLeLabel is last with type 8. A type number must go through ForType and never be used
    // as an offset.
    CCableGeneralData m_General;
    CCableFacePlateData m_FacePlate;
    CCableSelfLamiData m_SelfLami;
    CCableHeatShrinkData m_HeatShrink;
    CCableWrapData m_CableWrap;
    CCableFlagData m_CableFlag;
    CCablePatchpanelData m_Patchpanel;
    CCablePunchDownData m_PunchDown;
    CCablePVCTubeData m_PVCTube;
    CCableFLeLabelData m_FLeLabel;

    // Calls visit with the member pointer of a type's record; false for a value outside the ten.
    template <typename Visit>
    static bool ForType(uint32_t type, Visit&& visit);

    ICableData* Record(uint32_t type);
    CRect* SavedRect(uint32_t type);
    // Takes one type's record from another set; the other nine stay.
    void CopyRecord(uint32_t type, const CCableRecords& from);
    void LoadProfile();
};

// Visit has to accept member pointers of different classes, so callers pass a lambda with an auto
// parameter. Being a template, the body stays in the header. The visitor runs once for a known
// type and not at all otherwise, so callers set their fallback result beforehand.
template <typename Visit>
bool CCableRecords::ForType(uint32_t type, Visit&& visit) {
    switch (type) {
        case GENERAL: visit(&CCableRecords::m_General); return true;
        case FACEPLATE: visit(&CCableRecords::m_FacePlate); return true;
        case CABLEWRAP: visit(&CCableRecords::m_CableWrap); return true;
        case SELFLAMI: visit(&CCableRecords::m_SelfLami); return true;
        case HEATSHRINK: visit(&CCableRecords::m_HeatShrink); return true;
        case CABLEFLAG: visit(&CCableRecords::m_CableFlag); return true;
        case PATCHPANEL: visit(&CCableRecords::m_Patchpanel); return true;
        case PUNCHDOWN: visit(&CCableRecords::m_PunchDown); return true;
        case DIECUTFLAG: visit(&CCableRecords::m_FLeLabel); return true;
        case PVCTUBE: visit(&CCableRecords::m_PVCTube); return true;
        default: return false;
    }
}

class CCablePanel : public CNxPanel {
public:
    CCablePanel() = default;
    ~CCablePanel() override = default;
    void SaveProfile() override {}
    void LoadProfile() override;
    void Serialize(NxArchive& ar) override;

    // Goes back to GENERAL whenever LoadProfile runs.
    uint32_t m_LabelType = GENERAL;
    std::u16string m_FontName;
    CCableRecords m_Records;
};

}  // namespace ngxcore
