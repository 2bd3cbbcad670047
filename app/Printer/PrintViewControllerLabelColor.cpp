// The printer panel's label colour rows.
#include "Printer/PrintViewController.h"

#include "LabelColor/ColorConversion.h"
#include "LabelColor/ColorMenuItem.h"
#include "LabelColor/ColorSelectButton.h"
#include "Object/NCWBackground.h"
#include "NCWObjectManager.h"

#include <QComboBox>

// The row choice depends on the printer type alone: NX gets the appearance pop-up, XU gets the
// colour swatch, and HV gets neither row nor the line beneath them.
void PrintViewController::changeLabelColorMenu(NGXDocument& document) {
    const NCWPrinterType type = document.ngx().currentPrinter().printerType();
    labelAppearanceStackView_->setVisible(type == NCWPrinterType::NX);
    labelColorStackView_->setVisible(type == NCWPrinterType::XU);
    horizontalLineUnderLabelColor_->setVisible(type != NCWPrinterType::HV);
}

void PrintViewController::createLabelAppearanceMenu(NGXDocument& document) {
    // An empty labelAppearanceMenuOf_ equals no list, so the first call builds the menu. The count
    // test also forces a rebuild when the pop-up no longer holds as many items as the manager's
    // menu list.
    std::vector<LabelAppearance> list = LabelAppearance::list(document.ngx().sheet().paper().media());
    // The panel asks again at every change of the selection, where the medium
    // and so the menu stay the same; its swatches are pictures drawn anew.
    if (labelAppearanceMenuOf_ == list &&
        colorPopUpButton_->count() == int(labelAppearanceMenuManager_.menuList().size()))
        return;
    colorPopUpButton_->clear();
    appendColorMenuItems(*colorPopUpButton_, labelAppearanceMenuManager_.makeLabelAppearanceMenuItem(list));
    labelAppearanceMenuOf_ = std::move(list);
}

void PrintViewController::selectLabelAppearanceItem(NGXDocument& document) {
    NCWPaper& paper = document.ngx().sheet().paper();
    // The item is found by the paper and ink colours together. A pair without an item gives -1,
    // which leaves the pop-up with nothing selected.
    const std::optional<int> index = labelAppearanceMenuManager_.getLabelAppearanceMenuItemIndex(
        paper.paperColor().rgbIntValue(), paper.paperInk().rgbIntValue());
    colorPopUpButton_->setCurrentIndex(index.value_or(-1));
}

void PrintViewController::updateLabelAppearanceMenu(NGXDocument& document) {
    // The menu has to exist before an item is selected, because the index refers to the manager's
    // current list. The selected item is then sent through the same path as a user's choice.
    createLabelAppearanceMenu(document);
    selectLabelAppearanceItem(document);
    if (colorPopUpButton_->currentIndex() >= 0) labelAppearanceDidSelect(colorPopUpButton_->currentIndex());
}

void PrintViewController::labelAppearanceDidSelect(int index) {
    updateDocument(labelAppearanceMenuManager_.getNCWColor(index));
}

void PrintViewController::updateDocument(const LabelAppearance::Colors& labelColor) {
    if (!document_) return;
    const LabelAppearance chosen =
        LabelAppearance::getLabelAppearance(labelColor.paperColor.rgbIntValue(), labelColor.paperInk.rgbIntValue())
            .value_or(LabelAppearance::BlackOnWhite);
    const LabelAppearance current =
        LabelAppearanceMenuManager::getLabelAppearance(*document_).value_or(LabelAppearance::BlackOnWhite);
    // Refreshing the menu also ends up here, so stopping on an equal appearance keeps a mere
    // refresh from adding an undoable edit.
    if (chosen == current) return;
    document_->edit([&labelColor](NGXDocument& d) {
        d.setColorData(labelColor.paperColor, labelColor.paperInk);
        return true;
    });
}

void PrintViewController::colorButtonUIUpdate() {
    if (!document_) return;
    NCWNgx& ngx = document_->ngx();
    // White stays for a full colour label whose background is absent or not a pattern fill, and
    // for modes other than FullColor and Mono.
    QColor color(Qt::white);
    const NCWShowMode mode = ngx.showMode();
    if (mode == NCWShowMode::FullColor) {
        if (std::shared_ptr<NCWBackground> background = ngx.sheet().objectManager().background();
            background && background->fillMethod() == NCWFillType::Pattern)
            color = toQColor(background->brushColor());
    } else if (mode == NCWShowMode::Mono) {
        color = toQColor(ngx.sheet().paper().paperColor());
    }
    colorButton_->setButtonColor(color);
    selectLabelAppearanceItem(*document_);
}

void PrintViewController::apply(const QColor& selectedColor) {
    if (!document_) return;
    const NCWColor paperColor = toNCWColor(selectedColor);
    document_->edit([&paperColor](NGXDocument& d) {
        // Only a paper colour comes from the swatch, so the ink is passed as nullopt, where
        // updateDocument passes both colours.
        d.setColorData(paperColor, std::nullopt);
        return true;
    });
}
