// Printer model, display mode and the label colours of the document.
#include "Document/NGXDocument.h"

#include "LabelColor/MediaColor.h"

#include "NCWFontProperty.h"
#include "Object/NCWBackground.h"
#include "Object/NCWImage.h"
#include "Object/NCWText.h"

#include <QTimer>

namespace {
template <class T>
bool listed(const std::vector<T>& list, const T& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}
}  // namespace

// The steps depend on their order: the reset question needs the old model, and
// updateLabelShowMode() reads currentPrinter(), so it has to follow the switch. Asking for the
// model already in use returns before any of this, even with a different printerName; an absent
// name is passed on as an empty string.
void NGXDocument::changePrinter(NCWPrinter printer, const std::optional<std::string>& printerName) {
    const NCWPrinter current = ngx_->currentPrinter();
    if (current == printer) return;
    if (isNeededResetLabelColor(printer, current)) resetColorData();
    ngx_->changePrinter(printer, printerName.value_or(std::string()));
    if (printer == NCWPrinter::XU_300W) ngx_->sheet().paper().setMargin({0, 0});
    updateLabelShowMode();
    clearUndoPoint();
}

// A change of printer type resets the colours whatever the lists say. Within one type only the
// step from a listed red-black model to an unlisted one does; listed to listed, or unlisted to
// listed, keeps them.
bool NGXDocument::isNeededResetLabelColor(NCWPrinter newPrinter, NCWPrinter oldPrinter) {
    if (!(newPrinter.printerType() == oldPrinter.printerType())) return true;
    return listed(printersForRedBlackLabel(), oldPrinter) && !listed(printersForRedBlackLabel(), newPrinter);
}

// Both the printer and the paper's media must be listed, so the answer can change with the media
// while the printer stays the same.
bool NGXDocument::enableRedBlackColor(NGXDocument& document) {
    return listed(printersForRedBlackLabel(), document.ngx().currentPrinter()) &&
           listed(mediasForRedBlackLabel(), document.ngx().sheet().paper().media());
}

// The mode follows from the current printer's type, and for HV also from the media in the paper. A
// type without a case here keeps the mode it had.
void NGXDocument::updateLabelShowMode() {
    switch (ngx_->currentPrinter().printerType().value()) {
        case NCWPrinterType::NX:
            ngx_->setShowMode(NCWShowMode::Mono);
            break;
        case NCWPrinterType::HV:
            if (enableRedBlackColor(*this)) {
                ngx_->setShowMode(NCWShowMode::PrintColor);
                ngx_->setPrintColorId(NCWPrintColorSet::RedBlack);
            } else {
                ngx_->setShowMode(NCWShowMode::Mono);
            }
            break;
        case NCWPrinterType::XU:
            ngx_->setShowMode(NCWShowMode::FullColor);
            break;
    }
    // Read back after the switch, so the images get the effect of the mode just chosen.
    updateImagesEffect(ngx_->showMode());
}

void NGXDocument::updateImagesEffect(NCWShowMode mode) {
    for (const auto& o : ngx_->sheet().objectManager().allObjectList())
        if (auto image = std::dynamic_pointer_cast<NCWImage>(o)) image->setEffect(NCWEffectForShowMode(mode));
}

// Full colour paints the background object and the selected objects; mono stores one pair of
// colours on the paper instead. In any other mode neither colour is applied, though a redraw is
// still queued.
void NGXDocument::setColorData(const std::optional<NCWColor>& paperColor, const std::optional<NCWColor>& paperInk) {
    const NCWShowMode mode = ngx_->showMode();
    NCWPaper& paper = ngx_->sheet().paper();
    if (mode == NCWShowMode::FullColor) {
        if (paperColor) {
            std::shared_ptr<NCWBackground> background = ngx_->sheet().objectManager().background();
            if (background) {
                background->setFillMethod(NCWFillType::Pattern);
                background->setBrushHatch(1);
                background->setBrushColor(*paperColor);
            }
        }
        if (paperInk)
            for (const auto& o : selectedObjects_) {
                // A text carries its font colour itself; the other
                // text-bearing kinds through the font protocol.
                if (auto* text = dynamic_cast<NCWText*>(o.get())) text->setColor(*paperInk);
                else if (auto* font = dynamic_cast<NCWFontProperty*>(o.get())) font->setColor(*paperInk);
            }
    } else if (mode == NCWShowMode::Mono) {
        // The pair is set together, so a colour not given is filled in with the paper's present
        // one: ink alone leaves the paper colour as it was.
        paper.setMonoColor(paperColor.value_or(paper.paperColor()), paperInk.value_or(paper.paperInk()));
    }
    // The redraw waits for the event loop, by which time the document may be gone; the guarded
    // pointer is then null.
    QPointer<NGXDocument> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->markNeedsDisplay();
    });
}

// Puts back white paper with black ink whatever the show mode, and works without a background
// object.
void NGXDocument::resetColorData() {
    NCWObjectManager& objects = ngx_->sheet().objectManager();
    if (std::shared_ptr<NCWBackground> background = objects.background()) {
        background->setFillMethod(NCWFillType::None);
        background->resetColor();
    }
    for (const auto& o : objects.objectList()) o->resetColor();
    ngx_->sheet().paper().setMonoColor(NCWColor::named(NCWColor::WHITE), NCWColor::named(NCWColor::BLACK));
}
