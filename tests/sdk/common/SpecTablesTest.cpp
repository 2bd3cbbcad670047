// Reads the model tables back from their CSV files and checks that every
// model's built-in block, as the builder parses it, carries exactly those values.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/PrinterSpecBuilder.h"

namespace {

using Row = std::map<std::string, std::string>;

// std::getline decides the edge cases: an empty text gives no parts, two delimiters in a row give
// an empty part between them, and a delimiter at the very end adds nothing. "a,,b," splits into
// "a", "" and "b".
std::vector<std::string> splitOn(const std::string& text, char delimiter) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, delimiter);) parts.push_back(part);
    return parts;
}

// The model CSV files hold no quoted fields.
std::map<int, Row> readTable(const std::string& name) {
    // A path that does not open raises no error here. The header and the rows stay empty, and the
    // caller notices by the row count or when at() throws for a model.
    std::ifstream in(std::string(NUVEX_TEST_SOURCE_DIR) + "/../../../sdk/common/data/" + name);
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = splitOn(line, ',');
    std::map<int, Row> rows;
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = splitOn(line, ',');
        Row row;
        // Cells are keyed by column name, so the column order in the CSV is free. A short row
        // leaves its last columns out of the map, and a later at() on them throws instead of
        // comparing an empty text.
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        // The model number joins the three tables. A second row with the same number replaces the
        // first, and a cell without a number makes std::stoi throw.
        rows[std::stoi(row["model"])] = row;
    }
    return rows;
}

int num(const std::string& s) {
    return std::stoi(s);
}
// Takes the digits with or without 0x. std::stoi ends at 0x7FFFFFFF where int has 32 bits, so a
// mask using the top bit would throw.
int hex(const std::string& s) {
    return std::stoi(s, nullptr, 16);
}
std::vector<int> nums(const std::string& s) {
    std::vector<int> out;
    for (const std::string& p : splitOn(s, ' ')) out.push_back(num(p));
    return out;
}

Port portOf(char letter) {
    switch (letter) {
        case 'U':
            return PORT_USB;
        case 'B':
            return PORT_BLUETOOTH;
        case 'N':
            return PORT_NET;
        default:
            return PORT_BLE;
    }
}

// Reads pairs of port letter and hex value: "U 11 N 21" gives 0x11 for USB and 0x21 for the
// network. The i + 1 bound drops a last letter that has no value. With withBle, the Bluetooth
// value is repeated under BLE.
template <typename Value>
std::map<Port, Value> mapOf(const std::string& text, bool withBle) {
    std::map<Port, Value> out;
    if (text == "-") return out;
    const std::vector<std::string> parts = splitOn(text, ' ');
    for (size_t i = 0; i + 1 < parts.size(); i += 2) out[portOf(parts[i][0])] = Value(hex(parts[i + 1]));
    if (withBle && out.count(PORT_BLUETOOTH)) out[PORT_BLE] = out[PORT_BLUETOOTH];
    return out;
}

}  // namespace

// The base table drives the loop and the other two are looked up by its model numbers. The
// comparisons are EXPECTs, so one run lists the mismatches of all models, but a column or model
// that is absent throws and ends the test.
TEST(SpecTables, EveryModelCarriesItsTableValues) {
    const auto base = readTable("printer_spec_base.csv");
    const auto print = readTable("printer_spec_print.csv");
    const auto maps = readTable("printer_spec_maps.csv");
    // Guards the loop below: an unreadable base table would otherwise be empty and the test would
    // pass without checking a model.
    ASSERT_EQ(base.size(), 59u);
    const std::map<std::string, PrinterSeries> series = {{"FY", SERIES_FY}, {"MZ", SERIES_MZ},
                                                         {"JW", SERIES_JW}, {"GK", SERIES_GK},
                                                         {"HV", SERIES_HV}, {"NX", SERIES_NX}};
    for (const auto& [model, b] : base) {
        SCOPED_TRACE(b.at("name"));
        PrinterSpec s;
        PrinterSpecBuilder().getPrinterSpec(s, Model(model));
        const Row& p = print.at(model);
        const Row& m = maps.at(model);

        EXPECT_EQ(s.modelName, b.at("name"));
        EXPECT_EQ(s.series, series.at(b.at("series")));
        std::vector<Port> ports;
        // The port list is compared with its order, USB, Bluetooth, network, BLE, whatever order
        // the cell uses: a cell "LU" expects USB before BLE.
        for (char c : std::string("UBNL"))
            if (b.at("interfaces").find(c) != std::string::npos) ports.push_back(portOf(c));
        EXPECT_EQ(s.ports, ports);
        EXPECT_EQ(s.headWidth_dot, num(b.at("head_dots")));
        EXPECT_EQ(s.dpiX, num(b.at("dpi")));
        // The codes are compared as characters, so a cell with 7 expects 0x37 and not 7. A "-"
        // expects 0.
        const std::vector<std::string> codes = splitOn(b.at("status_codes"), ' ');
        EXPECT_EQ(s.statusSeriesCode, codes[0] == "-" ? 0 : codes[0][0]);
        EXPECT_EQ(s.statusModelCode, codes[1] == "-" ? 0 : codes[1][0]);
        EXPECT_EQ(s.bidirectional, b.at("bidirectional") == "1");
        EXPECT_EQ(s.batteryMode, num(b.at("battery")));
        EXPECT_EQ(s.invalidateLength, num(b.at("invalidate")));
        EXPECT_EQ(s.rasterLineType, num(b.at("line_type")));
        EXPECT_EQ(s.statusMediaInfo, b.at("status_media") == "1");
        EXPECT_EQ(s.waitsForPaper, b.at("waits_for_paper") == "1");
        EXPECT_EQ(s.ignoreErrorAfterLastPage, b.at("error_after_last") == "1");
        EXPECT_EQ(s.minLength_mm10, num(b.at("min_length_mm10")));
        EXPECT_EQ(s.lengthMargin_mm10, num(b.at("length_margin_mm10")));
        EXPECT_EQ(s.pageEndType, num(b.at("page_end")));
        // These two flags are derived from the series name instead of being read from a column.
        EXPECT_EQ(s.additionMedia, b.at("series") != "FY");
        EXPECT_EQ(s.grayGamma, b.at("series") != "FY");

        auto or0 = [](const std::string& v) { return v == "-" ? 0 : hex(v); };
        EXPECT_EQ(s.variousModeMask, or0(p.at("various_mask")));
        EXPECT_EQ(s.advancedModeMask, or0(p.at("advanced_mask")));
        if (p.at("fy_feed") != "-") {
            const std::vector<std::string> f = splitOn(p.at("fy_feed"), ' ');
            EXPECT_EQ(s.fyFeedModes, hex(f[0]));
            EXPECT_EQ(s.fyPrinterCase, f[1] == "1");
            EXPECT_EQ(s.fySpeed, f[2] == "1");
        } else {
            EXPECT_EQ(s.fyFeedModes, 0);
        }
        const std::vector<int> mode9 = p.at("mode9") == "-" ? std::vector<int>{0, 0, 0} : nums(p.at("mode9"));
        EXPECT_EQ(s.mode9, mode9[0] == 1);
        EXPECT_EQ(s.mode9MaxLineBytes, mode9[1]);
        EXPECT_EQ(s.mode9Flip, mode9[2] == 1);
        EXPECT_EQ(s.paperKinds, hex(p.at("paper_kinds")));
        EXPECT_EQ(s.usesPaperOffset, p.at("paper_offset") == "1");
        EXPECT_EQ(s.spaceCommand, p.at("margin_command") == "1");
        const std::vector<int> info = p.at("info_resolution_copy") == "-"
                                          ? std::vector<int>{0, 0, 0}
                                          : nums(p.at("info_resolution_copy"));
        EXPECT_EQ(s.printInfoCommand, info[0] == 1);
        EXPECT_EQ(s.resolutionModes, info[1] == 1);
        EXPECT_EQ(s.copyCommandMode, info[2]);
        EXPECT_EQ(s.densityCommand, p.at("density") == "1");
        // An absent colour entry does not mean all zeros: the colour type is then expected to be
        // 255. The compression and protocol columns below likewise have defaults of their own, 2
        // and 99.
        const std::vector<int> colour =
            p.at("colour") == "-" ? std::vector<int>{255, 0, 0} : nums(p.at("colour"));
        EXPECT_EQ(s.colorType, colour[0]);
        EXPECT_EQ(s.labelColorIndex, colour[1]);
        EXPECT_EQ(s.inkColorIndex, colour[2]);
        const std::vector<int> tube = p.at("tube") == "-" ? std::vector<int>{0, 0, 0} : nums(p.at("tube"));
        EXPECT_EQ(s.tube, tube[0] == 1);
        EXPECT_EQ(s.tubeInkColorIndex, tube[1]);
        EXPECT_EQ(s.tubeHeadWidth_dot, tube[2]);
        EXPECT_EQ(s.compressType, p.at("compress") == "-" ? 2 : num(p.at("compress")));
        EXPECT_EQ(s.changeStatusMode, p.at("status_mode") == "1");
        EXPECT_EQ(s.commandProtocol.version, p.at("protocol") == "-" ? 99 : num(p.at("protocol")));

        // BLE settings are expected to repeat the Bluetooth ones just for models that list both B
        // and L.
        const bool ble = b.at("interfaces").find('B') != std::string::npos &&
                         b.at("interfaces").find('L') != std::string::npos;
        EXPECT_EQ(s.supportFunctions, mapOf<uint16_t>(m.at("functions"), ble));
        EXPECT_EQ(s.bluetoothSettings, mapOf<uint32_t>(m.at("bluetooth_settings"), ble));
        EXPECT_EQ(s.netSettings, mapOf<uint32_t>(m.at("network_settings"), ble));
        EXPECT_EQ(s.powerSettings, mapOf<uint32_t>(m.at("power_settings"), ble));
        EXPECT_EQ(s.printerSettings, mapOf<uint32_t>(m.at("printer_settings"), ble));
        // Five parts in order: a flag, a one-character kind, a minimum version, a flag and a
        // decimal object limit. The second and third may be "-" on their own.
        if (m.at("template") != "-") {
            const std::vector<std::string> t = splitOn(m.at("template"), ' ');
            EXPECT_EQ(s.checkFirmVersion, t[0] == "1");
            EXPECT_EQ(s.firmVersionKind, t[1] == "-" ? 0 : t[1][0]);
            EXPECT_EQ(s.minFirmVersion, t[2] == "-" ? "" : t[2]);
            EXPECT_EQ(s.templateTransferMode, t[3] == "1");
            EXPECT_EQ(s.templateMaxObjectIndex, num(t[4]));
        } else {
            EXPECT_EQ(s.templateMaxObjectIndex, 0);
        }
        // Without a firmware entry the version query is still expected to be 1, while the other
        // five values are 0.
        const std::vector<int> firm =
            m.at("firmware") == "-" ? std::vector<int>{0, 1, 0, 0, 0, 0} : nums(m.at("firmware"));
        EXPECT_EQ(s.transferStatusWait, firm[0] == 1);
        EXPECT_EQ(s.firmVersionQuery, firm[1]);
        EXPECT_EQ(s.firmTransferMode, firm[2] == 1);
        EXPECT_EQ(s.serialNumberCommand, firm[3] == 1);
        EXPECT_EQ(s.mediaVersionCommand, firm[4] == 1);
        EXPECT_EQ(s.bootModeCommand, firm[5] == 1);
    }
}
