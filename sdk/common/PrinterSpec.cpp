#include "common/PrinterSpec.h"

#include <cmath>

bool isPowerOffTimeTypeEqualTo(uint32_t value, uint32_t setting) {
    return (value & POWER_OFF_TIME_TYPE) == (setting & POWER_OFF_TIME_TYPE) &&
           (value & setting & POWER_SETTING_ITEMS) != 0;
}

int PrinterSpec::minPrintableAreaLength_dot() const {
    const int length = int(minLength_mm10) - 2 * int(lengthMargin_mm10);
    // Margins that eat the whole minimum leave no minimum, rather than wrapping to
    // a huge unsigned length.
    if (length <= 0) return 0;
    return int(std::ceil(double(float(length)) / 254.0 * dpiX));
}
