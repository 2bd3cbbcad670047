// The Format menu: font toggles and steps, character spacing, alignment and
// numbering. Toggles go per object, so a mixed selection stays mixed.
#include "MainWindow/MainWindowController.h"

#include "LabelObjectSettings/TVFontSettingLimits.h"
#include "NCWFontProperty.h"
#include "NCWFillType.h"
#include "NCWLineType.h"
#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWTextHorizontalAlign.h"
#include "NCWTextProperty.h"
#include "Object/NCWBackground.h"
#include "Object/NCWText.h"

// Changes the look of selected text and label objects: font toggles, size and spacing steps,
// alignment and numbering. A format command hands a small per-object edit, directly or through a
// toggle helper, to one of three templates, which differ in the kind of object they let through.
// The templates run it through currentObjectEdit, so that when a table is the first selected
// object the contents of its selected cells are edited instead. The two editable checks ask the
// selected objects themselves and do not look into cells. The background command works apart from
// the selection and the templates.
bool MainWindowController::isSelectedObjectsFontStyleEditable() const {
    const NGXDocument* doc = currentNgxDocument();
    if (!doc || doc->selectedObjects().empty()) return false;
    // The text object carries its font through its own members rather than
    // the font interface; it counts as font-bearing all the same.
    for (const auto& o : doc->selectedObjects())
        if (!dynamic_cast<const NCWFontProperty*>(o.get()) && !dynamic_cast<const NCWText*>(o.get())) return false;
    return true;
}

// An empty selection gives false, and so does a single object without the text interface among
// others that have it.
bool MainWindowController::isSelectedObjectsTextStyleEditable() const {
    const NGXDocument* doc = currentNgxDocument();
    if (!doc || doc->selectedObjects().empty()) return false;
    for (const auto& o : doc->selectedObjects())
        if (!dynamic_cast<const NCWTextProperty*>(o.get())) return false;
    return true;
}

namespace {

// The text object carries its font through members of the same names as the
// font interface rather than the interface itself; both are reached here.
template <class Edit>
void editSelectedObjectsFontProperty(MainWindowController& w, Edit edit) {
    // The edit is compiled once for each of the two types, so it has to use members both of them
    // have. The interface is tried first and the text is the alternative, which means an object is
    // edited once even if it matches both; an object matching neither is passed over.
    w.currentObjectEdit([&](const NGXDocument::ObjectList& objects) {
        for (const auto& o : objects) {
            if (auto* f = dynamic_cast<NCWFontProperty*>(o.get()))
                edit(*f);
            else if (auto* t = dynamic_cast<NCWText*>(o.get()))
                edit(*t);
        }
        return true;
    });
}

// Objects without the text interface are skipped, so the rest of a mixed selection still takes the
// edit.
template <class Edit>
void editSelectedObjectsTextProperty(MainWindowController& w, Edit edit) {
    w.currentObjectEdit([&](const NGXDocument::ObjectList& objects) {
        for (const auto& o : objects)
            if (auto* p = dynamic_cast<NCWTextProperty*>(o.get())) edit(*p);
        return true;
    });
}

// For settings reached through the text object itself, such as character spacing and numbering.
template <class Edit>
void editSelectedObjectsText(MainWindowController& w, Edit edit) {
    w.currentObjectEdit([&](const NGXDocument::ObjectList& objects) {
        for (const auto& o : objects)
            if (auto* t = dynamic_cast<NCWText*>(o.get())) edit(*t);
        return true;
    });
}

// Choosing the type an object already has removes the line; another type replaces it. Double
// underline on a singly underlined object gives a double line, and choosing it again gives none.
void toggleUnderline(MainWindowController& w, NCWLineType type) {
    editSelectedObjectsFontProperty(w, [type](auto& f) {
        f.setUnderLineType(f.underLineType() == type ? NCWLineType(NCWLineType::None) : type);
    });
}

void toggleStrikeout(MainWindowController& w, NCWLineType type) {
    editSelectedObjectsFontProperty(w, [type](auto& f) {
        f.setStrikeoutType(f.strikeoutType() == type ? NCWLineType(NCWLineType::None) : type);
    });
}

// An object holds one effect value at a time, so turning one on replaces the other: effect 2 on an
// object with effect 1 leaves 2, and effect 2 once more leaves 0.
void toggleEffect(MainWindowController& w, int64_t effect) {
    editSelectedObjectsFontProperty(w, [effect](auto& f) { f.setFontEffect(f.fontEffect() == effect ? 0 : effect); });
}

void align(MainWindowController& w, NCWTextHorizontalAlign a) {
    editSelectedObjectsTextProperty(w, [a](NCWTextProperty& p) { p.setHorizontalAlign(a); });
}

}  // namespace

// The parameter is auto because the same lambda must accept both the font interface and the text
// object.
void MainWindowController::format_Bold(QObject*) {
    editSelectedObjectsFontProperty(*this, [](auto& f) { f.setBold(!f.isBold()); });
}
void MainWindowController::format_Italic(QObject*) {
    editSelectedObjectsFontProperty(*this, [](auto& f) { f.setItalic(!f.isItalic()); });
}
void MainWindowController::format_Underline(QObject*) { toggleUnderline(*this, NCWLineType::Line); }
void MainWindowController::format_DoubleUnderline(QObject*) { toggleUnderline(*this, NCWLineType::DoubleLine); }
void MainWindowController::format_Strikethrough(QObject*) { toggleStrikeout(*this, NCWLineType::Line); }
void MainWindowController::format_DoubleStrikethrough(QObject*) { toggleStrikeout(*this, NCWLineType::DoubleLine); }
void MainWindowController::format_ShadowLight(QObject*) { toggleEffect(*this, 1); }
void MainWindowController::format_Shadow(QObject*) { toggleEffect(*this, 2); }
void MainWindowController::format_Outline(QObject*) { toggleEffect(*this, 4); }
void MainWindowController::format_Surround(QObject*) { toggleEffect(*this, 5); }
void MainWindowController::format_Frameout(QObject*) { toggleEffect(*this, 6); }
void MainWindowController::format_InvertTextColors(QObject*) { toggleEffect(*this, 7); }

// The limit is tested per object: one already at the maximum stays as it is while the others in
// the selection still grow by 1.
void MainWindowController::format_Bigger(QObject*) {
    editSelectedObjectsFontProperty(*this, [](auto& f) {
        if (f.fontSize() < maximumFontSize) f.setFontSize(f.fontSize() + 1);
    });
}
void MainWindowController::format_Smaller(QObject*) {
    editSelectedObjectsFontProperty(*this, [](auto& f) {
        if (f.fontSize() > minimumFontSize) f.setFontSize(f.fontSize() - 1);
    });
}

// Sets the spacing outright, whatever number of tighten or loosen steps came before.
void MainWindowController::format_UseDefault(QObject*) {
    editSelectedObjectsText(*this, [](NCWText& t) { t.setCharSpace(0); });
}
void MainWindowController::format_Tighten(QObject*) {
    editSelectedObjectsText(*this, [](NCWText& t) {
        if (t.charSpace() > minimumCharSpace) t.setCharSpace(t.charSpace() - 1);
    });
}
void MainWindowController::format_Loosen(QObject*) {
    editSelectedObjectsText(*this, [](NCWText& t) {
        if (t.charSpace() < maximumCharSpace) t.setCharSpace(t.charSpace() + 1);
    });
}

void MainWindowController::format_AlignLeft(QObject*) { align(*this, NCWTextHorizontalAlign::LEFT); }
void MainWindowController::format_AlignCenter(QObject*) { align(*this, NCWTextHorizontalAlign::CENTER); }
void MainWindowController::format_AlignRight(QObject*) { align(*this, NCWTextHorizontalAlign::RIGHT); }
void MainWindowController::format_Justify(QObject*) { align(*this, NCWTextHorizontalAlign::EQUAL); }

// A text for which numbering is not enabled is left alone; the others each flip their own active
// state.
void MainWindowController::format_Numbering(QObject*) {
    editSelectedObjectsText(*this, [](NCWText& t) {
        if (t.isNumberingEnable()) t.activateNumbering(!t.isNumberingActive());
    });
}

// The background comes from the object manager, so this works with nothing selected. It is changed
// directly rather than in an edit callback, and the redraw is requested here.
void MainWindowController::format_Background(QObject*) {
    NGXDocument* doc = currentNgxDocument();
    if (!doc) return;
    const auto background = doc->ngx().sheet().objectManager().background();
    if (!background) return;
    background->setFillMethod(NCWFillType::Pattern);
    background->setBrushHatch(2);
    setContentNeedsDisplay();
}
