#include "WrapperKinds.h"

#include "IBcdObjIOS.h"
#include "ITextObjIOS.h"
#include "IBitmapObjIOS.h"
#include "IClipartObjIOS.h"
#include "IFrameObjIOS.h"
#include "IGroupObjIOS.h"
#include "IMontageObjIOS.h"
#include "IPictObjIOS.h"
#include "IPolyObjIOS.h"
#include "IRectObjIOS.h"
#include "ISymbolObjIOS.h"
#include "ICableObjIOS.h"
#include "ITableObjIOS.h"
#include "IArrangeObjIOS.h"
#include "ICalendarObjIOS.h"
#include "IDateTimeObjIOS.h"
#include "IBkgrObjIOS.h"

namespace {

template <class W>
std::shared_ptr<INxObjIOS> Make() {
    return std::make_shared<W>();
}

const WrapperKind kKinds[] = {
    {u"Text", ngxcore::INxObj::ObjText, &Make<ITextObjIOS>},
    {u"Barcode", ngxcore::INxObj::ObjBarcode, &Make<IBcdObjIOS>},
    {u"Symbol", ngxcore::INxObj::ObjSymbol, &Make<ISymbolObjIOS>},
    {u"Rectangle", ngxcore::INxObj::ObjRect, &Make<IRectObjIOS>},
    {u"Polygon", ngxcore::INxObj::ObjPoly, &Make<IPolyObjIOS>},
    {u"Frame", ngxcore::INxObj::ObjFrame, &Make<IFrameObjIOS>},
    {u"Bitmap", ngxcore::INxObj::ObjImage, &Make<IBitmapObjIOS>},
    {u"Clipart", ngxcore::INxObj::ObjClipart, &Make<IClipartObjIOS>},
    {u"Group", ngxcore::INxObj::ObjGroup, &Make<IGroupObjIOS>},
    // Pictograms and montages come from documents only: no type creates them.
    {u"Picture", -1, &Make<IPictObjIOS>},
    {u"Montage", -1, &Make<IMontageObjIOS>},
    {u"Table", ngxcore::INxObj::ObjTable, &Make<ITableObjIOS>},
    // A cable label is a table to the engine but has a wrapper of its own;
    // the API makes none by type.
    {u"Cable", -1, &Make<ICableObjIOS>},
    {u"ArrangeText", ngxcore::INxObj::ObjArrange, &Make<IArrangeObjIOS>},
    {u"DateTime", ngxcore::INxObj::ObjDateTime, &Make<IDateTimeObjIOS>},
    {u"Calendar", ngxcore::INxObj::ObjCalendar, &Make<ICalendarObjIOS>},
    // Every page has its one background; no type creates another.
    {u"Background", -1, &Make<IBkgrObjIOS>},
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
