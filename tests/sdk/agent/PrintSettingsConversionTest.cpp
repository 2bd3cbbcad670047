#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "agent/QSMPrintSettingsToOldCommon.h"

namespace {
using Cat = zd::element_set::PrintSettings::Number;

class FixedDevice : public qsi::Device {
public:
    FixedDevice(zd::element::ModelName::Number m, zd::element::ModelInterface::Number i) : m_(m), i_(i) {}
    zd::element::ModelName::Number modelName() const override { return m_; }
    zd::element::ModelInterface::Number interface() const override { return i_; }
    std::string identifyName() const override { return "{}"; }

private:
    zd::element::ModelName::Number m_;
    zd::element::ModelInterface::Number i_;
};

std::shared_ptr<qsi::Device> device(zd::element::ModelName::Number m = zd::element::ModelName::HV_2120NWB,
                                    zd::element::ModelInterface::Number i = zd::element::ModelInterface::Network) {
    return std::make_shared<FixedDevice>(m, i);
}

RasterPrintOption convert(std::vector<std::pair<Cat, std::variant<double, std::string>>> values) {
    auto s = qsi::PrintSettings::generateDefault(zd::element::ModelName::HV_2120NWB);
    for (auto& [c, v] : values) {
        if (auto* d = std::get_if<double>(&v)) s.set(c, *d);
        else s.set(c, std::get<std::string>(v));
    }
    return qsm::PrintSettingsToOldCommon(device(), s).convert();
}
}  // namespace

TEST(PrintSettingsConversion, EmptySettingsGiveTheDefaults) {
    for (const auto& o : {convert({}), qsm::PrintSettingsToOldCommon(device()).convert()}) {
        EXPECT_EQ(o.paper_id, 1);
        EXPECT_EQ(o.orientation, 1);
        EXPECT_EQ(o.halftone, 3);
        EXPECT_EQ(o.print_quality, 2);
        EXPECT_EQ(o.numberofcopies, 1);
        EXPECT_FALSE(o.is_autocut);
        EXPECT_FALSE(o.is_endcut);
        EXPECT_EQ(o.auto_cut_page, 1);
        EXPECT_TRUE(o.bidirectional);
        EXPECT_TRUE(o.mode9);
        EXPECT_FALSE(o.raw_mode);
        EXPECT_FALSE(o.trim_tape_after_data);
        EXPECT_EQ(o.scalemode, 2);
        EXPECT_EQ(o.fy_paper_kind, 2);
    }
}

TEST(PrintSettingsConversion, EnumeratedCategories) {
    EXPECT_EQ(convert({{Cat::MediaSize, 4.0}}).paper_id, 21);
    EXPECT_EQ(convert({{Cat::MediaSize, std::string("L18mm")}}).paper_id, 21);
    EXPECT_EQ(convert({{Cat::MediaSize, std::string("l18mm")}}).paper_id, 1);
    EXPECT_EQ(convert({{Cat::MediaSize, 24.0}, {Cat::MediaSize, std::string("L18mm")}}).paper_id, 10);
    EXPECT_EQ(convert({{Cat::MediaSize, 35.0}}).paper_id, 27);
    // Numbers outside an element read as its _Undefined.
    for (double v : {36.0, 40.0, -1.0, double(NAN), 1e300})
        EXPECT_EQ(convert({{Cat::MediaSize, v}}).paper_id, 1) << v;
    EXPECT_EQ(convert({{Cat::ImageOrientation, 0.0}, {Cat::ImageOrientation, std::string("Landscape")}}).orientation, 1);
    EXPECT_EQ(convert({{Cat::ImageOrientation, std::string("Landscape")}}).orientation, 2);
    EXPECT_EQ(convert({{Cat::ImageHalftone, 0.0}}).halftone, 1);
    EXPECT_EQ(convert({{Cat::ImageHalftone, 1.0}}).halftone, 2);
    EXPECT_EQ(convert({{Cat::PrintQuality, 0.0}}).print_quality, 1);
    EXPECT_EQ(convert({{Cat::PrintQuality, 4.0}}).print_quality, 5);
    auto realTime = convert({{Cat::PrintPolicyOfProcessingPrintData, 1.0}});
    EXPECT_FALSE(realTime.mode9);
    EXPECT_TRUE(realTime.raw_mode);
    auto batch = convert({{Cat::PrintPolicyOfProcessingPrintData, std::string("BatchPrint")}});
    EXPECT_TRUE(batch.mode9);
    EXPECT_FALSE(batch.raw_mode);
}

TEST(PrintSettingsConversion, FlagsAndIntegersReadOnlyNumbers) {
    EXPECT_EQ(convert({{Cat::PrintCopies, 2.9}}).numberofcopies, 2);
    EXPECT_EQ(convert({{Cat::PrintCopies, -3.5}}).numberofcopies, -3);
    EXPECT_EQ(convert({{Cat::PrintCopies, 1e20}}).numberofcopies, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(convert({{Cat::PrintAutoCutEveryCyclePerPage, 65537.0}}).auto_cut_page, 1);
    EXPECT_TRUE(convert({{Cat::PrintAutoCutEvery, 0.5}}).is_autocut);
    EXPECT_TRUE(convert({{Cat::PrintAutoCutLast, NAN}}).is_endcut);
    EXPECT_FALSE(convert({{Cat::PrintBidirectionalCommunication, 0.0}}).bidirectional);
    EXPECT_TRUE(convert({{Cat::PrintBidirectionalCommunication, std::string("0")}}).bidirectional);
    EXPECT_TRUE(convert({{Cat::PrintAutoHalfCut, 1.0}}).is_half);
    EXPECT_TRUE(convert({{Cat::PrintAutoCutDisableForSpecialTape, 1.0}}).is_specialtape);
    EXPECT_TRUE(convert({{Cat::ImageTrimBlankDataFromTail, 1.0}}).trim_tape_after_data);
}

TEST(PrintSettingsConversion, ModelAndPort) {
    using M = zd::element::ModelName;
    using I = zd::element::ModelInterface;
    const std::pair<M::Number, Model> models[] = {{M::NX_R230BT, MODEL_NX_R230BT},
                                                  {M::HV_2100, MODEL_HV_2100},
                                                  {M::HV_2120NWB, MODEL_HV_2120NWB},
                                                  {M::_Undefined, MODEL_HV_620W}};
    for (auto [m, want] : models) EXPECT_EQ(qsm::PrintSettingsToOldCommon(device(m)).model(), want);
    const std::pair<I::Number, Port> ports[] = {
        {I::USB, PORT_USB}, {I::Network, PORT_NET}, {I::Bluetooth, PORT_BLUETOOTH}, {I::_Undefined, PORT_NET}};
    for (auto [i, want] : ports)
        EXPECT_EQ(qsm::PrintSettingsToOldCommon(device(M::HV_2100, i)).port(), want);
}
