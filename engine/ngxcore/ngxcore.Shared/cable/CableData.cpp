#include "cable/CableData.h"

#include <string>

#include "cable/CableObj.h"
#include "package/NgxCtrl.h"

namespace ngxcore {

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

const char* const CCableWrapData::kUnitNames = "DIA,LEN,CAT5_6,CAT6e,COAX,AWG";
const char* const CCableWrapData::kGaugeNames =
    "AWG0000,AWG000,AWG00,AWG0,AWG1,AWG2,AWG3,AWG4,AWG6,AWG8,AWG10,AWG12,AWG14";
const char* const CCablePatchpanelData::kSeparatorNames = "NONE,TIC,DASH,LINE,BOLD,FRAME";
const char* const CCablePunchDownData::kSequenceNames = "NONE,HORIZONTAL,BACKBONE";

namespace {

// The record's element under the label's element: created when writing, the
// first of its name when reading (null when there is none).
xmlNodePtr RecordNode(CNgxCtrl& ctx, xmlNodePtr parent, const char* element, bool store) {
    if (!parent) return nullptr;
    const std::string name = std::string(kCablePrefix) + ":" + element;
    return store ? ctx.CreateNode(name.c_str(), parent) : ctx.GetNode(name.c_str(), parent, 0);
}

void PutLength(CNgxCtrl& ctx, const char* name, uint32_t value, xmlNodePtr node) {
    ctx.SetAttributeString(name, CNgxCtrl::PtdpiToPt(int64_t(value)), node);
}

uint32_t GetLength(CNgxCtrl& ctx, const char* name, xmlNodePtr node, uint32_t def) {
    return uint32_t(CNgxCtrl::PtToPtdpi(ctx.GetAttributeString(name, node, CNgxCtrl::PtdpiToPt(int64_t(def)))));
}

// A count read from the file is tested as the unsigned quantity it is stored as.
uint32_t GetChecked(CNgxCtrl& ctx, const char* name, xmlNodePtr node, uint32_t def, uint32_t low, uint32_t high) {
    const uint32_t v = uint32_t(ctx.GetAttributeLong(name, node, def));
    return v < low || v > high ? def : v;
}

void SerializeAutoSized(CNgxCtrl& ctx, xmlNodePtr node, bool store, bool& autoSize, uint32_t& fontSize) {
    if (store) {
        ctx.SetAttributeBOOL("autoSize", autoSize, node);
        PutLength(ctx, "fontSize", fontSize, node);
        return;
    }
    autoSize = ctx.GetAttributeBOOL("autoSize", node, true);
    fontSize = GetLength(ctx, "fontSize", node, 240);
}

}  // namespace

// ---- profile values ----

void CCableGeneralData::LoadProfile() {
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

void CCableWrapData::LoadProfile() {
    m_FontSize = 100;
    m_UnitOfMeasure = DIA;
    m_AWG = AWG8;
    m_bRepeat = true;
}

void CCableFlagData::LoadProfile() {
    m_FontSize = 240;
    m_Diameter = 170;
    m_FlagLength = kDefaultLength;
    m_bLayout = true;
    m_bOrientation = false;
}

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
    xmlNodePtr node = RecordNode(ctx, parent, "general", store);
    if (!node) return;
    if (store) {
        ctx.SetAttributeBOOL("autoSize", m_bAutoSize, node);
        ctx.SetAttributeBOOL("orientation", m_bOrientation, node);
        PutLength(ctx, "fontSize", m_FontSize, node);
        return;
    }
    m_bAutoSize = ctx.GetAttributeBOOL("autoSize", node, true);
    m_bOrientation = ctx.GetAttributeBOOL("orientation", node, false);
    m_FontSize = GetLength(ctx, "fontSize", node, 240);
}

void CCableFacePlateData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    xmlNodePtr node = RecordNode(ctx, parent, "faceplate", store);
    if (!node) return;
    if (store) {
        ctx.SetAttributeLong("blocknumber", m_BlockNumber, node);
        ctx.SetAttributeBOOL("orientation", m_bOrientation, node);
        PutLength(ctx, "fontSize", m_FontSize, node);
        return;
    }
    m_BlockNumber = GetChecked(ctx, "blocknumber", node, 1, 1, 5);
    m_bOrientation = ctx.GetAttributeBOOL("orientation", node, false);
    m_FontSize = GetLength(ctx, "fontSize", node, 240);
}

void CCableSelfLamiData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    if (xmlNodePtr node = RecordNode(ctx, parent, "selflaminate", store))
        SerializeAutoSized(ctx, node, store, m_bAutoSize, m_FontSize);
}

void CCableHeatShrinkData::SerializeAs(const char* element, CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    if (xmlNodePtr node = RecordNode(ctx, parent, element, store))
        SerializeAutoSized(ctx, node, store, m_bAutoSize, m_FontSize);
}

void CCableHeatShrinkData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    SerializeAs("heatshrink", ctx, parent, store);
}

void CCablePVCTubeData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    SerializeAs("pvctube", ctx, parent, store);
}

void CCableWrapData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    xmlNodePtr node = RecordNode(ctx, parent, "cablewrap", store);
    if (!node) return;
    if (store) {
        ctx.SetAttributeEnum("unitOfMeasure", int32_t(m_UnitOfMeasure), node, kUnitNames);
        if (m_UnitOfMeasure == AWG) ctx.SetAttributeEnum("awg", int32_t(m_AWG), node, kGaugeNames);
        PutLength(ctx, "diameter", m_Diameter, node);
        ctx.SetAttributeLong("repeat", m_Repeat, node);
        PutLength(ctx, "fontSize", m_FontSize, node);
        return;
    }
    m_UnitOfMeasure = UOM_type(ctx.GetAttributeEnum("unitOfMeasure", node, kUnitNames, DIA));
    if (m_UnitOfMeasure == AWG) m_AWG = AWG_type(ctx.GetAttributeEnum("awg", node, kGaugeNames, AWG8));
    m_Diameter = GetLength(ctx, "diameter", node, 170);
    // The repeat count becomes the column count; the table holds at most 100.
    const int64_t repeat = ctx.GetAttributeLong("repeat", node, 1);
    m_Repeat = int32_t(repeat < 1 ? 1 : repeat > CCableObj::kMaxRepeat ? CCableObj::kMaxRepeat : repeat);
    m_bRepeat = m_Repeat > 1;
    m_FontSize = GetLength(ctx, "fontSize", node, 100);
}

void CCableFlagData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    xmlNodePtr node = RecordNode(ctx, parent, "cableflag", store);
    if (!node) return;
    if (store) {
        PutLength(ctx, "diameter", m_Diameter, node);
        PutLength(ctx, "flagLength", m_FlagLength, node);
        ctx.SetAttributeBOOL("layout", m_bLayout, node);
        ctx.SetAttributeBOOL("orientation", m_bOrientation, node);
        PutLength(ctx, "fontSize", m_FontSize, node);
        return;
    }
    m_Diameter = GetLength(ctx, "diameter", node, 170);
    m_FlagLength = GetLength(ctx, "flagLength", node, 864);
    m_bLayout = ctx.GetAttributeBOOL("layout", node, true);
    m_bOrientation = ctx.GetAttributeBOOL("orientation", node, false);
    m_FontSize = GetLength(ctx, "fontSize", node, 240);
}

void CCablePatchpanelData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    xmlNodePtr node = RecordNode(ctx, parent, "patchpanel", store);
    if (!node) return;
    if (store) {
        PutLength(ctx, "blocklength", m_BlockLength, node);
        ctx.SetAttributeLong("blocknumber", m_BlockNumber, node);
        ctx.SetAttributeEnum("separator", int32_t(m_Separator), node, kSeparatorNames);
        ctx.SetAttributeBOOL("reverse", m_bReverse, node);
        ctx.SetAttributeBOOL("orientation", m_bOrientation, node);
        PutLength(ctx, "fontSize", m_FontSize, node);
        ctx.SetAttributeList("multipliers", m_Multipliers, kMaxBlocks, node);
        return;
    }
    m_BlockLength = GetLength(ctx, "blocklength", node, 425);
    m_BlockNumber = GetChecked(ctx, "blocknumber", node, 4, 1, kMaxBlocks);
    m_Separator = Separator_type(ctx.GetAttributeEnum("separator", node, kSeparatorNames, TIC));
    m_bReverse = ctx.GetAttributeBOOL("reverse", node, false);
    m_bOrientation = ctx.GetAttributeBOOL("orientation", node, false);
    m_FontSize = GetLength(ctx, "fontSize", node, 240);
    for (int32_t& m : m_Multipliers) m = 10;
    ctx.GetAttributeList("multipliers", node, m_Multipliers, kMaxBlocks, 10);
    for (int32_t& m : m_Multipliers)
        if (uint32_t(m) < 10 || uint32_t(m) > 95) m = 10;
}

void CCablePunchDownData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    xmlNodePtr node = RecordNode(ctx, parent, "punchdown", store);
    if (!node) return;
    if (store) {
        ctx.SetAttributeLong("blockType", m_BlockType, node);
        ctx.SetAttributeEnum("sequenceType", int32_t(m_SequenceType), node, kSequenceNames);
        ctx.SetAttributeLong("startValue", m_StartValue, node);
        PutLength(ctx, "fontSize", m_FontSize, node);
        return;
    }
    m_BlockType = GetChecked(ctx, "blockType", node, 4, 0, 5);
    m_SequenceType = SequenceType(ctx.GetAttributeEnum("sequenceType", node, kSequenceNames, NONE));
    m_StartValue = uint32_t(ctx.GetAttributeLong("startValue", node, 1));
    m_FontSize = GetLength(ctx, "fontSize", node, 240);
}

void CCableFLeLabelData::SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store) {
    xmlNodePtr node = RecordNode(ctx, parent, "die-cutflag", store);
    if (!node) return;
    if (store) {
        ctx.SetAttributeBOOL("layout", m_bLayout, node);
        ctx.SetAttributeBOOL("rotate", m_bRotate, node);
        PutLength(ctx, "fontSize", m_FontSize, node);
        return;
    }
    m_bLayout = ctx.GetAttributeBOOL("layout", node, true);
    m_bRotate = ctx.GetAttributeBOOL("rotate", node, false);
    m_FontSize = GetLength(ctx, "fontSize", node, 240);
}

// ---- the record set and the panel ----

ICableData* CCableRecords::Record(uint32_t type) {
    ICableData* record = nullptr;
    ForType(type, [&](auto member) { record = &(this->*member); });
    return record;
}

CRect* CCableRecords::SavedRect(uint32_t type) {
    CRect* rect = nullptr;
    ForType(type, [&](auto member) { rect = &(this->*member).m_SavedRect; });
    return rect;
}

void CCableRecords::CopyRecord(uint32_t type, const CCableRecords& from) {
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

void CCablePanel::LoadProfile() {
    CCableObj::GetDefultFontName(m_FontName);
    m_LabelType = GENERAL;
    m_Records.LoadProfile();
    CNxPanel::LoadProfile();
}

void CCablePanel::Serialize(NxArchive& ar) { CNxPanel::Serialize(ar); }

}  // namespace ngxcore
