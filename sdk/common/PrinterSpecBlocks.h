#pragma once

// The built-in block of a model (written by data/make_tables.py):
// false for a value that has none.
bool builtInSpecBlock(int model, const unsigned char*& data, int& length);
