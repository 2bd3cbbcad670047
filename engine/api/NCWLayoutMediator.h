#pragma once
// What keeps the layout in step when the paper changes or a copy is pasted;
// the document's sheet answers it.
class NCWObject;

class NCWLayoutMediator {
public:
    virtual ~NCWLayoutMediator() = default;
    virtual void putCopyingPosition(NCWObject& ngxObject) = 0;
    virtual void updateObjectPosition() = 0;
};
