#pragma once
// A MaxiCode hexagon grid drawn to a grey image for zxing-cpp, tests only.
#include "BarcodeTestImage.h"

#include <string>
#include <vector>

namespace nuvex::testing {

// 33 rows of modules ('1' dark), 30 in even rows and 29 in odd rows, the odd
// rows offset half a module to the right, with the finder rings in the middle.
// moduleWidth is the width of one hexagon in pixels, quiet in modules.
GreyImage RenderMaxiCode(const std::vector<std::string>& rows, int moduleWidth = 12, int quiet = 4);

}  // namespace nuvex::testing
