#pragma once
// The serialisation context of one load, save, export or import of a label:
// the libxml2 tree, its XPath context and namespaces, a private temporary
// folder, the object files to pack and the summary of prop.xml. Element readers
// and writers of every object kind work through its typed helpers.
#include "package/ObjectListStream.h"
#include "package/SummInfo.h"

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace ngxcore {

class Ngx;

class CNgxCtrl {
public:
    // Namespace slots, in the order the root elements declare them.
    enum NameSpaceSlot {
        NS_MAIN,
        NS_STYLE,
        NS_TEXT,
        NS_DRAW,
        NS_IMAGE,
        NS_BARCODE,
        NS_DATABASE,
        NS_TABLE,
        NS_CABLE,
        NS_META,
        NS_DC,
        NS_DCTERMS,
        NS_COUNT
    };
    static const char* const kPrefixes[NS_COUNT];
    static const char* const kURIs[NS_COUNT];

    // The serialisation flag words the callers pass.
    static constexpr uint32_t kFlagsSave = 0;
    static constexpr uint32_t kFlagsObjects = 256;
    static uint32_t LoadFlags(int op) { return ((static_cast<uint32_t>(op) & 3u) << 3) ^ 8u; }

    CNgxCtrl(Ngx* ngx, uint32_t flags);
    ~CNgxCtrl();
    CNgxCtrl(const CNgxCtrl&) = delete;
    CNgxCtrl& operator=(const CNgxCtrl&) = delete;

    // libxml2 keeps process-wide parser state; engine shut-down releases it once.
    static void CleanupXmlLibrary();

    // --- the context and the package ---
    bool InitXMLPaser(int unused = 0);
    xmlNodePtr CreateXML(const char* rootName);
    void setNameSpace(xmlNsPtr ns);
    xmlNsPtr GetNameSpaceByPrefix(const char* prefix) const;
    xmlNsPtr GetNameSpaceByURI(const char* uri) const;
    xmlNodePtr GetDocNode() const;
    xmlNodePtr GetBodyNode();
    xmlNodePtr CreateBodyNode();
    bool Save(const std::string& path);
    bool Load(const std::string& path);
    void CreateProptyFile();
    void LoadProptyFile();
    static bool CreateZipFile(const std::string& archivePath, const std::list<std::string>& files);
    static bool ExtractZip(const std::string& archivePath, std::list<std::string>& names,
                           const std::string& folder);
    static bool FolderDelete(const std::string& folder);
    void resetXmlMembers();
    void GetSummInfo(_SUMMINFO& info) const;
    void SetSummInfo(_SUMMINFO& info);
    double GetNgxVersion() const;
    std::u16string CreateUniqueName();
    std::string GetCurrentTempFolder() const { return m_strTempFolder; }
    bool AddObjectFile(const std::string& path);
    // An object whose data file could not be written marks the context, so
    // the save fails instead of leaving a package without the data.
    void RecordWriteFailure() { m_bWriteFailed = true; }
    // A label being written keeps each finished object element as its text
    // instead of its tree: a tree costs some 200 bytes an attribute, so the
    // tree of a large label, whole, was several times the label's objects.
    // Only a context that writes the tree out and reads nothing back from
    // it (the label's save) asks for this.
    void FlattenWrittenObjects() { m_bFlattenObjects = true; }
    bool FlattensWrittenObjects() const { return m_bFlattenObjects; }
    // Appends the element as the save writes it; false when it could not.
    static bool AppendWrittenElement(xmlNodePtr element, std::string& text);
    // Puts in the element's place, and frees it, a text the save copies as
    // it stands: the element as the save writes it. False when it could not.
    static bool FlattenWrittenElement(xmlNodePtr element);
    bool HasWriteFailure() const { return m_bWriteFailed; }
    // A label being read leaves the object lists of its pages out of the
    // tree and reads their elements from the file one at a time: a large
    // label's tree, whole, was the peak of its open. Only a context whose
    // lists are read once each, in document order (the label's load), and
    // by ReadObjectElements, asks for this.
    void StreamObjectLists() { m_bStreamObjects = true; }
    // Gives each element of an object list to read, in order, and frees it
    // once read: nothing reads an object's element twice, so a large label
    // never holds its elements and all of its objects at once.
    void ReadObjectElements(xmlNodePtr list, const std::function<void(xmlNodePtr)>& read);
    // An object list could not be read from the file again.
    bool HasReadFailure() const { return m_objectStream && m_objectStream->Failed(); }
    // The tree as UTF-8 XML in a block from malloc (the caller frees it).
    char* SaveBuffer(uint32_t* length) const;
    bool LoadBuffer(const char* text, uint32_t length);

    // --- element writers ---
    xmlNodePtr CreateNode(const char* name, xmlNodePtr parent, const char* uri = nullptr);
    xmlNodePtr CreateNodeData(const char* name, const std::u16string& text, xmlNodePtr parent,
                              const char* uri = nullptr, bool escape = false);
    xmlNodePtr CreateNodeData(const char* name, const char16_t* text, xmlNodePtr parent,
                              const char* uri = nullptr, bool escape = false);
    xmlNodePtr CreateNodeData(const char* name, int64_t value, xmlNodePtr parent, const char* uri = nullptr);
    xmlNodePtr CreateNodeData(const char* name, int32_t value, xmlNodePtr parent, const char* uri = nullptr);
    xmlNodePtr CreateNodeData(const char* name, int16_t value, xmlNodePtr parent, const char* uri = nullptr);
    xmlNodePtr CreateNodeData(const char* name, double value, xmlNodePtr parent, const char* uri = nullptr);
    xmlNodePtr CreateNodeData(const char* name, float value, xmlNodePtr parent, const char* uri = nullptr);
    xmlNodePtr CreateNodeData64(const char* name, const unsigned char* bytes, int32_t count,
                                xmlNodePtr parent, const char* uri = nullptr);

    // --- element readers ---
    int GetNodeCount(const char* name, xmlNodePtr parent);
    xmlNodePtr GetNode(const char* name, xmlNodePtr parent, int index = 0);
    // Every element GetNode gives for the name, in order, found in one walk:
    // asking GetNode for each index in turn walks the elements before it
    // again, which a file with many of them makes take minutes.
    std::vector<xmlNodePtr> GetNodes(const char* name, xmlNodePtr parent);
    bool GetNodeData(xmlNodePtr node, std::u16string& text, bool unescape = false);
    bool GetNodeData(const char* name, xmlNodePtr parent, std::u16string& text, int index = 0,
                     bool unescape = false);
    bool GetNodeTypedValue(const char* name, std::u16string& text, xmlNodePtr parent, int index = 0,
                           bool unescape = false);
    bool GetNodeTypedValue(std::u16string& text, xmlNodePtr node, bool unescape = false);
    bool GetNodeTypedValue(const char* name, int64_t* value, xmlNodePtr parent, int index = 0);
    bool GetNodeTypedValue(const char* name, int32_t* value, xmlNodePtr parent, int index = 0);
    bool GetNodeTypedValue(const char* name, double* value, xmlNodePtr parent, int index = 0);
    bool GetNodeTypedValue(const char* name, float* value, xmlNodePtr parent, int index = 0);
    bool GetNodeTypedValue(int64_t* value, xmlNodePtr node);
    bool GetNodeTypedValue(int32_t* value, xmlNodePtr node);
    bool GetNodeTypedValue(double* value, xmlNodePtr node);
    bool GetNodeTypedValue(float* value, xmlNodePtr node);
    bool GetNodeTypedValue64(xmlNodePtr node, std::string& bytes);

    // --- attribute writers ---
    void SetAttributeString(const char* name, const std::u16string& value, xmlNodePtr node);
    void SetAttributeString(const char* name, const std::string& value, xmlNodePtr node);
    void SetAttributeString(const char* name, const char* value, xmlNodePtr node);
    bool SetAttributeLong(const char* name, int64_t value, xmlNodePtr node);
    // A length in internal units, as the text PtdpiToPt gives.
    void SetAttributeLength(const char* name, int64_t length, xmlNodePtr node);
    bool SetAttributeBOOL(const char* name, bool value, xmlNodePtr node);
    bool SetAttributeColor(const char* name, uint32_t colour, xmlNodePtr node);
    bool SetAttributeList(const char* name, const int32_t* values, int count, xmlNodePtr node);
    bool SetAttributeEnum(const char* name, int32_t value, xmlNodePtr node, const char* names);

    // --- attribute readers ---
    std::u16string GetAttributeString(const char* name, xmlNodePtr node, const std::u16string& def = u"");
    int64_t GetAttributeLong(const char* name, xmlNodePtr node, int64_t def = 0);
    bool GetAttributeBOOL(const char* name, xmlNodePtr node, bool def = false);
    uint32_t GetAttributeColor(const char* name, xmlNodePtr node, uint32_t def = 0);
    int32_t GetAttributeEnum(const char* name, xmlNodePtr node, const char* names, int32_t def = 0);
    int GetAttributeList(const char* name, xmlNodePtr node, int32_t* values, int count, int32_t def = 0);
    // A length in internal units. An attribute whose text holds no number
    // (a damaged or hand-edited file) keeps the default as an absent one
    // does, so an object never shrinks to nothing by being read.
    int64_t GetAttributeLength(const char* name, xmlNodePtr node, const std::u16string& def);

    // --- conversions ---
    static std::u16string PtdpiToPt(int64_t length);
    static int64_t PtToPtdpi(const std::u16string& text);
    // Whether a length text begins with a finite number.
    static bool IsLengthText(const std::u16string& text);
    static std::u16string ChangeCtlCode(const std::u16string& text);
    static std::u16string ChangeCtlCodeRev(const std::u16string& text);
    // False for what XML cannot hold: the control characters (all below
    // U+0020 but tab, line feed and carriage return) and the two
    // noncharacters U+FFFE and U+FFFF. The writers leave them out.
    static bool XmlCanHold(char16_t unit) {
        if (unit >= 0x20) return unit < 0xFFFE;
        return unit == u'\t' || unit == u'\n' || unit == u'\r';
    }

    Ngx* m_pNgx;
    uint32_t m_nFlags;
    uint32_t m_nUniqueNo = 0;
    std::u16string m_strVersion;
    std::u16string m_strGenerator;
    xmlNsPtr m_ns[NS_COUNT] = {};
    std::string m_strTempFolder;
    std::list<std::string> m_lstObjectFile;
    bool m_bWriteFailed = false;
    bool m_bFlattenObjects = false;
    bool m_bStreamObjects = false;
    _SUMMINFO m_summ;  // only the seventeen texts are kept here
    xmlXPathContextPtr m_pXPathCtx = nullptr;
    xmlDocPtr m_pDoc = nullptr;

private:
    void NewXPathContext(int firstSlot, int lastSlot);
    xmlXPathObjectPtr Evaluate(const char* name, xmlNodePtr parent);
    // Visits the children of parent named by a plain element name, in
    // document order, until visit gives false. handled is false when name
    // needs the XPath engine.
    template <typename Visit>
    bool ForEachPlainChild(const char* name, xmlNodePtr parent, Visit visit, bool& handled);
    // The URI the path context binds a prefix to, null when none; looked up
    // once per prefix while the context stays the same.
    const xmlChar* PrefixURI(const char* prefix, size_t length);
    void ForgetPrefixURIs() { m_prefixURIs.clear(); }
    std::vector<std::pair<std::string, const xmlChar*>> m_prefixURIs;
    // The object lists left empty in the tree, in document order, and the
    // reading that gives their elements.
    std::vector<xmlNodePtr> m_streamedLists;
    std::unique_ptr<ObjectListStream> m_objectStream;
    xmlNodePtr NewElement(const char* name, xmlNodePtr parent, const char* uri, bool plainNameUsesUri,
                          const char* text);
    bool WriteTree(const std::string& path);
};

}  // namespace ngxcore
