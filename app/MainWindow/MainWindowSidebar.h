#pragma once
// The window's side of the property sidebar: the container it places at the
// right of its content row, and the document handed to the sidebar inside.
class NGXDocument;
class QWidget;

// The layouts of every sidebar panel, registered once before the first
// sidebar is made. An area with panels adds its registration here.
void registerSidebarPanels();

// The scene "sidebarContainer" of the layout "Sidebar", parented to `parent`.
QWidget* instantiateSidebarContainer(QWidget* parent);

// Hands the document to the container's sidebar.
void bindSidebar(QWidget* container, NGXDocument* document);
