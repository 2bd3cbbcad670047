#pragma once
// Owns one engine label document and forwards each operation to it. A
// wrapper without a document (made before the engine started) answers every
// message with nothing, false, 0 or empty.
#include "DBFieldIOS.h"
#include "DBMergeFieldStyleIOS.h"
#include "DGeometry.h"
#include "ILaySheetIOS.h"
#include "INxObjIOS.h"
#include "NCWRasterImage.h"
#include "document/INgx.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class INxCanvasIOS;

class INgxIOS {
public:
    using ObjectList = std::vector<std::shared_ptr<INxObjIOS>>;

    INgxIOS() = default;
    INgxIOS(const INgxIOS&) = delete;
    INgxIOS& operator=(const INgxIOS&) = delete;
    // The new objects the document made (created, copied or read from text)
    // that no page, group or cell took go with it: they refer to it.
    ~INgxIOS();

    // A new document for the model replaces the one held, if any, which
    // takes its unplaced objects with it.
    void initialize(const std::string& modelName, int64_t printerId);
    ngxcore::INgx* getNgx() const { return ngx_.get(); }
    static std::string currentLanguage();

    // Load types 1 and 2 reach the engine's reader as they are (1 keeps the
    // current printer, 2 takes the file's as the ordinary load does); any
    // other type is the ordinary load.
    bool loadNgx(const std::string& path);
    bool loadNgx(const std::string& path, int64_t loadType);
    bool saveNgx(const std::string& path);
    void close();
    bool isChangeToInstalledFont();
    // The pictures the last load could not show, by name (UTF-8).
    std::vector<std::string> getUnshownPictures();
    void setModifiedFlag();
    void draw(INxCanvasIOS& canvas, const DRect& update, int64_t drawFlags);
    void drawPart(INxObjIOS& object, INxCanvasIOS& canvas, const DRect& rect);
    // Region 0 is the printable area, 1 the sheet less its smallest margins,
    // anything else the whole sheet.
    std::optional<NCWRasterImage> getPrintingImage(int64_t region);
    // The same image as it was drawn: grey levels a byte a pixel for a page
    // printed in grey, ARGB32 for one in colour.
    std::optional<NCWRasterImage> getPrintingImageAsDrawn(int64_t region);

    // Objects. Kinds without a wrapper are left out of the lists and stay in
    // the document untouched.
    ObjectList getObjects();
    // The engine objects of the current page, back-most first, every kind
    // included; no wrapper is made.
    std::vector<const ngxcore::INxObj*> getCoreObjects();
    // At most count of them from the front, front-most first.
    std::vector<const ngxcore::INxObj*> getFrontCoreObjects(size_t count);
    bool hasCoreObject(const ngxcore::INxObj* object);
    std::shared_ptr<INxObjIOS> getObject(int64_t index);
    std::shared_ptr<INxObjIOS> objectAt(const DPoint& point);
    // The current page's background, which is in no object list.
    std::shared_ptr<INxObjIOS> getBackgroundObj();
    DRect getInitialObjectPosition(int64_t objectType);
    std::shared_ptr<INxObjIOS> createObject(int64_t objectType);
    std::shared_ptr<INxObjIOS> createObject(int64_t objectType, const DRect& rect);
    std::shared_ptr<INxObjIOS> createCoreObject(int64_t objectType, const ngxcore::tagRECT* rect);
    void add(INxObjIOS& object, bool paste, bool unused, INxObjIOS* before);
    void adjustPasteObject(INxObjIOS& object);
    void remove(INxObjIOS& object);
    void layoutAlign(int64_t alignment, const ObjectList& objects, bool toSheet);
    bool canMoveZOrder(int64_t move, const ObjectList& objects);
    void moveZOrder(int64_t move, const ObjectList& objects);
    std::string exportObjects(const ObjectList& objects);
    ObjectList importObjects(const std::string& text);
    void fitPageSize(const DRect& rect, bool keepProportions);
    void linkObjectRefresh();
    void increaseNumber(int64_t count);
    void updatePage();

    // Sheet, medium and printer.
    std::shared_ptr<ILaySheetIOS> getLaySheet();
    bool getSheetRect(DRect& sheet, DRect& printable, bool fitting);
    int64_t getMediaId();
    void setMediaId(int64_t id);
    std::string getMediaName(bool inch);
    std::vector<int64_t> getCurrentPrinterMediaIdList();
    void setAuto(bool on);
    void setAutoResize(bool on);
    bool getAutoResize();
    bool setOrientation(bool portrait);
    bool changeLength(int64_t length);
    bool changeMargin(int64_t margin, bool across);
    void changePrinter(const std::string& printerName, int64_t printerId);
    std::string getCurrentPrinterName();
    std::string getCurrentDriverName();
    int64_t getCurrentPrinterDpi();
    std::vector<DSize> getCurrentPrinterResolutionList();
    int64_t getStoredPrinterId();

    // Fonts.
    std::vector<std::string> getFontList(bool withSymbols);
    std::vector<std::string> getFontStyleList(const std::string& fontName);
    std::vector<std::string> getSymbolFont();
    std::string getDefaultFontSB();
    void setDefaultFontSB(const std::string& name);
    std::string getDefaultFontMB();
    void setDefaultFontMB(const std::string& name);

    // Display and editing.
    bool getMonoMode();
    void setMonoMode(bool on);
    int64_t getShowMode();
    void setShowMode(int64_t mode);
    int64_t getPrintColorSetID();
    void setPrintColorSetID(int64_t id);
    DSize getHandleSize();
    void setHandleSize(const DSize& size);
    void setHandleStyle(bool circle, int64_t width, int64_t frameColor, int64_t brushColor, int64_t frameColorEx,
                        int64_t brushColorEx, bool hide, bool hideEx);
    void setObjectFrameStyle(int64_t style, int64_t width, int64_t colour);
    void drawTexture(INxCanvasIOS& canvas, const DRect& rect, int64_t number, bool mono);
    void drawPattern(INxCanvasIOS& canvas, const DRect& rect, int64_t number, bool mono);
    // 31 days, day 1 first; a month outside 1 to 12 has no holidays.
    void setCalendarHoliday(uint64_t month, const std::vector<bool>& days);
    std::vector<bool> getCalendarHoliday(uint64_t month);

    // Database settings.
    std::string getDatabaseFileName();
    void setDatabaseFileName(const std::string& path);
    std::string getDatabaseTableName();
    void setDatabaseTableName(const std::string& name);
    int64_t getDatabaseTableType();
    void setDatabaseTableType(int64_t type);
    int64_t getDatabaseType();
    void setDatabaseType(int64_t type);
    int64_t getDatabaseRecordNum();
    void setDatabaseRecordNum(int64_t record);
    bool getDatabaseContainsFieldName();
    void setDatabaseContainsFieldName(bool on);
    std::vector<int64_t> getDatabaseCellWidth();
    void setDatabaseCellWidth(const std::vector<int64_t>& widths);
    std::vector<std::shared_ptr<DBFieldIOS>> getDatabaseFieldList();
    void setDatabaseFieldList(const std::vector<std::shared_ptr<DBFieldIOS>>& fields);
    std::vector<std::shared_ptr<DBMergeFieldStyleIOS>> getDatabaseMergeFieldStyleList();
    void setDatabaseMergeFieldStyleList(const std::vector<std::shared_ptr<DBMergeFieldStyleIOS>>& styles);

private:
    std::unique_ptr<ngxcore::INgx> ngx_;
};
