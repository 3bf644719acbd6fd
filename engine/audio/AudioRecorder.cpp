/*
 * Collects the loopback device's output and writes it as a WAV file. The constructor gives the
 * system the address of samples_, and the system appends each rendered chunk there until the
 * destructor ends the capture.
 */
#include "engine/audio/AudioRecorder.hpp"

#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "engine/audio/AudioSystem.hpp"

namespace engine {
namespace {

// Writes the lowest byte first: 0x01020304 goes out as 04 03 02 01.
void PutU32(std::ofstream& f, uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    f.write(b, 4);
}
void PutU16(std::ofstream& f, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    f.write(b, 2);
}

}  // namespace

AudioRecorder::AudioRecorder(AudioSystem& system) : system_(&system), rate_(system.sampleRate()) {
    if (!system.loopback())
        throw std::invalid_argument("audio recording needs the loopback device (a headless run)");
    // About a minute and a half of sound before the first reallocation.
    samples_.reserve(static_cast<size_t>(rate_) * 2 * 90);
    system.SetCapture(&samples_);
}

AudioRecorder::~AudioRecorder() {
    // The pointer is compared before it is used, because a system destroyed earlier is no longer
    // current and must not be touched.
    if (AudioSystem::Current() == system_) system_->SetCapture(nullptr);
}

void AudioRecorder::Save(const std::string& path) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("cannot write the audio recording '" + path + "'");
    constexpr uint16_t channels = 2, bits = 32, kFloat = 3;
    const uint32_t dataBytes = static_cast<uint32_t>(samples_.size() * sizeof(float));
    f.write("RIFF", 4);
    // The 36 bytes are "WAVE" (4), the format chunk with its header (24) and the data chunk's
    // header (8).
    PutU32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    PutU32(f, 16);
    PutU16(f, kFloat);
    PutU16(f, channels);
    PutU32(f, static_cast<uint32_t>(rate_));
    // Bytes per second: 48000 Hz gives 48000 * 2 * 32 / 8 = 384000.
    PutU32(f, static_cast<uint32_t>(rate_) * channels * bits / 8);
    PutU16(f, channels * bits / 8);
    PutU16(f, bits);
    f.write("data", 4);
    PutU32(f, dataBytes);
    // WAV is little-endian, as is every machine the game builds for.
    f.write(reinterpret_cast<const char*>(samples_.data()), static_cast<std::streamsize>(dataBytes));
    if (!f) throw std::runtime_error("cannot write the audio recording '" + path + "'");
}

}  // namespace engine
