#pragma once
// An object's locks, name and address-book attribute. The attribute carries
// the API's numbering here and the engine's in the engine record.
#include <cstdint>
#include <string>

namespace ngxcore {
struct _ExtraProperty;
}

struct ExtraPropertyIOS {
    static constexpr int64_t kNoAttribute = 32767;

    bool bLockEdit = false;
    bool bLockMove = false;
    bool bChangeLayoutStyle = false;
    std::string objectName;
    int64_t attributeId = 0;

    static int64_t getAttributeIdFromCoreProperty(const ngxcore::_ExtraProperty& record);
    void setCoreAttributeId(ngxcore::_ExtraProperty& record) const;

    // The two numberings, one value at a time; unknown values give 32767.
    static int64_t EngineFromAttributeId(int64_t attributeId);
    static int64_t AttributeIdFromEngine(int64_t engineValue);
};
