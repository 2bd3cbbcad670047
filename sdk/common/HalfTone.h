#pragma once

// Turns a grey page image (one byte a dot, rows contiguous, 0 black .. 255
// white) into pure black (0) and white (255) in place.
class HalfToneInterface {
public:
    virtual ~HalfToneInterface() = default;
    virtual void fillErrorDiffusionProc(int width, int height, unsigned char* image) = 0;
    virtual void fillBayerPatternProc(int width, int height, unsigned char* image) = 0;
    virtual void fillThresholdProc(int width, int height, unsigned char* image, int threshold) = 0;
};

// The one that prints: the halftoning library, with plain thresholds when the
// library refuses the input.
class HalfTone : public HalfToneInterface {
public:
    HalfTone() = default;
    void fillErrorDiffusionProc(int width, int height, unsigned char* image) override;
    void fillBayerPatternProc(int width, int height, unsigned char* image) override;
    void fillThresholdProc(int width, int height, unsigned char* image, int threshold) override;
};

// The older methods (4 x 4 Bayer, serpentine Jarvis-Judice-Ninke in doubles),
// kept for the legacy option.
class HalfToneLegacy : public HalfToneInterface {
public:
    HalfToneLegacy() = default;
    void fillErrorDiffusionProc(int width, int height, unsigned char* image) override;
    void fillBayerPatternProc(int width, int height, unsigned char* image) override;
    void fillThresholdProc(int width, int height, unsigned char* image, int threshold) override;
};
