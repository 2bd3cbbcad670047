#pragma once
// Names typed by users and names stored in files may differ only in how an
// accented letter is composed; they are the same name.
#include <string>

bool CanonicallyEqual(const std::string& a, const std::string& b);
