#pragma once
// Reed-Solomon error correction of PDF417 and MicroPDF417 over GF(929).
#include <cstdint>

// Writes the k check codewords of data[0..n) to out[0..k), in symbol order.
// k is 1..512.
void PdfReedSolomon(const int16_t* data, int n, int k, int16_t* out);
