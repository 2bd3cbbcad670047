#pragma once
// The load type a label file is opened with, handed to the engine as it
// stands: 0 the ordinary load, 1 keeps the current printer instead of the
// file's, 2 also keeps the current paper colour and ink.
#include <cstdint>

enum CoreSerializeType : int64_t {
    CoreSerializePlain = 0,
    CoreSerializeKeepPrinter = 1,
    CoreSerializeKeepColors = 2,
};
