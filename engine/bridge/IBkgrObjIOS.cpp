/*
 * Reads and writes a page background as one record made of drawing settings and a user pattern
 * with text, font and image. Reading creates whichever nested parts the value lacks, asks the
 * engine for the record, and asks again with a buffer when an image is reported. Writing converts
 * the parts that are present and sends the record in a single call. Both directions first apply
 * the general font conversion and then replace its effect with the background's own.
 */
#include "IBkgrObjIOS.h"

#include "BridgeConversions.h"
#include "KindWrapper.h"
#include "base/GeometryRecords.h"
#include "document/BkgrObj.h"

#include <algorithm>
#include <vector>

using namespace bridge;
using ngxcore::Low32;

void IBkgrObjIOS::Initialize(ngxcore::INxObj* object) {
    INxObjIOS::Initialize(object);
    pBkgrObj = KindOf<ngxcore::IBkgrObj>(getObject());
}

void IBkgrObjIOS::getProperty(BackgroundPropertyIOS& p) {
    if (!pBkgrObj) return;
    // Missing parts are created because the code below dereferences them. Existing ones are filled
    // in place, so other holders of the same shared pointers see the new values.
    if (!p.drawProperty) p.drawProperty = std::make_shared<DrawPropertyIOS>();
    if (!p.userPatternProperty) p.userPatternProperty = std::make_shared<UserPatternPropertyIOS>();
    UserPatternPropertyIOS& up = *p.userPatternProperty;
    if (!up.fontProperty) up.fontProperty = std::make_shared<FontPropertyIOS>();

    ngxcore::_BackgroundProperty r;
    pBkgrObj->GetProperties(r);
    const uint32_t reported = r.userPatternProperty.imageSize;
    if (reported != 0) {
        // The engine is told the buffer's size, so an image that grew since
        // the first answer is cut rather than written past the buffer.
        std::vector<uint8_t> buffer(reported);
        ngxcore::_BackgroundProperty withBytes;
        withBytes.userPatternProperty.pImageData = buffer.data();
        withBytes.userPatternProperty.imageSize = reported;
        pBkgrObj->GetProperties(withBytes);
        // If the first answer said 100 bytes and the second says 80, the buffer shrinks to 80; if
        // the second says 120, it stays at 100.
        const size_t copied = std::min<size_t>(withBytes.userPatternProperty.imageSize, buffer.size());
        buffer.resize(copied);
        up.pImageData = std::make_shared<std::vector<uint8_t>>(std::move(buffer));
        // The second answer replaces the first, so the settings come from the same call as the
        // bytes. The pointer was only lent for that call and is cleared from the record.
        r = std::move(withBytes);
        r.userPatternProperty.pImageData = nullptr;
    }

    INxObjIOS::fromCoreDrawProperty(r.drawProperty, *p.drawProperty);
    const ngxcore::_UserPatternProperty& u = r.userPatternProperty;
    up.text = FromEngineString(u.text);
    up.imageName = FromEngineString(u.imageName);
    up.imageSize = u.imageSize;
    up.patternAngle = u.patternAngle;
    up.colorDepth = u.colorDepth;
    up.columnSpace = u.columnSpace;
    up.lineSpace = u.lineSpace;
    up.offset = u.offset;
    up.charSpace = u.charSpace;
    up.vertical = u.vertical;
    up.seamless = u.seamless;
    up.watermark = u.watermark;
    // The text's font record, but a background's own effect rule.
    up.fontProperty->readFrom(u.fontProperty);
    // Must follow readFrom, which keeps the value's earlier effect when the engine's is unknown.
    // An engine effect of 9 would leave that old effect standing; here it becomes 0.
    up.fontProperty->effect = convertEffectFromCore(u.fontProperty.effect);
}

void IBkgrObjIOS::setProperty(const BackgroundPropertyIOS& p) {
    if (!pBkgrObj) return;
    ngxcore::_BackgroundProperty r;
    // A part missing from p is not skipped by the engine call: its default-constructed record is
    // sent.
    if (p.drawProperty) r.drawProperty = INxObjIOS::toCoreDrawProperty(*p.drawProperty);
    if (p.userPatternProperty) {
        const UserPatternPropertyIOS& up = *p.userPatternProperty;
        ngxcore::_UserPatternProperty& u = r.userPatternProperty;
        if (up.fontProperty) {
            up.fontProperty->writeTo(u.fontProperty);
            // Set after writeTo so that the background's rule decides: 7 goes out as 7, while 8
            // goes out as 0.
            u.fontProperty.effect = static_cast<int32_t>(convertEffectToCore(up.fontProperty->effect));
        }
        u.text = ToEngineString(up.text);
        u.imageName = ToEngineString(up.imageName);
        // The count sent is taken from the buffer, not from up.imageSize. A missing, empty or too
        // large buffer goes out as no image, because the record counts bytes in 32 bits.
        if (up.pImageData && !up.pImageData->empty() && up.pImageData->size() <= UINT32_MAX) {
            u.pImageData = up.pImageData->data();
            u.imageSize = static_cast<uint32_t>(up.pImageData->size());
        } else {
            u.pImageData = nullptr;
            u.imageSize = 0;
        }
        u.patternAngle = Low32(up.patternAngle);
        u.colorDepth = Low32(up.colorDepth);
        u.columnSpace = Low32(up.columnSpace);
        u.lineSpace = Low32(up.lineSpace);
        u.offset = Low32(up.offset);
        u.charSpace = Low32(up.charSpace);
        u.vertical = up.vertical;
        u.seamless = up.seamless;
        u.watermark = up.watermark;
    }
    pBkgrObj->SetProperties(r);
}
