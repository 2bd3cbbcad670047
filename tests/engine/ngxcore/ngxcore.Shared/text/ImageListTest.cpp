// A text made only of pictures hands parentless bitmap copies of them to an
// object list; a character or a field of its own keeps the text whole.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../image/bitmap/TestBmp.h"
#include "TextTestSupport.h"
#include "objects/NxObjList.h"
#include "picture/CBitmapObj.h"

using namespace ngxcore;
using text_test::TextTest;

namespace {

// Owns whatever the text handed over, so that a failed check leaks nothing.
struct Handed {
    // Filled with copies only: the destructor deletes each entry, so the stack objects and the
    // text that share the tests' lists must stay out.
    std::vector<CNxObj*> objects;
    ~Handed() {
        for (CNxObj* o : objects) delete o;
    }
};

}  // namespace

class ImageList : public TextTest {
protected:
    // Returns a bare heap pointer that no test deletes; it goes straight into Holding, which
    // inserts it into a text.
    CBitmapObj* Picture(uint32_t seed, const CRect& at) {
        const std::vector<unsigned char> bmp = test::MakeBmp(6, 4, 24, seed);
        auto* p = new CBitmapObj(at);
        EXPECT_TRUE(p->SetImageBytes(bmp.data(), uint32_t(bmp.size()), false, false));
        return p;
    }
    // The text "before", then the inner objects, then "after".
    std::unique_ptr<CTextObj> Holding(const std::u16string& before, std::vector<CNxObj*> inner,
                                      const std::u16string& after) {
        // Both parts are typed first, then the caret is set to the length of the first part, so
        // the objects land between them: with " " and "\r" that is index 1.
        auto t = Typed(before + after);
        t->SetCaret(int(before.size()));
        for (CNxObj* o : inner) EXPECT_TRUE(t->AddString(0x7F, o, 1, 0xFFFF));
        t->ResizeBlock(true, true, 0);
        return t;
    }
    static bool SameImage(const CBitmapObj& a, const CBitmapObj& b) {
        // Equal sizes are required before memcmp runs, so it reads no further than either buffer
        // holds; the check above zero keeps two empty pictures from passing as equal.
        return a.m_nBmpSize == b.m_nBmpSize && a.m_nBmpSize > 0 &&
               std::memcmp(a.m_pBmp.get(), b.m_pBmp.get(), a.m_nBmpSize) == 0;
    }
};

TEST_F(ImageList, PicturesAmongSpacesAreCopiedInTheirOrder) {
    // The space and the paragraph mark are characters that do not stop the pictures from being
    // handed over. They make two runs beside the two pictures, hence the four runs expected at the
    // end.
    auto t = Holding(u" ", {Picture(1, CRect(0, 0, 300, 200)), Picture(2, CRect(0, 0, 100, 400))}, u"\r");
    std::vector<CNxObj*> inner;
    for (const CNxString* r : t->m_listString)
        if (r->GetInnerObj()) inner.push_back(r->GetInnerObj());
    ASSERT_EQ(inner.size(), 2u);
    ASSERT_EQ(inner[0]->GetParent(), t.get()) << "the fixture must show that the copies drop the parent";

    CNxObjList list;
    Handed handed;
    ASSERT_EQ(t->GetImageList(list), 2);
    // Taken over before the next assertion, since a failed ASSERT returns at once and the copies
    // would then have no owner.
    handed.objects.assign(list.begin(), list.end());
    ASSERT_EQ(list.size(), 2u);
    auto it = list.begin();
    // The expected order is that of the text's own runs, gathered above, not that of the arguments
    // to Holding.
    for (CNxObj* source : inner) {
        auto* copy = dynamic_cast<CBitmapObj*>(*it++);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, source);
        EXPECT_EQ(copy->GetParent(), nullptr);
        EXPECT_TRUE(SameImage(*copy, *static_cast<CBitmapObj*>(source)));
        EXPECT_EQ(copy->m_rect, source->m_rect) << "the copy stands where the text drew the picture";
    }
    EXPECT_EQ(t->m_listString.size(), 4u) << "the text keeps its own pictures";
}

TEST_F(ImageList, ReleasedPicturesFollowTheText) {
    auto t = Holding(u"", {Picture(3, CRect(0, 0, 200, 200)), Picture(4, CRect(0, 0, 200, 200))}, u"");
    CNxObj before, after;
    CNxObjList list;
    list.push_back(&before);
    list.push_back(t.get());
    list.push_back(&after);
    Handed handed;
    ASSERT_TRUE(t->ReleaseObjects(list));
    // Three entries plus two copies, which must stand between the text and the object after it.
    ASSERT_EQ(list.size(), 5u);
    auto it = list.begin();
    EXPECT_EQ(*it++, &before);
    EXPECT_EQ(*it++, t.get());
    for (int k = 0; k < 2; ++k, ++it) {
        handed.objects.push_back(*it);
        EXPECT_NE(dynamic_cast<CBitmapObj*>(*it), nullptr);
    }
    EXPECT_EQ(*it, &after);

    // A list without the text takes the copies at its end.
    CNxObjList other;
    other.push_back(&before);
    // The text can release again because the first call handed out copies. One marker plus two
    // copies gives three.
    ASSERT_TRUE(t->ReleaseObjects(other));
    ASSERT_EQ(other.size(), 3u);
    EXPECT_EQ(other.front(), &before);
    // Starts past the first entry, which is a stack object and must not be deleted.
    handed.objects.insert(handed.objects.end(), std::next(other.begin()), other.end());
}

TEST_F(ImageList, OwnCharactersAndFieldsKeepTheTextWhole) {
    auto field = [&] {
        auto* nested = new CTextObj(CRect(0, 0, 300, 200));
        nested->SetRoot(doc.get());
        nested->SetText(u"7", true);
        return nested;
    };
    struct Case {
        const char* what;
        std::u16string before;
        bool withField;
    };
    for (const Case& c : {Case{"a letter", u"x", false}, Case{"an ideographic space", u"\u3000", false},
                          Case{"a nested text", u"", true}}) {
        // Every case holds a picture, so the refusal comes from the letter, the wide space or the
        // nested text beside it.
        std::vector<CNxObj*> inner{Picture(5, CRect(0, 0, 200, 200))};
        if (c.withField) inner.push_back(field());
        auto t = Holding(c.before, inner, u"");
        CNxObj marker;
        CNxObjList list;
        list.push_back(t.get());
        list.push_back(&marker);
        // A refusal is -1, distinct from a count of pictures.
        EXPECT_EQ(t->GetImageList(list), -1) << c.what;
        EXPECT_FALSE(t->ReleaseObjects(list)) << c.what;
        EXPECT_EQ(list.size(), 2u) << c.what << ": the list stays as it was";
    }
}
