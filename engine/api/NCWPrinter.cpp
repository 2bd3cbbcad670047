/*
 * Keeps the table of printer models and finds a model by id or by name. Both searches walk the
 * cases in order and give no value when nothing matches. NCWPaper::media() depends on the name
 * search to learn the current printer's series.
 */
#include "NCWPrinter.h"

#include "base/StringU16.h"
#include "base/TextEncoding.h"

namespace {

using T = NCWPrinterType;

// Rows must stand in the order of NCWPrinter::Case, because data() uses the case's position as the
// index. A row out of place would give a model another one's id, name and series.
const NCWPrinter::Data kPrinters[NCWPrinter::kCaseCount] = {
    {0x4B34, "Tavimo HV-310N", T::HV},     {0x4C34, "Tavimo HV-420W", T::HV},
    {0x4D34, "Tavimo HV-440NW", T::HV},    {0x4E34, "Tavimo HV-600", T::HV},
    {0x5034, "Tavimo HV-620W", T::HV},     {0x5134, "Tavimo HV-640NWB", T::HV},
    {0x5234, "Tavimo HV-2100", T::HV},     {0x5334, "Tavimo HV-2120NWB", T::HV},
    {0x5434, "Tavimo HV-2140NWB", T::HV},  {0x6130, "Tavimo NX-R250W", T::NX},
    {0x6230, "Tavimo NX-S140W", T::NX},    {0x6330, "Tavimo NX-S180TKW", T::NX},
    {0x6430, "Tavimo NX-S160W", T::NX},    {0x6530, "Tavimo NX-T410W", T::NX},
    {0x6730, "Tavimo NX-R270W", T::NX},    {0x6930, "Tavimo NX-R290NW", T::NX},
    {0x6A30, "Tavimo NX-R210BT", T::NX},   {0x6B30, "Tavimo NX-R230BT", T::NX},
    {0x3542, "Tavimo XU-300W", T::XU},
};

}  // namespace

const NCWPrinter::Data& NCWPrinter::data() const { return kPrinters[position()]; }

std::optional<NCWPrinter> NCWPrinter::init(int64_t printerID) {
    for (NCWPrinter p : values())
        if (p.printerId() == printerID) return p;
    return std::nullopt;
}

std::optional<NCWPrinter> NCWPrinter::init(const std::string& modelName) {
    const std::string full = modelName.find("Tavimo") == std::string::npos ? "Tavimo " + modelName : modelName;
    // Text past a zero byte would vanish in the UTF-16 form and make a
    // different name look equal.
    if (full.find('\0') != std::string::npos) return std::nullopt;
    // Both sides are normalized, so an accented letter matches whether it is stored as one
    // character or as a letter with a combining mark.
    const std::u16string wanted = ngxcore::strNormalize(ngxcore::u8ToU16string(full.c_str()));
    for (NCWPrinter p : values())
        if (ngxcore::strNormalize(ngxcore::u8ToU16string(p.data().modelName)) == wanted) return p;
    return std::nullopt;
}
