/*
 * Gives the cable records their starting values and moves them to and from XML. Each SerializeXML
 * opens a RecordIO on its own element and names its attributes once; the store flag decides the
 * direction, so the same list of calls serves saving and loading. When loading finds no element,
 * the record returns early and keeps the values it had. CCableRecords sends a type number to the
 * matching record through ForType, and the panel fills a whole set by calling LoadProfile on each
 * record.
 */
#include "cable/CableData.h"

#include <algorithm>
#include <string>

#include "cable/CableObj.h"
#include "package/NgxCtrl.h"

namespace ngxcore {

// A name's position is the CableLabelType value, counted from 0: CABLEWRAP is third and has value
// 2. The order has to follow the enum, not the member order in CCableRecords.
const char* const kCableTypeNames =
    "GENERAL,FACEPLATE,CABLEWRAP,SELFLAMI,HEATSHRINK,CABLEFLAG,PATCHPANEL,PUNCHDOWN,DIE-CUTFLAG,PVCTUBE";
const char* const kCablePrefix = "cable";

const char16_t* const CCableGeneralData::szProfileSection = u"\\CableLabeling\\General";
const char16_t* const CCableFacePlateData::szProfileSection = u"\\CableLabeling\\FacePlate";
const char16_t* const CCableSelfLamiData::szProfileSection = u"\\CableLabeling\\SelfLami";
const char16_t* const CCableHeatShrinkData::szProfileSection = u"\\CableLabeling\\HeatShrink";
const char16_t* const CCableWrapData::szProfileSection = u"\\CableLabeling\\CableWrap";
const char16_t* const CCableFlagData::szProfileSection = u"\\CableLabeling\\CableFlag";
const char16_t* const CCablePatchpanelData::szProfileSection = u"\\CableLabeling\\PatchPanel";
const char16_t* const CCablePunchDownData::szProfileSection = u"\\CableLabeling\\PunchDown";
const char16_t* const CCablePVCTubeData::szProfileSection = u"\\CableLabeling\\PVCTube";
const char16_t* const CCableFLeLabelData::szProfileSection = u"\\CableLabeling\\Die-cutFlag";

// These lists are handed to the attribute calls together with the enum's number, so each must keep
// the order of its enum and gain an entry whenever the enum does.
const char* const CCableWrapData::kUnitNames = "DIA,LEN,CAT5_6,CAT6e,COAX,AWG";
const char* const CCableWrapData::kGaugeNames =
    "AWG0000,AWG000,AWG00,AWG0,AWG1,AWG2,AWG3,AWG4,AWG6,AWG8,AWG10,AWG12,AWG14";
const char* const CCablePatchpanelData::kSeparatorNames = "NONE,TIC,DASH,LINE,BOLD,FRAME";
const char* const CCablePunchDownData::kSequenceNames = "NONE,HORIZONTAL,BACKBONE";

namespace {

// One record's element, written or read attribute by attribute in the order
// the calls name them, so that each element lists its attributes once.
class RecordIO {
public:
    // A null parent leaves the node null in both directions, which callers detect through operator
    // bool before touching an attribute.
    RecordIO(CNgxCtrl& ctx, xmlNodePtr parent, const char* element, bool store) : m_ctx(ctx), m_store(store) {
        // Created when writing; the first of its name when reading, null when there is none.
        if (!parent) return;
        // The element name is joined to the prefix, so "general" becomes "cable:general".
        const std::string name = std::string(kCablePrefix) + ":" + element;
        m_node = store ? ctx.CreateNode(name.c_str(), parent) : ctx.GetNode(name.c_str(), parent, 0);
    }
    explicit operator bool() const { return m_node != nullptr; }
    bool Storing() const { return m_store; }

    void Bool(const char* name, bool& value, bool def) {
        if (m_store)
            m_ctx.SetAttributeBOOL(name, value, m_node);
        else
            value = m_ctx.GetAttributeBOOL(name, m_node, def);
    }
    // A length or font size as a point string. The reader gives a length
    // within the signed 32-bit range, so a negative one in a file becomes a
    // value past the top of that range here; it is written as the signed
    // length it was read as, which reads back as the same value.
    void Length(const char* name, uint32_t& value, uint32_t def) {
        // The cast through int32_t restores the sign before widening: 0xFFFFFFFF becomes -1, not
        // 4294967295. Ordinary sizes such as 240 pass unchanged.
        if (m_store)
            m_ctx.SetAttributeString(name, CNgxCtrl::PtdpiToPt(int64_t(int32_t(value))), m_node);
        else
            value = uint32_t(m_ctx.GetAttributeLength(name, m_node, CNgxCtrl::PtdpiToPt(def)));
    }
    // A count read from the file is tested as the unsigned quantity it is stored as.
    void Count(const char* name, uint32_t& value, uint32_t def, uint32_t low, uint32_t high) {
        if (m_store) {
            m_ctx.SetAttributeLong(name, value, m_node);
            return;
        }
        // A value outside low..high is replaced by the default, not moved to the nearest limit:
        // with limits 1 to 5 and default 1, a 7 reads as 1. A -1 turns into 4294967295 and fails
        // the upper test. Writing does no such check.
        const uint32_t v = uint32_t(m_ctx.GetAttributeLong(name, m_node, def));
        value = v < low || v > high ? def : v;
    }
    // Returns the result instead of taking a reference, so a caller can narrow it to its own field
    // type. When storing, the value comes straight back and the caller's assignment changes
    // nothing.
    int64_t Long(const char* name, int64_t value, int64_t def) {
        if (m_store) {
            m_ctx.SetAttributeLong(name, value, m_node);
            return value;
        }
        return m_ctx.GetAttributeLong(name, m_node, def);
    }
    template <typename E>
    void Enum(const char* name, E& value, const char* names, E def) {
        if (m_store)
            m_ctx.SetAttributeEnum(name, int32_t(value), m_node, names);
        else
            value = E(m_ctx.GetAttributeEnum(name, m_node, names, int32_t(def)));
    }
    void List(const char* name, int32_t* values, int count, int32_t def) {
        if (m_store)
            m_ctx.SetAttributeList(name, values, count, m_node);
        else
            m_ctx.GetAttributeList(name, m_node, values, count, def);
    }

private:
    CNgxCtrl& m_ctx;
    xmlNodePtr m_node = nullptr;
    bool m_store;
};

}  // namespace

// ---- profile values ----

void CCableGeneralData::LoadProfile() {
    // Sets the font size and orientation but not m_bAutoSize, so calling this on a used record
    // keeps its current auto-size choice.
    m_FontSize = 240;
    m_bOrientation = false;
}

void CCableFacePlateData::LoadProfile() {
    m_FontSize = 240;
    m_bOrientation = false;
    m_BlockNumber = 1;
}

void CCableSelfLamiData::LoadProfile() { m_FontSize = 240; }

void CCableHeatShrinkData::LoadProfile() { m_FontSize = 240; }

// The diameter and the repeat count are not touched here; a new record keeps the values its member
// initialisers gave.
void CCableWrapData::LoadProfile() {
    m_FontSize = 100;
    m_UnitOfMeasure = DIA;
    m_AWG = AWG8;
    m_bRepeat = true;
}

void CCableFlagData::LoadProfile() {
    m_FontSize = 240;
    m_Diameter = 170;
    // Puts in the marker for the default length, where a newly constructed record holds 864.
    m_FlagLength = kDefaultLength;
    m_bLayout = true;
    m_bOrientation = false;
}

// The array has no initialiser in the class, so it is filled here before anything can read it.
// LoadProfile leaves the multipliers alone.
CCablePatchpanelData::CCablePatchpanelData() {
    for (int32_t& m : m_Multipliers) m = 10;
}

void CCablePatchpanelData::LoadProfile() {
    m_FontSize = 240;
    m_BlockLength = 425;
    m_BlockNumber = 4;
    m_bOrientation = false;
    m_Separator = TIC;
}

void CCablePunchDownData::LoadProfile() {
    m_FontSize = 240;
    m_BlockType = 4;
    m_SequenceType = NONE;
}

void CCableFLeLabelData::LoadProfile() {
    m_FontSize = 240;
    m_bLayout = true;
    m_bRotate = false;
}

// ---- the "cable:*" elements ----

void CCableGeneralData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    RecordIO io(ctx, parent, "general", store);
    if (!io) return;
    io.Bool("autoSize", m_bAutoSize, true);
    io.Bool("orientation", m_bOrientation, false);
    io.Length("fontSize", m_FontSize, 240);
}

void CCableFacePlateData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    RecordIO io(ctx, parent, "faceplate", store);
    if (!io) return;
    io.Count("blocknumber", m_BlockNumber, 1, 1, 5);
    io.Bool("orientation", m_bOrientation, false);
    io.Length("fontSize", m_FontSize, 240);
}

void CCableSelfLamiData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    RecordIO io(ctx, parent, "selflaminate", store);
    if (!io) return;
    io.Bool("autoSize", m_bAutoSize, true);
    io.Length("fontSize", m_FontSize, 240);
}

// The heat-shrink and tube records have the same attributes and differ just in the element name,
// so both overrides come through here. A new attribute added here appears in both elements.
void CCableHeatShrinkData::SerializeAs(const char* element, CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    RecordIO io(ctx, parent, element, store);
    if (!io) return;
    io.Bool("autoSize", m_bAutoSize, true);
    io.Length("fontSize", m_FontSize, 240);
}

void CCableHeatShrinkData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    SerializeAs("heatshrink", ctx, parent, store);
}

// Without this override the tube record would inherit the heat-shrink version and use that
// record's element.
void CCablePVCTubeData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    SerializeAs("pvctube", ctx, parent, store);
}

void CCableWrapData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    RecordIO io(ctx, parent, "cablewrap", store);
    if (!io) return;
    // Has to come before the gauge: on loading, the test below looks at the unit just read.
    io.Enum("unitOfMeasure", m_UnitOfMeasure, kUnitNames, DIA);
    // Only a gauge unit carries its gauge; otherwise the record keeps the one it has.
    if (m_UnitOfMeasure == AWG) io.Enum("awg", m_AWG, kGaugeNames, AWG8);
    io.Length("diameter", m_Diameter, 170);
    // The count is kept as the file gives it, so that a save writes it back;
    // the table's own limit bounds the columns it makes (SetupType).
    m_Repeat = int32_t(io.Long("repeat", m_Repeat, 1));
    // The switch has no attribute of its own. It follows from the count on loading: 1 gives false,
    // 3 gives true. On storing it is left as it is.
    if (!io.Storing()) m_bRepeat = m_Repeat > 1;
    io.Length("fontSize", m_FontSize, 100);
}

void CCableFlagData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    RecordIO io(ctx, parent, "cableflag", store);
    if (!io) return;
    io.Length("diameter", m_Diameter, 170);
    // The default length is written as the signed length it is, "-0.1pt",
    // and reads back as the default.
    io.Length("flagLength", m_FlagLength, 864);
    io.Bool("layout", m_bLayout, true);
    io.Bool("orientation", m_bOrientation, false);
    io.Length("fontSize", m_FontSize, 240);
}

void CCablePatchpanelData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    RecordIO io(ctx, parent, "patchpanel", store);
    if (!io) return;
    io.Length("blocklength", m_BlockLength, 425);
    io.Count("blocknumber", m_BlockNumber, 4, 1, kMaxBlocks);
    io.Enum("separator", m_Separator, kSeparatorNames, TIC);
    io.Bool("reverse", m_bReverse, false);
    io.Bool("orientation", m_bOrientation, false);
    io.Length("fontSize", m_FontSize, 240);
    // Resets the whole array before reading, so entries the list call might not reach cannot keep
    // multipliers from an earlier load.
    if (!io.Storing())
        for (int32_t& m : m_Multipliers) m = 10;
    // Passes all 50 entries whatever m_BlockNumber is, so multipliers beyond the current block
    // count are handed over for saving too.
    io.List("multipliers", m_Multipliers, kMaxBlocks, 10);
    if (!io.Storing())
        for (int32_t& m : m_Multipliers)
            if (uint32_t(m) < 10 || uint32_t(m) > 95) m = 10;
}

void CCablePunchDownData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    RecordIO io(ctx, parent, "punchdown", store);
    if (!io) return;
    // The lower limit is 0, so block type 0 is a valid stored value; drawing uses it to leave out
    // the lines at the sides of the cells.
    io.Count("blockType", m_BlockType, 4, 0, 5);
    io.Enum("sequenceType", m_SequenceType, kSequenceNames, NONE);
    m_StartValue = uint32_t(io.Long("startValue", m_StartValue, 1));
    io.Length("fontSize", m_FontSize, 240);
}

void CCableFLeLabelData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    RecordIO io(ctx, parent, "die-cutflag", store);
    if (!io) return;
    io.Bool("layout", m_bLayout, true);
    io.Bool("rotate", m_bRotate, false);
    io.Length("fontSize", m_FontSize, 240);
}

// ---- the record set and the panel ----

ICableData* CCableRecords::Record(uint32_t type) {
    ICableData* record = nullptr;
    ForType(type, [&](auto member) { record = &(this->*member); });
    return record;
}

CRect* CCableRecords::SavedRect(uint32_t type) {
    CRect* rect = nullptr;
    // The lambda takes auto because each type passes a member pointer of a different class.
    ForType(type, [&](auto member) { rect = &(this->*member).m_SavedRect; });
    return rect;
}

void CCableRecords::CopyRecord(uint32_t type, const CCableRecords& from) {
    // The member pointer has the record's exact class, so the assignment copies the complete
    // record, including its font size and saved rectangle. An unknown type copies nothing.
    ForType(type, [&](auto member) { this->*member = from.*member; });
}

void CCableRecords::LoadProfile() {
    m_General.LoadProfile();
    m_FacePlate.LoadProfile();
    m_SelfLami.LoadProfile();
    m_HeatShrink.LoadProfile();
    m_CableWrap.LoadProfile();
    m_CableFlag.LoadProfile();
    m_Patchpanel.LoadProfile();
    m_PunchDown.LoadProfile();
    m_PVCTube.LoadProfile();
    m_FLeLabel.LoadProfile();
}

// Resets the label type and font name along with the records, then lets the base panel load its
// own part.
void CCablePanel::LoadProfile() {
    CCableObj::GetDefultFontName(m_FontName);
    m_LabelType = GENERAL;
    m_Records.LoadProfile();
    CNxPanel::LoadProfile();
}

// Hands the archive to the base alone: the label type, font name and records are not added here.
void CCablePanel::Serialize(NxArchive& ar) { CNxPanel::Serialize(ar); }

}  // namespace ngxcore
