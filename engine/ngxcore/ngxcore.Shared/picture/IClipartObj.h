#pragma once
// What the engine object bridge needs of a clip-art object beyond INxObj:
// its category and index, the shared category list, and gallery pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/INxObj.h"

namespace ngxcore {

struct _ClipartProperty {
    std::u16string categoryName;
    int32_t index = 0;
};

class IClipartObj : public virtual INxObj {
public:
    virtual void SetProperties(_ClipartProperty property) = 0;
    virtual void GetProperties(_ClipartProperty& property) = 0;
    virtual void GetCategoryList(std::vector<std::u16string>& titles) = 0;
    virtual int32_t GetMaxIndex(std::u16string title) = 0;
    virtual bool AddCategory(std::u16string title) = 0;
    virtual bool RenameCategory(std::u16string newTitle, std::u16string title) = 0;
    virtual bool DeleteCategory(std::u16string title) = 0;
    virtual bool IsUserCategory(std::u16string title) = 0;
    virtual bool AddFile(std::u16string title, std::u16string path) = 0;
    virtual bool DeleteFile(std::u16string title, int32_t index) = 0;
    virtual void DrawPart(INxCanvas* canvas, tagRECT& rect, std::u16string title, int32_t index) = 0;
    virtual std::u16string GetFilePath(std::u16string title, int32_t index) = 0;
};

}  // namespace ngxcore
