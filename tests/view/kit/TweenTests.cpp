/*
 * Checks the easing curves and the routines that play them over time. Tween::Run hands eased
 * values to a step function, once inside the start call and then once a frame, and ends with a
 * plain 1. Tween::Wait only lets time pass. The fixture's Record supplies step functions that log
 * the frame, a tag and the value, and the stepper moves the scene on by exact frames, so the tests
 * can state which step falls in which frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Errors.h"
#include "engine/core/FrameStepper.h"
#include "view/kit/Ease.h"
#include "view/kit/Tween.h"

using namespace Brimwell;
using namespace Brimwell::View;
using Engine::Routine;

namespace {

struct Sample {
    std::uint64_t frame;  // scene frame in which the step ran (0: inside the start call, before any frame)
    char tag;
    float value;
};

struct TweenTest : ::testing::Test {
    // Declared before the scene, so the log still exists while the scene and its routines are torn
    // down.
    std::vector<Sample> samples;
    Engine::Scene scene;
    Engine::FrameStepper stepper{scene};  // a steady 1/60 s
    Engine::SceneObject& object = scene.CreateObject("Animated");
    // An empty component, there only to own the routines. The members from scene down to here
    // initialise from one another, so their order matters.
    struct Owner : Engine::Component {} & owner = object.Add<Owner>();

    // The returned function keeps a pointer to the fixture and its own tag, which tells several
    // sweeps in one log apart.
    Tween::StepFunction Record(char tag) {
        return [this, tag](float v) { samples.push_back({scene.FrameCount(), tag, v}); };
    }
};

}  // namespace

TEST(Ease, CurvesAtFixedPoints) {
    const struct {
        // Worked for t = 0.25: outCubic is 1 - 0.75^3 = 0.578125 and inOutCubic is 4 * 0.25^3 =
        // 0.0625. From t = 0.5 on, inOutCubic is 1 - (2 - 2t)^3 / 2, so 0.75 gives 0.9375.
        float t, linear, outCubic, inOutCubic, outBack;
    } table[] = {
        {0.00f, 0.00f, 0.000000f, 0.0000f, 0.0000000f},
        {0.25f, 0.25f, 0.578125f, 0.0625f, 0.8174097f},
        {0.50f, 0.50f, 0.875000f, 0.5000f, 1.0876975f},
        {0.75f, 0.75f, 0.984375f, 0.9375f, 1.0641366f},
        {1.00f, 1.00f, 1.000000f, 1.0000f, 1.0000000f},
        {-0.5f, -0.5f, -2.375000f, -0.5000f, -4.2892770f},  // outside 0..1: same formulas
        {1.50f, 1.50f, 1.125000f, 1.5000f, 1.7630925f},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.t);
        EXPECT_EQ(Ease::Linear(row.t), row.linear);
        EXPECT_NEAR(Ease::OutCubic(row.t), row.outCubic, 1e-6);
        EXPECT_NEAR(Ease::InOutCubic(row.t), row.inOutCubic, 1e-6);
        EXPECT_NEAR(Ease::OutBack(row.t), row.outBack, 2e-6);
    }
    // The ends are exact, and OutBack's overshoot peaks at about 1.1 a little past the middle.
    EXPECT_EQ(Ease::OutBack(1.0f), 1.0f);
    EXPECT_EQ(Ease::InOutCubic(1.0f), 1.0f);
    float peak = 0, at = 0;
    // Samples the curve in steps of 0.001, fine enough for the tolerances of both the peak and its
    // place.
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        if (Ease::OutBack(t) > peak) {
            peak = Ease::OutBack(t);
            at = t;
        }
    }
    EXPECT_NEAR(peak, 1.1f, 1e-3);
    EXPECT_NEAR(at, 0.58f, 0.02);
}

TEST_F(TweenTest, SweepStepsOncePerFrameAndEndsOnExactlyOne) {
    // 0.18 s at 60 Hz: eased steps at t = 0, 1/60 ... 10/60 (11), then step(1) on the twelfth advance.
    const auto handle = owner.StartRoutine(Tween::Run(0.18f, Ease::OutBack, Record('a')));
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].frame, 0u);
    EXPECT_EQ(samples[0].value, Ease::OutBack(0));
    // After ten frames the time is 0.1667 s, still below 0.18; the eleventh brings it to 0.1833
    // and ends the sweep.
    stepper.Step(10);
    EXPECT_TRUE(owner.IsRoutineRunning(handle));
    stepper.Step(1);
    EXPECT_FALSE(owner.IsRoutineRunning(handle));
    ASSERT_EQ(samples.size(), 12u);
    float time = 0;
    for (std::size_t k = 1; k < 11; ++k) {
        // Adds up in single precision as the sweep does; k / 60 could differ in the last bit and
        // fail the exact comparison.
        time += static_cast<float>(1.0 / 60.0);
        EXPECT_EQ(samples[k].frame, k);
        EXPECT_EQ(samples[k].value, Ease::OutBack(time / 0.18f));
    }
    EXPECT_EQ(samples[11].frame, 11u);
    EXPECT_EQ(samples[11].value, 1.0f);
    stepper.Step(3);
    EXPECT_EQ(samples.size(), 12u);
}

TEST_F(TweenTest, NonPositiveDurationStepsOnceWithOneAndNeverEases) {
    for (const float duration : {0.0f, -1.0f}) {
        // The two durations share one fixture, so the log is emptied before each run.
        samples.clear();
        int easeCalls = 0;
        const auto handle = owner.StartRoutine(Tween::Run(
            duration,
            [&](float t) {
                ++easeCalls;
                return t;
            },
            Record('z')));
        EXPECT_FALSE(owner.IsRoutineRunning(handle));  // done within the start call
        ASSERT_EQ(samples.size(), 1u);
        EXPECT_EQ(samples[0].value, 1.0f);
        EXPECT_EQ(easeCalls, 0);
    }
    // No curve is needed then, either.
    EXPECT_NO_THROW(owner.StartRoutine(Tween::Run(0.0f, nullptr, Record('n'))));
}

TEST_F(TweenTest, OneLongFrameFinishesTheSweep) {
    owner.StartRoutine(Tween::Run(0.3f, Ease::Linear, Record('l')));
    // A single frame of 1 s passes the whole 0.3 s, leaving just the step at the start and the
    // final 1.
    stepper.StepBy(1.0);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1].value, 1.0f);
}

TEST_F(TweenTest, TheLastStepIsOneWhateverTheCurveWouldGive) {
    // The built-in curves all give exactly 1 at t = 1, so only a curve that does not can show whether
    // the final value bypasses the curve.
    std::vector<float> easedAt;
    // At t = 1 this curve would give 0.5, which tells a final value taken from the curve apart
    // from the fixed 1.
    auto half = [&](float t) {
        easedAt.push_back(t);
        return t * 0.5f;
    };
    owner.StartRoutine(Tween::Run(0.1f, half, Record('h')));
    stepper.Step(3);
    stepper.StepBy(1.0);
    ASSERT_EQ(samples.size(), 5u);
    EXPECT_EQ(samples.back().value, 1.0f);
    for (std::size_t k = 0; k + 1 < samples.size(); ++k) EXPECT_LE(samples[k].value, 0.5f) << k;
    // The eased times are 0, 1/6, 2/6 and 3/6; the long frame then ends the sweep without calling
    // the curve.
    ASSERT_EQ(easedAt.size(), 4u);
    for (const float t : easedAt) EXPECT_LT(t, 1.0f);
}

TEST_F(TweenTest, WaitsEndOnTheFrameTheirTimeIsReached) {
    // A wait of zero or less is over within the start call and costs no frame.
    EXPECT_FALSE(owner.IsRoutineRunning(owner.StartRoutine(Tween::Wait(0))));
    EXPECT_FALSE(owner.IsRoutineRunning(owner.StartRoutine(Tween::Wait(-2))));
    // 15 steps of 1/60 s add up to exactly 0.25 in single precision.
    const auto wait = owner.StartRoutine(Tween::Wait(0.25f));
    stepper.Step(14);
    EXPECT_TRUE(owner.IsRoutineRunning(wait));
    stepper.Step(1);
    EXPECT_FALSE(owner.IsRoutineRunning(wait));
}

TEST_F(TweenTest, ChainedSweepsLeaveNoGapFrame) {
    // 0.18 s takes 11 frames, 0.25 s 15 and 0.07 s 5: the chain ends 31 frames after it started.
    auto chain = [](TweenTest& t) -> Routine {
        co_await Tween::Run(0.18f, Ease::OutCubic, t.Record('a'));
        co_await Tween::Run(0.25f, Ease::InOutCubic, t.Record('b'));
        co_await Tween::Run(0.07f, Ease::Linear, t.Record('c'));
    };
    const auto handle = owner.StartRoutine(chain(*this));
    stepper.Step(30);
    EXPECT_TRUE(owner.IsRoutineRunning(handle));
    stepper.Step(1);
    EXPECT_FALSE(owner.IsRoutineRunning(handle));

    // Returns pointers into samples, valid only while nothing more is logged. A tag that was never
    // logged gives two nulls; both are set together, so checking the first is enough.
    auto firstAndLast = [&](char tag) {
        std::pair<const Sample*, const Sample*> r{nullptr, nullptr};
        for (const Sample& s : samples)
            if (s.tag == tag) {
                if (!r.first) r.first = &s;
                r.second = &s;
            }
        return r;
    };
    const auto [a0, a1] = firstAndLast('a');
    const auto [b0, b1] = firstAndLast('b');
    const auto [c0, c1] = firstAndLast('c');
    ASSERT_TRUE(a0 && b0 && c0);
    EXPECT_EQ(a1->frame, 11u);
    EXPECT_EQ(b0->frame, 11u);  // the next sweep starts in the frame the previous one ended
    EXPECT_EQ(b0->value, 0.0f);
    EXPECT_EQ(b1->frame, 26u);
    EXPECT_EQ(c0->frame, 26u);
    EXPECT_EQ(c1->frame, 31u);
    EXPECT_EQ(a1->value, 1.0f);
    EXPECT_EQ(b1->value, 1.0f);
    EXPECT_EQ(c1->value, 1.0f);
    // A sweep logs one step more than the frames it takes, because of the step at its start: 11 +
    // 1, 15 + 1 and 5 + 1.
    EXPECT_EQ(samples.size(), 12u + 16u + 6u);
}

TEST_F(TweenTest, StoppedOrDeactivatedSweepMakesNoFinalStep) {
    const auto handle = owner.StartRoutine(Tween::Run(1.0f, Ease::Linear, Record('s')));
    stepper.Step(5);
    owner.StopRoutine(handle);
    // Two seconds, twice the length of the sweep, so a routine still running would have logged its
    // final 1 by now.
    stepper.Step(120);
    ASSERT_EQ(samples.size(), 6u);
    EXPECT_LT(samples.back().value, 0.1f);

    samples.clear();
    owner.StartRoutine(Tween::Run(1.0f, Ease::Linear, Record('d')));
    stepper.Step(2);
    object.SetActive(false);
    // Showing the object again does not restart the sweep: the log stays at the step from the
    // start plus two frames.
    object.SetActive(true);
    stepper.Step(120);
    EXPECT_EQ(samples.size(), 3u);
    EXPECT_LT(samples.back().value, 1.0f);
}

TEST_F(TweenTest, MissingFunctionsAreCallerErrors) {
    EXPECT_THROW(owner.StartRoutine(Tween::Run(0.5f, Ease::Linear, nullptr)), ArgumentNullError);
    // The step function is required even for a zero duration, which still makes its one call. The
    // curve is required only when there is time to ease over.
    EXPECT_THROW(owner.StartRoutine(Tween::Run(0.0f, Ease::Linear, nullptr)), ArgumentNullError);
    EXPECT_THROW(owner.StartRoutine(Tween::Run(0.5f, nullptr, Record('x'))), ArgumentNullError);
    EXPECT_TRUE(samples.empty());
    // A refused start must leave no routine behind in the scene.
    EXPECT_EQ(scene.RunningRoutineCount(), 0u);
}
