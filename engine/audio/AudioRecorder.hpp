#pragma once
// Keeps everything the loopback device renders, for measurements: tests read the
// samples, or the game writes them out as a WAV file (--record-audio).
#include <string>
#include <vector>

namespace engine {

class AudioSystem;

class AudioRecorder {
public:
    // Starts recording at once. Throws std::invalid_argument when `system` plays through a
    // real sound device (what it plays there cannot be read back).
    explicit AudioRecorder(AudioSystem& system);
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    // Interleaved stereo floats (left, right), from the first frame after construction.
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return rate_; }
    // A 32-bit float stereo WAV; throws std::runtime_error naming the file when it cannot
    // be written.
    void Save(const std::string& path) const;

private:
    AudioSystem* system_;
    int rate_;
    std::vector<float> samples_;
};

}  // namespace engine
