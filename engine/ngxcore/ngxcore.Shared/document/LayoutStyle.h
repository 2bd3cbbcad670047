#pragma once
// Orders objects by position for the even distribution of a selection.
#include "document/INgx.h"

namespace ngxcore {

class CLayoutStyle {
public:
    // Inserts the object before the first entry that lies after it (top then
    // left when vertical, left then top otherwise); equal ones keep their order.
    static void AddObjectList(NxObjPtrList& list, INxObj* object, bool vertical);
    // Fills the target in position order with the source objects of the
    // reference's layout kind (all without one), leaving out those that ask
    // to be left out unless includeAll; answers how many it took.
    static int SortObjectList(const NxObjPtrList& source, NxObjPtrList& target, bool vertical, INxObj* reference,
                              bool includeAll);
};

}  // namespace ngxcore
