// The easing curves: exact ends, continuity into the ends, shape, and In/Out mirroring.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EaseValue;

namespace {

// Checks EaseValue from several sides: exact ends, continuity near them, overall shape, symmetry
// and single values. One shared table lists curves with the shape each must have, and three tests
// loop over it; the symmetry and value tests carry tables of their own. No test leaves state that
// another depends on, so they can run in any order.
enum class Shape { Monotonic, Overshoots, Bounces };

struct EaseCase {
    Ease ease;
    const char* name;
    Shape shape;
};

// Built on the first call and then shared. A curve left out of this list is skipped by the three
// tests that loop over it.
const std::vector<EaseCase>& AllEases() {
    static const std::vector<EaseCase> cases = {
        {Ease::Linear, "Linear", Shape::Monotonic},
        {Ease::InSine, "InSine", Shape::Monotonic},
        {Ease::OutSine, "OutSine", Shape::Monotonic},
        {Ease::InOutSine, "InOutSine", Shape::Monotonic},
        {Ease::InQuad, "InQuad", Shape::Monotonic},
        {Ease::OutQuad, "OutQuad", Shape::Monotonic},
        {Ease::InOutQuad, "InOutQuad", Shape::Monotonic},
        {Ease::InCubic, "InCubic", Shape::Monotonic},
        {Ease::OutCubic, "OutCubic", Shape::Monotonic},
        {Ease::InOutCubic, "InOutCubic", Shape::Monotonic},
        {Ease::InQuart, "InQuart", Shape::Monotonic},
        {Ease::OutQuart, "OutQuart", Shape::Monotonic},
        {Ease::InOutQuart, "InOutQuart", Shape::Monotonic},
        {Ease::InQuint, "InQuint", Shape::Monotonic},
        {Ease::OutQuint, "OutQuint", Shape::Monotonic},
        {Ease::InOutQuint, "InOutQuint", Shape::Monotonic},
        {Ease::InExpo, "InExpo", Shape::Monotonic},
        {Ease::OutExpo, "OutExpo", Shape::Monotonic},
        {Ease::InOutExpo, "InOutExpo", Shape::Monotonic},
        {Ease::InCirc, "InCirc", Shape::Monotonic},
        {Ease::OutCirc, "OutCirc", Shape::Monotonic},
        {Ease::InOutCirc, "InOutCirc", Shape::Monotonic},
        {Ease::InElastic, "InElastic", Shape::Overshoots},
        {Ease::OutElastic, "OutElastic", Shape::Overshoots},
        {Ease::InOutElastic, "InOutElastic", Shape::Overshoots},
        {Ease::InBack, "InBack", Shape::Overshoots},
        {Ease::OutBack, "OutBack", Shape::Overshoots},
        {Ease::InOutBack, "InOutBack", Shape::Overshoots},
        {Ease::InBounce, "InBounce", Shape::Bounces},
        {Ease::OutBounce, "OutBounce", Shape::Bounces},
        {Ease::InOutBounce, "InOutBounce", Shape::Bounces},
    };
    return cases;
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (const EaseCase& c : AllEases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        // Out-of-range progress is clamped, not extrapolated.
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
        // NaN fails every ordered comparison, so a clamp made of plain < and > tests can let it
        // through; it must count as the start.
        EXPECT_EQ(EaseValue(c.ease, std::nanf("")), 0.0f);
    }
}

TEST(EaseTest, EveryCurveRunsContinuouslyIntoItsEnds) {
    // The clamp makes the ends exact; the formulas themselves must already be there (Circ is
    // steep at one end, hence the small step).
    for (const EaseCase& c : AllEases()) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(EaseValue(c.ease, 1e-5f), 0.0f, 0.01f);
        // InCirc at 1 - 1e-5 is about 1 - sqrt(2e-5), some 0.0045 short of 1 and inside the limit.
        // A step of 1e-4 would leave 0.014 and fail.
        EXPECT_NEAR(EaseValue(c.ease, 1.0f - 1e-5f), 1.0f, 0.01f);
    }
}

TEST(EaseTest, CurvesHaveTheirShape) {
    for (const EaseCase& c : AllEases()) {
        SCOPED_TRACE(c.name);
        float previous = 0.0f;
        bool decreased = false;
        float lowest = 0.0f, highest = 0.0f;
        for (int i = 1; i <= 400; ++i) {
            const float v = EaseValue(c.ease, static_cast<float>(i) / 400.0f);
            // The margin of 1e-6 keeps float rounding on flat stretches from counting as a fall.
            decreased = decreased || v < previous - 1e-6f;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            previous = v;
        }
        switch (c.shape) {
            case Shape::Monotonic:
                EXPECT_FALSE(decreased);
                EXPECT_GE(lowest, 0.0f);
                EXPECT_LE(highest, 1.0f);
                break;
            case Shape::Overshoots:
                // Either side will do: In curves dip below 0 before they rise, as InBack does with
                // -0.088 at 0.5, and Out curves pass 1 before the end.
                EXPECT_TRUE(lowest < -0.01f || highest > 1.01f);
                break;
            case Shape::Bounces:
                // A bounce has to turn back at least once but, rounding aside, must not leave the
                // range 0 to 1.
                EXPECT_TRUE(decreased);
                EXPECT_GE(lowest, -1e-6f);
                EXPECT_LE(highest, 1.0f + 1e-6f);
                break;
        }
    }
}

TEST(EaseTest, InIsTheMirrorOfOutAndInOutMeetsInTheMiddle) {
    const struct {
        Ease in, out, inOut;
        bool squeezed;  // InOut is In squeezed into the first half (Elastic and Back retune theirs)
        const char* name;
    } families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine, true, "Sine"},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true, "Quad"},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true, "Cubic"},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true, "Quart"},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true, "Quint"},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true, "Expo"},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true, "Circ"},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false, "Elastic"},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack, false, "Back"},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true, "Bounce"},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(f.name);
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            // In read from the far end is Out upside down. Quad at 0.3: In gives 0.09, Out(0.7)
            // gives 0.91, and 1 - 0.91 is 0.09 again.
            EXPECT_NEAR(EaseValue(f.in, t), 1.0f - EaseValue(f.out, 1.0f - t), 1e-4f) << "t=" << t;
            // InOut is its own mirror around the point (0.5, 0.5).
            EXPECT_NEAR(EaseValue(f.inOut, t), 1.0f - EaseValue(f.inOut, 1.0f - t), 1e-4f) << "t=" << t;
        }
        EXPECT_NEAR(EaseValue(f.inOut, 0.5f), 0.5f, 1e-4f);
        if (f.squeezed) {
            // Twice the progress at half the height: for Quad, In(0.4) is 0.16 and half of it
            // 0.08, the value of InOut at 0.2.
            EXPECT_NEAR(EaseValue(f.inOut, 0.2f), EaseValue(f.in, 0.4f) / 2.0f, 1e-4f);
        }
    }
}

TEST(EaseTest, KnownValues) {
    // Several values follow by hand at 0.5: InQuad is 0.5 squared, OutQuad is 1 - 0.25, InExpo is
    // 2 to the power -5. Bounce, Back and Elastic pin the constants inside their curves, which the
    // symmetry test alone would not notice changing.
    const struct {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},    {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutElastic, 0.1f, 1.25f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << static_cast<int>(c.ease);
}

TEST(EaseTest, AValueOutsideTheEnumFallsBackToTheDefaultCurve) {
    // 200 is beyond the listed curves, so the result must match the default. With OutQuad that is
    // 0.75 at 0.5.
    const Ease bogus = static_cast<Ease>(200);
    EXPECT_NEAR(EaseValue(bogus, 0.5f), EaseValue(engine::kDefaultEase, 0.5f), 1e-6f);
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

}  // namespace
