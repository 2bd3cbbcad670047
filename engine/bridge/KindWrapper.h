#pragma once
// What every kind wrapper does the same way: see its object through the
// kind's interface, and wrap a copy of it in a new wrapper of its own class.
#include "INxObjIOS.h"

#include <memory>

// The object seen as Kind; none when it is of another kind.
template <class Kind>
Kind* KindOf(ngxcore::INxObj* object) {
    return dynamic_cast<Kind*>(object);
}

// A copy of the object wrapped in a new W, outside every list; none when the
// wrapper has no object of its kind or the engine makes no copy.
template <class W, class Kind>
std::shared_ptr<INxObjIOS> CloneAsKind(Kind* object) {
    if (!object) return nullptr;
    ngxcore::INxObj* copy = object->Clone();
    if (!copy) return nullptr;
    auto wrapper = std::make_shared<W>();
    wrapper->Initialize(copy);
    wrapper->ownUntilPlaced();
    return wrapper;
}
