/*
 * Reads and writes a font kept as nested dictionaries in a file, driven by lists of numbered tags
 * with their arguments. Each call locks the handle's record, walks the list in RunList and opens
 * the font file at the first tag that needs it; Session closes it when the run ends. Characters
 * live in the font file itself or, when the font type is 0 and subrs is off, in child files chosen
 * by ku and named under szEncoding. Between calls the handle keeps the names, flags, font type,
 * last child path and code lists, so code that changes what these were read from has to reset
 * them.
 */
#include "fonttool/QFont.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fonttool/QeDict.h"

namespace ngxcore {

namespace {

// Fills the whole field: at most room − 1 bytes of text, then zeros to the end, so the result is
// terminated and no remains of a longer old text stay behind. Null counts as empty text. room must
// be at least 1, since room − 1 would wrap around for 0.
void CopyText(char* dst, std::size_t room, const char* src) {
    const std::size_t n = src ? strnlen(src, room - 1) : 0;
    std::memcpy(dst, src ? src : "", n);
    std::memset(dst + n, 0, room - n);
}

// CopyText, telling whether the text had to be cut to fit.
bool CopyTextCut(char* dst, std::size_t room, const char* src) {
    CopyText(dst, room, src);
    // With room 260, a text of 259 bytes fits beside its terminator and gives false; 260 bytes or
    // more gives true. Looking no further than room bytes keeps the scan short for a very long
    // source.
    return src && strnlen(src, room) >= room;
}

// Out copy of at most length bytes, no terminator added when it fills them.
void CopyOut(char* buffer, int length, const char* text) {
    if (!buffer || length <= 0) return;
    std::strncpy(buffer, text, static_cast<std::size_t>(length));
}

// A dictionary path built in place, one element per level. Four of the five elements can be
// filled, so a zeroed one follows the last and marks the end for functions that get only the
// pointer. Key text is kept by pointer, not copied, and must outlive the path.
struct Path {
    Q_PATH_ELEMENT e[5] = {};
    int n = 0;
    Path& Key(const char* text) {
        // A null key adds no level, which is how a one-key path comes out of P with its second
        // argument left at null. A fifth level is dropped without notice, so callers keep to four.
        if (text && n < 4) e[n++] = {QE_STRING, text, 0};
        return *this;
    }
    Path& Id(std::int64_t id) {
        if (n < 4) e[n++] = {QE_INT, nullptr, id};
        return *this;
    }
    // The pointer leads into this object. A temporary such as P(a, b) may be passed straight to a
    // call, because it lives until the full expression ends, but its pointer must not be stored.
    operator const Q_PATH_ELEMENT*() const { return e; }
};

Path P(const char* a, const char* b = nullptr) {
    Path p;
    p.Key(a).Key(b);
    return p;
}

// Directory and name joined as one path, or false when the path would be cut:
// the file calls take at most 256 characters, and a cut path names some other
// file of the folder, which a write would then damage.
bool JoinPath(const char* directory, const char* name, std::string* out) {
    constexpr std::size_t kLongest = 256;
    // A first limit taken before joining, well below the 400 bytes of the buffer, so that the
    // length measured afterwards is not that of an already cut path. A directory of 250 characters
    // with a name of 10 gives 261 and passes here; the joined text is then held to 256. out stays
    // untouched when the answer is false.
    if (std::strlen(directory) + 1 + std::strlen(name) > 300) return false;
    char full[400] = {};
    q_remake_full_path_name(directory, name, full, sizeof full);
    if (std::strlen(full) > kLongest) return false;
    *out = full;
    return true;
}

// A file may name only a plain file beside the font as a child.
bool PlainName(const char* name) {
    if (!name || !*name) return false;
    const std::string s(name);
    return s.find('/') == std::string::npos && s.find('\\') == std::string::npos && s != "." && s != "..";
}

// Drops the three cached lists together and zeroes handles and counts. The zero handle is what
// makes the list readers load from the file again, so it must not be left pointing at freed
// memory.
void FreeLists(Q_FONT_HANDLE_REC* r) {
    GlobalFree(r->hCharList);
    GlobalFree(r->hFigureList);
    GlobalFree(r->hKuList);
    r->hCharList = r->hFigureList = r->hKuList = 0;
    r->charCount = r->figureCount = r->kuCount = 0;
}

// Stamps the current local time as a date string under szFontInfo. It works on whichever file is
// passed, so a child file can carry a stamp of its own.
int SetNow(Q_FILE* f, const char* key) {
    Q_DATE now;
    q_current_date_get(&now);
    char text[16];
    date_struct_to_date_string(&now, text);
    return update_qe_string_item(f, text, P(szFontInfo, key));
}

// The search leaves the file positioned on the item's value cell, adding the item if it is absent,
// and the cell is then written at that position. Nothing may move the file position between the
// two calls.
int WriteCellValue(Q_FILE* f, const Q_PATH_ELEMENT* path, std::uint8_t type, std::uint32_t value) {
    const int rc = search_or_add_qe_item_and_seek(f, path);
    if (rc < 0) return rc;
    return qe_write_value_cell(f, q_ftell(f), type, 0, value);
}

// Stores an array under path, adding the item when it is new. Callers pass one of the three
// pointers and null for the other two; the pointer chosen tells the element width, and count is in
// elements, not bytes.
int WriteArray(Q_FILE* f, const Q_PATH_ELEMENT* path, const std::int64_t* v64, const std::uint32_t* bits,
               const std::int16_t* v16, int count) {
    const int rc = search_or_add_qe_item_and_seek(f, path);
    if (rc < 0) return rc;
    return update_array_data(f, v64, bits, v16, count);
}

std::uint32_t FloatBits(double v) {
    const float f = static_cast<float>(v);
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// The value cell at path: 1 found, −1 absent, or an error.
int FindCell(Q_FILE* f, const Q_PATH_ELEMENT* path, Q_CELL_REF* cell) {
    std::int64_t at = 0;
    const int rc = search_item_from_top_and_seek(f, &at, path);
    if (rc < 0) return rc;
    if (qe_read_cell(f, at, cell) != 0) return QE_ERR_CELL_READ;
    return 1;
}

// Reads up to max elements of the array at path; count gets the number read.
int ReadArray(Q_FILE* f, const Q_PATH_ELEMENT* path, int max, int* count, std::vector<std::uint32_t>& out) {
    // Count and out are cleared first, so an early return leaves an empty result. Count is set
    // again only after the last element was read; a failure midway leaves it at 0 even though out
    // may hold some elements.
    if (count) *count = 0;
    out.clear();
    Q_CELL_REF cell{};
    const int rc = FindCell(f, path, &cell);
    if (rc < 0) return rc;
    const int n = std::min<int>(cell.count, std::max(max, 0));
    // An item of another type, an empty array or a max below 1 is no error: the caller gets 0 with
    // no elements.
    if (cell.type != QE_ARRAY || n < 1) return 0;
    for (int i = 0; i < n; ++i) {
        Q_CELL_REF e{};
        // Elements are cells of 8 bytes in a row from the array's offset. With 6 stored and max 4,
        // the cells at offset, +8, +16 and +24 are read. The low 32 bits of each cell's offset
        // field are the element, and callers narrow or reinterpret them.
        if (qe_read_cell(f, cell.offset + 8LL * i, &e) != 0) return QE_ERR_CELL_READ;
        out.push_back(static_cast<std::uint32_t>(e.offset));
    }
    if (count) *count = n;
    return 0;
}

// Gives the caller a block of its own, so freeing or sorting it can't disturb the list cached in
// the handle. With filter set, only codes whose ku equals the one asked for are taken. A list that
// can't be locked, such as handle 0, yields an empty copy.
HGLOBAL CopyCodes(HGLOBAL list, std::int32_t n, bool filter, std::int64_t ku, bool sort, std::int32_t* count) {
    std::vector<std::int64_t> codes;
    if (const auto* v = static_cast<const std::int64_t*>(GlobalLock(list)))
        for (std::int32_t i = 0; i < n; ++i)
            if (!filter || q_get_ku_code_from_char_code(v[i]) == ku) codes.push_back(v[i]);
    if (sort) std::sort(codes.begin(), codes.end());
    // At least 8 bytes are asked for, so an empty result still comes back as a real block the
    // caller can lock and free; count tells that it holds nothing.
    HGLOBAL h = GlobalAlloc(GHND, std::max<std::uint64_t>(codes.size() * 8, 8));
    if (auto* p = static_cast<std::int64_t*>(GlobalLock(h))) {
        std::copy(codes.begin(), codes.end(), p);
        *count = static_cast<std::int32_t>(codes.size());
    } else {
        *count = 0;
    }
    return h;
}

// One run over a handle: it opens the font file when first needed, sends character access to the
// right file and closes at the end. strict belongs to the run and is gone with it, while what is
// stored through r lasts as long as the handle.
struct Session {
    Q_FONT_HANDLE_REC* r;
    bool write;
    bool opened = false;
    bool strict = false;

    int Open() {
        // Called before each file tag, so only the first one does any work. A name or directory
        // changed later in the same list therefore takes effect with the next run.
        if (opened) return 0;
        if (!r->fileName[0]) return QF_ERR_NO_NAME;
        // A file still held by the handle from an earlier run is closed first; overwriting the
        // pointer would lose it.
        if (r->file) {
            q_fclose(r->file);
            r->file = nullptr;
        }
        std::string path;
        // A name or directory cut to fit its field would lead to a different file, so it is
        // refused here, when the file is needed, rather than when the name was set.
        if (r->directoryCut || r->nameCut || !JoinPath(r->directory, r->fileName, &path))
            return write ? QF_ERR_CREATE : QF_ERR_READ_OPEN;
        if (!write) {
            r->file = q_fopen(path.c_str(), "r");
            if (!r->file) return QF_ERR_READ_OPEN;
        } else if (q_fexist(path.c_str())) {
            // An existing file is opened for update so that its other items survive; only a
            // missing one is created. Reading takes neither route and fails when the file is
            // absent.
            r->file = q_fopen(path.c_str(), "r+");
            if (!r->file) return QF_ERR_UPDATE_OPEN;
        } else {
            r->file = create_and_open_qe_file(path.c_str(), 1);
            if (!r->file) return QF_ERR_CREATE;
        }
        opened = true;
        return 0;
    }

    // Ends the run and passes on its result. The first error wins: a failing close is reported
    // only when the run itself had succeeded, so that data lost at closing does not go unnoticed.
    // Without an open file, rc comes back unchanged.
    int Close(int rc) {
        if (opened && r->file) {
            const int closed = q_fclose(r->file);
            r->file = nullptr;
            if (rc >= 0 && closed < 0) rc = closed;
        }
        opened = false;
        return rc;
    }

    // Absent items pass in read lists unless strict mode is on.
    int Absent(int rc) const { return rc == QE_ERR_NOT_FOUND && !write && !strict ? 0 : rc; }

    // Read from the file once and then kept in the handle across runs, so the file must be open on
    // the first call. Writing tag 166 clears the cached mark. An absent or non-integer item counts
    // as type 1.
    std::int16_t FontType() {
        if (!r->fontTypeCached) {
            Q_CELL_REF c{};
            // A file without FontType keeps its characters itself.
            r->fontType = FindCell(r->file, P(szFontType), &c) == 1 && c.type == QE_INT
                              ? static_cast<std::int16_t>(c.offset)
                              : 1;
            r->fontTypeCached = 1;
        }
        return r->fontType;
    }

    // True for a font type other than 0, or with subrs on whatever the type. Readers and writers
    // both ask here, so that a character is looked for in the same file it was written to.
    bool OwnCharacters() { return FontType() != 0 || r->subrs; }

    const char* CharKey() const { return r->subrs ? szPrivate : szCharStrings; }
    // Figures take precedence over subrs: with both set, the path is szCharFigures and the code.
    // Otherwise it is szPrivate, szSubrs and the code, or szCharStrings and the code. The same
    // path is used in the font file and in a child file.
    Path CharPath(bool figures, std::int64_t code) const {
        Path p;
        if (figures) p.Key(szCharFigures);
        else if (r->subrs) p.Key(szPrivate).Key(szSubrs);
        else p.Key(szCharStrings);
        return p.Id(code);
    }

    // The child file of a composite font's ku, remembered in the handle.
    int ChildPath(std::int64_t ku, std::string* out) {
        // A non-empty childPath marks the remembered entry as filled; comparing the ku alone would
        // mistake a zeroed handle for a match on ku 0.
        if (r->childPath[0] && r->childKu == ku) {
            *out = r->childPath;
            return 0;
        }
        char name[261] = {};
        int rc = read_qe_string_item(r->file, name, 261, Path().Key(szEncoding).Id(ku));
        if (rc < 0) return rc;
        // The name comes from the file's contents, so it is checked before being joined. A name
        // with a folder part counts as not found, which a read list without strict mode passes
        // over.
        if (!PlainName(name)) return QE_ERR_NOT_FOUND;
        std::string full;
        // A path that can't be formed gets its own code, so that the readers can treat it as no
        // data while a write still fails with it.
        if (r->directoryCut || !JoinPath(r->directory, name, &full)) return QF_ERR_CHILD_CREATE;
        CopyText(r->childPath, sizeof r->childPath, full.c_str());
        r->childKu = ku;
        *out = full;
        return 0;
    }

    // Routes a new shape version to the font file or the ku's child file.
    int save_shape_data(bool figures, std::int64_t code, std::int64_t size, const void* data, bool stamp,
                        Q_FONT_HANDLE h) {
        // Refused before a file is touched. Size 0 with null data is accepted and passed on; a
        // positive size needs data, and a negative one is an error.
        if (size < 0 || (size > 0 && !data)) return QE_ERR_SHAPE_WRITE;
        const Path path = CharPath(figures, code);
        if (OwnCharacters()) {
            int rc = write_shape_data(h, r->file, size, data, path);
            if (rc >= 0 && stamp) rc = SetNow(r->file, szUpdate);
            return rc;
        }
        std::string child;
        // The ku is worked out from the code itself, so the caller never names the child file.
        if (int rc = ChildPath(q_get_ku_code_from_char_code(code), &child); rc < 0) return rc;
        Q_FILE* f;
        if (q_fexist(child.c_str())) {
            f = q_fopen(child.c_str(), "r+");
            if (!f) return QF_ERR_CHILD_OPEN;
        } else {
            // The first character saved for a ku brings its child file into being. Until then the
            // readers find no file and report no data.
            f = create_and_open_qe_file(child.c_str(), 4);
            if (!f) return QF_ERR_CHILD_CREATE;
        }
        int rc = write_shape_data(h, f, size, data, CharPath(figures, code));
        // The update stamp goes into the file that received the shape, here the child, and only
        // after a successful write.
        if (rc >= 0 && stamp) rc = SetNow(f, szUpdate);
        // The child is closed whether or not the write succeeded. A write error is returned in
        // preference to a closing error.
        const int closed = q_fclose(f);
        return rc < 0 ? rc : closed;
    }

    // Opens the file a character lives in; *own tells whether it is the font file.
    Q_FILE* CharFile(std::int64_t code, int* rc, bool* own) {
        *rc = 0;
        *own = OwnCharacters();
        // The session's own file is handed out as it is, and callers must not close it. A child
        // opened further down belongs to the caller, who closes it when own is false.
        if (*own) return r->file;
        std::string child;
        if ((*rc = ChildPath(q_get_ku_code_from_char_code(code), &child)) < 0) {
            // A child that cannot be named cannot be opened: no data.
            if (*rc == QF_ERR_CHILD_CREATE) *rc = 0;
            return nullptr;
        }
        // Null with rc still 0 means there is no such child file, which callers report as success
        // with empty results.
        return q_fopen(child.c_str(), "r");
    }

    // Reads a shape version from the file the character lives in.
    int get_char_shape_data(bool figures, std::int64_t code, int version, std::int32_t* size, HGLOBAL* out) {
        // Both results are emptied before the file is looked for, so that each early return leaves
        // the caller with size 0 and no block. Either pointer may be null.
        if (out) *out = 0;
        if (size) *size = 0;
        int rc;
        bool own;
        Q_FILE* f = CharFile(code, &rc, &own);
        if (!f) return rc;
        std::int64_t n = 0;
        HGLOBAL block = 0;
        // A returned block passes to the caller. If the caller gave no place for it, it is freed
        // at once, as nobody else would hold the handle.
        rc = read_shape_data(f, version, &n, &block, CharPath(figures, code));
        if (!own) q_fclose(f);
        if (out) *out = block;
        else GlobalFree(block);
        if (size) *size = static_cast<std::int32_t>(n);
        return rc;
    }

    // Counts the versions of a character, found through the same routing as its shapes but never
    // among the figures. A child file that doesn't exist gives 0 versions and no error.
    int VersionCount(std::int64_t code, std::int32_t* count) {
        *count = 0;
        int rc;
        bool own;
        Q_FILE* f = CharFile(code, &rc, &own);
        if (!f) return rc;
        rc = qe_shape_version_count(f, count, CharPath(false, code));
        if (!own) q_fclose(f);
        return rc;
    }

    // Lists the codes of characters or figures. When the font file holds them itself, the list
    // covers the whole font and ku has no effect; otherwise only that ku's child file is read.
    // count and out are written without a test, so both must be valid pointers.
    int get_char_code_list(bool figures, std::int64_t ku, bool sort, std::int32_t* count, HGLOBAL* out) {
        *count = 0;
        *out = 0;
        // The lists are dropped here, before use, rather than when the flag is raised. Clearing
        // codeListKu as well keeps it from claiming a ku whose list is gone.
        if (r->listsStale) {
            FreeLists(r);
            r->codeListKu = 0;
        }
        Q_FILE* f = r->file;
        bool filter = false;
        if (OwnCharacters()) {
            r->codeListKu = 0;
        } else {
            // The handle caches the lists of one child file at a time. Asking for another ku frees
            // them first; otherwise the body would find a list present and return the earlier ku's
            // codes.
            if (ku != r->codeListKu) FreeLists(r);
            std::string child;
            // A child path that is too long or a child file that isn't there gives an empty list
            // and success. Errors met while reading the name are still returned.
            if (int rc = ChildPath(ku, &child); rc < 0) return rc == QF_ERR_CHILD_CREATE ? 0 : rc;
            f = q_fopen(child.c_str(), "r");
            if (!f) return 0;
            filter = true;
        }
        const int rc = get_char_code_list_body(f, figures, filter, ku, sort, count, out);
        if (f != r->file) q_fclose(f);
        r->listsStale = 0;
        if (!OwnCharacters()) r->codeListKu = ku;
        return rc;
    }

    // Fills the cached list of the kind asked for from f when the handle holds
    // none, and hands the caller a copy (only the ku's codes when filtered).
    int get_char_code_list_body(Q_FILE* f, bool figures, bool filter, std::int64_t ku, bool sort,
                                std::int32_t* count, HGLOBAL* out) {
        // References into the handle, so loading fills the cache itself. Characters and figures
        // have a slot each and don't displace one another. The cached list is complete; filtering
        // and sorting touch only the caller's copy, which lets later calls choose differently.
        HGLOBAL& list = figures ? r->hFigureList : r->hCharList;
        std::int32_t& n = figures ? r->figureCount : r->charCount;
        if (r->subrs && !figures) filter = false;
        if (!list) {
            Path p;
            if (figures) p.Key(szCharFigures);
            else if (r->subrs) p.Key(szPrivate).Key(szSubrs);
            else p.Key(szCharStrings);
            if (int rc = get_int_dict_id_list(f, &n, &list, 0, p); rc < 0) return rc;
        }
        *out = CopyCodes(list, n, filter, ku, sort, count);
        return 0;
    }
};

// Checks the block size before the cast: null or a block too small for the record gives null here
// instead of an access past its end.
Q_FONT_HANDLE_REC* Lock(Q_FONT_HANDLE h) {
    if (!h || GlobalSize(h) < sizeof(Q_FONT_HANDLE_REC)) return nullptr;
    return static_cast<Q_FONT_HANDLE_REC*>(GlobalLock(h));
}

// Takes tags from args until a 0. The list carries no types, so each case must fetch exactly the
// arguments of its tag, in order and with the right width; one too many or too few would misread
// what follows. Handle tags come first and need no file, then the read-only check, then opening,
// then the file tags. An error ends the list, while items written before it stay written.
int RunList(Q_FONT_HANDLE h, Q_FONT_HANDLE_REC* r, bool write, va_list args) {
    Session s{r, write};
    int rc = 0;
    for (;;) {
        const int tag = va_arg(args, int);
        if (tag == 0) break;
        // Tags on the handle itself.
        switch (tag) {
            case 159:
                if (write) r->userValue = va_arg(args, std::int64_t);
                else *va_arg(args, std::int64_t*) = r->userValue;
                continue;
            case 161:
                // A byte is promoted to int when passed through the ellipsis, so it must be
                // fetched as int and narrowed here.
                if (write) r->userByte = static_cast<std::uint8_t>(va_arg(args, int));
                else *va_arg(args, std::uint8_t*) = r->userByte;
                continue;
            case 162:
            case 163: {
                char* field = tag == 162 ? r->fileName : r->directory;
                // The room must match the limits q_open_font uses for the same fields, so that a
                // name is judged cut or whole alike whichever way it was set.
                const std::size_t room = tag == 162 ? 257 : 260;
                if (write) {
                    (tag == 162 ? r->nameCut : r->directoryCut) =
                        CopyTextCut(field, room, va_arg(args, const char*));
                } else {
                    // The buffer is fetched in a statement of its own because the order in which
                    // call arguments are evaluated isn't fixed; two va_arg in one call could swap
                    // buffer and length.
                    char* buffer = va_arg(args, char*);
                    CopyOut(buffer, va_arg(args, int), field);
                }
                continue;
            }
            case 190:
                if (write) {
                    // The break leaves only the switch, so the error is caught by the test right
                    // after it. Strict mode concerns absent items in read lists and has no meaning
                    // for a write.
                    rc = QF_ERR_WRITE_TAG;
                    break;
                }
                s.strict = true;
                continue;
            case 202:
            case 203: {
                std::int32_t& flag = tag == 202 ? r->readOnly : r->subrs;
                if (write) flag = va_arg(args, int);
                else *va_arg(args, int*) = flag;
                continue;
            }
            default: break;
        }
        if (rc < 0) break;
        // Placed after the handle tags, so a read-only handle still takes names and flags. A write
        // list may begin with 202 and 0 to lift the protection and then go on to file tags such as
        // 179.
        if (write && r->readOnly) {
            rc = QF_ERR_READ_ONLY;
            break;
        }
        // Opening waits until a file tag arrives. A list of handle tags alone thus touches no
        // file, and a list may set the name with 162 and use it with the next tag.
        if ((rc = s.Open()) < 0) break;
        Q_FILE* f = r->file;
        if (write) {
            switch (tag) {
                case 153:
                case 164: {
                    const auto* d = va_arg(args, const Q_DATE*);
                    Q_DATE now;
                    // A null date stands for the current time, so a caller can stamp the font
                    // without filling a date.
                    if (!d) {
                        q_current_date_get(&now);
                        d = &now;
                    }
                    char text[16];
                    date_struct_to_date_string(d, text);
                    rc = update_qe_string_item(f, text, P(szFontInfo, tag == 153 ? szUpdate : szDate));
                    break;
                }
                case 158: rc = WriteArray(f, P(szFontBBox), nullptr, nullptr, va_arg(args, const std::int16_t*), 4); break;
                case 165: rc = WriteArray(f, P(szFontMatrix), nullptr, va_arg(args, const std::uint32_t*), nullptr, 6); break;
                case 166:
                    rc = WriteCellValue(f, P(szFontType), QE_INT, static_cast<std::uint32_t>(va_arg(args, int)));
                    // The type decides whether characters are sought here or in child files, so
                    // the remembered value is dropped and the next question reads the new one.
                    r->fontTypeCached = 0;
                    break;
                case 167: rc = WriteCellValue(f, P(szPaintType), QE_INT, static_cast<std::uint32_t>(va_arg(args, int))); break;
                case 168:
                case 169:
                case 170:
                case 171:
                case 172: {
                    // Indexed by tag − 168, so the order must follow the tag numbers: 171 gives
                    // index 3, szWeight. The read side has the same table, and both must change
                    // together.
                    const char* keys[] = {szNotice, szFullName, szFamilyName, szWeight, szVersion};
                    const char* text = va_arg(args, const char*);
                    rc = update_qe_string_item(f, text ? text : "", P(szFontInfo, keys[tag - 168]));
                    break;
                }
                // Floating arguments arrive as double through the ellipsis; the narrowing to 32
                // bits happens in FloatBits.
                case 173: rc = WriteCellValue(f, P(szFontInfo, szItalicAngle), QE_REAL, FloatBits(va_arg(args, double))); break;
                case 174:
                    rc = WriteCellValue(f, P(szFontInfo, szIsFixedPitch), QE_BOOL, va_arg(args, int) ? 0xFFFFFFFFu : 0u);
                    break;
                case 175:
                case 176:
                    // Cut to 16 bits, then widened with its sign, so the cell holds a proper
                    // 32-bit negative. Both −100 and 65436 are stored as 0xFFFFFF9C.
                    rc = WriteCellValue(f, P(szFontInfo, tag == 175 ? szUnderlinePosition : szUnderlineThickness), QE_INT,
                                        static_cast<std::uint32_t>(static_cast<std::int32_t>(
                                            static_cast<std::int16_t>(va_arg(args, int)))));
                    break;
                case 177:
                case 178:
                case 182: {
                    const auto* v = va_arg(args, const std::int16_t*);
                    const int n = va_arg(args, int);
                    const Path p = tag == 182 ? P(szPrivate, szBlueValues)
                                              : P(szFontInfo, tag == 177 ? szVLineWidth : szHLineWidth);
                    rc = WriteArray(f, p, nullptr, nullptr, v, n);
                    break;
                }
                case 179: {
                    const char* text = va_arg(args, const char*);
                    rc = update_qe_string_item(f, text ? text : "", P(szFontName));
                    break;
                }
                case 189: {
                    const int ku = va_arg(args, int);
                    const char* name = va_arg(args, const char*);
                    rc = update_qe_string_item(f, name ? name : "", Path().Key(szEncoding).Id(ku));
                    // The ku may now name another child file. Forgetting the remembered path and
                    // the ku of the cached lists makes the next access look the name up again
                    // instead of going on with the former child.
                    r->codeListKu = 0;
                    r->childKu = 0;
                    r->childPath[0] = '\0';
                    break;
                }
                case 181:
                case 186:
                case 188:
                case 197: {
                    const std::int64_t code = va_arg(args, std::int64_t);
                    const int size = va_arg(args, int);
                    const void* data = va_arg(args, const void*);
                    // Four tags share one routine: 181 and 186 save a character, 188 and 197 a
                    // figure, and 181 and 197 also stamp the update time. The flags are worked out
                    // from the tag, so a new tag here has to be placed in both tests.
                    rc = s.save_shape_data(tag == 188 || tag == 197, code, size, data, tag == 181 || tag == 197, h);
                    break;
                }
                case 198: {
                    const std::int64_t code = va_arg(args, std::int64_t);
                    const int size = va_arg(args, int);
                    const void* data = va_arg(args, const void*);
                    // Goes straight to szSubrs in the font file, whatever the font type or the
                    // subrs flag, and leaves the update time alone.
                    rc = write_shape_data(h, f, size, data, P(szPrivate, szSubrs).Id(code));
                    break;
                }
                case 206: case 1000: case 207: case 1001: case 208: case 1002: case 209: case 1003:
                case 210: case 1004: case 211: case 1005: case 212: case 1006: case 214: case 1008:
                case 215: case 1009: case 216: case 1010: case 217: case 1011: {
                    const char* key = va_arg(args, const char*);
                    const char* subkey = va_arg(args, const char*);
                    // The keyed tags begin with key and subkey; a null subkey shortens the path to
                    // one level. Each tag has a twin 794 higher, 206 with 1000 up to 217 with
                    // 1011, handled the same way, so a change to one applies to both.
                    const Path p = P(key, subkey);
                    switch (tag) {
                        case 206: case 1000:
                            // The argument is fetched as 64 bits, but the cell takes the low 32:
                            // 0x100000005 is stored as 5. Callers must pass a 64-bit value even
                            // for small numbers.
                            rc = WriteCellValue(f, p, QE_INT, static_cast<std::uint32_t>(va_arg(args, std::int64_t)));
                            break;
                        case 207: case 1001: rc = WriteCellValue(f, p, QE_REAL, FloatBits(va_arg(args, double))); break;
                        case 208: case 1002: {
                            const char* text = va_arg(args, const char*);
                            rc = update_qe_string_item(f, text ? text : "", p);
                            break;
                        }
                        case 209: case 1003: rc = WriteCellValue(f, p, QE_BOOL, va_arg(args, int) ? 0xFFFFFFFFu : 0u); break;
                        case 210: case 1004: {
                            const auto* v = va_arg(args, const std::int64_t*);
                            // Pointer first, count second, in separate statements to keep their
                            // order in the list. The three array tags differ only in element
                            // width: 64 bits for 210, 32 for 211 and 16 for 212.
                            rc = WriteArray(f, p, v, nullptr, nullptr, va_arg(args, int));
                            break;
                        }
                        case 211: case 1005: {
                            const auto* v = va_arg(args, const std::uint32_t*);
                            rc = WriteArray(f, p, nullptr, v, nullptr, va_arg(args, int));
                            break;
                        }
                        case 212: case 1006: {
                            const auto* v = va_arg(args, const std::int16_t*);
                            rc = WriteArray(f, p, nullptr, nullptr, v, va_arg(args, int));
                            break;
                        }
                        case 214: case 1008: rc = delete_item_in_dict(f, va_arg(args, std::int64_t), p); break;
                        case 215: case 1009: {
                            Path q = p;
                            // The id is a third level below key and subkey. It is added to a copy
                            // because p is constant.
                            q.Id(va_arg(args, std::int64_t));
                            const char* text = va_arg(args, const char*);
                            rc = update_qe_string_item(f, text ? text : "", q);
                            break;
                        }
                        case 216: case 1010: {
                            const HGLOBAL block = va_arg(args, HGLOBAL);
                            rc = set_whole_dict_data(f, block, va_arg(args, int), p);
                            break;
                        }
                        default: {
                            Path q = p;
                            q.Id(va_arg(args, std::int64_t));
                            const int size = va_arg(args, int);
                            rc = write_shape_data(h, f, size, va_arg(args, const void*), q);
                            break;
                        }
                    }
                    break;
                }
                // An unknown tag has to end the list: without knowing how many arguments it
                // carries, the next tag can't be found.
                default: rc = QF_ERR_WRITE_TAG; break;
            }
        } else {
            std::vector<std::uint32_t> values;
            switch (tag) {
                case 153:
                case 164: {
                    auto* d = va_arg(args, Q_DATE*);
                    char text[33] = {};
                    Q_CELL_REF c{};
                    // The cell is looked up first, so an absent date leaves the caller's structure
                    // as it was. The string is read only after a hit, with one byte of text kept
                    // back as terminator.
                    rc = FindCell(f, P(szFontInfo, tag == 153 ? szUpdate : szDate), &c);
                    if (rc == 1 && (rc = read_qe_string_item(f, text, 32, P(szFontInfo, tag == 153 ? szUpdate : szDate))) == 0 && d)
                        date_string_to_date_struct(text, d);
                    break;
                }
                case 158: {
                    auto* out = va_arg(args, std::int16_t*);
                    rc = ReadArray(f, P(szFontBBox), 4, nullptr, values);
                    // All four values are set: elements the file lacks, or all of them when the
                    // item is absent, come back as 0.
                    for (std::size_t i = 0; i < 4 && out; ++i) out[i] = i < values.size() ? static_cast<std::int16_t>(values[i]) : 0;
                    break;
                }
                case 165: {
                    auto* out = va_arg(args, std::uint32_t*);
                    rc = ReadArray(f, P(szFontMatrix), 6, nullptr, values);
                    // Unlike tag 158, only elements actually read are copied. With a shorter or
                    // absent array the rest of the caller's six values stay as they were, so
                    // defaults can be put there beforehand.
                    for (std::size_t i = 0; i < values.size() && out; ++i) out[i] = values[i];
                    break;
                }
                case 166: *va_arg(args, std::int16_t*) = s.FontType(); break;
                case 167:
                case 175:
                case 176: {
                    auto* out = va_arg(args, std::int16_t*);
                    const Path p = tag == 167 ? P(szPaintType)
                                              : P(szFontInfo, tag == 175 ? szUnderlinePosition : szUnderlineThickness);
                    Q_CELL_REF c{};
                    rc = FindCell(f, p, &c);
                    // An absent value reads as 0, and only the low 16 bits are kept, which brings
                    // back negative positions as they were stored.
                    if (out) *out = rc == 1 ? static_cast<std::int16_t>(c.offset) : 0;
                    break;
                }
                case 168: case 169: case 170: case 171: case 172: case 179: {
                    const char* keys[] = {szNotice, szFullName, szFamilyName, szWeight, szVersion};
                    char* buffer = va_arg(args, char*);
                    const int length = va_arg(args, int);
                    // Emptied first, so an absent item leaves an empty string. Without a usable
                    // buffer nothing is read and the tag succeeds.
                    if (buffer && length > 0) buffer[0] = '\0';
                    if (buffer && length > 0)
                        rc = read_qe_string_item(f, buffer, length, tag == 179 ? P(szFontName) : P(szFontInfo, keys[tag - 168]));
                    break;
                }
                case 173: {
                    auto* out = va_arg(args, std::int64_t*);
                    Q_CELL_REF c{};
                    rc = FindCell(f, P(szFontInfo, szItalicAngle), &c);
                    // A found angle is returned as the float's bit pattern in the low 32 bits, not
                    // as an integer: −12.0 gives 0xC1400000. When it is absent only the low half
                    // is cleared and the upper half stays, so the caller should set the variable
                    // beforehand.
                    if (out && rc == 1) *out = static_cast<std::uint32_t>(c.offset);
                    else if (out) *out &= ~std::int64_t(0xFFFFFFFF);
                    break;
                }
                case 174: {
                    auto* out = va_arg(args, int*);
                    Q_CELL_REF c{};
                    rc = FindCell(f, P(szFontInfo, szIsFixedPitch), &c);
                    // Absent leaves the caller's value alone, which lets it hold a default.
                    if (out && rc == 1) *out = c.offset != 0 || c.count != 0;
                    break;
                }
                case 177:
                case 178:
                case 182: {
                    auto* out = va_arg(args, std::int16_t*);
                    const int max = va_arg(args, int);
                    int* count = va_arg(args, int*);
                    const Path p = tag == 182 ? P(szPrivate, szBlueValues)
                                              : P(szFontInfo, tag == 177 ? szVLineWidth : szHLineWidth);
                    rc = ReadArray(f, p, max, count, values);
                    for (std::size_t i = 0; i < values.size() && out; ++i) out[i] = static_cast<std::int16_t>(values[i]);
                    break;
                }
                case 189: {
                    const int ku = va_arg(args, int);
                    char* buffer = va_arg(args, char*);
                    const int length = va_arg(args, int);
                    if (buffer && length > 0) {
                        buffer[0] = '\0';
                        rc = read_qe_string_item(f, buffer, length, Path().Key(szEncoding).Id(ku));
                    }
                    break;
                }
                case 186:
                case 188:
                case 198: {
                    const std::int64_t code = va_arg(args, std::int64_t);
                    const int version = va_arg(args, int);
                    auto* size = va_arg(args, std::int32_t*);
                    auto* out = va_arg(args, HGLOBAL*);
                    // 198 reads szSubrs in the font file directly, matching where its write goes.
                    // 186 and 188 go through the session, which may have to open a child file.
                    if (tag == 198) {
                        std::int64_t n = 0;
                        HGLOBAL block = 0;
                        rc = read_shape_data(f, version, &n, &block, P(szPrivate, szSubrs).Id(code));
                        if (out) *out = block;
                        else GlobalFree(block);
                        if (size) *size = static_cast<std::int32_t>(n);
                    } else {
                        rc = s.get_char_shape_data(tag == 188, code, version, size, out);
                    }
                    break;
                }
                case 183: case 191: case 187: case 192: {
                    const std::int64_t ku = va_arg(args, std::int64_t);
                    auto* count = va_arg(args, std::int32_t*);
                    auto* out = va_arg(args, HGLOBAL*);
                    // 183 and 191 list characters, 187 and 192 figures; 183 and 187 sort the copy
                    // by code, the other two keep the order of the cached list.
                    rc = s.get_char_code_list(tag == 187 || tag == 192, ku, tag == 183 || tag == 187, count, out);
                    break;
                }
                case 184:
                case 193: {
                    auto* count = va_arg(args, std::int32_t*);
                    auto* out = va_arg(args, HGLOBAL*);
                    // The stale mark covers all the lists, so whichever reader meets it first
                    // frees them all and clears it. Freeing only the ku list here would leave the
                    // others old with no mark to show it.
                    if (r->listsStale) {
                        FreeLists(r);
                        r->codeListKu = 0;
                        r->listsStale = 0;
                    }
                    // The ids under szEncoding are loaded once and served from the handle after
                    // that. The caller receives a separate copy, sorted for 184 and in cached
                    // order for 193.
                    if (!r->hKuList) rc = get_int_dict_id_list(f, &r->kuCount, &r->hKuList, 0, P(szEncoding));
                    *out = CopyCodes(r->hKuList, r->kuCount, false, 0, tag == 184, count);
                    break;
                }
                case 185:
                case 201: {
                    const std::int64_t code = va_arg(args, std::int64_t);
                    auto* count = va_arg(args, std::int32_t*);
                    if (tag == 185) rc = s.VersionCount(code, count);
                    else rc = qe_shape_version_count(f, count, P(szPrivate, szSubrs).Id(code));
                    break;
                }
                case 199:
                case 200: {
                    auto* count = va_arg(args, std::int32_t*);
                    auto* out = va_arg(args, HGLOBAL*);
                    // Not cached: the list is read from the file each time and its block goes
                    // directly to the caller.
                    rc = get_int_dict_id_list(f, count, out, tag == 199, P(szPrivate, szSubrs));
                    break;
                }
                case 206: case 1000: case 207: case 1001: case 208: case 1002: case 209: case 1003:
                case 210: case 1004: case 211: case 1005: case 212: case 1006: case 213: case 1007:
                case 215: case 1009: case 216: case 1010: case 217: case 1011: case 219: {
                    const char* key = va_arg(args, const char*);
                    const char* subkey = va_arg(args, const char*);
                    const Path p = P(key, subkey);
                    Q_CELL_REF c{};
                    switch (tag) {
                        case 206: case 1000: case 207: case 1001: {
                            auto* out = va_arg(args, std::int64_t*);
                            rc = FindCell(f, p, &c);
                            // The 32 bits are widened without sign, so a stored 0xFFFFFFFF reads
                            // as 4294967295; a caller expecting a signed number has to narrow it.
                            // For 207 the bits are those of a float. Absent leaves the value
                            // unchanged.
                            if (out && rc == 1) *out = static_cast<std::uint32_t>(c.offset);
                            break;
                        }
                        case 208: case 1002: {
                            char* buffer = va_arg(args, char*);
                            const int length = va_arg(args, int);
                            if (buffer && length > 0) {
                                buffer[0] = '\0';
                                rc = read_qe_string_item(f, buffer, length, p);
                            }
                            break;
                        }
                        case 209: case 1003: {
                            auto* out = va_arg(args, int*);
                            rc = FindCell(f, p, &c);
                            if (out && rc == 1) *out = c.offset != 0;
                            break;
                        }
                        case 210: case 1004: case 211: case 1005: case 212: case 1006: {
                            void* out = va_arg(args, void*);
                            const int max = va_arg(args, int);
                            int* count = va_arg(args, int*);
                            // With no buffer or a max below 1, the 64-bit tags only report how
                            // many elements are stored, so a caller can ask for the size, allocate
                            // and call again. An item that isn't an array counts as 0. The 32-bit
                            // and 16-bit tags have no such query.
                            if ((tag == 210 || tag == 1004) && (!out || max < 1)) {
                                if (count) *count = 0;
                                rc = FindCell(f, p, &c);
                                if (rc == 1 && count) *count = c.type == QE_ARRAY ? c.count : 0;
                                break;
                            }
                            rc = ReadArray(f, p, max, count, values);
                            for (std::size_t i = 0; i < values.size() && out; ++i) {
                                // The buffer's element type follows the tag. The 64-bit form gets
                                // the 32 stored bits without sign extension; the 16-bit form keeps
                                // the low half.
                                if (tag == 210 || tag == 1004) static_cast<std::int64_t*>(out)[i] = values[i];
                                else if (tag == 211 || tag == 1005) static_cast<std::uint32_t*>(out)[i] = values[i];
                                else static_cast<std::int16_t*>(out)[i] = static_cast<std::int16_t>(values[i]);
                            }
                            break;
                        }
                        case 213: case 1007: {
                            auto* count = va_arg(args, std::int32_t*);
                            auto* out = va_arg(args, HGLOBAL*);
                            rc = get_int_dict_id_list(f, count, out, 0, p);
                            break;
                        }
                        case 215: case 1009: {
                            Path q = p;
                            q.Id(va_arg(args, std::int64_t));
                            char* buffer = va_arg(args, char*);
                            const int length = va_arg(args, int);
                            if (buffer && length > 0) {
                                buffer[0] = '\0';
                                rc = read_qe_string_item(f, buffer, length, q);
                            }
                            break;
                        }
                        case 216: case 1010: {
                            auto* out = va_arg(args, HGLOBAL*);
                            auto* count = va_arg(args, std::int32_t*);
                            auto* size = va_arg(args, std::int64_t*);
                            rc = get_whole_dict(f, out, count, size, p);
                            break;
                        }
                        case 219: {
                            auto* count = va_arg(args, int*);
                            rc = FindCell(f, p, &c);
                            // Reports the count field of the item's cell as it stands, without
                            // checking the type. An absent item leaves the caller's value
                            // unchanged.
                            if (count && rc == 1) *count = c.count;
                            break;
                        }
                        default: {
                            Path q = p;
                            q.Id(va_arg(args, std::int64_t));
                            const int version = va_arg(args, int);
                            auto* size = va_arg(args, std::int32_t*);
                            auto* out = va_arg(args, HGLOBAL*);
                            std::int64_t n = 0;
                            HGLOBAL block = 0;
                            rc = read_shape_data(f, version, &n, &block, q);
                            // Ownership of the block moves to the caller, or it is freed when no
                            // place was given for it.
                            if (out) *out = block;
                            else GlobalFree(block);
                            if (size) *size = static_cast<std::int32_t>(n);
                            break;
                        }
                    }
                    break;
                }
                default: rc = QF_ERR_READ_TAG; break;
            }
        }
        // FindCell's 1 for found must not leave as a result, as callers take 0 for success. The
        // next step turns absent into success for non-strict reads, so the remaining tags still
        // run; other errors end the list.
        if (rc == 1) rc = 0;
        rc = s.Absent(rc);
        if (rc < 0) break;
    }
    return s.Close(rc);
}

// Removes one code from the characters or figures (194, 195), or a list of ids from the dictionary
// at key and subkey (218). All arguments are fetched before the file is opened. Deletion works on
// the font file itself and never goes to a child file.
int DeleteCommand(Q_FONT_HANDLE_REC* r, int command, va_list args) {
    Session s{r, true};
    std::int64_t code = 0;
    const char* key = nullptr;
    const char* subkey = nullptr;
    int count = 0;
    const std::int64_t* ids = nullptr;
    if (command == 218) {
        key = va_arg(args, const char*);
        subkey = va_arg(args, const char*);
        count = va_arg(args, int);
        ids = va_arg(args, const std::int64_t*);
    } else {
        code = va_arg(args, std::int64_t);
    }
    int rc = s.Open();
    // A failed opening leaves nothing to close, so returning directly is enough.
    if (rc < 0) return rc;
    if (command == 194) {
        rc = delete_item_in_dict(r->file, code, r->subrs ? P(szPrivate, szSubrs) : P(szCharStrings));
    } else if (command == 195) {
        rc = delete_item_in_dict(r->file, code, P(szCharFigures));
    } else {
        const Path p = P(key, subkey);
        HGLOBAL block = 0;
        std::int32_t used = 0;
        std::int64_t size = 0;
        // For 218 the whole dictionary is taken into memory, thinned out and written back once,
        // instead of being searched again for each id.
        rc = get_whole_dict(r->file, &block, &used, &size, p);
        if (rc == 0 && block) {
            auto* slots = static_cast<std::uint8_t*>(GlobalLock(block));
            // Runs from the last slot to the first: closing a gap moves only slots already
            // examined, so none is skipped and i stays valid while used shrinks.
            for (std::int32_t i = used - 1; i >= 0; --i) {
                const std::uint8_t* k = slots + 16 * i;
                // A slot takes 16 bytes: the key's type in byte 0 and its value in bytes 4 to 7,
                // highest byte first. The bytes 00 00 01 02 make 258. Putting it together byte by
                // byte gives the same value on any machine.
                const std::uint32_t v = std::uint32_t(k[4]) << 24 | std::uint32_t(k[5]) << 16 | std::uint32_t(k[6]) << 8 | k[7];
                bool hit = false;
                // Only integer keys can match, so string keys survive even if their bytes equal an
                // id. Ids are compared by their low 32 bits, and a null list matches nothing.
                for (int j = 0; j < count && ids && !hit; ++j) hit = k[0] == QE_INT && v == static_cast<std::uint32_t>(ids[j]);
                if (!hit) continue;
                // Closes the gap. With used 5 and i 3, one slot moves from byte 64 to byte 48 and
                // used becomes 4; for the last slot the length is 0 and only the count drops.
                std::memmove(slots + 16 * i, slots + 16 * (i + 1), 16 * static_cast<std::size_t>(used - i - 1));
                --used;
            }
            rc = set_whole_dict_data(r->file, block, used, p);
        }
        GlobalFree(block);
    }
    // 194 and 195 take away codes that a cached list may still hold, so the next list read has to
    // load afresh.
    if (command != 218) r->listsStale = 1;
    return s.Close(rc);
}

}  // namespace

// Makes a handle without touching a file: a wrong path shows up only at the first file tag. The
// zeroed block is what the rest relies on, as zero means no lists, no cached type and no open
// file. A null or empty path gives a nameless handle that tags 162 and 163 can fill. Returns 0
// when memory can't be had.
Q_FONT_HANDLE q_open_font(const char* path) {
    const HGLOBAL h = GlobalAlloc(GHND, sizeof(Q_FONT_HANDLE_REC));
    auto* r = static_cast<Q_FONT_HANDLE_REC*>(GlobalLock(h));
    if (!r) return 0;
    if (path && *path) {
        const std::string p(path, strnlen(path, 1024));
        // Only '/' divides folder from name, and it stays with the folder: "fonts/a" gives
        // "fonts/" and "a". Without one, the folder is empty and the whole text is the name.
        const std::size_t slash = p.rfind('/');
        r->directoryCut = CopyTextCut(r->directory, sizeof r->directory,
                                      slash == std::string::npos ? "" : p.substr(0, slash + 1).c_str());
        r->nameCut = CopyTextCut(r->fileName, 257,
                                 slash == std::string::npos ? p.c_str() : p.substr(slash + 1).c_str());
    }
    return h;
}

// Frees the lists before the block that holds their handles. The font file needs no closing here,
// since each run closes it at its own end. A null handle is ignored.
void q_close_font(Q_FONT_HANDLE h) {
    Q_FONT_HANDLE_REC* r = Lock(h);
    if (!r) return;
    FreeLists(r);
    GlobalFree(h);
}

// Chooses the work by command: 151 reads, 160 writes, 194, 195 and 218 delete. An unknown command
// returns 0 and leaves args unread, unlike an unknown tag, which is an error. After the call the
// caller may only end args, not read on from it.
int q_font_var(Q_FONT_HANDLE h, int command, va_list args) {
    Q_FONT_HANDLE_REC* r = Lock(h);
    if (!r) return QF_ERR_NO_NAME;
    switch (command) {
        case 151: return q_font_get(h, args);
        case 160: return RunList(h, r, true, args);
        case 194:
        case 195:
        case 218: return DeleteCommand(r, command, args);
        // Write lists leave the cached lists as they are. After adding characters or figures, this
        // command makes the next list read take them from the file again.
        case 196: r->listsStale = 1; return 0;
        default: return 0;
    }
}

int q_font_get(Q_FONT_HANDLE h, va_list args) {
    Q_FONT_HANDLE_REC* r = Lock(h);
    if (!r) return QF_ERR_NO_NAME;
    return RunList(h, r, false, args);
}

// The variadic entrance: for 151 and 160 the arguments are tags with their values, closed by a 0.
// Without that 0 the walk would run past the arguments given.
int q_font(Q_FONT_HANDLE h, int command, ...) {
    va_list args;
    va_start(args, command);
    const int rc = q_font_var(h, command, args);
    va_end(args);
    return rc;
}

// Records name as the child file of ku in the font file, then creates that file beside the font.
// The name is checked before anything is written, by the same rule ChildPath applies when it reads
// the name back.
int q_child_file_create(Q_FONT_HANDLE h, int ku, const char* name) {
    if (!PlainName(name)) return QE_ERR_NOT_FOUND;
    // The entry is written first, so when a later step fails it already names a child that may not
    // exist. The readers take such a child as empty.
    int rc = q_font(h, 160, 189, ku, name, 0);
    if (rc < 0) return rc;
    char directory[260] = {};
    // The directory is read back from the handle, as the record isn't locked here. One byte less
    // than the buffer is asked for, because a full copy gets no terminator and the zeroed last
    // byte serves as one.
    rc = q_font(h, 151, 163, directory, 259, 0);
    if (rc < 0) return rc;
    std::string full;
    if (!JoinPath(directory, name, &full)) return QF_ERR_CHILD_CREATE;
    Q_FILE* f = create_and_open_qe_file(full.c_str(), 4);
    if (!f) return QF_ERR_CHILD_CREATE;
    return q_fclose(f);
}

}  // namespace ngxcore
