// The SDK library links the platform layers it speaks to, and no Qt.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

TEST(VandrelLinks, PlatformLibrariesAndNoQt) {
    std::string out;
    std::string command = std::string("ldd '") + VANDREL_LIBRARY + "' 2>&1";
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    for (const char* lib : {"libusb-1.0", "libavahi-client", "libbluetooth", "libdbus-1"})
        EXPECT_NE(out.find(lib), std::string::npos) << lib << "\n" << out;
    EXPECT_EQ(out.find("libQt"), std::string::npos) << out;
}
