#pragma once
// The common root of classes that are created with new, deleted through
// their base and identified at run time (the attribute panels).

namespace ngxcore {

class CObject {
public:
    virtual ~CObject() = default;
};

}  // namespace ngxcore
