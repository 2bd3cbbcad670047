/*
 * Inverts, combines and applies affine transforms of the form x' = a*x + c*y + tx, y' = b*x + d*y
 * + ty, and adds an integer square root and the local date. Both matrix types share the Invert and
 * Combine templates, and the integer transforms round what the double ones return.
 */
#include <cmath>
#include <ctime>

#include "fonttool/PhPath.h"

namespace ngxcore {

namespace {

template <typename M>
int Invert(const M* s, M* d) {
    const auto det = s->a * s->d - s->b * s->c;
    // Only a determinant of exactly 0 is refused, and the destination is overwritten even then.
    if (det == 0) {
        *d = M{};
        return PH_ERR_SINGULAR;
    }
    const M src = *s;  // source and destination may be one matrix
    d->a = src.d / det;
    d->b = -src.b / det;
    d->c = -src.c / det;
    d->d = src.a / det;
    d->tx = (src.c * src.ty - src.d * src.tx) / det;
    d->ty = (src.b * src.tx - src.a * src.ty) / det;
    return 0;
}

// The result applies m1 first, then m2: doubling followed by a shift of 3 gives tx = 3, the other
// order tx = 6. Working on copies lets out be either input.
template <typename M>
void Combine(const M* m1, const M* m2, M* out) {
    const M a = *m1, b = *m2;
    out->a = a.a * b.a + a.b * b.c;
    out->b = a.a * b.b + a.b * b.d;
    out->c = a.c * b.a + a.d * b.c;
    out->d = a.c * b.b + a.d * b.d;
    out->tx = a.tx * b.a + a.ty * b.c + b.tx;
    out->ty = a.tx * b.b + a.ty * b.d + b.ty;
}

std::int64_t RoundBiased(double v) {
    return static_cast<std::int64_t>(v + 65536.5) - 65536;
}

}  // namespace

int ph_calc_invert_ctm(const CTM* src, CTM* dst) {
    return Invert(src, dst);
}
int ph_calc_invert_dctm(const DCTM* src, DCTM* dst) {
    return Invert(src, dst);
}
void ph_combine_ctm(const CTM* first, const CTM* second, CTM* out) {
    Combine(first, second, out);
}
void ph_combine_dctm(const DCTM* first, const DCTM* second, DCTM* out) {
    Combine(first, second, out);
}

// A null matrix acts as the identity, here and in the functions built on this one.
double ph_dctm_x(const DCTM* m, double x, double y) {
    return m ? m->a * x + m->c * y + m->tx : x;
}
double ph_dctm_y(const DCTM* m, double x, double y) {
    return m ? m->b * x + m->d * y + m->ty : y;
}
std::int64_t ph_int_dctm_x(const DCTM* m, double x, double y) {
    return RoundBiased(ph_dctm_x(m, x, y));
}
std::int64_t ph_int_dctm_y(const DCTM* m, double x, double y) {
    return RoundBiased(ph_dctm_y(m, x, y));
}

std::int64_t ph_isqrt(std::int64_t n) {
    if (n <= 0) return 0;
    // Newton's steps from (n + 1) / 2 fall monotonically onto the floor root.
    std::int64_t r = n / 2 + (n & 1);
    if (n == 1) return 1;
    // For n = 10 the steps go 5, 3, 3 and stop, as the value no longer falls.
    for (;;) {
        const std::int64_t next = (r + n / r) / 2;
        if (next >= r) return r;
        r = next;
    }
}

void q_current_date_get(Q_DATE* date) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    date->second = static_cast<std::int16_t>(t.tm_sec);
    date->minute = static_cast<std::int16_t>(t.tm_min);
    date->hour = static_cast<std::int16_t>(t.tm_hour);
    date->day = static_cast<std::int16_t>(t.tm_mday);
    date->month = static_cast<std::int16_t>(t.tm_mon + 1);
    date->year = static_cast<std::int16_t>(t.tm_year + 1900);
}

void ph_current_date_get(Q_DATE* date) {
    q_current_date_get(date);
}

}  // namespace ngxcore
