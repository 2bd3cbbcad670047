// Previews of label files at tile size, and the opening of the chosen entry:
// a blank label, a recent document as itself, or a template as the content
// of a new untitled document.
#include "LayoutTemplate/LayoutViewController.h"

#include "AppPreferences.h"
#include "CommonFileWrapper.h"
#include "CommonOperateWrapper.h"
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"
#include "LabelRuler/LabelViewParameter.h"
#include "NCWNgx.h"
#include "Print/ImageTurns.h"

namespace {

// Closes the engine document however the preview ends.
struct ClosingNgx {
    NCWNgx ngx;
    ~ClosingNgx() { ngx.close(); }
};

}  // namespace


std::function<QStringList()>& LayoutViewController::recentDocumentURLs() {
    static std::function<QStringList()> recent = [] { return DocumentController::shared().recentDocumentURLs(); };
    return recent;
}

double LayoutViewController::displayZoom(const QRectF& rect) const {
    const double f = CommonOperateWrapper::scaledDpi() / CommonOperateWrapper::ngxRucentDpi;
    if (rect.width() <= 0 || rect.height() <= 0 || f <= 0) return 0;
    return std::min(drawItemSize_.width() / (rect.width() * f), drawItemSize_.height() / (rect.height() * f));
}

std::pair<QString, std::optional<QImage>> LayoutViewController::loadNgxFile(const QString& path, bool checkMediaSize) {
    if (!CommonFileWrapper::isFileExists(path)) return {};
    // Each preview has a document of its own, closed on every path.
    ClosingNgx preview;
    if (preview.ngx.open(path.toStdString()) != NCWError::NoError) return {};
    NCWPaper& paper = preview.ngx.sheet().paper();
    const bool passes = !checkMediaSize || isMediaAll || (media && paper.media() == *media);
    if (!passes) return {};
    const DRect sheet = paper.getRealSheetRect();
    const QRectF rect(sheet.origin.x, sheet.origin.y, sheet.size.width, sheet.size.height);
    // The zoom is in screen points; the engine's scale is pixels a unit.
    const double f = CommonOperateWrapper::scaledDpi() / CommonOperateWrapper::ngxRucentDpi;
    const std::optional<NCWRasterImage> thumbnail = preview.ngx.getThumbnailImage(displayZoom(rect) * f);
    if (!thumbnail) return {};
    const bool inch = AppPreferences::Label::labelUnit() == LabelDisplayUnit::inch;
    return {QString::fromStdString(paper.media().mediaName(inch)), imageOfRaster(*thumbnail)};
}

void LayoutViewController::createNewLabel() {
    // A medium chosen in the chooser's own list is the new label's; without
    // one the label takes the stored printer's medium. "All" chooses none,
    // though the medium picked before it is still kept.
    if (media && !isMediaAll) {
        DocumentController& controller = DocumentController::shared();
        if (NGXDocument* document = controller.newDocument()) {
            if (printer_) document->ngx().changePrinter(*printer_);
            document->ngx().sheet().paper().setMedia(*media);
            document->clearUndoPoint();
            if (documentActions().showDocument) documentActions().showDocument(document);
        }
        onClose();
        return;
    }
    if (documentActions().newDocument) documentActions().newDocument();
    else DocumentController::shared().newDocument();
    onClose();
}

void LayoutViewController::openSelectedFile(bool isTemplate) {
    const QString path = layoutMediaArray_[static_cast<size_t>(mediaIndex_)].ngxFilePath;
    bool opened = false;
    if (!path.isEmpty() && CommonFileWrapper::isFileExists(path)) {
        DocumentController& controller = DocumentController::shared();
        if (isTemplate) {
            NGXDocument* document = controller.newDocument();
            if (document && document->openNgxFile(path, false)) {
                copyNewParameter(document);
                // The history starts at the label as it is shown: its first
                // undo would otherwise put the template's printer and medium
                // back along with the change it takes back.
                document->clearUndoPoint();
                if (documentActions().showDocument) documentActions().showDocument(document);
                opened = true;
            } else if (document) {
                // Nothing would ever show or close a document left behind here.
                controller.removeDocument(*document);
            }
        } else if (documentActions().openDocument) {
            opened = documentActions().openDocument(path);
        } else {
            opened = controller.openDocument(path) != nullptr;
        }
    }
    if (opened) {
        onClose();
        return;
    }
    // Nothing opened: the chooser stays, as it may be the editor's last
    // window, whose closing would end the editor. Built again, the level
    // leaves out the file that failed, and its tile can be chosen anew.
    mediaIndex_ = NOSELECT;
    reloadCollectionItems();
}

void LayoutViewController::copyNewParameter(NGXDocument* document) {
    if (!document) return;
    if (printer_) document->ngx().changePrinter(*printer_);
    if (isUseCurrentMediaSize && currentDocument) {
        NCWPaper& from = currentDocument->ngx().sheet().paper();
        NCWPaper& to = document->ngx().sheet().paper();
        to.setMedia(from.media());
        to.setOrientation(from.orientation());
    }
}
