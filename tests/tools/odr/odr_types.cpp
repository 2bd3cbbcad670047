// Lists the classes, structs, unions and enums that each object defines at
// namespace scope outside an anonymous namespace, with the source file of
// each definition, read from the object's debug information:
//
//     nuvex_odr_types FILE.o...
//
// prints one line per type and object: "OBJECT<TAB>QUALIFIED NAME<TAB>FILE".
// Only namespaces are walked into; the members of a type, functions and
// their local types are skipped without being read, which keeps a pass over
// the whole program to seconds. Exit 2 when an object cannot be read.
#include <dwarf.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool OdrTypeTag(int tag) {
    return tag == DW_TAG_class_type || tag == DW_TAG_structure_type || tag == DW_TAG_union_type ||
           tag == DW_TAG_enumeration_type;
}

bool OdrHasFlag(Dwarf_Die* die, unsigned int name) {
    Dwarf_Attribute attr;
    bool flag = false;
    return dwarf_attr(die, name, &attr) && dwarf_formflag(&attr, &flag) == 0 && flag;
}

// An inline C++ function this unit has (defined in a class or declared
// inline), by its linkage name, with the file its declaration is in: two
// classes of one name in two files give their members' names two files.
// Minimal debug information (-g1) carries these too, so the check works
// without the types.
void OdrPrintFunction(Dwarf_Die* die, const char* object) {
    Dwarf_Attribute attr;
    const char* linkage = dwarf_formstring(dwarf_attr_integrate(die, DW_AT_linkage_name, &attr));
    if (!linkage || std::strncmp(linkage, "_Z", 2) != 0) {
        return;
    }
    // Where the function is declared: a definition outside its class names
    // the file of its definition, so follow it (and a clone's abstract
    // origin) to the declaration in the class.
    Dwarf_Die declaration = *die;
    bool declaredInline = false;
    for (int hops = 0; hops < 8; ++hops) {
        Dwarf_Attribute link;
        Dwarf_Die next;
        Dwarf_Word inlined = 0;
        if (dwarf_attr(&declaration, DW_AT_inline, &link) && dwarf_formudata(&link, &inlined) == 0 &&
            (inlined == DW_INL_declared_inlined || inlined == DW_INL_declared_not_inlined)) {
            declaredInline = true;
        }
        if (!dwarf_attr(&declaration, DW_AT_abstract_origin, &link) &&
            !dwarf_attr(&declaration, DW_AT_specification, &link)) {
            break;
        }
        if (!dwarf_formref_die(&link, &next)) {
            break;
        }
        declaration = next;
    }
    // A function defined once, out of line, is a strong symbol: the symbol
    // check sees a second one. Inline ones are the ones the linker merges.
    const char* file = declaredInline ? dwarf_decl_file(&declaration) : nullptr;
    if (file && *file) {
        std::printf("%s\t()%s\t%s\n", object, linkage, file);
    }
}

// Walks the children of a namespace (or of the unit) whose qualified name is
// `scope`, printing the types defined there and going into named namespaces.
void OdrWalkScope(Dwarf_Die* parent, const std::string& scope, const char* object) {
    Dwarf_Die child;
    if (dwarf_child(parent, &child) != 0) {
        return;
    }
    do {
        const int tag = dwarf_tag(&child);
        const char* name = dwarf_diename(&child);
        if (tag == DW_TAG_namespace) {
            // An anonymous namespace has no name: what is inside is local.
            if (name && *name) {
                OdrWalkScope(&child, scope.empty() ? name : scope + "::" + name, object);
            }
        } else if (OdrTypeTag(tag) && name && *name && !OdrHasFlag(&child, DW_AT_declaration)) {
            const char* file = dwarf_decl_file(&child);
            if (file && *file) {
                std::printf("%s\t%s%s%s\t%s\n", object, scope.c_str(), scope.empty() ? "" : "::", name,
                            file);
            }
        } else if (tag == DW_TAG_subprogram && !OdrHasFlag(&child, DW_AT_declaration)) {
            OdrPrintFunction(&child, object);
        }
    } while (dwarf_siblingof(&child, &child) == 0);
}

// An object file's debug information only makes sense with its relocations
// applied (string offsets, file references): libdwfl applies them.
bool OdrReadObject(const char* path) {
    static const Dwfl_Callbacks callbacks = {
        .find_elf = dwfl_build_id_find_elf,
        .find_debuginfo = dwfl_standard_find_debuginfo,
        .section_address = dwfl_offline_section_address,
        .debuginfo_path = nullptr,
    };
    Dwfl* dwfl = dwfl_begin(&callbacks);
    if (!dwfl) {
        std::fprintf(stderr, "nuvex_odr_types: %s\n", dwfl_errmsg(-1));
        return false;
    }
    Dwfl_Module* module = dwfl_report_offline(dwfl, path, path, -1);
    dwfl_report_end(dwfl, nullptr, nullptr);
    Dwarf_Addr bias = 0;
    Dwarf* dwarf = module ? dwfl_module_getdwarf(module, &bias) : nullptr;
    if (!dwarf) {
        std::fprintf(stderr, "nuvex_odr_types: %s: no debug information (%s)\n", path, dwfl_errmsg(-1));
        dwfl_end(dwfl);
        return false;
    }
    Dwarf_CU* cu = nullptr;
    Dwarf_Die unit;
    uint8_t unitType = 0;
    while (dwarf_get_units(dwarf, cu, &cu, nullptr, &unitType, &unit, nullptr) == 0) {
        OdrWalkScope(&unit, "", path);
    }
    dwfl_end(dwfl);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        ok = OdrReadObject(argv[i]) && ok;
    }
    return ok ? 0 : 2;
}
