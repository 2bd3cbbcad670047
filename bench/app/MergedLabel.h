#pragma once
// The label of the merge benchmarks: a 62 x 100 mm label on the HV-2120NWB
// holding a text linked to the field "Name" above a CODE128 linked to "Code",
// with a CSV of 1,000 records ("Item 0001", "NUVEX-0001", ...) as its
// database; and the process both merge benchmarks run in. Header only: the
// benchmark links the document area.
#include "AppPreferences.h"
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"
#include "LargeBlockMemory.h"

#include "NCWDatabaseManager.h"
#include "NCWMedia.h"
#include "NCWNgx.h"
#include "NCWPaper.h"
#include "NCWPrinter.h"
#include "NCWSheet.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWText.h"

#include <QApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace appbench {

constexpr int kMergedRecords = 1000;
constexpr int64_t kCode128 = 7;

// The benchmark's files; the folder goes with the process.
inline QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// Labels a second, every iteration merging all the records.
inline void countMergedLabels(benchmark::State& state) {
    state.counters["labels/s"] =
        benchmark::Counter(double(kMergedRecords), benchmark::Counter::kIsIterationInvariantRate);
}

// The process as the editor runs it: large blocks kept in the heap and an
// offscreen platform unless one is given (both before the application is
// made), settings in the scratch folder at their defaults, the engine started.
class MergeBenchApplication {
public:
    MergeBenchApplication(int& argc, char** argv) : app_(argc, argv) {
        AppPreferences::setStoreFile(scratch().filePath(QStringLiteral("prefs.ini")));
        AppPreferences::restoreDefaults();
        NCWNgx::initializeNGX(1033, "Nuvex Bench");
    }

private:
    static bool prepare() {
        keepLargeBlocksInHeap();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }
    bool prepared_ = prepare();
    QApplication app_;
};

struct MergedRecord {
    std::string name, code;
};

inline std::vector<MergedRecord> mergedRecords() {
    std::vector<MergedRecord> out;
    for (int i = 1; i <= kMergedRecords; ++i) {
        const std::string n = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')).toStdString();
        out.push_back({"Item " + n, "NUVEX-" + n});
    }
    return out;
}

// Writes the records with a field-name line; false when the file could not be written.
inline bool writeMergedCSV(const QString& path) {
    QByteArray text = "Name,Code\n";
    for (const MergedRecord& r : mergedRecords())
        text += QByteArray::fromStdString(r.name + "," + r.code + "\n");
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

struct MergedLabel {
    NGXDocument* document = nullptr;  // owned by the document controller
    std::shared_ptr<NCWText> text;
    std::shared_ptr<NCWBarcode> barcode;

    MergedLabel() = default;
    MergedLabel(const MergedLabel&) = delete;
    MergedLabel& operator=(const MergedLabel&) = delete;
    ~MergedLabel() {
        if (document) DocumentController::shared().removeDocument(*document);
    }

    // False when the label or its database could not be made.
    bool make(const QString& csvPath) {
        if (!writeMergedCSV(csvPath)) return false;
        document = DocumentController::shared().newDocument();
        if (!document) return false;
        document->changePrinter(NCWPrinter::HV_2120NWB);
        document->ngx().sheet().paper().setMedia(NCWMedia::HV_62mm_100mm);
        if (!document->createDatabase(csvPath, true)) return false;
        document->setDatabaseField({});
        text = document->createTextObject();
        barcode = document->createBarcodeObject();
        if (!text || !barcode) return false;
        text->setText("Item 0000");
        barcode->setBcdProtocol(kCode128);
        barcode->setData("NUVEX-0000");
        NGXDocument::addObject(barcode, document->ngx());
        // The text takes a strip along the top of the printable area (a new
        // text fills all of it) and the code sits below it, whole on the label:
        // a code outside the area is never drawn and would make the merge cheap.
        const DRect area = document->ngx().sheet().paper().printRect();
        text->setObjRect(DRect(area.origin.x, area.origin.y, area.size.width, area.size.height / 3));
        barcode->setPosition(
            DPoint{area.origin.x + area.size.width / 16, area.origin.y + area.size.height * 0.4});
        if (!inside(barcode->objRect(), area)) return false;
        NCWDatabaseManager& db = document->ngx().sheet().databaseManager();
        db.link(*text, std::string("Name"));
        db.link(*barcode, std::string("Code"));
        return printableRecords() == kMergedRecords;
    }

    static bool inside(const DRect& r, const DRect& area) {
        return r.origin.x >= area.origin.x && r.origin.y >= area.origin.y &&
               r.origin.x + r.size.width <= area.origin.x + area.size.width &&
               r.origin.y + r.size.height <= area.origin.y + area.size.height;
    }

    int64_t printableRecords() const { return document->database ? document->database->numberOfRows() : 0; }
};

}  // namespace appbench
