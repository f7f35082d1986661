/*
 * Turns a plan into 16-bit samples in passes over float buffers whose size is worked out first
 * from the last note and the echo tails. Each note is made sample by sample, from pitch to
 * oscillator to filters to envelope, and added to the buffer. A part with its own echo is built
 * apart and joins the mix afterwards. The plan's echo then runs over the whole mix, the end is
 * folded or trimmed, and the level is set last because each earlier pass can change the peak.
 */
#include "engine/audio/synth_render.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/random.hpp"

namespace eng {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Shortest attack and release: anything faster clicks.
constexpr double kMinAttack = 0.001;
constexpr double kMinRelease = 0.005;
// In seconds: at 48000 samples a second the fade covers 144 samples.
constexpr double kEndFade = 0.003;

// Seeded noise in [-1, 1]; our own so every platform gives the same samples.
class Noise {
  public:
    // The generator would stay at zero for good from a zero state; setting the lowest bit rules
    // that out.
    explicit Noise(std::uint64_t seed) : state_(split_mix(seed) | 1) {}
    float next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        auto bits = std::uint32_t((state_ * 0x2545F4914F6CDD1Dull) >> 40);  // 24 bits
        // 24 bits fit a float exactly: 0 gives -1 and the largest value lands just under 1.
        return float(bits) / float(1 << 23) - 1.0f;
    }

  private:
    std::uint64_t state_;
};

// sin(2 pi phase) for phase in [0, 1): a short odd polynomial, well inside 16-bit precision and
// several times cheaper than std::sin, which synthesis spent most of its time in.
double sine_of_phase(double phase) {
    double t = phase < 0.5 ? phase : phase - 1.0;  // [-0.5, 0.5)
    // Mirrors the outer quarters inward so the polynomial sees at most a quarter turn either way,
    // where it is accurate: phase 0.4 becomes 0.1, which has the same sine.
    if (t > 0.25)
        t = 0.5 - t;
    else if (t < -0.25)
        t = -0.5 - t;
    double x = kTwoPi * t;
    double x2 = x * x;
    return x * (1.0 + x2 * (-1.0 / 6 + x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 / 362880))));
}

// Smooths the jump of a square or saw edge so high notes do not alias into harshness.
float poly_blep(double t, double dt) {
    // Nonzero just for samples within one step of the edge: -1 right after it and close to +1
    // right before, shrinking to 0 one step away. With dt 0 neither test passes, so nothing is
    // divided by zero.
    if (t < dt) {
        t /= dt;
        return float(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return float(t * t + t + t + 1.0);
    }
    return 0.0f;
}

// Keeps its phase in [0, 1) between calls and holds the instrument by reference, so the instrument
// must outlive it.
class Oscillator {
  public:
    Oscillator(const Instrument& ins, std::uint64_t seed) : ins_(ins), noise_(seed) {
        held_ = noise_.next();
    }

    float next(double increment) {
        float v = value(increment);
        phase_ += increment;
        if (phase_ >= 1.0) {
            phase_ -= std::floor(phase_);
            // One new noise value per cycle is what gives pitched noise its pitch.
            held_ = noise_.next();
        }
        return v;
    }

  private:
    float value(double dt) {
        switch (ins_.wave) {
            case Wave::Sine:
                return float(sine_of_phase(phase_));
            case Wave::Triangle:
                // Starts at 1, reaches -1 at half phase and climbs back; without a jump it needs
                // no smoothing.
                return float(4.0 * std::abs(phase_ - 0.5) - 1.0);
            case Wave::Saw:
                return float(2.0 * phase_ - 1.0) - poly_blep(phase_, dt);
            case Wave::Square:
                return square(dt);
            case Wave::Noise:
                // At 0.01 cycles a sample each value is held for about 100 samples; with no pitch
                // every sample gets a fresh one.
                return dt > 0.0 ? held_ : noise_.next();
        }
        return 0.0f;
    }

    float square(double dt) {
        double duty = ins_.duty;
        float v = phase_ < duty ? 1.0f : -1.0f;
        v += poly_blep(phase_, dt);
        // Phase since the falling edge, wrapped into [0, 1): duty 0.25 at phase 0.1 gives 0.85.
        double fall = phase_ >= duty ? phase_ - duty : phase_ + 1.0 - duty;
        v -= poly_blep(fall, dt);
        // The mean of the pulse is 2 * duty - 1: at duty 0.25 that is -0.5, so the output runs
        // from -0.5 to 1.5 around zero.
        return v - float(2.0 * duty - 1.0);  // no offset for narrow pulses
    }

    const Instrument& ins_;
    Noise noise_;
    double phase_ = 0.0;
    float held_ = 0.0f;
};

// Attack, decay, sustain while held, then a release down to exactly zero.
class EnvelopeGen {
  public:
    EnvelopeGen(const Envelope& env, double hold, int rate)
        : attack_(std::max(env.attack, kMinAttack) * rate),
          decay_(env.decay * rate),
          sustain_(env.sustain),
          hold_(hold * rate),
          release_(std::max(env.release, kMinRelease) * rate) {
        // The release starts from the level reached when the hold ends, so a note let go halfway
        // up its attack falls from 0.5 instead of jumping.
        release_from_ = level(hold_);
    }

    // Without sustain the sound is over once it has decayed, however long the note is held.
    std::size_t length() const {
        double held = sustain_ > 0.0 ? hold_ : std::min(hold_, attack_ + decay_);
        return std::size_t(std::ceil(held + release_));
    }

    float at(std::size_t i) const {
        double t = double(i);
        if (t < hold_) return float(level(t));
        double left = 1.0 - (t - hold_) / release_;
        return left > 0.0 ? float(release_from_ * left) : 0.0f;
    }

  private:
    double level(double t) const {
        if (t < attack_) return t / attack_;
        t -= attack_;
        // With a decay of 0 this test fails, as t is at least 0 by now, so the division is not
        // reached.
        if (t < decay_) return 1.0 - (1.0 - sustain_) * (t / decay_);
        return sustain_;
    }

    double attack_, decay_, sustain_, hold_, release_;
    double release_from_ = 0.0;
};

// Two one-pole stages of low-pass (gentle 12 dB/octave) and one of high-pass.
class Filters {
  public:
    Filters(const Instrument& ins, int rate)
        : lp_(ins.lowpass > 0.0 ? coefficient(ins.lowpass, rate) : 0.0f),
          hp_(ins.highpass > 0.0 ? coefficient(ins.highpass, rate) : 0.0f) {}

    // The stages remember earlier samples, so call this once per sample, in order. A coefficient
    // of 0 switches its stage off.
    float apply(float x) {
        if (lp_ > 0.0f) {
            s1_ += lp_ * (x - s1_);
            s2_ += lp_ * (s1_ - s2_);
            x = s2_;
        }
        if (hp_ > 0.0f) {
            // The high-pass tracks the slow part of the signal and subtracts it.
            h_ += hp_ * (x - h_);
            x -= h_;
        }
        return x;
    }

  private:
    static float coefficient(double cutoff, int rate) {
        // The cap keeps the coefficient at about 0.94 or less, so a stage moves towards its input
        // without overshooting.
        return float(1.0 - std::exp(-kTwoPi * std::min(cutoff, rate * 0.45) / rate));
    }
    float lp_, hp_;
    float s1_ = 0.0f, s2_ = 0.0f, h_ = 0.0f;
};

// The pitch of a note over time: a sweep, then vibrato on top.
class Pitch {
  public:
    Pitch(const Instrument& ins, const Note& note, int rate) : ins_(ins), rate_(rate) {
        freq_ = note.freq;
        // Without a bend time the sweep lasts as long as the note is held, but at least 10 ms.
        double time = ins.bend_time > 0.0 ? ins.bend_time : std::max(note.hold, 0.01);
        sweep_left_ = ins.bend != 0.0 ? std::size_t(time * rate) : 0;
        double end = note.freq * std::exp2(ins.bend / 12.0);
        double steps = std::max(1.0, double(sweep_left_));
        // The bend is in semitones. A linear sweep adds equal steps in frequency; the other
        // multiplies by equal ratios, so a bend of 12 over 100 steps uses 2^(1/100) each time and
        // ends an octave up.
        step_ = ins.bend_linear ? (end - freq_) / steps : std::exp2(ins.bend / 12.0 / steps);
    }

    // The sweep advances once per call, so calls must follow the samples in order; i serves the
    // vibrato alone. The first call returns the unbent frequency.
    double next(std::size_t i) {
        double f = freq_;
        if (sweep_left_ > 0) {
            --sweep_left_;
            freq_ = ins_.bend_linear ? freq_ + step_ : freq_ * step_;
        }
        // Vibrato is slow, so its factor is worked out every 32 samples (under a millisecond).
        if (ins_.vibrato.depth > 0.0 && i % 32 == 0) wobble_ = vibrato_factor(i);
        return std::min(f * wobble_, rate_ * 0.45);
    }

  private:
    double vibrato_factor(std::size_t i) const {
        const Vibrato& v = ins_.vibrato;
        double t = double(i) / rate_ - v.delay;
        if (t <= 0.0) return 1.0;
        // Depth grows from nothing over 0.15 seconds after the delay, so the pitch does not lurch
        // when vibrato begins.
        double fade_in = std::min(1.0, t / 0.15);
        return std::exp2(v.depth * fade_in / 12.0 * std::sin(kTwoPi * v.rate * t));
    }

    const Instrument& ins_;
    double rate_;
    double freq_;
    double wobble_ = 1.0;
    std::size_t sweep_left_;
    double step_;
};

void render_note(const Instrument& ins, const Note& note, std::uint64_t seed, int rate,
                 std::vector<float>& out) {
    EnvelopeGen env(ins.envelope, note.hold, rate);
    Oscillator osc(ins, seed);
    Filters filters(ins, rate);
    Pitch pitch(ins, note, rate);
    auto start = std::size_t(std::llround(note.start * rate));
    // Cuts the note to the room left: 300 samples starting at 900 in a buffer of 1000 leave 100,
    // and a start past the end leaves 0.
    std::size_t n = std::min(env.length(), out.size() - std::min(out.size(), start));
    float volume = float(ins.volume);
    float* dst = out.data() + start;
    for (std::size_t i = 0; i < n; ++i) {
        // Dividing by the rate turns cycles per second into cycles per sample, the oscillator's
        // step.
        float x = osc.next(pitch.next(i) / rate);
        dst[i] += filters.apply(x) * env.at(i) * volume;
    }
}

double echo_tail(const std::optional<Echo>& echo) {
    if (!echo || echo->mix <= 0.0) return 0.0;
    // Counts repeats until they fall to a thousandth, plus one: feedback 0.5 gives 10 + 1, so a
    // delay of 0.2 seconds leaves a 2.2 second tail.
    int repeats =
        echo->feedback > 0.0 ? int(std::ceil(std::log(0.001) / std::log(echo->feedback))) + 1 : 1;
    return std::min(4.0, echo->delay * repeats);
}

void apply_echo(const Echo& echo, int rate, std::vector<float>& buf) {
    auto d = std::size_t(std::llround(echo.delay * rate));
    if (d == 0 || d >= buf.size()) return;
    std::vector<float> wet(buf.size(), 0.0f);
    auto fb = float(echo.feedback);
    // Running forwards means wet[i - d] is finished when it is read, so each repeat feeds the
    // next: 1, fb, fb squared and so on.
    for (std::size_t i = d; i < buf.size(); ++i) wet[i] = buf[i - d] + fb * wet[i - d];
    auto mix = float(echo.mix);
    for (std::size_t i = 0; i < buf.size(); ++i) buf[i] += mix * wet[i];
}

// Applies the same minimum release as the envelope, so the buffer has room for very short releases
// too.
double notes_end(const Plan& plan) {
    double end = plan.length;
    for (const auto& part : plan.parts)
        for (const auto& n : part.notes)
            end = std::max(
                end, n.start + n.hold + std::max(part.instrument.envelope.release, kMinRelease));
    return end;
}

void render_part(const Plan& plan, std::size_t index, std::vector<float>& mix) {
    const Part& part = plan.parts[index];
    std::vector<float> own;
    std::vector<float>& target = part.echo ? own : mix;
    if (part.echo) own.assign(mix.size(), 0.0f);
    for (std::size_t i = 0; i < part.notes.size(); ++i) {
        // Mixing in the part and note positions gives notes their own noise, while the same plan
        // still renders the same samples.
        std::uint64_t seed = split_mix(plan.seed ^ split_mix(index * 1000003u + i));
        render_note(part.instrument, part.notes[i], seed, plan.sample_rate, target);
    }
    if (!part.echo) return;
    apply_echo(*part.echo, plan.sample_rate, own);
    for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += own[i];
}

// A loop's tails (releases, echoes) belong at its start, where they sound on the repeat.
void fold_loop(std::size_t length, std::vector<float>& buf) {
    // The length must not be 0. The remainder wraps tails longer than the loop: with length 100,
    // sample 250 lands on 50.
    for (std::size_t i = length; i < buf.size(); ++i) buf[i % length] += buf[i];
    buf.resize(length);
}

// Cuts a one-shot's echo tail once it has died away, and fades the last moment to zero.
void trim_tail(std::size_t keep_at_least, int rate, std::vector<float>& buf) {
    float peak = 0.0f;
    for (float x : buf) peak = std::max(peak, std::abs(x));
    // Quiet means a thousandth of the peak or less; a silent buffer is cut right down to
    // keep_at_least.
    std::size_t end = buf.size();
    while (end > keep_at_least && std::abs(buf[end - 1]) <= peak * 1e-3f) --end;
    buf.resize(end);
    auto fade = std::min(buf.size(), std::size_t(kEndFade * rate));
    // Counts back from the end, so the very last sample is multiplied by 0.
    for (std::size_t i = 0; i < fade; ++i) buf[buf.size() - 1 - i] *= float(i) / float(fade);
}

Clip to_clip(const std::vector<float>& buf, double peak_wanted, int rate) {
    float peak = 0.0f;
    for (float x : buf) peak = std::max(peak, std::abs(x));
    // Silence has no peak to scale from and stays silent.
    float gain = peak > 0.0f ? float(peak_wanted) / peak : 0.0f;
    Clip clip;
    clip.sample_rate = rate;
    clip.samples.resize(buf.size());
    for (std::size_t i = 0; i < buf.size(); ++i) {
        float v = std::clamp(buf[i] * gain, -1.0f, 1.0f);
        // The cast drops the fraction, so half a step away from zero makes it round to nearest.
        // Full scale gives 32767.5, which still becomes 32767.
        clip.samples[i] = std::int16_t(v * 32767.0f + (v < 0.0f ? -0.5f : 0.5f));
    }
    return clip;
}

}  // namespace

Clip render_plan(const Plan& plan) {
    const int rate = plan.sample_rate;
    double part_tail = 0.0;
    // Parts sound side by side, so the longest tail is enough; the plan's echo repeats those tails
    // as well, so its own is added on top.
    for (const auto& part : plan.parts) part_tail = std::max(part_tail, echo_tail(part.echo));
    double end = notes_end(plan);
    double total = end + part_tail + echo_tail(plan.echo);
    std::vector<float> mix(std::size_t(std::ceil(total * rate)) + 1, 0.0f);
    for (std::size_t i = 0; i < plan.parts.size(); ++i) render_part(plan, i, mix);
    if (plan.echo) apply_echo(*plan.echo, rate, mix);
    // A loop must keep its exact length to repeat in time, while a one-shot may lose only what
    // follows its last release.
    if (plan.loop)
        fold_loop(std::max<std::size_t>(1, std::size_t(std::llround(plan.length * rate))), mix);
    else
        trim_tail(std::size_t(std::ceil(end * rate)), rate, mix);
    return to_clip(mix, plan.peak, rate);
}

}  // namespace eng
