#include "Print/Images/NGXDocument+PrintImage.h"

#include "Document/NGXDocument.h"
#include "Print/ImageTurns.h"

#include "NCWDatabaseManager.h"
#include "NCWMedia.h"
#include "NCWObjectManager.h"
#include "NCWPaper.h"
#include "NCWPaperOrientation.h"
#include "NCWSheet.h"
#include "Object/NCWObject.h"

#include <QScopeGuard>

#include <algorithm>
#include <utility>

bool isPrintImageTurned(NCWPaper& paper) {
    // The engine lays every medium out with its width across the head, the
    // 102 x 51 mm label too (its description gives 102 mm as the width), so
    // only a portrait label needs the quarter turn onto the feed. Turning the
    // wide label the other way sent it crosswise, and the printer shrank it
    // to fit.
    return paper.orientation() == NCWPaperOrientation::Portrait;
}

int64_t printableRecordCount(const NGXDocument& document) {
    // A database that failed to read reports -1 records.
    return document.database ? std::max(0, document.database->numberOfRows()) : 0;
}

bool printsDatabaseRecords(NGXDocument& document) {
    // The records were read when the file was linked, and the grid goes on
    // showing them: a file moved or deleted since must not turn a print of
    // those records into one unmerged label. The address book has no file
    // path, so it never counts here.
    NCWSheet& sheet = document.ngx().sheet();
    NCWDatabaseManager& db = sheet.databaseManager();
    if (db.hasDatabaseLinkedObject()) return true;
    if (!document.database || db.filePath().empty()) return false;
    const auto objects = sheet.objectManager().allObjectList();
    return std::any_of(objects.begin(), objects.end(),
                       [](const auto& o) { return !o->mergeField().empty(); });
}

std::optional<QImage> generatePrintImage(NGXDocument& document, const MakePrintImageParameter& param) {
    NCWNgx& ngx = document.ngx();
    const bool turn = DeferredRecordRestore::printImageTurned(document);
    // A grey page comes as its levels, the form the file takes them in.
    std::optional<NCWRasterImage> raster = ngx.getPrintingImageAsDrawn(param.imageRegion);
    if (!raster) return std::nullopt;
    QImage image = imageOfRaster(std::move(*raster));
    if (image.isNull()) return std::nullopt;
    if (turn) image = rotateImage(image, 90);
    if (param.mirrorPrint) image = upsidedownImage(image);
    return image;
}

std::optional<QImage> generatePrintImage(NGXDocument& document, int64_t numbering,
                                         const MakePrintImageParameter& param) {
    document.ngx().increaseNumber(numbering);
    const auto back = qScopeGuard([&] { document.ngx().increaseNumber(-numbering); });
    return generatePrintImage(document, param);
}

std::optional<QImage> generatePrintImage(NGXDocument& document, int64_t numbering, int64_t record,
                                         const MakePrintImageParameter& param) {
    const int64_t remembered = document.databaseCurrentRecord();
    document.setDatabaseCurrentRecord(record);
    const auto back = qScopeGuard([&] { document.setDatabaseCurrentRecord(remembered); });
    return generatePrintImage(document, numbering, param);
}

namespace {
thread_local DeferredRecordRestore* deferredRestore = nullptr;
}  // namespace

DeferredRecordRestore::DeferredRecordRestore() : outer_(std::exchange(deferredRestore, this)) {}

DeferredRecordRestore::~DeferredRecordRestore() {
    deferredRestore = outer_;
    if (document_) document_->setDatabaseCurrentRecord(remembered_, records_, *memo_);
}

RecordMergeMemo* DeferredRecordRestore::defers(NGXDocument& document, const CSVDatabase::Snapshot& records) {
    DeferredRecordRestore* deferred = deferredRestore;
    if (!deferred || (deferred->document_ && deferred->document_ != &document)) return nullptr;
    if (!deferred->document_) {
        deferred->document_ = &document;
        deferred->remembered_ = document.databaseCurrentRecord();
        deferred->records_ = records;
        deferred->memo_ = std::make_unique<RecordMergeMemo>();
    }
    return deferred->memo_.get();
}

bool DeferredRecordRestore::printImageTurned(NGXDocument& document) {
    DeferredRecordRestore* deferred = deferredRestore;
    if (!deferred) return isPrintImageTurned(document.ngx().sheet().paper());
    if (deferred->turnedDocument_ != &document) {
        deferred->turned_ = isPrintImageTurned(document.ngx().sheet().paper());
        deferred->turnedDocument_ = &document;
    }
    return deferred->turned_;
}

std::optional<QImage> generatePrintImage(NGXDocument& document, int64_t numbering, int64_t record,
                                         const CSVDatabase::Snapshot& records, const MakePrintImageParameter& param) {
    if (RecordMergeMemo* memo = DeferredRecordRestore::defers(document, records)) {
        document.setDatabaseCurrentRecord(record, records, *memo);
        return generatePrintImage(document, numbering, param);
    }
    const int64_t remembered = document.databaseCurrentRecord();
    document.setDatabaseCurrentRecord(record, records);
    const auto back = qScopeGuard([&] { document.setDatabaseCurrentRecord(remembered, records); });
    return generatePrintImage(document, numbering, param);
}

std::optional<QImage> generatePrintImage(NGXDocument& document, int64_t numbering,
                                         const VCardContact& contact, const MakePrintImageParameter& param) {
    const std::optional<VCardContact> remembered = document.lastSelectedContact();
    document.setCurrentContact(contact);
    const auto back = qScopeGuard([&] { document.setCurrentContact(remembered); });
    return generatePrintImage(document, numbering, param);
}
