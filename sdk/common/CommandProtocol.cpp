#include "common/CommandProtocol.h"

#include <cassert>

namespace qorm {

CommandProtocol::Version CommandProtocol::versionForInt(int value) {
    switch (value) {
        case 99:
            return Version99;
        case 100:
            return Version100;
        case 101:
            return Version101;
        default:
            assert(false && "versionForInt illegal value.");
            return Version99;
    }
}

}  // namespace qorm
