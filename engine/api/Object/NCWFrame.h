#pragma once
// A decorative frame drawn from the engine's frame designs, with a preview
// of its design. The setters write the record only: no refresh, no modified
// flag.
#include "FramePropertyIOS.h"
#include "IFrameObjIOS.h"
#include "NCWObject.h"
#include "NCWRasterImage.h"
#include "NCWShapeEnums.h"
#include "ObjectPreview.h"

#include <optional>

class NCWFrame : public NCWObject {
public:
    NCWFrame(std::shared_ptr<IFrameObjIOS> iFrameObj, std::shared_ptr<INgxIOS> iNgx);
    std::string className() const override { return "TVNGXWrapperMac.NCWFrame"; }
    const std::shared_ptr<IFrameObjIOS>& iFrameObj() const { return iFrameObj_; }
    const FramePropertyIOS& frameProperty() const { return frameProperty_; }
    // Logical units a preview pixel stands for.
    double imageScale = 4.0;

    NCWFrameCategory category() const { return NCWFrameCategory::fromEngine(frameProperty_.nCategory); }
    void setCategory(NCWFrameCategory category);
    int64_t style() const { return frameProperty_.nStyle; }
    void setStyle(int64_t style);
    bool stretchCenterOnly() const { return frameProperty_.bStretchCenterOnly; }
    void setStretchCenterOnly(bool on);

    // The record's design drawn inside a margin of imageMargin pixels.
    std::optional<NCWRasterImage> getImage(const DSize& size, const NCWPreviewColor& color = {});

    void updateProperties() override;

private:
    void write();

    std::shared_ptr<IFrameObjIOS> iFrameObj_;
    FramePropertyIOS frameProperty_;
};
