#pragma once
// The settings of the two-dimensional and composite symbologies, one record
// each, field for field as the engine's barcode property record holds them.
// Integers cross to the engine as their low 32 bits and strings by the UTF-8
// route; no range is checked here, the engine clamps when it applies them.
#include <cstdint>
#include <string>

namespace ngxcore {
struct _QRCodeData;
struct _DataMatrixData;
struct _Pdf417Data;
struct _AztecCodeData;
struct _MaxiCodeData;
struct _DatabarData;
struct _GS1CompositeData;
}  // namespace ngxcore

struct QRCodeDataIOS {
    int64_t MBCS = 0;
    bool verByMouse = false;
    bool verAuto = false;
    int64_t version = 0;
    int64_t model = 0;
    int64_t eccLevel = 0;
    int64_t mode = 0;
    int64_t mask = 0;
    int64_t cellSize = 0;
    bool separate = false;
    int64_t separateKind = 0;
    std::string separateChar;
    bool joint = false;
    int64_t jointCount = 0;
    bool jointAuto = false;
    int64_t jointSpace = 0;
    bool jointVertical = false;

    void readFrom(const ngxcore::_QRCodeData& record);
    void writeTo(ngxcore::_QRCodeData& record) const;
};

struct DataMatrixDataIOS {
    int64_t model = 0;
    int64_t cellSize = 0;
    bool separate = false;
    int64_t separateKind = 0;
    std::string separateChar;
    bool joint = false;
    int64_t jointCount = 0;
    bool jointAuto = false;
    int64_t jointSpace = 0;
    bool fnc1 = false;
    int64_t macro = 0;
    bool jointVertical = false;

    void readFrom(const ngxcore::_DataMatrixData& record);
    void writeTo(ngxcore::_DataMatrixData& record) const;
};

struct Pdf417DataIOS {
    int64_t row = 0;
    int64_t column = 0;
    int64_t eccLevel = 0;
    bool rowAuto = false;
    bool columnAuto = false;
    int64_t model = 0;
    int64_t width = 0;
    int64_t aspectRatio = 0;
    bool joint = false;
    int64_t jointCount = 0;
    int64_t jointSpace = 0;
    bool jointVertical = false;

    void readFrom(const ngxcore::_Pdf417Data& record);
    void writeTo(ngxcore::_Pdf417Data& record) const;
};

struct AztecCodeDataIOS {
    int64_t model = 0;
    int64_t cellSize = 0;
    int64_t eccLevel = 0;
    int64_t symbolSize = 0;
    bool symbolSizeAuto = false;
    bool symbolSizeByMouse = false;
    bool separate = false;
    // One byte only: the six separator bits fit, and the byte goes back to
    // the engine sign-extended.
    int8_t separateKind = 0;
    std::string separateChar;
    bool joint = false;
    int64_t jointCount = 0;
    bool jointAuto = false;
    int64_t jointSpace = 0;
    bool jointVertical = false;
    std::string messageID;

    void readFrom(const ngxcore::_AztecCodeData& record);
    void writeTo(ngxcore::_AztecCodeData& record) const;
};

struct MaxiCodeDataIOS {
    int64_t model = 0;
    bool jointVertical = false;
    int64_t jointSpace = 0;
    bool joint = false;
    int64_t jointCount = 0;

    void readFrom(const ngxcore::_MaxiCodeData& record);
    void writeTo(ngxcore::_MaxiCodeData& record) const;
};

struct DatabarDataIOS {
    bool auto01 = false;
    bool margin = false;
    int64_t model = 0;
    int64_t length = 0;
    int64_t width = 0;
    int64_t charAlign = 0;
    bool showChar = false;
    bool lengthAuto = false;
    int64_t expColum = 0;

    void readFrom(const ngxcore::_DatabarData& record);
    void writeTo(ngxcore::_DatabarData& record) const;
};

struct GS1CompositeDataIOS {
    int64_t model = 0;
    bool margin = false;
    bool removeParentheses = false;
    bool auto01 = false;
    int64_t length = 0;
    bool lengthAuto = false;
    bool zeroFill = false;
    int64_t expColum = 0;
    int64_t width = 0;
    bool showChar = false;
    int64_t charAlign = 0;
    int64_t PDF417Ratio = 0;

    void readFrom(const ngxcore::_GS1CompositeData& record);
    void writeTo(ngxcore::_GS1CompositeData& record) const;
};
