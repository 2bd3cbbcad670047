#pragma once
// The wrapper of a page's background, read and written as one record.
#include "BackgroundPropertyIOS.h"
#include "INxObjIOS.h"

namespace ngxcore {
class IBkgrObj;
}

class IBkgrObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    ngxcore::IBkgrObj* getBkgrObj() const { return pBkgrObj; }

    // Fills the records in place; the image bytes are replaced only when the
    // background holds an image.
    void getProperty(BackgroundPropertyIOS& property);
    void setProperty(const BackgroundPropertyIOS& property);

    // A background knows effects 1 to 7 only; any other is none (0).
    static int64_t convertEffectFromCore(int64_t effect) { return effect >= 1 && effect <= 7 ? effect : 0; }
    static int64_t convertEffectToCore(int64_t effect) { return convertEffectFromCore(effect); }

private:
    ngxcore::IBkgrObj* pBkgrObj = nullptr;
};
