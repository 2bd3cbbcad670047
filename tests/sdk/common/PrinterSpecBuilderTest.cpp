/*
 * Turns the built-in byte blocks of printer models into PrinterSpec records and compares the
 * records with known values. A block is a fixed part of 45 bytes followed by tagged sections; the
 * builder walks them by offset, and a section parser answers the offset of the next section, or
 * the block's length to end the walk. After the walk, Bluetooth entries are copied to BLE if the
 * model has both ports. The tests enter by model number or hand parsePrinterSpec whole, cut and
 * hand-made blocks, to see what a broken block leaves in the record.
 */
#include <gtest/gtest.h>

#include "common/PrinterSpecBlocks.h"
#include "common/PrinterSpecBuilder.h"
#include "ScriptedObserver.h"

namespace {

// Starts from a new record on each call, because the builder appends to ports instead of replacing
// them.
PrinterSpec specOf(int model) {
    PrinterSpec spec;
    PrinterSpecBuilder().getPrinterSpec(spec, Model(model));
    return spec;
}

Bytes blockOf(int model) {
    const unsigned char* data = nullptr;
    int length = 0;
    // EXPECT instead of ASSERT, since ASSERT needs a function that returns void. If the lookup
    // leaves null and 0 in place, the result is an empty Bytes.
    EXPECT_TRUE(builtInSpecBlock(model, data, length)) << model;
    return Bytes(data, data + length);
}

}  // namespace

TEST(PrinterSpec, DefaultRecord) {
    const PrinterSpec spec;
    EXPECT_EQ(spec.series, SERIES_NONE);
    EXPECT_TRUE(spec.ports.empty());
    EXPECT_TRUE(spec.supportFunctions.empty());
    EXPECT_EQ(spec.colorType, 255);
    EXPECT_EQ(spec.compressType, 2);
    EXPECT_EQ(spec.pageEndType, 2);
    EXPECT_EQ(spec.rasterLineType, 1);
    EXPECT_EQ(spec.firmVersionQuery, 1);
    EXPECT_TRUE(spec.bidirectional && spec.additionMedia && spec.grayGamma);
    EXPECT_EQ(spec.commandProtocol.version, qorm::CommandProtocol::Version99);
    EXPECT_FALSE(spec.commandProtocol.isCancelCommandAvailable());
    EXPECT_EQ(spec.minPrintableAreaLength_dot(), 0);
}

// 12 mm at 203 dpi is 12 / 25.4 * 203 = 95.9, rounded up to 96. The margin comes off twice: 120 -
// 2 * 70 is below zero, so the answer is 0, while taking it off once would still leave 5 mm.
TEST(PrinterSpec, MinimumPrintableLength) {
    PrinterSpec spec;
    spec.dpiX = 203;
    spec.minLength_mm10 = 120;
    EXPECT_EQ(spec.minPrintableAreaLength_dot(), 96);
    // Margins that exceed the minimum leave no minimum instead of wrapping around.
    spec.lengthMargin_mm10 = 70;
    EXPECT_EQ(spec.minPrintableAreaLength_dot(), 0);
}

TEST(PrinterSpec, CopiesAreIndependent) {
    PrinterSpec spec = specOf(57);
    PrinterSpec copy = spec;
    copy.ports.push_back(PORT_NET);
    copy.supportFunctions[PORT_USB] = 0;
    EXPECT_EQ(spec.ports.size(), 2u);
    EXPECT_EQ(spec.supportFunctions.at(PORT_USB), 0x21);
}

TEST(CommandProtocol, FeatureQueriesFollowTheVersion) {
    using P = qorm::CommandProtocol;
    const P v99(P::Version99), v100(P::Version100), v101(P::Version101);
    for (const P* p : {&v99, &v100, &v101}) {
        const bool newest = p->version == P::Version101;
        EXPECT_EQ(p->isCancelCommandAvailable(), p->version >= 100);
        EXPECT_EQ(p->shouldOutputLastPageCommandWhenMode9(), newest);
        EXPECT_EQ(p->isMode9AvailableInCompressCommand(), newest);
        EXPECT_EQ(p->isMode9InitCommandUnavailable(), newest);
        EXPECT_EQ(p->isSupportBidirectionWhenSendingTemplateCommand(), newest);
        EXPECT_EQ(p->isUnavailableGetStatusViaUSBPrint(), newest);
    }
    EXPECT_EQ(P::versionForInt(100), P::Version100);
}

TEST(PrinterSpecBuilder, TapePrinterWithStatusMode) {
    const PrinterSpec spec = specOf(57);
    EXPECT_EQ(spec.modelName, "NX-R230BT");
    EXPECT_EQ(spec.series, SERIES_NX);
    EXPECT_EQ(spec.ports, (std::vector<Port>{PORT_USB, PORT_BLUETOOTH}));
    EXPECT_EQ(spec.headWidth_dot, 128);
    EXPECT_EQ(spec.dpiX, 180);
    EXPECT_EQ(spec.dpiY, 180);
    EXPECT_EQ(spec.invalidateLength, 100);
    EXPECT_EQ(spec.compressType, 1);
    EXPECT_TRUE(spec.changeStatusMode);
    // Comparing the whole map also proves that no further port has an entry; BLE is absent because
    // this model does not list it as a port.
    EXPECT_EQ(spec.supportFunctions, (std::map<Port, uint16_t>{{PORT_USB, 0x21}, {PORT_BLUETOOTH, 0x21}}));
    EXPECT_EQ(spec.supportFunctions.count(PORT_BLE), 0u);
    EXPECT_EQ(spec.statusSeriesCode, '0');
    EXPECT_EQ(spec.statusModelCode, 'v');
    EXPECT_EQ(spec.colorType, 1);
    EXPECT_EQ(spec.labelColorIndex, 24);
    EXPECT_EQ(spec.inkColorIndex, 25);
    EXPECT_EQ(spec.paperKinds, 0x20);
    EXPECT_TRUE(spec.serialNumberCommand && spec.mediaVersionCommand && spec.bootModeCommand);
}

TEST(PrinterSpecBuilder, BluetoothEntriesAreCopiedToBleOnlyWhenBothArePorts) {
    const PrinterSpec mz = specOf(59);
    EXPECT_EQ(mz.ports, (std::vector<Port>{PORT_USB, PORT_BLUETOOTH, PORT_BLE}));
    EXPECT_EQ(mz.supportFunctions,
              (std::map<Port, uint16_t>{{PORT_USB, 0x3F}, {PORT_BLUETOOTH, 0x3F}, {PORT_BLE, 0x3F}}));
    for (const auto* map : {&mz.bluetoothSettings, &mz.powerSettings, &mz.printerSettings}) {
        ASSERT_TRUE(map->count(PORT_BLUETOOTH));
        EXPECT_EQ(map->at(PORT_BLE), map->at(PORT_BLUETOOTH));
    }
    EXPECT_TRUE(mz.netSettings.empty());
    EXPECT_EQ(mz.commandProtocol.version, qorm::CommandProtocol::Version101);

    // This model has BLE but no Bluetooth port, so there is no entry to copy and BLE stays out of
    // the maps.
    const PrinterSpec fy = specOf(32);
    EXPECT_EQ(fy.ports, (std::vector<Port>{PORT_USB, PORT_BLE}));
    EXPECT_EQ(fy.supportFunctions.count(PORT_BLE), 0u);
    EXPECT_EQ(fy.bluetoothSettings.count(PORT_BLE), 0u);
}

TEST(PrinterSpecBuilder, TemplateAndProtocolSections) {
    const PrinterSpec gk = specOf(2);
    EXPECT_TRUE(gk.checkFirmVersion);
    EXPECT_EQ(gk.firmVersionKind, 'A');
    EXPECT_EQ(gk.minFirmVersion, "1.06");
    EXPECT_EQ(gk.templateMaxObjectIndex, 50);
    EXPECT_EQ(gk.batteryMode, BATTERY_GK620_COMMAND);

    const PrinterSpec hv = specOf(54);
    EXPECT_EQ(hv.commandProtocol.version, qorm::CommandProtocol::Version100);
    EXPECT_EQ(hv.minLength_mm10, 254);
    EXPECT_EQ(hv.lengthMargin_mm10, 30);
    // 254 - 2 * 30 leaves 19.4 mm, which at 300 dpi is 229.1 dots, rounded up to 230.
    EXPECT_EQ(hv.minPrintableAreaLength_dot(), 230);
    EXPECT_EQ(hv.paperKinds, 0x400);

    const PrinterSpec tube = specOf(37);
    EXPECT_TRUE(tube.tube);
    EXPECT_EQ(tube.tubeInkColorIndex, 26);
    EXPECT_EQ(tube.tubeHeadWidth_dot, 144);
    EXPECT_EQ(tube.copyCommandMode, 1);

    const PrinterSpec sheet = specOf(28);
    EXPECT_EQ(sheet.fyFeedModes, 0x0F);
    EXPECT_TRUE(sheet.fyPrinterCase && sheet.fySpeed);
    EXPECT_FALSE(sheet.additionMedia || sheet.grayGamma);
    EXPECT_TRUE(sheet.waitsForPaper);
    EXPECT_EQ(sheet.mode9MaxLineBytes, 328);
    EXPECT_TRUE(sheet.usesPaperOffset);
}

TEST(PrinterSpecBuilder, ModelsWithoutBlockLeaveTheRecordAlone) {
    for (int model : {43, 44, 61, -1}) {
        PrinterSpec spec;
        PrinterSpecBuilder().getPrinterSpec(spec, Model(model));
        EXPECT_EQ(spec, PrinterSpec()) << model;
    }
}

TEST(PrinterSpecBuilder, EveryShippedModelHasOneWellSizedBlock) {
    // The numbers 43 and 44 are gaps in the range, covered by the test above. A new block shorter
    // than 58 or longer than 159 bytes needs the limits below moved as well.
    for (int model = 0; model <= 60; ++model) {
        if (model == 43 || model == 44) continue;
        const Bytes block = blockOf(model);
        EXPECT_GE(block.size(), 58u) << model;
        EXPECT_LE(block.size(), 159u) << model;
        const PrinterSpec spec = specOf(model);
        EXPECT_NE(spec.series, SERIES_NONE) << model;
        EXPECT_FALSE(spec.modelName.empty()) << model;
        EXPECT_EQ(spec.dpiX, spec.dpiY) << model;
        EXPECT_EQ(spec.usbProductId, 0) << model;
    }
}

TEST(PrinterSpecBuilder, ApplyingTwiceDoublesOnlyThePorts) {
    const Bytes block = blockOf(60);
    PrinterSpec once, twice;
    PrinterSpecBuilder().parsePrinterSpec(block.data(), int(block.size()), once);
    PrinterSpecBuilder().parsePrinterSpec(block.data(), int(block.size()), twice);
    PrinterSpecBuilder().parsePrinterSpec(block.data(), int(block.size()), twice);
    ASSERT_EQ(twice.ports.size(), 2 * once.ports.size());
    // Dropping the second set of ports makes the records comparable as a whole: single values and
    // map entries are overwritten with the same content, so nothing else may differ.
    twice.ports.resize(once.ports.size());
    EXPECT_EQ(twice, once);
}

TEST(PrinterSpecBuilder, TruncatedBlocksEndTheWalkCleanly) {
    const Bytes full = blockOf(57);
    for (size_t cut = 0; cut < full.size(); ++cut) {
        // A copy of exactly `cut` bytes, so a read past it is caught by the sanitizer.
        const Bytes part(full.begin(), full.begin() + long(cut));
        PrinterSpec spec;
        PrinterSpecBuilder().parsePrinterSpec(part.data(), int(part.size()), spec);
        // Below 45 bytes the fixed part is incomplete and no field at all may be set. From 45 on,
        // the loop only checks that the parser stays inside the buffer.
        if (cut < 45) {
            EXPECT_EQ(spec, PrinterSpec()) << cut;
        }
    }
    // Cut inside the functions section: what came before stays, what follows keeps its default.
    const Bytes part(full.begin(), full.begin() + 45 + 3 + 3 + 3);
    // The cut leaves the fixed part, two complete sections of three bytes and the first three
    // bytes of the functions section: tag, count and first port, but not that port's value.
    PrinterSpec spec;
    PrinterSpecBuilder().parsePrinterSpec(part.data(), int(part.size()), spec);
    EXPECT_EQ(spec.series, SERIES_NX);
    EXPECT_EQ(spec.variousModeMask, 0x03);
    EXPECT_EQ(spec.advancedModeMask, 0x3D);
    EXPECT_TRUE(spec.supportFunctions.empty());
    // The complete block sets this to 1, so the default of 2 shows that the walk never reached the
    // later section.
    EXPECT_EQ(spec.compressType, 2);
}

TEST(PrinterSpecBuilder, UnknownTagsStopTheWalkButBleCopyRuns) {
    const Bytes base = blockOf(59);
    Bytes block(base.begin(), base.begin() + 45);
    // Tag 7, one entry, then the port and its 16-bit value with the high byte first, here 0x003F.
    const Bytes functions = {7, 1, PORT_BLUETOOTH, 0x00, 0x3F};
    const Bytes emptyMap = {8, 0};
    // Would set compressType to 0 if the walk got past the stop byte, so a value of 2 afterwards
    // proves that it did not.
    const Bytes compress = {20, 0};
    for (unsigned char stop : {0, 23, 0xFF}) {
        Bytes b = block;
        b.insert(b.end(), functions.begin(), functions.end());
        b.insert(b.end(), emptyMap.begin(), emptyMap.end());
        b.push_back(stop);
        b.insert(b.end(), compress.begin(), compress.end());
        PrinterSpec spec;
        PrinterSpecBuilder().parsePrinterSpec(b.data(), int(b.size()), spec);
        EXPECT_EQ(spec.compressType, 2) << int(stop);
        EXPECT_TRUE(spec.bluetoothSettings.empty());
        // The fixed part comes from a model with both ports, so the copy step finds the Bluetooth
        // value even though the walk ended at an unknown tag.
        EXPECT_EQ(spec.supportFunctions.at(PORT_BLE), 0x3F);
    }
    PrinterSpecBuilder builder;
    PrinterSpec spec;
    EXPECT_EQ(builder.parseBluetoothSetting(emptyMap.data(), 2, spec, 0), 2);
    // A section that meets another tag answers the length, which ends the walk.
    EXPECT_EQ(builder.parseCompress(functions.data(), 5, spec, 0), 5);
    // A protocol number outside 99..101 is a malformed section, not a crash.
    const Bytes badProtocol = {22, 102};
    // The answer 2 is both the block's length and the offset after a good section, so only the
    // unchanged version below shows that 102 was refused.
    EXPECT_EQ(builder.parseCommandProtocol(badProtocol.data(), 2, spec, 0), 2);
    EXPECT_EQ(spec.commandProtocol.version, qorm::CommandProtocol::Version99);
}
