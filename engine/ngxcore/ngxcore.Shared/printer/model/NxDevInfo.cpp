#include "printer/model/NxDevInfo.h"

namespace ngxcore {

std::string NxDevInfo::m_nxd_path;

NxDevInfo::NxDevInfo() = default;
NxDevInfo::NxDevInfo(std::istream& in) { create(in); }
bool NxDevInfo::create(std::istream&) { return false; }
bool NxDevInfo::addNxdPapers(std::istream&) { return false; }
Json::Value* NxDevInfo::getJsonPaper(short) { return nullptr; }
short NxDevInfo::getPaperMinLength(short) { return -1; }
short NxDevInfo::getPaperMaxLength(short) { return -1; }
short NxDevInfo::getPaperLengthLimit(short, const char*, const char*) { return -1; }
bool NxDevInfo::NXD_GetModel(unsigned int, unsigned char*, unsigned int, unsigned int*) { return false; }
bool NxDevInfo::NXD_EnumPapers(unsigned int, unsigned char*, unsigned int, unsigned int*, unsigned int*) {
    return false;
}

}  // namespace ngxcore
