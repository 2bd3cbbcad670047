#pragma once
// What the shape and image API tests share: documents whose shape kinds are
// linked in, new objects of a kind, and preview images written where Pillow
// and tiffinfo can read them.
#include "ApiTestSupport.h"
#include "../bridge/ShapeKindsLinked.h"
#include "NCWRasterImage.h"
#include "image/TiffWriter.h"

#include <memory>
#include <string>

namespace api_test {

class ShapeApiTest : public ApiTest {
protected:
    void SetUp() override {
        bridge_test::LinkShapeKinds();
        ApiTest::SetUp();
    }
    template <class T>
    static std::shared_ptr<T> New(NCWNgx& doc, NCWObjectType type) {
        return std::dynamic_pointer_cast<T>(doc.sheet().objectManager().newObject(type));
    }
    template <class T>
    static std::shared_ptr<T> Added(NCWNgx& doc, NCWObjectType type, const DRect& rect) {
        auto made = New<T>(doc, type);
        if (!made) return nullptr;
        doc.sheet().objectManager().add(made);
        made->setObjRect(rect);
        return made;
    }
    // The image as straight RGBA in a TIFF file, for the oracles.
    static bool SaveForOracle(const NCWRasterImage& image, const std::string& path) {
        ngxcore::DecodedImage out;
        if (!out.Allocate(image.width, image.height, ngxcore::DecodedFormat::Rgba32)) return false;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint32_t p = image.pixel(x, y);
                const unsigned a = p >> 24;
                unsigned char* d = out.Row(y) + x * 4;
                for (int c = 0; c < 3; ++c) {
                    const unsigned v = (p >> (16 - 8 * c)) & 0xFF;
                    d[c] = static_cast<unsigned char>(a ? (v * 255 + a / 2) / a : 0);
                }
                d[3] = static_cast<unsigned char>(a);
            }
        return ngxcore::WriteTiffFile(path, out);
    }
};

}  // namespace api_test
