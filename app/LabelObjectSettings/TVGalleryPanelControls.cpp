/*
 * Builds the widgets that gallery panels have in common and refreshes their colour row. A panel
 * calls makeGalleryPanelControls() once, keeps the returned pointers and hands them back to
 * showGalleryPanelColor() when the selection changes. Qt parent ownership frees the widgets with
 * the panel, so the struct owns nothing.
 */
#include "LabelObjectSettings/TVGalleryPanelControls.h"

#include "CommonOperateWrapper.h"
#include "Document/NGXDocument.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TVGalleryPanelControls makeGalleryPanelControls(QWidget& panel, const CollectionGridView::Metrics& metrics,
                                                ColorSelectView::ColorNumber colorNumber, int popupItems) {
    TVGalleryPanelControls controls;
    // Installs itself as the panel's layout, so the panel must not have one yet.
    auto* layout = new QVBoxLayout(&panel);
    auto* header = new QHBoxLayout;
    controls.categoryTitleText = new QLabel(&panel);
    controls.categoryPopupBtn = new QComboBox(&panel);
    // Empty items fix the count and leave the texts to the panel, which can set them again for
    // another language.
    for (int i = 0; i < popupItems; ++i) controls.categoryPopupBtn->addItem({});
    header->addWidget(controls.categoryTitleText);
    header->addWidget(controls.categoryPopupBtn, 1);
    layout->addLayout(header);

    controls.grid = new CollectionGridView(metrics, &panel);
    controls.grid->setFrameShape(QFrame::NoFrame);
    // Keeps two rows visible: a pitch of 60 gives 120.
    controls.grid->setMinimumHeight(metrics.rowPitch * 2);
    layout->addWidget(controls.grid, 1);

    controls.colorStackView = new QWidget(&panel);
    auto* colorRow = new QHBoxLayout(controls.colorStackView);
    colorRow->setContentsMargins(0, 0, 0, 0);
    controls.colorSelectView = new ColorSelectView(controls.colorStackView);
    colorRow->addWidget(controls.colorSelectView);
    layout->addWidget(controls.colorStackView);
    controls.colorSelectView->setSelectMode(ColorSelectView::SelectMode::Full);
    controls.colorSelectView->setColorNumber(colorNumber);
    return controls;
}

NCWColor sharedColorOrMixed(const std::vector<std::optional<NCWColor>>& colors) {
    return CommonOperateWrapper::extractUniqValue(colors).value_or(ColorSelectView::MultipleValueColor());
}

void showGalleryPanelColor(const TVGalleryPanelControls& controls, NGXDocument& document,
                           const std::vector<std::optional<NCWColor>>& mainColors) {
    controls.colorSelectView->updateSelectMode(document.ngx());
    // Read after updateSelectMode(), which may change whether the selector is hidden.
    controls.colorStackView->setHidden(controls.colorSelectView->isHidden());
    controls.colorSelectView->setMainButtonColor(toQColor(sharedColorOrMixed(mainColors)));
}
