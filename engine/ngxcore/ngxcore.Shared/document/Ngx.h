#pragma once
// The label document: its pages with their sheets, cut lines, backgrounds and
// objects, the document-wide settings and display modes, the summary of
// prop.xml and the database link; and the engine-wide state that start-up
// records for every part of the engine that depends on language or naming.
#include "base/CRect.h"
#include "document/DBMerge.h"
#include "document/INgx.h"
#include "gdi/GdiRecords.h"
#include "objects/HandleStyle.h"
#include "objects/NxPanelList.h"
#include "package/SummInfo.h"

#include "document/XmlNodeFwd.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

namespace ngxcore {

class CBkgrObj;
class CLayoutPage;
class CLayoutPageList;
class CLayoutSheet;
class CNgxCtrl;
class CNxObj;
class CNxObjList;
class CNxPanel;
class CNXPrinter;
class NxCanvas;
struct tagCanvasPrintSettings;

// The engine lock (not recursive): engine start-up and shut-down, document
// initialisation, drawing and canvas creation hold it, never nested.
extern std::mutex mtx;
// Set as the last step of a successful start-up, cleared by shut-down.
extern bool g_bInitNgx;

class Ngx : public virtual INgx {
public:
    Ngx(const std::u16string& printerName, uint32_t printerID);
    ~Ngx() override;
    Ngx(const Ngx&) = delete;
    Ngx& operator=(const Ngx&) = delete;

    // --- the document interface, in slot order ---
    void Draw(INxCanvas* canvas, const tagRECT* update, uint32_t flags) override;
    void DrawSample(INxCanvas* canvas, INxObj* obj, tagRECT* rect) override;
    void close() override {}
    bool changePrinter(const std::u16string& name, uint32_t id) override;
    bool changePrinter(const std::string& name, uint32_t id) override;
    uint16_t getCurrentProductId() override;
    std::list<std::u16string> getSupportedPrinters() override;
    std::u16string getCurrentPrinterName() override;
    std::u16string getCurrentDriverName() override;
    void setIgnorePrinter(const std::u16string& name) override;
    std::list<tagSIZE> getCurrentPrinterResolutionList() override;
    std::list<int32_t> getCurrentPrinterMediaIdList() override;
    std::list<std::u16string> getCurrentPrinterMediaNameList(bool inch) override;
    std::u16string getMediaName(bool inch) override;
    int32_t getMediaId() override;
    bool setMediaId(int32_t id) override;
    int32_t getCurrentPrinterDPI() override;
    bool loadNgx(const std::string& path, SerializeOperation op) override;
    bool loadNgx(const std::u16string& path, SerializeOperation op) override;
    bool saveNgx(const std::string& path) override;
    bool saveNgx(const std::u16string& path) override;
    bool GetSheetRect(tagRECT* sheet, tagRECT* printable, bool fitting) override;
    uint32_t GetWithinRect(tagRECT* rect, const tagRECT* area) override;
    ILayoutSheet* GetLaySheet() override;
    void GetNxObjects(NxObjPtrList* list) override;
    INxObj* ObjectAt(tagPOINT point, NxObjPtrList* list) override;
    INxObj* ObjectAt(tagPOINT point, const std::u16string& className) override;
    INxObj* ObjectAtNext(tagPOINT point, NxObjPtrList* list, bool backward, uint32_t query) override;
    bool Add(INxObj* obj, bool paste, bool unused, INxObj* position) override;
    void Remove(INxObj* obj, bool unused) override;
    tagRECT GetObjectsRect(NxObjPtrList* list) override;
    void AdjustPasteObject(INxObj* obj, const tagRECT* target) override;
    INxObj* CreateObject(INxObj::ObjectType type, const tagRECT* rect) override;
    void IncreaseNumber(int32_t step) override;
    void SetAutoResize(bool on) override { m_bAutoResize = on; }
    bool GetAutoResize() override { return m_bAutoResize; }
    void SetRTLMode(bool on) override;
    bool GetRTLMode() override { return m_bRTL; }
    void SetBarcodeDrawMode(bool on) override { m_bBcdRealDraw = on; }
    bool GetBarcodeDrawMode() override { return m_bBcdRealDraw; }
    bool GetMonoMode() override;
    void SetMonoMode(bool on) override;
    enumShowMode GetShowMode() override;
    void SetShowMode(enumShowMode mode) override { setShowMode(mode); }
    int32_t EnumMulticolorMediaInfo(std::vector<_MULTICOLOR_MEDIA_INFO>& list) override;
    void LayoutAlign(enumLayoutAlign align, NxObjPtrList* list, bool toPrintArea) override;
    void LayoutAlignJustify(bool alongY, NxObjPtrList* list, bool toPrintArea) override;
    void LayoutResizeMaximize(bool keepProportions, NxObjPtrList* list) override;
    void LayoutResize(bool enlarge, NxObjPtrList* list) override;
    void LayoutRotate(int32_t quarters, NxObjPtrList* list) override;
    void LayoutRotate(bool clockwise, NxObjPtrList* list) override;
    void LayoutLink(NxObjPtrList* list) override;
    void LayoutUnLink(NxObjPtrList* list) override;
    bool CanMoveZOrder(uint32_t command, NxObjPtrList* list) override;
    void MoveZOrder(uint32_t command, NxObjPtrList* list) override;
    bool ChangeSheetRect(tagRECT rect) override;
    bool ChangeFormat(int32_t format) override;
    bool ChangeLength(int32_t length) override;
    bool ChangeWidth(int32_t width) override;
    bool ChangeMargin(int32_t margin, bool across) override;
    bool ChangePage(ILayoutSheet* sheet) override;
    bool SetAuto(bool on) override;
    bool SetOrientation(bool portrait) override;
    bool SetPrintColorSetID(uint8_t id) override;
    uint8_t GetPrintColorSetID() override;
    void SetHandleSize(tagSIZE size) override { m_sizeHandle = size; }
    tagSIZE GetHandleSize() override { return m_sizeHandle; }
    void SetHandleStyle(bool round, int32_t width, uint32_t frameColor, uint32_t brushColor,
                        uint32_t frameColorEx, uint32_t brushColorEx, bool hide, bool hideEx) override;
    void SetObjectFrameStyle(uint32_t style, int32_t width, uint32_t color) override;
    void SetSelectionColor(uint32_t color) override { m_colorSelection = color; }
    void SetModifiedFlag(bool modified) override;
    bool IsModified() override { return m_bModified; }
    bool IsChangeToInstalledFont() override { return m_bChangeToInstalledFont; }
    std::vector<std::u16string> GetUnshownPictures() override { return m_unshownPictures; }
    // A picture being read whose bytes the decoder refused.
    void NoteUnshownPicture(std::u16string name) { m_unshownPictures.push_back(std::move(name)); }
    void GetSymbolFont(std::vector<std::u16string>& list) override;
    void GetFontList(std::vector<std::u16string>& list, bool withSymbols) override;
    void GetFontStyleList(const std::u16string& face, std::vector<std::u16string>& list) override;
    void GetBcdProtocolList(std::vector<BcdProtocol>& list) override;
    IBkgrObj* GetBackgroundObj() override;
    void GetClassList(std::vector<std::u16string>& list) override;
    std::string ExportObjects(NxObjPtrList* list) override;
    bool ImportObjects(const std::string& xml, NxObjPtrList* list) override;
    tagRECT GetInitialObjectPosition(INxObj::ObjectType type) override;
    int32_t GetPatternCount() override { return 60; }
    int32_t GetTextureCount() override { return 20; }
    void DrawTexture(INxCanvas* canvas, tagRECT& rect, int32_t index, bool flag) override;
    void DrawPattern(INxCanvas* canvas, tagRECT& rect, int32_t index, bool flag) override;
    void SetCalendarHoliday(uint32_t month, const bool* flags) override;
    void GetCalendarHoliday(uint32_t month, bool* flags) override;
    std::u16string GetDefaultFontSB() override;
    void SetDefaultFontSB(const std::u16string& face) override;
    std::u16string GetDefaultFontMB() override;
    void SetDefaultFontMB(const std::u16string& face) override;
    void LayoutPageAdd() override;
    void LayoutPageDelete() override;
    void LayoutPageChange(uint32_t index) override;
    uint32_t GetCurrentLayoutPageIndex() override;
    bool RenameLayoutPage(const std::u16string& name) override;
    std::list<std::u16string> GetLayoutPageName() override;
    std::u16string GetDatabaseFileName() override { return m_dbMerge.GetDBName(); }
    void SetDatabaseFileName(const std::u16string& name) override { m_dbMerge.SetDBName(name); }
    DatabaseType GetDatabaseType() override { return static_cast<DatabaseType>(m_dbMerge.m_nDBType); }
    void SetDatabaseType(DatabaseType type) override { m_dbMerge.m_nDBType = type; }
    std::u16string GetDatabaseTableName() override { return m_dbMerge.GetTableName(); }
    void SetDatabaseTableName(const std::u16string& name) override { m_dbMerge.SetTableName(name); }
    int32_t GetDatabaseTableType() override { return m_dbMerge.GetTableType(); }
    void SetDatabaseTableType(int32_t type) override { m_dbMerge.SetTableType(type); }
    int32_t GetDatabaseRecordNo() override { return m_dbMerge.GetRecordNo(); }
    void SetDatabaseRecordNo(int32_t no) override { m_dbMerge.SetRecordNo(no); }
    bool GetDatabaseHDR() override { return m_dbMerge.GetHDR(); }
    void SetDatabaseHDR(bool hdr) override { m_dbMerge.SetHDR(hdr); }
    std::list<_DatabaseField> GetDatabaseFields() override { return m_dbMerge.GetDBField(); }
    void SetDatabaseFields(const std::list<_DatabaseField>& fields) override { m_dbMerge.SetDBField(fields); }
    std::list<_DatabaseMergeFieldStyle> GetDatabaseMergeFieldStyles() override {
        return m_dbMerge.GetDBMergeField();
    }
    bool SetDatabaseMergeFieldStyles(const std::list<_DatabaseMergeFieldStyle>& styles) override {
        return m_dbMerge.SetDBMergeField(styles);
    }
    std::list<int32_t> GetDatabaseCellWidths() override { return m_dbMerge.GetDBCellWidths(); }
    bool SetDatabaseCellWidths(const std::list<int32_t>& widths) override {
        return m_dbMerge.SetDBCellWidths(widths);
    }
    uint32_t GetStoredPrinterID() override;
    bool FitPageSize(tagRECT oldPrintable, bool keepProportions, bool unused) override;
    void LinkObjRefresh() override;
    std::u16string GetNgxVersion() override { return m_strVersion; }
    std::u16string GetGenerator() override { return m_strGenerator; }
    bool getPrintingBitmapSize(tagSIZE& size) override;
    int32_t SetClipartUserData(const std::string& path) override;
    int32_t GetClipartUserData(const std::string& path) override;
    // The clip-art kind lies above the document; it hands in its category
    // list's builder and writer when its file is linked.
    using ClipartUserDataHandler = bool (*)(const std::string& path);
    static void SetClipartUserDataHandlers(ClipartUserDataHandler set, ClipartUserDataHandler get);
    cairo_surface_t* getPrintingImage(PrintingImageRegion region) override;
    bool getPrintingRows(PrintingImageRegion region, int& width, int& height, std::vector<uint8_t>& rows) override;
    bool getPrintingRowsAsDrawn(PrintingImageRegion region, int& width, int& height, bool& grey,
                                std::vector<uint8_t>& rows) override;
    // The first rectangle for a new object of an insert identifier.
    virtual tagRECT GetInitialPosition(uint32_t insertID);

    // --- members that are not part of the interface ---
    bool SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool save);
    uint32_t ComputePageSize(uint32_t flags);
    CLayoutSheet* GetLayoutSheet() const;
    CLayoutPage* GetCurrentPage() const;
    CLayoutPageList* GetPageList() const { return m_pPageList.get(); }
    // The current page's objects, writable: see CLayoutPage::Objects.
    CNxObjList* GetObjects() const;
    // The same to read, which keeps what the page keeps about them.
    const CNxObjList* PageObjects() const;
    CNxObj* CreateNxObj(xmlNodePtr node);
    void setShowMode(enumShowMode mode);
    _HandleStyle GetHandleStyle() const;
    tagLOGPEN GetObjectFrameStyle() const { return m_logpenFrame; }
    uint32_t GetSelectionColor() const { return m_colorSelection; }
    static const char* getTemplateInfo() { return "Platform for iOS"; }
    void Invalidate() {}
    void InvalidateRect(tagRECT*) {}
    // Clears the auto-length sheet rectangle so that the next draw fits again.
    void ClearSheetRectCache() { m_rcSheet = CRect(); }
    // Drawing: the whole draw under the engine lock, the sheet's paper,
    // background and decorations, and the objects of a list (null: the page's).
    void DrawImpl(INxCanvas* canvas, const tagRECT* update, uint32_t flags, bool printImage);
    void DrawFrameBkgr(NxCanvas* canvas, const tagRECT* update, uint32_t frameFlags, bool fitting);
    void DrawObjects(NxCanvas* canvas, const CNxObjList* list, const tagRECT* update, uint32_t flags);
    void SetDCColor(NxCanvas* canvas);
    static bool IsInsidePrintArea(const tagRECT* area, const CRect& printable);
    void DrawSheetCutline(NxCanvas* canvas, const CRect& cut, const CRect& sheet);
    void DrawCutline(NxCanvas* canvas, const CRect& segment, bool, bool, bool);
    // The corner radius of a rounded label: four times the smallest gap, at most `most`.
    static int32_t CornerRadius(const CRect& outer, const CRect& inner, int32_t most);
    uint32_t GetWithinRect(CRect* out, const tagRECT* area);
    // The same by walking every object, as the kept union must answer.
    uint32_t GetWithinRectWalking(CRect* out, const tagRECT* area);
    CRect GetObjectsRect(CNxObjList* list);
    static std::u16string CurrentTimeText();
    // The print canvas and the settings of the print image.
    void OnPrepareDCPrn(NxCanvas* canvas, NxCanvas* reference, bool printImage);
    bool setupCanvasPrintSettings(tagCanvasPrintSettings& settings, CNXPrinter*& printer,
                                  PrintingImageRegion region);
    // The label drawn into a new print canvas of the region.
    bool DrawPrintingImage(NxCanvas& canvas, PrintingImageRegion region);
    // A sheet change by code and value, and what the label does to follow it.
    bool OnChangePage(uint64_t code, int64_t value);
    void ResizeBarcode();
    void OnChangeMulticolorMedia();
    bool FitPageSize(const CRect& oldPrintable, bool keepProportions, bool unused);
    bool StretchObjects(const CRect& from, const CRect& to, bool keepProportions, bool unused, bool onlyInside);
    // Takes objects off the current page without deleting them.
    void RemoveList(const std::list<CNxObj*>& objects);
    // Puts a run of objects into the current page's list, in their order,
    // before or after a position of that list; the position of the first
    // one put in, or the given position for an empty run.
    std::list<CNxObj*>::iterator InsertListBefore(const std::list<CNxObj*>& objects,
                                                  std::list<CNxObj*>::iterator position);
    std::list<CNxObj*>::iterator InsertListAfter(const std::list<CNxObj*>& objects,
                                                 std::list<CNxObj*>::iterator position);
    // The current page's background object.
    CBkgrObj* GetBkgrObj();
    // The bounding rectangle of a list into out; true when it is not empty.
    bool GetSelectionRect(CRect& out, NxObjPtrList* list);
    // True for an alignment code that measures against the printable area
    // (every code but 109 to 114).
    static bool IsAlignSheet(uint32_t code);
    // Layout workers by command code, and their helpers.
    void OnLayoutAlign(uint32_t code, NxObjPtrList* list);
    void OnLayoutAlignJustify(uint32_t code, NxObjPtrList* list, bool toPrintArea);
    void OnLayoutSize(uint32_t code, NxObjPtrList* list);
    void OnLayoutSizeMax(uint32_t code, NxObjPtrList* list);
    void OnLayoutRotateRelate(uint32_t code, NxObjPtrList* list);
    bool GetCutlinePrintRectFromObj(const CRect& objects, CRect& out);
    std::unique_ptr<CNxObjList> AdjustSelectObject(NxObjPtrList* list);
    CRect LayoutPrintArea(bool longAdjust);
    void MoveSelected(CNxObj* obj, int64_t dx, int64_t dy);
    void RotateSelected(CNxObj* obj, int32_t angle);
    // The object of an insert command, with a rectangle or with its first one.
    CNxObj* OnInsertNxObj(uint32_t insertID, const CRect& rect, bool unused);
    CNxObj* OnInsertNxObj(uint32_t insertID);
    // Links: objects of a page that share an identifier, one parent whose text
    // every child shows. Searches run over the current page's list, members of
    // groups and objects of table cells included.
    void SetLinkParent(CNxObj* obj);
    bool HasLinkObj(CNxObjList* list, int32_t id);
    // Hands the object's text to its children; the text-bearing kinds call it
    // after every change of their text.
    void UpdateLinkObj(CNxObj* obj);
    void UpdateLinkObjAll(CNxObjList* list);
    CNxObj* GetLinkParentObj(CNxObjList* list, uint32_t id, CNxObj* excluded);
    int32_t GetLinkChildObjList(CNxObjList* list, uint32_t id, CNxObjList* out, CNxObj* excluded);
    CNxObj* GetNextObject(CNxObjList* list, uint32_t code, CNxObj* current, bool descend, int32_t mode,
                          const tagRECT* range, bool* found);
    CNxObj* GetPrevObject(CNxObjList* list, uint32_t code, CNxObj* current, bool descend, int32_t mode,
                          const tagRECT* range, bool* found);
    // Drops children without a parent and parents without a child, then keeps
    // one parent per identifier.
    void LinkObjRefresh(CNxObjList* list);
    void UnifyLinkParentObj(CNxObjList* list, std::vector<uint32_t>& seen);
    void LinkObjectRemoveAll(CNxObjList* list);

    // --- engine-wide ---
    static bool InitStringResource(const std::string& folder);
    static void setFontPath(const std::string& fontPath, const std::string& extFontPath);
    static void setQekPath(const std::string& path) { m_strQekPath = path; }
    static bool GetFestFlag(int year, int month, int day);
    static void AddPanel(CNxPanel* panel);
    static void RemovePanel(CNxPanel* panel);
    static CNxPanel* GetPanel(const std::type_info& type);

    static int32_t m_LangID;                  // Windows language identifier; 0 until start-up
    static std::u16string m_ApplicationName;  // written into every saved document as its generator
    static std::string m_strFontPath;         // the fonts bundle folder
    static std::string m_strExtFontPath;      // an extra font folder named by the application
    static std::string m_strQekPath;
    static uint32_t m_colorLinkText;
    static uint32_t m_colorLinkParent;
    static uint32_t m_colorLinkChild;
    static uint32_t m_colorLinkShadow;
    static uint32_t m_colorDateText;
    static bool m_bBcdRealDraw;
    static int32_t m_nArchiveVer;
    static CNxPanelList m_panels;
    static const std::map<INxObj::ObjectType, uint32_t> InsertIdMap;  // kind -> insert identifier
    static bool m_bFestFlag[12][31];
    static bool m_bChangeToInstalledFont;
    // The class of the date and time panel, named by that panel when it is
    // made: the default fonts reach it as well as the font panel.
    static const std::type_info* m_pDateTimePanelType;

    // --- document members ---
    bool m_bModified = false;
    bool m_bAutoResize = true;
    bool m_bRTL = false;
    bool m_bInsertMode = true;  // false: a typed character overwrites the one at the caret
    CRect m_rcSheet;
    _SUMMINFO m_summInfo;
    std::u16string m_strVersion;
    std::u16string m_strGenerator;
    std::list<std::u16string> m_lstUseDefFields;
    tagSIZE m_sizeHandle{8, 8};
    bool m_bHandleRound = false;
    int32_t m_nHandleWidth = 1;
    uint32_t m_colorHandleFrame = 0;
    uint32_t m_colorHandleFrameEx = 0;
    uint32_t m_colorHandleBrush = 0x00F0A06E;
    uint32_t m_colorHandleBrushEx = 0x0050D7FF;
    bool m_bHandleHide = false;
    bool m_bHandleHideEx = false;
    uint32_t m_colorSelection = 0x50000000;
    tagLOGPEN m_logpenFrame{};
    std::unique_ptr<CLayoutPageList> m_pPageList;
    CDBMerge m_dbMerge;
    std::vector<std::u16string> m_unshownPictures;

private:
    bool Initialize(const std::u16string& printerName, uint32_t printerID);
    bool ReadDocument(CNgxCtrl& ctx);
    bool WriteDocument(CNgxCtrl& ctx);
    // Moves every object of the current page by (dx, dy).
    void OffsetObjects(int64_t dx, int64_t dy);
};

}  // namespace ngxcore
