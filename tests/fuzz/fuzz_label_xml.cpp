// label.xml text through CNgxCtrl::LoadBuffer, then every typed reader over
// every element and attribute of the tree it gives.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "package/NgxCtrl.h"

namespace {

using ngxcore::CNgxCtrl;

// Feeds outside text to the label parser and runs the typed readers over the result, dropping what
// they return. The entry point loads the text, then ReadTree goes through siblings and children
// recursively and hands each element to ReadAttributes. One node budget limits the whole walk.
constexpr const char* kEnumNames = "NOEFFECT,SHADOWLIGHT,SHADOW,HORIZONTAL=7,OUTLINE,SURROUND";

void ReadAttributes(CNgxCtrl& ctrl, xmlNodePtr node) {
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
        const char* name = reinterpret_cast<const char*>(a->name);
        const std::u16string text = ctrl.GetAttributeString(name, node);
        ctrl.GetAttributeLong(name, node, 1);
        ctrl.GetAttributeBOOL(name, node, true);
        ctrl.GetAttributeColor(name, node, 7);
        ctrl.GetAttributeEnum(name, node, kEnumNames, -1);
        int32_t values[8];
        ctrl.GetAttributeList(name, node, values, 8, 3);
        CNgxCtrl::PtToPtdpi(text);
        CNgxCtrl::ChangeCtlCodeRev(text);
    }
}

// budget is a reference, so siblings, children and the later body walk draw on one total. A nested
// call can leave it at 0 and the caller's own decrement then makes it -1, hence the test for > 0.
void ReadTree(CNgxCtrl& ctrl, xmlNodePtr node, int depth, int& budget) {
    for (; node && budget > 0; node = node->next, --budget) {
        if (node->type == XML_ELEMENT_NODE) {
            ReadAttributes(ctrl, node);
            std::u16string text;
            ctrl.GetNodeData(node, text, true);
            std::string bytes;
            ctrl.GetNodeTypedValue64(node, bytes);
            if (node->name) ctrl.GetNodeCount(reinterpret_cast<const char*>(node->name), node->parent);
            // An element at depth 64 is still read but its children are skipped, which bounds the
            // recursion.
            if (depth < 64) ReadTree(ctrl, node->children, depth + 1, budget);
        } else if (node->type == XML_TEXT_NODE) {
            int64_t i64;
            int32_t i32;
            double d;
            float f;
            ctrl.GetNodeTypedValue(&i64, node);
            ctrl.GetNodeTypedValue(&i32, node);
            ctrl.GetNodeTypedValue(&d, node);
            ctrl.GetNodeTypedValue(&f, node);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    CNgxCtrl ctrl(nullptr, CNgxCtrl::LoadFlags(0));
    if (!ctrl.InitXMLPaser(0)) return 0;
    if (!ctrl.LoadBuffer(reinterpret_cast<const char*>(data), uint32_t(size))) return 0;
    int budget = 20000;
    ReadTree(ctrl, ctrl.GetDocNode(), 0, budget);
    // Gets only what the first walk left of the 20000 nodes.
    if (xmlNodePtr body = ctrl.GetBodyNode()) ReadTree(ctrl, body->children, 0, budget);
    return 0;
}
