/*
 * Identifies a medium by its position among 80 cases and answers questions about it by looking up
 * the row at that position. The class adds no fields of its own, so copies are cheap and the
 * attributes cannot differ between two values of the same case. Going from an engine id to a
 * medium is the job of init, which may find none.
 */
#pragma once
// The media documents can be laid out on. A medium's key is its series and
// media id together: the same id names different media in different series.
#include "Enumerable.h"
#include "NCWPrinterType.h"

#include <string>

class NCWMedia : public EnumerableCase<NCWMedia, 80> {
public:
    // Positions 0 to 49 are HV, 50 to 74 NX and 75 to 79 XU. A new case needs its row at the same
    // place in the table and a higher count in the base class arguments.
    enum Case : int {
        HV_12mm,
        HV_29mm,
        HV_38mm,
        HV_50mm,
        HV_54mm,
        HV_62mm,
        HV_102mm,
        HV_103mm,
        HV_17mm_54mm,
        HV_17mm_87mm,
        HV_23mm_23mm,
        HV_29mm_42mm,
        HV_29mm_90mm,
        HV_38mm_90mm,
        HV_39mm_48mm,
        HV_52mm_29mm,
        HV_54mm_29mm,
        HV_60mm_86mm,
        HV_62mm_29mm,
        HV_62mm_100mm,
        HV_102mm_51mm,
        HV_102mm_152mm,
        HV_103mm_164mm,
        HV_12mm_Dia,
        HV_24mm_Dia,
        HV_58mm_Dia,
        HV_12mm_x2,
        HV_29mm_x2,
        HV_38mm_x2,
        HV_50mm_x2,
        HV_54mm_x2,
        HV_62mm_x2,
        HV_102mm_x2,
        HV_103mm_x2,
        HV_12mm_x3,
        HV_29mm_x3,
        HV_38mm_x3,
        HV_50mm_x3,
        HV_54mm_x3,
        HV_62mm_x3,
        HV_102mm_x3,
        HV_103mm_x3,
        HV_12mm_x4,
        HV_29mm_x4,
        HV_38mm_x4,
        HV_50mm_x4,
        HV_54mm_x4,
        HV_62mm_x4,
        HV_102mm_x4,
        HV_103mm_x4,
        NX_3_5mm,
        NX_6mm,
        NX_9mm,
        NX_12mm,
        NX_18mm,
        NX_24mm,
        NX_36mm,
        NX_HS_5_8mm,
        NX_HS_8_8mm,
        NX_HS_11_7mm,
        NX_HS_17_7mm,
        NX_HS_23_6mm,
        NX_FL_21mm_45mm,
        NX_12mm_x2,
        NX_18mm_x2,
        NX_24mm_x2,
        NX_36mm_x2,
        NX_12mm_x3,
        NX_18mm_x3,
        NX_24mm_x3,
        NX_36mm_x3,
        NX_12mm_x4,
        NX_18mm_x4,
        NX_24mm_x4,
        NX_36mm_x4,
        XU_9mm,
        XU_12mm,
        XU_19mm,
        XU_25mm,
        XU_50mm
    };
    struct Data {
        int64_t mediaID;
        // Names are not keys: "12mm" belongs to HV 257, NX 259 and XU 263 alike.
        const char* mediaNameMM;
        const char* mediaNameInch;
        bool isDiecut;
        // The round media are die-cut too, so test this before isDiecut when the shape matters.
        bool isDia;
        // Runs from 1 to 4, where 1 means undivided; the "12mm x 3" rows hold 3.
        int64_t splitCount;
        NCWPrinterType type;
    };

    constexpr NCWMedia(Case c) : EnumerableCase(c) {}

    // With mapping on, an HV id that has no case of its own reads as the
    // medium it stands in for, where it has one.
    static std::optional<NCWMedia> init(NCWPrinterType printerType, int64_t mediaID, bool mapUnsportedMedia = false);

    const Data& data() const;
    int64_t mediaID() const { return data().mediaID; }
    NCWPrinterType printerType() const { return data().type; }
    bool isDiecut() const { return data().isDiecut; }
    bool isDia() const { return data().isDia; }
    int64_t splitCount() const { return data().splitCount; }
    bool isSplit() const { return data().splitCount != 1; }
    std::string mediaName(bool isInch) const { return isInch ? data().mediaNameInch : data().mediaNameMM; }
    constexpr Case value() const { return static_cast<Case>(position()); }
};
