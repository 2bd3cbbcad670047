#include "Print/Images/NGXDocument+PrintImage.h"

#include "Document/NGXDocument.h"

#include "NCWMedia.h"
#include "NCWPaper.h"
#include "NCWPaperOrientation.h"
#include "NCWSheet.h"

#include <QTransform>

namespace {

// Puts a piece of document state back on every way out of a render.
template <class F>
struct Restore {
    F f;
    ~Restore() { f(); }
};
template <class F>
Restore(F) -> Restore<F>;

QImage toQImage(const NCWRasterImage& raster) {
    if (raster.width <= 0 || raster.height <= 0 || raster.stride < raster.width * 4 ||
        raster.data.size() < size_t(raster.stride) * size_t(raster.height))
        return {};
    return QImage(raster.data.data(), raster.width, raster.height, raster.stride,
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

}  // namespace

QImage rotatedCounterClockwise(const QImage& image) {
    if (image.isNull()) return image;
    return image.transformed(QTransform().rotate(-90));
}

QImage upsideDown(const QImage& image) {
    if (image.isNull()) return image;
    return image.mirrored(false, true);
}

std::optional<QImage> generatePrintImage(NGXDocument& document, const MakePrintImageParameter& param) {
    NCWNgx& ngx = document.ngx();
    NCWPaper& paper = ngx.sheet().paper();
    const bool portrait = paper.orientation() == NCWPaperOrientation::Portrait;
    // The printers feed every medium across its width except the 102 x 51 mm
    // label, which runs the other way.
    const bool turn = paper.media() == NCWMedia::HV_102mm_51mm ? !portrait : portrait;
    const std::optional<NCWRasterImage> raster = ngx.getPrintingImage(param.imageRegion);
    if (!raster) return std::nullopt;
    QImage image = toQImage(*raster);
    if (image.isNull()) return std::nullopt;
    if (turn) image = rotatedCounterClockwise(image);
    if (param.mirrorPrint) image = upsideDown(image);
    return image;
}

std::optional<QImage> generatePrintImage(NGXDocument& document, int64_t numbering,
                                         const MakePrintImageParameter& param) {
    document.ngx().increaseNumber(numbering);
    Restore back{[&] { document.ngx().increaseNumber(-numbering); }};
    return generatePrintImage(document, param);
}

std::optional<QImage> generatePrintImage(NGXDocument& document, int64_t numbering, int64_t record,
                                         const MakePrintImageParameter& param) {
    const int64_t remembered = document.databaseCurrentRecord();
    document.setDatabaseCurrentRecord(record);
    Restore back{[&] { document.setDatabaseCurrentRecord(remembered); }};
    return generatePrintImage(document, numbering, param);
}

std::optional<QImage> generatePrintImage(NGXDocument& document, int64_t numbering,
                                         const VCardContact& contact, const MakePrintImageParameter& param) {
    const std::optional<VCardContact> remembered = document.lastSelectedContact();
    document.setCurrentContact(contact);
    Restore back{[&] { document.setCurrentContact(remembered); }};
    return generatePrintImage(document, numbering, param);
}
