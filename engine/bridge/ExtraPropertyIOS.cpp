/*
 * Translates the attribute number between the API's and the engine's numbering through a pair of
 * inverse mappings, with kNoAttribute for unknown values.
 */
#include "ExtraPropertyIOS.h"

#include "objects/INxObj.h"

namespace {

// The API numbering skips 39 where the engine's does not: 39-45 are the
// engine's 40-46; the other known ranges agree.
bool SameInBoth(int64_t v) { return (v >= 0 && v <= 4) || (v >= 10 && v <= 14) || (v >= 30 && v <= 38); }

}  // namespace

// 38 stays 38, 39 becomes 40 and 45 becomes 46; 5 gives 32767.
int64_t ExtraPropertyIOS::EngineFromAttributeId(int64_t attributeId) {
    if (SameInBoth(attributeId)) return attributeId;
    if (attributeId >= 39 && attributeId <= 45) return attributeId + 1;
    return kNoAttribute;
}

// Engine value 39 has no API number, so it gives 32767, while 40 becomes 39.
int64_t ExtraPropertyIOS::AttributeIdFromEngine(int64_t engineValue) {
    if (SameInBoth(engineValue)) return engineValue;
    if (engineValue >= 40 && engineValue <= 46) return engineValue - 1;
    return kNoAttribute;
}

int64_t ExtraPropertyIOS::getAttributeIdFromCoreProperty(const ngxcore::_ExtraProperty& record) {
    return AttributeIdFromEngine(record.attributeId);
}

void ExtraPropertyIOS::setCoreAttributeId(ngxcore::_ExtraProperty& record) const {
    record.attributeId = static_cast<int32_t>(EngineFromAttributeId(attributeId));
}
