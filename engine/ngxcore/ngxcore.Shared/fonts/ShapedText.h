#pragma once
// A run of UTF-16 text shaped by HarfBuzz: the glyphs and their positions,
// with the script and direction guessed from the text.
#include <hb.h>

#include <memory>
#include <string>

namespace ngxcore {

class ShapedText {
public:
    ShapedText(hb_font_t* font, const std::u16string& text);

    unsigned int Count() const { return hb_buffer_get_length(buffer_.get()); }
    const hb_glyph_info_t* Infos() const { return hb_buffer_get_glyph_infos(buffer_.get(), nullptr); }
    const hb_glyph_position_t* Positions() const {
        return hb_buffer_get_glyph_positions(buffer_.get(), nullptr);
    }

private:
    std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer_;
};

}  // namespace ngxcore
