#include "LabelObjectSettings/TVGallerySettingPanels.h"

#include "LabelObjectSettings/TVFrameSettingViewController.h"

void registerGallerySettingPanels() { TVFrameSettingViewController::registerLayout(); }
