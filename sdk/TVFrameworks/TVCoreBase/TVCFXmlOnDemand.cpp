// The libxml2 functions the property-list reader and writer call, each
// reaching the library opened on the first call (QSMOnDemandLibrary). The
// SDK cannot read or write its settings without it, so a missing library
// stops the program with the reason, as it did when the library was linked.
#pragma GCC visibility push(hidden)
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>
#pragma GCC visibility pop

#include "Utility/QSMOnDemandLibrary.h"

#define XML(name) QSM_ON_DEMAND_FUNCTION(xml2, name)

namespace {

// xmlFree is the library's variable: the SDK's own stands for it and frees
// through the library's, whatever allocator that names.
void freeThroughLibrary(void* memory) {
    static xmlFreeFunc* const libraryFree = QSMOnDemandLibrary::xml2().function<xmlFreeFunc>("xmlFree");
    (*libraryFree)(memory);
}

}  // namespace

extern "C" {

#pragma GCC visibility push(hidden)
xmlFreeFunc xmlFree = freeThroughLibrary;
#pragma GCC visibility pop

xmlDocPtr xmlReadFile(const char* url, const char* encoding, int options) {
    return XML(xmlReadFile)(url, encoding, options);
}

void xmlFreeDoc(xmlDocPtr doc) { XML(xmlFreeDoc)(doc); }

xmlNodePtr xmlDocGetRootElement(const xmlDoc* doc) { return XML(xmlDocGetRootElement)(doc); }

xmlChar* xmlNodeGetContent(const xmlNode* node) { return XML(xmlNodeGetContent)(node); }

xmlTextWriterPtr xmlNewTextWriterFilename(const char* uri, int compression) {
    return XML(xmlNewTextWriterFilename)(uri, compression);
}

void xmlFreeTextWriter(xmlTextWriterPtr writer) { XML(xmlFreeTextWriter)(writer); }

int xmlTextWriterSetIndent(xmlTextWriterPtr writer, int indent) { return XML(xmlTextWriterSetIndent)(writer, indent); }

int xmlTextWriterStartDocument(xmlTextWriterPtr writer, const char* version, const char* encoding,
                               const char* standalone) {
    return XML(xmlTextWriterStartDocument)(writer, version, encoding, standalone);
}

int xmlTextWriterEndDocument(xmlTextWriterPtr writer) { return XML(xmlTextWriterEndDocument)(writer); }

int xmlTextWriterStartElement(xmlTextWriterPtr writer, const xmlChar* name) {
    return XML(xmlTextWriterStartElement)(writer, name);
}

int xmlTextWriterEndElement(xmlTextWriterPtr writer) { return XML(xmlTextWriterEndElement)(writer); }

int xmlTextWriterWriteElement(xmlTextWriterPtr writer, const xmlChar* name, const xmlChar* content) {
    return XML(xmlTextWriterWriteElement)(writer, name, content);
}

int xmlTextWriterWriteAttribute(xmlTextWriterPtr writer, const xmlChar* name, const xmlChar* content) {
    return XML(xmlTextWriterWriteAttribute)(writer, name, content);
}

}  // extern "C"
