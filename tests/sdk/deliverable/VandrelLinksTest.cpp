// The SDK library links D-Bus and no Qt; the USB, Bluetooth and discovery
// libraries, the XML library and the picture codecs are opened when first
// needed, so loading the SDK loads none of them.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

TEST(VandrelLinks, DBusAndNeitherQtNorTheLibrariesOpenedOnFirstUse) {
    std::string out;
    std::string command = std::string("ldd '") + VANDREL_LIBRARY + "' 2>&1";
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    EXPECT_NE(out.find("libdbus-1"), std::string::npos) << out;
    for (const char* lib : {"libusb-1.0", "libudev", "libavahi-client", "libavahi-common", "libbluetooth", "libxml2",
                            "libtiff", "libjpeg", "libgif"})
        EXPECT_EQ(out.find(lib), std::string::npos) << lib << "\n" << out;
    EXPECT_EQ(out.find("libQt"), std::string::npos) << out;
}
