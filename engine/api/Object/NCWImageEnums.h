#pragma once
// The image object's trimming outlines, effects and two-colour conversions;
// raw values are the engine's, and an engine value no case has reads as the
// first case.
#include "NCWPositionalCase.h"

class NCWTrimmingShape : public NCWPositionalCase<NCWTrimmingShape, 8> {
public:
    enum Case : int { Rectangle, Ellipse, Zigzagged, Scalloped, Banner, Explosion, Star, Heart };
    constexpr NCWTrimmingShape(Case c) : NCWPositionalCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};

class NCWEffect : public NCWPositionalCase<NCWEffect, 7> {
public:
    enum Case : int { None, Monochrome, Grayscale, Sepia, Invert, Watermark, PhotoEnhance };
    constexpr NCWEffect(Case c) : NCWPositionalCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};

class NCWBinarizationMethod : public NCWPositionalCase<NCWBinarizationMethod, 4> {
public:
    enum Case : int { Dither, ErrorDiffusion, Edge, Binary };
    constexpr NCWBinarizationMethod(Case c) : NCWPositionalCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};

class NCWDitherKind : public NCWPositionalCase<NCWDitherKind, 3> {
public:
    enum Case : int { Standard, Mesh, Swirl };
    constexpr NCWDitherKind(Case c) : NCWPositionalCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
};
