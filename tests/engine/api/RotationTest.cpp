// Quarter turns as the editor gives them: four turns of an object, or a turn
// and the turn back, leave its rectangle and its print image as they were,
// for every kind at odd and even sizes.
#include "EveryKind.h"

#include <string>
#include <vector>

using api_test::Kind;

namespace {

class RotationTest : public api_test::EveryKindTest {};

struct Placed {
    DRect rect;
    std::vector<uint8_t> image;
    bool operator==(const Placed&) const = default;
};

Placed Look(NCWNgx& doc, NCWObject& object) {
    const auto image = doc.getPrintingImage(0);
    return {object.objRect(), image ? image->data : std::vector<uint8_t>()};
}

std::string Describe(const DRect& r) {
    auto n = [](double v) { return std::to_string(int64_t(v)); };
    return "(" + n(r.origin.x) + ", " + n(r.origin.y) + ", " + n(r.size.width) + " x " + n(r.size.height) +
           ")";
}

}  // namespace

TEST_F(RotationTest, FourQuarterTurnsAndATurnBackLeaveEveryKindWhereItWas) {
    // Each a list of quarter turns, clockwise (true) or not.
    const std::pair<const char*, std::vector<bool>> turns[] = {
        {"four clockwise", {true, true, true, true}},
        {"four anticlockwise", {false, false, false, false}},
        {"clockwise and back", {true, false}},
        {"anticlockwise and back", {false, true}}};
    struct Place {
        NCWPrinter printer;
        DSize size;
    };
    std::vector<Place> sizes;
    for (const DSize size : {DSize{140, 60}, DSize{141, 60}, DSize{140, 61}, DSize{141, 61}, DSize{93, 93}})
        sizes.push_back({NCWPrinter::HV_620W, size});
    for (const Kind& kind : Kinds()) {
        std::vector<Place> printers;
        for (const NCWPrinter printer : kind.printers) printers.push_back({printer, DSize{140, 60}});
        for (const Place& place : kind.printers.empty() ? sizes : printers) {
            NCWNgx doc(place.printer);
            auto object = kind.make(doc);
            ASSERT_NE(object, nullptr) << kind.name;
            object->setObjRect(DRect(200, 180, place.size.width, place.size.height));
            const Placed start = Look(doc, *object);
            // Each list of turns ends where it began, so the next starts there.
            for (const auto& [name, clockwise] : turns) {
                for (const bool c : clockwise) object->setAngle(object->angle().rotate90(c));
                const Placed end = Look(doc, *object);
                EXPECT_EQ(object->angle(), NCWAngle(NCWAngle::Angle_0));
                if (end == start) continue;
                ADD_FAILURE() << kind.name << " at " << Describe(start.rect) << " for the "
                              << place.printer.modelName() << ", " << name << ": " << Describe(end.rect)
                              << (end.image == start.image ? "" : ", another image");
                break;
            }
        }
    }
}
