#!/bin/sh
# Writes the small photo the effect and monochrome tests read: a 64 x 48
# fractal plasma, fixed by its seed. Run from this folder.
convert-im6.q16 -seed 7 -size 64x48 plasma:fractal -blur 0x0.6 ../../../../../fixtures/image/photo.png
