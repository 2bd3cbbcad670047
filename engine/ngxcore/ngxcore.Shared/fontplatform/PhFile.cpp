/*
 * Buffered file access on a record that the caller owns, with one buffer serving both directions.
 * The mode field says whether that buffer holds read-ahead (0) or bytes waiting to be written (1),
 * and a change of direction goes through ph_fflush first. The position field is the caller's
 * logical offset; the descriptor itself may stand ahead of it after a read or behind it while
 * writes are held. The 16- and 32-bit functions add big-endian conversion on top of ph_fread and
 * ph_fwrite.
 */
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "fontplatform/FontPlatform.h"

namespace ngxcore {

namespace {

std::uint8_t* Buffer(PH_FILE* f) {
    return static_cast<std::uint8_t*>(GlobalLock(f->hBuffer));
}

}  // namespace

int ph_fopen(PH_FILE* f, const char* path, const char* mode) {
    std::memset(f, 0, sizeof *f);
    // The record keeps 255 characters of name; a longer path, cut there,
    // would open another file.
    const std::size_t n = strnlen(path ? path : "", sizeof f->name);
    if (n >= sizeof f->name) return PH_ERR_OPEN;
    std::memcpy(f->name, path ? path : "", n);
    f->name[n] = '\0';
    char folder[300], name[300];
    q_separate_path_and_file_name(f->name, folder, name);
    int fd = 0;
    if (open_file(folder, name, mode, &fd) < 0) return PH_ERR_OPEN;
    f->fd = fd;
    const char m = mode ? mode[0] : 'r';
    if (m == 'r' || m == 'a') {
        // The size is found by seeking to the end. Appending stays there, while reading goes back
        // to the start.
        f->size = _llseek(fd, 0, 2);
        if (f->size < 0) f->size = 0;
        if (m == 'a')
            f->position = f->size;
        else
            _llseek(fd, 0, 0);
    }
    // Only 1024 of the 1032 bytes are used as buffer. If both attempts fail, bufferSize is 0 and
    // reads and writes go straight to the descriptor.
    f->hBuffer = GlobalAlloc(GHND, 1032);
    if (!f->hBuffer) f->hBuffer = GlobalAlloc(GHND, 1032);
    f->bufferSize = f->hBuffer ? 1024 : 0;
    f->mode = (m == 'w' || m == 'a') ? 1 : 0;
    return 0;
}

// For reading, the descriptor is put back where the caller is: with 1024 bytes read in and 10
// consumed it stands at 1024 and returns to 10. For writing, the held bytes go out. Both counters
// are cleared even on failure, so bytes that could not be written are dropped, not retried.
int ph_fflush(PH_FILE* f) {
    int result = 0;
    if (f->mode == 0) {
        // Descriptor 0 counts as no open file throughout this record.
        if (f->fd && _llseek(f->fd, f->position, 0) < 0) result = PH_ERR_SEEK;
    } else if (f->mode == 1) {
        if (f->bufferSize && f->index) {
            std::uint8_t* buf = Buffer(f);
            if (!buf)
                result = PH_ERR_FLUSH_LOCK;
            else if (_lwrite(f->fd, buf, f->index) != f->index)
                result = PH_ERR_WRITE;
        }
    }
    f->left = 0;
    f->index = 0;
    return result;
}

int ph_fread(void* buffer, std::uint64_t size, std::uint64_t count, PH_FILE* f) {
    if (f->mode == 1) {
        const int r = ph_fflush(f);
        if (r < 0) return r;
        f->mode = 0;
    }
    std::uint64_t wanted = size * count;
    auto* out = static_cast<std::uint8_t*>(buffer);
    if (!f->bufferSize) {
        const std::int64_t r = _lread(f->fd, out, wanted);
        if (r < 0) return PH_ERR_READ;
        f->position += static_cast<std::int16_t>(r);
        return 0;
    }
    std::uint8_t* buf = Buffer(f);
    while (wanted) {
        // With 30 bytes left and 100 wanted, this pass copies 30 and the loop then comes back for
        // the other 70.
        if (f->left > 0) {
            // Whole runs from the buffer rather than byte by byte.
            const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(f->left), wanted);
            std::memcpy(out, buf + f->index, n);
            out += n;
            f->index = static_cast<std::uint16_t>(f->index + n);
            f->left = static_cast<std::int16_t>(f->left - n);
            f->position += static_cast<std::int64_t>(n);
            wanted -= n;
            continue;
        }
        const std::int64_t remaining = f->size - f->position;
        // A request that crosses the end still delivers the bytes there were and advances the
        // position before it reports PH_ERR_EOF.
        if (remaining <= 0) return PH_ERR_EOF;
        // This point is reached only with the buffer used up, so the descriptor already stands at
        // the position and no seek is needed.
        if (wanted >= f->bufferSize) {
            // A long request goes straight into the caller's memory.
            const std::int64_t r = _lread(f->fd, out, std::min<std::uint64_t>(wanted, remaining));
            if (r < 0) return PH_ERR_READ;
            if (r == 0) return PH_ERR_EOF;
            out += r;
            f->position += r;
            wanted -= static_cast<std::uint64_t>(r);
            continue;
        }
        // The read is capped at the buffer size, which also keeps the count within the 16-bit left
        // field.
        const std::int64_t r = _lread(f->fd, buf, std::min<std::int64_t>(f->bufferSize, remaining));
        if (r < 0) return PH_ERR_READ;
        if (r == 0) return PH_ERR_EOF;
        f->left = static_cast<std::int16_t>(r);
        f->index = 0;
    }
    return 0;
}

int ph_fwrite(const void* data, std::uint64_t size, std::uint64_t count, PH_FILE* f) {
    if (f->mode == 0) {
        // Flushing the read side moves the descriptor back, so that the first write lands at the
        // caller's position and not after the read-ahead.
        const int r = ph_fflush(f);
        if (r < 0) return r;
        f->mode = 1;
    }
    const std::uint64_t n = size * count;
    const auto* in = static_cast<const std::uint8_t*>(data);
    int result = 0;
    if (f->bufferSize) {
        std::uint8_t* buf = Buffer(f);
        for (std::uint64_t i = 0; i < n; ++i) {
            buf[f->index++] = in[i];
            ++f->position;
            // Writing out as soon as the buffer is full keeps index below bufferSize on entry.
            // Writing 1500 bytes into an empty buffer gives one write of 1024 and leaves 476 held.
            if (f->index == f->bufferSize) {
                const bool ok = _lwrite(f->fd, buf, f->index) == f->index;
                f->index = 0;
                if (!ok) {
                    result = PH_ERR_WRITE;
                    break;
                }
            }
        }
    } else {
        const std::int64_t w = _lwrite(f->fd, in, n);
        if (w < 0) result = PH_ERR_WRITE;
        else f->position += w;
    }
    f->size = std::max(f->size, f->position);
    return result;
}

int ph_fseek(PH_FILE* f, std::int64_t offset, int whence) {
    // Held bytes belong at the old place, so they must go out before the descriptor moves.
    if (f->index != 0) {
        const int r = ph_fflush(f);
        if (r < 0) return r;
    }
    if (whence < 0 || whence > 2) return 0;
    if (whence == 1) {
        // Relative to the caller's position, not to the read-ahead.
        offset += f->position;
        whence = 0;
    }
    const std::int64_t p = _llseek(f->fd, offset, whence);
    if (p < 0) return PH_ERR_SEEK;
    f->left = 0;
    f->index = 0;
    f->position = p;
    f->size = std::max(f->size, p);
    return 0;
}

std::int64_t ph_ftell(PH_FILE* f) {
    return f->position;
}

// The flush comes first because it needs both the buffer and the descriptor. The record is not
// freed, and its name is kept, so ph_fdelete still works after closing.
int ph_fclose(PH_FILE* f) {
    int result = 0;
    if (f->fd) result = ph_fflush(f);
    GlobalFree(f->hBuffer);
    if (f->fd) _lclose(f->fd);
    f->fd = 0;
    f->hBuffer = 0;
    f->bufferSize = 0;
    f->size = 0;
    f->position = 0;
    return result;
}

// The high byte comes first: 0x12 0x34 gives 0x1234. On failure the values before the failing one
// are already filled in.
int ph_fread16(std::uint16_t* values, std::uint64_t count, PH_FILE* f) {
    int r = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint8_t b[2];
        r = ph_fread(b, 1, 2, f);
        if (r < 0) break;
        values[i] = static_cast<std::uint16_t>(b[0] << 8 | b[1]);
    }
    return r;
}

// Each value takes four bytes in the file but a 64-bit slot in memory, whose upper half becomes
// zero.
int ph_fread32(std::uint64_t* values, std::uint64_t count, PH_FILE* f) {
    int r = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint8_t b[4];
        r = ph_fread(b, 1, 4, f);
        if (r < 0) break;
        values[i] = std::uint64_t(b[0]) << 24 | std::uint64_t(b[1]) << 16 | std::uint64_t(b[2]) << 8 | b[3];
    }
    return r;
}

int ph_fwrite16(const std::uint16_t* values, std::uint64_t count, PH_FILE* f) {
    int r = 0;
    for (std::uint64_t i = 0; i < count && r >= 0; ++i) {
        const std::uint8_t b[2] = {std::uint8_t(values[i] >> 8), std::uint8_t(values[i])};
        r = ph_fwrite(b, 1, 2, f);
    }
    return r;
}

// Only the low 32 bits of each value are stored.
int ph_fwrite32(const std::uint64_t* values, std::uint64_t count, PH_FILE* f) {
    int r = 0;
    for (std::uint64_t i = 0; i < count && r >= 0; ++i) {
        const std::uint8_t b[4] = {std::uint8_t(values[i] >> 24), std::uint8_t(values[i] >> 16),
                                   std::uint8_t(values[i] >> 8), std::uint8_t(values[i])};
        r = ph_fwrite(b, 1, 4, f);
    }
    return r;
}

int ph_fdelete(PH_FILE* f) {
    OFSTRUCT record{};
    return OpenFile(f->name, &record, OF_DELETE);
}

}  // namespace ngxcore
