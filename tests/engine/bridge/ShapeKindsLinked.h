#pragma once
// A kind registers itself from its object's file when the program links that
// file; tests link the areas piecemeal, so they name each shape, picture and
// figure class here to have its file, and with it its kind, linked in.
#include "figures/MontageObj.h"
#include "figures/PictObj.h"
#include "figures/SymbolObj.h"
#include "picture/CBitmapObj.h"
#include "picture/CClipartObj.h"
#include "shapes/FrameObj.h"
#include "shapes/GrpObj.h"
#include "shapes/PolyObj.h"
#include "shapes/RectObj.h"

#include <typeinfo>

namespace bridge_test {

inline void LinkShapeKinds() {
    [[maybe_unused]] static const std::type_info* volatile named;
    for (const std::type_info* kind :
         {&typeid(ngxcore::CRectObj), &typeid(ngxcore::CPolyObj), &typeid(ngxcore::CFrameObj),
          &typeid(ngxcore::CGrpObj), &typeid(ngxcore::CSymbolObj), &typeid(ngxcore::CPictObj),
          &typeid(ngxcore::CMontageObj), &typeid(ngxcore::CBitmapObj), &typeid(ngxcore::CClipartObj)})
        named = kind;
}

}  // namespace bridge_test
