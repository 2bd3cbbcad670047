#pragma once
// What the clip-art, symbol and frame panels share: a caption and popup over
// the grid, a colour row below it, and how that row shows the objects' colour.
#include "LabelColor/ColorSelectView.h"
#include "LabelObjectTool/CollectionGridView.h"
#include "NCWColor.h"

#include <optional>
#include <vector>

class NGXDocument;
class QComboBox;
class QLabel;

struct TVGalleryPanelControls {
    QLabel* categoryTitleText = nullptr;
    QComboBox* categoryPopupBtn = nullptr;
    CollectionGridView* grid = nullptr;
    QWidget* colorStackView = nullptr;
    ColorSelectView* colorSelectView = nullptr;
};

// Lays the controls out in `panel`; the popup gets `popupItems` empty items.
TVGalleryPanelControls makeGalleryPanelControls(QWidget& panel, const CollectionGridView::Metrics& metrics,
                                                ColorSelectView::ColorNumber colorNumber, int popupItems);

// The selector in the document's mode, its row hidden with it; a colour the
// objects share, else the mixed colour.
void showGalleryPanelColor(const TVGalleryPanelControls& controls, NGXDocument& document,
                           const std::vector<std::optional<NCWColor>>& mainColors);
NCWColor sharedColorOrMixed(const std::vector<std::optional<NCWColor>>& colors);
