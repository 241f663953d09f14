/*
 * Tests opening the SDL audio sink and getting sound through it without any sound hardware. The
 * driver is chosen through environment variables, which must be set before the sink is opened.
 * These belong to the whole process, so the tests must not run at the same time within one
 * process.
 */
#include "render/sdl_audio_sink.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio_synth.h"
#include "engine/log.h"

namespace {

using engine::AudioSynth;
using engine::SoundRequest;

// Points SDL at one audio driver for the life of a test.
class AudioDriverScope {
public:
    explicit AudioDriverScope(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    // Clears the variable instead of restoring an earlier value.
    ~AudioDriverScope() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(SdlAudioSink, NoDeviceMeansTheSilentSinkAndOneWarning) {
    AudioDriverScope driver("no_such_driver");
    engine::LogCapture log;
    std::unique_ptr<engine::AudioSink> sink = render::OpenSdlAudioSink();
    ASSERT_NE(sink, nullptr);
    // The caller must get a usable sink and not null, so the concrete type is what tells the
    // fallback apart.
    EXPECT_NE(dynamic_cast<engine::SilentAudioSink*>(sink.get()), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("No sound"));
}

TEST(SdlAudioSink, SoundsPlayedOnTheGameThreadReachTheDevice) {
    // SDL's disk driver is a device that writes what it is given to a file.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("brassmoor_SoundsReachTheDevice_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "out.raw").string();
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        AudioDriverScope driver("disk");
        std::string error;
        // The sink is declared inside the block so that it is destroyed, and the device closed,
        // before the file is read back.
        std::unique_ptr<render::SdlAudioSink> sink = render::SdlAudioSink::Open(error);
        unsetenv("SDL_DISKAUDIOFILE");
        if (!sink) GTEST_SKIP() << "no disk audio driver here: " << error;
        SoundRequest request;
        request.Source = 1;
        request.Clip = *AudioSynth::Generate("fanfare");
        sink->Play(request);
        // The device takes its samples on its own schedule, so the sink must stay alive for a
        // while before the block ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<float> written;
    float sample = 0.0f;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) written.push_back(sample);
    std::filesystem::remove_all(dir);
    ASSERT_FALSE(written.empty());
    float peak = 0.0f;
    for (float s : written) peak = std::max(peak, std::abs(s));
    // A loud peak rules out a file of mere silence, and the upper bound shows that the samples
    // stay within full scale.
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 1.0f);
}

}  // namespace
