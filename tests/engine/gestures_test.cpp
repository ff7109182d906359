// The bass line's accent, slide and tie, measured on rendered samples against a plain
// step: an accent's level and spectrum, a slide's pitch period by period, a tie's
// unbroken phase and envelope.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "render_helpers.h"

namespace SYNTH_NS {
namespace {

constexpr int kStep = 4974;  // frames of a step at 133 BPM and 44100 Hz

class Gestures : public ::testing::Test {
  protected:
    void SetUp() override { BPM = 133; }
};

// A bass line with every stage off and four steps of `hz`.
void plain_line(TB303& t, float hz) {
    chain_off(t);
    t.Pattern_Size = 4;
    for (int s = 0; s < 4; ++s) set_note(t, s, hz);
    t.recalculate_NoteDur();
}

int peak(const std::vector<int16_t>& v, int from, int to) {
    int p = 0;
    for (int i = from; i < to; ++i) p = std::max(p, std::abs(static_cast<int>(v[i])));
    return p;
}

// The share of the power of frames from..to that lies above `hz` (a plain DFT, Hann window).
double power_above(const std::vector<int16_t>& v, int from, int to, double hz) {
    const int n = to - from;
    double above = 0.0, all = 0.0;
    for (int bin = 1; bin < n / 2; bin += 1) {
        std::complex<double> sum = 0.0;
        for (int k = 0; k < n; ++k) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * k / (n - 1));
            sum += w * v[from + k] * std::polar(1.0, -2.0 * M_PI * bin * k / n);
        }
        const double p = std::norm(sum);
        all += p;
        if (bin * 44100.0 / n > hz) above += p;
    }
    return above / all;
}

// An accent multiplies the step by 1 + Accent_Amount; the steps around it stay plain.
TEST_F(Gestures, AccentRaisesTheStepByItsAmount) {
    for (float amount : {0.0f, 0.5f, 1.0f}) {
        TB303 plain, accented;
        plain_line(plain, 110.0f);
        plain_line(accented, 110.0f);
        plain.Volume = accented.Volume = 0.4f;  // below the clip even at twice the level
        accented.Accent_Amount = amount;
        accented.attrs(1) = synth::kAccent;
        const auto a = render(plain, 3 * kStep);
        const auto b = render(accented, 3 * kStep);
        for (int i = 0; i < 3 * kStep; ++i) {
            const bool in_accent = i >= kStep && i < 2 * kStep;
            const float want = in_accent ? static_cast<float>(a[i]) * (1.0f + amount) : a[i];
            ASSERT_NEAR(b[i], want, 1.0f + (in_accent ? 1.0f + amount : 0.0f))
                << "amount " << amount << " frame " << i;
        }
        EXPECT_NEAR(static_cast<double>(peak(b, kStep, 2 * kStep)) / peak(a, kStep, 2 * kStep),
                    1.0 + amount, 0.001);
    }
}

// With the filter on, an accented step is brighter: its sweep starts higher, so more of
// its power lies above the plain step's cut-off. A period divisor of 0.37 makes a waveform
// rich in partials (the sine jumps where the phase wraps).
TEST_F(Gestures, AccentOpensTheFilter) {
    TB303 plain, accented;
    for (TB303* t : {&plain, &accented}) {
        plain_line(*t, 55.0f);
        t->PARAM_1 = 0.37f;
        t->Filter = 1;
        t->Filter_Level = 10.0f;  // unity gain, so the levels stay comparable
    }
    accented.attrs(1) = synth::kAccent;  // Accent_Amount 0.5: the sweep from 1800 Hz
    const auto a = render(plain, 2 * kStep);
    const auto b = render(accented, 2 * kStep);
    const int from = kStep, to = kStep + 2048;
    const double plain_share = power_above(a, from, to, 1200.0);
    const double accent_share = power_above(b, from, to, 1200.0);
    std::printf("power above 1200 Hz: plain %.4f, accented %.4f\n", plain_share, accent_share);
    EXPECT_GT(accent_share, 1.5 * plain_share);
    // The step before it is untouched.
    for (int i = 0; i < kStep; ++i) ASSERT_EQ(a[i], b[i]) << "frame " << i;
}

// Upward zero crossings, each at its fractional frame.
std::vector<double> rising_crossings(const std::vector<int16_t>& v, int from, int to) {
    std::vector<double> at;
    for (int i = from + 1; i < to; ++i)
        if (v[i - 1] < 0 && v[i] >= 0)
            at.push_back(i - 1 + static_cast<double>(-v[i - 1]) / (v[i] - v[i - 1]));
    return at;
}

// A slide from 100 Hz into 200 Hz: the next step does not start again (the phase and the
// envelope run on), and its pitch, measured period by period, closes on 200 Hz as
// ln(Hz / 200) = ln(1/2) exp(-t / Slide_Time).
TEST_F(Gestures, SlideGlidesIntoTheNextNote) {
    for (float ms : {20.0f, 60.0f}) {
        TB303 t;
        plain_line(t, 100.0f);
        set_note(t, 1, 200.0f);
        t.Slide_Time = ms;
        t.attrs(0) = synth::kSlide;
        const auto out = render(t, 2 * kStep);
        // No restart: the boundary's two frames are neighbours on one sine (a restart
        // would drop the 100 Hz sine, near its peak here, to about 0).
        EXPECT_GT(out[kStep - 1], 15000);
        EXPECT_NEAR(out[kStep], out[kStep - 1], 16000.0 * 2.0 * M_PI * 200.0 / 44100.0);
        const std::vector<double> x = rising_crossings(out, kStep - 1000, 2 * kStep);
        double fitted = 0.0;
        int fits = 0;
        for (size_t k = 1; k < x.size(); ++k) {
            const double hz = 44100.0 / (x[k] - x[k - 1]);
            const double t_mid = ((x[k] + x[k - 1]) / 2.0 - kStep) / 44100.0;
            if (t_mid < 0.0) {
                ASSERT_NEAR(hz, 100.0, 0.5) << "before the boundary";
                continue;
            }
            const double left = std::log(hz / 200.0) / std::log(0.5);  // 1 at the boundary
            ASSERT_NEAR(left, std::exp(-t_mid * 1000.0 / ms), 0.03)
                << ms << " ms, period at " << t_mid * 1000.0 << " ms: " << hz << " Hz";
            if (left > 0.1 && left < 0.9) fitted += -t_mid * 1000.0 / std::log(left), ++fits;
        }
        ASSERT_GT(fits, 3);
        std::printf("slide time %.0f ms: measured time constant %.2f ms over %d periods\n", ms,
                    fitted / fits, fits);
        EXPECT_NEAR(fitted / fits, ms, 0.05 * ms);
    }
}

// A tied step holds the note before it: its own cell is not played, the phase runs on,
// and the envelope falls once over both steps. The step after it starts again.
TEST_F(Gestures, TieHoldsTheNoteWithoutRestart) {
    TB303 t;
    plain_line(t, 100.0f);
    set_note(t, 1, 300.0f);  // not heard: the tie holds 100 Hz
    t.Enveloppe = 1;
    t.attrs(1) = synth::kTie;
    const auto out = render(t, 2 * kStep + 20);
    const float dur = t.NoteDur;
    const float length = dur + static_cast<float>(kStep);
    float phase = 0.0f;
    for (int k = 0; k < 2 * kStep; ++k) {
        phase += 100.0f / 44100.0f;
        if (phase > 1.0f) phase -= 1.0f;
        const float w = std::sin((1.0f + phase) * 6.2831853f / 1.0f) * 32000.0f;
        const float v = (length - static_cast<float>(k)) / length * 1.0f * w;
        ASSERT_NEAR(out[k], static_cast<int>(clipped(v * 0.5f)), 1) << "frame " << k;
    }
    // Step 2 is a note of its own: the phase and the envelope start again.
    const float w = std::sin((1.0f + 100.0f / 44100.0f) * 6.2831853f) * 32000.0f;
    EXPECT_NEAR(out[2 * kStep], static_cast<int>(w * 0.5f), 1);
}

// A slide into a tie: one note of three steps, its glide going on across the tie.
TEST_F(Gestures, SlideAndTieMakeOneLongNote) {
    TB303 t;
    plain_line(t, 100.0f);
    set_note(t, 1, 200.0f);
    set_note(t, 2, 50.0f);  // held at 200 Hz by the tie
    t.Enveloppe = 1;
    t.Slide_Time = 20.0f;  // arrived within the tied step
    t.attrs(0) = synth::kSlide;
    t.attrs(2) = synth::kTie;
    const auto out = render(t, 3 * kStep + 20);
    const float length = t.NoteDur + 2.0f * kStep;
    // The envelope falls once: the last step is at most a third of the level.
    EXPECT_LE(peak(out, 2 * kStep, 3 * kStep), 16000.0f * (length - 2 * kStep) / length + 2);
    EXPECT_GT(peak(out, 2 * kStep, 3 * kStep), 16000.0f * (length - 2 * kStep - 200) / length);
    // Ten periods early in the tied step, while the level is still well above the LSB.
    const auto x = rising_crossings(out, 2 * kStep, 2 * kStep + 2400);
    ASSERT_GT(x.size(), 10u);
    EXPECT_NEAR(44100.0 * 10.0 / (x[10] - x[0]), 200.0, 0.5);
}

// The OSC's steps hold notes the same way. A tie: the shared phase runs on through the
// tied step at the note before it (its own cell unheard), then the next step starts again.
TEST_F(Gestures, OscTieHoldsThePhase) {
    OSC o;
    chain_off(o);
    o.Notes[0] = 30.0f;
    o.Notes[1] = 500.0f;  // not heard
    o.Notes[2] = 30.0f;
    o.Step_Attrs[1] = synth::kTie;
    const auto out = render(o, 2 * kStep + 10);
    float phase = 0.0f;
    for (int k = 0; k < 2 * kStep; ++k) {
        phase += 30.0f / 44100.0f;
        if (phase > 1.0f) phase -= 1.0f;
        const float s =
            static_cast<float>(static_cast<int16_t>(std::sin(phase * 10.0f) * 32676.0f));
        ASSERT_NEAR(out[k], static_cast<int>(clipped(s) * 0.5f), 1) << "frame " << k;
    }
    const float first = std::sin(30.0f / 44100.0f * 10.0f) * 32676.0f;
    EXPECT_NEAR(out[2 * kStep], static_cast<int>(first) / 2, 1) << "step 2 starts again";
}

// A slide on the OSC, read frame by frame from the phase's advance: from 200 Hz into 50 Hz
// with the slide time as the time constant of ln(Hz / 50).
TEST_F(Gestures, OscSlideGlidesFrameByFrame) {
    OSC o;
    chain_off(o);
    o.Notes[0] = 200.0f;
    o.Notes[1] = 50.0f;
    o.Slide_Time = 25.0f;
    o.Step_Attrs[0] = synth::kSlide;
    render(o, kStep);
    float before = o.Phase.get();
    for (int k = 0; k < kStep - 1; ++k) {  // the step's last frame starts step 2
        render(o, 1, 4);
        float d = o.Phase.get() - before;
        if (d < 0.0f) d += 1.0f;
        before = o.Phase.get();
        const double hz = d * 44100.0;
        const double t_ms = (k + 1) * 1000.0 / 44100.0;
        const double left = std::log(hz / 50.0) / std::log(4.0);
        ASSERT_NEAR(left, std::exp(-t_ms / 25.0), 0.002) << "frame " << k << ": " << hz << " Hz";
    }
}

}  // namespace
}  // namespace SYNTH_NS
