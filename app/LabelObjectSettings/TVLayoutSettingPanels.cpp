/*
 * Binds each scene name to its panel class as a template argument, so the full class definitions
 * are needed here, while callers see one plain function and include none of the panels.
 */
#include "LabelObjectSettings/TVLayoutSettingPanels.h"

#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectSettings/TVLayoutSettingViewController.h"
#include "LabelObjectSettings/TVShapeSettingViewController.h"
#include "LabelObjectSettings/TVTableSettingViewController.h"
#include "LabelObjectSettings/TVUnselectedViewController.h"

void registerLayoutSettingPanels() {
    LayoutRegistry::registerScene<TVLayoutSettingViewController>(QStringLiteral("LayoutProperty"));
    LayoutRegistry::registerScene<TVTableSettingViewController>(QStringLiteral("TableProperty"));
    LayoutRegistry::registerScene<TVShapeSettingViewController>(QStringLiteral("ShapeProperty"));
    LayoutRegistry::registerScene<TVUnselectedViewController>(QStringLiteral("Unselected"));
}
