#pragma once
// The document's print images: the label drawn by the engine, turned into the
// printer's feed direction and mirrored when asked. The numbering, record and
// contact variants put the document into the state of one image and back.
#include "Contacts/VCardContact.h"
#include "Database/CSVDatabase.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>

class NCWPaper;
class NGXDocument;
struct RecordMergeMemo;

// The engine's selector of the region a print image covers.
namespace CorePrintingImageRegion {
constexpr int64_t printableArea = 1;  // the sheet less the printer's minimum margins
constexpr int64_t wholeSheet = 2;     // margins included, for the preview
}  // namespace CorePrintingImageRegion

struct MakePrintImageParameter {
    MakePrintImageParameter(int64_t imageRegion, bool mirrorPrint)
        : imageRegion(imageRegion), mirrorPrint(mirrorPrint) {}
    int64_t imageRegion;
    bool mirrorPrint;
};

// Whether the engine's image of the paper is turned a quarter to run along the
// printer's feed.
bool isPrintImageTurned(NCWPaper& paper);

// The records a database offers to print: none when there is no database or
// it failed to read.
int64_t printableRecordCount(const NGXDocument& document);

// Whether a print runs through the records: the label has objects linked to
// fields of the database file whose records the document holds.
bool printsDatabaseRecords(NGXDocument& document);

// While one lives on the render thread, the record renders of one document
// there put its current record back once, when it goes, instead of after
// each image: a run of pages rendered under one hold of the engine lock,
// which nothing else sees between its renders, merges each record once,
// not once and again to go back; the merges find the fields' objects once
// and set only the fields a record changes. Made around a run while the
// engine lock is held, and gone before the lock is let go.
class DeferredRecordRestore {
public:
    DeferredRecordRestore();
    ~DeferredRecordRestore();
    DeferredRecordRestore(const DeferredRecordRestore&) = delete;
    DeferredRecordRestore& operator=(const DeferredRecordRestore&) = delete;

    // The merges' memo when the calling thread's deferral puts this
    // document's record back, remembering it on the first call; none when
    // there is no deferral or it keeps another document's.
    static RecordMergeMemo* defers(NGXDocument& document, const CSVDatabase::Snapshot& records);
    // isPrintImageTurned for the document's paper, asked once a run: nothing
    // a render does turns the paper or changes its medium, and asking costs
    // the engine a printer and a medium made again for every page.
    static bool printImageTurned(NGXDocument& document);

private:
    DeferredRecordRestore* outer_;
    NGXDocument* turnedDocument_ = nullptr;
    bool turned_ = false;
    NGXDocument* document_ = nullptr;
    int64_t remembered_ = 0;
    CSVDatabase::Snapshot records_;
    std::unique_ptr<RecordMergeMemo> memo_;
};

// None when the engine gives no image. The document is left as it was found.
std::optional<QImage> generatePrintImage(NGXDocument& document, const MakePrintImageParameter& param);
std::optional<QImage> generatePrintImage(NGXDocument& document, int64_t numbering,
                                         const MakePrintImageParameter& param);
std::optional<QImage> generatePrintImage(NGXDocument& document, int64_t numbering, int64_t record,
                                         const MakePrintImageParameter& param);
// The record merged from `records`, the database as it stood when a print
// run started.
std::optional<QImage> generatePrintImage(NGXDocument& document, int64_t numbering, int64_t record,
                                         const CSVDatabase::Snapshot& records, const MakePrintImageParameter& param);
std::optional<QImage> generatePrintImage(NGXDocument& document, int64_t numbering,
                                         const VCardContact& contact, const MakePrintImageParameter& param);
