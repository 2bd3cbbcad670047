#pragma once
// The base of every property panel: it binds the panel to one document,
// names the objects the panel edits, shows them again once per turn of the
// event loop however many changes were reported, and runs every change the
// panel makes through the document's undoable edit.
#include "Document/NGXDocument.h"
#include "Document/NGXDocumentDelegate.h"
#include "LabelObjectSettings/TargetObjectMode.h"
#include "LabelObjectSettings/ViewController.h"

#include "NCWColor.h"

#include <QColor>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;

class TVSettingViewController : public ViewController, public NGXDocumentDelegate {
    Q_OBJECT
public:
    using ObjectList = NGXDocument::ObjectList;
    // Receives the targets; true when it changed something.
    using EditProcess = std::function<bool(const ObjectList&)>;
    using ColorProcess = std::function<bool(const NCWColor&, NCWObject&)>;

    explicit TVSettingViewController(QWidget* parent = nullptr);

    NGXDocument* document() const { return document_.data(); }
    // Registers with the document and, once the view is loaded, shows the
    // selection at once. The previous document is not told.
    virtual void setDocument(NGXDocument* document);

    TargetObjectMode targetObjectMode() const { return targetObjectMode_; }
    void setTargetObjectMode(TargetObjectMode mode) { targetObjectMode_ = mode; }

    // Read afresh each time: nothing about the selection is cached.
    ObjectList targetObjects() const;

    // Only held for the panel's own layout.
    QLineEdit* titleField = nullptr;

    // A document binds; anything else is only stored.
    void setRepresentedObject(const QVariant& value) override;

    static QString sidebarString(const QString& key, const QString& comment = {});

    virtual void reflectSelectedObjectsInfo(const ObjectList& objects);

    // Runs `process` on the targets inside one document edit; returns after
    // the document has told its observers. Without a document nothing runs.
    void objectEdit(const EditProcess& process);
    // One edit over `objects`: `process` runs for every object, each with a
    // fresh engine colour; one undo step when any of them changed.
    void changeColorProcess(const QColor& color, const ObjectList& objects, const ColorProcess& process);

    void ngxDocumentDidChangeSelectedObjects(NGXDocument& document, const ObjectList& selected,
                                             const ObjectList& added, const ObjectList& removed) override;
    void ngxDocumentDidChangeSelectedObjectsParameter(NGXDocument& document, const ObjectList& selected) override;
    void ngxDocumentDidChangeSelectedTableCell(NGXDocument& document, NCWTable& table) override;

    // The document a represented object carries, if any.
    static NGXDocument* documentOf(const QVariant& value);
    // Breaks the title of every shown button under `root` that is wider than
    // the room it has (its own width, less what an enclosing widget cuts off)
    // onto lines at its blanks; titles that fit are left alone.
    static void fitButtonTitles(QWidget& root);

protected:
    void viewWillAppear() override;
    // The pane is narrow and translations long: titles are fitted after each
    // layout change.
    void resizeEvent(QResizeEvent* event) override;
    // Schedules the one refresh of this turn.
    void updateViewsIfNeed();
    // The panel's tab or window is on screen.
    bool isInWindow() const { return isVisible(); }

private:
    QPointer<NGXDocument> document_;
    TargetObjectMode targetObjectMode_ = TargetObjectMode::LabelObject;
    bool viewIsUpdating_ = false;
    bool fitPending_ = false;
};
