/*
 * Encodes synthesised sounds to Ogg Vorbis in memory and decodes them again with vorbisfile, to
 * check that length, rate and pitch survive, that equal sounds give equal bytes and that
 * unsuitable ones are refused with a reason. The encoded string reaches the decoder through a read
 * callback over a small cursor, and comes back as a list of floats. The last test leaves the
 * encoder out and checks how a looping synth buffer wraps.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>

#include "tools/assetgen/OggWriter.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {
namespace {

// Points at the encoded string without owning it, so the string must outlive the decoding.
struct Memory {
    const std::string* data;
    size_t pos = 0;
};

// Follows fread: copies at most what is left and returns whole items, so 0 means the end. With 10
// bytes left, a request for 4096 items of size 1 copies and returns 10.
size_t readMemory(void* out, size_t size, size_t count, void* source) {
    Memory* m = static_cast<Memory*>(source);
    size_t n = std::min(size * count, m->data->size() - m->pos);
    std::memcpy(out, m->data->data() + m->pos, n);
    m->pos += n;
    return size ? n / size : 0;
}

struct Decoded {
    int channels = 0;
    long rate = 0;
    std::vector<float> samples;
};

bool decode(const std::string& file, Decoded& out) {
    Memory m{&file};
    OggVorbis_File vf;
    // With no seek callback vorbisfile treats the data as a stream and reads it front to back;
    // with no close callback the string stays the caller's.
    ov_callbacks cb{readMemory, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(&m, &vf, nullptr, 0, cb) != 0) return false;
    // The info belongs to vf, so its values are copied out before ov_clear.
    vorbis_info* info = ov_info(&vf, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    float** pcm;
    int section;
    long n;
    // n counts samples per channel; 0 is the end and a negative value an error, and both stop the
    // loop. The buffers belong to the decoder and are replaced by the next read, so samples are
    // copied at once, from the first channel only.
    while ((n = ov_read_float(&vf, &pcm, 1024, &section)) > 0)
        for (long i = 0; i < n; ++i) out.samples.push_back(pcm[0][i]);
    ov_clear(&vf);
    return true;
}

TEST(OggWriter, EncodesASoundThatDecodesToTheSameLengthAndPitch) {
    struct Case {
        double hz, seconds;
    };
    for (Case c : {Case{440, 0.5}, Case{220, 1.25}, Case{1000, 0.05}}) {
        Synth s(c.seconds);
        s.note(0, c.seconds, c.hz, Wave::Sine, 0.5, {0, 0, 0});
        std::string file, error;
        ASSERT_TRUE(OggWriter::encode(s.sound(), file, error)) << error;
        Decoded d;
        ASSERT_TRUE(decode(file, d)) << c.hz;
        EXPECT_EQ(d.channels, 1);
        EXPECT_EQ(d.rate, Synth::kRate);
        // Vorbis codes in blocks, so an exact length depends on the end position written into the
        // stream.
        EXPECT_EQ(d.samples.size(), s.samples().size()) << c.hz;
        // Pitch from the upward zero crossings of the middle of the sound.
        size_t from = d.samples.size() / 5, to = d.samples.size() * 4 / 5;
        int crossings = 0;
        for (size_t i = from + 1; i < to; ++i)
            if (d.samples[i - 1] < 0 && d.samples[i] >= 0) ++crossings;
        // For 440 Hz over 0.5 seconds the middle part lasts 0.3 seconds and holds about 132
        // crossings, and 132 / 0.3 = 440.
        double measured = crossings * double(Synth::kRate) / (to - from);
        // The allowance covers a crossing lost at the edges: the shortest sound has only 0.03
        // seconds measured, where one crossing is worth 33 Hz, and 1000 Hz is allowed 50.
        EXPECT_NEAR(measured, c.hz, c.hz * 0.03 + 20) << c.hz;
    }
}

TEST(OggWriter, SameSoundGivesTheSameBytes) {
    Synth s(0.3);
    s.noise(
        0, 0.3, [](double) { return 2000; }, 2, 0.5);
    std::string a, b, error;
    ASSERT_TRUE(OggWriter::encode(s.sound(), a, error));
    ASSERT_TRUE(OggWriter::encode(s.sound(), b, error));
    // An Ogg stream carries a serial number, so this also requires that it does not vary between
    // calls.
    EXPECT_EQ(a, b);
}

TEST(OggWriter, RefusesSoundsItCannotEncodeAndSaysWhy) {
    struct Case {
        const char* what;
        Sound sound;
        const char* mentions;
    };
    Sound empty;
    Sound three{44100, 3, std::vector<float>(300, 0.f)};
    Sound slow{100, 1, std::vector<float>(300, 0.f)};
    for (const Case& c :
         {Case{"no samples", empty, "no samples"}, Case{"three channels", three, "3 channels"},
          Case{"a rate too low", slow, "100 Hz"}}) {
        std::string out, error;
        EXPECT_FALSE(OggWriter::encode(c.sound, out, error)) << c.what;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Synth, ALoopingBufferWrapsSoundsAroundItsEnd) {
    // A note started just before the end of a looping buffer continues at its start,
    // so the loop has no cut-off tail.
    Synth looped(1.0, true), plain(1.0, false);
    // The note runs to 1.15 seconds, so 0.15 seconds of it lie past the end of the 1 second
    // buffers.
    for (Synth* s : {&looped, &plain}) s->note(0.95, 0.2, 300, Wave::Sine, 0.5, {0, 0, 0});
    auto energy = [](const std::vector<float>& v, size_t from, size_t to) {
        double e = 0;
        for (size_t i = from; i < to; ++i) e += v[i] * v[i];
        return e;
    };
    size_t tenth = Synth::kRate / 10;
    EXPECT_GT(energy(looped.samples(), 0, tenth), 100.0);
    EXPECT_EQ(energy(plain.samples(), 0, tenth), 0.0);
}

}  // namespace
}  // namespace assetgen
