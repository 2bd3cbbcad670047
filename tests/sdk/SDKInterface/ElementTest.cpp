/*
 * Pins the name and number tables of the ZDElement classes and the pairings of the SDK's
 * translation maps, so that a renamed, moved or added entry makes a test fail. One test samples
 * single conversions and unusual inputs. The next passes a handwritten name array per class to
 * checkTable, which runs it through convertToString and convertToNumber, and then compares the
 * string constants one by one. The last hands map after map to pairsNumberForNumber together with
 * the expected number of pairs. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "SDKInterface/QSIDeviceSearcher.h"
#include "SDKInterface/QSIInquireDeviceInfoJob.h"
#include "SDKInterface/QSIInquireDeviceInfoJobGenerator.h"
#include "SDKInterface/QSIPage.h"
#include "SDKInterface/QSIPageGenerator.h"
#include "SDKInterface/QSIPrintJob.h"
#include "SDKInterface/ZDElement.h"

// Uses literal numbers on purpose: a table whose entries had moved would still convert there and
// back without loss, and just a fixed number such as 36 or 31 shows the shift.
TEST(Element, NamesAndNumbersRoundTrip) {
    EXPECT_EQ(ZDElementMediaSize::convertToString(0), "L3_5mm");
    // The media size table has 36 real names, numbered 0 to 35. So 36 is the number of
    // "_Undefined" itself, 37 is the first number past the table, and ~0ull is the largest 64-bit
    // value, which would expose an index computed without a range check.
    for (std::uint64_t n : {36ull, 37ull, ~0ull})
        EXPECT_EQ(ZDElementMediaSize::convertToString(n), "_Undefined");
    EXPECT_EQ(ZDElementMediaSize::convertToNumber("L3_5mm"), 0u);
    // "_Undefined" is an ordinary entry and finds its own number, 36. "l3_5mm" differs from entry
    // 0 just in the case of its first letter and must miss, so the lookup is case-sensitive. The
    // text is streamed into the message because the three inputs share one expectation.
    for (const char* t : {"_Undefined", "l3_5mm", ""})
        EXPECT_EQ(ZDElementMediaSize::convertToNumber(t), 36u) << t;
    // The argument may be an absent optional, which gives the same number as an unknown name, so a
    // caller can pass on a missing setting without testing for it first.
    EXPECT_EQ(ZDElementMediaSize::convertToNumber(std::nullopt), 36u);
    EXPECT_EQ(ZDElementModelName::convertToNumber("HV-2100"), 1u);
    EXPECT_EQ(ZDElementModelMajor::convertToString(1), "NX");
    // The same text has a different number in each of the two colour classes: "FabricBlue" is 31
    // among the background colours and 7 among the text colours. A number therefore means
    // something only together with the class that produced it.
    EXPECT_EQ(ZDElementMediaBackgroundColor::convertToNumber("FabricBlue"), 31u);
    EXPECT_EQ(ZDElementMediaTextColor::convertToNumber("FabricBlue"), 7u);
    // "PrintSettings" is the key of this class and not one of its 20 entries, so looking it up
    // gives 20, the number of "_Undefined".
    EXPECT_EQ(ZDElementSetPrintSettings::convertToNumber("PrintSettings"), 20u);
    EXPECT_STREQ(ZDElementSetPrintSettingsKey, "PrintSettings");
    // A hyphen cannot stand in a C++ identifier, so the constant is spelled with an underscore
    // while its text keeps the hyphen. Code that builds the text from the identifier would get a
    // different string.
    EXPECT_STREQ(ZDElementModelNameStringNX_R230BT, "NX-R230BT");
    // The "Key" at the end belongs to the entry named "CancelKey". It does not mark a class key,
    // as it does in ZDElementDeviceStatusDetailKey.
    EXPECT_STREQ(ZDElementDeviceStatusDetailStringCancelKey, "CancelKey");
    // The zd::element names offer the same conversion with numbers as members of the class.
    // "L62mm" is the eleventh size, number 10.
    EXPECT_EQ(zd::element::MediaSize::convertToNumber("L62mm"), zd::element::MediaSize::L62mm);
    // A null argument is accepted and ends at _Undefined, like the absent optional above.
    EXPECT_EQ(zd::element::ModelInterface::convertToNumber(nullptr), zd::element::ModelInterface::_Undefined);
    // Goes from number to name and back without listing any names. Two entries with the same text
    // would fail here, because a text can come back as one number only. The loop ends before
    // _Undefined, so it covers the real colours.
    for (std::uint64_t n = 0; n < ZDElementMediaBackgroundColorNumber_Undefined; ++n)
        EXPECT_EQ(
            ZDElementMediaBackgroundColor::convertToNumber(ZDElementMediaBackgroundColor::convertToString(n)),
            n);
}

namespace {
// Checks one class against the complete list of its names, where the position in the array is the
// expected number. Element must be named by the caller, while N is deduced from the array. That
// works because names is taken by reference; as a plain pointer it would lose its length. The
// expectations do not stop at the first failure, so one run shows the mismatches of a whole table.
template <class Element, std::size_t N>
void checkTable(const char* key, const char* keyText, const char* (&names)[N]) {
    // Compares characters and not addresses; EXPECT_EQ on two const char* would compare the
    // pointers.
    EXPECT_STREQ(key, keyText);
    // The last array entry is taken as the fallback. With the four halftone names N is 4 and
    // undefined is 3.
    const std::uint64_t undefined = N - 1;
    // Runs up to N and not up to undefined, so "_Undefined" itself must also convert in both
    // directions.
    for (std::uint64_t n = 0; n < N; ++n) {
        // An entry inserted into the class table shows up here: the names behind it move up by one
        // and no longer match their array positions. One added just before "_Undefined" is noticed
        // too, since it takes the number at which this array expects "_Undefined".
        EXPECT_EQ(Element::convertToString(n), names[n]) << keyText << " " << n;
        // The reverse direction also rules out duplicates: if two positions held the same text,
        // the lookup could give the right number for just one of them.
        EXPECT_EQ(Element::convertToNumber(std::string(names[n])), n) << keyText << " " << names[n];
    }
    // Checks the caller's array and not the class. If "_Undefined" were left out at the end,
    // undefined would be the number of a real name and the two checks below would expect the wrong
    // thing.
    EXPECT_EQ(std::string(names[undefined]), "_Undefined") << keyText;
    // The first number past the table must fall back to the name. For the media sizes, with N at
    // 37, this asks for number 37.
    EXPECT_EQ(Element::convertToString(undefined + 1), "_Undefined") << keyText;
    // Stands for any unknown text, so "Nothing" must not become an entry of a table checked here.
    EXPECT_EQ(Element::convertToNumber(std::string("Nothing")), undefined) << keyText;
}
}  // namespace

// Each block in braces has its own names array, so the blocks are independent and can be moved or
// extended singly. A new entry in a class needs two changes here: its name at the right position
// in the array, and a line for its string constant.
TEST(Element, EveryClassNamesItsWholeTable) {
    {
        // The order is the numbering: Binary is 0, Dither 1, ErrorDiffusion 2 and _Undefined 3.
        // Sorting or regrouping the names would change the expected numbers.
        const char* names[] = {"Binary", "Dither", "ErrorDiffusion", "_Undefined"};
        checkTable<ZDElementImageHalftone>(ZDElementImageHalftoneKey, "ImageHalftone", names);
        // checkTable does not look at the string constants, so they are compared separately. Their
        // identifiers are built from the class name, "String" and the entry, which makes it easy
        // to see whether a line is missing.
        EXPECT_STREQ(ZDElementImageHalftoneStringBinary, "Binary");
        EXPECT_STREQ(ZDElementImageHalftoneStringDither, "Dither");
        EXPECT_STREQ(ZDElementImageHalftoneStringErrorDiffusion, "ErrorDiffusion");
        EXPECT_STREQ(ZDElementImageHalftoneString_Undefined, "_Undefined");
    }
    {
        // Portrait is 0 and Landscape is 1, which leaves 2 for _Undefined, so checkTable uses 3 as
        // the number past the end.
        const char* names[] = {"Portrait", "Landscape", "_Undefined"};
        checkTable<ZDElementImageOrientation>(ZDElementImageOrientationKey, "ImageOrientation", names);
        EXPECT_STREQ(ZDElementImageOrientationStringPortrait, "Portrait");
        EXPECT_STREQ(ZDElementImageOrientationStringLandscape, "Landscape");
        EXPECT_STREQ(ZDElementImageOrientationString_Undefined, "_Undefined");
    }
    {
        // Normal is 0, so a status category that has merely been zero-initialized reads as
        // "Normal" and not as "_Undefined", whose number is 3.
        const char* names[] = {"Normal", "Warning", "Error", "_Undefined"};
        checkTable<ZDElementDeviceStatusCategory>(ZDElementDeviceStatusCategoryKey, "DeviceStatusCategory",
                                                  names);
        EXPECT_STREQ(ZDElementDeviceStatusCategoryStringNormal, "Normal");
        EXPECT_STREQ(ZDElementDeviceStatusCategoryStringWarning, "Warning");
        EXPECT_STREQ(ZDElementDeviceStatusCategoryStringError, "Error");
        EXPECT_STREQ(ZDElementDeviceStatusCategoryString_Undefined, "_Undefined");
    }
    {
        // Seventeen entries, so _Undefined is 16. Temp holds number 0 and moves NoMedia to 1;
        // removing it would renumber the details that follow.
        const char* names[] = {"Temp",
                               "NoMedia",
                               "EndOfMedia",
                               "CutterJam",
                               "PrinterInUse",
                               "PrinterTurnedOff",
                               "HighVoltageAdapter",
                               "FanMotorError",
                               "ReplaceMedia",
                               "ExpansionBufferFull",
                               "CommunicationError",
                               "CommunicatonBufferFull",
                               "CoverOpen",
                               "CancelKey",
                               "MediaCannotBeFed",
                               "SystemError",
                               "_Undefined"};
        checkTable<ZDElementDeviceStatusDetail>(ZDElementDeviceStatusDetailKey, "DeviceStatusDetail", names);
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringTemp, "Temp");
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringNoMedia, "NoMedia");
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringEndOfMedia, "EndOfMedia");
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringCutterJam, "CutterJam");
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringPrinterInUse, "PrinterInUse");
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringPrinterTurnedOff, "PrinterTurnedOff");
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringHighVoltageAdapter, "HighVoltageAdapter");
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringFanMotorError, "FanMotorError");
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringReplaceMedia, "ReplaceMedia");
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringExpansionBufferFull, "ExpansionBufferFull");
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringCommunicationError, "CommunicationError");
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringCommunicatonBufferFull, "CommunicatonBufferFull");
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringCoverOpen, "CoverOpen");
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringCancelKey, "CancelKey");
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringMediaCannotBeFed, "MediaCannotBeFed");
        EXPECT_STREQ(ZDElementDeviceStatusDetailStringSystemError, "SystemError");
        EXPECT_STREQ(ZDElementDeviceStatusDetailString_Undefined, "_Undefined");
    }
    {
        // The array reads row by row: the second row starts at 3 with "Role", and _Undefined is 6.
        // "NoMedia" is 0 here but 1 among the status details, so the two numbers must not be
        // exchanged. The names are matched letter by letter and have to stay spelled as the class
        // has them.
        const char* names[] = {"NoMedia",   "ContinuousLenghtTape", "DieCutLabels",
                               "Role",      "BackgroundColor",      "TextColor",
                               "_Undefined"};
        checkTable<ZDElementMediaCategory>(ZDElementMediaCategoryKey, "MediaCategory", names);
        EXPECT_STREQ(ZDElementMediaCategoryStringNoMedia, "NoMedia");
        EXPECT_STREQ(ZDElementMediaCategoryStringContinuousLenghtTape, "ContinuousLenghtTape");
        EXPECT_STREQ(ZDElementMediaCategoryStringDieCutLabels, "DieCutLabels");
        EXPECT_STREQ(ZDElementMediaCategoryStringRole, "Role");
        EXPECT_STREQ(ZDElementMediaCategoryStringBackgroundColor, "BackgroundColor");
        EXPECT_STREQ(ZDElementMediaCategoryStringTextColor, "TextColor");
        EXPECT_STREQ(ZDElementMediaCategoryString_Undefined, "_Undefined");
    }
    {
        // Five names stand in each full row, so a number is five times the row plus the column,
        // both counted from 0. "L62mmx100mm" is in row 4, column 4, which gives 24. "HS5_8mm" is
        // in row 6, column 1, which gives 31. The last row holds 35 and the _Undefined of 36. Keep
        // the row length when editing, or this way of counting is lost.
        const char* names[] = {"L3_5mm",      "L6mm",         "L9mm",         "L12mm",      "L18mm",
                               "L24mm",       "L29mm",        "L38mm",        "L50mm",      "L54mm",
                               "L62mm",       "L102mm",       "L103mm",       "L17mmx54mm", "L17mmx87mm",
                               "L23mmx23mm",  "L29mmx42mm",   "L29mmx90mm",   "L38mmx90mm", "L39mmx48mm",
                               "L52mmx29mm",  "L54mmx29mm",   "L60mmx86mm",   "L62mmx29mm", "L62mmx100mm",
                               "L102mmx51mm", "L102mmx152mm", "L103mmx164mm", "L12mmDia",   "L24mmDia",
                               "L58mmDia",    "HS5_8mm",      "HS8_8mm",      "HS11_7mm",   "HS17_7mm",
                               "HS23_6mm",    "_Undefined"};
        checkTable<ZDElementMediaSize>(ZDElementMediaSizeKey, "MediaSize", names);
        // Here the underscore is part of the text as well as of the identifier, unlike in the
        // model names, where the text has a hyphen in its place.
        EXPECT_STREQ(ZDElementMediaSizeStringL3_5mm, "L3_5mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL6mm, "L6mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL9mm, "L9mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL12mm, "L12mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL18mm, "L18mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL24mm, "L24mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL29mm, "L29mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL38mm, "L38mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL50mm, "L50mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL54mm, "L54mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL62mm, "L62mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL102mm, "L102mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL103mm, "L103mm");
        // Sizes with two measures share their beginning with shorter names or with each other, as
        // "L62mm" does with "L62mmx29mm" and "L62mmx100mm". The lookup must therefore match the
        // whole text: these three are 10, 23 and 24.
        EXPECT_STREQ(ZDElementMediaSizeStringL17mmx54mm, "L17mmx54mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL17mmx87mm, "L17mmx87mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL23mmx23mm, "L23mmx23mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL29mmx42mm, "L29mmx42mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL29mmx90mm, "L29mmx90mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL38mmx90mm, "L38mmx90mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL39mmx48mm, "L39mmx48mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL52mmx29mm, "L52mmx29mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL54mmx29mm, "L54mmx29mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL60mmx86mm, "L60mmx86mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL62mmx29mm, "L62mmx29mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL62mmx100mm, "L62mmx100mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL102mmx51mm, "L102mmx51mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL102mmx152mm, "L102mmx152mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL103mmx164mm, "L103mmx164mm");
        EXPECT_STREQ(ZDElementMediaSizeStringL12mmDia, "L12mmDia");
        EXPECT_STREQ(ZDElementMediaSizeStringL24mmDia, "L24mmDia");
        EXPECT_STREQ(ZDElementMediaSizeStringL58mmDia, "L58mmDia");
        EXPECT_STREQ(ZDElementMediaSizeStringHS5_8mm, "HS5_8mm");
        EXPECT_STREQ(ZDElementMediaSizeStringHS8_8mm, "HS8_8mm");
        EXPECT_STREQ(ZDElementMediaSizeStringHS11_7mm, "HS11_7mm");
        EXPECT_STREQ(ZDElementMediaSizeStringHS17_7mm, "HS17_7mm");
        EXPECT_STREQ(ZDElementMediaSizeStringHS23_6mm, "HS23_6mm");
        EXPECT_STREQ(ZDElementMediaSizeString_Undefined, "_Undefined");
    }
    {
        // Four names to a row, with _Undefined at 11. The first three agree in number with the
        // background colours, but the fourth does not: "Red" is 3 here and 4 there, because that
        // table has "Clear" in between. Agreement at the start is no reason to use one class for
        // the other.
        const char* names[] = {"Standard",      "White",        "Others",       "Red",
                               "Blue",          "Black",        "Gold",         "FabricBlue",
                               "CleaningBlack", "StencilBlack", "Incompatible", "_Undefined"};
        checkTable<ZDElementMediaTextColor>(ZDElementMediaTextColorKey, "MediaTextColor", names);
        EXPECT_STREQ(ZDElementMediaTextColorStringStandard, "Standard");
        EXPECT_STREQ(ZDElementMediaTextColorStringWhite, "White");
        EXPECT_STREQ(ZDElementMediaTextColorStringOthers, "Others");
        EXPECT_STREQ(ZDElementMediaTextColorStringRed, "Red");
        EXPECT_STREQ(ZDElementMediaTextColorStringBlue, "Blue");
        EXPECT_STREQ(ZDElementMediaTextColorStringBlack, "Black");
        EXPECT_STREQ(ZDElementMediaTextColorStringGold, "Gold");
        EXPECT_STREQ(ZDElementMediaTextColorStringFabricBlue, "FabricBlue");
        EXPECT_STREQ(ZDElementMediaTextColorStringCleaningBlack, "CleaningBlack");
        EXPECT_STREQ(ZDElementMediaTextColorStringStencilBlack, "StencilBlack");
        EXPECT_STREQ(ZDElementMediaTextColorStringIncompatible, "Incompatible");
        EXPECT_STREQ(ZDElementMediaTextColorString_Undefined, "_Undefined");
    }
    {
        // Forty entries with _Undefined at 39. Some reference points for counting: "Black" is 8,
        // "PremiumGold" 10, "PastelPurple" 19, "FabricBlue" 31 and "Incompatible" 38.
        const char* names[] = {"Standard",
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
                               "_Undefined"};
        // "FabricBlue" at 31 ties this array to the literal number in the first test, so a change
        // of order has to be made in both places.
        checkTable<ZDElementMediaBackgroundColor>(ZDElementMediaBackgroundColorKey, "MediaBackgroundColor",
                                                  names);
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringStandard, "Standard");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringWhite, "White");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringOthers, "Others");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringClear, "Clear");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringRed, "Red");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringBlue, "Blue");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringYellow, "Yellow");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringGreen, "Green");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringBlack, "Black");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringClearWithWhiteInk, "ClearWithWhiteInk");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringPremiumGold, "PremiumGold");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringPremiumSilver, "PremiumSilver");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringPremiumOthers, "PremiumOthers");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringMaskingOthers, "MaskingOthers");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringMatteWhite, "MatteWhite");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringMatteClear, "MatteClear");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringMatteSilver, "MatteSilver");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringSatinGold, "SatinGold");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringSatinSilver, "SatinSilver");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringPastelPurple, "PastelPurple");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringBlueWithWhiteInk, "BlueWithWhiteInk");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringRedWithWhiteInk, "RedWithWhiteInk");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringFluorescentOrange, "FluorescentOrange");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringFluorescentYellow, "FluorescentYellow");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringBerryPink, "BerryPink");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringLightGray, "LightGray");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringLimeGreen, "LimeGreen");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringSatinNavyBlue, "SatinNavyBlue");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringSatinWineRed, "SatinWineRed");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringFabricYellow, "FabricYellow");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringFabricPink, "FabricPink");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringFabricBlue, "FabricBlue");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringTubeWhite, "TubeWhite");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringSelfLaminatedWhite, "SelfLaminatedWhite");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringFlexibleWhite, "FlexibleWhite");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringFlexibleYellow, "FlexibleYellow");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringCleaningWhite, "CleaningWhite");
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringStencilWhite, "StencilWhite");
        // "Incompatible" is a real entry, number 38, and is distinct from "_Undefined", the answer
        // for an unknown number or text. Code that tests for one does not catch the other.
        EXPECT_STREQ(ZDElementMediaBackgroundColorStringIncompatible, "Incompatible");
        EXPECT_STREQ(ZDElementMediaBackgroundColorString_Undefined, "_Undefined");
    }
    {
        // The numbers do not rise with the resolution alone: both normal resolutions come at 1 and
        // 2, with the double speed second, and the two high resolutions follow at 3 and 4.
        // Comparing two of these numbers by size therefore says nothing about speed.
        const char* names[] = {
            "LowResolutionHighSpeed", "NormalResolutionNormalSpeed",        "NormalResolutionDoubleSpeed",
            "HighResolutionLowSpeed", "HighResolutionUsingHRImageLowSpeed", "_Undefined"};
        checkTable<ZDElementPrintQuality>(ZDElementPrintQualityKey, "PrintQuality", names);
        EXPECT_STREQ(ZDElementPrintQualityStringLowResolutionHighSpeed, "LowResolutionHighSpeed");
        EXPECT_STREQ(ZDElementPrintQualityStringNormalResolutionNormalSpeed, "NormalResolutionNormalSpeed");
        EXPECT_STREQ(ZDElementPrintQualityStringNormalResolutionDoubleSpeed, "NormalResolutionDoubleSpeed");
        EXPECT_STREQ(ZDElementPrintQualityStringHighResolutionLowSpeed, "HighResolutionLowSpeed");
        EXPECT_STREQ(ZDElementPrintQualityStringHighResolutionUsingHRImageLowSpeed,
                     "HighResolutionUsingHRImageLowSpeed");
        EXPECT_STREQ(ZDElementPrintQualityString_Undefined, "_Undefined");
    }
    {
        // BatchPrint is 0 and RealTimePrint is 1. With _Undefined at 2 the number is not a plain
        // yes or no, so code that tests it for non-zero would take an unknown value for
        // RealTimePrint.
        const char* names[] = {"BatchPrint", "RealTimePrint", "_Undefined"};
        checkTable<ZDElementPrintPolicyOfProcessingPrintData>(ZDElementPrintPolicyOfProcessingPrintDataKey,
                                                              "PrintPolicyOfProcessingPrintData", names);
        EXPECT_STREQ(ZDElementPrintPolicyOfProcessingPrintDataStringBatchPrint, "BatchPrint");
        EXPECT_STREQ(ZDElementPrintPolicyOfProcessingPrintDataStringRealTimePrint, "RealTimePrint");
        EXPECT_STREQ(ZDElementPrintPolicyOfProcessingPrintDataString_Undefined, "_Undefined");
    }
    {
        // These entries are themselves keys. Five of them, MediaSize, ImageOrientation,
        // ImageHalftone, PrintQuality and PrintPolicyOfProcessingPrintData, are the keys of
        // classes checked above. The other fifteen belong to the separate key constants compared
        // at the end of this test. A new setting needs its place here and a matching key.
        const char* names[] = {"MediaSize",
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
                               "_Undefined"};
        // The key text is "PrintSettings", without the "Set" of the class name, so it cannot be
        // derived from the class name as in the other blocks.
        checkTable<ZDElementSetPrintSettings>(ZDElementSetPrintSettingsKey, "PrintSettings", names);
        EXPECT_STREQ(ZDElementSetPrintSettingsStringMediaSize, "MediaSize");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringImageOrientation, "ImageOrientation");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringPrintScalingMode, "PrintScalingMode");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringImageHalftone, "ImageHalftone");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringPrintHorizontalAlign, "PrintHorizontalAlign");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringPrintVerticalAlign, "PrintVerticalAlign");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringPrintTopMargin, "PrintTopMargin");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringPrintLeftMargin, "PrintLeftMargin");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringImageScaleValue, "ImageScaleValue");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringPrintAutoCutLast, "PrintAutoCutLast");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringPrintAutoCutEvery, "PrintAutoCutEvery");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringPrintAutoCutEveryCyclePerPage,
                     "PrintAutoCutEveryCyclePerPage");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringPrintAutoCutDisableForSpecialTape,
                     "PrintAutoCutDisableForSpecialTape");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringPrintAutoHalfCut, "PrintAutoHalfCut");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringPrintQuality, "PrintQuality");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringPrintCopies, "PrintCopies");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringPrintBidirectionalCommunication,
                     "PrintBidirectionalCommunication");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringImageTrimBlankDataFromTail, "ImageTrimBlankDataFromTail");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringPrintPolicyOfProcessingPrintData,
                     "PrintPolicyOfProcessingPrintData");
        EXPECT_STREQ(ZDElementSetPrintSettingsStringPrintCollate, "PrintCollate");
        EXPECT_STREQ(ZDElementSetPrintSettingsString_Undefined, "_Undefined");
    }
    {
        // Major numbers are positions in this list alone: HV is 0 and NX is 1, while the list of
        // model names starts with an NX model. The number of a model name does not lead to its
        // major.
        const char* names[] = {"HV", "NX", "UV", "MZ", "JW", "YR", "_Undefined"};
        checkTable<ZDElementModelMajor>(ZDElementModelMajorKey, "ModelMajor", names);
        EXPECT_STREQ(ZDElementModelMajorStringHV, "HV");
        EXPECT_STREQ(ZDElementModelMajorStringNX, "NX");
        EXPECT_STREQ(ZDElementModelMajorStringUV, "UV");
        EXPECT_STREQ(ZDElementModelMajorStringMZ, "MZ");
        EXPECT_STREQ(ZDElementModelMajorStringJW, "JW");
        EXPECT_STREQ(ZDElementModelMajorStringYR, "YR");
        EXPECT_STREQ(ZDElementModelMajorString_Undefined, "_Undefined");
    }
    {
        // NX-R230BT is 0, HV-2100 is 1 and HV-2120NWB is 2. The hyphens are required; a text with
        // an underscore, as in the identifiers, is not in the table and converts to 3.
        const char* names[] = {"NX-R230BT", "HV-2100", "HV-2120NWB", "_Undefined"};
        checkTable<ZDElementModelName>(ZDElementModelNameKey, "ModelName", names);
        EXPECT_STREQ(ZDElementModelNameStringNX_R230BT, "NX-R230BT");
        EXPECT_STREQ(ZDElementModelNameStringHV_2100, "HV-2100");
        EXPECT_STREQ(ZDElementModelNameStringHV_2120NWB, "HV-2120NWB");
        EXPECT_STREQ(ZDElementModelNameString_Undefined, "_Undefined");
    }
    {
        // USB is 0, Network 1, Bluetooth 2, and an unknown interface 3, the number that the null
        // argument in the first test leads to.
        const char* names[] = {"USB", "Network", "Bluetooth", "_Undefined"};
        checkTable<ZDElementModelInterface>(ZDElementModelInterfaceKey, "ModelInterface", names);
        EXPECT_STREQ(ZDElementModelInterfaceStringUSB, "USB");
        EXPECT_STREQ(ZDElementModelInterfaceStringNetwork, "Network");
        EXPECT_STREQ(ZDElementModelInterfaceStringBluetooth, "Bluetooth");
        EXPECT_STREQ(ZDElementModelInterfaceString_Undefined, "_Undefined");
    }
    {
        // The two names differ in the middle, "EveryTrue" against "LastFalse", and share the long
        // ending, so read them whole when editing. They are numbered 0 and 1, with _Undefined at
        // 2.
        const char* names[] = {"PrioritizeAutoCutEveryTrueWhenEveryTrueLastFalse",
                               "PrioritizeAutoCutLastFalseWhenEveryTrueLastFalse", "_Undefined"};
        checkTable<ZDElementModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalse>(
            ZDElementModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalseKey,
            "ModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalse", names);
        // The identifier follows the usual pattern of class name, "String" and entry. It is this
        // long because the entry repeats the condition that already ends the class name.
        EXPECT_STREQ(
            ZDElementModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalseStringPrioritizeAutoCutEveryTrueWhenEveryTrueLastFalse,
            "PrioritizeAutoCutEveryTrueWhenEveryTrueLastFalse");
        EXPECT_STREQ(
            ZDElementModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalseStringPrioritizeAutoCutLastFalseWhenEveryTrueLastFalse,
            "PrioritizeAutoCutLastFalseWhenEveryTrueLastFalse");
        EXPECT_STREQ(ZDElementModelCapabilityAutoCutSettingPriorityWhenEveryTrueLastFalseString_Undefined,
                     "_Undefined");
    }
    // From here on come keys that no block above covers, each with two checks. The literal fixes
    // the spelling, and the way through ZDElementSetPrintSettings shows that the key is one of its
    // entries.
    EXPECT_STREQ(ZDElementImageScaleValueKey, "ImageScaleValue");
    // ImageScaleValue converts to 8 and back to the same text. A key missing from the settings
    // would become 20 and return as "_Undefined", so the comparison would fail. The c_str()
    // pointer refers to a temporary string, which lives until the comparison in the same
    // expression is done.
    EXPECT_STREQ(ZDElementImageScaleValueKey,
                 ZDElementSetPrintSettings::convertToString(
                     ZDElementSetPrintSettings::convertToNumber(ZDElementImageScaleValueKey))
                     .c_str());
    EXPECT_STREQ(ZDElementImageTrimBlankDataFromTailKey, "ImageTrimBlankDataFromTail");
    // Goes through number 17, far from the image settings at 1, 3 and 8: the settings are not
    // grouped by the first word of their names.
    EXPECT_STREQ(ZDElementImageTrimBlankDataFromTailKey,
                 ZDElementSetPrintSettings::convertToString(
                     ZDElementSetPrintSettings::convertToNumber(ZDElementImageTrimBlankDataFromTailKey))
                     .c_str());
    EXPECT_STREQ(ZDElementPrintScalingModeKey, "PrintScalingMode");
    EXPECT_STREQ(ZDElementPrintScalingModeKey,
                 ZDElementSetPrintSettings::convertToString(
                     ZDElementSetPrintSettings::convertToNumber(ZDElementPrintScalingModeKey))
                     .c_str());
    EXPECT_STREQ(ZDElementPrintHorizontalAlignKey, "PrintHorizontalAlign");
    // The horizontal alignment is 4 and the vertical one 5. The round trip would not notice the
    // two changing places, but the settings array above does, because it fixes the positions.
    EXPECT_STREQ(ZDElementPrintHorizontalAlignKey,
                 ZDElementSetPrintSettings::convertToString(
                     ZDElementSetPrintSettings::convertToNumber(ZDElementPrintHorizontalAlignKey))
                     .c_str());
    EXPECT_STREQ(ZDElementPrintVerticalAlignKey, "PrintVerticalAlign");
    EXPECT_STREQ(ZDElementPrintVerticalAlignKey,
                 ZDElementSetPrintSettings::convertToString(
                     ZDElementSetPrintSettings::convertToNumber(ZDElementPrintVerticalAlignKey))
                     .c_str());
    EXPECT_STREQ(ZDElementPrintTopMarginKey, "PrintTopMargin");
    // The top margin comes back from 6 and the left margin below from 7.
    EXPECT_STREQ(ZDElementPrintTopMarginKey,
                 ZDElementSetPrintSettings::convertToString(
                     ZDElementSetPrintSettings::convertToNumber(ZDElementPrintTopMarginKey))
                     .c_str());
    EXPECT_STREQ(ZDElementPrintLeftMarginKey, "PrintLeftMargin");
    EXPECT_STREQ(ZDElementPrintLeftMarginKey,
                 ZDElementSetPrintSettings::convertToString(
                     ZDElementSetPrintSettings::convertToNumber(ZDElementPrintLeftMarginKey))
                     .c_str());
    EXPECT_STREQ(ZDElementPrintAutoCutLastKey, "PrintAutoCutLast");
    EXPECT_STREQ(ZDElementPrintAutoCutLastKey,
                 ZDElementSetPrintSettings::convertToString(
                     ZDElementSetPrintSettings::convertToNumber(ZDElementPrintAutoCutLastKey))
                     .c_str());
    EXPECT_STREQ(ZDElementPrintAutoCutEveryKey, "PrintAutoCutEvery");
    // "PrintAutoCutEvery" is the beginning of "PrintAutoCutEveryCyclePerPage". A lookup that
    // accepted a partial match could confuse the two; here the short key must stay at 10 and the
    // long one at 11.
    EXPECT_STREQ(ZDElementPrintAutoCutEveryKey,
                 ZDElementSetPrintSettings::convertToString(
                     ZDElementSetPrintSettings::convertToNumber(ZDElementPrintAutoCutEveryKey))
                     .c_str());
    EXPECT_STREQ(ZDElementPrintAutoCutEveryCyclePerPageKey, "PrintAutoCutEveryCyclePerPage");
    EXPECT_STREQ(ZDElementPrintAutoCutEveryCyclePerPageKey,
                 ZDElementSetPrintSettings::convertToString(
                     ZDElementSetPrintSettings::convertToNumber(ZDElementPrintAutoCutEveryCyclePerPageKey))
                     .c_str());
    EXPECT_STREQ(ZDElementPrintAutoCutDisableForSpecialTapeKey, "PrintAutoCutDisableForSpecialTape");
    EXPECT_STREQ(
        ZDElementPrintAutoCutDisableForSpecialTapeKey,
        ZDElementSetPrintSettings::convertToString(
            ZDElementSetPrintSettings::convertToNumber(ZDElementPrintAutoCutDisableForSpecialTapeKey))
            .c_str());
    EXPECT_STREQ(ZDElementPrintAutoHalfCutKey, "PrintAutoHalfCut");
    EXPECT_STREQ(ZDElementPrintAutoHalfCutKey,
                 ZDElementSetPrintSettings::convertToString(
                     ZDElementSetPrintSettings::convertToNumber(ZDElementPrintAutoHalfCutKey))
                     .c_str());
    EXPECT_STREQ(ZDElementPrintCopiesKey, "PrintCopies");
    // The number is 15, not 14 as the run of keys above might suggest, since PrintQuality lies in
    // between and has a class of its own.
    EXPECT_STREQ(ZDElementPrintCopiesKey,
                 ZDElementSetPrintSettings::convertToString(
                     ZDElementSetPrintSettings::convertToNumber(ZDElementPrintCopiesKey))
                     .c_str());
    EXPECT_STREQ(ZDElementPrintBidirectionalCommunicationKey, "PrintBidirectionalCommunication");
    EXPECT_STREQ(ZDElementPrintBidirectionalCommunicationKey,
                 ZDElementSetPrintSettings::convertToString(
                     ZDElementSetPrintSettings::convertToNumber(ZDElementPrintBidirectionalCommunicationKey))
                     .c_str());
    EXPECT_STREQ(ZDElementPrintCollateKey, "PrintCollate");
    // The last real setting, number 19. It lies directly before _Undefined, so it would be the
    // first to be lost if the table ended one entry early.
    EXPECT_STREQ(ZDElementPrintCollateKey,
                 ZDElementSetPrintSettings::convertToString(
                     ZDElementSetPrintSettings::convertToNumber(ZDElementPrintCollateKey))
                     .c_str());
}

namespace {
// A map pairs the numbers 0 to count-1 with themselves, and nothing else.
template <class Map>
void pairsNumberForNumber(const Map& map, int count, const char* what) {
    // The size check is what rules out additional pairs. The loop looks at the expected numbers
    // and the last line at one more, so a stray pair further up would otherwise go unnoticed.
    EXPECT_EQ(map.size(), std::size_t(count)) << what;
    // Left and Right are the types on the two sides of the map, taken from what back and forword
    // return. The calls inside decltype are not evaluated, so the empty argument is not looked up,
    // and decay_t removes a reference or const from the result.
    for (int n = 0; n < count; ++n) {
        using Left = std::decay_t<decltype(map.back({}))>;
        using Right = std::decay_t<decltype(map.forword({}))>;
        // The cast to Left is needed because an int does not convert to an enum by itself. Both
        // sides are then widened to the same integer type, so that values of different types can
        // be compared.
        EXPECT_EQ(std::uint64_t(map.forword(static_cast<Left>(n))), std::uint64_t(n)) << what;
        // Checks the other direction separately, since a right answer from forword does not show
        // that back finds the same pair.
        EXPECT_EQ(std::uint64_t(map.back(static_cast<Right>(n))), std::uint64_t(n)) << what;
    }
    using Left = std::decay_t<decltype(map.back({}))>;
    // An unknown value must throw and not return a default. With a count of 2 the numbers 0 and 1
    // are paired, and looking up 2 has to throw std::out_of_range. Only the forword direction is
    // tried. Left is declared again because the alias in the loop ends with the loop.
    EXPECT_THROW(map.forword(static_cast<Left>(count)), std::out_of_range) << what;
}
}  // namespace

// Holds both sides of each map to the same numbering. When a value is added to the two types and
// to their map, the count here has to rise with it. The text at the end of a call appears in the
// failure message and tells which map failed, as the expectations themselves sit in the shared
// helper.
TEST(TranslationMaps, PairNumberForNumber) {
    pairsNumberForNumber(QSIDeviceSearcherSearchResultTransMap(), 2, "searcher");
    pairsNumberForNumber(QSIPrintJobResultTransMap(), 3, "print job");
    pairsNumberForNumber(QSIPrintJobGeneratorGenerateResultTransMap(), 3, "print job generator");
    pairsNumberForNumber(QSIPagePreviewResultTransMap(), 2, "preview");
    pairsNumberForNumber(QSIPageGenerateResultTransMap(), 3, "page");
    pairsNumberForNumber(QSILayoutPageGenerateResultTransMap(), 3, "layout page");
    pairsNumberForNumber(QSIInquireDeviceInfoJobResultTransMap(), 3, "inquiry");
    pairsNumberForNumber(QSIInquireDeviceInfoJobGeneratorResultTransMap(), 3, "inquiry generator");
    // A single pair, 0 with 0, so the lookup that must throw is already number 1.
    pairsNumberForNumber(QSIInquireDeviceInfoJobGeneratorInquireCategoryTransMap(), 1, "inquiry category");
}
