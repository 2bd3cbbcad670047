#pragma once
// Registers the gallery panels of the sidebar: image, clip art, symbol and frame.
void registerGallerySettingPanels();
