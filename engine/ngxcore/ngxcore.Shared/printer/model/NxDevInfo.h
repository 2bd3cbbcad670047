#pragma once
// Printer descriptions: one JSON document per printer model, and the
// fixed-layout model and paper records filled from it.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include <json/value.h>

namespace ngxcore {

// One preset block position. This form keeps the natural alignment of its
// 16-bit values (a pad byte follows the 8-bit value); the paper records of
// versions 3 and 4 embed it as it is.
struct PRESETBLKPOS {
    uint8_t byValue;
    int16_t nValues[4];
};
static_assert(sizeof(PRESETBLKPOS) == 10);

#pragma pack(push, 1)

// The byte-packed form of the same block, embedded by versions 6 and 7.
struct PRESETBLKPOS1 {
    uint8_t byValue;
    int16_t nValues[4];
};

struct NXMODEL_INFO_1 {
    uint8_t byseriescode;
    uint8_t bymodelcode;
    char16_t dmdevicename[32];
    uint32_t dwmodelversion;
    uint32_t dwdeviceability01;
    uint32_t dwdeviceability02;
    uint32_t dwheadpinnum;
    uint16_t wmincopies;
    uint16_t wmaxcopies;
    uint16_t wmincuteverynum;
    uint16_t wmaxcuteverynum;
    int16_t ndefaultpapersize;
    int16_t ndefaultpaperlength;
    int16_t ndefaultpaperlengthres;
    uint16_t wresolutionnum;
    uint16_t wresolutions[10];
};

struct NXMODEL_INFO_2 {
    uint8_t byseriescode;
    uint8_t bymodelcode;
    char16_t dmdevicename[32];
    uint32_t dwheadpinnum;
};

struct NXMODEL_INFO_3 {
    uint8_t byseriescode;
    uint8_t bymodelcode;
    char16_t dmdevicename[32];
    uint32_t dwmodelversion;
    uint32_t dwdeviceability01;
    uint32_t dwdeviceability02;
    uint32_t dwheadpinnum;
    uint16_t wmincopies;
    uint16_t wmaxcopies;
    uint16_t wmincuteverynum;
    uint16_t wmaxcuteverynum;
    int16_t ndefaultpapersize;
    int16_t ndefaultpaperlength;
    int16_t ndefaultpaperlengthres;
    uint16_t wresolutionnum;
    uint16_t wresolutions[10];
    int16_t ndefaultresolution;
    int16_t nnxpaperresolution;
    int16_t ndefaultpapermargin;
    int16_t ndefaultpapermarginres;
    int16_t ndefaultlandscape;
    int16_t ndefaultreserve01;
    int16_t ndefaultreserve02;
    int16_t ndefaultreserve03;
    int16_t ndefaultreserve04;
    int16_t ndefaultreserve05;
    uint32_t dwoptionability01;
    uint32_t dwoptionability02;
    uint32_t dwdefaultenabledoptionability01;
    uint32_t dwdefaultenabledoptionability02;
    uint32_t dwcommandability01;
    uint32_t dwcommandability02;
    int16_t nminpaperlength;
    int16_t nmaxpaperlength;
    int16_t nminmargin;
    int16_t nmaxmargin;
    uint32_t dwbufferfullline;
    uint32_t dwbufferfullsize;
    uint32_t dwreserved01;
    uint32_t dwreserved02;
    uint32_t dwreserved03;
    uint32_t dwreserved04;
    uint32_t dwreserved05;
    uint32_t dwreserved06;
    uint32_t dwreserved07;
    uint32_t dwreserved08;
    uint32_t dwreserved09;
    uint32_t dwreserved10;
};

struct NXPAPER_INFO_1 {
    char16_t szpapername_mm[32];
    char16_t szpapername_inch[32];
    char16_t szpaperwidthstring_inch[16];
    char16_t szpaperlengthstring_inch[16];
    int16_t ntype;
    int16_t npapersize;
    int16_t npaperwidth;
    int16_t nimageareawidth;
    int16_t npaperwidthres;
    int16_t nimageareawidthres;
    int16_t npaperlength;
    int16_t nimagearealength;
    int16_t npaperlengthres;
    int16_t nimagearealengthres;
    int16_t nphysicaloffsetx;
    int16_t nphysicaloffsety;
    uint16_t wpinoffsetleft;
    uint16_t wpinoffsetright;
    int16_t nmaxfeed;
    int16_t nmaxlength;
    int16_t nminlength;
    uint16_t wsplit;
    int16_t nclipinfoleft;
    int16_t nclipinfotop;
    int16_t nclipinforight;
    int16_t nclipinfobottom;
    int16_t ncompatiblepapersizes[4];
    uint32_t dwpaperability01;
    uint32_t dwpaperability02;
};

struct NXPAPER_INFO_2 {
    char16_t szpapername_mm[32];
    char16_t szpapername_inch[32];
    int16_t ntype;
    int16_t npapersize;
    int16_t npaperwidth;
    int16_t npaperlength;
    uint16_t wsplit;
    int16_t ncompatiblepapersizes[4];
    uint32_t dwpaperability01;
    uint32_t dwpaperability02;
};

struct NXPAPER_INFO_3 {
    char16_t szpapername_mm[32];
    char16_t szpapername_inch[32];
    int16_t ntype;
    int16_t npapersize;
    int16_t npaperwidth;
    int16_t npaperwidthres;
    int16_t npaperlength;
    int16_t nphysicaloffsetx;
    int16_t nphysicaloffsety;
    uint32_t dwpaperability01;
    uint32_t dwpaperability02;
    int16_t nsensorid;
    uint8_t byenergyrank;
    uint8_t byrollwidmm;
    uint8_t byheaddivide;
    int16_t ndiestartplus;
    int16_t ndiestartrevplus;
    uint16_t wdiestartfwdplus;
    int16_t nafterfeedplus;
    uint16_t wpafmediaid;
    PRESETBLKPOS presetblkpos1_1;
    PRESETBLKPOS presetblkpos2_1;
    PRESETBLKPOS presetblkpos2_2;
    PRESETBLKPOS presetblkpos3_1;
    PRESETBLKPOS presetblkpos3_2;
    PRESETBLKPOS presetblkpos3_3;
    char szsizemm[16];
    char szsizein[16];
    int16_t mediaatrinfo;
};

struct NXPAPER_INFO_4 {
    char16_t szpapername_mm[32];
    char16_t szpapername_inch[32];
    int16_t ntype;
    int16_t npapersize;
    int16_t npaperwidth;
    int16_t npaperwidthres;
    int16_t nimageareawidthres;
    int16_t npaperlength;
    int16_t nimagearealengthres;
    int16_t nphysicaloffsetx;
    int16_t nphysicaloffsety;
    uint32_t dwpaperability01;
    uint32_t dwpaperability02;
    int16_t nsensorid;
    uint8_t byenergyrank;
    uint8_t byrollwidmm;
    uint8_t byheaddivide;
    int16_t ndiestartplus;
    int16_t ndiestartrevplus;
    uint16_t wdiestartfwdplus;
    int16_t nafterfeedplus;
    uint16_t wpafmediaid;
    PRESETBLKPOS presetblkpos1_1;
    PRESETBLKPOS presetblkpos2_1;
    PRESETBLKPOS presetblkpos2_2;
    PRESETBLKPOS presetblkpos3_1;
    PRESETBLKPOS presetblkpos3_2;
    PRESETBLKPOS presetblkpos3_3;
    char szsizemm[16];
    char szsizein[16];
    int16_t mediaatrinfo;
    int16_t lblpitchdot;
    int16_t marknochkvalu;
    uint8_t reserved_12_[12];
};

struct NXPAPER_INFO_5 {
    char16_t szpapername_mm[32];
    char16_t szpapername_inch[32];
    char16_t szpaperwidthstring_inch[16];
    char16_t szpaperlengthstring_inch[16];
    int16_t ntype;
    int16_t npapersize;
    int16_t npaperwidth;
    int16_t nimageareawidth;
    int16_t npaperwidthres;
    int16_t nimageareawidthres;
    int16_t npaperlength;
    int16_t nimagearealength;
    int16_t npaperlengthres;
    int16_t nimagearealengthres;
    int16_t nphysicaloffsetx;
    int16_t nphysicaloffsety;
    uint16_t wpinoffsetleft;
    uint16_t wpinoffsetright;
    int16_t nmaxfeed;
    int16_t nmaxlength;
    int16_t nminlength;
    uint16_t wsplit;
    int16_t nclipinfoleft;
    int16_t nclipinfotop;
    int16_t nclipinforight;
    int16_t nclipinfobottom;
    int16_t nvirtualoffsetx;
    int16_t nvirtualoffsety;
    int16_t ncompatiblepapersizes[4];
    uint32_t dwpaperability01;
    uint32_t dwpaperability02;
    uint8_t byreserved001[16];
};

// Compact form: sizes in whole millimetres.
struct NXPAPER_INFO_6 {
    uint8_t nsensorid;
    uint8_t byenergyrank;
    uint8_t bypaperwidthmm;
    uint16_t wpaperlengthmm;
    uint8_t byrollwidmm;
    uint16_t wpinoffsetleft;
    int16_t nimageareawidthres;
    int16_t nimagearealengthres;
    uint8_t byheaddivide;
    int16_t ndiestartplus;
    int16_t ndiestartrevplus;
    uint16_t wdiestartfwdplus;
    int16_t nafterfeedplus;
    uint16_t wpafmediaid;
    PRESETBLKPOS1 presetblkpos1_1;
    PRESETBLKPOS1 presetblkpos2_1;
    PRESETBLKPOS1 presetblkpos2_2;
    PRESETBLKPOS1 presetblkpos3_1;
    PRESETBLKPOS1 presetblkpos3_2;
    PRESETBLKPOS1 presetblkpos3_3;
    char szsizemm[16];
    char szsizein[16];
    int16_t mediaatrinfo;
    int16_t lblpitchdot;
    int16_t marknochkvalu;
    uint8_t reserved_12_[12];
};

struct NXPAPER_INFO_7 {
    NXPAPER_INFO_5 info5;
    NXPAPER_INFO_6 info6;
};

#pragma pack(pop)

static_assert(sizeof(PRESETBLKPOS1) == 9);
static_assert(sizeof(NXMODEL_INFO_1) == 118);
static_assert(sizeof(NXMODEL_INFO_2) == 70);
static_assert(sizeof(NXMODEL_INFO_3) == 218);
static_assert(sizeof(NXPAPER_INFO_1) == 252);
static_assert(sizeof(NXPAPER_INFO_2) == 154);
static_assert(sizeof(NXPAPER_INFO_3) == 259);
static_assert(sizeof(NXPAPER_INFO_4) == 279);
static_assert(sizeof(NXPAPER_INFO_5) == 272);
static_assert(sizeof(NXPAPER_INFO_6) == 127);
static_assert(sizeof(NXPAPER_INFO_7) == 399);

// One parsed printer description with the keys of its papers in slot order.
class NxDevInfo {
public:
    // The folder of the description files and of the printer registry files
    // (UTF-8, no trailing slash); set once at engine start-up.
    static std::string m_nxd_path;

    Json::Value m_json;
    std::vector<std::string> m_vecPaperNames;

    NxDevInfo();
    // Parses the whole stream; an empty or unparsable stream leaves the
    // description empty.
    explicit NxDevInfo(std::istream& in);

    // Parses the stream into this description and appends its paper keys;
    // true when the stream was not empty, parsed, and listed a paper.
    bool create(std::istream& in);
    // Moves the papers of another description into the free paper slots;
    // true when at least one paper was taken over.
    bool addNxdPapers(std::istream& in);

    // The first listed paper whose "npapersize" is the id, or null.
    Json::Value* getJsonPaper(short nPaperID);
    // A paper's length limits in 0.1 mm (the paper's own, else the model's),
    // -1 when none is given or the paper is not there.
    short getPaperMinLength(short nPaperID);
    short getPaperMaxLength(short nPaperID);

    // Model record of version 1, 2 or 3.
    bool NXD_GetModel(unsigned int nVersion, unsigned char* pBuf, unsigned int cbBuf,
                      unsigned int* pcbNeeded);
    // One paper record of version 1 to 7 per listed paper; *pnCount is the
    // number of listed papers whenever the document exists.
    bool NXD_EnumPapers(unsigned int nVersion, unsigned char* pBuf, unsigned int cbBuf,
                        unsigned int* pcbNeeded, unsigned int* pnCount);

private:
    short getPaperLengthLimit(short nPaperID, const char* paperKey, const char* modelKey);
};

// Record readers. Each computes the size it needs, reports it through
// pcbNeeded (when not null) and fails unless pBuf holds at least that many
// bytes. Fields a reader does not reach keep the buffer's content.
bool Copy_NXDJSON_to_NXMODEL_INFO_1(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded);
bool Copy_NXDJSON_to_NXMODEL_INFO_2(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded);
bool Copy_NXDJSON_to_NXMODEL_INFO_3(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded);

bool Copy_NXDJSON_to_NXPAPER_INFO_1(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded, const std::vector<std::string>& names);
bool Copy_NXDJSON_to_NXPAPER_INFO_2(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded, const std::vector<std::string>& names);
bool Copy_NXDJSON_to_NXPAPER_INFO_3(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded, const std::vector<std::string>& names);
bool Copy_NXDJSON_to_NXPAPER_INFO_4(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded, const std::vector<std::string>& names);
bool Copy_NXDJSON_to_NXPAPER_INFO_5(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded, const std::vector<std::string>& names);
bool Copy_NXDJSON_to_NXPAPER_INFO_6(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded, const std::vector<std::string>& names);
bool Copy_NXDJSON_to_NXPAPER_INFO_7(const Json::Value& doc, unsigned char* pBuf, unsigned int cbBuf,
                                    unsigned int* pcbNeeded, const std::vector<std::string>& names);

// The buffer convention of the record readers, cbNeed being the size needed.
bool TrustArgs(unsigned char* pBuf, unsigned int cbBuf, unsigned int cbNeed, unsigned int* pcbNeeded);

// Fills at most nMax elements from a string of numbers separated by chDelim;
// elements after the last number keep their content. False when pArray is
// null, nMax is 0, v is not a string or the string holds no segment.
template <typename T>
bool getJsonNumberArray(T* pArray, const Json::Value& v, size_t nMax, char chDelim, int nBase);
extern template bool getJsonNumberArray<unsigned short>(unsigned short*, const Json::Value&, size_t, char,
                                                        int);
extern template bool getJsonNumberArray<short>(short*, const Json::Value&, size_t, char, int);
extern template bool getJsonNumberArray<unsigned char>(unsigned char*, const Json::Value&, size_t, char, int);

// Appends the keys "Paper00", "Paper01", ... up to the first missing or null
// slot (at most min(nMax, 99) of them); the number appended.
size_t getPaperNames(const Json::Value& doc, std::vector<std::string>& names, size_t nMax);

// Five comma-separated numbers; out is left alone unless all five are there.
bool getJsonPresetBlkPos(const Json::Value& v, PRESETBLKPOS& out);
bool getJsonPresetBlkPos1(const Json::Value& v, PRESETBLKPOS1& out);

// Up to four hexadecimal parts separated by ".", most significant first, one
// byte each.
int makeVersion(const std::string& s);

const char* getJsonCharPtr(const Json::Value& v, const char* pszDefault);
std::string getJsonString(const Json::Value& v);

}  // namespace ngxcore
