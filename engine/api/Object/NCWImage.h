#pragma once
// A picture placed from an image file: the image bytes and name, trimming, a
// transparent colour, the effect, brightness and contrast and the two-colour
// conversion, over a cached copy of the engine's image record. New image
// bytes refit the object to the picture's proportions.
#include "BitmapPropertyIOS.h"
#include "IBitmapObjIOS.h"
#include "NCWImageEnums.h"
#include "NCWObject.h"

#include <optional>
#include <string>

class NCWImage : public NCWObject {
public:
    static constexpr int64_t MIN_BRIGHTNESS = 0;
    static constexpr int64_t MAX_BRIGHTNESS = 100;
    static constexpr int64_t MIN_CONTRAST = 0;
    static constexpr int64_t MAX_CONTRAST = 100;

    NCWImage(std::shared_ptr<IBitmapObjIOS> iBitmapObj, std::shared_ptr<INgxIOS> iNgx);
    std::string className() const override { return "TVNGXWrapperMac.NCWImage"; }
    const std::shared_ptr<IBitmapObjIOS>& iBitmapObj() const { return iBitmapObj_; }
    const BitmapPropertyIOS& bitmapProperty() const { return bitmapProperty_; }

    const std::string& imageName() const { return bitmapProperty_.imageName; }
    void setImageName(const std::string& name);
    const ByteBuffer& bitmapData() const { return bitmapProperty_.pImageData; }
    // Bytes that decode to an image of non-zero size replace the picture;
    // anything else is refused.
    void setBitmapData(const ByteBuffer& bytes);
    // The picture as a TIFF file; false without image bytes, for bytes that
    // do not decode (a 32-bit bitmap whose header does not fit its bytes
    // included) and when the file cannot be written.
    bool writeImage(const std::string& path);
    // The export of image file bytes, whoever holds them.
    static bool writeImageBytes(const std::vector<uint8_t>& bytes, const std::string& path);
    // Image file bytes that begin a bitmap file: at least the 14 bytes of its
    // file header, starting "BM".
    static bool isBitmapData(const std::vector<uint8_t>& bytes);
    // A bitmap's width and height as its 40-byte information header gives
    // them, unsigned; (0, 0) for any other bytes.
    static std::pair<uint32_t, uint32_t> bitmapSize(const std::vector<uint8_t>& bytes);
    // A bitmap's pixel bytes, from the offset its file header gives to the
    // end; absent for other bytes and for an offset past the end.
    static std::optional<std::vector<uint8_t>> imageData(const std::vector<uint8_t>& bytes);

    bool changeImage() const { return bitmapProperty_.bChangeImage; }
    // The cached record alone changes; the engine gets it with the next write.
    void setChangeImage(bool on) { bitmapProperty_.bChangeImage = on; }
    bool isTrimming() const { return bitmapProperty_.bTrimming; }
    void setIsTrimming(bool on);
    const DRect& trimmingRect() const { return bitmapProperty_.rcTrimmingRect; }
    void setTrimmingRect(const DRect& rect);
    NCWTrimmingShape trimmingShape() const {
        return NCWTrimmingShape::fromEngine(bitmapProperty_.trimmingShape);
    }
    void setTrimmingShape(NCWTrimmingShape shape);
    bool transparent() const { return bitmapProperty_.bTransparent; }
    void setTransparent(bool on);
    // "#rrggbb" in lower case.
    std::string transparentColor() const;
    // Only "#" and six hexadecimal digits change the colour; the record is
    // written and refreshed either way.
    void setTransparentColor(const std::string& colour);
    NCWEffect effect() const { return NCWEffect::fromEngine(bitmapProperty_.effect); }
    void setEffect(NCWEffect effect);
    int64_t brightness() const { return bitmapProperty_.nBrightness; }
    // Outside 0 to 100 the value is refused; the record is written and
    // refreshed either way.
    void setBrightness(int64_t value);
    int64_t contrast() const { return bitmapProperty_.nContrast; }
    void setContrast(int64_t value);
    NCWBinarizationMethod binarizationMethod() const {
        return NCWBinarizationMethod::fromEngine(bitmapProperty_.binarizationMethod);
    }
    void setBinarizationMethod(NCWBinarizationMethod method);
    NCWDitherKind ditherKind() const { return NCWDitherKind::fromEngine(bitmapProperty_.ditherKind); }
    void setDitherKind(NCWDitherKind kind);

    void updateProperties() override;

    // A contact's picture shown whole and untrimmed; whether the image's
    // bytes changed, by their presence and length.
    bool fillFromContact(const std::vector<uint8_t>& picture);

private:
    void writeAndRefresh();
    // The frame for a new picture of w x h points on the object at old.
    DSize fittedSize(const DRect& old, double w, double h);

    std::shared_ptr<IBitmapObjIOS> iBitmapObj_;
    BitmapPropertyIOS bitmapProperty_;
};
