#pragma once
// The document summary that prop.xml carries.
#include <cstdint>
#include <string>

namespace ngxcore {

struct _SUMMINFO {
    int64_t timeEditStart = 0;  // seconds since 1970: start of the current editing session
    std::u16string strAppName;
    std::u16string strTitle;
    std::u16string strSubject;
    std::u16string strCreator;
    std::u16string strKeyword;
    std::u16string strDescription;
    std::u16string strTemplate;
    std::u16string strModifiedBy;
    std::u16string strRevision;  // decimal
    std::u16string strEditTime;  // decimal minutes
    std::u16string strLastPrinted;
    std::u16string strCreated;
    std::u16string strModified;  // UTC, "YYYY-MM-DDThh:mm:ssZ"
    std::u16string strNumPages;
    std::u16string strNumWords;
    std::u16string strNumChars;
    std::u16string strSecurity;
};

}  // namespace ngxcore
