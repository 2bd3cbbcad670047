#pragma once
// The layout of text inside an object's frame, over the adopter's cached
// layout record: reads take the record as it is, each write changes one field
// and has the adopter send the record and read it back.
#include "NCWTextControl.h"
#include "NCWTextHorizontalAlign.h"
#include "NCWTextVerticalAlign.h"
#include "TextPropertyIOS.h"

class NCWTextProperty {
public:
    virtual ~NCWTextProperty() = default;

    virtual const TextPropertyIOS& textProperty() const = 0;
    virtual void updateTextProperty() = 0;
    // Re-reads the frame, which a change of mode or direction can move.
    virtual void updateFramePosition() = 0;

    NCWTextVerticalAlign verticalAlign() const { return NCWTextVerticalAlign::fromEngine(textProperty().vAlign); }
    void setVerticalAlign(NCWTextVerticalAlign a) {
        record().vAlign = a.rawValue();
        updateTextProperty();
    }
    NCWTextHorizontalAlign horizontalAlign() const {
        return NCWTextHorizontalAlign::fromEngine(textProperty().hAlign);
    }
    void setHorizontalAlign(NCWTextHorizontalAlign a) {
        record().hAlign = a.rawValue();
        updateTextProperty();
    }
    int64_t charSpace() const { return textProperty().charSpaceInt; }
    void setCharSpace(int64_t v) {
        record().charSpaceInt = v;
        updateTextProperty();
    }
    int64_t lineSpace() const { return textProperty().lineSpaceInt; }
    void setLineSpace(int64_t v) {
        record().lineSpaceInt = v;
        updateTextProperty();
    }
    virtual bool isVertical() const { return textProperty().bVertical; }
    virtual void setVertical(bool on) {
        record().bVertical = on;
        updateTextProperty();
        updateFramePosition();
    }
    NCWTextControl control() const { return NCWTextControl::fromEngine(textProperty().control); }
    void setControl(NCWTextControl mode) {
        TextPropertyIOS& r = record();
        const NCWTextControl::Fitting f = mode.fitting();
        r.control = mode.rawValue();
        r.bShrink = f.bShrink;
        r.bAutoLF = f.bAutoLF;
        r.bAspectNormal = f.bAspectNormal;
        r.bAvoidImage = f.bAvoidImage;
        r.bClipFrame = f.bClipFrame;
        updateTextProperty();
        updateFramePosition();
    }

protected:
    TextPropertyIOS& record() { return const_cast<TextPropertyIOS&>(textProperty()); }
};
