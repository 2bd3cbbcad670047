/*
 * Declares functions that work on one FR_INTERP_STATE, passed in as the first argument, so that
 * object carries what passes from one call to the next. Those that take the state alone have the
 * signature of the sixteen-entry table at the end, while the rest also receive 64-bit operands as
 * plain arguments.
 */
#pragma once
// The charstring interpreter's handlers, also callable on their own.
#include <cstdint>

#include "rasteriser/FrTypes.h"

namespace ngxcore {

int ci_bezier(FR_INTERP_STATE* st, std::int64_t dx1, std::int64_t dy1, std::int64_t dx2, std::int64_t dy2,
              std::int64_t dx3, std::int64_t dy3);
int ci_poly_line(FR_INTERP_STATE* st);
void unclock_rect(FR_INTERP_STATE* st, std::int64_t dx, std::int64_t dy, std::int64_t height, std::int64_t width);
void clock_rect(FR_INTERP_STATE* st, std::int64_t dx, std::int64_t dy, std::int64_t height, std::int64_t width);
int ci_pair_hint(FR_INTERP_STATE* st, int axis, std::int64_t position);
int ci_dd_pair_hint(FR_INTERP_STATE* st, int axis, std::int64_t position, std::int64_t gap, int sameWidth);
int ci_trio_hint(FR_INTERP_STATE* st, int axis, std::int64_t position);
int ci_call_gryph_offset(FR_INTERP_STATE* st, std::uint32_t code, std::int64_t dx, std::int64_t dy);
int ci_high_0(FR_INTERP_STATE* st);
int ci_high_4(FR_INTERP_STATE* st);
int ci_high_5(FR_INTERP_STATE* st);
int ci_high_6(FR_INTERP_STATE* st);
int ci_high_7(FR_INTERP_STATE* st);
int ci_high_8(FR_INTERP_STATE* st);
int ci_high_A_and_B(FR_INTERP_STATE* st);
int ci_high_C(FR_INTERP_STATE* st);
int ci_high_D(FR_INTERP_STATE* st);
int ci_high_E_and_F(FR_INTERP_STATE* st);
int ci_undef_com(FR_INTERP_STATE* st);
// An index must lie in 0 to 15. The pointers themselves are const, so a slot cannot be changed at
// run time.
extern int (*const np_high_nibble_func[16])(FR_INTERP_STATE*);

}  // namespace ngxcore
