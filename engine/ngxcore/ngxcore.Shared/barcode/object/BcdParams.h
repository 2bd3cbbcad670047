#pragma once
// The parameter sets of the barcode object, one per symbology family. Each
// is a plain record copied by value: its constructor and LoadProfile give the
// defaults of new barcodes, SerializeXML writes or reads its style element
// and CheckData/CheckDataLength validate data for it.
#include <libxml/tree.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ngxcore {

class CNgxCtrl;
class NxArchive;

// Protocol numbers of the barcode object.
enum BcdObjProtocol : unsigned {
    kProtoCode39 = 0,
    kProtoItf25 = 1,
    kProtoUpcA = 2,
    kProtoUpcE = 3,
    kProtoEan13 = 4,
    kProtoEan8 = 5,
    kProtoCodabar = 6,
    kProtoCode128 = 7,
    kProtoEan128 = 8,
    kProtoPostnet = 9,
    kProtoLaser = 10,
    kProtoIsbn2 = 11,
    kProtoIsbn5 = 12,
    kProtoRss = 18,
    kProtoImb = 22,
    kProtoNewpost = 269,
    kProtoPdf417 = 782,
    kProtoQrcode = 783,
    kProtoDataMatrix = 784,
    kProtoMicroQr = 785,
    kProtoMaxicode = 787,
    kProtoGs1Composite = 788,
    kProtoAztec = 789,
    kProtoNone = 255,
};

// The "joint" attribute shared by the two-dimensional style elements: "1" no
// joint, "auto" an automatic count, otherwise the count.
struct BcdJointText {
    static std::string Write(bool joint, bool jointAuto, int count, bool autoAllowed);
    // Sets joint, jointAuto and count; count is clamped to [2, maxCount].
    static void Read(const std::u16string& text, bool& joint, bool& jointAuto, int& count, int maxCount,
                     bool autoAllowed);
};

class CBcdData {
public:
    CBcdData() = default;
    void SetDefault();
    void LoadProfile();
    void SaveProfile() {}
    void Serialize(NxArchive&, int, int) {}
    void SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save, int level, int);
    bool CheckData(unsigned protocol, const std::string& data, std::string& accepted, bool checkLength, bool,
                   bool linked, int startstopCode) const;
    static bool CheckDataLength(unsigned protocol, int length);
    static bool GetDataLength(unsigned protocol, int& minimum, int& maximum);
    // 0, or the message id 15854 (no start/stop at the ends) or 15855 (one inside).
    static int CheckCodabar(const std::string& data, bool);

    bool margin = false;
    int32_t startstopCode = 0;
    int32_t protocol = 0;
    int32_t lengths = 0;
    int32_t barWidth = 0;
    int32_t barRatio = 0;
    int32_t humanReadableAlignment = 0;
    bool humanReadable = false;
    bool checkDigit = false;
    bool autoLengths = false;
    int32_t height = 720;
    bool removeParentheses = false;
    bool sameLengthBar = false;
    bool bearerBar = false;
    bool zeroFill = false;
};

class CBcdQrcodeData {
public:
    CBcdQrcodeData() = default;
    void LoadProfile();
    void SaveProfile() {}
    void Serialize(NxArchive&, int) {}
    void SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save);
    bool CheckData(unsigned protocol, const std::u16string& data, std::u16string& accepted, bool checkLength,
                   bool countSingle) const;
    static bool CheckDataLength(unsigned, int length) { return length >= 1 && length <= kMaxLength; }

    static constexpr int kMaxLength = 113424;
    // The code page a label file keeps for mbcs: one it has no name for is
    // written, and read back, as automatic (0).
    int StoredCodePage() const;

    int32_t mbcs = 0;
    bool changeVersionDrag = false;
    bool verAuto = true;
    int32_t version = 1;
    bool jointVertically = false;
    int32_t model = 1;
    int32_t eccLevel = 1;
    int32_t mode = 4;
    int32_t mask = -1;
    int32_t cellSize = 4;
    bool separate = false;
    int32_t removeCharKind = 17;
    std::u16string removeCharString;
    bool joint = false;
    int32_t jointCount = 16;
    bool jointAuto = false;
    int32_t jointSpace = 8;
};

class CBcdDataMatrixData {
public:
    CBcdDataMatrixData() = default;
    virtual ~CBcdDataMatrixData() = default;
    CBcdDataMatrixData(const CBcdDataMatrixData&) = default;
    CBcdDataMatrixData& operator=(const CBcdDataMatrixData&) = default;
    void LoadProfile();
    void SaveProfile() {}
    void Serialize(NxArchive&) {}
    void SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save);
    bool CheckData(unsigned, const std::string& data, std::string& accepted, bool checkLength, bool) const;
    static bool CheckDataLength(unsigned, int length) { return length >= 1 && length <= 49856; }

    int32_t model = 0;
    int32_t cellSize = 4;
    bool separate = false;
    int32_t removeCharKind = 17;
    std::u16string removeCharString;
    bool joint = false;
    int32_t jointCount = 16;
    bool jointAuto = false;
    int32_t jointSpace = 8;
    bool fnc01 = false;
    int32_t macro = 0;
    bool jointVertically = false;
};

class CBcdPdf417Data {
public:
    CBcdPdf417Data() = default;
    void LoadProfile();
    void SaveProfile() {}
    void Serialize(NxArchive&) {}
    void SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save);
    bool CheckData(unsigned, const std::string& data, std::string& accepted, bool checkLength, bool) const;
    static bool CheckDataLength(unsigned, int length) { return length >= 1 && length <= 5000; }
    // The error-correction level chosen for data of that many bytes.
    static int AutoEccLevel(size_t bytes) {
        return bytes <= 80 ? 2 : bytes <= 320 ? 3 : bytes <= 640 ? 4 : 5;
    }

    int32_t row = 90;
    int32_t column = 4;
    int32_t eccLevel = 1;
    bool rowAuto = true;
    bool columnAuto = true;
    int32_t model = 0;
    int32_t width = 12;
    int32_t aspect = 3;
    bool joint = false;
    int32_t jointCount = 2;
    int32_t jointSpace = 8;
    bool jointVertically = false;
};

class CBcdAztecCodeData {
public:
    CBcdAztecCodeData() = default;
    void LoadProfile();
    void SaveProfile() {}
    void Serialize(NxArchive&, int) {}
    void SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save);
    bool CheckData(unsigned, const std::string& data, std::string& accepted, bool checkLength, bool) const;
    static bool CheckDataLength(unsigned, int length) { return length >= 1 && length <= 3832 * 26; }

    int32_t model = 0;
    int32_t cellSize = 4;
    int32_t eccPercent = 0;
    int32_t symbolSize = 4;
    int32_t symbolSizeAuto = 1;
    int32_t changeSymbolSizeDrag = 0;
    int32_t separate = 0;
    int32_t removeCharKind = 17;
    std::u16string removeCharString;
    int32_t joint = 0;
    int32_t jointSpace = 8;
    int32_t jointVertically = 0;
    int32_t jointAuto = 1;
    int32_t jointCount = 2;
    std::u16string jointMessageID;
};

class CBcdMaxicodeData {
public:
    CBcdMaxicodeData() = default;
    void LoadProfile();
    void SaveProfile() {}
    void Serialize(NxArchive&) {}
    void SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save);
    bool CheckData(unsigned, const std::string& data, std::string& accepted, bool, bool) const;
    static bool CheckDataLength(unsigned, int length) { return length > 0; }

    int32_t reserved = 0;
    int32_t model = 2;
    bool jointVertically = false;
    int32_t jointSpace = 8;
    bool joint = false;
    int32_t jointCount = 8;
};

// The application identifiers the element string knows, in table
// order: the code and the most data characters that follow it.
struct AiRow {
    const char* code;
    int32_t length;
};
inline constexpr int kAiRows = 145;
extern const AiRow ai[kAiRows];

class CBcdRssData {
public:
    CBcdRssData() = default;
    void LoadProfile();
    void SaveProfile() {}
    void Serialize(NxArchive&) {}
    void SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save);
    // model: the DataBar model 0..6; bareGtin: the "01" is added by the setup.
    // The protocol and both flags are not read.
    static bool CheckData(unsigned, const std::string& data, std::string& accepted, bool checkLength, bool,
                          int model, bool bareGtin);
    bool CheckDataLength(unsigned, int length, int model) const;
    // The length limits of a model, and of the set's own model.
    static bool GetDataLengthModel(int& minimum, int& maximum, int model);
    bool GetDataLength(int& minimum, int& maximum) const { return GetDataLengthModel(minimum, maximum, model); }
    // The symbol width in dots of a first row of that many modules, for a
    // module-width index and a resolution factor (R / 180, or 4 for units).
    int GetRssWidth(int modules, int index, double factor) const;
    // The row count at the head of symbolPattern; 0 before any setup.
    int GetBarRow() const;
    // The human-readable element string of DataBar Expanded data: every
    // application identifier in parentheses, FNC1 (0xD1) separators dropped;
    // checkDigit >= 0 is appended after the (01) field's 13 digits.
    static std::string CreateGtinString(const std::string& data, int checkDigit);

    bool autoAdd01 = true;
    bool margin = true;
    int32_t model = 0;
    int32_t lengths = 10;
    int32_t barWidth = 1;
    int32_t humanReadableAlignment = 1;
    bool humanReadable = true;
    bool autoLengths = true;
    int32_t column = 4;
    std::vector<uint8_t> symbolPattern;
    std::u16string readableText;
};

class CBcdGs1CompositeData {
public:
    CBcdGs1CompositeData() = default;
    void LoadProfile();
    void SaveProfile() {}
    void Serialize(NxArchive&) {}
    void SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save);
    // The set's own model decides, not the model argument; the flags, linked and
    // the start/stop code pass on to the linear, DataBar and PDF417 checks.
    bool CheckData(unsigned, const std::string& data, std::string& accepted, bool checkLength, bool flag, int,
                   bool bareGtin, bool linked, int startstopCode) const;
    static bool SplitString(const std::string& data, std::string& linear, std::string& composite);
    static unsigned GetLinearPartBID(int model);
    // The linear part's length limits of a model.
    bool CheckDataLength(unsigned, int length, int model) const;
    static bool GetDataLengthModel(int& minimum, int& maximum, int model);
    // The composite component's module in units for a module-width index.
    static int GetWidthAsPdf417(int index);
    // The symbol width in dots for a linear module count, a module-width index
    // and a resolution factor; and in units for a resolution in dots per inch.
    int GetGs1CompositeWidth(int modules, int index, double factor) const;
    int GetGs1CompositeWidthEx(int modules, int index, int resolution) const;
    // Encodes the linear part and the composite part for an encoder model
    // index. The encoder's array goes to array (freed when it is null; the
    // caller frees it with std::free), its length in values to count, the
    // human-readable text to text; each output may be null.
    static bool CreateImageData(int16_t** array, int* count, std::u16string* text, const std::string& linear,
                                const std::string& composite, long encoderIndex, int16_t columns);
    // The encoder's model index of a stored model (the XML order differs).
    static int EncoderIndex(int model);
    // The component type 1 CC-A, 2 CC-B, 3 CC-C of a stored model.
    static int ComponentType(int model);
    // The length the linear part must have, the one zero filling makes up:
    // fixed by the EAN and UPC models, lengths for GS1-128 without automatic
    // lengths; 0 when the part's length is free.
    int LinearTarget() const;

    int32_t model = 0;
    bool margin = true;
    bool removeParentheses = true;
    bool autoAdd01 = true;
    int32_t lengths = 10;
    bool autoLengths = true;
    bool zeroFill = false;
    int32_t column = 4;
    int32_t barWidth = 1;
    bool humanReadable = true;
    int32_t humanReadableAlignment = 1;
    int32_t aspect = 3;
    int32_t symbolWidth = 0;
    int32_t linearExtraModules = 0;
    int32_t compositeExtraModules = 0;
    CBcdRssData linearData;
    CBcdRssData separatorData;
};

}  // namespace ngxcore
