#pragma once
// The observers of a document. Every requirement has an empty default, so an
// observer implements only what it follows.
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NCWObject;
class NCWTable;
class NGXDocument;

class NGXDocumentDelegate {
public:
    using ObjectList = std::vector<std::shared_ptr<NCWObject>>;
    virtual ~NGXDocumentDelegate() = default;

    virtual void ngxDocumentWillChangeSelectedObjects(NGXDocument&, const ObjectList& /*selected*/,
                                                      const ObjectList& /*added*/, const ObjectList& /*removed*/) {}
    virtual void ngxDocumentDidChangeSelectedObjects(NGXDocument&, const ObjectList& /*selected*/,
                                                     const ObjectList& /*added*/, const ObjectList& /*removed*/) {}
    virtual void ngxDocumentDidChangeSelectedObjectsParameter(NGXDocument&, const ObjectList& /*selected*/) {}
    virtual void ngxDocumentDidChangeHighlightField(NGXDocument&, const std::optional<std::string>& /*field*/,
                                                    const std::optional<std::string>& /*oldField*/) {}
    virtual void ngxDocumentDidChangeSelectedTableCell(NGXDocument&, NCWTable&) {}
    // Around an edit made inside a text's in-place editing (see
    // NGXDocument::editWithinTextEditing): before it, the typing so far
    // becomes an undo step of its own; after it, the editing goes on and its
    // end adds no step for the edit.
    virtual void ngxDocumentWillEditWithinTextEditing(NGXDocument&) {}
    virtual void ngxDocumentDidEditWithinTextEditing(NGXDocument&) {}
    // An undo point was recorded: its snapshot holds the label as it is now,
    // a text being edited in place included.
    virtual void ngxDocumentDidRegisterUndoPoint(NGXDocument&) {}
};
