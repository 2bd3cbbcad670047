// Typing of image data, the file helper, and the gate that bytes from
// outside pass before the toolbox trusts them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "TestBmp.h"
#include "base/TextEncoding.h"
#include "image/bitmap/BmpImageCheck.h"
#include "image/bitmap/CBit_map.h"
#include "image/bitmap/CFileReadWrite.h"
#include "image/bitmap/CImportImage.h"

namespace ngxcore {
namespace {

using namespace bmpbytes;
using test::MakeBmp;

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector and no error,
// so a caller that indexes into the result relies on the file being there.
std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

// Returns what the command printed on standard output, with trailing newlines and spaces cut so it
// can be compared with a bare word. The exit status is dropped, and a failed popen gives an empty
// string.
std::string Shell(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    if (p) pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// A fresh folder per test. The destructor also runs when an ASSERT leaves the test early, so files
// written before the failure are removed too.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char t[] = "/tmp/nuvex-import-XXXXXX";
        path = mkdtemp(t);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    // Converts a path inside the folder to UTF-16 for the toolbox calls. An empty name gives the
    // folder itself with a trailing slash, which the tests below use as a directory argument.
    std::u16string U(const std::string& name) const { return stringToU16string(path + "/" + name, 0); }
};

// Checks each sample twice: the toolbox must give the listed code and name from the bytes alone,
// and the system's file command must agree on the MIME type, so a mislabelled sample cannot pass.
TEST(ImportImage, TypeFromDataOfRealFilesAgreesWithFile) {
    TempDir dir;
    const auto bmp = MakeBmp(3, 3, 24, 1);
    test::WriteBytes(dir.path + "/made.bmp", bmp.data(), bmp.size());
    ASSERT_EQ(
        system(
            ("convert-im6.q16 " NUVEX_FIXTURES_DIR "/image/alpha.png ICO:" + dir.path + "/made.ico").c_str()),
        0);
    // Both TIFF byte orders share code 10 here, while GetFileType answers 1 for the .tif and .tiff
    // extensions. The two functions do not share one numbering for TIFF.
    const struct {
        std::string path;
        int code;
        const char16_t* name;
        const char* mime;
    } cases[] = {
        {NUVEX_FIXTURES_DIR "/image/alpha.png", 9, u"png", "image/png"},
        {NUVEX_FIXTURES_DIR "/image/halves.jpg", 4, u"jpg", "image/jpeg"},
        {NUVEX_FIXTURES_DIR "/image/palette.gif", 3, u"gif", "image/gif"},
        {NUVEX_FIXTURES_DIR "/image/rgb_le.tif", 10, u"tiff", "image/tiff"},
        {NUVEX_FIXTURES_DIR "/image/rgb_be.tif", 10, u"tiff", "image/tiff"},
        {dir.path + "/made.bmp", 0, u"bmp", "image/bmp"},
        {dir.path + "/made.ico", 2, u"ico", "image/vnd.microsoft.icon"},
    };
    for (const auto& c : cases) {
        const auto bytes = ReadAll(c.path);
        // Starts as a value no case expects, so a call that left the name untouched would fail the
        // comparison.
        std::u16string name = u"x";
        EXPECT_EQ(CImportImage::GetFileTypeFromData(bytes.data(), uint32_t(bytes.size()), &name), c.code)
            << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        const std::string mime = Shell("file -b --mime-type '" + c.path + "'");
        // The file command may call a BMP image/bmp or image/x-ms-bmp; the second spelling is
        // accepted for code 0 alone.
        EXPECT_TRUE(mime == c.mime || (c.code == 0 && mime == "image/x-ms-bmp")) << c.path << ": " << mime;
    }
}

// Pins the least length at which each signature counts, using buffers that hold nothing but the
// bytes under test.
TEST(ImportImage, TypeFromDataOfMetafileHeadersAndShortBuffers) {
    std::vector<unsigned char> emf(88, 0);
    emf[0] = 1;
    // The signature fills bytes 40 to 43, so 44 bytes are needed to see all of it. The 43-byte
    // call below cuts off the last letter.
    std::memcpy(&emf[40], " EMF", 4);
    std::vector<unsigned char> wmf(18, 0);
    wmf[0] = 1;
    wmf[2] = 9;
    const unsigned char placeable[] = {0xD7, 0xCD, 0xC6, 0x9A};
    std::u16string name;
    EXPECT_EQ(CImportImage::GetFileTypeFromData(emf.data(), 88, &name), 7);
    EXPECT_EQ(name, u"emf");
    EXPECT_EQ(CImportImage::GetFileTypeFromData(emf.data(), 43, &name), -1) << "43 bytes are never EMF";
    // The name still held "emf" from the call before, so this shows that a failed lookup clears
    // it.
    EXPECT_EQ(name, u"");
    EXPECT_EQ(CImportImage::GetFileTypeFromData(wmf.data(), 17, &name), 6);
    EXPECT_EQ(name, u"wmf");
    EXPECT_EQ(CImportImage::GetFileTypeFromData(wmf.data(), 16, nullptr), -1) << "16 bytes are no WMF header";
    // The buffer now starts 0, 0, 9, 0. An icon starts 0, 0, 1, 0, so the third byte is what keeps
    // the two apart.
    wmf[0] = 0;
    EXPECT_EQ(CImportImage::GetFileTypeFromData(wmf.data(), 17, nullptr), 6) << "metafile, not an icon";
    wmf[0] = 2;
    EXPECT_EQ(CImportImage::GetFileTypeFromData(wmf.data(), 17, nullptr), -1);
    emf[0] = 2;
    EXPECT_EQ(CImportImage::GetFileTypeFromData(emf.data(), 88, nullptr), 7) << "the signature decides";
    // Four bytes are enough for this form; the 17-byte minimum above applies to the header without
    // this signature.
    EXPECT_EQ(CImportImage::GetFileTypeFromData(placeable, 4, &name), 6);
    // Two bytes settle a JPEG; the last check of this test shows that one does not.
    const unsigned char jpeg[] = {0xFF, 0xD8};
    EXPECT_EQ(CImportImage::GetFileTypeFromData(jpeg, 2, &name), 4);
    EXPECT_EQ(name, u"jpg");
    const unsigned char tiff[] = {'M', 'M'};
    EXPECT_EQ(CImportImage::GetFileTypeFromData(tiff, 2, &name), 10);
    EXPECT_EQ(name, u"tiff");
    EXPECT_EQ(CImportImage::GetFileTypeFromData(nullptr, 10, &name), -1);
    EXPECT_EQ(name, u"");
    EXPECT_EQ(CImportImage::GetFileTypeFromData(jpeg, 1, nullptr), -1);
}

// Matching ignores case and takes the whole extension, so bmp2 is not bmp. A bare "png" counts as
// an extension, but "dir/png" does not.
TEST(ImportImage, TypeFromExtension) {
    const struct {
        const char16_t* path;
        int code;
    } cases[] = {{u"/a/b.TIFF", 1}, {u"b.tif", 1}, {u"x.JPEG", 4},   {u"x.Jpg", 4},  {u"x.BMP", 0},
                 {u"x.bmp2", -1},   {u"x.ico", 2}, {u"x.gif", 3},    {u"x.emf", 7},  {u"x.WMF", 6},
                 {u"x.png", 9},     {u"png", 9},   {u"dir/png", -1}, {u"x.dib", -1}, {u"x.", -1}};
    // A failure prints just the number of the path's first character, so rows starting with x have
    // to be told apart by their expected code.
    for (const auto& c : cases) EXPECT_EQ(CImportImage::GetFileType(c.path), c.code) << int(c.path[0]);
}

TEST(ImportImage, ReadsFilesAndBytesThroughTheDecoder) {
    const std::u16string path = stringToU16string(NUVEX_FIXTURES_DIR "/image/halves.jpg", 0);
    CImportImage importer(path.c_str(), true);
    ByteArray bmp = importer.DoImport(true);
    ASSERT_TRUE(bmp);
    // Offsets count from the start of the BMP file: 14 bytes of file header, then the info header,
    // with the width at 18 and the bits per pixel at 28.
    EXPECT_EQ(S32(bmp.get() + 18), 16);
    EXPECT_EQ(U16(bmp.get() + 28), 24);
    const auto bytes = ReadAll(NUVEX_FIXTURES_DIR "/image/alpha.png");
    ByteArray alpha = CImportImage::ReadImageData(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(alpha);
    EXPECT_EQ(U16(alpha.get() + 28), 32);
    // Constructing the importer on a missing path reports nothing; the failure shows as an empty
    // array from DoImport.
    CImportImage missing(u"/nonexistent/x.png", true);
    EXPECT_FALSE(missing.DoImport(true));
}

TEST(FileReadWrite, EveryAnswerTellsTheTruth) {
    TempDir dir;
    const std::u16string file = dir.U("a.bmp");
    CFileReadWrite rw(file.c_str());
    EXPECT_FALSE(rw.IsFileExist(file.c_str()));
    // Without a path argument the calls work on the path given to the constructor, which does not
    // exist yet. The same object reads the file once WriteFile has created it.
    EXPECT_FALSE(rw.ReadFile());
    EXPECT_EQ(rw.GetFileLength(), 0u);
    const unsigned char data[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(rw.WriteFile(file.c_str(), data, 5));
    uint32_t length = 0;
    ByteArray back = rw.ReadFile(&length);
    ASSERT_TRUE(back);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(0, std::memcmp(back.get(), data, 5));
    EXPECT_EQ(rw.GetFileLength(file.c_str()), 5u);
    EXPECT_EQ(rw.GetFileCount(dir.U("").c_str(), u"*.bmp"), 1) << "no temporary file is left";
    EXPECT_TRUE(rw.IsDirExist(dir.U("").c_str()));
    EXPECT_FALSE(rw.IsDirExist(file.c_str()));
    EXPECT_FALSE(rw.IsDirExist(u""));
    EXPECT_FALSE(rw.IsFileExist(u""));
    EXPECT_EQ(rw.GetFinalElement(file.c_str()), u"a.bmp");
    EXPECT_EQ(rw.GetFileTitle(file.c_str()), u"a");
    EXPECT_EQ(rw.GetFileExtension(file.c_str()), u"bmp");

    // A write that cannot happen says so and leaves the old file whole.
    EXPECT_FALSE(rw.WriteFile(dir.U("missing/b.bmp").c_str(), data, 5));
    // The empty name makes this the folder's own path with a trailing slash.
    EXPECT_FALSE(rw.WriteFile(dir.U("").c_str(), data, 5)) << "a folder is no file";
    EXPECT_FALSE(rw.WriteFile(file.c_str(), nullptr, 5));
    EXPECT_EQ(rw.GetFileLength(file.c_str()), 5u);

    // Returns the path of the file it wrote, which the caller has to delete. An empty string would
    // mean failure.
    const std::u16string temp = rw.WriteTempFile(file.c_str(), data, 5);
    ASSERT_FALSE(temp.empty());
    EXPECT_TRUE(rw.IsFileExist(temp.c_str()));
    EXPECT_TRUE(rw.DeleteFile(temp.c_str()));
    EXPECT_FALSE(rw.IsFileExist(temp.c_str()));
    // Deleting a file that is not there counts as success, since the wanted state holds; a folder
    // is refused on the next line.
    EXPECT_TRUE(rw.DeleteFile(temp.c_str())) << "already gone";
    EXPECT_FALSE(rw.DeleteFile(dir.U("").c_str()));
    EXPECT_EQ(rw.GetTempPath().back(), u'/');
}

TEST(Bit_map, SaveBmpDataWritesTheImageOrSaysItDidNot) {
    TempDir dir;
    const auto bmp = MakeBmp(4, 2, 8, 3);
    const std::u16string path = dir.U("saved.bmp");
    // No length is passed, so the number of bytes to write has to come from the image's own
    // header. The comparison below shows it covers the whole file.
    ASSERT_TRUE(CBit_map::SaveBmpData(bmp.data(), path.c_str()));
    EXPECT_EQ(ReadAll(dir.path + "/saved.bmp"), bmp);
    EXPECT_FALSE(CBit_map::SaveBmpData(bmp.data(), dir.U("no/such/dir.bmp").c_str()));
    // The cast picks the byte overload; a bare nullptr would fit the NxBitmap pointer as well.
    EXPECT_FALSE(CBit_map::SaveBmpData(static_cast<const unsigned char*>(nullptr), path.c_str()));

    NxBitmap bitmap;
    // 32-bit images have no colour table, so the rows start at 54. The temporary vector lives
    // until the end of this statement, which keeps the pointer valid during the call.
    ASSERT_TRUE(bitmap.CreateBitmap(4, 2, 1, 32, MakeBmp(4, 2, 32, 1).data() + 54));
    const std::u16string second = dir.U("bitmap.bmp");
    EXPECT_TRUE(CBit_map::SaveBmpData(&bitmap, second.c_str()));
    EXPECT_EQ(S32(ReadAll(dir.path + "/bitmap.bmp").data() + 18), 4);
}

TEST(Bit_map, ObjectFormAdmitsOnlyUsableBmps) {
    TempDir dir;
    // A plain BMP comes back as it is.
    const auto bmp = MakeBmp(5, 4, 24, 2);
    test::WriteBytes(dir.path + "/plain.bmp", bmp.data(), bmp.size());
    CBit_map plain(dir.U("plain.bmp").c_str(), nullptr);
    EXPECT_TRUE(plain.IsBitmapFile());
    ByteArray got = plain.BitmapReader();
    ASSERT_TRUE(got);
    EXPECT_EQ(0, std::memcmp(got.get(), bmp.data(), bmp.size()));

    // A BMP with a longer header goes through the decoder.
    const std::string png = NUVEX_FIXTURES_DIR "/image/halves.jpg";
    ASSERT_EQ(system(("convert-im6.q16 '" + png + "' BMP:'" + dir.path + "/v5.bmp'").c_str()), 0);
    // Confirms the converter really wrote a 124-byte info header. With a 40-byte one the checks
    // below would pass without any rebuilding.
    EXPECT_EQ(U32(ReadAll(dir.path + "/v5.bmp").data() + 14), 124u);
    CBit_map v5(dir.U("v5.bmp").c_str(), nullptr);
    got = v5.BitmapReader();
    ASSERT_TRUE(got);
    EXPECT_EQ(U32(got.get() + 14), 40u);
    EXPECT_EQ(S32(got.get() + 18), 16);

    // Not a BMP, and no file at all.
    CBit_map jpeg(stringToU16string(png, 0).c_str(), nullptr);
    // The variable png holds the path of a JPEG. CImportImage decodes that same file, but this
    // class hands back nothing for it.
    EXPECT_FALSE(jpeg.IsBitmapFile());
    EXPECT_FALSE(jpeg.BitmapReader());
    CBit_map none(dir.U("none.bmp").c_str(), nullptr);
    EXPECT_FALSE(none.IsBitmapFile());
    EXPECT_FALSE(none.BitmapReader());
}

TEST(BmpGate, LyingHeadersAreRefusedOrRebuilt) {
    // 6 x 5 at 8 bits: rows of 8 bytes, a 1024-byte table, pixels at 1078 and 1118 bytes in all.
    // The false values below are to be read against these.
    const auto good = MakeBmp(6, 5, 8, 4);
    ASSERT_TRUE(IsTrustedBmpImage(good.data(), good.size()));
    EXPECT_FALSE(IsTrustedBmpImage(good.data(), good.size() - 1)) << "recorded size past the bytes";
    struct Lie {
        const char* what;
        size_t offset;
        uint32_t value;
        int width;  // 4 for a 32-bit field, 2 for 16
    } lies[] = {
        {"width huge", 18, 0x7FFFFFFF, 4},
        {"height huge", 22, 0x00FFFFFF, 4},
        {"height negative", 22, uint32_t(-5), 4},
        {"width zero", 18, 0, 4},
        {"pixel offset past end", 10, 100000, 4},
        {"pixel offset in the table", 10, 60, 4},
        {"colour count huge", 46, 0x40000000, 4},
        {"info header short", 14, 12, 4},
        {"depth odd", 28, 7, 2},
        {"compressed", 30, 1, 4},
        {"file size short", 2, 100, 4},
        {"file size huge", 2, 0xFFFFFFF0, 4},
    };
    for (const Lie& l : lies) {
        // Each lie goes into a fresh copy, so a refusal can be put down to that one field.
        auto bad = good;
        if (l.width == 4)
            PutU32(&bad[l.offset], l.value);
        else
            PutU16(&bad[l.offset], l.value);
        EXPECT_FALSE(IsTrustedBmpImage(bad.data(), bad.size())) << l.what;
        // What comes through the gate is always a whole, plain image.
        ByteArray admitted = AdmitBmpImage(bad.data(), bad.size());
        // Either outcome is accepted: no image, or one that passes the check. Its length is taken
        // from offset 2 because the array carries none.
        if (admitted) {
            EXPECT_TRUE(IsTrustedBmpImage(admitted.get(), U32(admitted.get() + 2))) << l.what;
            EXPECT_TRUE(CBit_map::Transform24Bitmap(admitted.get())) << l.what;
        }
    }

    // A random walk over the header bytes never lets a lie through, and no
    // lie takes long to turn away.
    uint32_t seed = 1;
    // The seed is fixed and runs on from round to round, so a failing round number can be
    // reproduced by running the loop from the start.
    for (int i = 0; i < 400; ++i) {
        const auto start = std::chrono::steady_clock::now();
        auto bad = good;
        for (int k = 0; k < 3; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Position and value come from different bits of the seed. The modulus keeps changes
            // within the 54 header bytes, so table and pixels stay intact; two changes may hit the
            // same byte.
            bad[(seed >> 8) % 54] = static_cast<unsigned char>(seed >> 20);
        }
        ByteArray admitted = AdmitBmpImage(bad.data(), bad.size());
        if (admitted) {
            ASSERT_TRUE(IsTrustedBmpImage(admitted.get(), U32(admitted.get() + 2)));
            // The result is not compared; the conversion just has to get through whatever the gate
            // admitted, within the time measured below.
            ByteArray wide = CBit_map::Transform24Bitmap(admitted.get());
        }
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << i;
    }

    // Packed DIBs of metafile records: table and rows inside the record.
    const unsigned char* dib = good.data() + 14;
    // Without the 14-byte file header 1104 bytes remain. Rows at 40 + 1024 = 1064 plus 5 x 8 bytes
    // end exactly there, so one byte less is refused, and rows at 1040 would start inside the
    // table.
    const size_t dibSize = good.size() - 14;
    EXPECT_TRUE(IsTrustedPackedDib(dib, dibSize, 40 + 1024));
    EXPECT_FALSE(IsTrustedPackedDib(dib, dibSize - 1, 40 + 1024));
    EXPECT_FALSE(IsTrustedPackedDib(dib, dibSize, 40 + 1000)) << "rows over the table";
    EXPECT_FALSE(IsTrustedPackedDib(dib, 39, 40));
}

}  // namespace
}  // namespace ngxcore
