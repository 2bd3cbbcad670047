/*
 * Registers the test kinds through two namespace-scope objects; the rectangle kind also hands over
 * its panel pointer and a function creating it from a rectangle.
 */
#include "FixtureKinds.h"

#include "objects/NxObjRegistry.h"

namespace ngxcore {

CNxPanel* FixtureRect::m_pFixturePanel = nullptr;

namespace {

CNxObj* NewFixtureRect(const CRect& r) {
    return new FixtureRect(r);
}

const NxObjKindRegistration<FixtureRect> kRect("CRectObj", &FixtureRect::m_pFixturePanel, &NewFixtureRect,
                                               6099);
const NxObjKindRegistration<FixtureGroup> kGroup("CGrpObj");

}  // namespace
}  // namespace ngxcore
