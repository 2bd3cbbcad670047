#pragma once
// The model behind one label window: it owns the engine document for its whole
// life, holds the selection and tells its observers of every change, runs
// every edit through edit() with a whole-label snapshot for undo, opens label
// files and brings them into line with the application, saves, keeps the
// database and contact state, switches printer and display mode, applies the
// label colours, and makes and finds label objects.
#include "Database/CSVDatabase.h"
#include "Database/DatabaseJoinField.h"
#include "Document/EngineLock.h"
#include "Document/LabelVersions.h"
#include "Document/NGXDocumentDelegate.h"
#include "Document/PrintResolution.h"

#include "Contacts/VCardContact.h"
#include "NCWCanvas.h"
#include "NCWNgx.h"
#include "NCWObjectType.h"
#include "Object/NCWArrangeEnums.h"
#include "Object/NCWCalendarEnums.h"
#include "Object/NCWImageEnums.h"
#include "Object/NCWShapeEnums.h"

#include <QFile>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUndoStack>
#include <QWidget>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class NCWArrangeText;

// What the record merges of one run of print images share while nothing else
// can reach the document (one hold of the engine lock): each field's objects,
// found once rather than for every record, and the value each field was last
// given, so that an object a record leaves as it was is not set again.
struct RecordMergeMemo {
    struct Field {
        std::string name;
        bool joined = false;
        bool removeEmptyLine = false;
        qsizetype column = -1;  // in the records' field names; -1 when not there
        std::vector<std::shared_ptr<NCWObject>> objects;
        std::optional<QString> value;  // the value last set, none before the first
    };
    bool found = false;
    const void* fieldNames = nullptr;  // the field names the columns were found in
    std::vector<Field> fields;
};
class NCWBarcode;
class NCWCalendar;
class NCWClipart;
class NCWDatetime;
class NCWFrame;
class NCWGroup;
class NCWImage;
class NCWObject;
class NCWPoly;
class NCWRect;
class NCWSymbol;
class NCWTable;
class NCWText;

// How the printed label came about, for the usage log.
enum class NGXEditSource { New, Other };
QString rawValue(NGXEditSource source);
std::optional<NGXEditSource> NGXEditSourceFromRaw(const QString& raw);

// The image effect that matches a display mode.
NCWEffect NCWEffectForShowMode(NCWShowMode mode);

class NGXDocument : public QObject {
    Q_OBJECT
public:
    using ObjectList = std::vector<std::shared_ptr<NCWObject>>;
    using AddObjectBlock = std::function<void(const std::shared_ptr<NCWObject>&, NCWNgx&)>;

    // The snapshot undo manager: one command per snapshot transition; undo and
    // redo hide themselves while enableUndo is off.
    class TVUndoManager {
    public:
        bool enableUndo = true;
        bool canUndo() const { return stack.canUndo() && enableUndo; }
        bool canRedo() const { return stack.canRedo() && enableUndo; }
        void undo() { stack.undo(); }
        void redo() { stack.redo(); }
        void removeAllActions() { stack.clear(); }
        QUndoStack stack;
    };

    NGXDocument();
    ~NGXDocument() override;

    // ---- state and observers
    NCWNgx& ngx() { return *ngx_; }
    bool isNew() const { return isNew_; }
    bool alignToPrintArea = true;
    double scale() const { return scale_; }
    void setScale(double scale);
    const ObjectList& selectedObjects() const { return selectedObjects_; }
    void setSelectedObjects(const ObjectList& objects);
    void addDelegate(QObject* delegate);
    bool isAirprint();
    bool enableUndo() const { return undoManager_.enableUndo; }
    void setEnableUndo(bool on) { undoManager_.enableUndo = on; }
    TVUndoManager& undoManager() { return undoManager_; }
    std::shared_ptr<CSVDatabase> database;

    // The window sheets are shown on, and the file the document was opened
    // from or saved to (empty while untitled).
    QWidget* windowForSheet() const { return window_.data(); }
    void setWindowForSheet(QWidget* window) { window_ = window; }
    const QString& fileURL() const { return fileURL_; }
    void setFileURL(const QString& path) { fileURL_ = path; }

    // ---- opening and saving
    // Fails (false) for a path that is no label file or that the engine cannot
    // open; every correction is made whether or not alerts are shown.
    bool openNgxFile(const QString& path, bool showAlert);
    bool read(const QString& path) { return openNgxFile(path, true); }
    bool saveNGX(const QString& path);
    // The write hook of a save: false when the label could not be written.
    bool write(const QString& path) { return saveNGX(path); }
    // Save: rescues a temporary database first; `done` gets whether the label
    // and its file agree afterwards (written, found unchanged, or the file's
    // version taken). A file is written only when the label changed, and
    // never over another program's write without asking.
    void save(const QString& path, bool autosave, std::function<void(bool)> done = {});
    // The Save command on a label that has a file: a temporary database is
    // given a home first, and nothing is saved when the user refuses.
    void saveDocument(std::function<void(bool)> done = {});
    // The label was opened from this file, which is now its own: what the file
    // holds is remembered, to notice another program's write and to revert to.
    void openedFile(const QString& path);
    // Whether another program changed the label's file since it was read or
    // last written here.
    bool fileChangedOnDisk();
    // Before a save writes over a file another program changed: write over it
    // anyway, take the file as it is now (the label's changes go), or neither.
    enum class ExternalChangeAnswer { SaveAnyway, Revert, Cancel };
    using ExternalChangeQuestion = std::function<ExternalChangeAnswer(QWidget*, const QString& path)>;
    static ExternalChangeQuestion externalChangeQuestion;
    // A label with no changes of its own follows its file when another program
    // changed it: true when it was reloaded.
    bool reloadIfChangedOnDisk();
    // File > Revert To: the copy of that kind (as opened, as last saved), or none.
    std::optional<QString> revertCopy(LabelVersions::Kind kind) const;
    // Asks, then puts the copy back as the label's file and shows it, with a
    // fresh history (a revert cannot be undone); false when nothing changed.
    bool revertTo(LabelVersions::Kind kind);
    // The question before a revert: true to go on. Tests put their own in.
    using RevertQuestion = std::function<bool(QWidget*, LabelVersions::Kind)>;
    static RevertQuestion revertQuestion;
    // Whether a database path is one of the editor's own temporary copies.
    static bool isTemporaryDatabasePath(const QString& path);
    // Whether the window may close; `answer` may come later (after a sheet).
    void canClose(std::function<void(bool)> answer);
    // Whether the label changed since it was opened, made or last saved.
    bool isDocumentEdited() const { return changedPastHistory_ || !undoManager_.stack.isClean(); }
    // A titled changed document is written to its file this long after its
    // last change (and when its window closes).
    static constexpr int kAutosaveDelayMs = 30000;
    QTimer& autosaveTimer() { return autosaveTimer_; }
    // The question for an untitled changed document: the answer is the path to
    // save to, an empty path for "Don't Save", or none for "Cancel".
    using UntitledCloseQuestion = std::function<std::optional<QString>(QWidget*)>;
    static UntitledCloseQuestion untitledCloseQuestion;
    // The question when a close could not write a titled label to its file:
    // the same answers, with the file that failed.
    using FailedCloseSaveQuestion = std::function<std::optional<QString>(QWidget*, const QString& path)>;
    static FailedCloseSaveQuestion failedCloseSaveQuestion;
    static constexpr int kOpenErrorCode = -4;
    // The save panel of a rescued temporary database: the parent, the proposed
    // file name and the answer (none when cancelled). Tests put their own in.
    using DatabaseSavePanel =
        std::function<void(QWidget*, const QString&, std::function<void(std::optional<QString>)>)>;
    static DatabaseSavePanel databaseSavePanel;

signals:
    // The edited mark went on or off.
    void editedChanged(bool edited);
    // The label was written to this file by a save the user asked for (not
    // an autosave).
    void savedAs(const QString& path);
    // The label was read again from its file (a revert, another program's
    // write taken): what hangs on the file, its database, may be another.
    void reloaded();
    // An undo or a redo put a state of the label back from its history: what
    // was shown of the state left (a record chosen) follows the label.
    void snapshotLoaded();

public:

    // ---- print resolution
    PrintResolution printResolution();
    void setPrintResolution(PrintResolution resolution);

    // ---- snapshot undo and the edit cycle
    void edit(const std::function<bool(NGXDocument&)>& process);
    // edit(), for a change that needs the text being edited in place (its
    // selected characters) but must be undoable on its own: the typing so far
    // is committed as one step and the change is the next. The editing goes
    // on with its selection, so that what depends on the selected characters
    // (the numbering switch and its count) stays usable; once the editing
    // ends, Undo takes back only the change.
    void editWithinTextEditing(const std::function<bool(NGXDocument&)>& process);
    void registerUndoPoint();
    void clearUndoPoint();
    void updateTableCellSizeIfNeeded();
    void notifyObjectsParameterModification();
    void notifyTableCellSelectionModification();
    const std::optional<QString>& currentStateNgxFile() const { return currentStateNgxFile_; }
    // The private folder (0700) this document's snapshots go to.
    const QString& historyFolder() const { return historyFolder_; }
    static std::vector<int> selectedObjectIndexes(const QString& path);

    // ---- printer, medium and display mode
    void changePrinter(NCWPrinter printer, const std::optional<std::string>& printerName = std::nullopt);
    void updateLabelShowMode();

    // ---- label colours (colours are 8-bit RGB packed red-low, as NCWColor takes them)
    void setColorData(const std::optional<NCWColor>& paperColor, const std::optional<NCWColor>& paperInk = std::nullopt);
    void resetColorData();

    // ---- database and contact state
    int64_t databaseCurrentRecord();
    void setDatabaseCurrentRecord(int64_t record);
    // The same merge from the records as they stood when `records` was taken:
    // a print run merges only from the snapshot of its start, so a sort
    // meanwhile changes nothing it prints.
    void setDatabaseCurrentRecord(int64_t record, const CSVDatabase::Snapshot& records);
    // The same, sharing `memo` with the merges before it; only while nothing
    // but these merges changes the document's objects.
    void setDatabaseCurrentRecord(int64_t record, const CSVDatabase::Snapshot& records, RecordMergeMemo& memo);
    std::optional<VCardContact> currentContact();
    void setCurrentContact(const std::optional<VCardContact>& contact);
    const std::optional<VCardContact>& lastSelectedContact() const { return currentContact_; }
    std::vector<VCardContact> currentSelectedContacts() const;
    std::function<std::vector<VCardContact>()> selectedContactsSource;  // the address-book list of the window
    std::set<int64_t> databaseSelectedRecords{0};
    const std::optional<std::string>& highlightFiled() const { return highlightFiled_; }
    void setHighlightFiled(const std::optional<std::string>& field);
    QList<DatabaseJoinField> joinFields();
    void setJoinFields(const QList<DatabaseJoinField>& fields) { setDatabaseField(fields); }
    bool createDatabase(const QString& path, bool headerRowContainsFieldNames);
    // The alert for a linked file that was refused.
    static QString databaseRefusalMessage(const CSVDatabase& refused);
    // Without the alert, what it would say goes to refusal when one is given.
    bool initializeDatabase(bool displayAlert = false, QString* refusal = nullptr);
    void setDatabaseField(const QList<DatabaseJoinField>& joinFieldTable);
    void reloadDatabaseTable();
    bool isExistObjectLinkToDataBase();
    QList<Fieldlocation> restoreJointFieldEditInfo(const QString& joinField) const;
    QString jointFieldData(int64_t record, const QString& joinFieldName, bool removeEmptyLine) const;
    QString jointFieldData(int64_t record, const QString& joinFieldName, bool removeEmptyLine,
                           const CSVDatabase::Snapshot& records) const;
    // True while the print pipeline renders its images: record and contact
    // merges then tell no observer and ask for no redraw.
    static thread_local bool isMakePrintImageThread;
    // The document's life as a render on another thread sees it: a render
    // holds the application's engine lock (EngineLock) while it reads the
    // document and renders nothing once `alive` is false; the document clears
    // it under that lock before it goes, so it waits for a render under way
    // to finish.
    struct RenderLife {
        std::atomic<bool> alive = true;
    };
    std::shared_ptr<RenderLife> renderLife() const { return renderLife_; }

    // ---- object queries, hit tests and removal
    ObjectList allObjects(bool includingObjectsInObject = false);
    ObjectList allObjects(NCWObjectType type);
    // A case named directly would otherwise turn into the Bool of the overload above.
    ObjectList allObjects(NCWObjectType::Case type) { return allObjects(NCWObjectType(type)); }
    std::map<std::string, int> allObjectsCount();
    std::shared_ptr<NCWObject> object(const DPoint& at, NCWCanvas& canvas);
    std::optional<std::pair<std::shared_ptr<NCWObject>, int64_t>> handle(const DPoint& at, NCWCanvas& canvas);
    ObjectList objects(const DRect& in, NCWCanvas& canvas);
    std::shared_ptr<NCWObject> databaseObject(const DPoint& at, NCWCanvas& canvas, bool createTextIfCellIsEmpty);
    void deleteObject(const std::shared_ptr<NCWObject>& object);
    void deleteObjects(const ObjectList& objects);
    void fitObjectsSizeToPrintArea(const ObjectList& objects, bool maintainRatio);
    // What a text linked to a field shows of a value: its first
    // NCWText::MAX_TEXT_LENGTH characters. A text refuses a longer value
    // whole and would go on showing another record's value, or nothing.
    static std::string linkedTextValue(const QString& value);
    static bool isDatabaseSettableObject(const NCWObject& object);
    static bool isDatabaseConnected(const NCWObject& object);

    // ---- object factory (neither selects nor records undo)
    static void addObject(const std::shared_ptr<NCWObject>& object, NCWNgx& ngx);
    std::shared_ptr<NCWText> createTextObject(const AddObjectBlock& add = addObject);
    std::shared_ptr<NCWText> createConnectedTextObject(const std::function<void(NCWText&)>& textSettingProc);
    std::shared_ptr<NCWImage> createImageObject(const QImage& image, const AddObjectBlock& add = addObject);
    std::shared_ptr<NCWImage> createImageObject(const QString& imagePath, const AddObjectBlock& add = addObject);
    // `points` is the picture's size as its file gives it, which the image
    // alone may no longer tell.
    std::shared_ptr<NCWImage> createImageObject(const QImage& image, const DSize& points,
                                                const AddObjectBlock& add = addObject);
    // The picture as the image bytes objects hold (TIFF); none when it cannot be written.
    static std::shared_ptr<std::vector<uint8_t>> tiffRepresentation(const QImage& image);
    std::shared_ptr<NCWSymbol> createSymbolObject(const std::string& fontName, int64_t index,
                                                  const AddObjectBlock& add = addObject);
    std::shared_ptr<NCWClipart> createClipArtObject(const std::string& category, int64_t index,
                                                    const AddObjectBlock& add = addObject);
    std::shared_ptr<NCWFrame> createFrameObject(NCWFrameCategory category, int64_t style,
                                                const AddObjectBlock& add = addObject);
    std::shared_ptr<NCWPoly> createPolyObject(const AddObjectBlock& add = addObject);
    std::shared_ptr<NCWPoly> createPolygonObject(const std::vector<DPoint>& points, const AddObjectBlock& add = addObject);
    std::shared_ptr<NCWRect> createRectObject(const AddObjectBlock& add = addObject);
    std::shared_ptr<NCWRect> createRoundRectObject(const AddObjectBlock& add = addObject);
    std::shared_ptr<NCWRect> createEllipseObject(const AddObjectBlock& add = addObject);
    std::shared_ptr<NCWCalendar> createCalendarObject(NCWCalendarFormat format, const AddObjectBlock& add = addObject);
    std::shared_ptr<NCWTable> createTableObject(int64_t row, int64_t column, const AddObjectBlock& add = addObject);
    std::shared_ptr<NCWArrangeText> createArrangeTextObject(const std::string& text, NCWArrangeCategory category,
                                                            const AddObjectBlock& add = addObject);
    std::shared_ptr<NCWGroup> createGroupObject(const ObjectList& objectList);
    std::shared_ptr<NCWDatetime> createDateTimeObject(int64_t formatID, bool type, const AddObjectBlock& add = addObject);
    std::shared_ptr<NCWBarcode> createBarcodeObject();
    // A linear barcode is as wide as its data and module width make it: a
    // cell neither stretches nor squeezes it, it widens its column. Steps the
    // module width down until the barcode fits inside `room` (a cell's
    // inside); false, with the barcode as it came, when even the narrowest
    // does not.
    static bool fitBarcodeToCell(NCWBarcode& barcode, const DRect& room);

    // ---- placement of pasted, dropped and inserted objects
    // Moves the objects together, as they lie to one another, inside the
    // print area, shrunk with their proportions kept where they are larger
    // than it. A label that grows with its contents bounds only its fixed
    // side (and the start of the other).
    void placeInPrintArea(const ObjectList& objects);
    // Pasted or dropped objects: inside the print area as above, and where
    // they cover what is already there, moved together, at their size, into
    // free space when there is some.
    void placeInFreeSpace(const ObjectList& objects);
    // A new object on the label: inside the print area, and where it covers
    // what is already there, moved (or made smaller, down to a fifth; a
    // linear barcode by a narrower module and bars down to half their
    // height) into free space when there is some. A text in a fixed frame
    // takes only the room its lines lie in.
    void placeNewObject(const std::shared_ptr<NCWObject>& object);
    // The size a picture has of its own: its pixels at its own resolution,
    // or at 72 to the inch when it gives none; in label units.
    static DSize naturalSize(const QImage& image);
    // A picture's size in points, its pixels at its own resolution; a side
    // whose dots per metre are `unnamed` (or none) names none and counts 72 dpi.
    static DSize pointSize(const QImage& image, int unnamedDotsPerMeter);

    static constexpr DSize DefaultHandleSize{48.0, 48.0};
    // The selection handles' outline and fill, and the frame drawn round
    // objects when the object border is on.
    static const NCWColor HandleFrameColor;
    static const NCWColor HandleFillColor;
    static const NCWColor ObjectFrameColor;
    static constexpr const char* SelectedObjectIndexFilePrefix = "<<";
    static constexpr const char* SelectedObjectIndexFileSuffix = ">>";
    static constexpr int DefaultFontSize = 24;
    static constexpr DSize ImageMaxSize{1000.0, 1000.0};
    static constexpr const char* MinimunText = "aaaaaaaaaaaaaaa";

private:
    class SnapshotCommand;
    // Puts the loaded database's columns that the engine's stored field list
    // lacks into it, keeping every field it holds.
    void addMissingDatabaseFields();
    // Sets a record's value in a linked text. One whose frame grows with its
    // lines takes it in the frame the label was designed with, not in the one
    // an earlier record grew it to.
    void mergeIntoDesignedFrame(const std::shared_ptr<NCWText>& text, const std::string& value);
    // The two halves of that merge around setting the value, for merges
    // that set the values of several texts at once (a contact's).
    struct GrowingMerge {
        std::shared_ptr<NCWText> text;
        size_t kept;
        DRect before;
    };
    GrowingMerge beginDesignedMerge(const std::shared_ptr<NCWText>& text);
    void endDesignedMerge(const GrowingMerge& merge);
    // Sets the stamp's year, month, day, hour and minute to now.
    void initDateTimeObject(NCWDatetime& dateTimeObj);
    // Visits the live observers in registration order (over a copy: an
    // observer may register another while it is told).
    template <class F>
    void forEachDelegate(F&& f) {
        const std::vector<QPointer<QObject>> list = delegateList_;
        for (const auto& p : list)
            if (auto* d = dynamic_cast<NGXDocumentDelegate*>(p.data())) f(*d);
    }
    void markNeedsDisplay();
    std::optional<NCWMedia> defaultMedia(NCWPrinter printer);
    void initExistingDateTimeObject(NCWDatetime& object);
    std::optional<QString> saveTemp();
    std::optional<QString> reachableSnapshot(const QString& path);
    QString historyNgxSavePath();
    std::vector<int> snapshotSelection(const QString& path) const;
    void setCurrentState(const QString& path, bool isRedo);
    // origin: per top-level position of the state being left, the position
    // the same object has in the state undone to (-1: none).
    void loadUndoFile(const QString& undoFilePath, const QString& currentStateFilePath, bool isRedo,
                      const std::vector<int>& origin);
    // The top-level objects as the engine holds them now, by engine object
    // and kind.
    std::vector<std::pair<const void*, std::string>> topLevelIdentities();
    void updateImagesEffect(NCWShowMode mode);
    static bool enableRedBlackColor(NGXDocument& document);
    static bool isNeededResetLabelColor(NCWPrinter newPrinter, NCWPrinter oldPrinter);
    bool isTemporaryDatabase();
    void saveTempDatabaseFile(std::function<void(bool)> completion);
    void linkSavedDatabase(const QString& path);
    void writeFile(const QString& path, bool autosave, const std::function<void(bool)>& done);
    void closeSavingInPlace(const std::function<void(bool)>& answer);
    void saveOver(const QString& path, bool autosave, const std::function<void(bool)>& done);
    // The label as the engine writes it now, by its hash; empty when it cannot
    // be written.
    QByteArray contentHash();
    // The label and its file agree from here: not edited.
    void takeCleanState();
    bool reloadFromFile();
    void noteEdited();
    std::shared_ptr<NCWText> newText();

    std::unique_ptr<NCWNgx> ngx_;
    bool isNew_ = true;
    std::optional<QString> currentStateNgxFile_;
    // The objects of that snapshot, position by position, as they live in the
    // engine: an edit keeps its engine objects, so the next step learns which
    // object went where even among objects alike in every property.
    std::vector<std::pair<const void*, std::string>> currentStateObjects_;
    double scale_ = 1.0;
    ObjectList selectedObjects_;
    std::optional<VCardContact> currentContact_;
    // The contact merged into the label at each snapshot, which the label
    // file does not name: an undo or a redo gives back the one its label
    // shows. Shared between the snapshots of one contact.
    std::shared_ptr<const VCardContact> sharedContact_;
    std::map<QString, std::shared_ptr<const VCardContact>> snapshotContacts_;
    // The selection of a snapshot whose positions would make its file name
    // longer than a name may be; such a snapshot's name carries none.
    std::map<QString, std::vector<int>> longSelections_;
    // Per growing text merged into: the frame it had before a record grew it,
    // and the frame the last merge left it. A frame other than that one was
    // changed since, and is the design from then on.
    // Known by the engine object: a text in a group or a cell gets a new
    // wrapper each time the linked objects are listed.
    struct DesignedFrame {
        const void* text;
        DRect designed, merged;
    };
    std::vector<DesignedFrame> designedFrames_;
    std::optional<std::string> highlightFiled_;
    std::vector<QPointer<QObject>> delegateList_;
    TVUndoManager undoManager_;
    QString historyFolder_;
    // The latest snapshots stay open, so that a cleaner of the temporary
    // folder that takes their files does not take the next undo and redo.
    std::deque<std::pair<QString, std::unique_ptr<QFile>>> heldSnapshots_;
    std::shared_ptr<RenderLife> renderLife_ = std::make_shared<RenderLife>();
    QPointer<QWidget> window_;
    QString fileURL_;
    QTimer autosaveTimer_;
    // A history restarted on a shown label drops the undo step of a change
    // the file does not have yet.
    bool changedPastHistory_ = false;
    bool editedShown_ = false;
    // The close's own save reports a failed write by its question, not the alert.
    bool closing_ = false;
    bool writeFailed_ = false;
    // The label as it was last read from or written to its file (contentHash),
    // and the file as it was then.
    QByteArray cleanContent_;
    std::optional<FileStamp> diskStamp_;
    // The file as another program left it when it could not be read: the
    // label does not try, and report, that same file again.
    std::optional<FileStamp> unreadStamp_;
};
