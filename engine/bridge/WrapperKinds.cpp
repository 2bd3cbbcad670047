#include "WrapperKinds.h"

#include "IBcdObjIOS.h"
#include "ITextObjIOS.h"

namespace {

template <class W>
std::shared_ptr<INxObjIOS> Make() {
    return std::make_shared<W>();
}

const WrapperKind kKinds[] = {
    {u"Text", ngxcore::INxObj::ObjText, &Make<ITextObjIOS>},
    {u"Barcode", ngxcore::INxObj::ObjBarcode, &Make<IBcdObjIOS>},
};

}  // namespace

const WrapperKind* FindWrapperKindByClass(const std::u16string& className) {
    for (const WrapperKind& k : kKinds)
        if (className == k.className) return &k;
    return nullptr;
}

const WrapperKind* FindWrapperKindByType(int64_t objectType) {
    for (const WrapperKind& k : kKinds)
        if (k.objectType >= 0 && objectType == k.objectType) return &k;
    return nullptr;
}
