#include "LabelRuler/PDFImage.h"

#include <QFile>
#include <QPainter>

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page.h>
#include <poppler-page-renderer.h>

#include <memory>

namespace {
// A page at 300 dpi larger than this many pixels (an A0 sheet is about
// 140 million) is refused rather than allocated.
constexpr double kMaxPixels = 200e6;

std::unique_ptr<poppler::document> load(const QString& path) {
    return std::unique_ptr<poppler::document>(
        poppler::document::load_from_file(QFile::encodeName(path).toStdString()));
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
    const auto document = load(path);
    // A file poppler cannot open without a password is locked.
    if (!document) return false;
    return document->is_encrypted() || document->is_locked();
}

QImage PDFImage::firstPage(const QString& path, double dpi) {
    if (!isPDF(path)) return {};
    const auto document = load(path);
    if (!document || document->is_encrypted() || document->is_locked() || document->pages() < 1) return {};
    const std::unique_ptr<poppler::page> page(document->create_page(0));
    if (!page) return {};
    const poppler::rectf box = page->page_rect();
    const double pixels = (box.width() / 72.0 * dpi) * (box.height() / 72.0 * dpi);
    if (!(pixels > 0) || pixels > kMaxPixels) return {};
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    renderer.set_image_format(poppler::image::format_argb32);
    const poppler::image image = renderer.render_page(page.get(), dpi, dpi);
    if (!image.is_valid() || image.format() != poppler::image::format_argb32) return {};
    QImage view(reinterpret_cast<const uchar*>(image.const_data()), image.width(), image.height(),
                image.bytes_per_row(), QImage::Format_ARGB32);
    // The page comes transparent where nothing is drawn; a label shows paper.
    QImage page32(view.size(), QImage::Format_RGB32);
    page32.fill(Qt::white);
    {
        QPainter p(&page32);
        p.drawImage(0, 0, view);
    }
    return page32;
}
