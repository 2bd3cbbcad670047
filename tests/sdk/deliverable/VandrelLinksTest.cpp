// The SDK library links D-Bus and no Qt; the libraries of its optional
// transports (USB, Bluetooth, network service discovery) are opened when
// first needed, so a machine without them still loads the SDK.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

TEST(VandrelLinks, DBusAndNeitherQtNorTheTransportLibraries) {
    std::string out;
    std::string command = std::string("ldd '") + VANDREL_LIBRARY + "' 2>&1";
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    EXPECT_NE(out.find("libdbus-1"), std::string::npos) << out;
    for (const char* lib : {"libusb-1.0", "libudev", "libavahi-client", "libavahi-common", "libbluetooth"})
        EXPECT_EQ(out.find(lib), std::string::npos) << lib << "\n" << out;
    EXPECT_EQ(out.find("libQt"), std::string::npos) << out;
}
