/*
 * Fills a HarfBuzz buffer with the whole text, then guesses its segment properties before shaping,
 * because hb_shape needs a direction to be set.
 */
#include "fonts/ShapedText.h"

namespace ngxcore {

ShapedText::ShapedText(hb_font_t* font, const std::u16string& text)
    : buffer_(hb_buffer_create(), hb_buffer_destroy) {
    hb_buffer_add_utf16(buffer_.get(), reinterpret_cast<const uint16_t*>(text.data()),
                        static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(buffer_.get());
    hb_shape(font, buffer_.get(), nullptr, 0);
}

}  // namespace ngxcore
