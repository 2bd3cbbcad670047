/*
 * Buffered file access on a record that q_fopen allocates and q_fclose frees. One buffer holds
 * either read-ahead or bytes waiting to be written, as the mode field says, and ToReading and
 * ToWriting settle its contents before the direction changes. The position field is the caller's
 * logical offset and includes held bytes, so it can differ from where the descriptor stands.
 * Reads, writes and seeks keep position, index and left in step, and the line and big-endian
 * functions are built on q_fread and q_fwrite.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "fontplatform/FontPlatform.h"

namespace ngxcore {

namespace {

// Writes out what a writing file holds; false when the write came short.
bool WriteHeld(Q_FILE* f) {
    if (f->mode != 1 || f->index == 0) return true;
    const bool ok = _hwrite(f->fd, f->buffer, f->index) == f->index;
    // Cleared after a short write too, so the held bytes are not tried again.
    f->index = 0;
    return ok;
}

// Gives up a read-ahead by putting the descriptor back at the position.
bool DropReadAhead(Q_FILE* f) {
    if (f->mode != 0) return true;
    // After a fill of 4096 bytes of which 10 were consumed, the descriptor stands at 4096 and goes
    // back to 10.
    const bool ok = _llseek(f->fd, f->position, 0) >= 0;
    f->left = 0;
    f->index = 0;
    return ok;
}

// No seek is needed here: position already counts the held bytes, so writing them out brings the
// descriptor level with it. Clearing left makes the next read fill the buffer afresh.
bool ToReading(Q_FILE* f) {
    if (f->mode == 1) {
        const bool ok = WriteHeld(f);
        f->mode = 0;
        f->left = 0;
        f->index = 0;
        return ok;
    }
    return true;
}

bool ToWriting(Q_FILE* f) {
    if (f->mode == 0) {
        // Without this step the first write would land behind the read-ahead instead of at the
        // caller's position.
        const bool ok = DropReadAhead(f);
        f->mode = 1;
        return ok;
    }
    return true;
}

}  // namespace

Q_FILE* q_fopen(const char* path, const char* mode) {
    const HGLOBAL h = GlobalAlloc(GHND, sizeof(Q_FILE));
    auto* f = static_cast<Q_FILE*>(GlobalLock(h));
    if (!f) {
        std::printf("q_fopen:w_malloc failed\n\n");
        return nullptr;
    }
    // The record keeps its own handle, since q_fclose gets only the pointer and needs the handle
    // to free it.
    f->hSelf = h;
    // A path the record cannot hold leaves no name to open: opening the
    // empty name would hand back the current folder as the file.
    if (OpenFile(path, &f->record, OF_PARSE) != 0) {
        GlobalFree(h);
        return nullptr;
    }
    std::memcpy(f->name, f->record.szPathName, std::min<std::size_t>(std::strlen(f->record.szPathName), 259));
    const std::string m = mode ? mode : "";
    unsigned flags = 0x20;
    if (m == "a") flags = 0x11;
    else if (m == "a+") flags = 0x12;
    else if (m == "w") flags = 0x1011;
    else if (m == "w+") flags = 0x1012;
    else if (m == "r+") flags = 0x12;
    f->fd = OpenFile(f->name, &f->record, flags);
    if (f->fd < 0) {
        GlobalFree(h);
        return nullptr;
    }
    if (!m.empty() && (m[0] == 'r' || m[0] == 'a')) {
        // A failed seek counts as size 0. Appending stays at the end that was just found, while
        // reading returns to the start.
        f->size = std::max<std::int64_t>(_llseek(f->fd, 0, 2), 0);
        if (m[0] == 'a')
            f->position = f->size;
        else
            _llseek(f->fd, 0, 0);
    }
    f->capacity = 4096;
    // The buffer inside the record serves until q_file_set_buff installs a larger or smaller one.
    f->buffer = f->builtin;
    f->mode = (!m.empty() && (m[0] == 'w' || m[0] == 'a')) ? 1 : 0;
    return f;
}

int q_fflush(Q_FILE* f) {
    int result = 0;
    if (f->mode == 1) {
        if (!WriteHeld(f)) result = Q_ERR_FLUSH;
    } else if (!DropReadAhead(f)) {
        result = Q_ERR_SEEK;
    }
    f->left = 0;
    f->index = 0;
    return result;
}

// The order matters: the flush needs the descriptor and the buffer, and hBuffer is read from the
// record, so the record's own block goes last. GlobalFree ignores handle 0, which covers a file
// that still uses the built-in buffer. The result is that of the flush, and the record is gone
// even when it reports an error.
int q_fclose(Q_FILE* f) {
    if (!f) return 0;
    const int result = q_fflush(f);
    _lclose(f->fd);
    GlobalFree(f->hBuffer);
    GlobalFree(f->hSelf);
    return result;
}

int q_fclose_delete(Q_FILE* f) {
    if (!f) return 0;
    char name[260];
    // The name is copied out because q_fclose frees the record that holds it.
    std::memcpy(name, f->name, sizeof name);
    q_fclose(f);
    return q_fdelete(name);
}

int q_fdelete(const char* path) {
    OFSTRUCT record{};
    return OpenFile(path, &record, OF_DELETE) == 0 ? 0 : Q_ERR_DELETE;
}

int q_fexist(const char* path) {
    OFSTRUCT record{};
    return OpenFile(path, &record, OF_EXIST) >= 0 ? 1 : 0;
}

// The returned pointer is into the record and dies with it; the copy in the caller's buffer does
// not. A length of 5 keeps at most 4 characters and the terminator.
const char* q_fname_get(Q_FILE* f, char* buffer, int length) {
    if (buffer && length > 0) {
        std::strncpy(buffer, f->name, static_cast<std::size_t>(length));
        buffer[length - 1] = '\0';
    }
    return f->name;
}

// Returns whole items, not bytes: with a size of 4 and 10 bytes available the result is 2,
// although the position has moved by 10. A result of 0 can also mean that held writes failed to go
// out.
std::int64_t q_fread(void* buffer, std::int64_t size, std::int64_t count, Q_FILE* f) {
    if (size <= 0 || count <= 0) return 0;
    if (!ToReading(f)) return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t wanted = size * count, done = 0;
    while (wanted > 0) {
        if (f->left > 0) {
            const std::int64_t n = std::min(f->left, wanted);
            std::memcpy(out + done, f->buffer + f->index, static_cast<std::size_t>(n));
            f->index += n;
            f->left -= n;
            f->position += n;
            done += n;
            wanted -= n;
            continue;
        }
        if (wanted <= f->capacity) {
            // The fill stops at the known end: with a size of 5000 and a position of 4096 it asks
            // for 904 bytes.
            const std::int64_t room = std::min(f->capacity, f->size - f->position);
            if (room <= 0) break;
            const std::int64_t r = _hread(f->fd, f->buffer, room);
            if (r <= 0) break;
            f->left = r;
            f->index = 0;
        } else {
            // A request larger than the buffer skips it and reads into the caller's memory. The
            // buffer is used up here, so the order of the bytes is kept.
            const std::int64_t r = _hread(f->fd, out + done, wanted);
            if (r <= 0) break;
            f->position += r;
            done += r;
            wanted -= r;
        }
    }
    return done / size;
}

std::int64_t q_fwrite(const void* data, std::int64_t size, std::int64_t count, Q_FILE* f) {
    if (size <= 0 || count <= 0) return 0;
    if (!ToWriting(f)) return 0;
    const auto* in = static_cast<const std::uint8_t*>(data);
    const std::int64_t n = size * count;
    for (std::int64_t i = 0; i < n; ++i) {
        f->buffer[f->index++] = in[i];
        ++f->position;
        // Writing 5000 bytes into an empty buffer of 4096 makes one write and leaves 904 held. An
        // error on those shows only at a later flush, seek or close, or when the buffer next
        // fills.
        if (f->index == f->capacity && !WriteHeld(f)) {
            std::printf("q_fwrite: _hwrite failed\n\n");
            f->size = std::max(f->size, f->position);
            return 0;
        }
    }
    f->size = std::max(f->size, f->position);
    return n / size;
}

// Keeps the newline and stores at most length - 1 characters. Null means the end was reached
// before any character, or that a read failed, in which case the buffer still holds what came
// before.
char* q_fgets(char* buffer, int length, Q_FILE* f) {
    if (!buffer || length <= 0) return nullptr;
    buffer[0] = '\0';
    if (!ToReading(f)) return nullptr;
    if (f->position >= f->size) return nullptr;
    int n = 0;
    while (n < length - 1 && f->position < f->size) {
        char c;
        if (q_fread(&c, 1, 1, f) != 1) {
            buffer[n] = '\0';
            return nullptr;
        }
        buffer[n++] = c;
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    return buffer;
}

int q_fputs(const char* text, Q_FILE* f) {
    if (!ToWriting(f)) return Q_ERR_SEEK;
    const std::int64_t n = static_cast<std::int64_t>(std::strlen(text));
    if (n == 0) return 0;
    return q_fwrite(text, 1, n, f) == n ? 0 : -1;
}

int q_fread16(std::uint16_t* values, std::int64_t count, Q_FILE* f) {
    for (std::int64_t i = 0; i < count; ++i) {
        std::uint8_t b[2];
        // Asking for two items of one byte makes the result a byte count, so half a value is seen
        // as a failure.
        if (q_fread(b, 1, 2, f) != 2) {
            std::printf("q_fread16: q_fread failed\n\n");
            return Q_ERR_READ16;
        }
        values[i] = static_cast<std::uint16_t>(b[0] << 8 | b[1]);
    }
    return 0;
}

int q_fread32(std::uint64_t* values, std::int64_t count, Q_FILE* f) {
    for (std::int64_t i = 0; i < count; ++i) {
        std::uint8_t b[4];
        if (q_fread(b, 1, 4, f) != 4) {
            std::printf("q_fread32: q_fread failed\n\n");
            return Q_ERR_READ32;
        }
        values[i] = std::uint64_t(b[0]) << 24 | std::uint64_t(b[1]) << 16 | std::uint64_t(b[2]) << 8 | b[3];
    }
    return 0;
}

int q_fwrite16(const std::uint16_t* values, std::int64_t count, Q_FILE* f) {
    for (std::int64_t i = 0; i < count; ++i) {
        const std::uint8_t b[2] = {std::uint8_t(values[i] >> 8), std::uint8_t(values[i])};
        if (q_fwrite(b, 1, 2, f) != 2) {
            std::printf("q_fwrite16: q_fwrite failed\n\n");
            return Q_ERR_WRITE16;
        }
    }
    return 0;
}

// Stores the low 32 bits of each value, high byte first, so 0x12345678 is written as 12 34 56 78.
int q_fwrite32(const std::uint64_t* values, std::int64_t count, Q_FILE* f) {
    for (std::int64_t i = 0; i < count; ++i) {
        const std::uint8_t b[4] = {std::uint8_t(values[i] >> 24), std::uint8_t(values[i] >> 16),
                                   std::uint8_t(values[i] >> 8), std::uint8_t(values[i])};
        if (q_fwrite(b, 1, 4, f) != 4) {
            std::printf("q_fwrite32: q_fwrite failed\n\n");
            return Q_ERR_WRITE32;
        }
    }
    return 0;
}

int q_fseek(Q_FILE* f, std::int64_t offset, int whence) {
    std::int64_t target;
    if (whence == 0) target = offset;
    else if (whence == 1) target = f->position + offset;
    else if (whence == 2) target = f->size + offset;
    else return -1;
    if (target < 0) return -1;
    if (f->mode == 1) {
        if (!WriteHeld(f)) return Q_ERR_FLUSH;
        // One zero byte just before the target makes the file really that long: with a size of 100
        // and a target of 150 it lands at offset 149. As the target lies beyond the end, no
        // existing data is overwritten.
        if (target > f->size) {
            const std::uint8_t zero = 0;
            if (_llseek(f->fd, target - 1, 0) < 0 || _hwrite(f->fd, &zero, 1) != 1) return -1;
        }
    } else if (target >= f->position - f->index && target <= f->position + f->left) {
        // A nearby target needs no system call. After a fill of 4096 bytes at offset 0 with 100
        // consumed, seeking to 40 gives a delta of -60, so index becomes 40 and left goes from
        // 3996 to 4056.
        const std::int64_t delta = target - f->position;
        f->index += delta;
        f->left -= delta;
        f->position = target;
        return 0;
    }
    if (_llseek(f->fd, target, 0) < 0) return -1;
    f->left = 0;
    f->index = 0;
    f->position = target;
    f->size = std::max(f->size, target);
    return 0;
}

std::int64_t q_ftell(Q_FILE* f) {
    return f->position;
}

std::int64_t q_ftell_end(Q_FILE* f) {
    return f->size;
}

// Replaces the buffer, flushing first because the old one may hold unwritten bytes. A pointer
// returned by an earlier call becomes invalid. If the allocation fails, the file goes on with the
// built-in buffer.
std::uint8_t* q_file_set_buff(Q_FILE* f, std::int64_t size) {
    if (size < 5 || size > 33554431) return nullptr;
    q_fflush(f);
    if (f->hBuffer) {
        GlobalFree(f->hBuffer);
        f->hBuffer = 0;
        f->buffer = f->builtin;
        f->capacity = 4096;
    }
    const HGLOBAL h = GlobalAlloc(GHND, static_cast<std::uint64_t>(size));
    if (!h) return nullptr;
    f->hBuffer = h;
    f->buffer = static_cast<std::uint8_t*>(GlobalLock(h));
    // Four bytes of the block stay unused, which is why 5 is the smallest size accepted: it leaves
    // a capacity of 1.
    f->capacity = size - 4;
    return f->buffer;
}

// Looks at no more than 11 characters, with blanks and signs counted among them. "0x1F" gives 31:
// the zero allows the x, then 1 * 16 + 15. A minus sign rules out hexadecimal, so "-0x10" stops at
// the x and gives 0.
std::int64_t q_atol(const char* text) {
    if (!text) return 0;
    bool negative = false, digits = false, hex = false, leadingZero = false;
    std::int64_t value = 0;
    for (int i = 0; i < 11 && text[i]; ++i) {
        const char c = text[i];
        if (!digits) {
            if (c == ' ' || c == '\t') continue;
            if (c == '-') { negative = true; continue; }
            if (c == '+') continue;
        }
        if ((c == 'x' || c == 'X') && leadingZero && value == 0 && !hex && !negative) {
            hex = true;
            continue;
        }
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) break;
        // True only right after a first digit of zero, so "00x1" ends at the x.
        leadingZero = !digits && d == 0;
        digits = true;
        value = value * (hex ? 16 : 10) + d;
    }
    return negative ? -value : value;
}

}  // namespace ngxcore
