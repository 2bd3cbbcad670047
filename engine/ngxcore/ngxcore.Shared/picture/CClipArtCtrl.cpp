/*
 * Reads and writes a clip-art catalogue as an XML tree: a root with named BaseData elements for
 * the header and a List whose FilePath children carry one item each. To write, call CreateNewFile,
 * then AddDataPath for each item, then save; to read, call Load and then the getters. The document
 * owns the nodes, while m_root and m_list merely point into it and have to be reset with it.
 * Lookups need the XPath context that loading creates, so the getters find nothing in a tree built
 * by CreateNewFile.
 */
#include "picture/CClipArtCtrl.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cstdio>
#include <string>

#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "image/bitmap/CFileReadWrite.h"

namespace ngxcore {

namespace {
std::string Utf8(const std::u16string& s) {
    return u16stringToString(s, 0);
}
// The pointer is valid as long as s lives. A temporary passed in lasts to the end of the full
// expression, which covers the calls below, but the result must not be stored.
const xmlChar* X(const std::string& s) {
    return reinterpret_cast<const xmlChar*>(s.c_str());
}
}  // namespace

CClipArtCtrl::CClipArtCtrl() : m_doc(xmlNewDoc(BAD_CAST "1.0")) {}

bool CClipArtCtrl::Init() {
    // The XPath context refers to the document, so it goes first, here as in Clear and Load.
    m_xpath.reset();
    m_doc.reset(xmlNewDoc(BAD_CAST "1.0"));
    m_root = m_list = nullptr;
    return true;
}

void CClipArtCtrl::Clear() {
    m_xpath.reset();
    m_doc.reset();
    m_root = m_list = nullptr;
    m_filePath.clear();
}

xmlNodePtr CClipArtCtrl::CreateRootNode(const char* name) {
    if (!m_doc) return nullptr;
    xmlNodePtr root = xmlNewDocNode(m_doc.get(), nullptr, BAD_CAST name, nullptr);
    if (!root) return nullptr;
    // libxml2 hands back the root it replaced without freeing it, so it is unlinked and freed here
    // with its whole subtree.
    if (xmlNodePtr old = xmlDocSetRootElement(m_doc.get(), root)) {
        xmlUnlinkNode(old);
        xmlFreeNode(old);
    }
    m_root = root;
    return root;
}

xmlNodePtr CClipArtCtrl::CreateNode(const char* element, const char* nameValue, xmlNodePtr parent) {
    if (!m_doc) return nullptr;
    // Without a parent the node goes under the root.
    if (!parent) parent = m_root;
    if (!parent) return nullptr;
    xmlNodePtr node = xmlNewChild(parent, nullptr, BAD_CAST element, nullptr);
    if (node) xmlSetProp(node, BAD_CAST "name", BAD_CAST nameValue);
    return node;
}

bool CClipArtCtrl::CreateNewFile(const std::u16string& path, const std::u16string& title, uint32_t type,
                                 int32_t order, const std::u16string& thumbList, int32_t) {
    if (!m_doc) Init();
    if (!CreateRootNode("ClipArtFile")) return false;
    // The old list was freed along with the old root. Cleared here, it stays null if a later step
    // fails, and AddDataPath then refuses.
    m_list = nullptr;
    m_filePath = path;
    if (!SetTitle(title) || !SetType(type) || !SetOrder(order)) return false;
    SetThumbList(thumbList);
    m_list = CreateNode("List", "FileList", m_root);
    return m_list != nullptr;
}

bool CClipArtCtrl::SetTitle(const std::u16string& title) {
    xmlNodePtr node = CreateNode("BaseData", "Title", m_root);
    if (!node) return false;
    // Added as text, not parsed: a "&" in a title stays a "&".
    xmlNodeAddContent(node, X(Utf8(title)));
    return true;
}

bool CClipArtCtrl::SetType(uint32_t type) {
    xmlNodePtr node = CreateNode("BaseData", "Type", m_root);
    if (!node) return false;
    xmlNodeAddContent(node, X(std::to_string(type)));
    return true;
}

bool CClipArtCtrl::SetOrder(int32_t order) {
    xmlNodePtr node = CreateNode("BaseData", "Order", m_root);
    if (!node) return false;
    xmlNodeAddContent(node, X(std::to_string(order)));
    return true;
}

// The path is stored in the element's "name" attribute, where GetDataPath looks for it. Needs the
// list that CreateNewFile makes or Load finds.
bool CClipArtCtrl::AddDataPath(const std::u16string& path) {
    if (!m_list) return false;
    return CreateNode("FilePath", Utf8(path).c_str(), m_list) != nullptr;
}

// An empty path means the file last loaded, created or saved. The whole document is first written
// to memory, so a failure there leaves the file on disk untouched.
bool CClipArtCtrl::SaveXML(const std::u16string& path) {
    const std::u16string target = path.empty() ? m_filePath : path;
    if (target.empty() || !m_doc) return false;
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer) return false;
    bool written = false;
    if (xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_AS_XML)) {
        const bool ok = xmlSaveDoc(save, m_doc.get()) >= 0;
        // Closing flushes the remaining output, so the buffer is complete only after it. It stands
        // first in the condition so that the context is freed even when xmlSaveDoc failed.
        if (xmlSaveClose(save) >= 0 && ok) {
            CFileReadWrite file(target.c_str());
            written =
                file.WriteFile(target.c_str(), xmlBufferContent(buffer), uint32_t(xmlBufferLength(buffer)));
        }
    }
    xmlBufferFree(buffer);
    // The new path is adopted after a successful write; a failed save leaves the old one.
    if (written) m_filePath = target;
    return written;
}

bool CClipArtCtrl::Load(const std::u16string& path) {
    m_xpath.reset();
    m_doc.reset();
    m_filePath.clear();
    m_list = nullptr;
    if (!LoadXML(path)) return false;
    // A catalogue without this list still loads: the header can be read, GetDataPathCount gives -1
    // and GetDataPath false.
    m_list = GetNode("List[@name='FileList']", m_root, 0);
    return true;
}

bool CClipArtCtrl::LoadXML(const std::u16string& path) {
    // Catalogues come from users' archives too: no network, no entities.
    xmlDocPtr doc =
        xmlReadFile(Utf8(path).c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc) : nullptr;
    // Covers both a file that does not parse and a document without a root element. The latter has
    // to be freed here, as m_doc has not taken it over yet.
    if (!root) {
        if (doc) xmlFreeDoc(doc);
        m_root = nullptr;
        m_filePath.clear();
        return false;
    }
    m_doc.reset(doc);
    m_root = root;
    m_xpath.reset(xmlXPathNewContext(doc));
    m_filePath = path;
    return true;
}

// The index counts from 0 among the matches. The node belongs to the document, so it outlives the
// XPath result freed here and the caller must not free it.
xmlNodePtr CClipArtCtrl::GetNode(const char* expression, xmlNodePtr context, int index) {
    if (!m_xpath || !context || index < 0) return nullptr;
    xmlXPathObjectPtr found = xmlXPathNodeEval(context, BAD_CAST expression, m_xpath.get());
    xmlNodePtr node = nullptr;
    if (found && found->nodesetval && index < found->nodesetval->nodeNr)
        node = found->nodesetval->nodeTab[index];
    xmlXPathFreeObject(found);
    return node;
}

bool CClipArtCtrl::GetNodeData(xmlNodePtr node, std::u16string& text, bool) {
    if (!node) {
        text.clear();
        return false;
    }
    // libxml2 returns a copy that has to be released with xmlFree once it is converted.
    xmlChar* content = xmlNodeGetContent(node);
    if (!content) return false;
    text = u8ToU16string(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return true;
}

bool CClipArtCtrl::GetNodeData(const char* expression, xmlNodePtr context, std::u16string& text, int index,
                               bool) {
    xmlNodePtr node = GetNode(expression, context, index);
    if (!node) {
        text.clear();
        return false;
    }
    return GetNodeData(node, text);
}

bool CClipArtCtrl::SetNodeData(xmlNodePtr node, const std::u16string& text) {
    if (!node) return false;
    // Empties the node first, then adds the text with the call that does not parse entities, so a
    // "&" survives here as it does in SetTitle.
    xmlNodeSetContent(node, nullptr);
    xmlNodeAddContent(node, X(Utf8(text)));
    return true;
}

bool CClipArtCtrl::SetNodeData(const char* expression, xmlNodePtr context, const std::u16string& text,
                               int index) {
    return SetNodeData(GetNode(expression, context, index), text);
}

std::u16string CClipArtCtrl::BaseData(const char* name) {
    std::u16string text;
    GetNodeData((std::string("BaseData[@name='") + name + "']").c_str(), m_root, text);
    return text;
}

std::u16string CClipArtCtrl::GetTitle() {
    return BaseData("Title");
}

std::u16string CClipArtCtrl::GetThumbList() {
    return BaseData("ThumbnailList");
}

int32_t CClipArtCtrl::GetType() {
    return atoi_u16(BaseData("Type").c_str());
}

int32_t CClipArtCtrl::GetOrder() {
    return atoi_u16(BaseData("Order").c_str());
}

int32_t CClipArtCtrl::GetDataPathCount() const {
    if (!m_list) return -1;
    int32_t n = 0;
    // Line breaks and indentation between the elements are text nodes and do not count.
    for (xmlNodePtr c = m_list->children; c; c = c->next) n += c->type == XML_ELEMENT_NODE;
    return n;
}

// False leaves path as it was, whether the list, the item or its "name" attribute is absent.
bool CClipArtCtrl::GetDataPath(int32_t index, std::u16string& path) {
    xmlNodePtr node = GetNode("FilePath", m_list, index);
    if (!node) return false;
    xmlChar* name = xmlGetProp(node, BAD_CAST "name");
    if (!name) return false;
    path = u8ToU16string(reinterpret_cast<const char*>(name));
    xmlFree(name);
    return true;
}

}  // namespace ngxcore
