# Every outside library is wrapped in an imported target named dep::<name>, so
# areas say what they use in one word and nothing is searched for twice.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(nuvex_pkg name)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${ARGN})
  add_library(dep::${name} ALIAS PkgConfig::${name})
endfunction()

function(nuvex_plain_lib name header library)
  find_path(${name}_INCLUDE_DIR ${header} REQUIRED)
  find_library(${name}_LIBRARY ${library} REQUIRED)
  add_library(dep::${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(dep::${name} INTERFACE ${${name}_INCLUDE_DIR})
  target_link_libraries(dep::${name} INTERFACE ${${name}_LIBRARY})
endfunction()

# engine
nuvex_pkg(icu icu-uc icu-i18n)
nuvex_pkg(xml2 libxml-2.0)
nuvex_pkg(freetype freetype2)
nuvex_pkg(harfbuzz harfbuzz harfbuzz-icu)
nuvex_pkg(png libpng)
nuvex_pkg(jpeg libjpeg)
nuvex_pkg(tiff libtiff-4)
nuvex_pkg(jsoncpp jsoncpp)
nuvex_pkg(minizip minizip)
nuvex_pkg(zlib zlib)
# whole-buffer deflate: the print pipeline's label files
nuvex_pkg(deflate libdeflate)
nuvex_pkg(yamlcpp yaml-cpp)
nuvex_pkg(cairo cairo)
nuvex_pkg(fontconfig fontconfig)
nuvex_plain_lib(gif gif_lib.h gif)
find_package(nlohmann_json REQUIRED)
add_library(dep::json ALIAS nlohmann_json::nlohmann_json)

# printer SDK
nuvex_pkg(curl libcurl)
nuvex_pkg(usb libusb-1.0)
nuvex_pkg(dnssd avahi-compat-libdns_sd)
nuvex_pkg(bluetooth bluez)
nuvex_pkg(avahi avahi-client)
nuvex_pkg(dbus dbus-1)

# application
find_package(Qt6 COMPONENTS Widgets PrintSupport Test QUIET)
# the event loop under Qt's on Linux: the GUI thread's engine hold follows its sleeps
nuvex_pkg(glib glib-2.0)
# PDF pages as images
nuvex_pkg(popplercpp poppler-cpp)
# system print queues (libcups2-dev ships no pkg-config file)
nuvex_plain_lib(cups cups/cups.h cups)

# independent oracles: tests and benchmarks only, never product code
if(NUVEX_BUILD_TESTS OR NUVEX_BUILD_BENCH)
  find_package(GTest REQUIRED)
  find_package(ZXing QUIET)
  if(ZXing_FOUND)
    add_library(dep::zxing ALIAS ZXing::ZXing)
  else()
    nuvex_pkg(zxing zxing)
  endif()
  nuvex_pkg(dmtx libdmtx)
  nuvex_pkg(qrencode libqrencode)
  nuvex_plain_lib(zint zint.h zint)
endif()
if(NUVEX_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
