/*
 * Holds one catalogue as a libxml2 tree together with the XPath context for querying it. Writing
 * goes through CreateNewFile and the setters, then SaveXML; reading goes through Load or LoadXML,
 * then the getters. Both sides work on the same document, which the object owns, while its node
 * members are plain pointers. Copying is deleted, so one tree never has two owners.
 */
#pragma once
// Reader and writer of a clip-art catalogue file: a small XML document with
// a category's title, type, order, optional thumbnail list and the list of
// its data paths.
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <cstdint>
#include <memory>
#include <string>

namespace ngxcore {

class CClipArtCtrl {
public:
    CClipArtCtrl();
    virtual ~CClipArtCtrl() = default;
    CClipArtCtrl(const CClipArtCtrl&) = delete;
    CClipArtCtrl& operator=(const CClipArtCtrl&) = delete;

    // ---- writing ----
    bool CreateNewFile(const std::u16string& path, const std::u16string& title, uint32_t type, int32_t order,
                       const std::u16string& thumbList, int32_t unused = 0);
    bool SetTitle(const std::u16string& title);
    bool SetType(uint32_t type);
    bool SetOrder(int32_t order);
    bool SetThumbList(const std::u16string&) { return true; }
    bool AddDataPath(const std::u16string& path);
    void RemoveDataPath(const std::u16string&) {}
    bool Save() { return SaveXML(u""); }
    // Writes the whole document through a temporary file beside the target.
    bool SaveXML(const std::u16string& path);

    // ---- reading ----
    bool Load(const std::u16string& path);
    bool LoadXML(const std::u16string& path);
    std::u16string GetTitle();
    std::u16string GetThumbList();
    int32_t GetType();
    int32_t GetOrder();
    int32_t GetDataPathCount() const;
    bool GetDataPath(int32_t index, std::u16string& path);

    // ---- nodes ----
    xmlNodePtr CreateRootNode(const char* name);
    xmlNodePtr CreateNode(const char* element, const char* nameValue, xmlNodePtr parent = nullptr);
    xmlNodePtr GetNode(const char* expression, xmlNodePtr context, int index = 0);
    bool GetNodeData(const char* expression, xmlNodePtr context, std::u16string& text, int index = 0,
                     bool unused = false);
    bool GetNodeData(xmlNodePtr node, std::u16string& text, bool unused = false);
    bool SetNodeData(xmlNodePtr node, const std::u16string& text);
    bool SetNodeData(const char* expression, xmlNodePtr context, const std::u16string& text, int index = 0);
    bool Init();
    void Clear();

    const std::u16string& GetFilePath() const { return m_filePath; }

private:
    // Lets unique_ptr release the tree with xmlFreeDoc, which also frees every node still linked
    // in it.
    struct DocFree {
        void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
    };
    struct ContextFree {
        void operator()(xmlXPathContextPtr c) const { xmlXPathFreeContext(c); }
    };
    std::u16string BaseData(const char* name);

    std::u16string m_filePath;
    std::unique_ptr<xmlDoc, DocFree> m_doc;
    // Not owned separately: a node linked in the tree dies with it, so these two must not be used
    // after m_doc is reset or replaced.
    xmlNodePtr m_root = nullptr;
    xmlNodePtr m_list = nullptr;
    // Declared after m_doc on purpose. Members are destroyed in reverse order, so the context goes
    // while the document it refers to still exists.
    std::unique_ptr<xmlXPathContext, ContextFree> m_xpath;
};

}  // namespace ngxcore
