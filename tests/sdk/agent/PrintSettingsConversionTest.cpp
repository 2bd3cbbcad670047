/*
 * Checks how print settings become the option record used for printing, and how a device's model
 * and interface become the model and port codes. The settings cases go through one helper, which
 * starts from the generated defaults, applies category and value pairs in the order given, and
 * returns the converted record, so a case names just what it changes. Values can be numbers or
 * texts, and much of what is checked is which of the two a category accepts and what happens to
 * values out of range. A stub device supplies the model and interface, so no printer is needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "agent/QSMPrintSettingsToOldCommon.h"

namespace {
using Cat = zd::element_set::PrintSettings::Number;

// Answers with the model and interface it was built with, and gives an empty JSON object as its
// identity.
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

// The defaults suit the cases about settings, where the device does not matter. ModelAndPort
// passes its own model, or a model and an interface.
std::shared_ptr<qsi::Device> device(zd::element::ModelName::Number m = zd::element::ModelName::HV_2120NWB,
                                    zd::element::ModelInterface::Number i = zd::element::ModelInterface::Network) {
    return std::make_shared<FixedDevice>(m, i);
}

// Takes a list rather than a map so that order and repeated categories survive: a case can set
// MediaSize first as a number and then as a text.
RasterPrintOption convert(std::vector<std::pair<Cat, std::variant<double, std::string>>> values) {
    auto s = qsi::PrintSettings::generateDefault(zd::element::ModelName::HV_2120NWB);
    for (auto& [c, v] : values) {
        // The type held by the variant picks the overload of set, so a number and a text reach the
        // settings as different kinds of value.
        if (auto* d = std::get_if<double>(&v)) s.set(c, *d);
        else s.set(c, std::get<std::string>(v));
    }
    return qsm::PrintSettingsToOldCommon(device(), s).convert();
}
}  // namespace

TEST(PrintSettingsConversion, EmptySettingsGiveTheDefaults) {
    // There are two ways to have no settings, a generated default with nothing set and a converter
    // built from the device alone. Both must give the same record.
    for (const auto& o : {convert({}), qsm::PrintSettingsToOldCommon(device()).convert()}) {
        // Id 1 is also what L17mmx54mm converts to, so this field alone does not tell an unset
        // medium from that label.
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
    // The setting and the option number their media differently: 4 is L18mm in the settings and 21
    // in the option.
    EXPECT_EQ(convert({{Cat::MediaSize, 4.0}}).paper_id, 21);
    EXPECT_EQ(convert({{Cat::MediaSize, std::string("L18mm")}}).paper_id, 21);
    // Names are matched with their case, so the lower-case spelling falls back to id 1.
    EXPECT_EQ(convert({{Cat::MediaSize, std::string("l18mm")}}).paper_id, 1);
    // The number wins although the text was set later: 24 gives id 10, while L18mm would have
    // given 21.
    EXPECT_EQ(convert({{Cat::MediaSize, 24.0}, {Cat::MediaSize, std::string("L18mm")}}).paper_id, 10);
    // 35 is the last number with a real medium; 36 already belongs to _Undefined.
    EXPECT_EQ(convert({{Cat::MediaSize, 35.0}}).paper_id, 27);
    // Numbers outside an element read as its _Undefined.
    for (double v : {36.0, 40.0, -1.0, double(NAN), 1e300})
        EXPECT_EQ(convert({{Cat::MediaSize, v}}).paper_id, 1) << v;
    // The number wins here too: 0 gives orientation 1, although the text alone gives 2 on the next
    // line.
    EXPECT_EQ(convert({{Cat::ImageOrientation, 0.0}, {Cat::ImageOrientation, std::string("Landscape")}}).orientation, 1);
    EXPECT_EQ(convert({{Cat::ImageOrientation, std::string("Landscape")}}).orientation, 2);
    // In the halftone and quality samples the option is the setting's number plus one: halftone 1
    // gives 2, and quality 4 gives 5.
    EXPECT_EQ(convert({{Cat::ImageHalftone, 0.0}}).halftone, 1);
    EXPECT_EQ(convert({{Cat::ImageHalftone, 1.0}}).halftone, 2);
    EXPECT_EQ(convert({{Cat::PrintQuality, 0.0}}).print_quality, 1);
    EXPECT_EQ(convert({{Cat::PrintQuality, 4.0}}).print_quality, 5);
    // One setting drives two flags in opposite directions: 1 clears mode9 and sets raw_mode, while
    // BatchPrint gives the reverse, which is also the default.
    auto realTime = convert({{Cat::PrintPolicyOfProcessingPrintData, 1.0}});
    EXPECT_FALSE(realTime.mode9);
    EXPECT_TRUE(realTime.raw_mode);
    auto batch = convert({{Cat::PrintPolicyOfProcessingPrintData, std::string("BatchPrint")}});
    EXPECT_TRUE(batch.mode9);
    EXPECT_FALSE(batch.raw_mode);
}

TEST(PrintSettingsConversion, FlagsAndIntegersReadOnlyNumbers) {
    // Fractions are dropped toward zero: 2.9 gives 2 and -3.5 gives -3, where rounding down would
    // give -4.
    EXPECT_EQ(convert({{Cat::PrintCopies, 2.9}}).numberofcopies, 2);
    EXPECT_EQ(convert({{Cat::PrintCopies, -3.5}}).numberofcopies, -3);
    // Casting a double this large straight to a 32-bit integer is undefined behaviour in C++, so
    // the value has to be limited before the cast.
    EXPECT_EQ(convert({{Cat::PrintCopies, 1e20}}).numberofcopies, std::numeric_limits<std::int32_t>::max());
    // The cut cycle is held at its 16 bits, not wrapped to a short cycle.
    const std::pair<double, int> cycles[] = {
        {3.0, 3}, {65535.0, 65535}, {65537.0, 65535}, {1e12, 65535}, {-1.0, 0}};
    // Wrapping to 16 bits would turn 65537 into 1 and -1 into 65535. Held at the ends of the range
    // they become 65535 and 0.
    for (auto [cycle, kept] : cycles)
        EXPECT_EQ(convert({{Cat::PrintAutoCutEveryCyclePerPage, cycle}}).auto_cut_page, kept) << cycle;
    // A flag is a test against zero, not a conversion to integer first, which would make 0.5
    // false.
    EXPECT_TRUE(convert({{Cat::PrintAutoCutEvery, 0.5}}).is_autocut);
    // NaN compares unequal to zero, so it counts as set.
    EXPECT_TRUE(convert({{Cat::PrintAutoCutLast, NAN}}).is_endcut);
    EXPECT_FALSE(convert({{Cat::PrintBidirectionalCommunication, 0.0}}).bidirectional);
    // A text is not parsed as a number for a flag: "0" is passed over and the default of true
    // stays.
    EXPECT_TRUE(convert({{Cat::PrintBidirectionalCommunication, std::string("0")}}).bidirectional);
    EXPECT_TRUE(convert({{Cat::PrintAutoHalfCut, 1.0}}).is_half);
    EXPECT_TRUE(convert({{Cat::PrintAutoCutDisableForSpecialTape, 1.0}}).is_specialtape);
    EXPECT_TRUE(convert({{Cat::ImageTrimBlankDataFromTail, 1.0}}).trim_tape_after_data);
}

TEST(PrintSettingsConversion, ModelAndPort) {
    using M = zd::element::ModelName;
    using I = zd::element::ModelInterface;
    // An undefined model is not refused but falls back to MODEL_HV_620W. In the same way, an
    // undefined interface below is treated as the network port.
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

TEST(PrintSettingsConversion, EveryMediaSizeByNumberAndByName) {
    // The settings numbers run from 0 to 36 without a gap, but the ids follow no formula: 11, 12
    // and 13 give 40, 49 and 1. A new medium therefore needs its own row here.
    const std::tuple<double, const char*, int> media[] = {
        {0, "L3_5mm", 18},       {1, "L6mm", 19},         {2, "L9mm", 20},          {3, "L12mm", 11},
        {4, "L18mm", 21},        {5, "L24mm", 22},        {6, "L29mm", 12},         {7, "L38mm", 13},
        {8, "L50mm", 14},        {9, "L54mm", 15},        {10, "L62mm", 16},        {11, "L102mm", 40},
        {12, "L103mm", 49},      {13, "L17mmx54mm", 1},   {14, "L17mmx87mm", 2},    {15, "L23mmx23mm", 3},
        {16, "L29mmx42mm", 4},   {17, "L29mmx90mm", 5},   {18, "L38mmx90mm", 6},    {19, "L39mmx48mm", 7},
        {20, "L52mmx29mm", 8},   {21, "L54mmx29mm", 39},  {22, "L60mmx86mm", 17},   {23, "L62mmx29mm", 9},
        {24, "L62mmx100mm", 10}, {25, "L102mmx51mm", 41}, {26, "L102mmx152mm", 48}, {27, "L103mmx164mm", 50},
        {28, "L12mmDia", 55},    {29, "L24mmDia", 56},    {30, "L58mmDia", 57},     {31, "HS5_8mm", 23},
        {32, "HS8_8mm", 24},     {33, "HS11_7mm", 25},    {34, "HS17_7mm", 26},     {35, "HS23_6mm", 27},
        {36, "_Undefined", 1}};
    for (auto [number, name, id] : media) {
        EXPECT_EQ(convert({{Cat::MediaSize, number}}).paper_id, id) << name;
        EXPECT_EQ(convert({{Cat::MediaSize, std::string(name)}}).paper_id, id) << name;
    }
}

TEST(PrintSettingsConversion, FixedFieldsAndUnreadCategories) {
    // Categories the conversion does not read leave every field as it was.
    auto o = convert({{Cat::PrintScalingMode, 7.0},
                      {Cat::PrintHorizontalAlign, 3.0},
                      {Cat::PrintVerticalAlign, 3.0},
                      {Cat::PrintTopMargin, 50.0},
                      {Cat::PrintLeftMargin, 50.0},
                      {Cat::ImageScaleValue, 2.5},
                      {Cat::PrintCollate, 1.0}});
    // The categories set above carry values that differ from the expected ones (7 against 2 here,
    // 50 against 0 for the margins), so a conversion that began to read one would show.
    EXPECT_EQ(o.scalemode, 2);
    EXPECT_EQ(o.half_threshold, 128);
    EXPECT_EQ(o.halign, 1);
    EXPECT_EQ(o.valign, 1);
    EXPECT_EQ(o.top_margin, 0);
    EXPECT_EQ(o.left_margin, 0);
    EXPECT_EQ(o.scale, 1.0);
    EXPECT_FALSE(o.is_mirror || o.is_rotate180 || o.is_dashLine || o.is_peel || o.is_carbon || o.is_cutmark ||
                 o.is_label_endcut || o.is_aes);
    EXPECT_EQ(o.density, 5);
    EXPECT_EQ(o.speed, 0);
    EXPECT_EQ(o.label_margin, 0);
    EXPECT_EQ(o.roll_case_mode, 1);
    EXPECT_EQ(o.paper_position, 1);
    EXPECT_EQ(o.fy_feed, 1);
    EXPECT_EQ(o.check_print_end, 3);
    EXPECT_TRUE(o.custompaper_path.empty() && o.aes_strkey.empty() && o.aes_striv.empty() &&
                o.save_file.empty());
    EXPECT_EQ(o.custom_width, 0);
    EXPECT_EQ(o.custom_length, 0);
    EXPECT_EQ(o.custom_feed, 0);
    EXPECT_TRUE(o.overwrite);
    // The nested paper record is separate from paper_id: it stays zeroed here, while an unset
    // medium still gives a paper_id of 1.
    EXPECT_EQ(o.paper.id, 0);
    EXPECT_EQ(o.paper.width_dot, 0);
    EXPECT_TRUE(o.paper.name.empty());
    EXPECT_EQ(o.fy_paper_kind, 2);
}
