// The printer emulator as a program, for whole-program tests: it prints its
// two ports, serves until its standard input closes.
//   --device-id ID  --community NAME
//   --status SERIES,MODEL,WIDTH,TYPE,LENGTH   the status reply's codes (a
//       loaded medium: 0x34,0x44,62,0x0B,100 is 62 x 100 mm labels)
//   --pages DIR     at the end, each page the print port took in, decoded
//       back into its dots, as DIR/page-01.pbm ... (black and red dots
//       black), one dot a pixel, for a barcode reader to read
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>
#include <algorithm>
#include <unistd.h>

#include "PrinterEmulator.h"
#include "RasterDecoder.h"

namespace {

// Writes every decoded page as a plain-header binary PBM with a quiet zone
// of 16 white dots around it; returns how many pages were written, -1 when
// the stream does not decode.
int printeremuWritePages(const std::vector<std::uint8_t>& bytes, const std::string& dir) {
    const rasterdecode::Stream stream = rasterdecode::decode(bytes);
    if (!stream.ok()) {
        std::fprintf(stderr, "printeremu: the received stream does not decode: %s\n", stream.error.c_str());
        return -1;
    }
    const int quiet = 16;
    int n = 0;
    for (const rasterdecode::Page& page : stream.pages) {
        ++n;
        char name[32];
        std::snprintf(name, sizeof name, "/page-%02d.pbm", n);
        std::FILE* f = std::fopen((dir + name).c_str(), "wb");
        if (!f) return -1;
        const int w = page.width + 2 * quiet, h = page.height() + 2 * quiet;
        std::fprintf(f, "P4\n%d %d\n", w, h);
        std::vector<unsigned char> row(std::size_t((w + 7) / 8));
        for (int y = 0; y < h; ++y) {
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < page.width; ++x)
                if (page.at(x, y - quiet) != rasterdecode::NONE)
                    row[std::size_t((x + quiet) / 8)] |= static_cast<unsigned char>(0x80 >> ((x + quiet) % 8));
            std::fwrite(row.data(), 1, row.size(), f);
        }
        std::fclose(f);
    }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    printeremu::PrinterEmulator emulator;
    std::string pagesDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key == "--device-id")
            emulator.setDeviceId(argv[i + 1]);
        else if (key == "--pages")
            pagesDir = argv[i + 1];
        else if (key == "--community")
            emulator.setCommunity(argv[i + 1]);
        else if (key == "--status") {
            std::stringstream in(argv[i + 1]);
            std::string part;
            unsigned values[5] = {0x34, 0x70, 12, 1, 0};
            for (unsigned& v : values)
                if (std::getline(in, part, ',')) v = unsigned(std::strtoul(part.c_str(), nullptr, 0));
            printeremu::StatusReply status;
            status.seriesCode = std::uint8_t(values[0]);
            status.modelCode = std::uint8_t(values[1]);
            status.mediaWidth = std::uint8_t(values[2]);
            status.mediaType = std::uint8_t(values[3]);
            status.mediaLength = std::uint8_t(values[4]);
            emulator.setStatus(status);
        }
    }
    std::printf("print %u snmp %u\n", emulator.printPort(), emulator.snmpPort());
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    const std::vector<std::uint8_t> bytes = emulator.received();
    // Written out before the servers are taken down, so that the count
    // reaches the test whatever the teardown meets.
    std::printf("received %zu\n", bytes.size());
    if (!pagesDir.empty()) std::printf("pages %d\n", printeremuWritePages(bytes, pagesDir));
    std::fflush(stdout);
    return 0;
}
