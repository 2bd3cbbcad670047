#pragma once
// The printer models documents can be made for. The ids are those under which
// the shipped printer descriptions list the same models, so they never change.
#include "Enumerable.h"
#include "NCWPrinterType.h"

#include <string>
#include <vector>

class NCWMedia;

class NCWPrinter : public EnumerableCase<NCWPrinter, 19> {
public:
    enum Case : int {
        HV_310N,
        HV_420W,
        HV_440NW,
        HV_600,
        HV_620W,
        HV_640NWB,
        HV_2100,
        HV_2120NWB,
        HV_2140NWB,
        NX_R250W,
        NX_S140W,
        NX_S180TKW,
        NX_S160W,
        NX_T410W,
        NX_R270W,
        NX_R290NW,
        NX_R210BT,
        NX_R230BT,
        XU_300W
    };
    struct Data {
        int64_t printerId;
        const char* modelName;
        NCWPrinterType type;
    };

    constexpr NCWPrinter(Case c) : EnumerableCase(c) {}

    static std::optional<NCWPrinter> init(int64_t printerID);
    // A bare model name gains the maker's word in front; names compare as
    // canonically equivalent Unicode text, case included.
    static std::optional<NCWPrinter> init(const std::string& modelName);

    const Data& data() const;
    int64_t printerId() const { return data().printerId; }
    std::string modelName() const { return data().modelName; }
    NCWPrinterType printerType() const { return data().type; }
    constexpr Case value() const { return static_cast<Case>(position()); }
    // The media the engine offers for the model, through a passing document.
    std::vector<NCWMedia> mediaList() const;
};
