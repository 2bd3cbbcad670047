#pragma once
// What keeps the layout in step when the paper changes or a copy is pasted;
// the document's sheet answers it.
#include <vector>

class NCWObject;

class NCWLayoutMediator {
public:
    virtual ~NCWLayoutMediator() = default;
    virtual void putCopyingPosition(NCWObject& ngxObject) = 0;
    // Copies pasted together, placed as one so that they keep their
    // arrangement; by default each on its own.
    virtual void putCopyingPositions(const std::vector<NCWObject*>& copies) {
        for (NCWObject* copy : copies)
            if (copy) putCopyingPosition(*copy);
    }
    virtual void updateObjectPosition() = 0;
};
