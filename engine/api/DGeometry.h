#pragma once
// The platform's geometry records: doubles, origin and size, in whatever
// units the caller works in (engine units unless an operation says otherwise).

struct DPoint {
    double x = 0;
    double y = 0;
    bool operator==(const DPoint&) const = default;
};

struct DSize {
    double width = 0;
    double height = 0;
    bool operator==(const DSize&) const = default;
};

struct DRect {
    DPoint origin;
    DSize size;
    DRect() = default;
    DRect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
    bool operator==(const DRect&) const = default;
};
