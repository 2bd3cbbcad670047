#pragma once
// Registers the layout panels and gives the table panel the way to the
// window's Table menu commands, their enabling and the canvas text editing.
void registerLayoutPanelsOfWindow();
