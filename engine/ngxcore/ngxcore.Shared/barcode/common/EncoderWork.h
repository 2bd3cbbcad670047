#pragma once
// The life of an encoder record that owns a work area: Initialize allocates
// it, Encode runs on it with no exception escaping to the caller, Terminate
// frees it.
#include <cstdint>
#include <new>

namespace ngxcore {

// A fresh Work into param->work: 1, or 0 without a record or memory.
template <typename Work, typename Param>
int NewEncoderWork(Param* param) {
    if (!param) return 0;
    auto* work = new (std::nothrow) Work;
    if (!work) return 0;
    work->state = Work::kFresh;
    param->work = work;
    return 1;
}

// encode(*param) when the record has its work area; a record without one,
// or anything but running out of memory thrown, fails with badSetting.
template <typename Param, typename Encode>
int16_t* EncodeWithWork(Param* param, int64_t badSetting, int64_t noMemory, Encode encode) {
    if (!param) return nullptr;
    if (!param->work) {
        param->errorCode = badSetting;
        return nullptr;
    }
    try {
        return encode(*param);
    } catch (const std::bad_alloc&) {
        param->errorCode = noMemory;
    } catch (...) {
        param->errorCode = badSetting;
    }
    return nullptr;
}

template <typename Param>
void DeleteEncoderWork(Param* param) {
    if (!param) return;
    delete param->work;
    param->work = nullptr;
}

}  // namespace ngxcore
