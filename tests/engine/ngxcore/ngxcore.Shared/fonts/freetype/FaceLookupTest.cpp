// Face identities, the face cache and sizing, the HarfBuzz font of a face
// and the vertical-orientation classes.
#include <hb.h>
#include <unicode/uchar.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "FreeTypeFixture.h"

using namespace ngxcore;
using ngxtest::Font;

namespace {

class FaceLookup : public ngxtest::FreeTypeTest {};

TEST_F(FaceLookup, IdentityIgnoresSizeRotationCharSetAndTheVerticalPrefix) {
    NxFreeType ft;
    tagLOGFONT a = Font(u"DejaVu Sans", -120);
    // The second argument is the LOGFONT height: negative for the em size, positive for the cell
    // height.
    tagLOGFONT b = Font(u"DejaVu Sans", 300);
    b.lfWidth = 50;
    b.lfEscapement = 900;
    b.lfCharSet = 128;
    // Identities are compared as pointers: equal means that both requests share one record.
    EXPECT_EQ(ft.GetFaceId(&a, 0, false, false), ft.GetFaceId(&b, 0, false, false));
    // Script, the separate-face flag and the replace flag each make a new identity.
    EXPECT_NE(ft.GetFaceId(&a, 0, false, false), ft.GetFaceId(&a, 25, false, false));
    EXPECT_NE(ft.GetFaceId(&a, 0, false, false), ft.GetFaceId(&a, 0, true, false));
    EXPECT_NE(ft.GetFaceId(&a, 0, false, false), ft.GetFaceId(&a, 0, false, true));

    // Pitch bits 0 take an earlier any-pitch record whatever its family bits;
    // 1 or 2 only one of the same pitch byte.
    tagLOGFONT fixed = a;
    fixed.lfPitchAndFamily = 1;
    _FONT_DATA* first = ft.GetFaceId(&a, 0, false, false);
    EXPECT_NE(ft.GetFaceId(&fixed, 0, false, false), first);
    tagLOGFONT anyPitch = a;
    // 0x30 sets family bits only; the two low pitch bits stay 0, so this is still an any-pitch
    // request.
    anyPitch.lfPitchAndFamily = 0x30;
    EXPECT_EQ(ft.GetFaceId(&anyPitch, 0, false, false), first);

    // The '@' is dropped by the request, so both share one face.
    FT_Face horizontal = nullptr, vertical = nullptr;
    tagLOGFONT at = Font(u"@DejaVu Sans", -120);
    // A result of 0 means success and the face comes back through the third argument. The two 720s
    // are the resolution, followed by a flag, the script, and whether a substitute may be used.
    ASSERT_EQ(ft.face_requester(&a, nullptr, &horizontal, 720, 720, false, 0, false), 0);
    ASSERT_EQ(ft.face_requester(&at, nullptr, &vertical, 720, 720, false, 0, false), 0);
    EXPECT_EQ(horizontal, vertical);
}

TEST_F(FaceLookup, AnyPitchRequestOpensWhatAFreshBackEndOpens) {
    // DejaVu Sans is proportional only, so a fixed-pitch request finds nothing.
    tagLOGFONT anyPitch = Font(u"DejaVu Sans", -120);
    tagLOGFONT fixed = anyPitch;
    fixed.lfPitchAndFamily = 1;
    FT_Face face = nullptr;

    // Shows what the request gives with no earlier one, the answer the second back end has to
    // match.
    NxFreeType fresh;
    ASSERT_EQ(fresh.face_requester(&anyPitch, nullptr, &face, 720, 720, false, 0, false), 0);
    EXPECT_STREQ(face->family_name, "DejaVu Sans");

    NxFreeType ft;
    // The failing request goes first on purpose: if its record answered any-pitch requests too,
    // the next request would fail with it.
    EXPECT_EQ(ft.face_requester(&fixed, nullptr, &face, 720, 720, false, 0, false), -1);
    // Cleared so that the face opened by the other back end cannot pass for this one's result.
    face = nullptr;
    ASSERT_EQ(ft.face_requester(&anyPitch, nullptr, &face, 720, 720, false, 0, false), 0);
    EXPECT_STREQ(face->family_name, "DejaVu Sans");
    // The fixed-pitch record still answers only fixed-pitch requests.
    EXPECT_EQ(ft.face_requester(&fixed, nullptr, &face, 720, 720, false, 0, false), -1);
}

TEST_F(FaceLookup, RequestSizesAndRotatesTheFace) {
    NxFreeType ft;
    tagLOGFONT lf = Font(u"DejaVu Sans", -240);
    FT_Face face = nullptr;
    ASSERT_EQ(ft.face_requester(&lf, nullptr, &face, 720, 720, false, 0, false), 0);
    EXPECT_STREQ(face->family_name, "DejaVu Sans");
    // At 720 dpi the pixel size is the height in logical units.
    EXPECT_EQ(face->size->metrics.y_ppem, 240);

    // Escapement is in tenths of a degree, so 900 is a quarter turn. The matrix is 16.16 fixed
    // point, where 65536 is 1.0: the cosines xx and yy become 0 and the sines -1 and 1.
    lf.lfEscapement = 900;
    ASSERT_EQ(ft.face_requester(&lf, nullptr, &face, 720, 720, false, 0, false), 0);
    FT_Matrix m;
    FT_Vector delta;
    FT_Get_Transform(face, &m, &delta);
    EXPECT_EQ(m.xx, 0);
    EXPECT_EQ(m.yy, 0);
    EXPECT_EQ(m.xy, -65536);
    EXPECT_EQ(m.yx, 65536);

    tagLOGFONT bold = Font(u"DejaVu Sans", -240, 700);
    ASSERT_EQ(ft.face_requester(&bold, nullptr, &face, 720, 720, false, 0, false), 0);
    EXPECT_STREQ(face->style_name, "Bold");
}

TEST_F(FaceLookup, RequestAskedAgainGetsItsOwnSizeAndTurnAfterOthersAndAfterTheCacheMadeRoom) {
    NxFreeType ft;
    tagLOGFONT small = Font(u"DejaVu Sans", -120);
    tagLOGFONT turned = Font(u"DejaVu Sans", -240);
    turned.lfEscapement = 900;
    // Checks the size, that no rotation is left over, and that a glyph really loads at that size.
    // A failed ASSERT leaves only this lambda, so the test itself goes on.
    auto expectUprightAt = [&ft](const tagLOGFONT& lf, FT_UShort ppem) {
        FT_Face face = nullptr;
        ASSERT_EQ(ft.face_requester(&lf, nullptr, &face, 720, 720, false, 0, false), 0);
        ASSERT_NE(face->size, nullptr);
        EXPECT_EQ(face->size->metrics.y_ppem, ppem);
        FT_Matrix m;
        FT_Vector delta;
        FT_Get_Transform(face, &m, &delta);
        EXPECT_EQ(m.xx, 65536);
        EXPECT_EQ(m.xy, 0);
        EXPECT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, 'H'), FT_LOAD_DEFAULT), 0);
    };
    FT_Face face = nullptr;
    ASSERT_EQ(ft.face_requester(&small, nullptr, &face, 720, 720, false, 0, false), 0);
    // The same face, sized and turned for another request in between.
    ASSERT_EQ(ft.face_requester(&turned, nullptr, &face, 720, 720, false, 0, false), 0);
    EXPECT_EQ(face->size->metrics.y_ppem, 240);
    expectUprightAt(small, 120);

    // More sizes than the cache keeps, asked for by the fallback path: the
    // first request's size is dropped and must be made again rather than
    // reached where it was.
    for (int h = 300; h < 300 + 160; ++h) {
        tagLOGFONT other = Font(u"DejaVu Sans", -h);
        ASSERT_EQ(ft.GetLinkFace_requester2(&other, nullptr, &face, 720, 720, false, 0), 0);
    }
    expectUprightAt(small, 120);
    // After a full clear the same request has to open the face again, not just size it.
    ft.clearCache();
    expectUprightAt(small, 120);
}

TEST_F(FaceLookup, MissingFamilyFailsUnlessReplacementIsAllowed) {
    NxFreeType ft;
    tagLOGFONT lf = Font(u"No Such Family Anywhere", -240);
    FT_Face face = nullptr;
    EXPECT_EQ(ft.face_requester(&lf, nullptr, &face, 720, 720, false, 0, false), -1);
    // The same request with script 25 and substitution allowed now succeeds.
    ASSERT_EQ(ft.face_requester(&lf, nullptr, &face, 720, 720, false, 25, true), 0);
    EXPECT_STREQ(face->family_name, "DejaVu Sans");
}

// The catalogue is read once; a font file that is removed or cut short
// afterwards still lists its family. Its text takes a substitute, as for a
// family that is not installed, instead of drawing nothing.
TEST_F(FaceLookup, FamilyWhoseFileBrokeSinceTheCatalogueWasReadTakesASubstitute) {
    namespace fs = std::filesystem;
    const fs::path font = "/usr/share/fonts/truetype/noto/NotoSansCherokee-Regular.ttf";
    ASSERT_TRUE(fs::exists(font));
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*breakIt)(const fs::path&);
    } cases[] = {
        {"removed", [](const fs::path& p) { fs::remove(p); }},
        {"cut short", [](const fs::path& p) { fs::resize_file(p, 2000); }},
    };
    // The process's catalogue comes back even when a case fails half-way.
    struct KeptCatalogue {
        // Moving the catalogue out leaves the global empty until each case installs its own. The
        // destructor also runs when an ASSERT returns early, so later tests get the old catalogue
        // back.
        std::unique_ptr<NxFontFamilies> saved = std::move(g_Fontfamily);
        ~KeptCatalogue() { g_Fontfamily = std::move(saved); }
    } kept;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // mkdtemp writes the folder's name over the X's, so this has to be a writable array, made
        // afresh for each case.
        char name[] = "/tmp/nuvex-fontfile-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        const fs::path folder = name;
        fs::copy_file(font, folder / "Cherokee.ttf");
        g_Fontfamily = std::make_unique<NxFontFamilies>();
        // The catalogue has to be read while the file is still whole. Breaking the file first
        // would test a family that was never listed.
        ASSERT_TRUE(g_Fontfamily->Load(folder.string(), ""));
        ASSERT_TRUE(g_Fontfamily->IsResourceFont(u"Noto Sans Cherokee"));
        c.breakIt(folder / "Cherokee.ttf");

        // A new back end for each case has no face left open from an earlier one, so it has to go
        // to the broken file.
        NxFreeType ft;
        tagLOGFONT lf = Font(u"Noto Sans Cherokee", -240);
        FT_Face face = nullptr;
        // Without permission to substitute, the broken file is an error and not a silent change of
        // font.
        EXPECT_NE(ft.face_requester(&lf, nullptr, &face, 720, 720, false, 0, false), 0);
        face = nullptr;
        ASSERT_EQ(ft.face_requester(&lf, nullptr, &face, 720, 720, false, 0, true), 0);
        ASSERT_NE(face, nullptr);
        // Glyph 0 is the missing glyph, so this shows that the substitute can draw ordinary text.
        EXPECT_NE(FT_Get_Char_Index(face, 'A'), 0u);
        fs::remove_all(folder);
    }
}

// The substitute for a family the catalogue lacks is chosen for the
// request's character set: a request gets the family a fresh back end gives
// it, whichever set was asked for first. A family that is there stays one
// face in every set.
TEST_F(FaceLookup, SubstituteIsTheOneAFreshBackEndGivesTheCharSet) {
    tagLOGFONT single = Font(u"No Such Family Anywhere", -240);
    tagLOGFONT japanese = single;
    japanese.lfCharSet = 128;
    // Returns the name as a string of its own, so it can be compared after the face has been
    // closed. "none" stands for a failed request and an empty string for a face without a name.
    auto familyOf = [](NxFreeType& ft, tagLOGFONT& lf) -> std::string {
        FT_Face face = nullptr;
        if (ft.face_requester(&lf, nullptr, &face, 720, 720, false, 0, true) != 0 || !face) return "none";
        return face->family_name ? face->family_name : "";
    };
    // One back end for each character set, so neither answer can depend on an earlier request.
    NxFreeType freshSingle, freshJapanese;
    const std::string forSingle = familyOf(freshSingle, single),
                      forJapanese = familyOf(freshJapanese, japanese);
    // If both sets took the same substitute, the checks below would pass even when one set's
    // record answered for the other.
    ASSERT_NE(forSingle, forJapanese) << "the character sets must take other substitutes";

    // Both orders are tried, since a record kept for the first request could wrongly answer the
    // second in either direction.
    NxFreeType singleFirst;
    EXPECT_EQ(familyOf(singleFirst, single), forSingle);
    EXPECT_EQ(familyOf(singleFirst, japanese), forJapanese);
    NxFreeType japaneseFirst;
    EXPECT_EQ(familyOf(japaneseFirst, japanese), forJapanese);
    EXPECT_EQ(familyOf(japaneseFirst, single), forSingle);

    NxFreeType ft;
    tagLOGFONT installed = Font(u"DejaVu Sans", -240);
    tagLOGFONT installedJapanese = installed;
    installedJapanese.lfCharSet = 128;
    // Substitution is allowed here as well, but the family is installed, so the character set does
    // not split its identity.
    EXPECT_EQ(ft.GetFaceId(&installed, 0, false, true), ft.GetFaceId(&installedJapanese, 0, false, true));
}

TEST_F(FaceLookup, GenericJapaneseNamesOpenTheFacesTheBundleMapsThemTo) {
    NxFreeType ft;
    // The gothic name has to lead to the sans-serif face and the mincho name below to the serif
    // one.
    tagLOGFONT lf = Font(u"Old Gothic Medium", -240);
    FT_Face face = nullptr;
    ASSERT_EQ(ft.face_requester(&lf, nullptr, &face, 720, 720, false, 25, true), 0);
    EXPECT_STREQ(face->family_name, "Noto Sans CJK JP");
    tagLOGFONT mincho = Font(u"Old Mincho", -240);
    ASSERT_EQ(ft.face_requester(&mincho, nullptr, &face, 720, 720, false, 25, true), 0);
    EXPECT_STREQ(face->family_name, "Noto Serif CJK JP");
}

TEST_F(FaceLookup, ColourEmojiOpensAsABitmapStrikeFace) {
    NxFreeType ft;
    tagLOGFONT lf = Font(u"Noto Color Emoji", -109);
    FT_Face face = nullptr;
    ASSERT_EQ(ft.face_requester(&lf, nullptr, &face, 720, 720, false, 0, false), 0);
    EXPECT_FALSE(FT_IS_SCALABLE(face));
    EXPECT_TRUE(FT_HAS_COLOR(face));
    // A face made of bitmap strikes cannot be scaled to the height asked for, so only a usable
    // size is required, not 109.
    EXPECT_GT(face->size->metrics.y_ppem, 0);
}

TEST_F(FaceLookup, HarfBuzzFontIsKeptWithTheFaceAndRescaled) {
    NxFreeType ft;
    tagLOGFONT small = Font(u"DejaVu Sans", -100);
    FT_Face face = nullptr;
    ASSERT_EQ(ft.face_requester(&small, nullptr, &face, 720, 720, false, 0, false), 0);
    hb_font_t* first = ft.GetHbFont(face);
    int x = 0, y = 0;
    hb_font_get_scale(first, &x, &y);
    // The scale is in 26.6 units, 64 to a pixel: height 100 gives 6400, with one pixel allowed for
    // rounding.
    EXPECT_NEAR(y, 100 * 64, 64);
    tagLOGFONT large = Font(u"DejaVu Sans", -400);
    ASSERT_EQ(ft.face_requester(&large, nullptr, &face, 720, 720, false, 0, false), 0);
    // The same HarfBuzz font has to come back for the face and follow its new size, so the scale
    // read next is 400 * 64 = 25600 and no longer 6400.
    EXPECT_EQ(ft.GetHbFont(face), first);
    hb_font_get_scale(first, &x, &y);
    EXPECT_NEAR(y, 400 * 64, 64);
}

TEST_F(FaceLookup, ClearCacheDropsFacesAndTheNextRequestReopens) {
    NxFreeType ft;
    tagLOGFONT lf = Font(u"DejaVu Sans", -120);
    FT_Face face = nullptr;
    ASSERT_EQ(ft.face_requester(&lf, nullptr, &face, 720, 720, false, 0, false), 0);
    ft.clearCache();
    // The pointer from before the clear is not used again; the request writes a new one.
    ASSERT_EQ(ft.face_requester(&lf, nullptr, &face, 720, 720, false, 0, false), 0);
    EXPECT_STREQ(face->family_name, "DejaVu Sans");
}

// Maps ICU's vertical orientation to the numbers of chkTategaki: 0 rotated, 1 upright, 2
// transformed or else rotated, 3 transformed or else upright. The last is reached through the
// default.
int IcuClass(char32_t c) {
    switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_VERTICAL_ORIENTATION)) {
        case U_VO_ROTATED:
            return 0;
        case U_VO_UPRIGHT:
            return 1;
        case U_VO_TRANSFORMED_ROTATED:
            return 2;
        default:
            return 3;
    }
}

TEST(VerticalOrientation, AgreesWithIcuOnTheListedCodePoints) {
    struct Case {
        char32_t first, last;
    };
    // Only code points inside these ranges are compared with ICU. The gaps, such as 0x00A8 or
    // 0x3012, are not checked here.
    const Case listed[] = {
        {0x0000, 0x00A6},   {0x00A7, 0x00A7},   {0x00A9, 0x00A9},   {0x00AE, 0x00AE}, {0x00B1, 0x00B1},
        {0x00BC, 0x00BE},   {0x00D7, 0x00D7},   {0x00F7, 0x00F7},   {0x1100, 0x11FF}, {0x2014, 0x2014},
        {0x2026, 0x2026},   {0x2329, 0x232A},   {0x2E80, 0x3011},   {0x3014, 0x301F}, {0x3030, 0x3030},
        {0x3041, 0x30FF},   {0x3127, 0x3127},   {0x31F0, 0x31FF},   {0x3300, 0xA4CF}, {0xAC00, 0xFAFF},
        {0xFE10, 0xFE1F},   {0xFE30, 0xFE52},   {0xFE59, 0xFE5E},   {0xFF01, 0xFFE3}, {0x10000, 0x10000},
        {0x1D400, 0x1D400}, {0x1F600, 0x1F600}, {0x20000, 0x20000},
    };
    for (const Case& c : listed)
        for (char32_t ch = c.first; ch <= c.last; ++ch)
            ASSERT_EQ(NxFreeType::chkTategaki(ch), IcuClass(ch)) << std::hex << uint32_t(ch);
}

TEST(VerticalOrientation, TransformedClassesOccurExactlyAtTheirCodePoints) {
    struct Range {
        char32_t first, last;
        int cls;
    };
    // Each range gives the class expected for all its code points, both ends included. The ranges
    // do not overlap, so their order does not matter.
    const Range transformed[] = {
        {0x2329, 0x232A, 2}, {0x3008, 0x3011, 2}, {0x3014, 0x301F, 2}, {0x3030, 0x3030, 2},
        {0x30A0, 0x30A0, 2}, {0x30FC, 0x30FC, 2}, {0xFE59, 0xFE5E, 2}, {0xFF08, 0xFF09, 2},
        {0xFF1A, 0xFF1B, 2}, {0xFF3B, 0xFF3B, 2}, {0xFF3D, 0xFF3D, 2}, {0xFF3F, 0xFF3F, 2},
        {0xFF5B, 0xFF60, 2}, {0xFFE3, 0xFFE3, 2}, {0x3001, 0x3002, 3}, {0x3041, 0x3041, 3},
        {0x3043, 0x3043, 3}, {0x3045, 0x3045, 3}, {0x3047, 0x3047, 3}, {0x3049, 0x3049, 3},
        {0x3063, 0x3063, 3}, {0x3083, 0x3083, 3}, {0x3085, 0x3085, 3}, {0x3087, 0x3087, 3},
        {0x308E, 0x308E, 3}, {0x3095, 0x3096, 3}, {0x309B, 0x309C, 3}, {0x30A1, 0x30A1, 3},
        {0x30A3, 0x30A3, 3}, {0x30A5, 0x30A5, 3}, {0x30A7, 0x30A7, 3}, {0x30A9, 0x30A9, 3},
        {0x30C3, 0x30C3, 3}, {0x30E3, 0x30E3, 3}, {0x30E5, 0x30E5, 3}, {0x30E7, 0x30E7, 3},
        {0x30EE, 0x30EE, 3}, {0x30F5, 0x30F6, 3}, {0x3127, 0x3127, 3}, {0x31F0, 0x31FF, 3},
        {0x3300, 0x3357, 3}, {0x337B, 0x337F, 3}, {0xFE50, 0xFE52, 3}, {0xFF01, 0xFF01, 3},
        {0xFF0C, 0xFF0C, 3}, {0xFF0E, 0xFF0E, 3}, {0xFF1F, 0xFF1F, 3},
    };
    // Walks the whole Basic Multilingual Plane, so a transformed class outside the table fails as
    // surely as one missing inside it. 0x3041 must be 3, for example, while its neighbour 0x3042
    // must be below 2.
    for (char32_t c = 0; c < 0x10000; ++c) {
        // Stays -1 for a code point in no range, where either 0 or 1 is accepted.
        int expected = -1;
        for (const Range& r : transformed)
            if (c >= r.first && c <= r.last) expected = r.cls;
        const int got = NxFreeType::chkTategaki(c);
        if (expected >= 0)
            ASSERT_EQ(got, expected) << std::hex << uint32_t(c);
        else
            ASSERT_LT(got, 2) << std::hex << uint32_t(c);
    }
    // The loop does not tell 0 from 1, so these settle it for a Latin letter and an ideograph. The
    // last two lie beyond the range of the loop.
    EXPECT_EQ(NxFreeType::chkTategaki('A'), 0);
    EXPECT_EQ(NxFreeType::chkTategaki(0x4E00), 1);
    EXPECT_EQ(NxFreeType::chkTategaki(0x1D400), 0);
    EXPECT_EQ(NxFreeType::chkTategaki(0x1F600), 1);
}

}  // namespace
