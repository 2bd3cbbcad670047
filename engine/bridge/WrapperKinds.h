#pragma once
// The kinds of object that have a wrapper: the engine class name the factory
// matches, the engine object type a document creates it by (-1 when it is
// never created that way) and how to make its wrapper. Each kind adds its row.
#include <cstdint>
#include <memory>
#include <string>

class INxObjIOS;

struct WrapperKind {
    const char16_t* className;
    int32_t objectType;
    std::shared_ptr<INxObjIOS> (*make)();
};

const WrapperKind* FindWrapperKindByClass(const std::u16string& className);
const WrapperKind* FindWrapperKindByType(int64_t objectType);
