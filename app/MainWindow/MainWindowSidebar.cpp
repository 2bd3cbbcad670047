/*
 * Builds the sidebar container from its registered layout and later hands it the document to show.
 * The two steps are separate: instantiateSidebarContainer makes the widget and returns it, and
 * bindSidebar looks inside that widget for the sidebar controller. Registration runs ahead of the
 * first lookup, because a layout is found by name in the registry.
 */
#include "MainWindow/MainWindowSidebar.h"
#include "MainWindow/MainWindowTablePanel.h"

#include "Barcode/EditBarcodeDataViewController.h"
#include "Document/NGXDocument.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectSettings/SidebarViewController.h"
#include "LabelObjectSettings/TVArrangeTextSettingViewController.h"
#include "LabelObjectSettings/TVBarcodeSettingViewController.h"
#include "LabelObjectSettings/TVCalendarSettingViewController.h"
#include "LabelObjectSettings/TVDateTimeSettingViewController.h"
#include "LabelObjectSettings/TVFontSettingViewController.h"
#include "LabelObjectSettings/TVGallerySettingPanels.h"
#include "LabelObjectSettings/TVTableCellSettingViewController.h"

void registerSidebarPanels() {
    // The initializer of a local static runs once, so later calls register nothing again.
    static const bool registered = [] {
        SidebarViewController::registerLayout();
        TVArrangeTextSettingViewController::registerLayout();
        TVFontSettingViewController::registerLayout();
        TVBarcodeSettingViewController::registerLayout();
        EditBarcodeDataViewController::registerLayout();
        registerGallerySettingPanels();
        TVDateTimeSettingViewController::registerLayout();
        TVCalendarSettingViewController::registerLayout();
        TVTableCellSettingViewController::registerLayout();
        registerLayoutPanelsOfWindow();
        return true;
    }();
    (void)registered;
}

QWidget* instantiateSidebarContainer(QWidget* parent) {
    registerSidebarPanels();
    std::unique_ptr<ViewController> made =
        LayoutRegistry::instantiate(QStringLiteral("Sidebar"), QStringLiteral("sidebarContainer"));
    // Without a registered scene a plain widget stands in, so the caller gets a container either
    // way. Once released, the widget belongs to `parent`.
    QWidget* container = made ? made.release() : new QWidget;
    container->setParent(parent);
    container->setObjectName(QStringLiteral("sidebarContainer"));
    return container;
}

void bindSidebar(QWidget* container, NGXDocument* document) {
    if (!container) return;
    // Only direct children are searched, so a sidebar nested deeper would not receive the
    // document.
    if (auto* sidebar = container->findChild<SidebarViewController*>(QString(), Qt::FindDirectChildrenOnly))
        sidebar->setRepresentedObject(QVariant::fromValue(document));
}
