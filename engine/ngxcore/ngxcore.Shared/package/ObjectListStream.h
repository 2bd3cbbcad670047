#pragma once
// Reading a large label.xml without holding its whole tree. The objects of a
// label are nearly all of it, and the tree libxml2 builds is ten times the
// text it came from: parsed whole it was the peak of every open. So the label
// is read twice. The first reading builds the tree with the object list of
// every page (the "objects" element the page's reader takes, document/body/
// style:sheet/objects) left empty; the second hands out the elements of
// those lists one at a time, each built as the whole tree holds it, and frees
// each once its object has been read.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace ngxcore {

// The label in path parsed with the options as xmlReadFile parses it, except
// that every page's object list is an element without content; lists gets
// those elements in document order. A file with a document type declaration
// is parsed whole and gives no lists: its entities may stand anywhere. Null
// when the file does not parse.
xmlDocPtr ParseLabelWithoutObjects(const std::string& path, int options, std::vector<xmlNodePtr>& lists);

// Where an element or a text stands in a label, seen from the readers of the
// document, its pages and their object lists, as the parser meets them.
class LabelListShape {
public:
    enum Place {
        Spine,     // the root, its first body, a page or the page's first object list
        ListText,  // a text, comment or instruction directly inside an object list
        Object,    // an element of an object list, or anything inside one
        Aside,     // anything else
    };
    Place StartElement(const xmlChar* local, const xmlChar* uri);
    Place EndElement();
    Place Content() const;
    // Whether the element just started, or just ended, is an object list, and
    // the number of lists met so far.
    bool AtList() const { return m_level == kList && m_below == 0; }
    bool AtListElement() const { return m_level == kList && m_below == 1 && m_belowKind == Object; }
    size_t Lists() const { return m_lists; }
    // After an element's end: whether that element was the root.
    bool RootEnded() const { return m_level == kNone && m_below == 0; }

private:
    enum Level { kNone, kRoot, kBody, kSheet, kList };
    int m_level = kNone;
    // Elements open below the deepest spine element, and what the first of them is.
    size_t m_below = 0;
    Place m_belowKind = Aside;
    bool m_bodyTaken = false;
    bool m_listTaken = false;
    size_t m_lists = 0;
};

// The elements of the object lists of ParseLabelWithoutObjects, read again
// from the same file, list by list in document order.
class ObjectListStream {
public:
    ObjectListStream(std::string path, int options);
    ~ObjectListStream();
    ObjectListStream(const ObjectListStream&) = delete;
    ObjectListStream& operator=(const ObjectListStream&) = delete;

    // The next element of list `list` (its place among the lists), null after
    // its last one. An element lives until the next call. A list asked for
    // after a later one starts the reading again from the top.
    xmlNodePtr Next(size_t list);
    // The file did not read the second time as it did the first.
    bool Failed() const { return m_failed; }

private:
    bool Start();
    void Stop();
    bool Feed();
    void Release();
    xmlNodePtr Take(size_t list);

    static void OnStartElement(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri,
                               int nbNamespaces, const xmlChar** namespaces, int nbAttributes,
                               int nbDefaulted, const xmlChar** attributes);
    static void OnEndElement(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri);
    static void OnCharacters(void* ctx, const xmlChar* text, int length);
    static void OnCData(void* ctx, const xmlChar* text, int length);
    static void OnComment(void* ctx, const xmlChar* text);
    static void OnInstruction(void* ctx, const xmlChar* target, const xmlChar* data);
    static void OnReference(void* ctx, const xmlChar* name);
    static ObjectListStream* Of(void* ctx);

    std::string m_path;
    int m_options;
    int m_fd = -1;
    xmlParserCtxtPtr m_parser = nullptr;
    xmlSAXHandler m_tree{};  // the tree builder the callbacks pass on to
    LabelListShape m_shape;
    size_t m_listsEnded = 0;
    xmlNodePtr m_building = nullptr;
    // Elements the parser finished and nobody has had yet, with their list.
    std::deque<std::pair<size_t, xmlNodePtr>> m_ready;
    xmlNodePtr m_given = nullptr;
    size_t m_asked = 0;
    bool m_askedEnded = false;
    std::vector<char> m_chunk;
    bool m_atEnd = false;
    // The root has ended: nothing after it is read.
    bool m_rootEnded = false;
    bool m_failed = false;
};

}  // namespace ngxcore
