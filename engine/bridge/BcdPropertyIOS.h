#pragma once
// A barcode's whole property record: data, protocol and every settings
// record, all eight carried whatever the protocol. The sub-values are shared:
// each read replaces them with new ones.
#include "BarcodeDataIOS.h"
#include "BarcodeSymbologyDataIOS.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct BcdPropertyIOS {
    std::optional<std::string> data;
    int64_t protocol = 0;
    std::shared_ptr<BarcodeDataIOS> barcodeData;
    std::shared_ptr<Pdf417DataIOS> pdf417Data;
    std::shared_ptr<QRCodeDataIOS> qrcodeData;
    std::shared_ptr<AztecCodeDataIOS> aztecCodeData;
    std::shared_ptr<DataMatrixDataIOS> dataMatrixData;
    std::shared_ptr<DatabarDataIOS> databarData;
    std::shared_ptr<GS1CompositeDataIOS> gS1CompositeData;
    std::shared_ptr<MaxiCodeDataIOS> maxiCodeData;
};
