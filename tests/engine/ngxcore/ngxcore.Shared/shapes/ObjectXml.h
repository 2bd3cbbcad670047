#pragma once
// A label.xml context for the object element tests: a document to write objects
// into, one to read an object element from, and the attributes of children.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstring>
#include <string>

#include "package/NgxCtrl.h"

namespace ngxcore::test {

class ObjectXml : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ctx.InitXMLPaser(0));
        ctx.CreateXML("document");
        body = ctx.CreateBodyNode();
    }
    static std::string Attr(xmlNodePtr n, const char* name) {
        if (!n) return "(no element)";
        xmlChar* v = xmlGetProp(n, BAD_CAST name);
        std::string s = v ? reinterpret_cast<const char*>(v) : "(absent)";
        xmlFree(v);
        return s;
    }
    static xmlNodePtr Child(xmlNodePtr n, const char* name) {
        for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(c->name), name) == 0)
                return c;
        return nullptr;
    }
    // Loads a document whose body holds <prefix:element>children</prefix:element> in the
    // namespace ns and returns that element.
    xmlNodePtr Load(const char* prefix, CNgxCtrl::NameSpaceSlot ns, const char* element, const std::string& children) {
        const std::string main = CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN], uri = CNgxCtrl::kURIs[ns];
        const std::string tag = std::string(prefix) + ":" + element;
        const std::string text = "<nx:document xmlns=\"" + main + "\" xmlns:nx=\"" + main + "\" xmlns:" + prefix +
                                 "=\"" + uri + "\"><nx:body><" + tag + ">" + children + "</" + tag +
                                 "></nx:body></nx:document>";
        EXPECT_TRUE(ctx.LoadBuffer(text.c_str(), uint32_t(text.size())));
        return Child(Child(ctx.GetDocNode(), "body"), element);
    }
    CNgxCtrl ctx{nullptr, 0};
    xmlNodePtr body = nullptr;
};

}  // namespace ngxcore::test
