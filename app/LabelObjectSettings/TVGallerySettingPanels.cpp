/*
 * Makes the four gallery panels known to the layout registry by calling their registerLayout(),
 * which has to happen before a scene is looked up by name.
 */
#include "LabelObjectSettings/TVGallerySettingPanels.h"

#include "LabelObjectSettings/TVClipArtSettingViewController.h"
#include "LabelObjectSettings/TVFrameSettingViewController.h"
#include "LabelObjectSettings/TVImageSettingViewController.h"
#include "LabelObjectSettings/TVSymbolSettingViewController.h"

void registerGallerySettingPanels() {
    TVClipArtSettingViewController::registerLayout();
    TVFrameSettingViewController::registerLayout();
    TVImageSettingViewController::registerLayout();
    TVSymbolSettingViewController::registerLayout();
}
