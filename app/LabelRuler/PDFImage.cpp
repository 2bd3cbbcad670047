#include "LabelRuler/PDFImage.h"

#include "LabelRuler/PDFPages/PDFPages.h"
#include "OnDemand/OnDemandLibrary.h"

#include <QFile>

#include <memory>

namespace {
OnDemandLibrary& pdfPages() {
    static OnDemandLibrary module(OnDemandLibrary::besideProgram("libnuvex_pdfpages.so"));
    return module;
}
}  // namespace

bool PDFImage::isPDF(const QString& path) {
    // Where poppler itself looks for the header: anywhere in the first
    // kilobyte. Anything else is no PDF to it and only makes it complain
    // on standard error.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(1024).contains("%PDF-");
}

bool PDFImage::isEncrypted(const QString& path) {
    if (!isPDF(path)) return false;
    static auto* const f = pdfPages().function<PDFPagesIsEncrypted>("nuvexPDFPagesIsEncrypted");
    return f && f(QFile::encodeName(path).constData());
}

QImage PDFImage::firstPage(const QString& path, double dpi) {
    if (!isPDF(path)) return {};
    static auto* const f = pdfPages().function<PDFPagesFirstPage>("nuvexPDFPagesFirstPage");
    const std::unique_ptr<QImage> page(f ? f(QFile::encodeName(path).constData(), dpi) : nullptr);
    return page ? *page : QImage();
}
