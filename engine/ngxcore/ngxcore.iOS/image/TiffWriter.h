#pragma once
// Writes a decoded image as a single-page TIFF file, uncompressed, its rows
// and samples as they are (grey, RGB, or RGB with its straight alpha).
#include <string>

#include "image/DecodedImage.h"

namespace ngxcore {

// The file is written beside its final name and renamed into place, so a
// failed write leaves whatever stood there before. False for an empty or
// inconsistent image and for any write error.
bool WriteTiffFile(const std::string& path, const DecodedImage& image);

}  // namespace ngxcore
