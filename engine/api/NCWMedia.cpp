/*
 * Holds the facts about each medium in one constant table and finds a medium by printer series and
 * media id. The table is indexed by case position, so its rows must stand in the same order as the
 * cases of NCWMedia: 50 HV rows, then 25 NX, then 5 XU. Lookup goes the other way, walking the
 * cases and comparing each one's row with the wanted pair. HV ids without a row can be passed on
 * to the UnsupportedMedia list when the caller asks for it.
 */
#include "NCWMedia.h"

#include "UnsupportedMedia.h"

namespace {

using T = NCWPrinterType;

// The inch names are display texts and kept as they have always been shown,
// including the few whose sizes read in the other order.
const NCWMedia::Data kMedia[NCWMedia::kCaseCount] = {
    {257, "12mm", "0.47\"", false, false, 1, T::HV},
    {258, "29mm", "1.1\"", false, false, 1, T::HV},
    {264, "38mm", "1.4\"", false, false, 1, T::HV},
    {262, "50mm", "1.9\"", false, false, 1, T::HV},
    {261, "54mm", "2.1\"", false, false, 1, T::HV},
    {259, "62mm", "2.4\"", false, false, 1, T::HV},
    {260, "102mm", "4\"", false, false, 1, T::HV},
    {265, "103mm", "4.07\"", false, false, 1, T::HV},
    {269, "17mm x 54mm", "0.66\" x 2.1\"", true, false, 1, T::HV},
    {270, "17mm x 87mm", "0.66\" x 3.4\"", true, false, 1, T::HV},
    {370, "23mm x 23mm", "0.9\" x 0.9\"", true, false, 1, T::HV},
    {358, "29mm x 42mm", "1.1\" x 1.6\"", true, false, 1, T::HV},
    {271, "29mm x 90mm", "1.1\" x 3.5\"", true, false, 1, T::HV},
    {272, "38mm x 90mm", "1.4\" x 3.5\"", true, false, 1, T::HV},
    {367, "39mm x 48mm", "1.5\" x 1.8\"", true, false, 1, T::HV},
    {374, "52mm x 29mm", "2\" x 1.1\"", true, false, 1, T::HV},
    {382, "54mm x 29mm", "2.1\" x 1.1\"", true, false, 1, T::HV},
    {383, "60mm x 86mm", "2.3\" x 3.4\"", true, false, 1, T::HV},
    {274, "62mm x 29mm", "1.1\" x 2.4\"", true, false, 1, T::HV},
    {275, "62mm x 100mm", "2.4\" x 3.9\"", true, false, 1, T::HV},
    {365, "102mm x 51mm", "1.9\" x 4\"", true, false, 1, T::HV},
    {366, "102mm x 152mm", "4\" x 6\"", true, false, 1, T::HV},
    {385, "103mm x 164mm", "4.07\" x 6.4\"", true, false, 1, T::HV},
    {362, "12mm Dia", "0.47\" Dia", true, true, 1, T::HV},
    {363, "24mm Dia", "0.94\" Dia", true, true, 1, T::HV},
    {273, "58mm Dia", "2.2\" Dia", true, true, 1, T::HV},
    {277, "12mm x 2", "0.47\" x 2", false, false, 2, T::HV},
    {278, "29mm x 2", "1.1\" x 2", false, false, 2, T::HV},
    {296, "38mm x 2", "1.4\" x 2", false, false, 2, T::HV},
    {282, "50mm x 2", "1.9\" x 2", false, false, 2, T::HV},
    {281, "54mm x 2", "2.1\" x 2", false, false, 2, T::HV},
    {279, "62mm x 2", "2.4\" x 2", false, false, 2, T::HV},
    {280, "102mm x 2", "4\" x 2", false, false, 2, T::HV},
    {297, "103mm x 2", "4.07\" x 2", false, false, 2, T::HV},
    {283, "12mm x 3", "0.47\" x 3", false, false, 3, T::HV},
    {284, "29mm x 3", "1.1\" x 3", false, false, 3, T::HV},
    {300, "38mm x 3", "1.4\" x 3", false, false, 3, T::HV},
    {288, "50mm x 3", "1.9\" x 3", false, false, 3, T::HV},
    {287, "54mm x 3", "2.1\" x 3", false, false, 3, T::HV},
    {285, "62mm x 3", "2.4\" x 3", false, false, 3, T::HV},
    {286, "102mm x 3", "4\" x 3", false, false, 3, T::HV},
    {301, "103mm x 3", "4.07\" x 3", false, false, 3, T::HV},
    {289, "12mm x 4", "0.47\" x 4", false, false, 4, T::HV},
    {290, "29mm x 4", "1.1\" x 4", false, false, 4, T::HV},
    {304, "38mm x 4", "1.4\" x 4", false, false, 4, T::HV},
    {294, "50mm x 4", "1.9\" x 4", false, false, 4, T::HV},
    {293, "54mm x 4", "2.1\" x 4", false, false, 4, T::HV},
    {291, "62mm x 4", "2.4\" x 4", false, false, 4, T::HV},
    {292, "102mm x 4", "4\" x 4", false, false, 4, T::HV},
    {305, "103mm x 4", "4.07\" x 4", false, false, 4, T::HV},
    {263, "3.5mm", "0.13\"", false, false, 1, T::NX},
    {257, "6mm", "0.23\"", false, false, 1, T::NX},
    {258, "9mm", "0.35\"", false, false, 1, T::NX},
    {259, "12mm", "0.47\"", false, false, 1, T::NX},
    {260, "18mm", "0.70\"", false, false, 1, T::NX},
    {261, "24mm", "0.94\"", false, false, 1, T::NX},
    {262, "36mm", "1.4\"", false, false, 1, T::NX},
    {415, "HS 5.8mm", "HS 0.23\"", false, false, 1, T::NX},
    {416, "HS 8.8mm", "HS 0.34\"", false, false, 1, T::NX},
    {417, "HS 11.7mm", "HS 0.46\"", false, false, 1, T::NX},
    {418, "HS 17.7mm", "HS 0.69\"", false, false, 1, T::NX},
    {419, "HS 23.6mm", "HS 0.93\"", false, false, 1, T::NX},
    {447, "FL 21mm x 45mm", "FL 0.82\" x 1.77\"", true, false, 1, T::NX},
    {279, "12mm x 2", "0.47\" x 2", false, false, 2, T::NX},
    {280, "18mm x 2", "0.70\" x 2", false, false, 2, T::NX},
    {281, "24mm x 2", "0.94\" x 2", false, false, 2, T::NX},
    {282, "36mm x 2", "1.4\" x 2", false, false, 2, T::NX},
    {285, "12mm x 3", "0.47\" x 3", false, false, 3, T::NX},
    {286, "18mm x 3", "0.70\" x 3", false, false, 3, T::NX},
    {287, "24mm x 3", "0.94\" x 3", false, false, 3, T::NX},
    {288, "36mm x 3", "1.4\" x 3", false, false, 3, T::NX},
    {291, "12mm x 4", "0.47\" x 4", false, false, 4, T::NX},
    {292, "18mm x 4", "0.70\" x 4", false, false, 4, T::NX},
    {293, "24mm x 4", "0.94\" x 4", false, false, 4, T::NX},
    {294, "36mm x 4", "1.4\" x 4", false, false, 4, T::NX},
    {262, "9mm", "3/8\"", false, false, 1, T::XU},
    {263, "12mm", "1/2\"", false, false, 1, T::XU},
    {264, "19mm", "3/4\"", false, false, 1, T::XU},
    {265, "25mm", "1\"", false, false, 1, T::XU},
    {266, "50mm", "~2\"(1.97\")", false, false, 1, T::XU},
};

}  // namespace

// The position is used as the index with no search, so a row added or moved without the same
// change to the enum gives every later case in between the wrong id, name and series. For example,
// NX_3_5mm is position 50 and must meet the row with id 263. The reference points into the
// constant table and stays valid for the whole run.
const NCWMedia::Data& NCWMedia::data() const { return kMedia[position()]; }

// Both parts of the key are needed: id 262 is the 50mm roll for HV, 36mm for NX and 9mm for XU. An
// id that belongs only to another series is not found, so 447 with HV gives no medium unless the
// mapping knows it.
std::optional<NCWMedia> NCWMedia::init(NCWPrinterType printerType, int64_t mediaID, bool mapUnsportedMedia) {
    // No id occurs twice within one series, so the first match is the only one. A new row has to
    // keep this, or the later of two equal rows could not be reached from its id.
    for (NCWMedia m : values())
        if (m.printerType() == printerType && m.mediaID() == mediaID) return m;
    if (!mapUnsportedMedia || !(printerType == NCWPrinterType::HV)) return std::nullopt;
    // The medium returned here reports its own mediaID, which need not be the one asked for, so a
    // caller that must keep the original id has to store it separately.
    for (UnsupportedMedia u : UnsupportedMedia::values())
        if (u.mediaID() == mediaID) return u.supportedMedia();
    // An HV id in neither list gives an empty result, so callers need to test it before use.
    return std::nullopt;
}
