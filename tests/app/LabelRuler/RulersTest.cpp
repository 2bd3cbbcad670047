// The label view parameters and the ruler picture: the step table, the
// header texts, tick spacing and where the bands and the corner land.
#include "CanvasTestSupport.h"

#include "CommonOperateWrapper.h"
#include "LabelRuler/LabelTitleImage.h"
#include "LabelRuler/LabelView.h"
#include "LabelRuler/LabelViewParameter.h"
#include "LabelRuler/LabelViewUpdator.h"

#include <QPainter>

namespace {

using canvas_test::near;

TEST(LabelViewParameter, RulerStepFollowsUnitAndZoomWithStrictThresholds) {
    struct Case {
        LabelDisplayUnit unit;
        double zoom;
        int64_t step;
    };
    const Case cases[] = {{LabelDisplayUnit::millimeter, 0.49, 100}, {LabelDisplayUnit::millimeter, 0.5, 20},
                          {LabelDisplayUnit::millimeter, 1.0, 20},   {LabelDisplayUnit::millimeter, 1.499, 20},
                          {LabelDisplayUnit::millimeter, 1.5, 10},   {LabelDisplayUnit::millimeter, 3.0, 10},
                          {LabelDisplayUnit::inch, 0.49, 4},         {LabelDisplayUnit::inch, 0.5, 2},
                          {LabelDisplayUnit::inch, 0.749, 2},        {LabelDisplayUnit::inch, 0.75, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(LabelViewParameter::mesureUnitFor(c.unit, c.zoom), c.step) << c.zoom;
}

TEST(LabelViewParameter, MediumNameBreaksBeforeEachLowerCaseX) {
    EXPECT_EQ(LabelViewParameter::labelTextsFor(QStringLiteral("24mm")), QStringList({"24mm", "24mm"}));
    EXPECT_EQ(LabelViewParameter::labelTextsFor(QStringLiteral("24mm X 50mm")), QStringList({"24mm X 50mm", "24mm X 50mm"}));
    EXPECT_EQ(LabelViewParameter::labelTextsFor(QStringLiteral("12mm x 50mm x 2")),
              QStringList({"12mm ", "x 50mm ", "12mm \nx 50mm \nx 2"}));
    EXPECT_EQ(LabelViewParameter::labelTextsFor(QString()), QStringList({"", ""}));
}

class RulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppPreferences::Label::setIsNeedShowRulers(true);
        AppPreferences::Label::setLabelUnit(LabelDisplayUnit::millimeter);
    }
    void TearDown() override { AppPreferences::Label::setLabelUnit(LabelDisplayUnit::millimeter); }

    // The picture of a 300 x 200 label view, top-down like the widget.
    QImage draw(NGXDocument* document, double scale) {
        LabelViewParameter::share().labelOrigin = QPointF(63, 63);
        LabelViewUpdator updator(QRectF(0, 0, 300, 200));
        updator.scale = scale;
        updator.setDocument(document);
        QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        updator.drawImage(&painter);
        return image;
    }
    // y-up coordinates of the ruler layout to the image's rows.
    static QRgb at(const QImage& image, double x, double yUp) {
        return image.pixel(int(std::floor(x)), image.height() - 1 - int(std::floor(yUp)));
    }
    NGXDocument document;
};

// Without a document the size, direction and name stay as the last document
// left them, and what follows from them is worked out again for the new zoom:
// an inch-wide label is one screen inch at zoom 1 and two at zoom 2.
TEST_F(RulerTest, NoDocumentKeepsTheLabelButFollowsTheNewZoom) {
    LabelViewParameter& p = LabelViewParameter::share();
    p.labelWidthMM = 25.4;
    p.labelHeightMM = 12.7;
    p.labelText = QStringLiteral("24mm x 50mm");
    const double inch = CommonOperateWrapper::scaledDpi();
    p.update(nullptr, 1.0);
    EXPECT_DOUBLE_EQ(p.labelZoomWidth, inch);
    p.update(nullptr, 2.0);
    EXPECT_DOUBLE_EQ(p.labelWidthMM, 25.4);
    EXPECT_DOUBLE_EQ(p.labelZoomWidth, 2 * inch);
    EXPECT_DOUBLE_EQ(p.labelZoomHeight, inch);
    EXPECT_EQ(p.mesureUnit, 10);
    EXPECT_EQ(p.labelTexts, QStringList({"24mm ", "x 50mm", "24mm \nx 50mm"}));
}

TEST_F(RulerTest, CornerBandsAndBackgroundLandWhereTheRectanglesPutThem) {
    const QImage image = draw(&document, 1.0);
    canvas_test::keepScreenshot(image, QStringLiteral("rulers-mm"));
    const LabelViewParameter& p = LabelViewParameter::share();
    ASSERT_GT(p.labelZoomWidth, 30);
    ASSERT_GT(p.labelZoomHeight, 20);
    const double u = p.mesureZoomUnitWidth;
    // Corner square (0, 179, 21, 21); the separator lines run at y 179 and x 20.
    EXPECT_TRUE(near(at(image, 8, 190), p.mesureOtherColor));
    EXPECT_TRUE(near(at(image, 150, 179), p.mesureSeparaterColor));
    EXPECT_TRUE(near(at(image, 20, 100), p.mesureSeparaterColor));
    // Background (21, 0, 279, 179).
    EXPECT_TRUE(near(at(image, 150, 100), p.backgroundColor));
    EXPECT_TRUE(near(at(image, 299, 0), p.backgroundColor));
    // The horizontal band is white over the label's width from x = 84, between ticks.
    EXPECT_TRUE(near(at(image, 84 + 1.5 * u, 181), Qt::white));
    EXPECT_TRUE(near(at(image, 84 + p.labelZoomWidth - 1.5 * u, 181), Qt::white));
    // Beyond the label it is left to the background behind the view.
    EXPECT_EQ(qAlpha(at(image, 84 + p.labelZoomWidth + 0.5 * u + 2, 181)), 0);
    // The vertical band is white over the label's height, ending at y 115.
    EXPECT_TRUE(near(at(image, 2, 115 - 1.5 * u), Qt::white));
    EXPECT_EQ(qAlpha(at(image, 2, 115 - p.labelZoomHeight - 3)), 0);
}

TEST_F(RulerTest, TicksAreTwoMillimetresApartAtZoomOneAndOneAtThree) {
    for (double zoom : {1.0, 3.0}) {
        const QImage image = draw(&document, zoom);
        // Tick columns along the horizontal ruler's foot row.
        std::vector<int> ticks;
        for (int x = 84; x < 300; ++x)
            if (near(at(image, x, 180), LabelViewParameter::share().mesureForeColor, 8)) ticks.push_back(x);
        ASSERT_GE(ticks.size(), 4u) << zoom;
        const double millimetres = zoom < 1.5 ? 2 : 1;
        const double expected = millimetres / 25.4 * CommonOperateWrapper::scaledDpi() * zoom;
        EXPECT_EQ(ticks.front(), 84);
        const double mean = double(ticks.back() - ticks.front()) / double(ticks.size() - 1);
        EXPECT_NEAR(mean, expected, 0.5) << zoom;
    }
    canvas_test::keepScreenshot(draw(&document, 1.0), QStringLiteral("rulers-mm-zoom1"));
    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::inch);
    const QImage inches = draw(&document, 1.0);
    canvas_test::keepScreenshot(inches, QStringLiteral("rulers-inch"));
    EXPECT_EQ(LabelViewParameter::share().mesureUnit, 1);
    EXPECT_NEAR(LabelViewParameter::share().mesureZoomUnitWidth, 0.1 * CommonOperateWrapper::scaledDpi(), 1e-9);
}

TEST_F(RulerTest, WithoutRulersOneBackgroundFillAndNoEndlessLoopForAZeroStep) {
    AppPreferences::Label::setIsNeedShowRulers(false);
    LabelViewUpdator updator(QRectF(0, 0, 300, 200));
    updator.setDocument(&document);
    EXPECT_EQ(updator.labelImageData().size(), 1u);
    AppPreferences::Label::setIsNeedShowRulers(true);

    // A zero zoom gives a zero tick distance: the loops must still end.
    updator.scale = 0;
    updator.setDocument(&document);
    EXPECT_EQ(LabelViewParameter::share().mesureZoomUnitWidth, 0);
    EXPECT_LT(updator.labelImageData().size(), 20u);
}

// The view redraws only what is exposed, often a scroll bar's strip over the
// ground: what is drawn for a part has the pixels of the whole picture there,
// rulers on and off, for parts inside the ground, beside the rulers and over
// them.
TEST_F(RulerTest, APartOfTheViewDrawnAloneIsThatPartOfTheWholePicture) {
    for (bool rulers : {true, false}) {
        AppPreferences::Label::setIsNeedShowRulers(rulers);
        const QImage whole = draw(&document, 1.0);
        for (const QRect& part : {QRect(21, 186, 279, 14), QRect(286, 21, 14, 179), QRect(21, 21, 40, 40),
                                  QRect(16, 100, 10, 20), QRect(100, 16, 50, 10), QRect(0, 0, 300, 200)}) {
            QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                QPainter painter(&image);
                LabelViewUpdator updator(QRectF(0, 0, 300, 200));
                updator.setDocument(&document);
                updator.drawImage(&painter, part);
            }
            int differing = 0;
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x) differing += image.pixel(x, y) != whole.pixel(x, y);
            EXPECT_EQ(differing, 0) << rulers << " " << part.x() << "," << part.y() << " " << part.width() << "x"
                                    << part.height();
        }
    }
    AppPreferences::Label::setIsNeedShowRulers(true);
}

// Without a scroll view the rulers are laid out for a label at the fixed
// origin; the unit field names the display unit in full on the next paint,
// also with no document bound.
TEST_F(RulerTest, TheRulerHostNamesTheUnitAndUsesTheFixedOriginWithoutAScrollView) {
    LabelView host;
    host.resize(300, 200);
    LabelViewParameter::share().labelOrigin = QPointF(1, 1);
    for (auto [unit, text] :
         {std::pair{LabelDisplayUnit::inch, "inch"}, std::pair{LabelDisplayUnit::millimeter, "mm"}}) {
        AppPreferences::Label::setLabelUnit(unit);
        host.grab();
        EXPECT_EQ(host.unitField->text(), QString::fromLatin1(text));
    }
    EXPECT_EQ(LabelViewParameter::share().labelOrigin, QPointF(63, 63));
    host.document = &document;
    host.grab();
    EXPECT_EQ(host.unitField->text(), QStringLiteral("mm"));
}

TEST_F(RulerTest, TitleImageIsTwiceItsTextSizeAndBreaksNamesWithAnX) {
    LabelTitleImage title(QSizeF(400, 300));
    title.scale = 1.5;
    title.setDocument(&document);
    std::optional<SizedImage> image = title.makeImage();
    ASSERT_TRUE(image);
    const QSizeF text = title.textLabelSize();
    EXPECT_EQ(image->size, text * 2);
    EXPECT_EQ(image->bitmap.size(), QSize(int(text.width()), int(text.height())));
    canvas_test::keepScreenshot(image->bitmap, QStringLiteral("title-image"));

    auto textRecords = [&] {
        int n = 0, turns = 0;
        const auto records = title.textLabelImageData();
        if (!records) return std::pair{-1, -1};
        for (const auto& r : *records) {
            n += std::holds_alternative<LabelViewDrawingTextData>(r);
            turns += std::holds_alternative<LabelViewRotateData>(r);
        }
        return std::pair{n, turns};
    };
    LabelViewParameter& p = LabelViewParameter::share();
    p.labelDirection = LabelDirection::vertically;
    p.labelTexts = LabelViewParameter::labelTextsFor(QStringLiteral("24mm"));
    EXPECT_EQ(textRecords(), std::pair(1, 0));
    p.labelTexts = LabelViewParameter::labelTextsFor(QStringLiteral("24mm x 50mm"));
    EXPECT_EQ(textRecords(), std::pair(2, 0));
    // Measured from the whole name, grown by 2h/(3n) each way.
    const QSizeF whole = CommonOperateWrapper::stringSize(p.labelTexts.back(), 34, LabelDirection::vertically);
    EXPECT_NEAR(title.labelMaxSize.height(), whole.height() + 2 * whole.height() / 9, 1e-9);
    p.labelDirection = LabelDirection::horizontally;
    EXPECT_EQ(textRecords(), std::pair(2, 1));
    EXPECT_EQ(title.textLabelSize(), title.labelMaxSize.transposed());
    p.labelTexts.clear();
    EXPECT_FALSE(title.makeImage());
}

}  // namespace
