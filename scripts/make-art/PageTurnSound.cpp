/*
 * Synthesises a page-turn sound sample by sample and packs it into a WAV file in memory.
 * pageTurnSound band-limits seeded white noise, with occasional louder crinkle bursts, shapes it
 * with envelope and a closing fade, and scales it to 16-bit samples; wav then puts the 44-byte
 * RIFF header in front. The generator has a constant seed, so every call gives the same bytes.
 */
#include "PageTurnSound.h"

#include <QRandomGenerator>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int sampleRate = 22050;

void appendLittleEndian(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

QByteArray wav(const std::vector<qint16> &samples)
{
    const auto dataSize = quint32(samples.size() * sizeof(qint16));
    QByteArray bytes("RIFF");
    // The RIFF size counts everything after this field: the 36 remaining header bytes plus the
    // samples.
    appendLittleEndian(bytes, 36 + dataSize, 4);
    bytes += "WAVEfmt ";
    appendLittleEndian(bytes, 16, 4);
    appendLittleEndian(bytes, 1, 2); // PCM
    appendLittleEndian(bytes, 1, 2); // mono
    appendLittleEndian(bytes, sampleRate, 4);
    appendLittleEndian(bytes, sampleRate * 2, 4);
    appendLittleEndian(bytes, 2, 2);
    appendLittleEndian(bytes, 16, 2);
    bytes += "data";
    appendLittleEndian(bytes, dataSize, 4);
    for (const qint16 sample : samples)
        appendLittleEndian(bytes, quint16(sample), 2);
    return bytes;
}

// The loudness of the sound at time t: a swelling rustle that flutters, then the page's flap.
double envelope(double t)
{
    // A half sine over the first 0.26 s (peak 1 at 0.13 s, back to 0 from 0.26 s on), scaled
    // between 0.5 and 1 by a 31 Hz flutter.
    const double rustle = std::sin(std::numbers::pi * std::min(t / 0.26, 1.0))
        * (0.75 + 0.25 * std::sin(2 * std::numbers::pi * 31 * t));
    const double flap = t > 0.24 ? std::exp(-(t - 0.24) * 38) * 1.3 : 0.0;
    return 0.4 * rustle + flap * (t < 0.24 ? 0 : 1);
}

} // namespace

QByteArray pageTurnSound()
{
    QRandomGenerator random(1234);
    // 0.38 s gives 8379 samples; a crinkle lasts 66 samples (integer division), about 3 ms.
    const int count = int(sampleRate * 0.38);
    const int crinkleLength = sampleRate * 3 / 1000;
    std::vector<qint16> samples(size_t(count), 0);
    double low = 0, high = 0, previous = 0;
    int crinkleLeft = 0;
    double crinkleLevel = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        // Now and then the paper crinkles: a few milliseconds of louder noise.
        if (crinkleLeft == 0 && t < 0.3 && random.bounded(1000) < 2) {
            crinkleLeft = crinkleLength;
            crinkleLevel = 0.8 + random.generateDouble() * 1.2;
        }
        const double burst = crinkleLeft > 0 ? crinkleLevel * crinkleLeft-- / crinkleLength : 0;
        const double noise = (random.generateDouble() * 2 - 1) * (1 + burst);
        // Band-limit the noise to the papery middle: smooth away the hiss, then the rumble.
        low += 0.6 * (noise - low);
        // A one-pole high-pass on the smoothed noise: it follows changes in low and lets any
        // steady offset decay by 0.9 per sample, which is why previous is updated only afterwards.
        high = 0.9 * (high + low - previous);
        previous = low;
        // Ramps to silence over the last 20 ms so the file ends without a click: at t = 0.37 the
        // fade is 0.5.
        const double fade = std::min(1.0, (0.38 - t) / 0.02);
        const double value = high * envelope(t) * fade * 0.6;
        samples[size_t(i)] = qint16(std::clamp(value, -1.0, 1.0) * 32000);
    }
    return wav(samples);
}
