// The printer emulator as a program, for whole-program tests: it prints its
// two ports, serves until its standard input closes.
#include <cstdio>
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
    }
    std::printf("print %u snmp %u\n", emulator.printPort(), emulator.snmpPort());
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    std::printf("received %zu\n", emulator.received().size());
    return 0;
}
