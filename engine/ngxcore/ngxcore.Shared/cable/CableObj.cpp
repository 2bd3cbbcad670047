/*
 * Builds a cable label as a table whose shape depends on the label type, and fills its cells with
 * default text. InitCable drives the work: it derives a rectangle for each type, lets SetupType
 * choose table size, pen and data record, divides the grid, assigns the cells and only then
 * inserts texts. The insertion methods depend on that order, as they read the record pointer and
 * the cell list left by the earlier steps. Small helpers apply font, alignment and rotation to a
 * text while it is detached from its document. The settings panel and the measuring clone are
 * static and shared by all cable labels.
 */
#include "cable/CableObj.h"

#include <algorithm>
#include <string>

#include "document/Ngx.h"
#include "fonts/objects/FontPanel.h"
#include "fonts/objects/FontStatus.h"
#include "objects/NxObjRegistry.h"
#include "objects/NxObjRoot.h"
#include "printer/sheet/LaySheet.h"
#include "text/TextObj.h"

namespace ngxcore {

CNxPanel* CCableObj::m_pCablePanel = nullptr;
// Set by MoveTo while a clone is measuring the repeat count, and null otherwise. It does not own
// the clone.
CCableObj* CCableObj::tempObj = nullptr;

namespace {

CNxObj* NewCableObj(const CRect& rect) { return new CCableObj(rect); }

// Registers the kind during static initialisation. The address of the panel pointer is passed, not
// its value, since the panel is created later by GetPanel.
const NxObjKindRegistration<CCableObj> kCableKind("CCableObj", &CCableObj::m_pCablePanel, &NewCableObj, 6020);

// Face names of the default font in the languages whose scripts the fixed face does not carry.
bool UsesDocumentFont(int32_t language) {
    return language == 1025 || language == 1037 || language == 1049 || language == 1054 || language == 1066;
}

}  // namespace

CCableObj::CCableObj() : CTableObj() {
    UpdateAttributes(~uint64_t(0), 0, nullptr);
    // Just the returned flag is wanted here, so the name is thrown away.
    std::u16string unused;
    m_bPrinterFont = GetDefultFontName(unused);
    // Zero means the label has no link number of its own, and CreateLinkObject then turns to the
    // document.
    m_CellLinkID = 0;
    m_strObjectName = u"Cable";
}

CCableObj::CCableObj(const CRect& rect) : CCableObj() {
    m_rect = rect;
}

CCableObj::~CCableObj() {
    DeleteAllCell();
}

// Creates the panel on first use. Its profile is loaded before it is added to the root, and later
// calls return the same object.
CNxPanel* CCableObj::GetPanel() {
    if (!m_pCablePanel) {
        auto* panel = new CCablePanel;
        panel->LoadProfile();
        NxObjRoot::AddPanel(panel);
        m_pCablePanel = panel;
    }
    return m_pCablePanel;
}

// Returns true when the fixed face applies. For the document-font languages it returns false even
// if no panel or face name is found, and name then still holds the fixed face.
bool CCableObj::GetDefultFontName(std::u16string& name) {
    name = u"Letter Gothic";
    if (!UsesDocumentFont(Ngx::m_LangID)) return true;
    if (CFontPanel* panel = CFontObj::GetFontPanel()) {
        CNxFontInfo font;
        panel->GetFontInfo(font);
        if (!font.FaceName().empty()) name = font.FaceName();
    }
    return false;
}

// Gives every label type a starting rectangle derived from R, so that SetupType finds one for
// whichever type is chosen.
void CCableObj::DefaultCableSize(const CRect& R) {
    CLayoutSheet* sheet = m_pRoot ? m_pRoot->GetLayoutSheet() : nullptr;
    // Without a document or sheet the label counts as landscape. A self-laminating label then
    // takes the top third of R, for example 300 of a height of 900, while on a portrait sheet it
    // takes the right-hand third.
    const bool portrait = sheet && sheet->IsPortrait();
    // In the rectangle's own 64-bit coordinates: one read from a file may
    // end past the 32-bit range.
    const int64_t l = R.left, t = R.top, r = R.right, b = R.bottom;
    for (uint32_t type : {GENERAL, HEATSHRINK, CABLEFLAG, PATCHPANEL, PVCTUBE, DIECUTFLAG})
        *m_Records.SavedRect(type) = R;
    auto set = [&](uint32_t type, const tagRECT& edges) {
        CRect rect(edges);
        rect.NormalizeRect();
        *m_Records.SavedRect(type) = rect;
    };
    // These three types have a fixed extent on one side. A label turned by 90 or 270 degrees has
    // it in height, otherwise in width, and the other side follows R.
    if (NormalAngle() % 180 != 0) {
        set(FACEPLATE, {l, t, r, t + 1417});
        set(CABLEWRAP, {l, t, r, t + 562});
        set(PUNCHDOWN, {l, t, r, t + 5669});
    } else {
        set(FACEPLATE, {l, t, l + 1417, b});
        set(CABLEWRAP, {l, t, l + 562, b});
        set(PUNCHDOWN, {l, t, l + 5669, b});
    }
    set(SELFLAMI, portrait ? tagRECT{l + (2 * (r - l)) / 3, t, r, b} : tagRECT{l, t, r, t + (b - t) / 3});
}

// The backbone sequence uses the largest multiple of b that fits in 25 columns, so groups are not
// split at the row end: b = 4 gives 24. Other sequences get one column per group, 25 / 4 = 6. Zero
// is tested first because b is the divisor.
CSize CCableObj::PuchDownBlockSize() const {
    const CCablePunchDownData& p = m_Records.m_PunchDown;
    const int b = int(p.m_BlockType);
    if (p.m_SequenceType == CCablePunchDownData::BACKBONE) return CSize(b ? 25 - 25 % b : 25, 2);
    return CSize(b ? 25 / b : 1, 2);
}

// Leaves the cells alone and sets just what depends on the type. An unknown type returns before
// the rectangle and the record pointers are touched.
void CCableObj::SetupType(uint32_t type) {
    auto noPen = [this] {
        m_pen.m_width = tagPOINT{0, 0};
        m_pen.m_nStyle = 5;
    };
    m_bKeepSize = true;
    m_bAutoSize = false;
    switch (type) {
        case GENERAL:
            m_TableSize = CSize(1, 1);
            noPen();
            m_bAutoSize = m_Records.m_General.m_bAutoSize;
            break;
        case FACEPLATE:
            // Counts from the record are forced into range, so 0 becomes 1 and 9 becomes 5, and
            // the table has at least one column.
            m_TableSize = CSize(long(std::clamp<uint32_t>(m_Records.m_FacePlate.m_BlockNumber, 1, 5)), 1);
            noPen();
            break;
        case CABLEWRAP:
            m_TableSize = CSize(long(std::clamp<int32_t>(m_Records.m_CableWrap.m_Repeat, 1, kMaxRepeat)), 1);
            noPen();
            break;
        case SELFLAMI:
            m_TableSize = CSize(1, 1);
            noPen();
            m_bAutoSize = m_Records.m_SelfLami.m_bAutoSize;
            break;
        case HEATSHRINK:
            m_TableSize = CSize(1, 1);
            noPen();
            m_bAutoSize = m_Records.m_HeatShrink.m_bAutoSize;
            break;
        case PVCTUBE:
            m_TableSize = CSize(1, 1);
            noPen();
            m_bAutoSize = m_Records.m_PVCTube.m_bAutoSize;
            break;
        case CABLEFLAG:
            m_TableSize = CSize(3, 1);
            noPen();
            break;
        case PATCHPANEL:
            m_TableSize = CSize(long(std::clamp<uint32_t>(m_Records.m_Patchpanel.m_BlockNumber, 1,
                                                          CCablePatchpanelData::kMaxBlocks)),
                                1);
            SelectSeparatorLogpen(m_Records.m_Patchpanel.m_Separator);
            break;
        case PUNCHDOWN:
            m_TableSize = PuchDownBlockSize();
            m_pen.m_width = tagPOINT{10, 10};
            m_pen.m_nStyle = 0;
            break;
        case DIECUTFLAG:
            m_TableSize = CSize(1, 3);
            noPen();
            break;
        default:
            return;
    }
    // A null saved rectangle means there is nothing to go back to, and the label keeps its present
    // one.
    if (const CRect* saved = m_Records.SavedRect(type); saved && !saved->IsRectNull()) m_rect = *saved;
    m_pCableData = Record(type);
    m_pCellBackup = Backup(type);
}

// The order matters: rectangles before SetupType, which picks one of them, then grid, cells and
// contents, and last the adjustments that work on finished contents.
void CCableObj::InitCable() {
    // An empty rectangle at the origin grows by 720 on every side to a square of 1440.
    if (m_rect.IsRectEmpty()) m_rect.InflateRect(720, 720);
    DefaultCableSize(m_rect);
    if (m_LabelType >= kCableTypeCount) m_LabelType = GENERAL;
    SetupType(m_LabelType);
    InitGrid(IG_DIVIDE, CSize(0, 0));
    // The three types left out are those whose rectangle DefaultCableSize cuts to a fixed extent.
    if (m_LabelType != FACEPLATE && m_LabelType != CABLEWRAP && m_LabelType != PUNCHDOWN) AdjustPositionToGrid();
    UpdateCellAssign();
    UpdateSize(0);
    if (m_LabelType == PUNCHDOWN)
        InsertPunchDownCellNumber();
    else
        InsertCellObject();
    switch (m_LabelType) {
        case PATCHPANEL:
            // A block length below 141 is ignored and the even division from InitGrid stays.
            if (m_Records.m_Patchpanel.m_BlockLength >= 141) ApplyBlockWidths(m_Records.m_Patchpanel.m_BlockLength);
            break;
        case CABLEFLAG:
            CompleteCableFlag();
            break;
        case DIECUTFLAG:
            UpdateFlagLayout_FLeLabel(m_Records.m_FLeLabel.m_bLayout);
            UpdateTextOrientation(m_Records.m_FLeLabel.m_bRotate);
            UpdateCenterMargin(85);
            break;
        case CABLEWRAP:
            UpdateWrapRepeat(m_Records.m_CableWrap.m_bRepeat);
            break;
        default:
            break;
    }
    // Fitting the size comes last because it needs the texts to be in place.
    if (m_bAutoSize) {
        ChangeCellTextStyle();
        AdjustHeight();
        ResizeTextObj();
    }
}

// ---- text helpers ----

void CCableObj::ApplyFont(CTextObj& text, int64_t fields, const std::u16string& face, uint32_t size) {
    CFontStatus status;
    status.m_strFace = face;
    status.m_nPoint = int32_t(size);
    Ngx* root = text.m_pRoot;
    // The text is taken off its document for the update and put back afterwards. The two helpers
    // below follow the same pattern.
    text.SetRoot(nullptr);
    text.UpdateAttributes(0x100, fields, &status);
    text.SetRoot(root);
}

void CCableObj::ApplyAlignment(CTextObj& text, int32_t hAlign, int32_t vAlign) {
    CTextStatus status;
    status.m_nHAlign = hAlign;
    status.m_nVAlign = vAlign;
    Ngx* root = text.m_pRoot;
    text.SetRoot(nullptr);
    text.UpdateAttributes(0x200, 0x01 | 0x02, &status);
    text.SetRoot(root);
}

void CCableObj::TurnText(CTextObj& text, int angle, bool vertical) {
    Ngx* root = text.m_pRoot;
    text.SetRoot(nullptr);
    text.m_bVertical = vertical ? 1 : 0;
    // Brings the angle into 0 to 359, negative values included: -90 becomes 270, and 270 + 180
    // becomes 90.
    text.Rotate(((angle % 360) + 360) % 360);
    text.SetRoot(root);
}

void CCableObj::SetCellTextStatus(int64_t field, int32_t value) {
    CTextStatus status;
    // Every member gets the same value, so whichever one the field mask selects carries it.
    status.m_nHAlign = status.m_nVAlign = status.m_nTextControl = value;
    status.m_nCharSpace = status.m_nLineSpace = value;
    status.m_bVertical = value;
    for (auto& cell : m_CellList)
        if (CTextObj* text = cell->GetTextObj()) text->UpdateAttributes(0x80000200, field, &status);
}

// ---- default cell objects ----

void CCableObj::InsertCellObject() {
    if (!m_pCableData) return;
    const uint32_t size = m_pCableData->GetFontSize();
    if (!m_pRoot) return;
    for (auto& entry : m_CellList) {
        CTableCell* cell = entry.get();
        if (!cell) continue;
        const CPoint a = cell->m_Address;
        // The middle column of a cable flag holds a line object instead of text.
        if (m_LabelType == CABLEFLAG && a == CPoint(2, 1)) {
            InsertLineObj(cell);
            continue;
        }
        if (!cell->IsEmptyCell()) {
            SetTextStyle(cell->GetTextObj());
            continue;
        }
        CTextObj* text = cell->CreateTextObj(false, false, true);
        if (!text) continue;
        text->SetRoot(m_pRoot);
        std::u16string name;
        text->GetClassName(name);
        // The second text of a flag sits in column 3 or row 3 but is numbered 2, since the section
        // between is not counted. The middle text of a die-cut flag keeps the bare class name.
        if ((m_LabelType == CABLEFLAG && a == CPoint(3, 1)) || (m_LabelType == DIECUTFLAG && a == CPoint(1, 3))) {
            name += u"2";
        } else if (!(m_LabelType == DIECUTFLAG && a == CPoint(1, 2))) {
            const std::string digits = std::to_string(a.x);
            name += std::u16string(digits.begin(), digits.end());
        }
        text->SetText(name, false);
        text->SetObjectName(name);
        bool vertical = false;
        int32_t hAlign = HALIGN_CENTER, vAlign = VALIGN_CENTER;
        int turn = 0;
        switch (m_LabelType) {
            case GENERAL:
                vertical = m_Records.m_General.m_bOrientation;
                turn = vertical ? 270 : 0;
                break;
            case FACEPLATE:
                turn = m_Records.m_FacePlate.m_bOrientation ? 270 : 0;
                break;
            case PATCHPANEL:
                turn = m_Records.m_Patchpanel.m_bOrientation ? 270 : 0;
                break;
            case CABLEWRAP:
                vAlign = VALIGN_TOP;
                turn = 270;
                break;
            case CABLEFLAG:
                if (m_Records.m_CableFlag.m_bOrientation) {
                    vAlign = VALIGN_TOP;
                    // The two ends of a flag are turned in opposite directions, 270 degrees in the
                    // first column and 90 in the third.
                    turn = a == CPoint(3, 1) ? 90 : 270;
                }
                break;
            default:
                break;
        }
        // The label's own angle is added, so a turn of 270 on a label at 90 degrees ends at 0.
        TurnText(*text, turn + m_nAngle, vertical);
        ApplyFont(*text, 0x01 | 0x02, m_FontName, size);
        ApplyAlignment(*text, hAlign, vAlign);
    }
    UpdateCellObjSize(Normal);
}

void CCableObj::InsertPunchDownCellNumber() {
    if (m_LabelType != PUNCHDOWN || !m_pCableData) return;
    const CCablePunchDownData& p = m_Records.m_PunchDown;
    const bool backbone = p.m_SequenceType == CCablePunchDownData::BACKBONE;
    const int32_t vAlign = backbone ? VALIGN_BOTTOM : VALIGN_CENTER;
    const uint32_t size = m_pCableData->GetFontSize();
    const int C = int(m_TableSize.cx);
    const int b = int(p.m_BlockType);
    for (auto& entry : m_CellList) {
        CTableCell* cell = entry.get();
        if (!cell) continue;
        const int x = int(cell->m_Address.x), y = int(cell->m_Address.y);
        // Unlike InsertCellObject, this replaces existing contents, because the numbers depend on
        // the current settings.
        if (!cell->IsEmptyCell()) cell->RemoveObj();
        CTextObj* text = cell->CreateTextObj(false, false, true);
        if (!text) return;
        // Numbers run row by row from 1. With 24 columns, column 3 of row 2 gives n = 24 + 3 = 27,
        // and a start value of 100 makes it 126.
        const int n = (y - 1) * C + x;
        const std::string number = std::to_string(int32_t(int64_t(p.m_StartValue) + n - 1));
        const std::u16string numberText(number.begin(), number.end());
        std::u16string name;
        text->GetClassName(name);
        text->SetObjectName(name + numberText);
        std::u16string shown;
        int32_t hAlign = HALIGN_CENTER;
        if (p.m_SequenceType == CCablePunchDownData::HORIZONTAL && b != 0) {
            shown = numberText;
        } else if (backbone) {
            // A backbone row shows its first number and the last one of each group. With b = 4 and
            // a start value of 1, the first row reads 1, 4, 8 and so on up to 24, and the cells
            // between stay blank.
            if (x == 1) {
                if (b != 0) shown = numberText;
                hAlign = HALIGN_LEFT;
            } else if (b == 0) {
                // Without a group size every text past the first column stays empty.
                hAlign = HALIGN_LEFT;
            } else if (n % b == 0) {
                shown = numberText;
                hAlign = HALIGN_RIGHT;
            } else {
                hAlign = n % b == 1 ? HALIGN_LEFT : HALIGN_CENTER;
            }
        }
        text->SetText(shown, false);
        ApplyAlignment(*text, hAlign, vAlign);
        ApplyFont(*text, 0x01 | 0x02, m_FontName, size);
    }
    // Padding needs the widest text, so it waits until all cells are filled.
    CellTextAlignDigit(u' ');
    UpdateCellObjSize(Normal);
}

void CCableObj::CellTextAlignDigit(char16_t pad) {
    size_t w = 0;
    for (auto& cell : m_CellList)
        if (CTextObj* text = cell->GetTextObj()) w = std::max(w, text->m_strText.size());
    // With texts of at most one character there is nothing to line up.
    if (w <= 1) return;
    const bool backbone = m_Records.m_PunchDown.m_SequenceType == CCablePunchDownData::BACKBONE;
    for (auto& cell : m_CellList) {
        CTextObj* text = cell->GetTextObj();
        if (!text) continue;
        std::u16string s = text->m_strText;
        if (backbone && !s.empty() && s.size() < w) {
            const std::u16string fill(w - s.size(), pad);
            // Blanks go on the side away from the aligned edge. At a width of 2, "1" in the first
            // column becomes "1 " and "4" further on becomes " 4". Empty texts stay empty.
            s = cell->m_Address.x == 1 ? s + fill : fill + s;
        }
        text->SetText(s, false);
    }
}

}  // namespace ngxcore
