#pragma once
// Registers the Layout, Table, Shape and nothing-selected panels with the
// layout registry ("LayoutProperty", "TableProperty", "ShapeProperty",
// "Unselected"); the window calls it once before the sidebar makes its tabs.
void registerLayoutSettingPanels();
