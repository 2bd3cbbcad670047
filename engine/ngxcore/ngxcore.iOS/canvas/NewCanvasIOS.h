#pragma once
// Makes the platform canvas without showing its back end to the caller.
#include <memory>

#include "canvas/NxCanvasBase.h"

namespace ngxcore {

std::unique_ptr<NxCanvasBase> NewCanvasIOS();

}  // namespace ngxcore
