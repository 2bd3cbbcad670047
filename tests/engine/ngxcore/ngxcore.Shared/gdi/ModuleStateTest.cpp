// The teardown of the engine-wide drawing-object state at program exit. Each
// case runs in a fresh process, so that nothing an earlier test made is in
// the state it looks at.
#include "gdi/NxGdiObject.h"
#include "gdi/NxPen.h"

#include "gdi/NxPenIOS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace ngxcore;

namespace {

// A temporary wrapper that says when the teardown deletes it, and whether
// that happened in handle order.
class CountedTemp : public NxPen {
public:
    explicit CountedTemp(NxGdiBase* h) : NxPen(h), handle_(h) {}
    ~CountedTemp() override {
        std::fputs(handle_ > lastFreed ? "temp freed\n" : "temp freed out of order\n", stderr);
        lastFreed = handle_;
    }
    static inline const NxGdiBase* lastFreed = nullptr;

private:
    const NxGdiBase* handle_;
};

class LoudAttached : public NxPen {
public:
    LoudAttached() : NxPen(0, 1, 0u) {}
    ~LoudAttached() override { std::fputs("attached freed\n", stderr); }
};

class LoudHandle : public NxPenIOS {
public:
    ~LoudHandle() override { std::fputs("bare handle freed\n", stderr); }
};

class ModuleStateExit : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

}  // namespace

// Reachable to the end (and not internal, so the store stays), so that leak
// checkers see a wrapper still in use rather than one lost.
NxGdiObject* g_attachedAtExit = nullptr;

TEST_F(ModuleStateExit, AProgramThatNeverDrawsMakesNoState) {
    EXPECT_EXIT(
        {
            // The engine's shutdown trims the temporary wrappers; with nothing
            // drawn that must not bring the state into being.
            NxGdiObject::RemoveTempObject(0);
            NxGdiObject::FromHandle(nullptr);
            std::exit(GetModuleState(false) == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

// Leaves three temporary wrappers (made in descending handle order, so that
// only a walk by key frees them ascending), an attached wrapper and a
// permanent record whose wrapper has let go of its object, then exits.
void ExitWithWrappersMapped() {
    g_attachedAtExit = new LoudAttached;
    NxGdiBase* handles[3] = {new NxPenIOS, new NxPenIOS, new NxPenIOS};
    std::sort(std::begin(handles), std::end(handles), std::greater<>());
    for (NxGdiBase* h : handles) (*MapTempGdiObject())[h] = new CountedTemp(h);
    (*MapGdiObject())[new LoudHandle] = nullptr;
    std::exit(GetModuleState(false) != nullptr ? 0 : 1);
}

TEST_F(ModuleStateExit, TeardownDeletesTemporaryWrappersInHandleOrderAndLeavesAttachedOnes) {
    EXPECT_EXIT(ExitWithWrappersMapped(), ::testing::ExitedWithCode(0),
                "^temp freed\ntemp freed\ntemp freed\nbare handle freed\n$");
}
