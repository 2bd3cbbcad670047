/*
 * Stores a rotation as a position from 0 to 3 and does its arithmetic in degrees.
 */
#pragma once
// Rotations in whole quarter turns; raw values are degrees.
#include "Enumerable.h"

#include <cstdint>

class NCWAngle : public EnumerableCase<NCWAngle, 4> {
public:
    enum Case : int { Angle_0, Angle_90, Angle_180, Angle_270 };
    constexpr NCWAngle(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position() * 90; }
    // Degrees that match no case, such as 45 or 360, become Angle_0.
    static constexpr NCWAngle fromEngine(int64_t degrees) {
        return degrees == 90 ? Angle_90 : degrees == 180 ? Angle_180 : degrees == 270 ? Angle_270 : Angle_0;
    }
    // Adding 360 keeps the remainder non-negative: Angle_0 turned anticlockwise is -90 + 360 =
    // 270.
    constexpr NCWAngle rotate90(bool clockwise) const {
        return fromEngine(((rawValue() + (clockwise ? 90 : -90)) + 360) % 360);
    }
};
