#include "package/NgxCtrl.h"

#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "files/NxFolders.h"
#include "package/NumberText.h"
#include "package/PackageZip.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlsave.h>
#include <libxml/xpathInternals.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

namespace ngxcore {

// The label namespaces live on a host of our own; only their paths are fixed.
#define NGX_NS_BASE "http://nuvex.example/nuvex/2007/ngx/"
const char* const CNgxCtrl::kPrefixes[NS_COUNT] = {"nx",       "style", "text",  "draw", "image", "barcode",
                                                   "database", "table", "cable", "meta", "dc",    "dcterms"};
const char* const CNgxCtrl::kURIs[NS_COUNT] = {NGX_NS_BASE "main",
                                               NGX_NS_BASE "style",
                                               NGX_NS_BASE "text",
                                               NGX_NS_BASE "draw",
                                               NGX_NS_BASE "image",
                                               NGX_NS_BASE "barcode",
                                               NGX_NS_BASE "database",
                                               NGX_NS_BASE "table",
                                               NGX_NS_BASE "cable",
                                               NGX_NS_BASE "meta",
                                               "http://purl.org/dc/elements/1.1/",
                                               "http://purl.org/dc/terms/"};
#undef NGX_NS_BASE

// Parsing never touches the network and never expands external entities; a
// broken file is reported by the result, not on the console.
static constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
// A package's trees are only read once parsed, so short texts and attribute
// values may live inside their nodes rather than in blocks of their own.
static constexpr int kPackageParseOptions = kParseOptions | XML_PARSE_COMPACT;
// As XML, and elements without content as start and end tag.
static constexpr int kSaveOptions = XML_SAVE_AS_XML | XML_SAVE_NO_EMPTY;

// A tree to write into. Its dictionary keeps one copy of each element and
// attribute name, which a label repeats for every object, instead of one per
// element and attribute.
static xmlDocPtr NewTree() {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    if (doc) doc->dict = xmlDictCreate();
    return doc;
}

namespace {
// The seventeen prop.xml elements in file order, with the summary text each carries.
struct PropElement {
    const char* name;
    int slot;
    std::u16string _SUMMINFO::*field;
};
const PropElement kPropElements[] = {
    {"meta:appName", CNgxCtrl::NS_META, &_SUMMINFO::strAppName},
    {"dc:title", CNgxCtrl::NS_DC, &_SUMMINFO::strTitle},
    {"dc:subject", CNgxCtrl::NS_DC, &_SUMMINFO::strSubject},
    {"dc:creator", CNgxCtrl::NS_DC, &_SUMMINFO::strCreator},
    {"meta:keyword", CNgxCtrl::NS_META, &_SUMMINFO::strKeyword},
    {"dc:description", CNgxCtrl::NS_DC, &_SUMMINFO::strDescription},
    {"meta:template", CNgxCtrl::NS_META, &_SUMMINFO::strTemplate},
    {"dcterms:created", CNgxCtrl::NS_DCTERMS, &_SUMMINFO::strCreated},
    {"dcterms:modified", CNgxCtrl::NS_DCTERMS, &_SUMMINFO::strModified},
    {"meta:lastPrinted", CNgxCtrl::NS_META, &_SUMMINFO::strLastPrinted},
    {"meta:modifiedBy", CNgxCtrl::NS_META, &_SUMMINFO::strModifiedBy},
    {"meta:revision", CNgxCtrl::NS_META, &_SUMMINFO::strRevision},
    {"meta:editTime", CNgxCtrl::NS_META, &_SUMMINFO::strEditTime},
    {"meta:numPages", CNgxCtrl::NS_META, &_SUMMINFO::strNumPages},
    {"meta:numWords", CNgxCtrl::NS_META, &_SUMMINFO::strNumWords},
    {"meta:numChars", CNgxCtrl::NS_META, &_SUMMINFO::strNumChars},
    {"meta:security", CNgxCtrl::NS_META, &_SUMMINFO::strSecurity},
};

void CopyTexts(const _SUMMINFO& from, _SUMMINFO& to) {
    for (const auto& e : kPropElements) to.*(e.field) = from.*(e.field);
}
}  // namespace

CNgxCtrl::CNgxCtrl(Ngx* ngx, uint32_t flags) : m_pNgx(ngx), m_nFlags(flags) {}

CNgxCtrl::~CNgxCtrl() {
    resetXmlMembers();
    // libxml2's global clean-up is left to engine shut-down (CleanupXmlLibrary):
    // running it here would pull the parser state from under any other context.
    if (!m_strTempFolder.empty()) FolderDelete(m_strTempFolder);
}

void CNgxCtrl::CleanupXmlLibrary() {
    xmlCleanupParser();
}

void CNgxCtrl::resetXmlMembers() {
    ForgetPrefixURIs();
    m_streamedLists.clear();
    m_objectStream.reset();
    if (m_pXPathCtx) {
        // A namespace array handed over by LoadBuffer belongs to the context.
        if (m_pXPathCtx->namespaces) xmlFree(m_pXPathCtx->namespaces);
        m_pXPathCtx->namespaces = nullptr;
        m_pXPathCtx->nsNr = 0;
        xmlXPathFreeContext(m_pXPathCtx);
        m_pXPathCtx = nullptr;
    }
    if (m_pDoc) {
        xmlFreeDoc(m_pDoc);
        m_pDoc = nullptr;
    }
    for (auto& ns : m_ns) ns = nullptr;
}

void CNgxCtrl::NewXPathContext(int firstSlot, int lastSlot) {
    ForgetPrefixURIs();
    if (m_pXPathCtx) {
        if (m_pXPathCtx->namespaces) xmlFree(m_pXPathCtx->namespaces);
        m_pXPathCtx->namespaces = nullptr;
        xmlXPathFreeContext(m_pXPathCtx);
    }
    m_pXPathCtx = m_pDoc ? xmlXPathNewContext(m_pDoc) : nullptr;
    if (!m_pXPathCtx) return;
    for (int i = firstSlot; i <= lastSlot; ++i)
        xmlXPathRegisterNs(m_pXPathCtx, BAD_CAST kPrefixes[i], BAD_CAST kURIs[i]);
}

bool CNgxCtrl::InitXMLPaser(int) {
    resetXmlMembers();
    if (!m_strTempFolder.empty()) {
        FolderDelete(m_strTempFolder);
        m_strTempFolder.clear();
    }
    m_pDoc = NewTree();
    m_lstObjectFile.clear();
    m_bWriteFailed = false;
    m_strVersion = u"1.5";
    m_strGenerator = Ngx::m_ApplicationName;
    if (!m_pDoc) return false;
    m_strTempFolder = CreateTempFolder();
    return !m_strTempFolder.empty();
}

xmlNodePtr CNgxCtrl::CreateXML(const char* rootName) {
    if (!m_pDoc || !rootName) return nullptr;
    xmlKeepBlanksDefault(1);
    NewXPathContext(NS_MAIN, NS_CABLE);
    xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST rootName);
    if (!root) return nullptr;
    if (xmlNodePtr old = xmlDocSetRootElement(m_pDoc, root)) xmlFreeNode(old);
    for (int i = NS_MAIN; i <= NS_CABLE; ++i)
        m_ns[i] = xmlNewNs(root, BAD_CAST kURIs[i], BAD_CAST kPrefixes[i]);
    xmlSetNs(root, m_ns[NS_MAIN]);
    xmlNewProp(root, BAD_CAST "version", BAD_CAST "1.5");
    xmlNewProp(root, BAD_CAST "generator", BAD_CAST u16stringToString(Ngx::m_ApplicationName, 0).c_str());
    return root;
}

void CNgxCtrl::setNameSpace(xmlNsPtr ns) {
    if (!ns || !ns->href) return;
    for (int i = NS_MAIN; i <= NS_CABLE; ++i) {
        if (std::strcmp(reinterpret_cast<const char*>(ns->href), kURIs[i]) == 0) {
            m_ns[i] = ns;
            return;
        }
    }
}

xmlNsPtr CNgxCtrl::GetNameSpaceByPrefix(const char* prefix) const {
    if (prefix) {
        for (int i = NS_STYLE; i < NS_COUNT; ++i)
            if (std::strcmp(prefix, kPrefixes[i]) == 0) return m_ns[i];
    }
    return m_ns[NS_MAIN];
}

xmlNsPtr CNgxCtrl::GetNameSpaceByURI(const char* uri) const {
    if (uri) {
        for (int i = NS_STYLE; i < NS_COUNT; ++i)
            if (std::strcmp(uri, kURIs[i]) == 0) return m_ns[i];
    }
    return m_ns[NS_MAIN];
}

xmlNodePtr CNgxCtrl::GetDocNode() const {
    return m_pDoc ? xmlDocGetRootElement(m_pDoc) : nullptr;
}

xmlNodePtr CNgxCtrl::GetBodyNode() {
    xmlNodePtr root = GetDocNode();
    if (!root || !root->ns || !root->ns->href) return nullptr;
    if (std::strcmp(reinterpret_cast<const char*>(root->name), "document") != 0) return nullptr;
    if (std::strcmp(reinterpret_cast<const char*>(root->ns->href), kURIs[NS_MAIN]) != 0) return nullptr;
    return GetNode("body", root, 0);
}

xmlNodePtr CNgxCtrl::CreateBodyNode() {
    xmlNodePtr root = GetDocNode();
    return root ? CreateNode("body", root, nullptr) : nullptr;
}

namespace {

// The element as the save writes it, into buffer: the options and the
// encoding of WriteTree, so the text is what the whole tree's save writes.
bool WriteElement(xmlNodePtr element, xmlBufferPtr buffer) {
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", kSaveOptions);
    if (!save) return false;
    const bool written = xmlSaveTree(save, element) >= 0;
    return xmlSaveClose(save) >= 0 && written;
}

struct XmlBufferDeleter {
    void operator()(xmlBufferPtr b) const { xmlBufferFree(b); }
};

}  // namespace

bool CNgxCtrl::AppendWrittenElement(xmlNodePtr element, std::string& text) {
    std::unique_ptr<xmlBuffer, XmlBufferDeleter> buffer(xmlBufferCreate());
    if (!buffer || !WriteElement(element, buffer.get())) return false;
    text.append(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                size_t(xmlBufferLength(buffer.get())));
    return true;
}

bool CNgxCtrl::FlattenWrittenElement(xmlNodePtr element) {
    if (!element || !element->parent) return false;
    std::unique_ptr<xmlBuffer, XmlBufferDeleter> buffer(xmlBufferCreate());
    if (!buffer || !WriteElement(element, buffer.get())) return false;
    const size_t length = size_t(xmlBufferLength(buffer.get()));
    // The node takes the written bytes over, trimmed to their length, rather
    // than a copy of them (a buffer for I/O does not begin its block).
    xmlChar* bytes = buffer->alloc == XML_BUFFER_ALLOC_IO
                         ? xmlStrndup(xmlBufferContent(buffer.get()), int(length))
                         : xmlBufferDetach(buffer.get());
    if (!bytes) return false;
    if (xmlChar* trimmed = static_cast<xmlChar*>(xmlRealloc(bytes, length + 1))) bytes = trimmed;
    xmlNodePtr text = xmlNewText(nullptr);
    if (!text) {
        xmlFree(bytes);
        return false;
    }
    text->content = bytes;
    // libxml2 copies a text node of this name to its output unescaped.
    text->name = xmlStringTextNoenc;
    // Linked in the element's place as it stands: adding it as a child
    // would merge it into the text before it, copying all of it again.
    xmlReplaceNode(element, text);
    xmlFreeNode(element);
    return true;
}

bool CNgxCtrl::WriteTree(const std::string& path) {
    xmlSaveCtxtPtr save = xmlSaveToFilename(path.c_str(), "UTF-8", kSaveOptions);
    if (!save) return false;
    const bool written = xmlSaveDoc(save, m_pDoc) >= 0;
    // xmlSaveClose flushes; a failed flush is a failed write too.
    const bool closed = xmlSaveClose(save) >= 0;
    return written && closed;
}

bool CNgxCtrl::Save(const std::string& path) {
    if (m_strTempFolder.empty() || !m_pDoc || m_bWriteFailed) return false;
    xmlKeepBlanksDefault(1);
    const std::string labelPath = m_strTempFolder + "label.xml";
    if (!WriteTree(labelPath)) return false;
    std::list<std::string> files{labelPath};
    files.insert(files.end(), m_lstObjectFile.begin(), m_lstObjectFile.end());

    CreateProptyFile();
    const std::string propPath = m_strTempFolder + "prop.xml";
    if (m_pDoc && WriteTree(propPath)) files.push_back(propPath);
    return CreateZipFile(path, files);
}

bool CNgxCtrl::Load(const std::string& path) {
    if (m_strTempFolder.empty()) return false;
    std::list<std::string> names;
    if (!ExtractZip(path, names, m_strTempFolder)) return false;

    resetXmlMembers();
    xmlKeepBlanksDefault(1);
    m_pDoc = xmlReadFile((m_strTempFolder + "prop.xml").c_str(), nullptr, kPackageParseOptions);
    if (m_pDoc) LoadProptyFile();

    resetXmlMembers();
    const std::string labelPath = m_strTempFolder + "label.xml";
    if (m_bStreamObjects) {
        m_pDoc = ParseLabelWithoutObjects(labelPath, kPackageParseOptions, m_streamedLists);
        if (!m_streamedLists.empty())
            m_objectStream = std::make_unique<ObjectListStream>(labelPath, kPackageParseOptions);
    } else {
        m_pDoc = xmlReadFile(labelPath.c_str(), nullptr, kPackageParseOptions);
    }
    if (!m_pDoc) return false;
    NewXPathContext(NS_MAIN, NS_CABLE);
    xmlNodePtr root = GetDocNode();
    m_strVersion = GetAttributeString("version", root, u"1.5");
    m_strGenerator = GetAttributeString("generator", root, u"");
    return true;
}

void CNgxCtrl::ReadObjectElements(xmlNodePtr list, const std::function<void(xmlNodePtr)>& read) {
    if (!list) return;
    const auto streamed = std::find(m_streamedLists.begin(), m_streamedLists.end(), list);
    if (streamed != m_streamedLists.end() && m_objectStream) {
        const size_t index = size_t(streamed - m_streamedLists.begin());
        // Each element is freed when the next one is asked for.
        while (xmlNodePtr element = m_objectStream->Next(index)) read(element);
        return;
    }
    for (xmlNodePtr child = list->children; child;) {
        xmlNodePtr next = child->next;
        read(child);
        xmlUnlinkNode(child);
        xmlFreeNode(child);
        child = next;
    }
}

void CNgxCtrl::CreateProptyFile() {
    xmlKeepBlanksDefault(1);
    resetXmlMembers();
    m_pDoc = NewTree();
    if (!m_pDoc) return;
    NewXPathContext(NS_META, NS_DCTERMS);
    // The prefix is part of the stored name; the element itself has no namespace.
    xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "meta:properties");
    if (!root) return;
    xmlDocSetRootElement(m_pDoc, root);
    for (int i = NS_META; i <= NS_DCTERMS; ++i)
        m_ns[i] = xmlNewNs(root, BAD_CAST kURIs[i], BAD_CAST kPrefixes[i]);
    for (const auto& e : kPropElements) CreateNodeData(e.name, m_summ.*(e.field), root, kURIs[e.slot], false);
}

void CNgxCtrl::LoadProptyFile() {
    NewXPathContext(NS_META, NS_DCTERMS);
    xmlNodePtr root = GetDocNode();
    for (const auto& e : kPropElements) GetNodeData(e.name, root, m_summ.*(e.field), 0, false);
}

bool CNgxCtrl::CreateZipFile(const std::string& archivePath, const std::list<std::string>& files) {
    return WritePackageZip(archivePath, files);
}

bool CNgxCtrl::ExtractZip(const std::string& archivePath, std::list<std::string>& names,
                          const std::string& folder) {
    return ExtractPackageZip(archivePath, names, folder);
}

bool CNgxCtrl::FolderDelete(const std::string& folderPath) {
    std::string folder = folderPath;
    if (folder.empty()) return false;
    if (folder.back() != '/') folder += '/';
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        const std::string path = folder + entry->d_name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) continue;
        // lstat: a symbolic link is removed itself, never followed.
        if (S_ISDIR(st.st_mode))
            FolderDelete(path);
        else
            unlink(path.c_str());
    }
    closedir(dir);
    const bool removed = rmdir(folder.c_str()) == 0;
    // The folder's lock goes with it: a temporary folder the engine made
    // is no longer this process's once it is being thrown away.
    ReleaseTempFolder(folder);
    return removed;
}

void CNgxCtrl::GetSummInfo(_SUMMINFO& info) const {
    info.timeEditStart = static_cast<int64_t>(std::time(nullptr));
    CopyTexts(m_summ, info);
}

void CNgxCtrl::SetSummInfo(_SUMMINFO& info) {
    CopyTexts(info, m_summ);
    char16_t digits[16];
    // The counters come from the file: one at the top of the range stays there.
    const int revision = atoi_u16(m_summ.strRevision.c_str());
    m_summ.strRevision =
        itoa_u16(revision == std::numeric_limits<int>::max() ? revision : revision + 1, digits, 16);

    const time_t now = std::time(nullptr);
    struct tm utc;
    gmtime_r(&now, &utc);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    m_summ.strModified = u8ToU16string(stamp);

    const double minutes = std::trunc((double(now) - double(info.timeEditStart)) / 60.0);
    const int total = int(ClampToInteger(double(atoi_u16(m_summ.strEditTime.c_str())) + minutes,
                                         std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    m_summ.strEditTime = itoa_u16(total, digits, 16);
    info.timeEditStart = static_cast<int64_t>(now);
}

double CNgxCtrl::GetNgxVersion() const {
    return FiniteNumber(u16stringToString(m_strVersion, 0).c_str());
}

std::u16string CNgxCtrl::CreateUniqueName() {
    char16_t digits[16];
    std::u16string name = u"Object";
    name += itoa_u16(static_cast<int>(m_nUniqueNo++), digits, 16);
    return name;
}

bool CNgxCtrl::AddObjectFile(const std::string& path) {
    m_lstObjectFile.push_back(path);
    return true;
}

char* CNgxCtrl::SaveBuffer(uint32_t* length) const {
    if (!m_pDoc) return nullptr;
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer) return nullptr;
    char* out = nullptr;
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_AS_XML);
    if (save) {
        const bool ok = xmlSaveDoc(save, m_pDoc) >= 0;
        if (xmlSaveClose(save) >= 0 && ok) {
            const int size = xmlBufferLength(buffer);
            out = static_cast<char*>(std::malloc(static_cast<size_t>(size) + 1));
            if (out) {
                std::memcpy(out, xmlBufferContent(buffer), static_cast<size_t>(size));
                out[size] = '\0';
                if (length) *length = static_cast<uint32_t>(size);
            }
        }
    }
    xmlBufferFree(buffer);
    return out;
}

bool CNgxCtrl::LoadBuffer(const char* text, uint32_t length) {
    resetXmlMembers();
    if (!text || length > static_cast<uint32_t>(INT32_MAX)) return false;
    m_pDoc = xmlReadMemory(text, static_cast<int>(length), nullptr, "UTF-8", kParseOptions);
    if (!m_pDoc) return false;
    NewXPathContext(NS_MAIN, NS_CABLE);
    xmlNodePtr root = GetDocNode();
    xmlNsPtr* list = root ? xmlGetNsList(m_pDoc, root) : nullptr;
    if (!list) return true;
    int count = 0;
    while (list[count]) ++count;
    if (m_pXPathCtx) {
        m_pXPathCtx->namespaces = list;
        m_pXPathCtx->nsNr = count;
        ForgetPrefixURIs();
    }
    for (int i = 0; i < count; ++i) setNameSpace(list[i]);
    if (!m_pXPathCtx) xmlFree(list);
    return true;
}

}  // namespace ngxcore
