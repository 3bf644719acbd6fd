#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"

#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"

namespace engine {

namespace {

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

std::shared_ptr<AudioClip> Bad(const std::string& source, const char* field, const std::string& what) {
    Log::Warning("audio: " + source + ": " + field + ": " + what);
    return nullptr;
}

std::string StemOf(const std::string& source) { return std::filesystem::path(source).stem().string(); }

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

AudioClip::~AudioClip() {
    if (buffer_ && uploader_) uploader_->ReleaseClip(*this);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("audio clip file cannot be read: " + path);
    // One read of the whole file: a music track is megabytes, too many to take a
    // character at a time.
    std::streamoff size = in.tellg();
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error("audio clip file cannot be read: " + path);
    return FromMemory(bytes, path);
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::span<const uint8_t> bytes, const std::string& source) {
    std::string ext = Lower(std::filesystem::path(source).extension().string());
    bool riff = bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
    bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    if (ext == ".wav" || (ext != ".ogg" && riff)) return FromWav(bytes, source);
    if (ext == ".ogg" || ogg) return FromOgg(bytes, source);
    return Bad(source, "format", "neither WAV nor OGG Vorbis");
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::span<const float> interleaved) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("audio clip '" + name + "': channels must be 1 or 2, not " +
                                    std::to_string(channels));
    if (frequency <= 0) throw std::invalid_argument("audio clip '" + name + "': frequency must be positive");
    if (interleaved.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("audio clip '" + name + "': sample count is not a whole number of frames");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->frames_ = static_cast<int>(interleaved.size() / static_cast<size_t>(channels));
    clip->pcmFloat_.assign(interleaved.begin(), interleaved.end());
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, const std::string& source) {
    const uint8_t* p = bytes.data();
    size_t size = bytes.size();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return Bad(source, "RIFF header", "not a RIFF/WAVE file");

    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    bool truncated = false;

    size_t at = 12;
    while (at + 8 <= size) {
        const uint8_t* chunk = p + at;
        size_t chunkSize = ReadU32(chunk + 4);
        size_t body = at + 8;
        size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || available < 16) return Bad(source, "fmt chunk", "shorter than 16 bytes");
            format = ReadU16(p + body);
            channels = ReadU16(p + body + 2);
            rate = ReadU32(p + body + 4);
            blockAlign = ReadU16(p + body + 12);
            bits = ReadU16(p + body + 14);
            if (format == kFormatExtensible) {
                if (chunkSize < 40 || available < 40) return Bad(source, "fmt chunk", "extensible format too short");
                format = ReadU16(p + body + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = p + body;
            dataSize = chunkSize;
            if (dataSize > available) {
                dataSize = available;
                truncated = true;
            }
        }
        // Chunks are padded to an even size.
        at = body + chunkSize + (chunkSize & 1);
        if (data && haveFormat) break;
    }
    if (!haveFormat) return Bad(source, "fmt chunk", "missing");
    if (!data) return Bad(source, "data chunk", "missing");
    if (channels != 1 && channels != 2)
        return Bad(source, "channels", std::to_string(channels) + " (only mono and stereo are supported)");
    if (rate == 0) return Bad(source, "sample rate", "0");
    bool intFormat = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool floatFormat = format == kFormatFloat && (bits == 32 || bits == 64);
    if (!intFormat && !floatFormat)
        return Bad(source, "format", "tag " + std::to_string(format) + " with " + std::to_string(bits) + " bits per sample is not supported");
    size_t bytesPerSample = bits / 8;
    size_t frameBytes = bytesPerSample * channels;
    if (blockAlign != 0 && blockAlign != frameBytes)
        return Bad(source, "block align", std::to_string(blockAlign) + " does not match the sample format");
    if (truncated || dataSize % frameBytes != 0)
        Log::Warning("audio: " + source + ": data chunk: truncated, playing the whole frames it holds");

    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = StemOf(source);
    clip->channels_ = channels;
    clip->frequency_ = static_cast<int>(rate);
    clip->frames_ = static_cast<int>(dataSize / frameBytes);
    size_t count = static_cast<size_t>(clip->frames_) * channels;
    if (intFormat && bits <= 16) {
        clip->pcm16_.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* s = data + i * bytesPerSample;
            clip->pcm16_[i] = bits == 8 ? static_cast<int16_t>((static_cast<int>(s[0]) - 128) << 8)
                                        : static_cast<int16_t>(ReadU16(s));
        }
    } else {
        clip->pcmFloat_.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* s = data + i * bytesPerSample;
            float v = 0;
            if (floatFormat && bits == 32) {
                uint32_t u = ReadU32(s);
                std::memcpy(&v, &u, 4);
            } else if (floatFormat) {
                uint64_t u = static_cast<uint64_t>(ReadU32(s)) | (static_cast<uint64_t>(ReadU32(s + 4)) << 32);
                double d;
                std::memcpy(&d, &u, 8);
                v = static_cast<float>(d);
            } else if (bits == 24) {
                int32_t x = static_cast<int32_t>((static_cast<uint32_t>(s[0]) << 8) | (static_cast<uint32_t>(s[1]) << 16) |
                                                 (static_cast<uint32_t>(s[2]) << 24));
                v = static_cast<float>(x) / 2147483648.0f;
            } else {
                v = static_cast<float>(static_cast<int32_t>(ReadU32(s))) / 2147483648.0f;
            }
            // NaN and out-of-range floats would upset the mixer; clamp them away.
            clip->pcmFloat_[i] = v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        }
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::span<const uint8_t> bytes, const std::string& source) {
    int channels = 0, rate = 0;
    short* out = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &out);
    if (frames < 0 || !out) {
        std::free(out);
        return Bad(source, "Vorbis stream", "cannot be decoded");
    }
    if (channels != 1 && channels != 2) {
        std::free(out);
        return Bad(source, "channels", std::to_string(channels) + " (only mono and stereo are supported)");
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = StemOf(source);
    clip->channels_ = channels;
    clip->frequency_ = rate;
    clip->frames_ = frames;
    clip->pcm16_.assign(out, out + static_cast<size_t>(frames) * channels);
    std::free(out);
    return clip;
}

void AudioClip::ReleaseSamples() {
    std::vector<int16_t>().swap(pcm16_);
    std::vector<float>().swap(pcmFloat_);
}

int AudioClip::GetData(std::span<float> out, int offsetFrames) const {
    if (offsetFrames < 0 || offsetFrames >= frames_) return 0;
    int n = std::min(frames_ - offsetFrames, static_cast<int>(out.size() / static_cast<size_t>(channels_)));
    size_t first = static_cast<size_t>(offsetFrames) * channels_;
    size_t count = static_cast<size_t>(n) * channels_;
    if (!pcm16_.empty()) {
        for (size_t i = 0; i < count; ++i) out[i] = pcm16_[first + i] / 32768.0f;
    } else if (pcmFloat_.empty()) {
        return 0;  // released once the device had them
    } else {
        std::copy_n(pcmFloat_.begin() + static_cast<ptrdiff_t>(first), count, out.begin());
    }
    return n;
}

}  // namespace engine
