#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small helpers of the common print library: text search and replacement,
// number conversions, whole-file reads and writes, byte copies into command
// buffers and the placement of a raster line behind a left margin.
class Util {
public:
    Util() = default;
    virtual ~Util() = default;

    // Replaces every occurrence left to right, going on behind each replacement.
    static void replaceStr(std::string& text, const std::string& search, const std::string& replacement);
    // Case-insensitive (ASCII) containment; an empty needle is always found.
    static bool findStr(const std::string& text, const std::string& needle);
    // Pieces as a line reader with `delimiter` gives them: no piece after a final delimiter.
    static std::vector<std::string> split(const std::string& text, char delimiter);
    static void erase(std::string& text, char c);
    static std::string toStr(int32_t value);
    // Decimal stream input: the longest valid prefix, 0 without digits, clamped to 32 bits.
    static int32_t toInt(const std::string& text);
    // The text as one decimal number of at most maxDigits digits with an
    // optional sign, blanks and tabs around it aside; false for anything else
    // (where toInt would read 0 or a clamped value).
    static bool toWholeNumber(const std::string& text, size_t maxDigits, int64_t& value);
    static double toDouble(const std::string& text);
    // The decimal text as lower-case hexadecimal (negative values as 32-bit two's complement).
    static std::string toHex(const std::string& text);
    static int32_t toIntFromHex(const std::string& text);

    // Reads a whole file into a new array that the caller releases with delete[];
    // false, with both outputs untouched, when the file cannot be read.
    static bool readFile(std::string path, unsigned char*& data, int& size);
    // Replaces the content or appends to it. A regular file is replaced by way
    // of a temporary beside it, keeping its mode; through a symbolic link its
    // target is written; a FIFO, a device or a hard-linked file is written in place.
    static bool writeFile(std::string path, unsigned char* data, int size, bool overwrite);
    // The library's trace texts. They are dropped unless a hook is installed
    // (tests capture them this way); the hook is process-wide.
    using TraceHook = void (*)(const std::string& text);
    static void setTraceHook(TraceHook hook);
    static bool writeLog(const std::string& text);
    static bool writeLog(const unsigned char* data, int length);

    static int writeData(const std::vector<unsigned char>& bytes, unsigned char* target);
    static int writeData(const unsigned char* source, int length, unsigned char* target);
    // Writes the packed line `source` into `target` so that its first dot lands
    // `shiftBits` dots right of the first dot of byte `firstByte`; never at or
    // beyond `targetBytes`. Bytes are assigned, not merged.
    static void setLeftMargin(const unsigned char* source, unsigned char* target, int sourceBytes,
                              int shiftBits, int firstByte, int targetBytes);
    static bool checkAscii(const unsigned char* data, int length);
    static int clampLower(int value, int minimum) { return value < minimum ? minimum : value; }
};
