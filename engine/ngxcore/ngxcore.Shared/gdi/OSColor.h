#pragma once

namespace ngxcore {

// System colours: the engine draws labels, not desktop chrome, so every
// index is black.
class OSColor {
public:
    static unsigned GetSysColor(int) { return 0; }
};

}  // namespace ngxcore
