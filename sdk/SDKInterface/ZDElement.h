/*
 * Translates between the text names of printer settings, media, device status and model values and
 * the numbers that stand for them. In each category a text passes through a convertToNumber method
 * into the lookup of one constant table, and a number passes through convertToString back to a
 * name. The number is the position of the name in that table, so the text constants, both enums
 * and the table entries have to keep the same order. Neither direction reports an error: input
 * that is not recognised comes out as the category's undefined value. The tables are compile-time
 * constants, so calls need no setup and no fixed order.
 */
#pragma once
// The element tables of the SDK's public values: every category has a key text,
// an ordered list of value names and a last value "_Undefined" that also stands
// for any name not in the list. The public classes (ZDElement...) and the inner
// element types (zd::element::..., zd::element_set::PrintSettings) share one table.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace zd::element::detail {
// N counts the real names only, so Table<3> holds four texts with "_Undefined" at index 3. N is
// written by hand for each table. Too many texts do not compile, but too few leave empty views at
// the end: "_Undefined" would then sit below N, toNumber would find it as a normal name, and
// toString would return an empty text for unknown numbers.
template <std::size_t N>
struct Table {
    // The views point at string literals, which live as long as the program, so a table owns no
    // memory. Being public, with no constructor in the struct, the array can be filled with plain
    // braces: the outer pair is for Table, the inner pair for the array.
    std::array<std::string_view, N + 1> names;
    // Compares the whole text, including upper and lower case, with one name after the other and
    // returns the first match. In kImageHalftone "Dither" matches at i = 1 and gives 1, while
    // "dither" matches nothing and gives 3. If a name stood twice in a table, the later position
    // could never be returned.
    constexpr std::uint64_t toNumber(std::string_view text) const {
        // The loop stops before index N, so the text "_Undefined" is not compared at all. It still
        // yields N, because it falls through to the return below like an unknown name.
        for (std::size_t i = 0; i < N; ++i)
            if (names[i] == text) return i;
        // N means "not found" as well as "_Undefined", so a caller cannot tell a misspelled or
        // empty text from one that really says "_Undefined".
        return N;
    }
    // The range check comes before the array access because std::array's operator[] does not check
    // its index. Since the parameter is unsigned, a negative argument turns into a huge number and
    // also ends at N: -1 becomes 18446744073709551615 and gives "_Undefined".
    constexpr std::string_view toString(std::uint64_t number) const { return names[number < N ? number : N]; }
};
}  // namespace zd::element::detail

// ImageHalftone
inline constexpr const char* ZDElementImageHalftoneKey = "ImageHalftone";
// These constants repeat the table entries below and are not read from them, so a renamed value
// has to be changed in both places; otherwise the constant would convert to 3. Compare them by
// content, for example as std::string, because == between two const char* values compares
// addresses.
inline constexpr const char* ZDElementImageHalftoneStringBinary = "Binary";
inline constexpr const char* ZDElementImageHalftoneStringDither = "Dither";
inline constexpr const char* ZDElementImageHalftoneStringErrorDiffusion = "ErrorDiffusion";
// The same text ends each category in this header, so the text alone does not tell which category
// it came from. Its number does differ: 3 here, but 2 for ImageOrientation.
inline constexpr const char* ZDElementImageHalftoneString_Undefined = "_Undefined";
// The enum is unscoped and global, which is why its members carry the long prefix. They convert
// silently to the std::uint64_t that convertToString takes, so the compiler does not notice a
// value from another category: ZDElementImageOrientationNumber_Undefined is 2 and would print here
// as "ErrorDiffusion".
enum ZDElementImageHalftoneNumber : std::uint64_t {
    // Zero is a real value, so a variable that was only zeroed reads as "Binary" and not as
    // undefined. Start with the _Undefined member where "not set yet" must be visible.
    ZDElementImageHalftoneNumberBinary = 0,
    ZDElementImageHalftoneNumberDither = 1,
    ZDElementImageHalftoneNumberErrorDiffusion = 2,
    // Has to equal the N of the table. A new name goes in front of it and moves it up by one, so a
    // number 3 saved earlier as undefined would afterwards mean the new name.
    ZDElementImageHalftoneNumber_Undefined = 3,
};
namespace zd::element::detail {
// Position decides the number: "Binary" is 0, "Dither" 1, "ErrorDiffusion" 2. Swapping two entries
// still compiles but makes both conversions disagree with the two enums.
inline constexpr Table<3> kImageHalftone{{"Binary", "Dither", "ErrorDiffusion", "_Undefined"}};
}
// Has static methods only and no state, so it is used through its name without an object. It
// differs from the inner struct below in how it takes text, std::optional instead of a pointer,
// and in returning a plain 64-bit number.
class ZDElementImageHalftone {
public:
    // Copies the table's view into a new std::string, so the caller owns the result and may keep
    // or change it. Numbers from 3 upwards give "_Undefined".
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kImageHalftone.toString(number));
    }
    // Returns std::uint64_t and not the enum type, so storing the result in a
    // ZDElementImageHalftoneNumber variable needs a cast. A missing value and an unknown text both
    // give 3.
    static std::uint64_t convertToNumber(const std::optional<std::string>& text) {
        // The test for a value must come first, because reading an empty optional with * is
        // undefined behaviour. The literal 3 repeats the table's N by hand and has to follow when
        // a name is added.
        return text ? zd::element::detail::kImageHalftone.toNumber(*text) : 3;
    }
};
namespace zd::element {
// Inner counterpart of the public class. It reads the same table, so a number from one side means
// the same name on the other.
struct ImageHalftone {
    // The members are short because the struct already scopes them, as in ImageHalftone::Dither.
    // The underlying type is 32 bits wide here and 64 bits in the public enum, so the values match
    // but the storage size does not; do not copy one over the other as raw memory.
    enum Number : std::uint32_t {
        Binary = 0,
        Dither = 1,
        ErrorDiffusion = 2,
        _Undefined = 3,
    };
    // Takes a zero-terminated C string or null. The pointer becomes a std::string_view, which
    // searches for the terminating zero byte, so a buffer without one would be read past its end.
    static Number convertToNumber(const char* text) {
        // Null is sorted out before the call because a string_view must not be built from a null
        // pointer. The cast from 64 to 32 bits loses nothing, since toNumber returns at most 3
        // here.
        return static_cast<Number>(text ? zd::element::detail::kImageHalftone.toNumber(text) : 3);
    }
    // Takes a plain 64-bit number instead of Number, so a raw value can be passed without a cast.
    // 7, for example, is out of range and becomes "_Undefined".
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kImageHalftone.toString(number));
    }
};
}  // namespace zd::element

// ImageOrientation
inline constexpr const char* ZDElementImageOrientationKey = "ImageOrientation";
// Upper case matters when these texts are looked up: "Portrait" gives 0, but "portrait" gives 2,
// the undefined number.
inline constexpr const char* ZDElementImageOrientationStringPortrait = "Portrait";
inline constexpr const char* ZDElementImageOrientationStringLandscape = "Landscape";
inline constexpr const char* ZDElementImageOrientationString_Undefined = "_Undefined";
// With two real names the undefined value is 2. That number is a real value in larger categories,
// so test against this category's own _Undefined member and not against a shared number.
enum ZDElementImageOrientationNumber : std::uint64_t {
    ZDElementImageOrientationNumberPortrait = 0,
    ZDElementImageOrientationNumberLandscape = 1,
    ZDElementImageOrientationNumber_Undefined = 2,
};
namespace zd::element::detail {
// Table<2> holds three texts. Adding a third orientation means Table<3>, the new text before
// "_Undefined", new members in both enums and a 3 in place of the 2 in both convertToNumber
// methods.
inline constexpr Table<2> kImageOrientation{{"Portrait", "Landscape", "_Undefined"}};
}
class ZDElementImageOrientation {
public:
    // For a number from 0 to 2 the result converts back to the same number: 1 gives "Landscape",
    // and "Landscape" gives 1. Larger numbers do not survive the round trip: 9 gives "_Undefined",
    // which gives 2.
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kImageOrientation.toString(number));
    }
    // An empty string and a missing one take different paths to the same answer. The missing one
    // is caught here, while the empty one is searched for, matches no name and returns N, which is
    // 2.
    static std::uint64_t convertToNumber(const std::optional<std::string>& text) {
        return text ? zd::element::detail::kImageOrientation.toNumber(*text) : 2;
    }
};
namespace zd::element {
// Portrait is 0, so a zeroed Number already means a valid orientation.
struct ImageOrientation {
    enum Number : std::uint32_t {
        Portrait = 0,
        Landscape = 1,
        _Undefined = 2,
    };
    // Reads up to the first zero byte only, whereas the std::string version compares the full
    // length. A buffer with "Portrait", a zero byte and more text gives 0 here, but the same bytes
    // in a std::string give 2.
    static Number convertToNumber(const char* text) {
        return static_cast<Number>(text ? zd::element::detail::kImageOrientation.toNumber(text) : 2);
    }
    // A Number can be passed directly, because an unscoped enum widens to std::uint64_t by itself.
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kImageOrientation.toString(number));
    }
};
}  // namespace zd::element

// DeviceStatusCategory
inline constexpr const char* ZDElementDeviceStatusCategoryKey = "DeviceStatusCategory";
inline constexpr const char* ZDElementDeviceStatusCategoryStringNormal = "Normal";
inline constexpr const char* ZDElementDeviceStatusCategoryStringWarning = "Warning";
inline constexpr const char* ZDElementDeviceStatusCategoryStringError = "Error";
inline constexpr const char* ZDElementDeviceStatusCategoryString_Undefined = "_Undefined";
// _Undefined is 3 and so lies above Error. A test such as "greater than or equal to Warning"
// therefore also catches unknown texts; add a check for _Undefined where that is not wanted.
enum ZDElementDeviceStatusCategoryNumber : std::uint64_t {
    ZDElementDeviceStatusCategoryNumberNormal = 0,
    ZDElementDeviceStatusCategoryNumberWarning = 1,
    ZDElementDeviceStatusCategoryNumberError = 2,
    ZDElementDeviceStatusCategoryNumber_Undefined = 3,
};
namespace zd::element::detail {
// The order Normal, Warning, Error gives 0, 1, 2. Keep it if callers compare these numbers by
// size, since a name inserted in the middle would shift the ones after it.
inline constexpr Table<3> kDeviceStatusCategory{{"Normal", "Warning", "Error", "_Undefined"}};
}
// Converts the coarse status only. The finer one has its own table, DeviceStatusDetail, and
// nothing here links a detail to a category.
class ZDElementDeviceStatusCategory {
public:
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kDeviceStatusCategory.toString(number));
    }
    // An unrecognised text gives 3, not Normal, so an unknown status is not mistaken for a good
    // one.
    static std::uint64_t convertToNumber(const std::optional<std::string>& text) {
        return text ? zd::element::detail::kDeviceStatusCategory.toNumber(*text) : 3;
    }
};
namespace zd::element {
// Normal is 0, so a zeroed value reads as a normal status. Use _Undefined as the starting value
// where no status has been read yet.
struct DeviceStatusCategory {
    enum Number : std::uint32_t {
        Normal = 0,
        Warning = 1,
        Error = 2,
        _Undefined = 3,
    };
    // Null gives _Undefined just as an unknown text does, so a caller that needs to know whether a
    // text was present has to test the pointer itself.
    static Number convertToNumber(const char* text) {
        return static_cast<Number>(text ? zd::element::detail::kDeviceStatusCategory.toNumber(text) : 3);
    }
    // Does not fail on a number outside the list; 3 and 300 both come out as "_Undefined".
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kDeviceStatusCategory.toString(number));
    }
};
}  // namespace zd::element

// DeviceStatusDetail
inline constexpr const char* ZDElementDeviceStatusDetailKey = "DeviceStatusDetail";
// Category names can share a text without sharing a number. "NoMedia" below is 1 here but 0 in
// MediaCategory, so a text must be converted by the type it belongs to.
inline constexpr const char* ZDElementDeviceStatusDetailStringTemp = "Temp";
inline constexpr const char* ZDElementDeviceStatusDetailStringNoMedia = "NoMedia";
inline constexpr const char* ZDElementDeviceStatusDetailStringEndOfMedia = "EndOfMedia";
inline constexpr const char* ZDElementDeviceStatusDetailStringCutterJam = "CutterJam";
inline constexpr const char* ZDElementDeviceStatusDetailStringPrinterInUse = "PrinterInUse";
inline constexpr const char* ZDElementDeviceStatusDetailStringPrinterTurnedOff = "PrinterTurnedOff";
inline constexpr const char* ZDElementDeviceStatusDetailStringHighVoltageAdapter = "HighVoltageAdapter";
inline constexpr const char* ZDElementDeviceStatusDetailStringFanMotorError = "FanMotorError";
inline constexpr const char* ZDElementDeviceStatusDetailStringReplaceMedia = "ReplaceMedia";
inline constexpr const char* ZDElementDeviceStatusDetailStringExpansionBufferFull = "ExpansionBufferFull";
inline constexpr const char* ZDElementDeviceStatusDetailStringCommunicationError = "CommunicationError";
// The lookup compares letter by letter, so the spelling "CommunicatonBufferFull" is part of the
// interface. This constant and the table entry have to stay identical, or the text would convert
// to 16.
inline constexpr const char* ZDElementDeviceStatusDetailStringCommunicatonBufferFull =
    "CommunicatonBufferFull";
inline constexpr const char* ZDElementDeviceStatusDetailStringCoverOpen = "CoverOpen";
inline constexpr const char* ZDElementDeviceStatusDetailStringCancelKey = "CancelKey";
inline constexpr const char* ZDElementDeviceStatusDetailStringMediaCannotBeFed = "MediaCannotBeFed";
inline constexpr const char* ZDElementDeviceStatusDetailStringSystemError = "SystemError";
inline constexpr const char* ZDElementDeviceStatusDetailString_Undefined = "_Undefined";
// The numbers are plain positions and not bit flags. They cannot be combined with |: NoMedia (1) |
// EndOfMedia (2) would give 3, which is CutterJam.
enum ZDElementDeviceStatusDetailNumber : std::uint64_t {
    ZDElementDeviceStatusDetailNumberTemp = 0,
    ZDElementDeviceStatusDetailNumberNoMedia = 1,
    ZDElementDeviceStatusDetailNumberEndOfMedia = 2,
    ZDElementDeviceStatusDetailNumberCutterJam = 3,
    ZDElementDeviceStatusDetailNumberPrinterInUse = 4,
    ZDElementDeviceStatusDetailNumberPrinterTurnedOff = 5,
    ZDElementDeviceStatusDetailNumberHighVoltageAdapter = 6,
    ZDElementDeviceStatusDetailNumberFanMotorError = 7,
    ZDElementDeviceStatusDetailNumberReplaceMedia = 8,
    ZDElementDeviceStatusDetailNumberExpansionBufferFull = 9,
    ZDElementDeviceStatusDetailNumberCommunicationError = 10,
    ZDElementDeviceStatusDetailNumberCommunicatonBufferFull = 11,
    ZDElementDeviceStatusDetailNumberCoverOpen = 12,
    ZDElementDeviceStatusDetailNumberCancelKey = 13,
    ZDElementDeviceStatusDetailNumberMediaCannotBeFed = 14,
    ZDElementDeviceStatusDetailNumberSystemError = 15,
    ZDElementDeviceStatusDetailNumber_Undefined = 16,
};
namespace zd::element::detail {
// Sixteen names fill positions 0 to 15 and "_Undefined" is at 16. The rows below hold seven, five
// and four names, so "FanMotorError" at the start of the second row is 7 and "CoverOpen" at the
// start of the third is 12.
inline constexpr Table<16> kDeviceStatusDetail{
    {"Temp", "NoMedia", "EndOfMedia", "CutterJam", "PrinterInUse", "PrinterTurnedOff", "HighVoltageAdapter",
     "FanMotorError", "ReplaceMedia", "ExpansionBufferFull", "CommunicationError", "CommunicatonBufferFull",
     "CoverOpen", "CancelKey", "MediaCannotBeFed", "SystemError", "_Undefined"}};
}
// Handles one detail per call. Several details at once need one conversion each, because a number
// stands for exactly one name.
class ZDElementDeviceStatusDetail {
public:
    // Traced for 12: 12 is less than 16, so names[12] is returned, which is "CoverOpen". For 16 or
    // more the index is set to 16.
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kDeviceStatusDetail.toString(number));
    }
    // The search runs from the front, so "SystemError" is compared with fifteen other names before
    // it matches at 15. An unknown text costs sixteen comparisons and gives 16.
    static std::uint64_t convertToNumber(const std::optional<std::string>& text) {
        return text ? zd::element::detail::kDeviceStatusDetail.toNumber(*text) : 16;
    }
};
namespace zd::element {
// The enum inside the struct lets NoMedia exist here and in MediaCategory with different numbers,
// without a name clash.
struct DeviceStatusDetail {
    enum Number : std::uint32_t {
        // As the first entry this is also what a zeroed variable holds. Do not read 0 as "no
        // detail"; the value for that is _Undefined, 16.
        Temp = 0,
        NoMedia = 1,
        EndOfMedia = 2,
        CutterJam = 3,
        PrinterInUse = 4,
        PrinterTurnedOff = 5,
        HighVoltageAdapter = 6,
        FanMotorError = 7,
        ReplaceMedia = 8,
        ExpansionBufferFull = 9,
        CommunicationError = 10,
        CommunicatonBufferFull = 11,
        CoverOpen = 12,
        CancelKey = 13,
        MediaCannotBeFed = 14,
        SystemError = 15,
        _Undefined = 16,
    };
    // The result can be used directly in a switch over Number. Include _Undefined as a case, since
    // null and unknown texts end there.
    static Number convertToNumber(const char* text) {
        return static_cast<Number>(text ? zd::element::detail::kDeviceStatusDetail.toNumber(text) : 16);
    }
    // Serves numbers from both enums, because the public and the inner members have equal values:
    // CancelKey is 13 in both and gives "CancelKey".
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kDeviceStatusDetail.toString(number));
    }
};
}  // namespace zd::element

// MediaCategory
inline constexpr const char* ZDElementMediaCategoryKey = "MediaCategory";
inline constexpr const char* ZDElementMediaCategoryStringNoMedia = "NoMedia";
// The spelling "ContinuousLenghtTape" is what the lookup matches. Changing it in one place only
// would make the constant, or texts that were stored earlier, convert to 6.
inline constexpr const char* ZDElementMediaCategoryStringContinuousLenghtTape = "ContinuousLenghtTape";
inline constexpr const char* ZDElementMediaCategoryStringDieCutLabels = "DieCutLabels";
inline constexpr const char* ZDElementMediaCategoryStringRole = "Role";
inline constexpr const char* ZDElementMediaCategoryStringBackgroundColor = "BackgroundColor";
inline constexpr const char* ZDElementMediaCategoryStringTextColor = "TextColor";
inline constexpr const char* ZDElementMediaCategoryString_Undefined = "_Undefined";
// The numbers follow the table order and say nothing about how the values relate. NoMedia is a
// real value with number 0 and is different from _Undefined, 6, which means that the name was not
// recognised.
enum ZDElementMediaCategoryNumber : std::uint64_t {
    ZDElementMediaCategoryNumberNoMedia = 0,
    ZDElementMediaCategoryNumberContinuousLenghtTape = 1,
    ZDElementMediaCategoryNumberDieCutLabels = 2,
    ZDElementMediaCategoryNumberRole = 3,
    ZDElementMediaCategoryNumberBackgroundColor = 4,
    ZDElementMediaCategoryNumberTextColor = 5,
    ZDElementMediaCategoryNumber_Undefined = 6,
};
namespace zd::element::detail {
// Has the names "BackgroundColor" and "TextColor", but not the colours themselves. Those are in
// MediaBackgroundColor and MediaTextColor, so "White" gives 6 here.
inline constexpr Table<6> kMediaCategory{{"NoMedia", "ContinuousLenghtTape", "DieCutLabels", "Role",
                                          "BackgroundColor", "TextColor", "_Undefined"}};
}
// To turn a text from this category into an inner type, the number returned here can be cast to
// MediaCategory::Number, since both sides use the same positions and the largest result is 6.
class ZDElementMediaCategory {
public:
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kMediaCategory.toString(number));
    }
    // Keep "NoMedia" apart from no text at all: the first gives 0, while an empty optional gives
    // 6.
    static std::uint64_t convertToNumber(const std::optional<std::string>& text) {
        return text ? zd::element::detail::kMediaCategory.toNumber(*text) : 6;
    }
};
namespace zd::element {
// Its members are not interchangeable with those of DeviceStatusDetail. MediaCategory::NoMedia
// equals 0, and 0 in DeviceStatusDetail is Temp.
struct MediaCategory {
    enum Number : std::uint32_t {
        NoMedia = 0,
        ContinuousLenghtTape = 1,
        DieCutLabels = 2,
        Role = 3,
        BackgroundColor = 4,
        TextColor = 5,
        _Undefined = 6,
    };
    // Null and texts outside the table give _Undefined, so a caller can go on with one check after
    // the conversion instead of one before it and one after.
    static Number convertToNumber(const char* text) {
        return static_cast<Number>(text ? zd::element::detail::kMediaCategory.toNumber(text) : 6);
    }
    // Number 3 gives "Role", and 6 or more gives "_Undefined".
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kMediaCategory.toString(number));
    }
};
}  // namespace zd::element

// MediaSize
inline constexpr const char* ZDElementMediaSizeKey = "MediaSize";
// An underscore takes the place of the decimal point, in the text as well as in the identifier.
// "L3.5mm" is therefore not recognised and gives 36.
inline constexpr const char* ZDElementMediaSizeStringL3_5mm = "L3_5mm";
inline constexpr const char* ZDElementMediaSizeStringL6mm = "L6mm";
inline constexpr const char* ZDElementMediaSizeStringL9mm = "L9mm";
inline constexpr const char* ZDElementMediaSizeStringL12mm = "L12mm";
inline constexpr const char* ZDElementMediaSizeStringL18mm = "L18mm";
inline constexpr const char* ZDElementMediaSizeStringL24mm = "L24mm";
inline constexpr const char* ZDElementMediaSizeStringL29mm = "L29mm";
inline constexpr const char* ZDElementMediaSizeStringL38mm = "L38mm";
inline constexpr const char* ZDElementMediaSizeStringL50mm = "L50mm";
inline constexpr const char* ZDElementMediaSizeStringL54mm = "L54mm";
inline constexpr const char* ZDElementMediaSizeStringL62mm = "L62mm";
inline constexpr const char* ZDElementMediaSizeStringL102mm = "L102mm";
inline constexpr const char* ZDElementMediaSizeStringL103mm = "L103mm";
// An "x" separates the two lengths in these names, and the order of the numbers counts:
// "L29mmx42mm" is known and gives 16, but "L42mmx29mm" gives 36.
inline constexpr const char* ZDElementMediaSizeStringL17mmx54mm = "L17mmx54mm";
inline constexpr const char* ZDElementMediaSizeStringL17mmx87mm = "L17mmx87mm";
inline constexpr const char* ZDElementMediaSizeStringL23mmx23mm = "L23mmx23mm";
inline constexpr const char* ZDElementMediaSizeStringL29mmx42mm = "L29mmx42mm";
inline constexpr const char* ZDElementMediaSizeStringL29mmx90mm = "L29mmx90mm";
inline constexpr const char* ZDElementMediaSizeStringL38mmx90mm = "L38mmx90mm";
inline constexpr const char* ZDElementMediaSizeStringL39mmx48mm = "L39mmx48mm";
inline constexpr const char* ZDElementMediaSizeStringL52mmx29mm = "L52mmx29mm";
inline constexpr const char* ZDElementMediaSizeStringL54mmx29mm = "L54mmx29mm";
inline constexpr const char* ZDElementMediaSizeStringL60mmx86mm = "L60mmx86mm";
inline constexpr const char* ZDElementMediaSizeStringL62mmx29mm = "L62mmx29mm";
inline constexpr const char* ZDElementMediaSizeStringL62mmx100mm = "L62mmx100mm";
inline constexpr const char* ZDElementMediaSizeStringL102mmx51mm = "L102mmx51mm";
inline constexpr const char* ZDElementMediaSizeStringL102mmx152mm = "L102mmx152mm";
inline constexpr const char* ZDElementMediaSizeStringL103mmx164mm = "L103mmx164mm";
// These names extend shorter ones: "L12mm" is 3 and "L12mmDia" is 28. That works because whole
// texts are compared; a search by prefix would mix the two up.
inline constexpr const char* ZDElementMediaSizeStringL12mmDia = "L12mmDia";
inline constexpr const char* ZDElementMediaSizeStringL24mmDia = "L24mmDia";
inline constexpr const char* ZDElementMediaSizeStringL58mmDia = "L58mmDia";
inline constexpr const char* ZDElementMediaSizeStringHS5_8mm = "HS5_8mm";
inline constexpr const char* ZDElementMediaSizeStringHS8_8mm = "HS8_8mm";
inline constexpr const char* ZDElementMediaSizeStringHS11_7mm = "HS11_7mm";
inline constexpr const char* ZDElementMediaSizeStringHS17_7mm = "HS17_7mm";
inline constexpr const char* ZDElementMediaSizeStringHS23_6mm = "HS23_6mm";
inline constexpr const char* ZDElementMediaSizeString_Undefined = "_Undefined";
// The number is an index, not a measurement. L62mm is 10 and L17mmx54mm is 13, so comparing two
// numbers does not tell which medium is larger. For the dimensions use the name or a separate
// list.
enum ZDElementMediaSizeNumber : std::uint64_t {
    ZDElementMediaSizeNumberL3_5mm = 0,
    ZDElementMediaSizeNumberL6mm = 1,
    ZDElementMediaSizeNumberL9mm = 2,
    ZDElementMediaSizeNumberL12mm = 3,
    ZDElementMediaSizeNumberL18mm = 4,
    ZDElementMediaSizeNumberL24mm = 5,
    ZDElementMediaSizeNumberL29mm = 6,
    ZDElementMediaSizeNumberL38mm = 7,
    ZDElementMediaSizeNumberL50mm = 8,
    ZDElementMediaSizeNumberL54mm = 9,
    ZDElementMediaSizeNumberL62mm = 10,
    ZDElementMediaSizeNumberL102mm = 11,
    ZDElementMediaSizeNumberL103mm = 12,
    ZDElementMediaSizeNumberL17mmx54mm = 13,
    ZDElementMediaSizeNumberL17mmx87mm = 14,
    ZDElementMediaSizeNumberL23mmx23mm = 15,
    ZDElementMediaSizeNumberL29mmx42mm = 16,
    ZDElementMediaSizeNumberL29mmx90mm = 17,
    ZDElementMediaSizeNumberL38mmx90mm = 18,
    ZDElementMediaSizeNumberL39mmx48mm = 19,
    ZDElementMediaSizeNumberL52mmx29mm = 20,
    ZDElementMediaSizeNumberL54mmx29mm = 21,
    ZDElementMediaSizeNumberL60mmx86mm = 22,
    ZDElementMediaSizeNumberL62mmx29mm = 23,
    ZDElementMediaSizeNumberL62mmx100mm = 24,
    ZDElementMediaSizeNumberL102mmx51mm = 25,
    ZDElementMediaSizeNumberL102mmx152mm = 26,
    ZDElementMediaSizeNumberL103mmx164mm = 27,
    ZDElementMediaSizeNumberL12mmDia = 28,
    ZDElementMediaSizeNumberL24mmDia = 29,
    ZDElementMediaSizeNumberL58mmDia = 30,
    ZDElementMediaSizeNumberHS5_8mm = 31,
    ZDElementMediaSizeNumberHS8_8mm = 32,
    ZDElementMediaSizeNumberHS11_7mm = 33,
    ZDElementMediaSizeNumberHS17_7mm = 34,
    ZDElementMediaSizeNumberHS23_6mm = 35,
    // Equals the 36 in Table<36>. A size added anywhere before it moves this number, and one added
    // in the middle also moves the sizes after it, so appending just in front of _Undefined
    // changes the least.
    ZDElementMediaSizeNumber_Undefined = 36,
};
namespace zd::element::detail {
// The names stand seven to a row, which makes positions easy to check: the rows start at 0, 7, 14,
// 21, 28 and 35. "L54mmx29mm" opens the fourth row and so is 21, as in both enums.
inline constexpr Table<36> kMediaSize{
    {"L3_5mm",     "L6mm",       "L9mm",       "L12mm",       "L18mm",       "L24mm",        "L29mm",
     "L38mm",      "L50mm",      "L54mm",      "L62mm",       "L102mm",      "L103mm",       "L17mmx54mm",
     "L17mmx87mm", "L23mmx23mm", "L29mmx42mm", "L29mmx90mm",  "L38mmx90mm",  "L39mmx48mm",   "L52mmx29mm",
     "L54mmx29mm", "L60mmx86mm", "L62mmx29mm", "L62mmx100mm", "L102mmx51mm", "L102mmx152mm", "L103mmx164mm",
     "L12mmDia",   "L24mmDia",   "L58mmDia",   "HS5_8mm",     "HS8_8mm",     "HS11_7mm",     "HS17_7mm",
     "HS23_6mm",   "_Undefined"}};
}
// Only maps names to numbers. It does not split a name into width and length, so a well-formed
// size that is not in the list is as unknown as any other text.
class ZDElementMediaSize {
public:
    // Example: 23 gives "L62mmx29mm", and 36 or more gives "_Undefined". The text is a copy, so
    // changing it does not touch the table.
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kMediaSize.toString(number));
    }
    // Extra characters are not trimmed. "L62mm" gives 10, but "L62mm " with a space at the end
    // gives 36.
    static std::uint64_t convertToNumber(const std::optional<std::string>& text) {
        return text ? zd::element::detail::kMediaSize.toNumber(*text) : 36;
    }
};
namespace zd::element {
// Repeats the 37 numbers of the public enum. Nothing checks at compile time that the two lists
// agree, so edit them together with the table.
struct MediaSize {
    enum Number : std::uint32_t {
        L3_5mm = 0,
        L6mm = 1,
        L9mm = 2,
        L12mm = 3,
        L18mm = 4,
        L24mm = 5,
        L29mm = 6,
        L38mm = 7,
        L50mm = 8,
        L54mm = 9,
        L62mm = 10,
        L102mm = 11,
        L103mm = 12,
        L17mmx54mm = 13,
        L17mmx87mm = 14,
        L23mmx23mm = 15,
        L29mmx42mm = 16,
        L29mmx90mm = 17,
        L38mmx90mm = 18,
        L39mmx48mm = 19,
        L52mmx29mm = 20,
        L54mmx29mm = 21,
        L60mmx86mm = 22,
        L62mmx29mm = 23,
        L62mmx100mm = 24,
        L102mmx51mm = 25,
        L102mmx152mm = 26,
        L103mmx164mm = 27,
        L12mmDia = 28,
        L24mmDia = 29,
        L58mmDia = 30,
        // Names that start with HS are in the same list as the others and continue its numbering
        // at 31, so the numbers from 31 to 35 form one unbroken range.
        HS5_8mm = 31,
        HS8_8mm = 32,
        HS11_7mm = 33,
        HS17_7mm = 34,
        HS23_6mm = 35,
        _Undefined = 36,
    };
    // The cast is valid only because toNumber cannot return more than 36. Casting a number from
    // elsewhere does not check it, so a raw value should first be compared with _Undefined.
    static Number convertToNumber(const char* text) {
        return static_cast<Number>(text ? zd::element::detail::kMediaSize.toNumber(text) : 36);
    }
    // Do not use the result to test whether a number is valid by looking for an empty text: an
    // invalid number gives "_Undefined", which is not empty.
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kMediaSize.toString(number));
    }
};
}  // namespace zd::element

// MediaTextColor
inline constexpr const char* ZDElementMediaTextColorKey = "MediaTextColor";
// Several of these texts also occur in MediaBackgroundColor under other numbers. "Red" is 3 here
// and 4 there, "Black" 5 and 8, "FabricBlue" 7 and 31.
inline constexpr const char* ZDElementMediaTextColorStringStandard = "Standard";
inline constexpr const char* ZDElementMediaTextColorStringWhite = "White";
inline constexpr const char* ZDElementMediaTextColorStringOthers = "Others";
inline constexpr const char* ZDElementMediaTextColorStringRed = "Red";
inline constexpr const char* ZDElementMediaTextColorStringBlue = "Blue";
inline constexpr const char* ZDElementMediaTextColorStringBlack = "Black";
inline constexpr const char* ZDElementMediaTextColorStringGold = "Gold";
inline constexpr const char* ZDElementMediaTextColorStringFabricBlue = "FabricBlue";
inline constexpr const char* ZDElementMediaTextColorStringCleaningBlack = "CleaningBlack";
inline constexpr const char* ZDElementMediaTextColorStringStencilBlack = "StencilBlack";
inline constexpr const char* ZDElementMediaTextColorStringIncompatible = "Incompatible";
inline constexpr const char* ZDElementMediaTextColorString_Undefined = "_Undefined";
// Standard, White and Others have the numbers 0 to 2 in both colour lists. A mix-up of the two
// enums therefore goes unnoticed with those values and shows only from 3 on, where Red here is
// Clear there.
enum ZDElementMediaTextColorNumber : std::uint64_t {
    ZDElementMediaTextColorNumberStandard = 0,
    ZDElementMediaTextColorNumberWhite = 1,
    ZDElementMediaTextColorNumberOthers = 2,
    ZDElementMediaTextColorNumberRed = 3,
    ZDElementMediaTextColorNumberBlue = 4,
    ZDElementMediaTextColorNumberBlack = 5,
    ZDElementMediaTextColorNumberGold = 6,
    ZDElementMediaTextColorNumberFabricBlue = 7,
    ZDElementMediaTextColorNumberCleaningBlack = 8,
    ZDElementMediaTextColorNumberStencilBlack = 9,
    ZDElementMediaTextColorNumberIncompatible = 10,
    ZDElementMediaTextColorNumber_Undefined = 11,
};
namespace zd::element::detail {
// "Incompatible" is a real name at 10 and "_Undefined" is at 11. The first is a recognised text,
// the second means that the text was not in the list.
inline constexpr Table<11> kMediaTextColor{{"Standard", "White", "Others", "Red", "Blue", "Black", "Gold",
                                            "FabricBlue", "CleaningBlack", "StencilBlack", "Incompatible",
                                            "_Undefined"}};
}
// Use it for text colours only. A name that exists just as a background, such as "Yellow", gives
// 11.
class ZDElementMediaTextColor {
public:
    // Number 7 gives "FabricBlue", while the same 7 passed to the background class gives "Green",
    // so the number has to travel together with its category.
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kMediaTextColor.toString(number));
    }
    // Names are matched in full: "StencilBlack" gives 9 and is not taken for "Black", which is 5.
    static std::uint64_t convertToNumber(const std::optional<std::string>& text) {
        return text ? zd::element::detail::kMediaTextColor.toNumber(*text) : 11;
    }
};
namespace zd::element {
// Number is a separate type from MediaBackgroundColor::Number, so assigning one to the other does
// not compile. That protection ends as soon as a value is passed on as a plain integer.
struct MediaTextColor {
    enum Number : std::uint32_t {
        Standard = 0,
        White = 1,
        Others = 2,
        Red = 3,
        Blue = 4,
        Black = 5,
        Gold = 6,
        FabricBlue = 7,
        CleaningBlack = 8,
        StencilBlack = 9,
        Incompatible = 10,
        _Undefined = 11,
    };
    // Returns the typed Number, unlike the public class, so the result can be stored without a
    // further cast.
    static Number convertToNumber(const char* text) {
        return static_cast<Number>(text ? zd::element::detail::kMediaTextColor.toNumber(text) : 11);
    }
    // The parameter is a plain integer, so a MediaBackgroundColor::Number is accepted as well and
    // would be given the name of a text colour.
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kMediaTextColor.toString(number));
    }
};
}  // namespace zd::element

// MediaBackgroundColor
inline constexpr const char* ZDElementMediaBackgroundColorKey = "MediaBackgroundColor";
// Has its own constants although some texts equal those of MediaTextColor, because the numbers
// behind them differ. Take the constant and the conversion from the same category.
inline constexpr const char* ZDElementMediaBackgroundColorStringStandard = "Standard";
inline constexpr const char* ZDElementMediaBackgroundColorStringWhite = "White";
inline constexpr const char* ZDElementMediaBackgroundColorStringOthers = "Others";
inline constexpr const char* ZDElementMediaBackgroundColorStringClear = "Clear";
inline constexpr const char* ZDElementMediaBackgroundColorStringRed = "Red";
inline constexpr const char* ZDElementMediaBackgroundColorStringBlue = "Blue";
inline constexpr const char* ZDElementMediaBackgroundColorStringYellow = "Yellow";
inline constexpr const char* ZDElementMediaBackgroundColorStringGreen = "Green";
inline constexpr const char* ZDElementMediaBackgroundColorStringBlack = "Black";
inline constexpr const char* ZDElementMediaBackgroundColorStringClearWithWhiteInk = "ClearWithWhiteInk";
inline constexpr const char* ZDElementMediaBackgroundColorStringPremiumGold = "PremiumGold";
inline constexpr const char* ZDElementMediaBackgroundColorStringPremiumSilver = "PremiumSilver";
inline constexpr const char* ZDElementMediaBackgroundColorStringPremiumOthers = "PremiumOthers";
inline constexpr const char* ZDElementMediaBackgroundColorStringMaskingOthers = "MaskingOthers";
inline constexpr const char* ZDElementMediaBackgroundColorStringMatteWhite = "MatteWhite";
inline constexpr const char* ZDElementMediaBackgroundColorStringMatteClear = "MatteClear";
inline constexpr const char* ZDElementMediaBackgroundColorStringMatteSilver = "MatteSilver";
inline constexpr const char* ZDElementMediaBackgroundColorStringSatinGold = "SatinGold";
inline constexpr const char* ZDElementMediaBackgroundColorStringSatinSilver = "SatinSilver";
inline constexpr const char* ZDElementMediaBackgroundColorStringPastelPurple = "PastelPurple";
inline constexpr const char* ZDElementMediaBackgroundColorStringBlueWithWhiteInk = "BlueWithWhiteInk";
inline constexpr const char* ZDElementMediaBackgroundColorStringRedWithWhiteInk = "RedWithWhiteInk";
inline constexpr const char* ZDElementMediaBackgroundColorStringFluorescentOrange = "FluorescentOrange";
inline constexpr const char* ZDElementMediaBackgroundColorStringFluorescentYellow = "FluorescentYellow";
inline constexpr const char* ZDElementMediaBackgroundColorStringBerryPink = "BerryPink";
inline constexpr const char* ZDElementMediaBackgroundColorStringLightGray = "LightGray";
inline constexpr const char* ZDElementMediaBackgroundColorStringLimeGreen = "LimeGreen";
inline constexpr const char* ZDElementMediaBackgroundColorStringSatinNavyBlue = "SatinNavyBlue";
inline constexpr const char* ZDElementMediaBackgroundColorStringSatinWineRed = "SatinWineRed";
inline constexpr const char* ZDElementMediaBackgroundColorStringFabricYellow = "FabricYellow";
inline constexpr const char* ZDElementMediaBackgroundColorStringFabricPink = "FabricPink";
inline constexpr const char* ZDElementMediaBackgroundColorStringFabricBlue = "FabricBlue";
inline constexpr const char* ZDElementMediaBackgroundColorStringTubeWhite = "TubeWhite";
inline constexpr const char* ZDElementMediaBackgroundColorStringSelfLaminatedWhite = "SelfLaminatedWhite";
inline constexpr const char* ZDElementMediaBackgroundColorStringFlexibleWhite = "FlexibleWhite";
inline constexpr const char* ZDElementMediaBackgroundColorStringFlexibleYellow = "FlexibleYellow";
inline constexpr const char* ZDElementMediaBackgroundColorStringCleaningWhite = "CleaningWhite";
inline constexpr const char* ZDElementMediaBackgroundColorStringStencilWhite = "StencilWhite";
inline constexpr const char* ZDElementMediaBackgroundColorStringIncompatible = "Incompatible";
inline constexpr const char* ZDElementMediaBackgroundColorString_Undefined = "_Undefined";
// Numbers run without a gap from 0 to 38, so a loop that stops before _Undefined visits each real
// colour once.
enum ZDElementMediaBackgroundColorNumber : std::uint64_t {
    ZDElementMediaBackgroundColorNumberStandard = 0,
    ZDElementMediaBackgroundColorNumberWhite = 1,
    ZDElementMediaBackgroundColorNumberOthers = 2,
    ZDElementMediaBackgroundColorNumberClear = 3,
    ZDElementMediaBackgroundColorNumberRed = 4,
    ZDElementMediaBackgroundColorNumberBlue = 5,
    ZDElementMediaBackgroundColorNumberYellow = 6,
    ZDElementMediaBackgroundColorNumberGreen = 7,
    ZDElementMediaBackgroundColorNumberBlack = 8,
    ZDElementMediaBackgroundColorNumberClearWithWhiteInk = 9,
    ZDElementMediaBackgroundColorNumberPremiumGold = 10,
    ZDElementMediaBackgroundColorNumberPremiumSilver = 11,
    ZDElementMediaBackgroundColorNumberPremiumOthers = 12,
    ZDElementMediaBackgroundColorNumberMaskingOthers = 13,
    ZDElementMediaBackgroundColorNumberMatteWhite = 14,
    ZDElementMediaBackgroundColorNumberMatteClear = 15,
    ZDElementMediaBackgroundColorNumberMatteSilver = 16,
    ZDElementMediaBackgroundColorNumberSatinGold = 17,
    ZDElementMediaBackgroundColorNumberSatinSilver = 18,
    ZDElementMediaBackgroundColorNumberPastelPurple = 19,
    ZDElementMediaBackgroundColorNumberBlueWithWhiteInk = 20,
    ZDElementMediaBackgroundColorNumberRedWithWhiteInk = 21,
    ZDElementMediaBackgroundColorNumberFluorescentOrange = 22,
    ZDElementMediaBackgroundColorNumberFluorescentYellow = 23,
    ZDElementMediaBackgroundColorNumberBerryPink = 24,
    ZDElementMediaBackgroundColorNumberLightGray = 25,
    ZDElementMediaBackgroundColorNumberLimeGreen = 26,
    ZDElementMediaBackgroundColorNumberSatinNavyBlue = 27,
    ZDElementMediaBackgroundColorNumberSatinWineRed = 28,
    ZDElementMediaBackgroundColorNumberFabricYellow = 29,
    ZDElementMediaBackgroundColorNumberFabricPink = 30,
    ZDElementMediaBackgroundColorNumberFabricBlue = 31,
    ZDElementMediaBackgroundColorNumberTubeWhite = 32,
    ZDElementMediaBackgroundColorNumberSelfLaminatedWhite = 33,
    ZDElementMediaBackgroundColorNumberFlexibleWhite = 34,
    ZDElementMediaBackgroundColorNumberFlexibleYellow = 35,
    ZDElementMediaBackgroundColorNumberCleaningWhite = 36,
    ZDElementMediaBackgroundColorNumberStencilWhite = 37,
    ZDElementMediaBackgroundColorNumberIncompatible = 38,
    // Lies directly after Incompatible, 38. Code that treats both as unusable has to test for
    // both, since unknown names arrive here and not at Incompatible.
    ZDElementMediaBackgroundColorNumber_Undefined = 39,
};
namespace zd::element::detail {
// With one name per line, the number of an entry is its distance from the first one:
// "ClearWithWhiteInk" is nine lines below "Standard" and so is 9. The size of 39 leaves out the
// closing "_Undefined".
inline constexpr Table<39> kMediaBackgroundColor{{"Standard",
                                                  "White",
                                                  "Others",
                                                  "Clear",
                                                  "Red",
                                                  "Blue",
                                                  "Yellow",
                                                  "Green",
                                                  "Black",
                                                  "ClearWithWhiteInk",
                                                  "PremiumGold",
                                                  "PremiumSilver",
                                                  "PremiumOthers",
                                                  "MaskingOthers",
                                                  "MatteWhite",
                                                  "MatteClear",
                                                  "MatteSilver",
                                                  "SatinGold",
                                                  "SatinSilver",
                                                  "PastelPurple",
                                                  "BlueWithWhiteInk",
                                                  "RedWithWhiteInk",
                                                  "FluorescentOrange",
                                                  "FluorescentYellow",
                                                  "BerryPink",
                                                  "LightGray",
                                                  "LimeGreen",
                                                  "SatinNavyBlue",
                                                  "SatinWineRed",
                                                  "FabricYellow",
                                                  "FabricPink",
                                                  "FabricBlue",
                                                  "TubeWhite",
                                                  "SelfLaminatedWhite",
                                                  "FlexibleWhite",
                                                  "FlexibleYellow",
                                                  "CleaningWhite",
                                                  "StencilWhite",
                                                  "Incompatible",
                                                  "_Undefined"}};
}
// Recognises combined names only as a whole. "ClearWithWhiteInk" is 9, separate from "Clear" at 3,
// and nothing here splits it into a tape and an ink colour.
class ZDElementMediaBackgroundColor {
public:
    // Example: 20 gives "BlueWithWhiteInk", and 39 or a larger number gives "_Undefined".
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kMediaBackgroundColor.toString(number));
    }
    // "TubeWhite" is compared with 33 entries and returns 32. Spaces are not ignored, so "Tube
    // White" returns 39.
    static std::uint64_t convertToNumber(const std::optional<std::string>& text) {
        return text ? zd::element::detail::kMediaBackgroundColor.toNumber(*text) : 39;
    }
};
namespace zd::element {
// Carries the same numbering as the public enum and the table. An entry inserted in only one of
// the three would shift the meaning of the numbers behind it without a compile error.
struct MediaBackgroundColor {
    enum Number : std::uint32_t {
        Standard = 0,
        White = 1,
        Others = 2,
        Clear = 3,
        Red = 4,
        Blue = 5,
        Yellow = 6,
        Green = 7,
        Black = 8,
        ClearWithWhiteInk = 9,
        PremiumGold = 10,
        PremiumSilver = 11,
        PremiumOthers = 12,
        MaskingOthers = 13,
        MatteWhite = 14,
        MatteClear = 15,
        MatteSilver = 16,
        SatinGold = 17,
        SatinSilver = 18,
        PastelPurple = 19,
        BlueWithWhiteInk = 20,
        RedWithWhiteInk = 21,
        FluorescentOrange = 22,
        FluorescentYellow = 23,
        BerryPink = 24,
        LightGray = 25,
        LimeGreen = 26,
        SatinNavyBlue = 27,
        SatinWineRed = 28,
        FabricYellow = 29,
        FabricPink = 30,
        FabricBlue = 31,
        TubeWhite = 32,
        SelfLaminatedWhite = 33,
        FlexibleWhite = 34,
        FlexibleYellow = 35,
        CleaningWhite = 36,
        StencilWhite = 37,
        Incompatible = 38,
        _Undefined = 39,
    };
    // When a text colour and a background colour are read together, each needs its own type:
    // "Incompatible" gives 38 here but 10 in MediaTextColor.
    static Number convertToNumber(const char* text) {
        return static_cast<Number>(text ? zd::element::detail::kMediaBackgroundColor.toNumber(text) : 39);
    }
    // Because the result is a std::string of its own, it stays valid after later calls; no buffer
    // is shared between them.
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kMediaBackgroundColor.toString(number));
    }
};
}  // namespace zd::element

// PrintQuality
inline constexpr const char* ZDElementPrintQualityKey = "PrintQuality";
// Each text joins a resolution and a speed into one name. The two parts cannot be looked up alone,
// so "HighResolution" gives 5.
inline constexpr const char* ZDElementPrintQualityStringLowResolutionHighSpeed = "LowResolutionHighSpeed";
inline constexpr const char* ZDElementPrintQualityStringNormalResolutionNormalSpeed =
    "NormalResolutionNormalSpeed";
inline constexpr const char* ZDElementPrintQualityStringNormalResolutionDoubleSpeed =
    "NormalResolutionDoubleSpeed";
inline constexpr const char* ZDElementPrintQualityStringHighResolutionLowSpeed = "HighResolutionLowSpeed";
inline constexpr const char* ZDElementPrintQualityStringHighResolutionUsingHRImageLowSpeed =
    "HighResolutionUsingHRImageLowSpeed";
inline constexpr const char* ZDElementPrintQualityString_Undefined = "_Undefined";
// The numbers are not a ranking by speed: by name, 1 is normal speed, 2 is double speed and 3 is
// low speed. Compare with the named members instead of using less than or greater than.
enum ZDElementPrintQualityNumber : std::uint64_t {
    ZDElementPrintQualityNumberLowResolutionHighSpeed = 0,
    ZDElementPrintQualityNumberNormalResolutionNormalSpeed = 1,
    ZDElementPrintQualityNumberNormalResolutionDoubleSpeed = 2,
    ZDElementPrintQualityNumberHighResolutionLowSpeed = 3,
    ZDElementPrintQualityNumberHighResolutionUsingHRImageLowSpeed = 4,
    ZDElementPrintQualityNumber_Undefined = 5,
};
namespace zd::element::detail {
// The first four entries are pairwise different, and the fifth, at position 4, has a name that
// shares only its beginning and end with "HighResolutionLowSpeed" at 3. Whole-text comparison
// keeps the two apart.
inline constexpr Table<5> kPrintQuality{{"LowResolutionHighSpeed", "NormalResolutionNormalSpeed",
                                         "NormalResolutionDoubleSpeed", "HighResolutionLowSpeed",
                                         "HighResolutionUsingHRImageLowSpeed", "_Undefined"}};
}
// Its key, "PrintQuality", is also a name in kSetPrintSettings. There it gives 14, the number of
// the setting; the value of the setting is converted here.
class ZDElementPrintQuality {
public:
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kPrintQuality.toString(number));
    }
    // Gives 5 for no text. That is not a default quality, so the caller has to choose one itself
    // where a quality is required.
    static std::uint64_t convertToNumber(const std::optional<std::string>& text) {
        return text ? zd::element::detail::kPrintQuality.toNumber(*text) : 5;
    }
};
namespace zd::element {
// The name is also a member of zd::element_set::PrintSettings. That one is the number 14 for the
// setting as such, while this struct holds the values the setting can take.
struct PrintQuality {
    enum Number : std::uint32_t {
        LowResolutionHighSpeed = 0,
        NormalResolutionNormalSpeed = 1,
        NormalResolutionDoubleSpeed = 2,
        HighResolutionLowSpeed = 3,
        HighResolutionUsingHRImageLowSpeed = 4,
        _Undefined = 5,
    };
    // LowResolutionHighSpeed is 0, so use _Undefined and not zero to see whether the conversion
    // failed.
    static Number convertToNumber(const char* text) {
        return static_cast<Number>(text ? zd::element::detail::kPrintQuality.toNumber(text) : 5);
    }
    // Example: 2 gives "NormalResolutionDoubleSpeed"; 5 and above give "_Undefined".
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kPrintQuality.toString(number));
    }
};
}  // namespace zd::element

// PrintPolicyOfProcessingPrintData
inline constexpr const char* ZDElementPrintPolicyOfProcessingPrintDataKey =
    "PrintPolicyOfProcessingPrintData";
// The text is "BatchPrint" alone. The long category name belongs to the identifier and is not part
// of what the lookup compares.
inline constexpr const char* ZDElementPrintPolicyOfProcessingPrintDataStringBatchPrint = "BatchPrint";
inline constexpr const char* ZDElementPrintPolicyOfProcessingPrintDataStringRealTimePrint = "RealTimePrint";
inline constexpr const char* ZDElementPrintPolicyOfProcessingPrintDataString_Undefined = "_Undefined";
// Although there are just two real values, this is not a boolean: unknown input gives 2, and a
// test for "not zero" would count it as RealTimePrint.
enum ZDElementPrintPolicyOfProcessingPrintDataNumber : std::uint64_t {
    ZDElementPrintPolicyOfProcessingPrintDataNumberBatchPrint = 0,
    ZDElementPrintPolicyOfProcessingPrintDataNumberRealTimePrint = 1,
    ZDElementPrintPolicyOfProcessingPrintDataNumber_Undefined = 2,
};
namespace zd::element::detail {
// Two names and "_Undefined" at 2. The key text of the category is not in this table, so passing
// the key by mistake gives 2.
inline constexpr Table<2> kPrintPolicyOfProcessingPrintData{{"BatchPrint", "RealTimePrint", "_Undefined"}};
}
class ZDElementPrintPolicyOfProcessingPrintData {
public:
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kPrintPolicyOfProcessingPrintData.toString(number));
    }
    // Yields 0, 1 or 2. Check for 2 before narrowing the result to a yes or no.
    static std::uint64_t convertToNumber(const std::optional<std::string>& text) {
        return text ? zd::element::detail::kPrintPolicyOfProcessingPrintData.toNumber(*text) : 2;
    }
};
namespace zd::element {
// The numbers equal those of the public enum, so a value moves between the two sides by a cast
// without looking up the text again.
struct PrintPolicyOfProcessingPrintData {
    enum Number : std::uint32_t {
        BatchPrint = 0,
        RealTimePrint = 1,
        _Undefined = 2,
    };
    // A null pointer takes the 2 on the right without touching the table, a real text is searched
    // for, and the cast then covers both results.
    static Number convertToNumber(const char* text) {
        return static_cast<Number>(
            text ? zd::element::detail::kPrintPolicyOfProcessingPrintData.toNumber(text) : 2);
    }
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kPrintPolicyOfProcessingPrintData.toString(number));
    }
};
}  // namespace zd::element

// SetPrintSettings
inline constexpr const char* ZDElementSetPrintSettingsKey = "PrintSettings";
// The key above is "PrintSettings", without the "Set" of the identifiers. The names from here on
// are those of the settings themselves, so they equal the key texts of other categories, such as
// "MediaSize".
inline constexpr const char* ZDElementSetPrintSettingsStringMediaSize = "MediaSize";
inline constexpr const char* ZDElementSetPrintSettingsStringImageOrientation = "ImageOrientation";
inline constexpr const char* ZDElementSetPrintSettingsStringPrintScalingMode = "PrintScalingMode";
inline constexpr const char* ZDElementSetPrintSettingsStringImageHalftone = "ImageHalftone";
inline constexpr const char* ZDElementSetPrintSettingsStringPrintHorizontalAlign = "PrintHorizontalAlign";
inline constexpr const char* ZDElementSetPrintSettingsStringPrintVerticalAlign = "PrintVerticalAlign";
inline constexpr const char* ZDElementSetPrintSettingsStringPrintTopMargin = "PrintTopMargin";
inline constexpr const char* ZDElementSetPrintSettingsStringPrintLeftMargin = "PrintLeftMargin";
inline constexpr const char* ZDElementSetPrintSettingsStringImageScaleValue = "ImageScaleValue";
inline constexpr const char* ZDElementSetPrintSettingsStringPrintAutoCutLast = "PrintAutoCutLast";
inline constexpr const char* ZDElementSetPrintSettingsStringPrintAutoCutEvery = "PrintAutoCutEvery";
inline constexpr const char* ZDElementSetPrintSettingsStringPrintAutoCutEveryCyclePerPage =
    "PrintAutoCutEveryCyclePerPage";
inline constexpr const char* ZDElementSetPrintSettingsStringPrintAutoCutDisableForSpecialTape =
    "PrintAutoCutDisableForSpecialTape";
inline constexpr const char* ZDElementSetPrintSettingsStringPrintAutoHalfCut = "PrintAutoHalfCut";
inline constexpr const char* ZDElementSetPrintSettingsStringPrintQuality = "PrintQuality";
inline constexpr const char* ZDElementSetPrintSettingsStringPrintCopies = "PrintCopies";
inline constexpr const char* ZDElementSetPrintSettingsStringPrintBidirectionalCommunication =
    "PrintBidirectionalCommunication";
inline constexpr const char* ZDElementSetPrintSettingsStringImageTrimBlankDataFromTail =
    "ImageTrimBlankDataFromTail";
inline constexpr const char* ZDElementSetPrintSettingsStringPrintPolicyOfProcessingPrintData =
    "PrintPolicyOfProcessingPrintData";
inline constexpr const char* ZDElementSetPrintSettingsStringPrintCollate = "PrintCollate";
inline constexpr const char* ZDElementSetPrintSettingsString_Undefined = "_Undefined";
// Numbers which setting is meant, not its value. ZDElementSetPrintSettingsNumberMediaSize is 0,
// whereas a particular size such as L62mm has the number 10 in MediaSize.
enum ZDElementSetPrintSettingsNumber : std::uint64_t {
    ZDElementSetPrintSettingsNumberMediaSize = 0,
    ZDElementSetPrintSettingsNumberImageOrientation = 1,
    ZDElementSetPrintSettingsNumberPrintScalingMode = 2,
    ZDElementSetPrintSettingsNumberImageHalftone = 3,
    ZDElementSetPrintSettingsNumberPrintHorizontalAlign = 4,
    ZDElementSetPrintSettingsNumberPrintVerticalAlign = 5,
    ZDElementSetPrintSettingsNumberPrintTopMargin = 6,
    ZDElementSetPrintSettingsNumberPrintLeftMargin = 7,
    ZDElementSetPrintSettingsNumberImageScaleValue = 8,
    ZDElementSetPrintSettingsNumberPrintAutoCutLast = 9,
    ZDElementSetPrintSettingsNumberPrintAutoCutEvery = 10,
    ZDElementSetPrintSettingsNumberPrintAutoCutEveryCyclePerPage = 11,
    ZDElementSetPrintSettingsNumberPrintAutoCutDisableForSpecialTape = 12,
    ZDElementSetPrintSettingsNumberPrintAutoHalfCut = 13,
    ZDElementSetPrintSettingsNumberPrintQuality = 14,
    ZDElementSetPrintSettingsNumberPrintCopies = 15,
    ZDElementSetPrintSettingsNumberPrintBidirectionalCommunication = 16,
    ZDElementSetPrintSettingsNumberImageTrimBlankDataFromTail = 17,
    ZDElementSetPrintSettingsNumberPrintPolicyOfProcessingPrintData = 18,
    ZDElementSetPrintSettingsNumberPrintCollate = 19,
    ZDElementSetPrintSettingsNumber_Undefined = 20,
};
namespace zd::element::detail {
// Each of the twenty names equals one of this header's key constants. A key can thus be converted
// here to find out which setting it denotes: "PrintQuality" gives 14. A renamed key has to be
// changed in this table too, or it would give 20.
inline constexpr Table<20> kSetPrintSettings{{"MediaSize",
                                              "ImageOrientation",
                                              "PrintScalingMode",
                                              "ImageHalftone",
                                              "PrintHorizontalAlign",
                                              "PrintVerticalAlign",
                                              "PrintTopMargin",
                                              "PrintLeftMargin",
                                              "ImageScaleValue",
                                              "PrintAutoCutLast",
                                              "PrintAutoCutEvery",
                                              "PrintAutoCutEveryCyclePerPage",
                                              "PrintAutoCutDisableForSpecialTape",
                                              "PrintAutoHalfCut",
                                              "PrintQuality",
                                              "PrintCopies",
                                              "PrintBidirectionalCommunication",
                                              "ImageTrimBlankDataFromTail",
                                              "PrintPolicyOfProcessingPrintData",
                                              "PrintCollate",
                                              "_Undefined"}};
}
// First step when a setting arrives as a pair of texts: convert the key here, then convert the
// value with the class of that category. Settings without an element class have no names for their
// values in this header.
class ZDElementSetPrintSettings {
public:
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kSetPrintSettings.toString(number));
    }
    // Names of categories that are not print settings, such as "ModelName" or "MediaCategory",
    // give 20 like any unknown text.
    static std::uint64_t convertToNumber(const std::optional<std::string>& text) {
        return text ? zd::element::detail::kSetPrintSettings.toNumber(*text) : 20;
    }
};
namespace zd::element_set {
// Lives in element_set, apart from the value types in zd::element. PrintSettings::MediaSize is an
// enum member and zd::element::MediaSize a struct, so write the namespace out where both are used.
struct PrintSettings {
    enum Number : std::uint32_t {
        MediaSize = 0,
        ImageOrientation = 1,
        PrintScalingMode = 2,
        ImageHalftone = 3,
        PrintHorizontalAlign = 4,
        PrintVerticalAlign = 5,
        PrintTopMargin = 6,
        PrintLeftMargin = 7,
        ImageScaleValue = 8,
        PrintAutoCutLast = 9,
        PrintAutoCutEvery = 10,
        PrintAutoCutEveryCyclePerPage = 11,
        PrintAutoCutDisableForSpecialTape = 12,
        PrintAutoHalfCut = 13,
        PrintQuality = 14,
        PrintCopies = 15,
        PrintBidirectionalCommunication = 16,
        ImageTrimBlankDataFromTail = 17,
        PrintPolicyOfProcessingPrintData = 18,
        PrintCollate = 19,
        _Undefined = 20,
    };
    // Example: "PrintCopies" is found at 15 and becomes PrintCopies, while "Copies" is found
    // nowhere and becomes _Undefined, 20.
    static Number convertToNumber(const char* text) {
        return static_cast<Number>(text ? zd::element::detail::kSetPrintSettings.toNumber(text) : 20);
    }
    // Gives the text back under which a setting is keyed: 18 returns
    // "PrintPolicyOfProcessingPrintData", the same text as the key constant of that category.
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kSetPrintSettings.toString(number));
    }
};
}  // namespace zd::element_set

// ModelMajor
inline constexpr const char* ZDElementModelMajorKey = "ModelMajor";
// Only the two letters are compared, not the start of a longer text. "HV-2100" gives 6 here; it is
// a name from the ModelName table.
inline constexpr const char* ZDElementModelMajorStringHV = "HV";
inline constexpr const char* ZDElementModelMajorStringNX = "NX";
inline constexpr const char* ZDElementModelMajorStringUV = "UV";
inline constexpr const char* ZDElementModelMajorStringMZ = "MZ";
inline constexpr const char* ZDElementModelMajorStringJW = "JW";
inline constexpr const char* ZDElementModelMajorStringYR = "YR";
inline constexpr const char* ZDElementModelMajorString_Undefined = "_Undefined";
// The order differs from that of ModelName, where the first entry starts with NX. Here HV is 0 and
// NX is 1, so a number from one list must not be used in the other.
enum ZDElementModelMajorNumber : std::uint64_t {
    ZDElementModelMajorNumberHV = 0,
    ZDElementModelMajorNumberNX = 1,
    ZDElementModelMajorNumberUV = 2,
    ZDElementModelMajorNumberMZ = 3,
    ZDElementModelMajorNumberJW = 4,
    ZDElementModelMajorNumberYR = 5,
    ZDElementModelMajorNumber_Undefined = 6,
};
namespace zd::element::detail {
inline constexpr Table<6> kModelMajor{{"HV", "NX", "UV", "MZ", "JW", "YR", "_Undefined"}};
}
// Does not derive its value from a model name. A caller holding "HV-2120NWB" has to cut off the
// part before the hyphen itself before converting it here.
class ZDElementModelMajor {
public:
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kModelMajor.toString(number));
    }
    static std::uint64_t convertToNumber(const std::optional<std::string>& text) {
        return text ? zd::element::detail::kModelMajor.toNumber(*text) : 6;
    }
};
namespace zd::element {
// A zeroed Number means HV, so begin with _Undefined where the value is still to be found out.
struct ModelMajor {
    enum Number : std::uint32_t {
        HV = 0,
        NX = 1,
        UV = 2,
        MZ = 3,
        JW = 4,
        YR = 5,
        _Undefined = 6,
    };
    // Lower case is not accepted: "nx" gives _Undefined, 6, while "NX" gives 1.
    static Number convertToNumber(const char* text) {
        return static_cast<Number>(text ? zd::element::detail::kModelMajor.toNumber(text) : 6);
    }
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kModelMajor.toString(number));
    }
};
}  // namespace zd::element

// ModelName
inline constexpr const char* ZDElementModelNameKey = "ModelName";
// The text has a hyphen where the identifier has an underscore, because a C++ name cannot contain
// a hyphen. "NX-R230BT" gives 0, but "NX_R230BT" gives 3.
inline constexpr const char* ZDElementModelNameStringNX_R230BT = "NX-R230BT";
inline constexpr const char* ZDElementModelNameStringHV_2100 = "HV-2100";
inline constexpr const char* ZDElementModelNameStringHV_2120NWB = "HV-2120NWB";
inline constexpr const char* ZDElementModelNameString_Undefined = "_Undefined";
enum ZDElementModelNameNumber : std::uint64_t {
    ZDElementModelNameNumberNX_R230BT = 0,
    ZDElementModelNameNumberHV_2100 = 1,
    ZDElementModelNameNumberHV_2120NWB = 2,
    ZDElementModelNameNumber_Undefined = 3,
};
namespace zd::element::detail {
// Written with hyphens, like the constants above. A text built from an enum member's name would
// not be found, so take it from convertToString.
inline constexpr Table<3> kModelName{{"NX-R230BT", "HV-2100", "HV-2120NWB", "_Undefined"}};
}
// Knows exactly the three listed models. Another model gives 3 even if its name begins like a
// known one, as "HV-2100X" would.
class ZDElementModelName {
public:
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kModelName.toString(number));
    }
    // The full name is needed: "HV-2100" gives 1, while "2100" and "HV" both give 3.
    static std::uint64_t convertToNumber(const std::optional<std::string>& text) {
        return text ? zd::element::detail::kModelName.toNumber(*text) : 3;
    }
};
namespace zd::element {
// To support a further model, add it here, in the public enum, in the table with its size, and in
// both undefined literals; the text constant above completes the set.
struct ModelName {
    enum Number : std::uint32_t {
        NX_R230BT = 0,
        HV_2100 = 1,
        HV_2120NWB = 2,
        _Undefined = 3,
    };
    static Number convertToNumber(const char* text) {
        return static_cast<Number>(text ? zd::element::detail::kModelName.toNumber(text) : 3);
    }
    // Returns the hyphenated form, so HV_2120NWB, number 2, comes out as "HV-2120NWB".
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kModelName.toString(number));
    }
};
}  // namespace zd::element

// ModelInterface
inline constexpr const char* ZDElementModelInterfaceKey = "ModelInterface";
// "USB" is compared in upper case, "Network" and "Bluetooth" with a capital first letter only, so
// converting the input to one case would break at least one of them.
inline constexpr const char* ZDElementModelInterfaceStringUSB = "USB";
inline constexpr const char* ZDElementModelInterfaceStringNetwork = "Network";
inline constexpr const char* ZDElementModelInterfaceStringBluetooth = "Bluetooth";
inline constexpr const char* ZDElementModelInterfaceString_Undefined = "_Undefined";
// Each number names a single interface. A model with more than one would need several values, as 1
// and 2 cannot be added: the sum 3 is _Undefined.
enum ZDElementModelInterfaceNumber : std::uint64_t {
    ZDElementModelInterfaceNumberUSB = 0,
    ZDElementModelInterfaceNumberNetwork = 1,
    ZDElementModelInterfaceNumberBluetooth = 2,
    ZDElementModelInterfaceNumber_Undefined = 3,
};
namespace zd::element::detail {
inline constexpr Table<3> kModelInterface{{"USB", "Network", "Bluetooth", "_Undefined"}};
}
// Converts the name of an interface and does not look at the model. Nothing here ties "NX-R230BT"
// to "Bluetooth".
class ZDElementModelInterface {
public:
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kModelInterface.toString(number));
    }
    static std::uint64_t convertToNumber(const std::optional<std::string>& text) {
        return text ? zd::element::detail::kModelInterface.toNumber(*text) : 3;
    }
};
namespace zd::element {
// USB is 0, so a field that was merely zeroed claims USB. Setting it to _Undefined avoids that.
struct ModelInterface {
    enum Number : std::uint32_t {
        USB = 0,
        Network = 1,
        Bluetooth = 2,
        _Undefined = 3,
    };
    // Unknown texts such as "WiFi" give _Undefined, not Network; the method does not look for
    // similar names.
    static Number convertToNumber(const char* text) {
        return static_cast<Number>(text ? zd::element::detail::kModelInterface.toNumber(text) : 3);
    }
    static std::string convertToString(std::uint64_t number) {
        return std::string(zd::element::detail::kModelInterface.toString(number));
    }
};
}  // namespace zd::element

// ModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalse
inline constexpr const char* ZDElementModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalseKey =
    "ModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalse";
// The two value names are equally long and differ only in the middle, EveryTrue against LastFalse.
// Use the constants instead of typing the text, as one wrong letter gives 2.
inline constexpr const char*
    ZDElementModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalseStringPrioritizeAutoCutEveryTrueWhenEveryTrueLastFalse =
        "PrioritizeAutoCutEveryTrueWhenEveryTrueLastFalse";
inline constexpr const char*
    ZDElementModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalseStringPrioritizeAutoCutLastFalseWhenEveryTrueLastFalse =
        "PrioritizeAutoCutLastFalseWhenEveryTrueLastFalse";
inline constexpr const char*
    ZDElementModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalseString_Undefined = "_Undefined";
// The numbers pick one of two named rules and are not the values of the two cut settings. 0 is the
// name with EveryTrue in it, not "false".
enum ZDElementModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalseNumber : std::uint64_t {
    ZDElementModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalseNumberPrioritizeAutoCutEveryTrueWhenEveryTrueLastFalse =
        0,
    ZDElementModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalseNumberPrioritizeAutoCutLastFalseWhenEveryTrueLastFalse =
        1,
    ZDElementModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalseNumber_Undefined = 2,
};
namespace zd::element::detail {
// The first text has to stay the one with EveryTrue and the second the one with LastFalse. Swapped
// entries would still compile, but each name would then convert to the opposite rule.
inline constexpr Table<2> kModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalse{
    {"PrioritizeAutoCutEveryTrueWhenEveryTrueLastFalse", "PrioritizeAutoCutLastFalseWhenEveryTrueLastFalse",
     "_Undefined"}};
}
// Unlike the cut settings themselves, this category is not in kSetPrintSettings, so its key gives
// 20 there.
class ZDElementModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalse {
public:
    static std::string convertToString(std::uint64_t number) {
        return std::string(
            zd::element::detail::kModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalse.toString(
                number));
    }
    // A result of 2 selects neither rule, so a caller has to handle it before choosing between the
    // two.
    static std::uint64_t convertToNumber(const std::optional<std::string>& text) {
        return text ? zd::element::detail::kModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalse
                          .toNumber(*text)
                    : 2;
    }
};
namespace zd::element {
// Works like the other inner types; the long name keeps it apart from the settings
// PrintAutoCutEvery and PrintAutoCutLast that its values mention.
struct ModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalse {
    enum Number : std::uint32_t {
        PrioritizeAutoCutEveryTrueWhenEveryTrueLastFalse = 0,
        PrioritizeAutoCutLastFalseWhenEveryTrueLastFalse = 1,
        _Undefined = 2,
    };
    // Null and unknown texts give _Undefined, 2, so neither rule is picked by accident.
    static Number convertToNumber(const char* text) {
        return static_cast<Number>(
            text ? zd::element::detail::kModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalse.toNumber(
                       text)
                 : 2);
    }
    // 0 and 1 return the full value name, without the category name in front; any larger number
    // returns "_Undefined".
    static std::string convertToString(std::uint64_t number) {
        return std::string(
            zd::element::detail::kModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalse.toString(
                number));
    }
};
}  // namespace zd::element

// Keys of the numeric and boolean print settings that have no element class.
inline constexpr const char* ZDElementImageScaleValueKey = "ImageScaleValue";
// These keys have no table of their own, but each is a name in kSetPrintSettings: this one gives
// 17 there. With the keys of ImageHalftone, ImageOrientation, MediaSize, PrintQuality and
// PrintPolicyOfProcessingPrintData they make up its twenty names.
inline constexpr const char* ZDElementImageTrimBlankDataFromTailKey = "ImageTrimBlankDataFromTail";
// The order of this list has no meaning. The numbers come from kSetPrintSettings, where this key
// is 2 although it stands after one that is 17.
inline constexpr const char* ZDElementPrintScalingModeKey = "PrintScalingMode";
inline constexpr const char* ZDElementPrintHorizontalAlignKey = "PrintHorizontalAlign";
inline constexpr const char* ZDElementPrintVerticalAlignKey = "PrintVerticalAlign";
inline constexpr const char* ZDElementPrintTopMarginKey = "PrintTopMargin";
inline constexpr const char* ZDElementPrintLeftMarginKey = "PrintLeftMargin";
inline constexpr const char* ZDElementPrintAutoCutLastKey = "PrintAutoCutLast";
inline constexpr const char* ZDElementPrintAutoCutEveryKey = "PrintAutoCutEvery";
// Begins with the whole text of the key above, so compare complete keys. "PrintAutoCutEvery" is
// setting 10 and this one is setting 11.
inline constexpr const char* ZDElementPrintAutoCutEveryCyclePerPageKey = "PrintAutoCutEveryCyclePerPage";
inline constexpr const char* ZDElementPrintAutoCutDisableForSpecialTapeKey =
    "PrintAutoCutDisableForSpecialTape";
inline constexpr const char* ZDElementPrintAutoHalfCutKey = "PrintAutoHalfCut";
// Holds the same text as ZDElementSetPrintSettingsStringPrintCopies. Both constants and the table
// entry at 15 need the same change if it is ever renamed.
inline constexpr const char* ZDElementPrintCopiesKey = "PrintCopies";
inline constexpr const char* ZDElementPrintBidirectionalCommunicationKey = "PrintBidirectionalCommunication";
// Has the highest real setting number, 19, directly below the undefined value 20.
inline constexpr const char* ZDElementPrintCollateKey = "PrintCollate";
