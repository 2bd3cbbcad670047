// The libxml2 functions the engine calls, each reaching the library opened
// on the first call. The engine reads and writes every document with it, so
// without the library the program stops with the reason (as it did when the
// library was linked and missing).
#pragma GCC visibility push(hidden)
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#pragma GCC visibility pop

#include "ondemand/OnDemandLibrary.h"

// Each entry gives the parameters twice, once with their types to declare them and once as bare
// names to pass on. Both lists stand in parentheses because the preprocessor would otherwise split
// them at their commas. The names must keep the declared order: swapping name and value in
// xmlNewProp would still compile, as both are const xmlChar*, and would write wrong attributes.
#define XML_ENTRY(name, parameters, arguments) NGX_REQUIRED_ENTRY(xml2, name, parameters, arguments)

namespace {

// xmlFree is the library's variable: the engine's own stands for it and
// frees through the library's, whatever allocator that names.
void FreeThroughLibrary(void* memory) {
    // The library exports xmlFree as a variable holding a function pointer, so the lookup gives
    // the address of that variable and not a function. The static keeps the address, so the lookup
    // runs once, on the first free. The pointer behind it is read again on each call, so an
    // allocator the library is given later is followed too.
    static xmlFreeFunc* const libraryFree = ngxcore::OnDemandLibrary::xml2().find<xmlFreeFunc>("xmlFree");
    (*libraryFree)(memory);
}

}  // namespace

extern "C" {

#pragma GCC visibility push(hidden)
// Texts that xmlGetProp or xmlNodeGetContent return belong to the caller, who releases them
// through this pointer. C linkage and the exact name make it the variable the libxml2 headers
// declare, and hidden visibility keeps it from being exported beside the library's own. It starts
// as a plain function address, so setting it up does not open the library.
xmlFreeFunc xmlFree = FreeThroughLibrary;
#pragma GCC visibility pop

// The parameter types, const included, have to agree with the libxml2 headers above: under C
// linkage a second declaration with other parameters is an error, not an overload. A further
// libxml2 function the engine starts to call needs its own entry here. One with variable arguments
// does not fit this form, since a list of names cannot pass them on.
XML_ENTRY(xmlReadMemory, (const char* buffer, int size, const char* url, const char* encoding, int options),
          (buffer, size, url, encoding, options))
XML_ENTRY(xmlReadFile, (const char* url, const char* encoding, int options), (url, encoding, options))
XML_ENTRY(xmlCleanupParser, (), ())
XML_ENTRY(xmlKeepBlanksDefault, (int value), (value))
XML_ENTRY(xmlDictCreate, (), ())

XML_ENTRY(xmlNewDoc, (const xmlChar* version), (version))
XML_ENTRY(xmlFreeDoc, (xmlDocPtr doc), (doc))
XML_ENTRY(xmlDocGetRootElement, (const xmlDoc* doc), (doc))
XML_ENTRY(xmlDocSetRootElement, (xmlDocPtr doc, xmlNodePtr root), (doc, root))
XML_ENTRY(xmlNewNode, (xmlNsPtr ns, const xmlChar* name), (ns, name))
XML_ENTRY(xmlNewDocNode, (xmlDocPtr doc, xmlNsPtr ns, const xmlChar* name, const xmlChar* content),
          (doc, ns, name, content))
XML_ENTRY(xmlNewChild, (xmlNodePtr parent, xmlNsPtr ns, const xmlChar* name, const xmlChar* content),
          (parent, ns, name, content))
XML_ENTRY(xmlNewTextChild, (xmlNodePtr parent, xmlNsPtr ns, const xmlChar* name, const xmlChar* content),
          (parent, ns, name, content))
XML_ENTRY(xmlFreeNode, (xmlNodePtr node), (node))
XML_ENTRY(xmlUnlinkNode, (xmlNodePtr node), (node))
XML_ENTRY(xmlNodeAddContent, (xmlNodePtr node, const xmlChar* content), (node, content))
XML_ENTRY(xmlNodeSetContent, (xmlNodePtr node, const xmlChar* content), (node, content))
XML_ENTRY(xmlNodeGetContent, (const xmlNode* node), (node))
XML_ENTRY(xmlNodeListGetString, (xmlDocPtr doc, const xmlNode* list, int inLine), (doc, list, inLine))
XML_ENTRY(xmlGetProp, (const xmlNode* node, const xmlChar* name), (node, name))
XML_ENTRY(xmlHasProp, (const xmlNode* node, const xmlChar* name), (node, name))
XML_ENTRY(xmlNewProp, (xmlNodePtr node, const xmlChar* name, const xmlChar* value), (node, name, value))
XML_ENTRY(xmlSetProp, (xmlNodePtr node, const xmlChar* name, const xmlChar* value), (node, name, value))
XML_ENTRY(xmlNewNs, (xmlNodePtr node, const xmlChar* href, const xmlChar* prefix), (node, href, prefix))
XML_ENTRY(xmlSetNs, (xmlNodePtr node, xmlNsPtr ns), (node, ns))
XML_ENTRY(xmlGetNsList, (const xmlDoc* doc, const xmlNode* node), (doc, node))
XML_ENTRY(xmlStrEqual, (const xmlChar* a, const xmlChar* b), (a, b))
XML_ENTRY(xmlStrcmp, (const xmlChar* a, const xmlChar* b), (a, b))

XML_ENTRY(xmlBufferCreate, (), ())
XML_ENTRY(xmlBufferFree, (xmlBufferPtr buffer), (buffer))
XML_ENTRY(xmlBufferContent, (const xmlBuffer* buffer), (buffer))
XML_ENTRY(xmlBufferLength, (const xmlBuffer* buffer), (buffer))
XML_ENTRY(xmlSaveToBuffer, (xmlBufferPtr buffer, const char* encoding, int options), (buffer, encoding, options))
XML_ENTRY(xmlSaveToFilename, (const char* file, const char* encoding, int options), (file, encoding, options))
XML_ENTRY(xmlSaveDoc, (xmlSaveCtxtPtr context, xmlDocPtr doc), (context, doc))
XML_ENTRY(xmlSaveClose, (xmlSaveCtxtPtr context), (context))

XML_ENTRY(xmlXPathNewContext, (xmlDocPtr doc), (doc))
XML_ENTRY(xmlXPathFreeContext, (xmlXPathContextPtr context), (context))
XML_ENTRY(xmlXPathRegisterNs, (xmlXPathContextPtr context, const xmlChar* prefix, const xmlChar* uri),
          (context, prefix, uri))
XML_ENTRY(xmlXPathNsLookup, (xmlXPathContextPtr context, const xmlChar* prefix), (context, prefix))
XML_ENTRY(xmlXPathNodeEval, (xmlNodePtr node, const xmlChar* expression, xmlXPathContextPtr context),
          (node, expression, context))
XML_ENTRY(xmlXPathFreeObject, (xmlXPathObjectPtr object), (object))

}  // extern "C"
