#pragma once
// The text label object: a frame holding styled, possibly vertical,
// right-to-left or mixed text, laid out in one of five frame modes. The text
// is kept twice: as one string for storage and search, and as runs, each in
// one font, for layout and drawing.
#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/CRect.h"
#include "base/CSize.h"
#include "fonts/objects/FontObj.h"
#include "text/ITextObj.h"
#include "text/RunShapeCache.h"
#include "text/NxString.h"
#include "text/TextPanel.h"

namespace ngxcore {

struct NXNUMAREA {
    int32_t bgn = 0;
    int32_t end = 0;  // exclusive
};

using CNxStringList = std::list<CNxString*>;

// One section of a line: a stretch of it that text may fill, as offsets
// from the line's start.
struct NXSTRAREA {
    int32_t m_nStart = 0;
    int32_t m_nEnd = 0;
    int32_t m_nReserved = 0;
};

// The measured content of one section of one line, runs taken in visual
// order with the pen starting at 0 at the section start.
class CAreaInfo {
public:
    int32_t m_nInkLeft = 2147483647;
    // How far ink reaches past the pen end once the section is measured.
    int32_t m_nInkRight = -2147483647 - 1;
    int32_t m_nAdvance = 0;
    int32_t m_nAreaLen = 0;
    int32_t m_nKintouGaps = 0;
    int32_t m_nCharGaps = 0;
    // Section-relative index of the first space of every word gap.
    std::vector<uint32_t> m_vecWordGaps;
    int32_t m_nLeadSpaceWidth = 0, m_nLeadSpaceCount = 0;
    int32_t m_nTrailSpaceWidth = 0, m_nTrailSpaceCount = 0;
    // Spaces ending a run broken by wrapping inside a mixed-direction line:
    // they hang past the line end.
    int32_t m_nHangStart = 0, m_nHangCount = 0, m_nHangWidth = 0;
};

// One measured line: its characters, its extent and its sections.
class CLineInfo {
public:
    int32_t m_nStart = 0;
    int32_t m_nEnd = 0;
    int32_t m_nWidth = 0;
    int32_t m_nMaxAscent = 0;   // largest run ascent, room for inner objects included
    int32_t m_nMaxDescent = 0;  // largest run height below the baseline
    int32_t m_nHeight = 0;
    int32_t m_nMaxIntLeading = 0;    // largest internal leading of the line's runs
    int32_t m_nTrailSpaceWidth = 0;  // spaces ending a wrapped line hang past its end
    std::vector<CAreaInfo> m_vecAreas;
};

// The first glyph of the cluster after the one unit k begins, -1 for none;
// n units have clusters. Asked for every unit a line walks.
inline int NextClusterGlyph(const std::vector<uint16_t>& clust, int k, int n) {
    for (int i = k + 1; i < n; ++i)
        if (clust[i] != clust[k]) return clust[i];
    return -1;
}

class CTextObj : public CFontObj, public ITextObj {
public:
    CTextObj();
    explicit CTextObj(const CRect& frame);
    explicit CTextObj(CNxObj* source);
    ~CTextObj() override;

    // ---- label object ----
    void GetClassName(std::u16string& name) override { name = u"Text"; }
    bool IsAtrEnable(uint64_t mask) override { return (mask & 0x333F) != 0; }
    INxObj* Clone() override { return CloneText(); }
    CTextObj* CloneText();
    CNxPanel* GetPanel() override;
    // The whole text or the selection, inner objects as their own text; a
    // placeholder gives nothing. Callers asking whether the object holds
    // anything test GetCharCount, not this.
    void GetText(std::u16string& text, bool selOnly) const override;
    // Replaces the whole text, or with selOnly the selection, and lays it out.
    void SetText(const std::u16string& text, bool selOnly) override;
    int64_t QueryObject(uint32_t code, uint64_t arg, int64_t extra) override;
    bool CopyAttributes(CNxObj* source, uint64_t mask) override;
    bool UpdateAttributes(uint64_t mask, int64_t sub, CObject* source) override;
    bool UpdatePanel(uint64_t mask, int64_t sub, CObject* target) override;
    void SetRoot(Ngx* doc) override;
    void SetLayoutSheet(CLayoutSheet* sheet) override;
    bool ReleaseObjects(CNxObjList& list) override;
    void SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save) override;
    void Serialize(NxArchive&) override {}
    bool LoadUserInformation(bool) override { return false; }
    bool MoveTo(const tagRECT& rect) override;
    bool MoveTo(const tagRECT& rect, int32_t kind, int32_t anchor, const tagRECT& limit) override;
    bool MoveTo(int32_t dx, int32_t dy) override;
    bool MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool flag) override;
    bool Rotate(int32_t angle) override;
    int32_t HitTest(tagPOINT point, INxCanvas* canvas, tagSIZE handleSize, SelectMode mode) override;
    // The cursors of the text's own hit codes: the ring (9) and the text area (10).
    int32_t GetHandleCursor(int32_t handle, SelectMode mode) override;
    void GetCurrentFontInfo(CNxFontInfo& out) override { out = m_fontCur; }
    void SetFontInfo(CNxFontInfo& font) override;

    // ---- text interface ----
    int32_t MoveCaretLeft(INxCanvas* c, bool shift, bool ctrl) override { return MoveCaret(c, 37, shift, ctrl); }
    int32_t MoveCaretUp(INxCanvas* c, bool shift, bool ctrl) override { return MoveCaret(c, 38, shift, ctrl); }
    int32_t MoveCaretRight(INxCanvas* c, bool shift, bool ctrl) override { return MoveCaret(c, 39, shift, ctrl); }
    int32_t MoveCaretDown(INxCanvas* c, bool shift, bool ctrl) override { return MoveCaret(c, 40, shift, ctrl); }
    int32_t MoveCaretHome(INxCanvas* c, bool shift, bool ctrl) override { return MoveCaret(c, 36, shift, ctrl); }
    int32_t MoveCaretEnd(INxCanvas* c, bool shift, bool ctrl) override { return MoveCaret(c, 35, shift, ctrl); }
    int32_t MoveCaret(INxCanvas* canvas, int32_t key, bool shift, bool ctrl) override;
    int32_t ResetSelect(INxCanvas* canvas) override;
    int MoveCaretLeftImpl(bool ctrl);
    int MoveCaretRightImpl(bool ctrl);
    int MoveCaretHomeImpl(bool ctrl);
    int MoveCaretEndImpl(bool ctrl);
    int32_t GetCaret() override { return m_nCaret; }
    void SetCaret(int32_t caret) override { m_nCaret = std::clamp(caret, 0, m_nCharCount); }
    int32_t GetCharCount() override { return m_nCharCount; }
    int32_t GetSelectionStart() override { return m_nSelStart; }
    void SetSelectionStart(int32_t pos) override { SetSelection(pos, m_nSelEnd); }
    int32_t GetSelectionEnd() override { return m_nSelEnd; }
    void SetSelectionEnd(int32_t pos) override { SetSelection(m_nSelStart, pos); }
    // Ordered and clamped into the text; the caret goes to the end.
    void SetSelection(int32_t start, int32_t end) override;
    void ResetCurrentFlag() override;
    void SetCurrentFlag() override;
    bool IsCurrentText() override { return m_bCurrent != 0; }
    void SetUndetermined(bool on) override { m_bUndetermined = on; }
    bool GetUndetermined() override { return m_bUndetermined; }
    void SetInitVertical(int32_t on) override { m_bVertical = on ? 1 : 0; }
    int32_t IsVertical() override { return m_bVertical; }
    bool IsAuto() override { return m_nTextControl == FREE; }
    bool IsAutoLen() override { return m_nTextControl == AUTOLEN; }
    int32_t GetTextHAlign() override { return m_nHAlign; }
    int32_t GetTextVAlign() override { return m_nVAlign; }
    void GetProperties(_TextProperty& p) override;
    void SetProperties(_TextProperty p) override;
    void GetFontProperties(_FontProperty& p) override;
    // Runs whose face went away take an installed one.
    bool FontResourceChange() override;
    bool ChangeTemplateFont() override;
    void SetFontProperties(_FontProperty p) override;
    void AddText(const std::u16string& text, bool resize) override;
    bool DeleteString(int32_t n, bool check) override;
    void SetResizebyInput(bool on) override { m_bInputResize = on; }
    bool ResizeBlock(bool measure, bool relayout, int32_t flags) override;
    void ScaleTextSize(int32_t ratio) override;
    // Whether the layout fits the font sizes to the frame (wrapped and
    // fitted, or stretched), the frame mode and options as they stand.
    bool FitMovesSizes() const;
    // Whether ResizeBlock lays the text out in its free size: it neither
    // wraps, fits, stretches nor follows its length.
    bool LaysOutFreeSize() const;
    void SetFontSize(int32_t size) override;
    void SetFontName(const std::u16string& face) override;
    void SetFontColor(uint32_t colour) override;
    void SetFontStyle(bool bold, bool italic) override;
    void SetFontBold(bool bold) override;
    void SetFontItalic(bool italic) override;
    void SetFontStyle(const std::u16string& style) override;
    void SetFontEffect(int32_t effect) override;
    void SetTextControl(int32_t mode) override;
    void SetTextUnderLine(int32_t kind) override;
    void SetTextStrikeout(int32_t kind) override;
    void SetTextVertical(int32_t on) override;
    void SetTextHAlign(int32_t align) override;
    void SetTextVAlign(int32_t align) override;
    void SetTextCharSpace(int32_t space) override;
    void SetTextLineSpace(int32_t space) override;
    bool IsOutOfExistence() override;
    // The document's writing direction: horizontal text aligned to the
    // line start goes to the other side (LEFT and RIGHT swap).
    void SetRTLMode(bool rtl) override;
    tagRECT GetInnerRect() override { return tagRECT{m_rcInner.left, m_rcInner.top, m_rcInner.right, m_rcInner.bottom}; }
    bool IsCaretInNumbering(int32_t i) override;
    int32_t IsNumberingEnabled() override;
    void SetNumbering(bool on) override;
    void GetInnerObjects(std::vector<INxObj*>& out) override;

    // ---- caret, selection and pointing (TextCaret.cpp, TextHitTest.cpp) ----
    int32_t GetCaretPos(INxCanvas* canvas, tagPOINT point) override;
    void ShowCaret(INxCanvas* canvas) override;
    void SelectText(INxCanvas* canvas, int32_t start, int32_t end) override;
    void SetCaret(INxCanvas* canvas, int32_t i) override;
    // A working copy follows its parent's caret and selection.
    void GetSelectInfo();
    int MoveCaretUpImpl(INxCanvas* canvas, int angle, bool);
    int MoveCaretDownImpl(INxCanvas* canvas, int angle, bool);
    int CaretLeft();
    int CaretRight();
    bool IsOffsetZero(int i);
    // Half the height of the line before (upper) or after (lower) the line
    // of character i: the probe distance of line moves.
    int GetUpperLineHeight(int i);
    int GetLowerLineHeight(int i);
    // The caret rectangle at index (-1: the caret) in object units.
    void GetCaretPosSize(NxCanvas* canvas, CSize* size, CPoint* pos, int index);
    // The caret of an empty line, h thick, at each effective angle.
    void GetCaretPosSizeByAngle0(CSize* size, CPoint* pos, int h) { EmptyLineCaret(0, size, pos, h); }
    void GetCaretPosSizeByAngle90(CSize* size, CPoint* pos, int h) { EmptyLineCaret(90, size, pos, h); }
    void GetCaretPosSizeByAngle180(CSize* size, CPoint* pos, int h) { EmptyLineCaret(180, size, pos, h); }
    void GetCaretPosSizeByAngle270(CSize* size, CPoint* pos, int h) { EmptyLineCaret(270, size, pos, h); }
    void SetCaretInObject(CSize& size, CPoint& pos);
    void AdjustCaretSizeToCellSize(CSize& size, CPoint& pos);
    // Text-metric height and widest character of font at size point, in
    // object units (24 without a canvas).
    static int GetHeightFromPoint(NxCanvas* canvas, const CNxFontInfo& font, int point);
    static int GetMaxCharWidthFromPoint(NxCanvas* canvas, const CNxFontInfo& font, int point);
    // The text metrics of an unturned font of normal width.
    static bool MeasureFont(tagLOGFONT lf, tagTEXTMETRIC& tm);
    // The table kind tells where the cell holding a text lies (false when
    // the parent holds no cell with it); texts never see the table itself.
    using CellRectLookup = bool (*)(CNxObj* parent, CNxObj* text, CRect& cell);
    static void RegisterCellRectLookup(CellRectLookup lookup) { m_pCellRectLookup = lookup; }
    static CellRectLookup m_pCellRectLookup;
    // Inside the text area: 11 on the selected text, 10 elsewhere in
    // editing mode, 0 in other modes.
    int HitTestInnerRect(tagPOINT point, INxCanvas* canvas, SelectMode mode, bool& handled);

    // ---- numbering and combined characters (TextNumbering.cpp) ----
    bool IsNumberingChar(int i) const;
    void UpdateNumberingArea(int i);
    void SetNumberingChild(int i, bool on);
    void SetAllNumbering(bool on);
    void Numbering(int32_t steps) override;
    // Steps the character at i by one in direction dir; non-zero: carry on
    // to the character before.
    int ExecNumbering(int i, int dir, int area);
    static std::u16string GetNumberingRange(std::u16string text, bool upper);
    int32_t IsKumimojiEnabled() override;
    bool SetKumimoji(INxCanvas* canvas) override;
    int32_t CheckKumimojiAndField(int32_t i) override;
    void SetKumimojiString(int on);
    void SetKumimojiInfo();
    // Fitting a cell: every run takes the font and is measured again.
    void SetKumimojiFont(NxCanvas* canvas, CNxFontInfo font);
    // The measured extents of this cell's only run into run, measured
    // horizontally unless keepVertical; false for a cell of several runs.
    bool GetKumiStringParam(CNxString* run, int keepVertical);

    // ---- a new text's options from its sheet (TextInit.cpp) ----
    void SetInitOption(INgx* doc, unsigned code, bool automatic);
    void SetInitOption(enumInsText kind, bool automatic) override;
    void SetInitAutoOption(unsigned code, CLayoutSheet* sheet, CRect rect);
    void SetInitManualOption(unsigned code, CLayoutSheet* sheet, CRect rect);
    void AdjustFontToSheet(int size);
    int AdjustToPaper(Ngx* doc) override;
    void SetInitPosition(CRect& pos);
    // Makes r a band h thick across the lines, centred on where r began
    // (across x when the lines run vertically).
    static void CentreBand(CRect& r, bool acrossX, int h);

    // ---- drawing (TextDraw.cpp) ----
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    void DrawHandle(INxCanvas* canvas, SelectMode mode, int32_t active) override;
    tagPOINT GetHandle(int32_t handle, SelectMode mode) override;
    CRect GetHandleRect(int32_t handle, tagSIZE size, SelectMode mode) override;
    bool Intersects(const tagRECT& rect) override;
    void DrawTracker(INxCanvas* canvas, const tagRECT& rect) override;
    void DrawTrackerHandle(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, tagRECT* out,
                           bool flag) override;
    void Invalidate(INxCanvas* canvas) override;
    void DrawSelect(INxCanvas* canvas, int from, int to) override;
    void DrawRubberBand(INxCanvas* canvas);
    // Highlights [from, to): mode 0 fills the selection colour, others
    // outline the range with the numbering mark.
    void ReverseString(NxCanvas* canvas, int from, int to, int mode);
    // Drag selection: the selection end follows the point.
    void ReverseString(NxCanvas* canvas, tagPOINT point);
    void DrawUnderLine(NxCanvas* canvas, int from, int to, uint32_t colour, int width);
    bool IsPointInNumbering(INxCanvas* canvas, tagPOINT point);
    void DrawStrings(NxCanvas* canvas, uint32_t flags, const CRect& clip, int angle, CNxStringList::iterator first);
    void FrameString(NxCanvas* canvas, uint32_t flags);
    void FrameStringBaseLineAlign(NxCanvas* canvas, uint32_t flags);
    void DrawNumberingArea(NxCanvas* canvas, uint32_t flags);
    // The rectangle of the numbering piece from `from` and its character
    // count (-1 when to < from).
    int GetNumberingRect(NxCanvas* canvas, CRect& rect, int from, int to);
    // Whether the runs over [from, to) differ in direction.
    bool IsComplexString(int from, int to);
    // Whether the working copy answers for this object on the canvas.
    bool UsesRotatedCopy(NxCanvas* canvas) const;
    bool HasFrameOut() const;
    // Appends parentless bitmap copies of the inner objects to list and
    // answers their count; -1 (list untouched) when the text holds
    // printable characters of its own or an inner object that is no image.
    int GetImageList(CNxObjList& list);
    // The picture kind copies an inner image as a bitmap object (null for
    // an inner object that is no image); texts never see that kind. Inline,
    // so that the picture area registers without linking the text area.
    using ImageCopy = CNxObj* (*)(CNxObj* inner);
    static void RegisterImageCopy(ImageCopy copy) { m_pImageCopy = copy; }
    static inline ImageCopy m_pImageCopy = nullptr;

    // ---- own operations ----
    void CommonInit();
    CTextObj* Copy(const CTextObj& source);
    bool IsMBCodeIncluded() const override;
    int IsNullBlock(long strict) const;
    CSize GetTextCapacity() const;
    int NewOption2OldOption() const;
    void OldOption2NewOption(int option);
    void SetTextOption(int option);
    void SetTextOptionDefault(int free);
    void SetTextOptionCableDefault(int autolen);
    void SetTextProperty();
    void NotifyLastClm(int on) { m_bLastClm = on; }
    // Options implied by the frame mode.
    void NormaliseOptions();
    bool UpdateAttributesByPanel(int64_t& sub, CTextPanel* panel);
    bool UpdateAttributesByStatus(int64_t sub, CTextStatus* status);
    // Applies the current font's attributes named by the mask to the runs of
    // the selection (all runs without one); in the font file. Without
    // reorder the drawing order is left for the layout that follows to make.
    bool ChangeFontInfo(uint64_t mask, int64_t sub, CObject* source, bool reorder = true);
    void SerializeNumbering(CNgxCtrl& ctrl, xmlNodePtr node, int save);
    // Reading, keepOrgSizes leaves each run's stored font reference size as
    // written rather than raised to its size.
    void SerializeStrings(CNgxCtrl& ctrl, xmlNodePtr node, bool save, bool keepOrgSizes = false);

    // Cuts m_strText into runs of the current font, a new run after every
    // paragraph mark; inner objects keep their runs.
    void RebuildRuns();
    void RebuildText();
    // The visual order of the runs; in the ordering file.
    static void LogOrderToViewOrder(CNxStringList& logical, CNxStringList& visual, int mode, bool rtl = false);
    static int ClampLineSpace(int space) { return std::clamp(space, -100, 100); }
    static int ClampCharSpace(int space) { return std::clamp(space, -100, 300); }
    static CTextPanel* GetTextPanel();
    int FittingMode() const {
        return m_nTextControl == LONGTEXTFIXED || (m_nTextControl == FIXEDFRAME && m_bShrink && m_bAspectNormal);
    }

    static CNxPanel* m_pPanel;
    static uint16_t m_wZero, m_wNine, m_wLargeA, m_wLargeZ, m_wSmallA, m_wSmallZ, m_wFullSpace;

    std::u16string m_strText;
    int32_t m_nCharCount = 0;
    CNxStringList m_listString;      // owned, logical order
    CNxStringList m_listViewString;  // the same runs in drawing order
    int32_t m_nCaret = 0;
    int32_t m_nSelStart = 0, m_nSelEnd = 0;
    int32_t m_bCurrent = 0;
    bool m_bUndetermined = true;
    int32_t m_nTextControl = FREE;
    int32_t m_bShrink = 0;
    int32_t m_bAutoLF = 0;
    int32_t m_bAspectNormal = 0;
    int32_t m_bClipFrame = 0;
    int32_t m_bAvoidImage = 0;
    int32_t m_nHAlign = HALIGN_LEFT;
    int32_t m_nVAlign = VALIGN_CENTER;
    int32_t m_nInLineAlign = INLINE_BASELINE;
    int32_t m_bVertical = 0;
    int32_t m_nCharSpace = 0;
    int32_t m_nLineSpace = 0;
    int32_t m_nOrgPoint = 0;
    int32_t m_nShrinkRatio = 10000;
    int32_t m_bNullBlock = 0;
    int32_t m_bCombinedChars = 0;
    bool m_bInputResize = false;
    // The object font was chosen for the caret by a font change; typing
    // takes it as it stands. Otherwise typing takes the font of the text at
    // the caret, which the object font may have drifted from (fits scale
    // the object font along with the runs, and a caret move does not
    // always bring it back).
    bool m_bCaretFontChosen = false;
    int32_t m_bLastClm = 0;
    CRect m_rcInner;
    std::vector<NXNUMAREA> m_vecNumArea;
    // The last numbering step: what it changed back to, and what it left.
    // A series steps each label on and back again, and the steps are not
    // their own inverse (a space grown into a digit counts down to a zero),
    // so a step undoing the last one puts back what that one found, in the
    // kumimoji it stepped too (each by the index of its placeholder). Not
    // stored.
    struct KumimojiStep {
        int at = 0;
        std::u16string before, after;
    };
    struct NumberingStep {
        int32_t steps = 0;
        CRect frame, frameAfter;
        std::u16string before, after;
        std::vector<KumimojiStep> kumimoji;
    };
    std::optional<NumberingStep> m_lastNumbering;
    // The frame the text's holder gave it after the last numbering step (a
    // table lays its cells out again around the stepped text) is the one
    // that step left: the step back still undoes it.
    void KeepNumberingStepFrame() {
        if (m_lastNumbering) m_lastNumbering->frameAfter = m_rect;
    }
    std::vector<CRect> m_vecImageRect;
    std::vector<uint32_t> m_vecVisualSlot;
    int32_t m_nItemCount = 0;
    // The display position of every character in its paragraph, for the
    // text and the levels it was found for: each size a fit tries asks for
    // the visual slots of its items again.
    struct VisualOrder {
        std::u16string text;
        std::vector<uint8_t> levels;
        std::vector<int> positions;
        // The runs' lengths the slots below were found for: a size cuts the
        // text as the size before did.
        std::vector<int> runLengths;
        std::vector<uint32_t> visualSlots;
        // For each character of the text itemised, the start of the next
        // item; the items follow from the units, the paragraph direction
        // and the script wide characters take.
        std::u16string itemText;
        bool itemRtl = false;
        int32_t itemWide = 0;
        std::vector<int> nextItem;
    };
    VisualOrder m_visualOrder;
    CTextObj* m_pRotatedCopy = nullptr;  // owned
    // The levels and scripts of this object's text, for its layouts to
    // come; a new text starts them over. An object's own: a text laid out
    // inside another's runs (a kumimoji) itemises while the outer text
    // reads its own items.
    std::unique_ptr<CRunShapeCache> m_pShapeCache;
    CRunShapeCache* ItemsCache();
    // The shaping of runs at their sizes, shared by every text object of
    // the thread, set for this object's layouts to come.
    CRunShapeCache* ShapeCache();
    // What the fits of one insertion found: an insertion fits the text to
    // its frame and then again at the size it settled on. Each answer says
    // whether the wrapped block fitted its content with runs of these fonts
    // and units; the settled one is the layout the first fit left.
    using FitKey = std::vector<std::pair<CNxFontInfo, std::u16string>>;
    struct FitAnswer {
        FitKey runs;
        CRect content;
        bool fits = false;
    };
    struct FitMemo {
        std::vector<FitAnswer> answers;
        bool settled = false;
        FitKey settledRuns;
        CRect settledFrame, settledInner;
        CSize settledSize;
    };
    FitMemo* m_pFitMemo = nullptr;
    bool MakeFitKey(FitKey& key) const;
    // The layout of the last size a fit found fitting, set aside while the
    // fit tries the next size: when that one overflows, the fit steps back
    // and takes it again rather than laying the same runs out once more.
    struct KeptLayout {
        bool valid = false;
        CNxStringList logical, visual;
        std::vector<CLineInfo> lines;
        CSize size, block;
        std::vector<uint32_t> visualSlots;
        int32_t items = 0;
        KeptLayout() = default;
        KeptLayout(const KeptLayout&) = delete;
        KeptLayout& operator=(const KeptLayout&) = delete;
        ~KeptLayout() { DropKeptLayout(*this); }
    };
    // likelyTaken: the fit is likely to step back to this layout, which is
    // then set aside whatever the copies cost.
    bool KeepLayout(KeptLayout& kept, bool likelyTaken = false);
    bool TakeKeptLayout(KeptLayout& kept);
    static void DropKeptLayout(KeptLayout& kept);
    // Off, every size a fit tries is laid out whole, as a reference for
    // the shortcuts that give the same results with less work.
    static inline bool m_bFitShortcuts = true;
    // While a fit tries sizes only the block's extent decides between them:
    // the lines are sketched (GetLineInfo) and measured whole once, for
    // the size the fit settles on.
    bool m_bSketchLines = false;
    bool m_bLinesSketched = false;
    // Whether the last layout ended a line inside a word, one too long for
    // the line: such a word is cut wherever the line ends, and a larger size
    // may then take fewer lines than a smaller one.
    bool m_bWordsCut = false;
    // key: the runs' key, made on the way.
    const FitAnswer* KnownFit(const CRect& content, FitKey& key) const;
    void RememberFit(const CRect& content);
    // Whether the fit found already that the runs a step up from the
    // present ones overflow content.
    bool KnownToOverflowOneUp(const CRect& content) const;
    // above: the key of the runs a step up from the present ones, when
    // nothing but that step moved them since.
    bool FitStillSettled(const CRect& frame, const CRect& content, const FitKey* above = nullptr) const;
    void RememberSettledFit();
    int32_t m_bRotatedCopy = 0;
    int32_t m_bOrientChanged = 0;

    // ---- editing ----
    bool IsCharEnabled(int i, uint16_t ch) const;
    bool AddString(uint16_t ch, CNxObj* obj, int force, uint16_t prev);
    bool DeleteStringImpl(int n, bool check);
    void SetAt(int i, uint16_t ch);
    bool IsFontChange(int i) const;
    static bool IsFontChange(const CNxFontInfo& a, const CNxFontInfo& b);
    void ChangeFontToMBFont();
    bool GetCSVText(std::u16string& out);
    int MergeTextObject(CTextObj* other, int mode);
    void ChangeFontToRTLFont();
    // The object font becomes the font of the text at the caret: the first
    // selected character's, else the one before the caret's.
    void TakeFontAtCaret();
    // The run holding character i (the last run at the end) and its start.
    CNxStringList::iterator RunAt(int i, int& start);
    // Run-level insertion of ch at the caret, where a line begins or inside
    // a line. An inner object (for U+007F) passes to the run that receives
    // it; obj is then null.
    void AddStringLineTop(uint16_t ch, CNxObj*& obj);
    void AddStringNotLineTop(uint16_t ch, CNxObj*& obj);
    // Deletes the selection and lays the text out again.
    void DeleteText(bool) override;
    // (selection start, selection end) with selOnly, else (0, count).
    void GetStringBgnEnd(int* bgn, int* end, bool selOnly) const;
    // Splits run at a run-relative index: the run keeps what is before it;
    // the position of the run, or the list end when there is nothing to split.
    CNxStringList::iterator DivNxString(CNxString* run, int at);
    // The character at i: 0xFFFF (GetCharCode) or 0 (GetAt) when there is none.
    uint16_t GetCharCode(int i) const;
    uint16_t GetAt(int i) const { return i >= 0 && i < m_nCharCount ? m_strText[size_t(i)] : 0; }
    // The run holding i, counted along the logical or the visual list, and i
    // relative to it; -1 (run null) when no run holds i.
    int GetCharIndexOfString(int i, CNxString** run, bool logical) const;
    CNxString* GetStringObj(int i) const;
    CNxStringList::iterator GetStringPos(int i, bool logical);
    // The characters of the runs before pos, a position of the logical list.
    int GetCharCnt(CNxStringList::const_iterator pos) const;
    // The glyph metrics of character i (gm) and the character spacing that
    // follows it (extra); the character, 0xFFFF when there is none.
    uint16_t GetCharInfo(int i, _GLYPHMETRICS* gm, int* extra) const;
    // The first character of a line (0-based; 0 below 1), counted over the
    // runs in drawing order, lines ended by the runs' line-end marks.
    int GetLineTopPos(int line) const;
    // Whether the gap before character index may not widen, asked of the
    // run holding it in the logical (logical non-zero) or the drawing list.
    int IsDisableKintou(int index, int logical) const;
    // Asked of the run holding character i in the logical (logical true) or
    // the drawing list: i continues the cluster before it (never in
    // vertical text; a drawing index is mirrored in a right-to-left run),
    // i continues an emoji sequence, i stands in a right-to-left run. False
    // for an index outside the text.
    bool IsCombinativeChar(int i, bool logical) const;
    bool IsCombinativeEmoji(int i, bool logical) const;
    bool IsRightToLeft(int i) const;
    // i begins a line: the text start, or after a paragraph end.
    bool IsLineTop(int i) const;
    // In drawing order: the run begins a line (it is first, or the run
    // before it ends one); the run ends a line (its mark, or it is last).
    bool IsLineTop(const CNxString* run) const;
    bool IsLineEnd(const CNxString* run) const;
    // Character classes: where a word may end; spaces and punctuation
    // around words.
    static bool ChkDelimitter(uint16_t ch);
    static bool IsSpaceChar(uint16_t ch);
    // The index of i in the text GetText gives (inner objects as their text).
    int ConvertCharIndex(int i) const;
    // Confirms composed text: it is no longer unsettled and the reference
    // size becomes the current font's.
    void SetKakutei();
    void SetSelectInfo() {}
    bool UpdateSelectText() { return true; }
    void UpdateTextBox() {}
    void UpdateSideBar() {}

    // ---- font and style ----
    // Splits the run holding character a so that a run starts there; a
    // equal to b (the selection end it is paired with) splits nothing.
    void DivideStringAtSpecifiedPos(int a, int b);
    void ChangeFontByStatus(CNxFontInfo& font, int64_t mask, CFontStatus* status, CNxString* run);
    void ChangeFontByTextProperties(CNxFontInfo& font, CNxString* run);
    // Whether the run takes the object font whole when the text's own
    // properties decide its font.
    bool TakesObjectFontWhole(const CNxString& run) const;
    void SetCurrentFont(bool updatePanel) override;
    // The shared font status takes the object's font; a shrunk text that is
    // not being edited shows its chosen size there.
    void SetFontProperty();
    // A run holding a symbol picture.
    static bool IsSymbolRun(const CNxString& run);
    void GetFontStatus(int index, _FontProperty& p) override;
    bool SetTextStatus(int64_t bit, const CTextStatus& status);

    // ---- layout ----
    int GetRectMargin() const { return m_pen.m_nStyle == 5 ? 0 : static_cast<int>(m_pen.m_width.x) + 10; }
    void MergeNxString();
    // Whether MergeNxString joins the two neighbours: the left one does not
    // end its paragraph, both have one font and writing direction and
    // neither holds an object.
    static bool RunsJoin(const CNxString* left, const CNxString* right);
    // After line division and between fitting steps: joins neighbouring
    // runs of one font and one script item, unless the left one ends a
    // section; the glyph tables are joined as they stand, without shaping.
    void MergeNxStringLogOrder();
    // Cuts the runs at script and bidirectional-level changes and shapes
    // them (measure false leaves the shaping to the caller).
    void DivUniscribeItems(bool measure = true);
    // Every run back to its plain measured state: its own font again (at its
    // natural width with aspectNormal), no equal spacing, no section or
    // line-end marks, measured afresh.
    void ResetStringParam();
    // Breaks the paragraphs into lines no longer than avail (no limit when
    // avail < 0) and cuts the runs at the breaks.
    void DivLineIntoSections(int avail);
    // A run and the index of its first character, from which a line
    // division looks for the run a later line starts in: runs are only cut
    // while the lines are divided, so the run stays listed and starts there.
    struct RunCursor {
        CNxStringList::iterator run;
        int start = -1;  // none
    };
    // Breaks the line starting at character first into its sections; the
    // first character of the next line. The runs are searched from cursor
    // where the line starts at or after it, and it is left at the runs the
    // line ended in; walk is what the lines of one division share (defined
    // beside the division).
    template <class LineWalk>
    int DivLineIntoSections(int first, std::vector<NXSTRAREA>& sections, RunCursor& cursor, LineWalk& walk);
    // Breaks the text into lines of the content length, measures them into
    // lines and gives their block; the widest line.
    int GetDivArea(CRect& block, std::vector<CLineInfo>& lines);
    // The lines' height with the line spacing between them.
    int LinesHeight() const;
    // Measures the lines of the current runs into m_vecLine; the widest line.
    int GetLineInfo(bool innerRoom = false);
    static int InternalLeading(const CNxString& run);
    // The ink reaching before the visually first of runs (inkLeft, its left
    // overhang) and past the visually last (inkRight, its right overhang),
    // by the visual slots of their items; on equal slots a later
    // right-to-left run is the first and a later left-to-right run the last.
    // Both 0 for no runs.
    void GetMinMaxGlyph(const std::list<CNxString*>& runs, int& inkLeft, int& inkRight) const;
    // A unit that continues the character before it (low surrogate, joiner,
    // mark, variation selector): no line ends before it.
    // Asked of every character a line measures: the first combining mark is
    // U+0300, so Latin letters and spaces are answered without a call.
    static bool ContinuesCharacter(char16_t u) { return u >= 0x300 && ContinuesAsMarkOrPart(u); }
    // The same for a unit from U+0300 on.
    static bool ContinuesAsMarkOrPart(char16_t u);
    // The one section of every line, spanning the line length.
    int GetStringArea(int, int, std::vector<NXSTRAREA>& areas) const;
    // The advance of the run's characters 0..last shaped on their own, with
    // the ink reaching before the pen (inkLeft) and past the advance
    // (inkRight); 0 with the outputs untouched for an index outside the run.
    static int GetDivLen(CNxString* run, int last, int& inkLeft, int& inkRight);
    // GetDivLen of the units 0..last from run on, across the pieces a long
    // run was cut into for line division.
    int ChainDivLen(CNxStringList::iterator run, int last, int& inkLeft, int& inkRight);
    // What line division reads of the units of a run as it walks them: the
    // ink's start and width as GetGlyphMetrics gives them, whether a unit
    // continues the cluster before it (IsCombinativeChar, visual) and
    // whether its glyph has no advance (IsOffsetZero). What the run gives
    // all its units alike is taken once.
    class UnitInks {
    public:
        explicit UnitInks(const CNxString& run);
        // Asked for every unit a line walks: the one-glyph cluster, the most
        // common, is read here; any other goes to InkOfCluster.
        void Ink(int k, int& origin, int& box) const {
            origin = box = 0;
            if (m_measured == 0 || k < 0 || k >= m_units) return;
            const int c = m_clust[k];
            if (k > 0 && m_clust[k - 1] == c) return;  // joined to the unit before
            int next = -1;
            for (int i = k + 1; i < m_units; ++i)
                if (m_clust[i] != c) {
                    next = m_clust[i];
                    break;
                }
            const int e = next >= 0 ? (m_rtl ? c - next : next - c) : (m_rtl ? c + 1 : m_glyphs - c);
            if (m_plain && e == 1 && c < m_measured) {
                const _GLYPHMETRICS& gm = m_metrics[c];
                origin = static_cast<int32_t>(gm.gmptGlyphOrigin.x + 4 - m_margin.left);
                box = static_cast<int32_t>(gm.gmBlackBoxX +
                                           static_cast<uint32_t>(m_margin.left + m_margin.right + 8));
                return;
            }
            InkOfCluster(c, next, origin, box);
        }
        bool Joined(int k) const { return k > 0 && k < m_units && m_clust[k] == m_clust[k - 1]; }
        bool Zero(int k) const {
            const std::vector<uint16_t>& clust = m_run.m_vecLogClust;
            if (m_run.m_bVertical || k < 0 || k >= static_cast<int>(clust.size())) return false;
            const size_t g = clust[size_t(k)];
            return g < m_run.m_vecAdvance.size() && m_run.m_vecAdvance[g] <= 0;
        }

    private:
        void InkOfCluster(int c, int next, int& origin, int& box) const;
        const CNxString& m_run;
        CRect m_margin;
        bool m_plain, m_rtl;
        int m_units, m_glyphs, m_measured;
        // The tables every unit reads, the run's own while it is walked.
        const uint16_t* m_clust = m_run.m_vecLogClust.data();
        const _GLYPHMETRICS* m_metrics = m_run.m_vecGlyphMetrics.data();
    };
    // Ends a line (SetAutoLF) or a section after character last, splitting
    // the run holding it; a run already ending there gets an empty run
    // after it carrying the marks. The runs are searched from the cursor
    // where it starts at or before last.
    void SetAutoLF(int last, int mode) { SetAutoLF(last, mode, RunCursor{}); }
    void SetSectionEnd(int last) { SetSectionEnd(last, RunCursor{}); }
    void SetAutoLF(int last, int mode, const RunCursor& from);
    void SetSectionEnd(int last, const RunCursor& from);
    // Measures one section from its runs in visual order; logicalLast is
    // the section's last run in logical order, endsText whether the text
    // ends with it.
    CAreaInfo MeasureSection(const std::vector<CNxString*>& visual, const CNxString* logicalLast,
                             const NXSTRAREA& section, bool endsText);
    // The extra space after each gap: JUSTIFY drops the remainder, EQUALLEN
    // hands it to the first gaps.
    static std::vector<int> GetAdjustableSpace(int align, int extra, int gaps);
    void ResetBlockRect(int width, int height) { ResetBlockRect(width, height, m_nVAlign); }
    void ResetBlockRect(int width, int height, int vAlign);
    // Its steps: the extent across the lines by the vertical alignment, the
    // extent along them by the horizontal one, for the effective angle a.
    static void ResetBlockRectTop(CRect& block, int extent, int a);
    static void ResetBlockRectVCenter(CRect& block, int extent, int a);
    static void ResetBlockRectBottom(CRect& block, int extent, int a);
    static void ResetBlockRectLeftOrJustify(CRect& block, int extent, int a);
    static void ResetBlockRectHCenter(CRect& block, int extent, int a);
    static void ResetBlockRectRight(CRect& block, int extent, int a);
    void ResetBlockRectKintou(CRect& block, int extent, int a) const;
    // A point of the block given along its lines and across them from the
    // block's start corner for the effective angle.
    CPoint BlockPoint(int along, int across) const;
    // Images and groups drawn over the frame, relative to its top-left
    // corner and widened by 10: rebuilt by the wrapping layout, compared to
    // see whether it must run again.
    void SetImageRect();
    int CompareImageRect() const;
    // The vertical alignment of wrapped text: TOP while an image covers it.
    void VerticalAlignTextWrapping(int& v) const;
    void SetStringPos();
    // Moves a run's baseline y off the line's by the in-line alignment;
    // ascent is the line's reference ascent.
    void GetCurVerOff(int& y, const CLineInfo* line, const CNxString* run, int ascent) const;
    void ScaleRuns(double factor);
    int EffectiveAngle() const { return ((m_nAngle + (m_bVertical ? 90 : 0)) % 360 + 360) % 360; }
    bool AlongIsWidth() const { return EffectiveAngle() % 180 == 0; }
    int AlongOf(const CRect& r) const { return static_cast<int>(AlongIsWidth() ? r.Width() : r.Height()); }
    int AcrossOf(const CRect& r) const { return static_cast<int>(AlongIsWidth() ? r.Height() : r.Width()); }
    CRect ContentRect() const;
    // Whether the block of the last measure fits: a wrapped long text's
    // block is as long as the room its lines break in, whatever they hold
    // (a space that ends a broken line may reach past it), so only the
    // lines' height can overflow it.
    bool BlockFits(const CRect& content) const {
        return m_sizeBlock.cx <= AlongOf(content) && m_sizeBlock.cy <= AcrossOf(content);
    }
    void MeasureBlock(bool wrap);
    // The reference sizes are never below the sizes the text is laid out
    // in: raised after a layout that left the text larger, as reading the
    // saved label would raise them (a fit keeps its fonts' own, and an
    // automatic-length text all of its own).
    void RaiseReferenceToCurrentSize();
    // The layout reading the text lays it out with, from its frame as it is.
    void LayOutAsRead();
    void ResizeAutoLfBlock(int recalc);
    void ResizeAutoLFFixFrameBlock();
    void ResizeFixedFrameBlock(int changeFrame);
    void ResizeAutoLenBlock(int changeFrame, int anchor);
    void ResizeFreeSizeBlock(int changeFrame, int anchor);
    void EndResizeBlock(int changeFrame, int anchor, bool wrapped);
    // Moves the block inside the content rectangle: the edges the
    // alignments anchor, the centre for centred alignments, then the edges
    // of snap (1 left, 2 top, 4 right, 8 bottom); after a change of writing
    // direction once to the content's top-left corner instead.
    void AdjustFramePos(enumTextHAlign h, enumTextVAlign v, int snap);
    // The frame follows the block as the frame mode allows; angle is the
    // effective angle.
    void AdjustInnerRect(int angle);
    void ChangeAllStringSize(int delta);
    void ChangeRunsByRatio(int ratio);
    // Every run's size times scale, at its natural width.
    void ChangeFontSizeByScale(double scale);
    // Scales the runs by ratio (ten-thousandths), then by 9000 again while
    // the wrapped block overflows content and still changes from previous;
    // 0 for a ratio of 0.
    int ChangeInnerRectAndCheckTextSizeOver(int ratio, CRect content, CRect previous);
    // The same steps of 9000 found by searching: the text laid out at the
    // first step that fits, as stepping one at a time leaves it. False where
    // the steps are still to take one at a time: from the runs' sizes on
    // entry, or from the last step searched (taken steps in), whose block
    // previous takes.
    bool SearchRatioSteps(const CRect& content, CSize& previous, int& taken);
    void ShrinkText(int handle, const CRect& content);
    void ShrinkUntilFits(const CRect& content);
    // Whether a following frame scales its text alike both ways (AUTOLEN,
    // or FREE keeping the aspect); otherwise a new frame scales the runs'
    // sizes across the lines and their character widths along them, as
    // long as the text stands in no object but a text.
    bool ScalesUniformly() const {
        return m_nTextControl == AUTOLEN || (m_nTextControl == FREE && m_bAspectNormal);
    }
    bool StretchesWidths() const;
    void CapNullBlockPoint(const CRect& frame);
    void SetOrgPoint(int = 0);
    void AdjustFrameSize();
    void ClipToFit();
    int IsRectLarger(const CRect& rect) const {
        return rect.Width() < m_rcInner.Width() || rect.Height() < m_rcInner.Height();
    }
    void FollowFirstRunFont();
    // The wrapped-text parts of scaling with other objects; done tells the
    // caller that no further move is wanted.
    bool MoveToShrinkStretch(const CRect& rect, int kind, bool& done);
    bool MoveToProportional(const CRect& rect, bool& done);
    void ShrinkFrameSize();
    void AdjustFontToObj();
    // An unrotated working copy for editing a turned object: a text turned
    // upside down in a cable label while it is edited.
    bool NeedRotatedObj() const;
    void RefreshRotatedObj();
    // The frame modes that shrink text and keep the chosen size aside.
    bool IsShrinkKeep() const {
        return m_nTextControl == LONGTEXTFIXED || (m_nTextControl == FIXEDFRAME && m_bShrink && m_bAspectNormal);
    }
    bool IsFollowingMode() const { return m_nTextControl == FREE || m_nTextControl == AUTOLEN || m_bUndetermined; }
    int LargestRunPoint() const;

    // Results of the last layout pass.
    std::vector<CLineInfo> m_vecLine;
    // The widest line (ink included) and the lines' height; the block
    // those lines make, which is what a fit tests against the frame.
    CSize m_sizeText, m_sizeBlock;

private:
    void EmptyLineCaret(int angle, CSize* size, CPoint* pos, int h);
    void FreeRuns();
    int CurrentSize() const { return m_fontCur.m_nPoint; }
    // Before a change of writing direction is laid out.
    void UnshrinkForTurn();
    // The writing direction a new text takes from its sheet, its runs
    // turned with it: a text set vertical before it was placed on a
    // horizontal sheet kept vertical runs in a horizontal text, printed
    // them across each other and saved the text as horizontal.
    void TakeInsertedDirection(bool vertical);
    // A run written the text's way: its direction, character spacing and
    // turn, and an inner text laid out again.
    void TurnRun(CNxString& run);
    // The object font's size, with the height the runs are measured by; a
    // run that takes the object font would otherwise keep the old height.
    void SetCurrentSize(int32_t point) {
        m_fontCur.m_nPoint = point;
        m_fontCur.elfLogFont.lfHeight = -point;
    }
};

}  // namespace ngxcore
