/*
 * Runs a page's preview and turns the core's answer, an image object and a result code, into
 * decoded RGB pixels and a public result for the caller's handler. The core callback works on
 * local variables of the method, and a flag shared between the two decides whether a closing Error
 * answer is still owed.
 */
#include "SDKInterface/QSIPage.h"

#include "agent/ZDImage.h"
#include "agent/ZDImageDecoder.h"

const zd::Bimap<qsi::Page::PreviewResult, QSIPagePreviewResult>& QSIPagePreviewResultTransMap() {
    static const zd::Bimap<qsi::Page::PreviewResult, QSIPagePreviewResult> map{
        {qsi::Page::Success, QSIPagePreviewResultSuccess}, {qsi::Page::Warning, QSIPagePreviewResultWarning}};
    return map;
}

void QSIPage::previewWithPrintSetting(const std::shared_ptr<QSIPrintSettings>& settings,
                                      QSIPagePreviewHandler handler) {
    if (!handler) return;
    bool called = false;
    // Captures by reference, the flag and the handler included, so the core must call it before
    // previewWithPrintSetting returns.
    qsi::Page::PreviewHandler core = [&](std::shared_ptr<zd::Image> image, qsi::Page::PreviewResult result) {
        if (called) return;
        // Set before the handler runs: if the handler throws, the catch below swallows it and the
        // closing check does not call the handler a second time.
        called = true;
        std::unique_ptr<std::string> path;
        if (image) path = std::get<0>(image->getPath());
        if (!path) {
            handler(nullptr, QSIPagePreviewResultError);
            return;
        }
        std::shared_ptr<QSIPreviewImage> picture;
        if (auto rgb = zd::decodeImageFileToRGB(*path))
            picture = std::make_shared<QSIPreviewImage>(QSIPreviewImage{rgb->width, rgb->height, std::move(rgb->rgb)});
        // Stays Error when the lookup throws for a core result that the map does not hold.
        QSIPagePreviewResult translated = QSIPagePreviewResultError;
        try {
            translated = QSIPagePreviewResultTransMap().forword(result);
        } catch (...) {
        }
        handler(std::move(picture), translated);
    };
    try {
        // Works on a copy of the caller's settings; null settings or an empty container give
        // default-constructed ones.
        qsi::PrintSettings s = settings && settings->container() ? *settings->container() : qsi::PrintSettings();
        if (page__) page__->preview(s, core);
    } catch (...) {
    }
    // Every preview answers once, even for a page kind that never called back.
    if (!called) handler(nullptr, QSIPagePreviewResultError);
}
