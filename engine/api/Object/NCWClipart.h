#pragma once
// One picture of the engine's clip-art catalogue, chosen by category and
// index, with the catalogue's categories and a preview. Unlike the symbol,
// both setters refresh and so mark the document modified.
#include "ClipArtPropertyIOS.h"
#include "IClipartObjIOS.h"
#include "NCWObject.h"
#include "NCWRasterImage.h"
#include "ObjectPreview.h"

#include <optional>
#include <vector>

class NCWClipart : public NCWObject {
public:
    NCWClipart(std::shared_ptr<IClipartObjIOS> iClipartObj, std::shared_ptr<INgxIOS> iNgx);
    std::string className() const override { return "TVNGXWrapperMac.NCWClipart"; }
    const std::shared_ptr<IClipartObjIOS>& iClipartObj() const { return iClipartObj_; }
    const ClipArtPropertyIOS& clipartProperty() const { return clipartProperty_; }

    const std::string& category() const { return clipartProperty_.categoryName; }
    // Another category starts at its first picture; the current one changes
    // nothing.
    void setCategory(const std::string& name);
    int64_t index() const { return clipartProperty_.index; }
    // A negative index is refused.
    void setIndex(int64_t index);
    std::vector<std::string> categoryList();
    // None for a category the catalogue does not list.
    std::optional<int64_t> maxIndex(const std::string& category);

    std::optional<NCWRasterImage> getImage(const DSize& size, const NCWPreviewColor& color = {});

    void updateProperties() override;

private:
    std::shared_ptr<IClipartObjIOS> iClipartObj_;
    ClipArtPropertyIOS clipartProperty_;
};
