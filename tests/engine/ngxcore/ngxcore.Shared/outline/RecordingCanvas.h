#pragma once
// A platform canvas that writes down the moves, lines, curves and polygons it
// gets, so that tests can check exact points: "M0,0 L965,0 P1000,0;961,-19;961,19".
// Polygons also note the style of the pen they were drawn with.
#include <sstream>
#include <string>
#include <vector>

#include "canvas/NxCanvasIOS.h"
#include "gdi/GdiRecords.h"
#include "gdi/NxPenBase.h"

namespace ngxcore::test {

class RecordingCanvas : public NxCanvasIOS {
public:
    using NxCanvasIOS::LineTo;
    using NxCanvasIOS::MoveTo;
    using NxCanvasIOS::PolyPolygon;

    CPoint MoveTo(int x, int y) override {
        log_ << "M" << x << "," << y << " ";
        return CPoint(x, y);
    }
    bool LineTo(int x, int y) override {
        log_ << "L" << x << "," << y << " ";
        return true;
    }
    bool PolyBezierTo(const tagPOINT* p, int count) override {
        log_ << "B";
        Points(p, count);
        return true;
    }
    bool Polygon(const tagPOINT* p, int count) override {
        log_ << "P";
        Points(p, count);
        NotePen();
        return true;
    }
    bool PolyPolygon(tagPOINT* p, int* counts, int polygonCount) override {
        for (int i = 0; i < polygonCount; ++i) {
            log_ << "P";
            Points(p, counts[i]);
            p += counts[i];
        }
        NotePen();
        return true;
    }
    std::string Take() {
        std::string s = log_.str();
        log_.str("");
        if (!s.empty()) s.pop_back();
        return s;
    }
    // The pen style (low four bits) of each polygon call so far; -1 for no pen.
    std::vector<int> polygonPens;

private:
    void Points(const tagPOINT* p, int count) {
        for (int i = 0; i < count; ++i) log_ << (i ? ";" : "") << p[i].x << "," << p[i].y;
        log_ << " ";
    }
    void NotePen() {
        tagLOGPEN pen{};
        NxPenBase* current = GetCurrentPen();
        polygonPens.push_back(current && current->GetLogPen(&pen) ? int(pen.lopnStyle & 0xF) : -1);
    }
    std::ostringstream log_;
};

}  // namespace ngxcore::test
