#include "common/Mode9.h"

#include <algorithm>
#include <cstring>

#include "common/Util.h"

Mode9::Mode9(Paper& paper_, RasterPrintOption& option_, PrinterSpec& spec_,
             std::vector<unsigned char>& startCommand_)
    : paper(paper_), option(option_), spec(spec_), startCommand(startCommand_) {}

Mode9::~Mode9() {
    clearParamM9();
}

void Mode9::clearParamM9() {
    previousLine = {};
    currentLine = {};
    encodedLine = {};
    blockBuffer = {};
}

bool Mode9::isRotate180() const {
    return (spec.variousModeMask & 0x08) != 0 && option.is_rotate180;
}

bool Mode9::convertBitmapToMode9(const unsigned char* image, int width, int height, int& outLength,
                                 std::vector<unsigned char>& out, int topLines, int leftOffset, int,
                                 bool isLastPage) {
    lineIndex = blockLength = 0;
    maxLineBytes = spec.mode9MaxLineBytes;
    leftBlankBytes = paper.leftBlank_byte;
    const int imageLineBytes = (width + 7) / 8;
    const int lineBytes = paper.usePaperPosition ? leftBlankBytes + (width + leftOffset + 7) / 8 + 1
                                                 : leftBlankBytes + paper.printableWidth_dot / 8 + 1;
    const int pageLines = paper.printableLength_dot;
    std::vector<unsigned char> work;
    outLength = makeRasterDataMode9(image, imageLineBytes, height, topLines, leftOffset, pageLines, work,
                                    lineBytes, isLastPage);
    out = std::move(work);
    return true;
}

int Mode9::makeRasterDataMode9(const unsigned char* image, int imageLineBytes, int imageLines, int topLines,
                               int leftOffset, int pageLines, std::vector<unsigned char>& out, int lineBytes,
                               bool isLastPage) {
    const size_t start = out.size();
    blockBuffer.clear();
    blockBuffer.reserve(kBlockBytes);
    blockLength = 0;
    out.insert(out.end(), size_t(spec.invalidateLength), 0x00);
    out.insert(out.end(), startCommand.begin(), startCommand.end());
    int lines = imageLines;
    int trailing = 0;
    if (pageLines - topLines - imageLines > 0)
        trailing = pageLines - topLines - imageLines;
    else
        lines = pageLines - topLines;
    int leading = topLines;
    if (isRotate180()) std::swap(leading, trailing);
    feedLineMode9(out, leading);
    for (int i = 0; i < lines && image != nullptr; ++i) {
        make1LineMode9Data(image + size_t(i) * imageLineBytes, imageLineBytes, leftOffset, out, lineBytes);
        ++lineIndex;
    }
    writeMode9data(out);
    if (trailing > 0) feedLineMode9(out, trailing);
    const bool last = isLastPage && spec.commandProtocol.shouldOutputLastPageCommandWhenMode9();
    out.insert(out.end(), {0x1B, 0x5E, static_cast<unsigned char>(last ? 0x1A : 0x0C)});
    clearParamM9();
    return int(out.size() - start);
}

int Mode9::make1LineMode9Data(const unsigned char* imageLine, int imageLineBytes, int leftOffset,
                              std::vector<unsigned char>& out, int lineBytes) {
    if (lineIndex == 0 || currentLine.size() != size_t(lineBytes)) {
        currentLine.assign(size_t(std::max(lineBytes, 0)), 0);
        previousLine.assign(size_t(std::max(lineBytes, 0)), 0);
    }
    std::fill(currentLine.begin(), currentLine.end(), 0);
    Util::setLeftMargin(imageLine, currentLine.data(), imageLineBytes, leftOffset, leftBlankBytes, lineBytes);
    M9paraR read;
    read.line = read.lineCursor = read.lineStart = currentLine.data();
    read.seed = read.seedCursor = lineIndex != 0 ? previousLine.data() : currentLine.data();
    read.length = lineBytes;
    read.seedValid = lineIndex;
    M9paraW write;
    encodedLine.clear();
    encodedLine.reserve(size_t(2 * std::max(maxLineBytes, lineBytes + 4)));
    write.buffer = &encodedLine;
    compress1LineMode9(&read, &write);
    previousLine = currentLine;
    if (blockLength + encodedLength <= kBlockBytes) {
        blockBuffer.insert(blockBuffer.end(), encodedLine.begin(), encodedLine.end());
        blockLength += encodedLength;
        return 0;
    }
    const int written = writeMode9data(out);
    blockBuffer.assign(encodedLine.begin(), encodedLine.end());
    blockLength = encodedLength;
    return written;
}

int Mode9::feedLineMode9(std::vector<unsigned char>& out, int lines) {
    if (lines <= 0) return 0;
    blockBuffer.clear();
    blockLength = 0;
    int written = 0;
    for (int i = 0; i < lines; ++i) {
        blockBuffer.push_back(0xFF);
        if (++blockLength == kBlockBytes) written += writeMode9data(out);
    }
    if (blockLength > 0) written += writeMode9data(out);
    return written;
}

int Mode9::writeMode9data(std::vector<unsigned char>& out) {
    const int n = int(blockBuffer.size());
    out.insert(out.end(), {0x1B, 0x5E, 0x39, static_cast<unsigned char>(n & 0xFF),
                           static_cast<unsigned char>((n >> 8) & 0xFF)});
    out.insert(out.end(), blockBuffer.begin(), blockBuffer.end());
    blockBuffer.clear();
    blockLength = 0;
    return 5 + n;
}

void Mode9::writeExtension(int value, M9paraW* write) {
    while (value >= 255) {
        write->buffer->push_back(255);
        value -= 255;
    }
    write->buffer->push_back(static_cast<unsigned char>(value));
}

int Mode9::m9replace(int offset, int count, const unsigned char** lineCursor, M9paraW* write) {
    const size_t before = write->buffer->size();
    const int offsetField = std::min(offset, 15);
    const int countField = std::min(count - 1, 7);
    write->buffer->push_back(static_cast<unsigned char>((offsetField << 3) | countField));
    if (offsetField == 15) writeExtension(offset - 15, write);
    if (countField == 7) writeExtension(count - 8, write);
    const long at = lineStart_ != nullptr ? long(*lineCursor - lineStart_) + offset : 0;
    if (lineStart_ != nullptr && (count < 0 || at < 0 || at + count > lineLength_)) {
        overrun_ = true;
        write->buffer->insert(write->buffer->end(), size_t(std::max(count, 0)), 0x00);
    } else {
        const unsigned char* from = *lineCursor + offset;
        write->buffer->insert(write->buffer->end(), from, from + count);
    }
    if (!overrun_) *lineCursor += offset + count;
    const int n = int(write->buffer->size() - before);
    encodedLength += n;
    write->writePosition += n;
    return n;
}

int Mode9::repeatMode9(int offset, int count, unsigned char value, const unsigned char** lineCursor,
                       M9paraW* write) {
    const size_t before = write->buffer->size();
    const int offsetField = std::min(offset, 3);
    const int countField = std::min(count - 2, 31);
    write->buffer->push_back(static_cast<unsigned char>(0x80 | (offsetField << 5) | countField));
    if (offsetField == 3) writeExtension(offset - 3, write);
    if (countField == 31) writeExtension(count - 33, write);
    write->buffer->push_back(value);
    if (lineStart_ != nullptr && (long(*lineCursor - lineStart_) + offset + count > lineLength_ || offset < 0))
        overrun_ = true;
    else
        *lineCursor += offset + count;
    const int n = int(write->buffer->size() - before);
    encodedLength += n;
    write->writePosition += n;
    return n;
}

void Mode9::compress1LineMode9(M9paraR* r, M9paraW* w) {
    std::vector<unsigned char>& buf = *w->buffer;
    buf.assign(1, 0);  // the command count, filled in at the end
    w->countPosition = 0;
    w->writePosition = 1;
    encodedLength = 1;
    const int length = r->length;
    if (length <= 0) {
        buf[0] = 0;
        return;
    }
    const unsigned char* line = r->line;
    r->lineCursor = line;
    lineStart_ = line;
    lineLength_ = length;
    overrun_ = false;
    int offset = 0, literal = 0, run = 0, commands = 0;
    bool repeat = false;
    unsigned char prev = line[0];
    auto matches = [&](int i) { return r->seedValid != 0 && line[i] == r->seed[i]; };
    for (int i = 0; i < length; ++i) {
        const unsigned char cur = line[i];
        if (cur == prev) {
            ++run;
        } else if (run >= 2) {
            const unsigned char v = prev;
            if (literal == 0) {
                if (repeat) {
                    repeatMode9(offset, run, v, &r->lineCursor, w);
                    ++commands;
                    offset = 0;
                    repeat = false;
                }
                run = 1;
            } else if (literal <= run) {
                repeatMode9(offset, run, v, &r->lineCursor, w);
                ++commands;
                run = 1;
                literal = 0;
                offset = 0;
                repeat = false;
            } else if (run < 3) {
                run = 1;
            } else {
                m9replace(offset, literal - run, &r->lineCursor, w);
                repeatMode9(0, run, v, &r->lineCursor, w);
                commands += 2;
                literal = 0;
                run = 1;
                offset = 0;
                repeat = false;
            }
        }
        if (!matches(i)) {
            if (run >= 2 && literal == 0 && !repeat) offset += 1 - run;
            ++literal;
        } else if (literal > 0 && run != 1) {
            repeat = true;
            if (literal >= run) {
                m9replace(offset, literal + 1 - run, &r->lineCursor, w);
                ++commands;
                literal = 0;
                offset = 0;
            }
        } else if (literal > 0) {
            m9replace(offset, literal, &r->lineCursor, w);
            ++commands;
            literal = 0;
            offset = 0;
            if (!repeat) ++offset;
        } else if (!repeat) {
            ++offset;
        }
        prev = cur;
    }

    if (run == length && prev == 0) {
        buf.assign(1, 0xFF);
        encodedLength = 1;
        return;
    }
    if (repeat) {
        repeatMode9(offset, run, prev, &r->lineCursor, w);
        ++commands;
    } else if (literal == 0) {
        // The rest of the line equals the seed row.
    } else if (run > 2) {
        if (literal - run > 0) {
            m9replace(offset, literal - run, &r->lineCursor, w);
            ++commands;
            offset = 0;
        }
        repeatMode9(offset, run, prev, &r->lineCursor, w);
        ++commands;
    } else {
        m9replace(offset, std::max(literal, run), &r->lineCursor, w);
        ++commands;
    }
    if (commands >= 255 || encodedLength >= maxLineBytes || overrun_) {
        buf.assign(1, 0);
        encodedLength = 1;
        w->writePosition = 1;
        const unsigned char* start = line;
        m9replace(0, length, &start, w);
        commands = 1;
    }
    lineStart_ = nullptr;
    buf[size_t(w->countPosition)] = static_cast<unsigned char>(commands);
}
