#pragma once
// What the engine object bridge needs of a group beyond INxObj.
#include <list>

#include "objects/INxObj.h"

namespace ngxcore {

class IGrpObj : public virtual INxObj {
public:
    virtual bool Group(std::list<INxObj*>* objects) = 0;
    // Deletes the group on success: the caller drops it afterwards.
    virtual bool Ungroup(std::list<INxObj*>* objects) = 0;
    virtual void GetNxObjects(std::list<INxObj*>* objects) = 0;
    virtual void UpdateSize() = 0;
};

}  // namespace ngxcore
