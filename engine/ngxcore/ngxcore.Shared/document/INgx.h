/*
 * Declares the operations through which the engine object bridge drives a label document, from
 * drawing, printer choice, loading and saving to object layout, pages, the database link and the
 * print image. INgx is purely abstract: a deriving class does the work, and callers hold a pointer
 * to it. Sheets, canvases and background objects cross as pointers to types that are declared but
 * not defined here, while selections travel as lists of INxObj pointers. The database calls use
 * the same record types as CDBMerge.
 */
#pragma once
// The label document as the engine object bridge sees it. The order of the
// operations is the interface's slot order and must not change.
#include "barcode/linear/BcdStrct.h"
#include "base/GeometryRecords.h"
#include "document/DBMerge.h"
#include "objects/INxObj.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

// Matches the declaration in cairo's own header, so cairo need not be included here; C++ allows an
// identical typedef to be repeated.
typedef struct _cairo_surface cairo_surface_t;

namespace ngxcore {

// Pointers and references need no definition of these types. Code that builds a vector of
// _MULTICOLOR_MEDIA_INFO or calls into a sheet has to include the defining header itself.
class INxCanvas;
class ILayoutSheet;
class IBkgrObj;
struct _MULTICOLOR_MEDIA_INFO;

// The selection and other working lists the bridge hands in.
using NxObjPtrList = std::list<INxObj*>;

// The display colour mode of a sheet.
enum enumShowMode : int32_t {
    // With its fixed 32-bit base the enum can also hold numbers that have no name here, so a
    // switch over it needs a default.
    ShowModeUnknown = 0,
    ShowModeFull = 1,
    ShowModePrintColor = 2,
    ShowModeMono = 3
};

// Alignment of layout operations; values outside 0..4 mean bottom edges.
enum enumLayoutAlign : int32_t {
    // A value such as 9 is accepted and acts like 5, bottom edges.
    LayoutAlignLeft = 0,
    LayoutAlignCenter = 1,
    LayoutAlignRight = 2,
    LayoutAlignTop = 3,
    LayoutAlignMiddle = 4,
    LayoutAlignBottom = 5
};

// The part of the sheet a print image covers.
enum PrintingImageRegion : int32_t { PrintingImagePrintable = 0, PrintingImageMinMargin = 1 };

// A caller compiled against this interface reaches an operation by its slot. One inserted in the
// middle would shift all that follow and send such callers to the wrong function. Overriding
// signatures must match exactly, including the parameters named unused.
class INgx {
public:
    // Load modes: 1 keeps the printer list's current printer instead of the
    // file's, 2 also keeps the current paper colour and ink.
    enum SerializeOperation : int32_t {
        // The modes are steps, not bits: 2 already includes what 1 does, so 1 | 2, which is 3, is
        // not a mode.
        SerializePlain = 0,
        SerializeKeepPrinter = 1,
        SerializeKeepColors = 2
    };
    // The numbers are those of CDBMerge::m_nDBType, a plain int32_t, so the two have to change
    // together.
    enum DatabaseType : int32_t { DatabaseFile = 0, DatabaseSqlServer = 1, DatabaseAddressBook = 2 };

    // Virtual, so that deleting a document through an INgx pointer runs the deriving class's
    // destructor.
    virtual ~INgx() = default;
    virtual void Draw(INxCanvas* canvas, const tagRECT* update, uint32_t flags) = 0;
    virtual void DrawSample(INxCanvas* canvas, INxObj* obj, tagRECT* rect) = 0;
    virtual void close() = 0;
    // Printer names and file paths come in two overloads, and the argument's type alone decides: a
    // narrow literal picks std::string, a u"" literal std::u16string.
    virtual bool changePrinter(const std::u16string& name, uint32_t id) = 0;
    virtual bool changePrinter(const std::string& name, uint32_t id) = 0;
    virtual uint16_t getCurrentProductId() = 0;
    virtual std::list<std::u16string> getSupportedPrinters() = 0;
    virtual std::u16string getCurrentPrinterName() = 0;
    virtual std::u16string getCurrentDriverName() = 0;
    virtual void setIgnorePrinter(const std::u16string& name) = 0;
    virtual std::list<tagSIZE> getCurrentPrinterResolutionList() = 0;
    virtual std::list<int32_t> getCurrentPrinterMediaIdList() = 0;
    virtual std::list<std::u16string> getCurrentPrinterMediaNameList(bool inch) = 0;
    virtual std::u16string getMediaName(bool inch) = 0;
    virtual int32_t getMediaId() = 0;
    virtual bool setMediaId(int32_t id) = 0;
    virtual int32_t getCurrentPrinterDPI() = 0;
    virtual bool loadNgx(const std::string& path, SerializeOperation op) = 0;
    virtual bool loadNgx(const std::u16string& path, SerializeOperation op) = 0;
    virtual bool saveNgx(const std::string& path) = 0;
    virtual bool saveNgx(const std::u16string& path) = 0;
    virtual bool GetSheetRect(tagRECT* sheet, tagRECT* printable, bool fitting) = 0;
    virtual uint32_t GetWithinRect(tagRECT* rect, const tagRECT* area) = 0;
    virtual ILayoutSheet* GetLaySheet() = 0;
    virtual void GetNxObjects(NxObjPtrList* list) = 0;
    virtual INxObj* ObjectAt(tagPOINT point, NxObjPtrList* list) = 0;
    virtual INxObj* ObjectAt(tagPOINT point, const std::u16string& className) = 0;
    virtual INxObj* ObjectAtNext(tagPOINT point, NxObjPtrList* list, bool backward, uint32_t query) = 0;
    virtual bool Add(INxObj* obj, bool paste, bool unused, INxObj* position) = 0;
    virtual void Remove(INxObj* obj, bool unused) = 0;
    virtual tagRECT GetObjectsRect(NxObjPtrList* list) = 0;
    virtual void AdjustPasteObject(INxObj* obj, const tagRECT* target) = 0;
    virtual INxObj* CreateObject(INxObj::ObjectType type, const tagRECT* rect) = 0;
    virtual void IncreaseNumber(int32_t step) = 0;
    virtual void SetAutoResize(bool on) = 0;
    virtual bool GetAutoResize() = 0;
    virtual void SetRTLMode(bool on) = 0;
    virtual bool GetRTLMode() = 0;
    virtual void SetBarcodeDrawMode(bool on) = 0;
    virtual bool GetBarcodeDrawMode() = 0;
    virtual bool GetMonoMode() = 0;
    virtual void SetMonoMode(bool on) = 0;
    virtual enumShowMode GetShowMode() = 0;
    virtual void SetShowMode(enumShowMode mode) = 0;
    virtual int32_t EnumMulticolorMediaInfo(std::vector<_MULTICOLOR_MEDIA_INFO>& list) = 0;
    virtual void LayoutAlign(enumLayoutAlign align, NxObjPtrList* list, bool toPrintArea) = 0;
    virtual void LayoutAlignJustify(bool alongY, NxObjPtrList* list, bool toPrintArea) = 0;
    virtual void LayoutResizeMaximize(bool keepProportions, NxObjPtrList* list) = 0;
    virtual void LayoutResize(bool enlarge, NxObjPtrList* list) = 0;
    // The argument's type chooses between the two: true picks the clockwise overload, while 1
    // picks the one that counts quarters. A uint32_t fits both equally well and does not compile
    // without a cast.
    virtual void LayoutRotate(int32_t quarters, NxObjPtrList* list) = 0;
    virtual void LayoutRotate(bool clockwise, NxObjPtrList* list) = 0;
    virtual void LayoutLink(NxObjPtrList* list) = 0;
    virtual void LayoutUnLink(NxObjPtrList* list) = 0;
    // Takes the same command and list as MoveZOrder. That call returns nothing, so whether a move
    // is possible has to be asked here.
    virtual bool CanMoveZOrder(uint32_t command, NxObjPtrList* list) = 0;
    virtual void MoveZOrder(uint32_t command, NxObjPtrList* list) = 0;
    virtual bool ChangeSheetRect(tagRECT rect) = 0;
    virtual bool ChangeFormat(int32_t format) = 0;
    virtual bool ChangeLength(int32_t length) = 0;
    virtual bool ChangeWidth(int32_t width) = 0;
    virtual bool ChangeMargin(int32_t margin, bool across) = 0;
    virtual bool ChangePage(ILayoutSheet* sheet) = 0;
    virtual bool SetAuto(bool on) = 0;
    virtual bool SetOrientation(bool portrait) = 0;
    virtual bool SetPrintColorSetID(uint8_t id) = 0;
    virtual uint8_t GetPrintColorSetID() = 0;
    virtual void SetHandleSize(tagSIZE size) = 0;
    virtual tagSIZE GetHandleSize() = 0;
    // Four colours and then two flags follow one another with the same types, so the compiler does
    // not notice arguments that are swapped.
    virtual void SetHandleStyle(bool round, int32_t width, uint32_t frameColor, uint32_t brushColor,
                                uint32_t frameColorEx, uint32_t brushColorEx, bool hide, bool hideEx) = 0;
    virtual void SetObjectFrameStyle(uint32_t style, int32_t width, uint32_t color) = 0;
    virtual void SetSelectionColor(uint32_t color) = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    virtual bool IsModified() = 0;
    virtual bool IsChangeToInstalledFont() = 0;
    virtual void GetSymbolFont(std::vector<std::u16string>& list) = 0;
    virtual void GetFontList(std::vector<std::u16string>& list, bool withSymbols) = 0;
    virtual void GetFontStyleList(const std::u16string& face, std::vector<std::u16string>& list) = 0;
    virtual void GetBcdProtocolList(std::vector<BcdProtocol>& list) = 0;
    virtual IBkgrObj* GetBackgroundObj() = 0;
    virtual void GetClassList(std::vector<std::u16string>& list) = 0;
    virtual std::string ExportObjects(NxObjPtrList* list) = 0;
    virtual bool ImportObjects(const std::string& xml, NxObjPtrList* list) = 0;
    virtual tagRECT GetInitialObjectPosition(INxObj::ObjectType type) = 0;
    virtual int32_t GetPatternCount() = 0;
    virtual int32_t GetTextureCount() = 0;
    virtual void DrawTexture(INxCanvas* canvas, tagRECT& rect, int32_t index, bool flag) = 0;
    virtual void DrawPattern(INxCanvas* canvas, tagRECT& rect, int32_t index, bool flag) = 0;
    // flags carries no length, so the caller and the implementation must agree on how many entries
    // it has, for reading back as well.
    virtual void SetCalendarHoliday(uint32_t month, const bool* flags) = 0;
    virtual void GetCalendarHoliday(uint32_t month, bool* flags) = 0;
    virtual std::u16string GetDefaultFontSB() = 0;
    virtual void SetDefaultFontSB(const std::u16string& face) = 0;
    virtual std::u16string GetDefaultFontMB() = 0;
    virtual void SetDefaultFontMB(const std::u16string& face) = 0;
    virtual void LayoutPageAdd() = 0;
    virtual void LayoutPageDelete() = 0;
    virtual void LayoutPageChange(uint32_t index) = 0;
    virtual uint32_t GetCurrentLayoutPageIndex() = 0;
    // The result is a plain bool, so it cannot carry the reason for a refusal as the codes of
    // CLayoutPageList::RenamePage do.
    virtual bool RenameLayoutPage(const std::u16string& name) = 0;
    virtual std::list<std::u16string> GetLayoutPageName() = 0;
    virtual std::u16string GetDatabaseFileName() = 0;
    virtual void SetDatabaseFileName(const std::u16string& name) = 0;
    virtual DatabaseType GetDatabaseType() = 0;
    virtual void SetDatabaseType(DatabaseType type) = 0;
    virtual std::u16string GetDatabaseTableName() = 0;
    virtual void SetDatabaseTableName(const std::u16string& name) = 0;
    virtual int32_t GetDatabaseTableType() = 0;
    virtual void SetDatabaseTableType(int32_t type) = 0;
    virtual int32_t GetDatabaseRecordNo() = 0;
    virtual void SetDatabaseRecordNo(int32_t no) = 0;
    virtual bool GetDatabaseHDR() = 0;
    virtual void SetDatabaseHDR(bool hdr) = 0;
    virtual std::list<_DatabaseField> GetDatabaseFields() = 0;
    // CDBMerge checks merge field styles and fits column widths against the fields last set, so
    // fields belong before both. Its setters answer false when a style was skipped or when there
    // is no field list to count columns from.
    virtual void SetDatabaseFields(const std::list<_DatabaseField>& fields) = 0;
    virtual std::list<_DatabaseMergeFieldStyle> GetDatabaseMergeFieldStyles() = 0;
    virtual bool SetDatabaseMergeFieldStyles(const std::list<_DatabaseMergeFieldStyle>& styles) = 0;
    virtual std::list<int32_t> GetDatabaseCellWidths() = 0;
    virtual bool SetDatabaseCellWidths(const std::list<int32_t>& widths) = 0;
    virtual uint32_t GetStoredPrinterID() = 0;
    virtual bool FitPageSize(tagRECT oldPrintable, bool keepProportions, bool unused) = 0;
    virtual void LinkObjRefresh() = 0;
    virtual std::u16string GetNgxVersion() = 0;
    virtual std::u16string GetGenerator() = 0;
    virtual bool getPrintingBitmapSize(tagSIZE& size) = 0;
    virtual int32_t SetClipartUserData(const std::string& path) = 0;
    virtual int32_t GetClipartUserData(const std::string& path) = 0;
    // The print image can be had as a surface or as rows, for the same choice of region. In
    // getPrintingRowsAsDrawn the row length depends on grey: 101 pixels take 104 bytes a row on a
    // grey page and 404 on a colour page.
    virtual cairo_surface_t* getPrintingImage(PrintingImageRegion region) = 0;
    // The same image as opaque 32-bit rows, grey levels widened.
    virtual bool getPrintingRows(PrintingImageRegion region, int& width, int& height, std::vector<uint8_t>& rows) = 0;
    // The image in the form it is drawn: a grey page one byte a pixel, rows
    // of `width` rounded up to four bytes; a colour page as above.
    virtual bool getPrintingRowsAsDrawn(PrintingImageRegion region, int& width, int& height, bool& grey,
                                        std::vector<uint8_t>& rows) = 0;
    // The pictures the last load could not show, named as the label names
    // them, in the order read; each keeps its bytes, saved again as read.
    virtual std::vector<std::u16string> GetUnshownPictures() = 0;
};

}  // namespace ngxcore
