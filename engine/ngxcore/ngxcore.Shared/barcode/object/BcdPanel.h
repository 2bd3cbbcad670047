#pragma once
// The panel of barcodes: the parameter sets every new barcode copies, the
// symbologies offered and the names of the two barcode font files.
#include <string>

#include "barcode/object/BcdParams.h"
#include "objects/NxPanel.h"

namespace ngxcore {

class CBcdPanel : public CNxPanel {
public:
    CBcdPanel() = default;
    ~CBcdPanel() override = default;

    void SaveProfile() override;
    void LoadProfile() override;
    void Serialize(NxArchive& archive) override;

    void SetFlag();
    bool CheckQR() {
        qrEnabled = true;
        return true;
    }
    void CheckPDF() { pdf417Enabled = qrEnabled; }
    bool CheckProtocol(unsigned protocol) const;
    void CheckFlag();
    void AddBcdFont() {}
    void RemoveBcdFont() {}
    static void GetBcdFontName(std::u16string& first, std::u16string& second);

    bool textAsciiOnly = true;
    bool rssEnabled = true;
    bool gs1CompositeEnabled = true;
    bool maxicodeEnabled = true;
    bool qrEnabled = true;
    bool aztecEnabled = true;
    bool imbEnabled = true;
    bool pdf417Enabled = true;
    bool newpostEnabled = true;
    CBcdData barcodeData;
    CBcdPdf417Data pdf417Data;
    CBcdQrcodeData qrcodeData;
    CBcdAztecCodeData aztecCodeData;
    CBcdDataMatrixData dataMatrixData;
    CBcdRssData databarData;
    CBcdGs1CompositeData gs1CompositeData;
    CBcdMaxicodeData maxiCodeData;
};

}  // namespace ngxcore
