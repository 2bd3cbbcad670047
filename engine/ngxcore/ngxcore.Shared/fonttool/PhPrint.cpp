#include "fonttool/PhPrint.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "fonttool/PhPath.h"
#include "fonttool/QFont.h"
#include "qek/QekResource.h"

namespace ngxcore {

namespace {

constexpr std::uint16_t kBlock = 512;

struct PrintState {
    const std::int32_t* lpPrintCanceled = nullptr;
    void* hInstance = nullptr;
    HGLOBAL hDev_Str = 0;
    std::uint8_t* lpDev_Str = nullptr;  // 16-bit count, then the bytes
    void* hDc_static = nullptr;
    std::FILE* PrintStream = nullptr;
};

PrintState& State() {
    static PrintState s;
    return s;
}

std::uint16_t Held() {
    std::uint16_t n;
    std::memcpy(&n, State().lpDev_Str, 2);
    return n;
}

void SetHeld(std::uint16_t n) {
    std::memcpy(State().lpDev_Str, &n, 2);
}

void WriteOut() {
    PrintState& s = State();
    const std::uint16_t n = Held();
    if (n && ph_is_print_continue() && s.PrintStream) {
        const std::size_t written = std::fwrite(s.lpDev_Str + 2, 1, n, s.PrintStream);
        std::fflush(s.PrintStream);
        if (written < n) ph_warning("Error in Print Out\n");
    }
    SetHeld(0);
}

void PutByte(std::uint8_t b) {
    if (!State().lpDev_Str) return;
    if (Held() >= kBlock) WriteOut();
    const std::uint16_t n = Held();
    State().lpDev_Str[2 + n] = b;
    SetHeld(static_cast<std::uint16_t>(n + 1));
}

// Text inside a PostScript string: parentheses and backslashes are escaped so
// a name from the font file cannot end the string early.
std::string PsString(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '(' || *p == ')' || *p == '\\') out += '\\';
        out += *p;
    }
    return out;
}

}  // namespace

int ph_print_start(void* deviceContext, void* module, void*, const char* outputName, const std::int32_t* cancelFlag) {
    PrintState& s = State();
    if (s.hDev_Str) ph_print_end();
    const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 2 + kBlock + 24);
    auto* p = static_cast<std::uint8_t*>(GlobalLock(h));
    if (!p) {
        GlobalFree(h);
        return PH_ERR_PRINT_BUFFER;
    }
    const std::string name(outputName ? outputName : "", outputName ? strnlen(outputName, 255) : 0);
    std::FILE* out = name.empty() ? nullptr : std::fopen(name.c_str(), "w");
    if (!out) {
        GlobalFree(h);
        return PH_ERR_PRINT_OPEN;
    }
    s.lpPrintCanceled = cancelFlag;
    s.hInstance = module;
    s.hDc_static = deviceContext;
    s.hDev_Str = h;
    s.lpDev_Str = p;
    s.PrintStream = out;
    SetHeld(0);
    PutByte(0x04);
    PutByte(0x0A);
    return 0;
}

void ph_pwrite(const void* bytes, std::int64_t count) {
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    for (std::int64_t i = 0; i < count; ++i) PutByte(b[i]);
}

void ph_pout(const char* text) {
    if (text) ph_pwrite(text, static_cast<std::int64_t>(std::strlen(text)));
}

void ph_print(const char* format, ...) {
    char text[257];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ph_pout(text);
}

bool ph_is_print_continue() {
    const std::int32_t* flag = State().lpPrintCanceled;
    return !flag || *flag == 0;
}

int ph_print_end() {
    PrintState& s = State();
    if (!s.lpDev_Str) return 0;
    PutByte(0x04);
    PutByte(0x0A);
    WriteOut();
    GlobalFree(s.hDev_Str);
    if (s.PrintStream) std::fclose(s.PrintStream);
    s = PrintState{};
    return 0;
}

bool ph_common_header_print(int copies) {
    ph_print("\n/#copies %d def\n", copies);
    Q_DATE now{};
    ph_current_date_get(&now);
    ph_print("/PrintTime (%d/%2d/%2d  %02d:%02d) def\n", now.year, now.month, now.day, now.hour, now.minute);
    for (const char* set : {qheadalp_ps0, qheadalp_ps1, qheadalp_ps2, qheadalp_ps3, qheadalp_ps4}) ph_pout(set);
    return false;
}

void ph_down_load_info_print(Q_FONT_HANDLE font, int charCount, int hintType, std::int64_t firstCode,
                             std::int64_t lastCode) {
    Q_DATE update{};
    char fileName[257] = {}, version[18] = {}, fontName[34] = {};
    q_font(font, 151, 153, &update, 162, fileName, 256, 172, version, 17, 179, fontName, 33, 0);
    const char* hint = hintType == 0 ? "Adobe Compatible Hint" : hintType == 1 ? "Tavimo Hint" : "No Hint";
    ph_print("/numchar %d def/CodeRange (FontName : ", charCount);
    ph_pout(PsString(fontName).c_str());
    ph_print("  Code : %ld - %ld", static_cast<long>(firstCode), static_cast<long>(lastCode));
    ph_pout(") def\n/foot (File Name : ");
    ph_pout(PsString(fileName).c_str());
    ph_print("  Date : %2d/ %2d/ %4d", update.month, update.day, update.year);
    ph_pout("  Version : ");
    ph_pout(PsString(version).c_str());
    ph_pout(")def\n/Hint (Hint Type : ");
    ph_pout(hint);
    ph_pout(" ) def\n");
}

int ph_text_resource_print(const char* fileName) {
    const HRSRC res = FindResource(nullptr, fileName, "TEXT");
    if (!res) return 0;
    const HGLOBAL block = LoadRes(nullptr, res);
    const auto* p = static_cast<const std::uint8_t*>(LockResource(block));
    const std::uint64_t size = GlobalSize(block);
    // The block ends in zero bytes, so the scan always stops inside it.
    for (std::uint64_t i = 0; p && i < size && p[i] != 0x00 && p[i] != 0x04 && p[i] != 0x1A; ++i) PutByte(p[i]);
    UnlockResource(block);
    FreeResource(block);
    return 0;
}

}  // namespace ngxcore
