// The object list against the engine's drawing order, z-order moves, pasted
// copies stepping off occupied spots, and the extent of all objects.
#include "ApiTestSupport.h"
#include "NCWCanvas.h"
#include "NCWObjectManager.h"
#include "Object/NCWBackground.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWGroup.h"

#include <cairo.h>

#include <algorithm>

using api_test::ApiTest;

namespace {
using Strings = std::vector<std::string>;

class ObjectManagerTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        doc = std::make_unique<NCWNgx>(NCWPrinter::HV_620W);
        a = AddText(*doc, "A");
        b = AddText(*doc, "B");
        c = AddText(*doc, "C");
        ASSERT_TRUE(a && b && c);
    }
    Strings Listed() {
        std::vector<std::string> out;
        for (const auto& o : manager().objectList()) out.push_back(std::dynamic_pointer_cast<NCWText>(o)->text());
        return out;
    }
    std::vector<std::string> EngineNames() {
        std::vector<std::string> out;
        for (const auto& w : doc->iNgx()->getObjects()) out.push_back(w->getText());
        return out;
    }
    NCWObjectManager& manager() { return doc->sheet().objectManager(); }

    // Made once the engine has started.
    std::unique_ptr<NCWNgx> doc;
    std::shared_ptr<NCWText> a, b, c;
};


TEST_F(ObjectManagerTest, ListIsFrontMostFirstAndFollowsZOrderMoves) {
    EXPECT_EQ(EngineNames(), (Strings{"A", "B", "C"}));
    EXPECT_EQ(Listed(), (Strings{"C", "B", "A"}));
    manager().initObjects();
    EXPECT_EQ(Listed(), (Strings{"C", "B", "A"}));

    manager().moveZOrder(NCWLayoutZOrder::MoveToFront, {a});
    EXPECT_EQ(EngineNames(), (Strings{"B", "C", "A"}));
    EXPECT_EQ(Listed(), (Strings{"A", "C", "B"}));
    manager().moveZOrder(NCWLayoutZOrder::MoveBackward, {c, a});
    EXPECT_EQ(EngineNames(), (Strings{"C", "A", "B"}));
    EXPECT_EQ(Listed(), (Strings{"B", "A", "C"}));
}

TEST_F(ObjectManagerTest, AddedObjectsFollowTheEngineOrderEvenAfterAMoveBehindTheList) {
    auto d = AddText(*doc, "D");
    EXPECT_EQ(Listed(), (Strings{"D", "C", "B", "A"}));
    // The engine's order changed without the manager: the next add puts the
    // whole list in the engine's order, not only the new entry.
    const auto engine = doc->iNgx()->getObjects();
    ASSERT_EQ(engine.size(), 4u);
    doc->iNgx()->moveZOrder(NCWLayoutZOrder(NCWLayoutZOrder::MoveToFront).rawValue(), {engine[0]});
    EXPECT_EQ(EngineNames(), (Strings{"B", "C", "D", "A"}));
    auto e = AddText(*doc, "E");
    EXPECT_EQ(EngineNames(), (Strings{"B", "C", "D", "A", "E"}));
    EXPECT_EQ(Listed(), (Strings{"E", "A", "D", "C", "B"}));
    auto f = AddText(*doc, "F");
    EXPECT_EQ(Listed(), (Strings{"F", "E", "A", "D", "C", "B"}));
}

TEST_F(ObjectManagerTest, EntriesAddedInFrontFollowDeletesAndFramesBeforeAnyRead) {
    auto d = AddText(*doc, "D");
    auto e = AddText(*doc, "E");
    manager().deleteObject(*d);
    auto frame = manager().newObject(NCWObjectType::FRAME);
    ASSERT_TRUE(frame);
    manager().add(frame);
    auto f = AddText(*doc, "F");
    std::vector<const ngxcore::INxObj*> listed, engine = doc->iNgx()->getCoreObjects();
    for (const auto& o : manager().objectList()) listed.push_back(o->coreObject());
    std::reverse(engine.begin(), engine.end());
    EXPECT_EQ(listed, engine);
    ASSERT_EQ(listed.size(), 6u);
    EXPECT_EQ(listed.front(), f->coreObject());
    EXPECT_EQ(listed.back(), frame->coreObject());
}

// The engine frees whatever object it is told to remove. A handle deleted
// once, or a member its group still holds, must not reach it: the second
// delete freed freed memory, and the group kept a member that was gone.
TEST_F(ObjectManagerTest, DeletingAStaleHandleOrAGroupMemberLeavesTheLabelWhole) {
    manager().deleteObject(*b);
    manager().deleteObject(*b);
    manager().add(b);
    auto otherC = manager().createObject(c->iNxObj());
    manager().deleteObject(*otherC);
    manager().deleteObject(*c);
    manager().add(c, NCWAddMode::Copy);
    EXPECT_EQ(EngineNames(), (Strings{"A"}));
    EXPECT_EQ(Listed(), (Strings{"A"}));

    auto d = AddText(*doc, "D");
    auto group = std::dynamic_pointer_cast<NCWGroup>(manager().newObject(NCWObjectType::GROUP));
    ASSERT_TRUE(d && group);
    group->group({a, d});
    manager().deleteObject(*a);
    ASSERT_EQ(group->objects().size(), 2u);
    document_test::TempFolder dir;
    ASSERT_EQ(doc->save(dir / "kept.ngx"), NCWError::NoError);
    NCWNgx reopened;
    ASSERT_EQ(reopened.open(dir / "kept.ngx"), NCWError::NoError);
    ASSERT_EQ(reopened.sheet().objectManager().objectList().size(), 1u);
    auto kept = std::dynamic_pointer_cast<NCWGroup>(reopened.sheet().objectManager().objectList().front());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->objects().size(), 2u);
}

// Only a new object can be added. One on another document's page, or a
// member of a group, went onto a second list as well and was freed by both.
TEST_F(ObjectManagerTest, AnObjectAnotherListHoldsIsNotAddedAgain) {
    auto d = AddText(*doc, "D");
    auto group = std::dynamic_pointer_cast<NCWGroup>(manager().newObject(NCWObjectType::GROUP));
    ASSERT_TRUE(d && group);
    group->group({c, d});
    auto other = std::make_unique<NCWNgx>(NCWPrinter::HV_620W);
    auto foreign = AddText(*other, "F");
    ASSERT_TRUE(foreign);
    const struct {
        std::shared_ptr<NCWObject> object;
        NCWAddMode mode;
    } cases[] = {
        {foreign, NCWAddMode::Copy}, {foreign, NCWAddMode::New}, {d, NCWAddMode::Copy}, {d, NCWAddMode::New}};
    for (const auto& k : cases) {
        testing::internal::CaptureStdout();
        manager().add(k.object, k.mode);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "This object cannot be added because it already exists\n");
    }
    EXPECT_EQ(manager().objectList().size(), 3u);
    EXPECT_EQ(doc->iNgx()->getObjects().size(), 3u);
    EXPECT_EQ(group->objects().size(), 2u);
    other.reset();
    doc.reset();
}

TEST_F(ObjectManagerTest, RefusedZOrderMovesChangeNothing) {
    struct Case {
        NCWLayoutZOrder order;
        NCWObjectManager::ObjectList objects;
    } cases[] = {
        {NCWLayoutZOrder::MoveToFront, {}},
        {NCWLayoutZOrder::MoveToBack, {a, b, c}},
        {NCWLayoutZOrder::MoveToFront, {c}},
        {NCWLayoutZOrder::MoveForward, {b, c}},
        {NCWLayoutZOrder::MoveToBack, {a}},
        {NCWLayoutZOrder::MoveBackward, {a, c}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.order.rawValue());
        EXPECT_FALSE(manager().canMoveZOrder(k.order, k.objects));
        manager().moveZOrder(k.order, k.objects);
        EXPECT_EQ(EngineNames(), (Strings{"A", "B", "C"}));
    }
    EXPECT_TRUE(manager().canMoveZOrder(NCWLayoutZOrder::MoveForward, {a}));
}

TEST_F(ObjectManagerTest, DuplicatesAndBackgroundsAreRefused) {
    testing::internal::CaptureStdout();
    manager().add(a);
    manager().add(manager().createObject(a->iNxObj()), NCWAddMode::Copy);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "This object cannot be added because it already exists\n"
              "This object cannot be added because it already exists\n");
    EXPECT_EQ(manager().objectList().size(), 3u);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(manager().newObject(NCWObjectType::BACKGROUND));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Background-Object cannot be created. Please use property \"background\".\n");
}

TEST_F(ObjectManagerTest, PastedCopyStepsPastOccupiedSpots) {
    const DPoint at = a->position();
    b->setPosition({at.x + 50, at.y + 50});
    c->setPosition({at.x, at.y + 50});  // shares only one coordinate: no clash
    ASSERT_EQ(b->position(), (DPoint{at.x + 50, at.y + 50}));

    auto copy = manager().createObject(a->iNxObj()->clone());
    manager().add(copy, NCWAddMode::Copy);
    EXPECT_EQ(copy->position(), (DPoint{at.x + 100, at.y + 100}));
    EXPECT_EQ(copy->iNxObj()->getPosition().origin, (DPoint{at.x + 100, at.y + 100}));
    EXPECT_EQ(manager().objectList().front()->coreObject(), copy->coreObject());
    EXPECT_EQ(manager().objectList().size(), 4u);

    manager().deleteObject(*copy);
    EXPECT_EQ(manager().objectList().size(), 3u);
    EXPECT_EQ(EngineNames().size(), 3u);
}

TEST_F(ObjectManagerTest, ObjectsRectSpansAllObjectsAndTheOrigin) {
    a->setObjRect({-10, 0, 5, 5});
    b->setObjRect({20, 0, 10, 10});
    manager().deleteObject(*c);
    const DRect ra = a->iNxObj()->getPosition(), rb = b->iNxObj()->getPosition();
    ASSERT_EQ(ra.origin, (DPoint{-10, 0}));
    ASSERT_EQ(rb.origin, (DPoint{20, 0}));
    std::optional<DRect> all = manager().getObjectsRect();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->origin, (DPoint{-10, 0}));
    EXPECT_EQ(all->size.width, std::max(ra.origin.x + ra.size.width, rb.origin.x + rb.size.width) + 10);
    EXPECT_EQ(all->size.height, std::max(ra.size.height, rb.size.height));

    manager().deleteObject(*a);
    manager().deleteObject(*b);
    EXPECT_FALSE(manager().getObjectsRect());
}

TEST_F(ObjectManagerTest, MovesAndRectangleQueriesInDeviceUnitsLeaveQueriesUnmarked) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 600);
    cairo_t* cr = cairo_create(surface);
    NCWCanvas canvas;
    canvas.attach(cr);
    canvas.setMapMode(NCWMappingMode::Anisotropic);
    canvas.setViewPort(360, 360);  // two logical units a device point
    // Texts added as new span the tape; free frames keep b and c off a.
    for (auto* t : {b.get(), c.get()}) t->setControl(NCWTextControl::FREE);
    INxCanvasIOS& c = *canvas.iNxCanvas();

    manager().move(*a, {500, 500}, c);
    EXPECT_EQ(a->position(), (DPoint{1000, 1000}));
    manager().moveDis(*a, {10, -5}, c);
    EXPECT_EQ(a->position(), (DPoint{1020, 990}));
    EXPECT_EQ(a->iNxObj()->getPosition().origin, (DPoint{1020, 990}));

    doc->iNgx()->getNgx()->SetModifiedFlag(false);
    const DRect ra = a->objRect();
    auto in = manager().getObjectListIn({ra.origin.x / 2 - 1, ra.origin.y / 2 - 1, 2, 2}, c);
    ASSERT_EQ(in.size(), 1u);
    EXPECT_EQ(in[0]->coreObject(), a->coreObject());
    EXPECT_EQ(manager().getSelectedObjRect(*a, c).origin, (DPoint{510, 495}));
    EXPECT_FALSE(doc->iNgx()->getNgx()->IsModified());

    canvas.detach();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

// Every kind keeps its defaults in a panel the whole engine shares, and an
// object changed before it joins a label (or after) writes into it. A new
// object of another document still starts from its kind's defaults.
// Views are made afresh on every query and a caller may keep one past its
// object's end. Every view of a deleted object, of the members a deleted group
// takes along and of an ungrouped group stands for nothing after: none reaches
// the freed object or one made at once in its memory.
TEST_F(ObjectManagerTest, ViewsKeptPastTheirObjectsEndStandForNothing) {
    auto viewOf = [&](const std::string& name) -> std::shared_ptr<NCWObject> {
        for (const auto& w : doc->iNgx()->getObjects())
            if (w->getText() == name) return manager().createObject(w);
        return nullptr;
    };
    auto secondA = viewOf("A");
    ASSERT_TRUE(secondA && *secondA == *a);
    manager().deleteObject(*a);
    auto d = AddText(*doc, "D");
    ASSERT_TRUE(d);
    for (const auto& stale : {std::shared_ptr<NCWObject>(a), secondA}) {
        EXPECT_EQ(stale->coreObject(), nullptr);
        stale->setAngle(NCWAngle(NCWAngle::Angle_90));
        stale->setObjRect(DRect(0, 0, 500, 500));
    }
    a->setText("stale");
    d->updateProperties();
    EXPECT_EQ(d->angle(), NCWAngle(NCWAngle::Angle_0));
    EXPECT_EQ(EngineNames(), (Strings{"B", "C", "D"}));

    auto group = std::dynamic_pointer_cast<NCWGroup>(manager().newObject(NCWObjectType::GROUP));
    ASSERT_TRUE(group);
    group->group({b, c});
    std::shared_ptr<NCWObject> otherGroupView;
    for (const auto& w : doc->iNgx()->getObjects())
        if (w->getObject() == group->coreObject()) otherGroupView = manager().createObject(w);
    ASSERT_TRUE(otherGroupView && *otherGroupView == *group);
    EXPECT_EQ(group->ungroup().size(), 2u);
    EXPECT_EQ(otherGroupView->coreObject(), nullptr);
    otherGroupView->setLineWidth(9);

    group = std::dynamic_pointer_cast<NCWGroup>(manager().newObject(NCWObjectType::GROUP));
    ASSERT_TRUE(group);
    group->group({b, c});
    manager().deleteObject(*group);
    for (const auto& stale :
         {std::shared_ptr<NCWObject>(b), std::shared_ptr<NCWObject>(c), std::shared_ptr<NCWObject>(group)}) {
        EXPECT_EQ(stale->coreObject(), nullptr);
        stale->setAngle(NCWAngle(NCWAngle::Angle_90));
    }
    b->setText("stale");
    EXPECT_EQ(EngineNames(), (Strings{"D"}));
    EXPECT_EQ(Listed(), (Strings{"D"}));

    // A table's cells go with it.
    auto table = AddTable(*doc, 2, 2);
    ASSERT_TRUE(table);
    auto cell = table->cell(2, 2);
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->address().row, 2);
    manager().deleteObject(*table);
    EXPECT_EQ(table->coreObject(), nullptr);
    cell->setReverse(true);
    EXPECT_EQ(cell->address().row, 0);
    EXPECT_EQ(Listed(), (Strings{"D"}));
}

// Opening a label into the document, as undo does with its snapshots, frees
// every object the document held, its background included: the views kept
// from before stand for nothing, and the reopened objects have views of their
// own.
TEST_F(ObjectManagerTest, ViewsKeptAcrossAnOpenIntoTheDocumentStandForNothing) {
    document_test::TempFolder tmp;
    ASSERT_EQ(doc->save(tmp / "snapshot.ngx"), NCWError::NoError);
    const std::shared_ptr<NCWBackground> background = manager().background();
    ASSERT_TRUE(background && background->coreObject());
    ASSERT_EQ(doc->open(tmp / "snapshot.ngx"), NCWError::NoError);
    for (const auto& stale : {std::shared_ptr<NCWObject>(a), std::shared_ptr<NCWObject>(c),
                              std::shared_ptr<NCWObject>(background)}) {
        EXPECT_EQ(stale->coreObject(), nullptr);
        stale->setAngle(NCWAngle(NCWAngle::Angle_90));
    }
    a->setText("stale");
    EXPECT_EQ(Listed(), (Strings{"C", "B", "A"}));
    EXPECT_NE(manager().background()->coreObject(), nullptr);
}

// Only a new object can be placed. One that a label, a group or a table cell
// holds already is refused, or it would be listed twice and freed by each.
TEST_F(ObjectManagerTest, AnObjectHeldAlreadyIsNotAddedAgain) {
    auto printed = [](auto f) {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    };
    const std::string refusal = "This object cannot be added because it already exists\n";
    {
        NCWNgx other(NCWPrinter::HV_620W);
        EXPECT_EQ(printed([&] { other.sheet().objectManager().add(a); }), refusal);
        EXPECT_TRUE(other.sheet().objectManager().objectList().empty());
        EXPECT_TRUE(other.iNgx()->getObjects().empty());
    }
    EXPECT_EQ(EngineNames(), (Strings{"A", "B", "C"}));

    auto group = std::dynamic_pointer_cast<NCWGroup>(manager().newObject(NCWObjectType::GROUP));
    ASSERT_TRUE(group);
    group->group({a, b});
    EXPECT_EQ(printed([&] { manager().add(a); }), refusal);
    EXPECT_EQ(doc->iNgx()->getObjects().size(), 2u);

    auto table = AddTable(*doc, 2, 2);
    auto loose = manager().newObject(NCWObjectType::TEXT);
    ASSERT_TRUE(table && loose && table->importObject(*loose, *table->cell(1, 1)));
    auto inCell = table->cell(1, 1)->object();
    ASSERT_TRUE(inCell);
    EXPECT_EQ(printed([&] { manager().add(inCell); }), refusal);
    EXPECT_EQ(printed([&] { manager().add(loose); }), refusal);
    EXPECT_EQ(doc->iNgx()->getObjects().size(), 3u);
    doc.reset();
}

TEST_F(ApiTest, NewObjectsTakeTheirKindsDefaultsWhateverAnotherDocumentChanged) {
    struct Kind {
        const char* name;
        NCWObjectType type;
    };
    const Kind kinds[] = {{"text", NCWObjectType::TEXT}, {"date and time", NCWObjectType::DATETIME}};
    auto fonts = [](NCWObject& o) { return dynamic_cast<NCWFontProperty*>(&o); };
    auto layout = [](NCWObject& o) { return dynamic_cast<NCWTextProperty*>(&o); };
    for (const Kind& kind : kinds) {
        std::string name;
        int64_t size = 0;
        {
            NCWNgx first(NCWPrinter::HV_2120NWB);
            auto fresh = first.sheet().objectManager().newObject(kind.type);
            ASSERT_TRUE(fresh && fonts(*fresh)) << kind.name;
            name = fonts(*fresh)->fontName();
            size = fonts(*fresh)->fontSize();
            // Changed while detached, and again once on the label.
            for (bool placed : {false, true}) {
                if (placed) first.sheet().objectManager().add(fresh);
                fonts(*fresh)->setFontName(name == "Nimbus Roman" ? "DejaVu Serif" : "Nimbus Roman");
                fonts(*fresh)->setFontSize(6);
                layout(*fresh)->setVertical(true);
                if (auto* date = dynamic_cast<NCWDatetime*>(fresh.get())) date->setYear(2001);
            }
            first.close();
        }
        NCWNgx second(NCWPrinter::HV_2120NWB);
        auto next = second.sheet().objectManager().newObject(kind.type);
        ASSERT_TRUE(next && fonts(*next)) << kind.name;
        EXPECT_EQ(fonts(*next)->fontName(), name) << kind.name;
        EXPECT_EQ(fonts(*next)->fontSize(), size) << kind.name;
        EXPECT_FALSE(layout(*next)->isVertical()) << kind.name;
    }
}

// The default single-byte font is the one setting a user makes for the
// panels on purpose: it reaches every kind's new objects, in this document
// and the next, past the reset of the other defaults.
TEST_F(ApiTest, TheDefaultFontReachesNewObjectsOfEveryDocument) {
    auto fonts = [](NCWObject& o) { return dynamic_cast<NCWFontProperty*>(&o); };
    std::string chosen, before;
    {
        NCWNgx first(NCWPrinter::HV_2120NWB);
        before = first.defaultFontSB();
        auto probe = first.sheet().objectManager().newObject(NCWObjectType::TEXT);
        ASSERT_TRUE(probe && fonts(*probe));
        chosen = fonts(*probe)->fontName() == "DejaVu Serif" ? "Nimbus Roman" : "DejaVu Serif";
        first.setDefaultFontSB(chosen);
        ASSERT_EQ(first.defaultFontSB(), chosen);
        first.close();
    }
    NCWNgx second(NCWPrinter::HV_2120NWB);
    for (NCWObjectType type : {NCWObjectType::TEXT, NCWObjectType::DATETIME, NCWObjectType::TEXT}) {
        auto fresh = second.sheet().objectManager().newObject(type);
        ASSERT_TRUE(fresh && fonts(*fresh));
        EXPECT_EQ(fonts(*fresh)->fontName(), chosen) << fresh->className();
        second.sheet().objectManager().add(fresh);
    }
    // The setting outlives the document: the tests after this one keep theirs.
    second.setDefaultFontSB(before);
}
