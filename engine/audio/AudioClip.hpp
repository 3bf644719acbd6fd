#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioSystem;

// Decoded sound data, mono or stereo, kept in memory: WAV (PCM 8/16/24/32-bit, float
// 32/64-bit) and OGG Vorbis. Integer data of up to 16 bits and Vorbis are kept as
// 16-bit samples, the rest as floats. The audio system uploads a clip to the device the
// first time it plays, so clips can be loaded before any device exists.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Loads a .wav or .ogg file (by extension, else by its first bytes). A file that
    // cannot be read throws std::runtime_error naming it; a damaged or unsupported file
    // logs a warning naming the file and the field and returns null.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // The same from bytes in memory; `source` names them in warnings.
    static std::shared_ptr<AudioClip> FromMemory(std::span<const uint8_t> bytes, const std::string& source);
    // A clip from interleaved samples in [-1, 1]; throws std::invalid_argument on a
    // channel count other than 1 or 2, a rate of 0 or a sample count that does not fill
    // whole frames.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::span<const float> interleaved);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames (one sample per channel).
    int samples() const { return frames_; }
    // Seconds at pitch 1.
    float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0.0f; }

    // Copies interleaved samples in [-1, 1] starting at frame `offsetFrames`; returns
    // how many frames were written (fewer at the end of the clip; none once a system
    // that does not keep samples has uploaded the clip).
    int GetData(std::span<float> out, int offsetFrames = 0) const;

private:
    friend class AudioSystem;
    AudioClip() = default;
    static std::shared_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, const std::string& source);
    static std::shared_ptr<AudioClip> FromOgg(std::span<const uint8_t> bytes, const std::string& source);

    std::string name_;
    int channels_ = 1;
    int frequency_ = 0;
    int frames_ = 0;
    std::vector<int16_t> pcm16_;  // one of the two holds the samples
    std::vector<float> pcmFloat_;

    bool HasSamples() const { return !pcm16_.empty() || !pcmFloat_.empty(); }
    void ReleaseSamples();

    // Device buffer, owned by the system that uploaded it.
    mutable uint32_t buffer_ = 0;
    mutable AudioSystem* uploader_ = nullptr;
};

}  // namespace engine
