// The printer emulator as a program, for whole-program tests: it prints its
// two ports, serves until its standard input closes.
//   --device-id ID  --community NAME
//   --status SERIES,MODEL,WIDTH,TYPE,LENGTH   the status reply's codes (a
//       loaded medium: 0x34,0x44,62,0x0B,100 is 62 x 100 mm labels)
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

#include "PrinterEmulator.h"

int main(int argc, char** argv) {
    printeremu::PrinterEmulator emulator;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key == "--device-id")
            emulator.setDeviceId(argv[i + 1]);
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
    std::printf("received %zu\n", emulator.received().size());
    return 0;
}
