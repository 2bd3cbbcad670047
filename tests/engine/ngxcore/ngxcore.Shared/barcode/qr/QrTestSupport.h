#pragma once
// Encodes test data through auto_conv and qrcode the way the barcode object
// does, and turns the result into a module matrix.
#include <string>
#include <vector>

#include "barcode/qr/QrState.h"
#include "barcode/qr/QrTables.h"

namespace qrtest {

struct Request {
    std::string data;  // bytes as given to the encoder
    int model = ngxcore::kQrModel2;
    int level = 1;
    int version = 0;  // 1-based fixed version, 0 automatic
    int mask = -1;
    bool gs1 = false;
    bool joint = false;
    uint8_t jointData = 0;
    uint8_t parity = 0;
};

inline int Encode(ngxcore::qrstate& st, ngxcore::QrSegments& segments, const Request& r) {
    st.modelNo = r.model;
    st.bGS1 = r.gs1;
    st.Clvl = r.level;
    st.Selmsk = r.mask;
    st.Jmode = r.joint;
    st.joint_data = r.jointData;
    st.parity = r.parity;
    ngxcore::auto_conv(st, segments, reinterpret_cast<const uint8_t*>(r.data.data()),
                       static_cast<int>(r.data.size()));
    return ngxcore::qrcode(st, segments.data(), r.version);
}

inline std::vector<std::vector<bool>> Modules(const ngxcore::qrstate& st) {
    std::vector<std::vector<bool>> m(st.Csize, std::vector<bool>(st.Csize));
    for (int y = 0; y < st.Csize; ++y)
        for (int x = 0; x < st.Csize; ++x) m[y][x] = ngxcore::QrModule(st.mcell, x, y);
    return m;
}

}  // namespace qrtest
