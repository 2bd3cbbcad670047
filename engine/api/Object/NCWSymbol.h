#pragma once
// One character of a symbol font, chosen by font name and index, with a
// preview. The setters write the record only: no refresh, no modified flag.
#include "ISymbolObjIOS.h"
#include "NCWObject.h"
#include "NCWRasterImage.h"
#include "ObjectPreview.h"
#include "SymbolPropertyIOS.h"

#include <optional>

class NCWSymbol : public NCWObject {
public:
    NCWSymbol(std::shared_ptr<ISymbolObjIOS> iSymbolObj, std::shared_ptr<INgxIOS> iNgx);
    std::string className() const override { return "TVNGXWrapperMac.NCWSymbol"; }
    const std::shared_ptr<ISymbolObjIOS>& iSymbolObj() const { return iSymbolObj_; }
    const SymbolPropertyIOS& symbolProperty() const { return symbolProperty_; }

    const std::string& fontName() const { return symbolProperty_.fontName; }
    // Only a symbol font the document lists (canonically equal) is taken.
    void setFontName(const std::string& name);
    int64_t index() const { return symbolProperty_.index; }
    // A negative index is refused.
    void setIndex(int64_t index);

    std::optional<NCWRasterImage> getImage(const DSize& size, const NCWPreviewColor& color = {});

    void updateProperties() override;

private:
    std::shared_ptr<ISymbolObjIOS> iSymbolObj_;
    SymbolPropertyIOS symbolProperty_;
};
