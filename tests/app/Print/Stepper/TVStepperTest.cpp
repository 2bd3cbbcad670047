/*
 * Drives a TVStepper with made-up mouse, key and focus events and checks the two ways it tells of
 * them: the action signal, counted by a QSignalSpy, and the delegate call, kept by a Recorder. A
 * step that changes the value emits one action, while a whole press, however many steps it makes,
 * ends in one delegate call with the values before and after. The fixture starts each test at 3
 * between 1 and 5, and the expected numbers follow from there.
 */
#include "Print/Stepper/TVStepper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Recorder : TVStepperDelegate {
    struct Call {
        TVStepper* stepper;
        double start, end;
    };
    std::vector<Call> calls;
    void stepper(TVStepper* s, double start, double end) override { calls.push_back({s, start, end}); }
};

// The middle of the upper half at the present size, so the stepper must be resized before a click
// is aimed.
QPoint upArrow(const TVStepper& s) {
    return {s.width() / 2, s.height() / 4};
}
// The product comes first because 3 / 4 alone is 0 in whole numbers; a height of 30 gives 22.
QPoint downArrow(const TVStepper& s) {
    return {s.width() / 2, s.height() * 3 / 4};
}

struct StepperTest : testing::Test {
    StepperTest() {
        stepper.resize(stepper.sizeHint());
        stepper.setMinimum(1);
        stepper.setMaximum(5);
        // Set after the limits, since a value outside them is clamped.
        stepper.setValue(3);
        stepper.setDelegate(&recorder);
    }
    void click(QPoint at) {
        QTest::mousePress(&stepper, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&stepper, Qt::LeftButton, {}, at);
    }
    TVStepper stepper;
    // Declared after the stepper, so it is destroyed first, while still set as the delegate.
    Recorder recorder;
};

TEST_F(StepperTest, EachPressReportsBeforeAndAfterOnceAlsoAtALimit) {
    QSignalSpy actions(&stepper, &TVStepper::action);
    click(upArrow(stepper));
    click(downArrow(stepper));
    click(downArrow(stepper));
    click(downArrow(stepper));  // at the minimum: no step, still one call
    ASSERT_EQ(recorder.calls.size(), 4u);
    const double expected[][2] = {{3, 4}, {4, 3}, {3, 2}, {2, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(recorder.calls[i].stepper, &stepper);
        EXPECT_EQ(recorder.calls[i].start, expected[i][0]);
        EXPECT_EQ(recorder.calls[i].end, expected[i][1]);
    }
    // The value is already 1, so this press reports 1 to 1 and emits nothing: five calls, but four
    // actions.
    click(downArrow(stepper));
    ASSERT_EQ(recorder.calls.size(), 5u);
    EXPECT_EQ(recorder.calls[4].start, 1);
    EXPECT_EQ(recorder.calls[4].end, 1);
    EXPECT_EQ(actions.count(), 4);
}

TEST_F(StepperTest, WrappingGoesRoundAtTheLimits) {
    stepper.setValueWraps(true);
    stepper.setValue(5);
    click(upArrow(stepper));
    EXPECT_EQ(stepper.value(), 1);
    click(downArrow(stepper));
    EXPECT_EQ(stepper.value(), 5);
}

TEST_F(StepperTest, AHeldArrowRepeatsAndReportsOnceFromFirstToLastValue) {
    // With the fixture's maximum of 5 the held arrow would stop after two steps, and the check for
    // an end above 5 could not pass.
    stepper.setMaximum(1000);
    stepper.setRepeatTiming(5, 5);
    QSignalSpy actions(&stepper, &TVStepper::action);
    QTest::mousePress(&stepper, Qt::LeftButton, {}, upArrow(stepper));
    QTest::qWait(120);
    EXPECT_TRUE(recorder.calls.empty());
    QTest::mouseRelease(&stepper, Qt::LeftButton, {}, upArrow(stepper));
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].start, 3);
    EXPECT_GT(recorder.calls[0].end, 5);
    EXPECT_EQ(recorder.calls[0].end, stepper.value());
    EXPECT_EQ(actions.count(), int(stepper.value() - 3));
    // Released, it steps no further.
    const double after = stepper.value();
    QTest::qWait(30);
    EXPECT_EQ(stepper.value(), after);
}

TEST_F(StepperTest, ChangesByCodeMakeNoCall) {
    QSignalSpy actions(&stepper, &TVStepper::action);
    stepper.setValue(4);
    stepper.setValue(99);
    EXPECT_EQ(stepper.value(), 5);
    EXPECT_EQ(actions.count(), 0);
    EXPECT_TRUE(recorder.calls.empty());
}

// A key steps as an arrow does and is told like a press when it is let go:
// a held key's repeats make one call from the first value to the last, and
// a key held as the focus leaves is told then.
TEST_F(StepperTest, EachKeyPressIsToldOnceWhenTheKeyIsLetGo) {
    QSignalSpy actions(&stepper, &TVStepper::action);
    QTest::keyClick(&stepper, Qt::Key_Down);
    EXPECT_EQ(stepper.value(), 2);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].start, 3);
    EXPECT_EQ(recorder.calls[0].end, 2);

    QTest::keyPress(&stepper, Qt::Key_Up);
    // The press takes 2 to 3 and the two auto-repeat events take it on to 5, with no release
    // between them.
    for (int i = 0; i < 2; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&stepper, &repeat);
    }
    EXPECT_EQ(stepper.value(), 5);
    EXPECT_EQ(recorder.calls.size(), 1u) << "nothing is told while the key is held";
    QTest::keyRelease(&stepper, Qt::Key_Up);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[1].start, 2);
    EXPECT_EQ(recorder.calls[1].end, 5);

    QTest::keyClick(&stepper, Qt::Key_Left);
    EXPECT_EQ(recorder.calls.size(), 2u) << "other keys step nothing and tell nothing";
    QTest::keyPress(&stepper, Qt::Key_Down);
    // No release is sent here: losing the focus ends the press that went from 5 to 4.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&stepper, &out);
    ASSERT_EQ(recorder.calls.size(), 3u);
    EXPECT_EQ(recorder.calls[2].start, 5);
    EXPECT_EQ(recorder.calls[2].end, 4);
    // One step down, three up, none for the left key and one down make 5.
    EXPECT_EQ(actions.count(), 5);
}

// The arrows show only whether a limit is reached: a new limit that reaches
// or frees the value redraws them, a value or limit given again does not.
TEST_F(StepperTest, TheArrowsAreRedrawnWhenALimitIsReachedOrLeftOnly) {
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            count += e->type() == QEvent::Paint;
            return false;
        }
    } paints;
    stepper.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stepper));
    stepper.installEventFilter(&paints);
    // Events are handled before the count is taken, so that a repaint left from an earlier change
    // is not put down to this one.
    auto redrawn = [&](auto&& change) {
        QCoreApplication::processEvents();
        const int before = paints.count;
        change();
        QCoreApplication::processEvents();
        return paints.count > before;
    };
    EXPECT_FALSE(redrawn([&] { stepper.setValue(3); }));
    EXPECT_FALSE(redrawn([&] { stepper.setValue(4); }));
    // The value is 4 by now, so this maximum reaches it, as 5 did not.
    EXPECT_TRUE(redrawn([&] { stepper.setMaximum(4); }));
    EXPECT_FALSE(redrawn([&] { stepper.setMaximum(4); }));
    EXPECT_TRUE(redrawn([&] { stepper.setValue(2); }));
    EXPECT_TRUE(redrawn([&] { stepper.setMinimum(2); }));
}

TEST_F(StepperTest, AGoneDelegateIsNoLongerCalled) {
    auto temporary = std::make_unique<Recorder>();
    stepper.setDelegate(temporary.get());
    EXPECT_EQ(stepper.delegate(), temporary.get());
    temporary.reset();
    EXPECT_EQ(stepper.delegate(), nullptr);
    click(upArrow(stepper));  // must not touch the freed delegate
    EXPECT_EQ(stepper.value(), 4);
    stepper.setDelegate(nullptr);
    click(upArrow(stepper));
    EXPECT_EQ(stepper.value(), 5);
    // The fixture's recorder was replaced at the start, so neither click reaches it.
    EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
