#include "LabelObjectSettings/TVGallerySettingPanels.h"

#include "LabelObjectSettings/TVFrameSettingViewController.h"
#include "LabelObjectSettings/TVSymbolSettingViewController.h"

void registerGallerySettingPanels() {
    TVFrameSettingViewController::registerLayout();
    TVSymbolSettingViewController::registerLayout();
}
