/*
 * Turns the bytes sent to a printer back into the pages of dots they print and a list of the
 * commands on the way. decode runs a one-use Decoder whose cursor walks the input, taking one
 * command a step; escape sequences go through one further dispatcher for each family. Raster,
 * two-colour, Mode 9 and sheet graphics all add rows to the one open page, which a print command
 * or the end of the stream closes. Errors inside the walk are thrown and end up as text in the
 * returned Stream, beside what was decoded before them.
 */
#include "RasterDecoder.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace rasterdecode {

namespace {

// Thrown when the input is too short for a command; run catches it with every other standard
// exception and keeps only its text.
struct Truncated : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Two lowercase digits a byte and no separator: commandByte finds byte i at digit 2 * i because of
// this.
std::string hex(const uint8_t* p, size_t n) {
    std::string s;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", p[i]);
        s += b;
    }
    return s;
}

// Keeps a reference to the input, so the bytes must outlive it, and run moves the result out, so
// one object decodes one stream.
class Decoder {
public:
    explicit Decoder(const std::vector<uint8_t>& bytes) : in_(bytes) {}

    // A page still open when the input ends is finished without a feed. After an error the open
    // page stays as it was, its rows not padded and its width not set.
    Stream run() {
        try {
            while (p_ < in_.size()) step();
            if (pageOpen_) finishPage(false);
        } catch (const std::exception& e) {
            out_.error = e.what();
        }
        return std::move(out_);
    }

private:
    // Looks ahead without moving the cursor, so a dispatcher can still report the command's first
    // byte as unknown.
    uint8_t byte(size_t at) const {
        if (at >= in_.size()) throw Truncated("stream ends inside a command at " + std::to_string(at));
        return in_[at];
    }
    void need(size_t n) const {
        if (p_ + n > in_.size()) throw Truncated("stream ends inside a command at " + std::to_string(p_));
    }
    // Records a command of `n` bytes (its name, then the bytes after `named`).
    void command(const std::string& name, size_t named, size_t n) {
        // Both counts start at the command's first byte: 1B 69 4D 40 with named 3 and n 4 is
        // recorded as "ESC i M 40". The check must come before the payload is read; with n equal
        // to named the name stands alone, without a trailing space.
        need(n);
        out_.commands.push_back(name + (n > named ? " " + hex(&in_[p_ + named], n - named) : ""));
        p_ += n;
    }
    // Callers must not have moved p_ yet, as the message names the byte it stands on. It never
    // returns, which is why the switches need no break after it.
    [[noreturn]] void unknown() const {
        char b[64];
        std::snprintf(b, sizeof b, "unknown byte %02x at %zu", unsigned(in_[p_]), p_);
        throw std::runtime_error(b);
    }

    // Opens a page only when none is open, so the format counts just for the opening call; callers
    // that must have theirs set it again. Opening also resets the sheet row and the Mode 9 seed.
    // The reference holds until the next page is opened.
    Page& page(const char* format) {
        if (!pageOpen_) {
            out_.pages.emplace_back();
            out_.pages.back().compression = compression_;
            out_.pages.back().format = format;
            pageOpen_ = true;
            sheetRow_ = 0;
            seed_.clear();
        }
        return out_.pages.back();
    }
    // A print command with no lines before it still gives a page, of width 0. Rows may differ in
    // length until here, where each is padded with NONE to the longest.
    void finishPage(bool feed) {
        Page& pg = page("raster");
        pg.feedAfter = feed;
        pg.ended = true;
        int w = 0;
        for (auto& r : pg.rows) w = std::max(w, int(r.size()));
        for (auto& r : pg.rows) r.resize(size_t(w), NONE);
        pg.width = w;
        pageOpen_ = false;
    }

    // A raster line of the g/G/w commands: the last dot of the line is the most
    // significant bit of the first byte, dot 0 the least significant bit of the last.
    static void mirroredDots(const std::vector<uint8_t>& data, std::vector<uint8_t>& row, uint8_t value) {
        // With two bytes 80 01, bit 7 of the first sets dot 15 and bit 0 of the second sets dot 0.
        // Values are ORed in and the row only grows, so a red plane can be laid over the black
        // one.
        const size_t L = data.size();
        if (row.size() < 8 * L) row.resize(8 * L, NONE);
        for (size_t b = 0; b < L; ++b)
            for (int k = 0; k < 8; ++k)
                if (data[b] & (1u << k)) row[(L - 1 - b) * 8 + size_t(k)] |= value;
    }

    // The length is that of the data in the stream, packed or not, so the cursor moves by it
    // whatever the unpacked size. Any mode but 0x02, also none chosen yet, is taken as plain
    // bytes.
    std::vector<uint8_t> lineData(size_t length) {
        need(length);
        std::vector<uint8_t> data;
        if (compression_ == 0x02) {
            if (!unpackBits(&in_[p_], int(length), data))
                throw std::runtime_error("bad PackBits data at " + std::to_string(p_));
        } else {
            data.assign(in_.begin() + long(p_), in_.begin() + long(p_ + length));
        }
        p_ += length;
        return data;
    }

    void step() {
        const uint8_t c = in_[p_];
        // Zeros between pages are skipped, and counted as leading only until the first command is
        // recorded. Inside an open page a zero is an unknown byte.
        if (c == 0x00 && !pageOpen_) {
            if (out_.commands.empty()) ++out_.leadingZeros;
            ++p_;
            return;
        }
        switch (c) {
        case 0x1B:
            escape();
            return;
        case 0x4D:
            need(2);
            compression_ = in_[p_ + 1];
            command("M", 1, 2);
            return;
        case 0x67:  // g: length high byte first
        case 0x47: {  // G: length low byte first
            need(3);
            // Both 67 00 48 and 47 48 00 announce 72 bytes of data.
            const size_t n = c == 0x67 ? size_t(in_[p_ + 1] << 8 | in_[p_ + 2]) : size_t(in_[p_ + 2] << 8 | in_[p_ + 1]);
            p_ += 3;
            Page& pg = page("raster");
            std::vector<uint8_t> row;
            mirroredDots(lineData(n), row, BLACK);
            pg.rows.push_back(std::move(row));
            return;
        }
        case 0x77: {  // w: plane, length, data
            need(3);
            const uint8_t plane = in_[p_ + 1];
            const size_t n = in_[p_ + 2];
            p_ += 3;
            Page& pg = page("twocolour");
            pg.format = "twocolour";  // also when blank lines opened the page
            if (plane != 0x01 && plane != 0x02)
                throw std::runtime_error("two-colour line with plane " + std::to_string(plane));
            // The black plane starts the row and the red plane goes into the last one, so black
            // has to come first.
            if (plane == 0x01) pg.rows.emplace_back();
            if (pg.rows.empty()) throw std::runtime_error("red plane without its black plane");
            mirroredDots(lineData(n), pg.rows.back(), plane == 0x01 ? BLACK : RED);
            return;
        }
        case 0x5A:  // Z: a blank line
            // The empty row gets its width from finishPage.
            page("raster").rows.emplace_back();
            ++p_;
            return;
        case 0x0C:
        case 0x1A:
            // Unlike their escape forms, these two are not recorded as commands; only 1A feeds.
            ++p_;
            finishPage(c == 0x1A);
            return;
        default:
            unknown();
        }
    }

    void escape() {
        const uint8_t c1 = byte(p_ + 1);
        if (c1 == 0x40) return command("ESC @", 2, 2);
        if (c1 == 0x69) return escI();
        if (c1 == 0x5E) return escCaret();
        if (c1 == 0x7E) return escTilde();
        unknown();
    }

    void escI() {
        const uint8_t c2 = byte(p_ + 2);
        switch (c2) {
        case 0x61:
            return command("ESC i a", 3, 4);
        case 0x55:
            // Four bytes of name and 128 of payload, which are recorded but not interpreted.
            if (byte(p_ + 3) == 0x77) return command("ESC i U w", 4, 4 + 128);
            unknown();
        case 0x21:
            return command("ESC i !", 3, 4);
        case 0x7A:
            return command("ESC i z", 3, 13);
        case 0x4B:
            return command("ESC i K", 3, 4);
        case 0x4D:
            return command("ESC i M", 3, 4);
        case 0x41:
            return command("ESC i A", 3, 4);
        case 0x58:
            return command("ESC i X", 3, 8);
        case 0x6B:
            return command("ESC i k", 3, 6);
        case 0x64:
            return command("ESC i d", 3, 5);
        case 0x53:
            return command("ESC i S", 3, 3);
        default:
            unknown();
        }
    }

    void escCaret() {
        const uint8_t c2 = byte(p_ + 2);
        if (c2 == 0x40) return command("ESC ^ @", 3, 3);
        if (c2 == 0x0C || c2 == 0x1A) {
            command(c2 == 0x1A ? "ESC ^ SUB" : "ESC ^ FF", 3, 3);
            // Opens a page if no block came before, so that an empty one is still counted.
            Page& pg = page("mode9");
            pg.format = "mode9";
            finishPage(c2 == 0x1A);
            return;
        }
        if (c2 != 0x39) unknown();
        need(5);
        const size_t n = size_t(in_[p_ + 3] | in_[p_ + 4] << 8);
        p_ += 5;
        // Checked for the whole block at once; from here blockByte needs to compare only with the
        // block's end.
        need(n);
        Page& pg = page("mode9");
        pg.format = "mode9";
        ++pg.blocks;
        pg.blockSizes.push_back(int(n));
        // The seed row carries over from block to block within a page, but a line may not run
        // across the end of its block.
        const size_t end = p_ + n;
        while (p_ < end) mode9Line(pg, end);
    }

    uint8_t blockByte(size_t end) {
        if (p_ >= end) throw std::runtime_error("Mode 9 line runs past its block at " + std::to_string(p_));
        return in_[p_++];
    }
    // A byte of 255 means another follows: FF 0A adds 265, and exactly 255 is written FF 00.
    int extension(size_t end) {
        int sum = 0;
        for (;;) {
            const uint8_t b = blockByte(end);
            sum += b;
            if (b != 255) return sum;
        }
    }

    // Mode 9 lines are relative to the line before (the seed row): a count of
    // commands, each skipping unchanged bytes, then replacing bytes or
    // repeating one byte; 0xFF is a blank line.
    void mode9Line(Page& pg, size_t end) {
        const uint8_t n = blockByte(end);
        // The seed is blanked too, since the next line builds on this one. A count of 0, in
        // contrast, repeats the line before.
        if (n == 0xFF) {
            std::fill(seed_.begin(), seed_.end(), 0);
            pg.rows.emplace_back();
            return;
        }
        size_t pos = 0;
        for (int i = 0; i < n; ++i) {
            const uint8_t cmd = blockByte(end);
            size_t offset, count;
            // Replacing bytes: 0A skips 1 byte and takes the next 3 from the block. A full field
            // is extended, offset first, then count, both before the data, so the order of these
            // reads matters.
            if (!(cmd & 0x80)) {
                offset = (cmd >> 3) & 0x0F;
                count = (cmd & 0x07) + 1;
                if (offset == 15) offset += size_t(extension(end));
                if ((cmd & 0x07) == 7) count = 8 + size_t(extension(end));
                pos += offset;
                if (seed_.size() < pos + count) seed_.resize(pos + count, 0);
                for (size_t k = 0; k < count; ++k) seed_[pos + k] = blockByte(end);
            } else {
                // Repeating one byte: A3 skips 1 byte and writes the following value 5 times. The
                // fields are full at 3 and 31, and the latter stands for 33 before its extension.
                offset = (cmd >> 5) & 0x03;
                count = (cmd & 0x1F) + 2;
                if (offset == 3) offset += size_t(extension(end));
                if ((cmd & 0x1F) == 31) count = 33 + size_t(extension(end));
                pos += offset;
                const uint8_t v = blockByte(end);
                if (seed_.size() < pos + count) seed_.resize(pos + count, 0);
                std::fill(seed_.begin() + long(pos), seed_.begin() + long(pos + count), v);
            }
            // The next command's offset counts from the end of this one.
            pos += count;
        }
        // Here the first byte's highest bit is dot 0, the reverse of mirroredDots. The seed itself
        // stays as it is for the next line.
        std::vector<uint8_t> row(seed_.size() * 8, NONE);
        for (size_t b = 0; b < seed_.size(); ++b)
            for (int k = 0; k < 8; ++k)
                if (seed_[b] & (0x80u >> k)) row[b * 8 + size_t(k)] = BLACK;
        pg.rows.push_back(std::move(row));
    }

    void escTilde() {
        const uint8_t c2 = byte(p_ + 2);
        switch (c2) {
        case 0x65: {
            const uint8_t c3 = byte(p_ + 3);
            if (c3 == 0x44) return command("ESC ~ e D", 4, 5);
            if (c3 == 0x56) return command("ESC ~ e V", 4, 6);
            if (c3 == 0x52) return command("ESC ~ e R", 4, 6);
            unknown();
        }
        case 0x64:
            return command("ESC ~ d", 3, 5);
        case 0x70:
            return command("ESC ~ p", 3, 5);
        case 0x66:
            return command("ESC ~ f", 3, 4);
        case 0x2D:
            return command("ESC ~ -", 3, 4);
        case 0x68:
            return command("ESC ~ h", 3, 5);
        case 0x77:
            return command("ESC ~ w", 3, 7);
        case 0x6C:
            return command("ESC ~ l", 3, 5);
        case 0x4A: {
            need(4);
            // The page has to be opened before the row moves, because opening sets sheetRow_ back
            // to 0.
            page("sheet");
            sheetRow_ += in_[p_ + 3];
            command("ESC ~ J", 3, 4);
            return;
        }
        case 0x0A:
            page("sheet");
            ++sheetRow_;
            command("ESC ~ LF", 3, 3);
            return;
        case 0x24:
            need(5);
            // A position in dots from the row's start, kept until the next such command. It
            // neither opens a page nor is recorded.
            sheetX_ = size_t(in_[p_ + 3] | in_[p_ + 4] << 8);
            p_ += 5;
            return;
        case 0x2A: {
            need(5);
            const size_t n = size_t(in_[p_ + 3] | in_[p_ + 4] << 8);
            p_ += 5;
            need(n);
            Page& pg = page("sheet");
            // Rows passed over by feeds are created empty. Drawing moves neither position, so
            // further graphics can go on the same row: at sheetX_ 16, two bytes cover dots 16 to
            // 31.
            if (pg.rows.size() <= sheetRow_) pg.rows.resize(sheetRow_ + 1);
            auto& row = pg.rows[sheetRow_];
            if (row.size() < sheetX_ + 8 * n) row.resize(sheetX_ + 8 * n, NONE);
            for (size_t b = 0; b < n; ++b)
                for (int k = 0; k < 8; ++k)
                    if (in_[p_ + b] & (0x80u >> k)) row[sheetX_ + 8 * b + size_t(k)] = BLACK;
            p_ += n;
            return;
        }
        case 0x0C: {
            command("ESC ~ FF", 3, 3);
            Page& pg = page("sheet");
            // Lines fed past the last data line are blank lines of the page.
            if (pg.rows.size() < sheetRow_) pg.rows.resize(sheetRow_);
            finishPage(true);
            return;
        }
        default:
            unknown();
        }
    }

    const std::vector<uint8_t>& in_;
    size_t p_ = 0;
    Stream out_;
    bool pageOpen_ = false;
    // -1 until the first M command; each page notes the value in force when it was opened.
    int compression_ = -1;
    std::vector<uint8_t> seed_;
    size_t sheetRow_ = 0;
    size_t sheetX_ = 0;
};

}  // namespace

// A prefix can match several commands: "ESC ~ e" finds the D, V and R forms.
bool Stream::has(const std::string& prefix) const {
    return std::any_of(commands.begin(), commands.end(),
                       [&](const std::string& c) { return c.compare(0, prefix.size(), prefix) == 0; });
}

// Takes the first command of that name long enough to hold the byte, and gives -1 if there is
// none. For "ESC i z" and index 1 it reads the two digits at position 10, after 7 letters of name,
// a space and one byte.
int Stream::commandByte(const std::string& name, size_t index) const {
    for (const std::string& c : commands)
        if (c.rfind(name + " ", 0) == 0 && c.size() >= name.size() + 1 + 2 * (index + 1))
            return std::stoi(c.substr(name.size() + 1 + 2 * index, 2), nullptr, 16);
    return -1;
}

// A count byte of 02 copies the next 3 bytes, FE repeats the next byte 3 times, and 80 does
// nothing. On false the input ended within a run, and out holds what was unpacked up to there.
bool unpackBits(const uint8_t* in, int n, std::vector<uint8_t>& out) {
    out.clear();
    int i = 0;
    while (i < n) {
        const int c = int(int8_t(in[i++]));
        if (c >= 0) {
            if (i + c + 1 > n) return false;
            out.insert(out.end(), in + i, in + i + c + 1);
            i += c + 1;
        } else if (c != -128) {
            if (i >= n) return false;
            out.insert(out.end(), size_t(1 - c), in[i++]);
        }
    }
    return true;
}

Stream decode(const std::vector<uint8_t>& bytes) {
    return Decoder(bytes).run();
}

}  // namespace rasterdecode
