#pragma once
// How a table reaches the font properties of the object kinds that carry
// them, keyed by class name. "Text" is the table's own row; other kinds add
// theirs from their own files with a static TableFontPropertyRegistration.
#include <string>

#include "fonts/objects/FontProperty.h"
#include "objects/INxObj.h"

namespace ngxcore {

struct TableFontPropertyAccess {
    void (*get)(INxObj& object, _FontProperty& property) = nullptr;
    void (*set)(INxObj& object, const _FontProperty& property) = nullptr;
};

// A later registration for the same class name replaces the earlier one.
void RegisterTableFontProperties(const std::u16string& className, TableFontPropertyAccess access);
// Null for a class the table leaves alone.
const TableFontPropertyAccess* FindTableFontProperties(const std::u16string& className);

// The access through an interface with GetFontProperties and SetFontProperties.
template <typename Interface>
TableFontPropertyAccess TableFontPropertiesOf() {
    TableFontPropertyAccess access;
    access.get = [](INxObj& object, _FontProperty& property) {
        if (auto* i = dynamic_cast<Interface*>(&object)) i->GetFontProperties(property);
    };
    access.set = [](INxObj& object, const _FontProperty& property) {
        if (auto* i = dynamic_cast<Interface*>(&object)) i->SetFontProperties(property);
    };
    return access;
}

struct TableFontPropertyRegistration {
    TableFontPropertyRegistration(const char16_t* className, TableFontPropertyAccess access) {
        RegisterTableFontProperties(className, access);
    }
};

}  // namespace ngxcore
