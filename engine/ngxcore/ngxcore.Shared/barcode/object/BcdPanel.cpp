/*
 * Carries the panel's parameter sets through profile, archive and protocol checks. Enable flags
 * decide which symbology sets take part in a call, while the common barcode set is loaded without
 * a flag and has no save call here. Loading ends with a check that the chosen protocol is still
 * offered.
 */
#include "barcode/object/BcdPanel.h"

#include "barcode/linear/BcdBarcode.h"

namespace ngxcore {

void CBcdPanel::SaveProfile() {
    if (pdf417Enabled) pdf417Data.SaveProfile();
    if (qrEnabled) {
        qrcodeData.SaveProfile();
        dataMatrixData.SaveProfile();
    }
    if (aztecEnabled) aztecCodeData.SaveProfile();
    if (rssEnabled) databarData.SaveProfile();
    if (gs1CompositeEnabled) gs1CompositeData.SaveProfile();
    if (maxicodeEnabled) maxiCodeData.SaveProfile();
}

void CBcdPanel::LoadProfile() {
    barcodeData.LoadProfile();
    if (pdf417Enabled) pdf417Data.LoadProfile();
    if (qrEnabled) {
        qrcodeData.LoadProfile();
        dataMatrixData.LoadProfile();
    }
    if (aztecEnabled) aztecCodeData.LoadProfile();
    if (rssEnabled) databarData.LoadProfile();
    if (gs1CompositeEnabled) gs1CompositeData.LoadProfile();
    if (maxicodeEnabled) maxiCodeData.LoadProfile();
    CNxPanel::LoadProfile();
    // Must follow the loading of the common set, because it judges and may replace the protocol
    // just loaded.
    CheckFlag();
    textAsciiOnly = true;
}

// No flag is written here, so an archive has to be read with the same flags it was written with,
// or the sets shift against each other.
void CBcdPanel::Serialize(NxArchive& archive) {
    CNxPanel::Serialize(archive);
    if (pdf417Enabled) pdf417Data.Serialize(archive);
    if (qrEnabled) qrcodeData.Serialize(archive, 2);
    if (aztecEnabled) aztecCodeData.Serialize(archive, 1);
}

void CBcdPanel::SetFlag() {
    rssEnabled = gs1CompositeEnabled = maxicodeEnabled = qrEnabled = aztecEnabled = imbEnabled =
        pdf417Enabled = newpostEnabled = true;
}

bool CBcdPanel::CheckProtocol(unsigned protocol) const {
    switch (protocol) {
        case kProtoRss:
            return rssEnabled;
        case kProtoImb:
            return imbEnabled;
        case kProtoNewpost:
            return newpostEnabled;
        case kProtoPdf417:
            return pdf417Enabled;
        case kProtoQrcode:
        case kProtoDataMatrix:
            // One flag answers for both QR Code and Data Matrix, as in the profile methods.
            return qrEnabled;
        case kProtoMaxicode:
            return maxicodeEnabled;
        case kProtoGs1Composite:
            return gs1CompositeEnabled;
        case kProtoAztec:
            return aztecEnabled;
        default:
            return Bcd_CheckProtocol(int(protocol)) != 0;
    }
}

void CBcdPanel::CheckFlag() {
    if (!CheckProtocol(unsigned(barcodeData.protocol))) {
        // Only the height outlives the reset; the protocol falls back to 0, CODE39 in the name
        // table.
        const int32_t height = barcodeData.height;
        barcodeData.SetDefault();
        barcodeData.height = height;
    }
}

void CBcdPanel::GetBcdFontName(std::u16string& first, std::u16string& second) {
    first = u"Tvocrb.fon";
    second = u"Tvocbrt0.ttf";
}

}  // namespace ngxcore
