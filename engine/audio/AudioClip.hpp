#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioSystem;

// Sound data, mono or stereo: WAV (PCM 8/16/24/32-bit, float 32/64-bit) and OGG Vorbis.
// Integer data of up to 16 bits and Vorbis are kept as 16-bit samples, the rest as
// floats. The audio system uploads a clip to the device the first time it plays, so
// clips can be loaded before any device exists. A long WAV file (a music track) is not
// held in memory: it is read from its file as it plays, a few small buffers ahead.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // WAV files whose samples take more than this many bytes are streamed from the file.
    static constexpr size_t kStreamAboveBytes = size_t{1} << 20;

    // Loads a .wav or .ogg file (by extension, else by its first bytes). A file that
    // cannot be read throws std::runtime_error naming it; a damaged or unsupported file
    // logs a warning naming the file and the field and returns null. A WAV file whose
    // samples take more than `streamAboveBytes` stays on disk and is read as it plays.
    static std::shared_ptr<AudioClip> Load(const std::string& path, size_t streamAboveBytes = kStreamAboveBytes);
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

    // Read from its file as it plays rather than held in memory.
    bool streamed() const { return stream_ != nullptr; }

    // Copies interleaved samples in [-1, 1] starting at frame `offsetFrames`; returns
    // how many frames were written (fewer at the end of the clip; none once a system
    // that does not keep samples has uploaded the clip).
    int GetData(std::span<float> out, int offsetFrames = 0) const;

private:
    friend class AudioSystem;
    AudioClip() = default;
    static std::shared_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, const std::string& source);
    static std::shared_ptr<AudioClip> FromOgg(std::span<const uint8_t> bytes, const std::string& source);

    // Where a WAV file's samples are and how they are stored.
    struct WavLayout {
        uint16_t format = 0, channels = 0, bits = 0;
        uint32_t rate = 0;
        size_t dataOffset = 0, dataSize = 0;
        bool truncated = false;
        bool isFloat() const;
        size_t frameBytes() const { return size_t{bits} / 8 * channels; }
    };
    // Reads the chunks in `head`, the first bytes of a file of `fileSize` bytes; what is
    // wrong ("field: what") when the file is damaged or unsupported, else empty.
    static std::string ParseWav(std::span<const uint8_t> head, size_t fileSize, WavLayout& out);
    // A clip of the layout's shape without its samples; warns of a truncated data chunk.
    static std::shared_ptr<AudioClip> WavShell(const WavLayout& layout, const std::string& source);
    struct Stream;

    std::string name_;
    int channels_ = 1;
    int frequency_ = 0;
    int frames_ = 0;
    std::vector<int16_t> pcm16_;  // one of the two holds the samples
    std::vector<float> pcmFloat_;

    std::unique_ptr<Stream> stream_;  // instead of the two above

    bool HasSamples() const { return !pcm16_.empty() || !pcmFloat_.empty() || stream_; }
    void ReleaseSamples();
    // Whether the device gets 32-bit floats (else 16-bit integers).
    bool floatSamples() const;
    // A streamed clip's frames from `offsetFrames`, up to `frames` of them, into `out` as
    // the device takes them (16-bit or float, interleaved); returns the frames read.
    int ReadDeviceFrames(int offsetFrames, int frames, std::vector<uint8_t>& out) const;

    // Device buffer, owned by the system that uploaded it.
    mutable uint32_t buffer_ = 0;
    mutable AudioSystem* uploader_ = nullptr;
};

}  // namespace engine
