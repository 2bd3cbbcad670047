#pragma once
// Turns the public print settings of a device into what the common print
// library takes: one option record, a model and a port. A short-lived value,
// made and queried on the caller's thread.
#include <memory>
#include <optional>

#include "SDKInterface/QSIDeviceCore.h"
#include "SDKInterface/QSIPrintSettings.h"
#include "common/Model.h"
#include "common/PrinterSpec.h"
#include "common/RasterPrintOption.h"

namespace qsm {

namespace PrintSettingsToOldCommon_inner {
// An enumerated category: its number wins over its name; neither gives the
// element's _Undefined.
template <class Element>
typename Element::Number load_setting_function(const qsi::PrintSettings& settings,
                                               zd::element_set::PrintSettings::Number category);
template <class T>
std::optional<T> get(const qsi::PrintSettings& settings, zd::element_set::PrintSettings::Number category);
}  // namespace PrintSettingsToOldCommon_inner

class PrintSettingsToOldCommon {
public:
    PrintSettingsToOldCommon(std::shared_ptr<qsi::Device> device, const qsi::PrintSettings& settings);
    explicit PrintSettingsToOldCommon(std::shared_ptr<qsi::Device> device);

    RasterPrintOption convert() const;
    Model model() const;
    Port port() const;

    std::uint16_t paper_id() const;
    std::int32_t orientation() const;
    std::int32_t halftone() const;
    bool is_endcut() const;
    bool is_autocut() const;
    std::uint16_t auto_cut_page() const;
    bool is_specialtape() const;
    bool is_half() const;
    bool mode9() const;
    std::int32_t print_quality() const;
    std::int32_t numberofcopies() const;
    bool bidirectional() const;
    bool trim_tape_after_data() const;
    bool raw_mode() const;

private:
    std::shared_ptr<qsi::Device> device;
    qsi::PrintSettings settings;
};

}  // namespace qsm
