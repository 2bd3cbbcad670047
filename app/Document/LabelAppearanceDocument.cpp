// The appearance lookups that read a document's colours.
#include "Document/NGXDocument.h"
#include "LabelColor/LabelAppearance.h"

// Only NX media are looked up, by the paper and ink colours as RGB integers; any other printer
// type gives none.
std::optional<LabelAppearance> LabelAppearanceMenuManager::getLabelAppearance(NGXDocument& document) {
    NCWPaper& paper = document.ngx().sheet().paper();
    if (!(paper.media().printerType() == NCWPrinterType::NX)) return std::nullopt;
    return LabelAppearance::getLabelAppearance(paper.paperColor().rgbIntValue(), paper.paperInk().rgbIntValue());
}

// None passes through from the lookup, so other media have no colour name.
std::optional<QString> LabelAppearance::mediaColorName(NGXDocument& document) {
    if (const std::optional<LabelAppearance> a = LabelAppearanceMenuManager::getLabelAppearance(document))
        return a->logColorName();
    return std::nullopt;
}
