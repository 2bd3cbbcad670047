#pragma once
// Turns one print request into the ordered list of image closures, one per
// label image: per numbering step, and per database record or address-book
// contact when the label is linked. Each closure renders its image on the one
// render thread and writes it as a PNG file into the provider's private folder.
#include "AppPreferences.h"
#include "Document/NGXDocument.h"
#include "Print/Images/NGXDocument+PrintImage.h"
#include "Printer/PrinterManagerError.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct DatabasePrintParameter {
    AppPreferences::PrintSettings::DatabaseMode mode = AppPreferences::PrintSettings::DatabaseMode::All;
    // The numbering starts again for every record or contact.
    bool isNumberingEachRecord = false;
    // Carried along; the progress sheet reads the stored setting itself.
    bool isNumberingResetAfterPrinting = false;
};

// Defined here, so the converter that builds it needs nothing else of this area.
struct PrintImageProviderParameter {
    // Mirror printing is the stored choice at the time of the call.
    PrintImageProviderParameter(NGXDocument& document, DatabasePrintParameter databaseParam,
                                int64_t numberingCount, int64_t recordStartIndex, int64_t recordEndIndex,
                                int64_t imageRegion)
        : document(&document),
          databaseParam(databaseParam),
          numberingCount(numberingCount),
          recordStartIndex(recordStartIndex),
          recordEndIndex(recordEndIndex),
          printImageParam(imageRegion, AppPreferences::PrintSettings::mirrorPrint()) {}
    QPointer<NGXDocument> document;
    DatabasePrintParameter databaseParam;
    int64_t numberingCount;
    int64_t recordStartIndex;  // 1-based
    int64_t recordEndIndex;    // 1-based, inclusive
    MakePrintImageParameter printImageParam;
};

class PrintImageProvider : public std::enable_shared_from_this<PrintImageProvider> {
public:
    // File name in, path of the PNG written (or empty) out.
    using ImageClosure = std::function<QString(const QString&)>;
    using DeleteClosure = std::function<void(const QString&)>;
    struct Closures {
        PrinterManagerError result = PrinterManagerError::success();
        std::vector<ImageClosure> closures;
    };

    // The folder is made at once (0700) and removed with the provider.
    static std::shared_ptr<PrintImageProvider> create(
        const QString& tempFolderName = QStringLiteral("PrintImageProvider"));
    ~PrintImageProvider();
    PrintImageProvider(const PrintImageProvider&) = delete;
    PrintImageProvider& operator=(const PrintImageProvider&) = delete;

    // Built on the GUI thread; copies and collation never multiply images.
    Closures createPrintImageClosures(const PrintImageProviderParameter& parameter);
    // Removes a file of this provider's folder; any other path is left alone.
    DeleteClosure createDeleteImageClosure() const;

    // This provider's folder, ending with "/"; empty when it could not be made.
    const QString& currentProcessTempDir() const { return currentProcessTempDir_; }

    // The pixels an image file needs: an opaque grey image as 8-bit grey, any
    // other opaque one without its alpha channel, anything else as it is. The
    // result may share the pixels of `image`.
    static QImage pixelsForFile(const QImage& image);
    // Writes the image's pixelsForFile as a PNG file, complete or not at all.
    static bool writeImageFile(const QImage& image, const QString& path);
    // Writes PNG bytes made by the provider's encoder, complete or not at all.
    static bool writeEncodedImageFile(const std::vector<uint8_t>& png, const QString& path);

    // How wide the rows of a page are compared when its file is made: the
    // widest the processor has (the default), 16 bytes, or 8 at a time.
    // Every width makes the same file.
    enum class RowCompareWidth { widest, sse2, plain };
    static void useRowCompareWidth(RowCompareWidth width);

    // True on the render thread.
    static bool isMakePrintImageThread();
    // Runs the job on the render thread and waits for it (directly when
    // already there, as a hand-over to itself would never end).
    static void runOnRenderThread(const std::function<void()>& job);

private:
    explicit PrintImageProvider(const QString& tempFolderName);
    using Render = std::function<std::optional<QImage>()>;
    // The renders of one createPrintImageClosures call, and the one made
    // ahead of its caller while pages are asked for in order.
    struct RenderBatch;
    ImageClosure createMakeImageClosure(Render render);
    // One closure per numbering step of each record (an index) or contact.
    template <class Item>
    void appendLinkedClosures(const PrintImageProviderParameter& parameter, const std::vector<Item>& items,
                              std::vector<ImageClosure>& out);
    static std::vector<int64_t> getDatabaseIndices(NGXDocument& document,
                                                   AppPreferences::PrintSettings::DatabaseMode mode,
                                                   int64_t startIndex, int64_t endIndex);
    // Every contact of the user's address book, in its order.
    static std::vector<VCardContact> allContacts();
    static std::vector<VCardContact> getContacts(NGXDocument& document,
                                                 AppPreferences::PrintSettings::DatabaseMode mode);

    QString currentProcessTempDir_;
    int64_t numberingCount_ = 1;
    std::shared_ptr<RenderBatch> batch_;
};
