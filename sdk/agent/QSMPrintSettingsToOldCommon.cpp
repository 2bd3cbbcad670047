#include "agent/QSMPrintSettingsToOldCommon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace qsm {

namespace PrintSettingsToOldCommon_inner {

namespace {
// A stored number as the integer the settings mean. Values beyond 32 bits
// (and NaN) would make the cast undefined, so they are held at the edge or
// dropped before it.
std::optional<std::int32_t> truncated(double v) {
    if (std::isnan(v)) return std::nullopt;
    v = std::trunc(v);
    if (v <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (v >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}
}  // namespace

template <class Element>
typename Element::Number load_setting_function(const qsi::PrintSettings& settings,
                                               zd::element_set::PrintSettings::Number category) {
    if (auto v = settings.getValue(category)) {
        // A number outside the element reads as _Undefined, like a name that
        // the element does not know.
        auto n = truncated(*v);
        auto undefined = Element::convertToNumber(nullptr);
        if (!n || *n < 0 || *n >= static_cast<std::int32_t>(undefined)) return undefined;
        return static_cast<typename Element::Number>(*n);
    }
    if (auto s = settings.getString(category)) return Element::convertToNumber(s->c_str());
    return Element::convertToNumber(nullptr);
}

template <>
std::optional<bool> get<bool>(const qsi::PrintSettings& settings, zd::element_set::PrintSettings::Number category) {
    if (auto v = settings.getValue(category)) return *v != 0.0;
    return std::nullopt;
}

template <>
std::optional<std::int32_t> get<std::int32_t>(const qsi::PrintSettings& settings,
                                              zd::element_set::PrintSettings::Number category) {
    if (auto v = settings.getValue(category)) return truncated(*v);
    return std::nullopt;
}

}  // namespace PrintSettingsToOldCommon_inner

namespace {
using Cat = zd::element_set::PrintSettings::Number;
using namespace PrintSettingsToOldCommon_inner;

// Media ids of the common library's media lists, by MediaSize number.
constexpr std::array<std::uint16_t, 37> kMediaIds{18, 19, 20, 11, 21, 22, 12, 13, 14, 15, 16, 40, 49,
                                                  1,  2,  3,  4,  5,  6,  7,  8,  39, 17, 9,  10, 41,
                                                  48, 50, 55, 56, 57, 23, 24, 25, 26, 27, 1};

zd::element::PrintPolicyOfProcessingPrintData::Number policy(const qsi::PrintSettings& s) {
    return load_setting_function<zd::element::PrintPolicyOfProcessingPrintData>(
        s, Cat::PrintPolicyOfProcessingPrintData);
}
}  // namespace

PrintSettingsToOldCommon::PrintSettingsToOldCommon(std::shared_ptr<qsi::Device> d, const qsi::PrintSettings& s)
    : device(std::move(d)), settings(s) {}

PrintSettingsToOldCommon::PrintSettingsToOldCommon(std::shared_ptr<qsi::Device> d)
    : device(std::move(d)),
      settings(qsi::PrintSettings::generateDefault(device ? device->modelName()
                                                          : zd::element::ModelName::_Undefined)) {}

std::uint16_t PrintSettingsToOldCommon::paper_id() const {
    return kMediaIds[load_setting_function<zd::element::MediaSize>(settings, Cat::MediaSize)];
}
std::int32_t PrintSettingsToOldCommon::orientation() const {
    return load_setting_function<zd::element::ImageOrientation>(settings, Cat::ImageOrientation) ==
                   zd::element::ImageOrientation::Landscape
               ? 2
               : 1;
}
std::int32_t PrintSettingsToOldCommon::halftone() const {
    switch (load_setting_function<zd::element::ImageHalftone>(settings, Cat::ImageHalftone)) {
    case zd::element::ImageHalftone::Binary: return 1;
    case zd::element::ImageHalftone::Dither: return 2;
    default: return 3;
    }
}
bool PrintSettingsToOldCommon::is_endcut() const { return get<bool>(settings, Cat::PrintAutoCutLast).value_or(false); }
bool PrintSettingsToOldCommon::is_autocut() const {
    return get<bool>(settings, Cat::PrintAutoCutEvery).value_or(false);
}
// A cycle past 16 bits is held at the longest the option counts: wrapped, 65537
// would cut after every label.
std::uint16_t PrintSettingsToOldCommon::auto_cut_page() const {
    const std::int32_t cycle = get<std::int32_t>(settings, Cat::PrintAutoCutEveryCyclePerPage).value_or(1);
    return static_cast<std::uint16_t>(std::clamp<std::int32_t>(cycle, 0, 0xFFFF));
}
bool PrintSettingsToOldCommon::is_specialtape() const {
    return get<bool>(settings, Cat::PrintAutoCutDisableForSpecialTape).value_or(false);
}
bool PrintSettingsToOldCommon::is_half() const { return get<bool>(settings, Cat::PrintAutoHalfCut).value_or(false); }
bool PrintSettingsToOldCommon::mode9() const {
    return policy(settings) != zd::element::PrintPolicyOfProcessingPrintData::RealTimePrint;
}
bool PrintSettingsToOldCommon::raw_mode() const {
    return policy(settings) == zd::element::PrintPolicyOfProcessingPrintData::RealTimePrint;
}
std::int32_t PrintSettingsToOldCommon::print_quality() const {
    auto q = load_setting_function<zd::element::PrintQuality>(settings, Cat::PrintQuality);
    return q == zd::element::PrintQuality::_Undefined ? 2 : static_cast<std::int32_t>(q) + 1;
}
std::int32_t PrintSettingsToOldCommon::numberofcopies() const {
    return get<std::int32_t>(settings, Cat::PrintCopies).value_or(1);
}
bool PrintSettingsToOldCommon::bidirectional() const {
    return get<bool>(settings, Cat::PrintBidirectionalCommunication).value_or(true);
}
bool PrintSettingsToOldCommon::trim_tape_after_data() const {
    return get<bool>(settings, Cat::ImageTrimBlankDataFromTail).value_or(false);
}

RasterPrintOption PrintSettingsToOldCommon::convert() const {
    RasterPrintOption o;
    o.paper_id = paper_id();
    o.orientation = orientation();
    o.scalemode = 2;
    o.halftone = halftone();
    o.half_threshold = 128;
    o.halign = 1;
    o.valign = 1;
    o.top_margin = 0;
    o.left_margin = 0;
    o.scale = 1.0;
    o.is_mirror = false;
    o.is_rotate180 = false;
    o.is_endcut = is_endcut();
    o.is_autocut = is_autocut();
    o.auto_cut_page = auto_cut_page();
    o.is_specialtape = is_specialtape();
    o.is_half = is_half();
    o.density = 5;
    o.speed = 0;
    o.is_dashLine = false;
    o.is_peel = false;
    o.is_carbon = false;
    o.mode9 = mode9();
    o.is_cutmark = false;
    o.label_margin = 0;
    o.is_label_endcut = false;
    o.print_quality = print_quality();
    o.roll_case_mode = 1;
    o.paper_position = 1;
    o.fy_feed = 1;
    o.check_print_end = 3;
    o.custompaper_path.clear();
    o.custom_width = 0;
    o.custom_length = 0;
    o.custom_feed = 0;
    o.is_aes = false;
    o.aes_strkey.clear();
    o.aes_striv.clear();
    o.numberofcopies = numberofcopies();
    o.bidirectional = bidirectional();
    o.save_file.clear();
    o.overwrite = true;
    o.paper = Paper();
    o.trim_tape_after_data = trim_tape_after_data();
    o.raw_mode = raw_mode();
    o.fy_paper_kind = 2;
    return o;
}

Model PrintSettingsToOldCommon::model() const {
    switch (device ? device->modelName() : zd::element::ModelName::_Undefined) {
    case zd::element::ModelName::NX_R230BT: return MODEL_NX_R230BT;
    case zd::element::ModelName::HV_2100: return MODEL_HV_2100;
    case zd::element::ModelName::HV_2120NWB: return MODEL_HV_2120NWB;
    default: return MODEL_HV_620W;
    }
}

Port PrintSettingsToOldCommon::port() const {
    switch (device ? device->interface() : zd::element::ModelInterface::_Undefined) {
    case zd::element::ModelInterface::USB: return PORT_USB;
    case zd::element::ModelInterface::Bluetooth: return PORT_BLUETOOTH;
    default: return PORT_NET;
    }
}

}  // namespace qsm
