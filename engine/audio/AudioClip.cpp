/*
 * Turns WAV and OGG Vorbis data into clips and hands their samples back out. Load and FromMemory
 * choose the decoder. For WAV, ParseWav fills a WavLayout, WavShell makes an empty clip from it,
 * and the samples are either converted at once or left in a file that the clip's Stream keeps
 * open. Vorbis is decoded whole. GetData serves both kinds of clip as floats, going through
 * ReadDeviceFrames when the clip is streamed.
 */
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

// WAV numbers are little-endian: the bytes 34 12 (hex) give 0x1234. Putting them together byte by
// byte works on any host and at unaligned addresses.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before the shift, since a top byte of 0x80 or more would not
// fit a signed int when shifted by 24.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Returns null so that a caller can log and fail in one return statement.
std::shared_ptr<AudioClip> Bad(const std::string& source, const char* field, const std::string& what) {
    Log::Warning("audio: " + source + ": " + field + ": " + what);
    return nullptr;
}

std::string StemOf(const std::string& source) { return std::filesystem::path(source).stem().string(); }

std::string Lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can have
    // outside ASCII.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// Not a sample format in itself: ParseWav replaces it with the tag it finds in the sub-format.
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

// State of a clip that plays from its file. The file stays open for the clip's lifetime, and `raw`
// is kept between reads to save allocating it again. The header only declares this type, so the
// destructor that destroys it has to be defined here, where it is complete.
struct AudioClip::Stream {
    WavLayout layout;
    std::ifstream file;
    std::vector<uint8_t> raw;  // the file's bytes of one read, before conversion
};

// `buffer_` is 0 until a system has uploaded the clip. `uploader_` is a plain pointer, so a system
// that goes away before its clips has to clear it first.
AudioClip::~AudioClip() {
    if (buffer_ && uploader_) uploader_->ReleaseClip(*this);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, size_t streamAboveBytes) {
    // Opened at the end so that tellg gives the file's size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("audio clip file cannot be read: " + path);
    std::streamoff end = in.tellg();
    size_t size = end > 0 ? static_cast<size_t>(end) : 0;
    // Reads exactly the range asked for and throws on a short read. An empty range reads nothing,
    // which is the case for the second read of a file that fitted in the first.
    auto readAt = [&](size_t from, std::span<uint8_t> into) {
        in.seekg(static_cast<std::streamoff>(from));
        if (!into.empty() && !in.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size())))
            throw std::runtime_error("audio clip file cannot be read: " + path);
    };
    // A WAV file's chunks before its samples are small: with them in the first bytes a
    // long file is streamed without reading it all.
    std::vector<uint8_t> bytes(std::min<size_t>(size, 64 * 1024));
    readAt(0, bytes);
    bool riff = bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
    bool ogg = Lower(std::filesystem::path(path).extension().string()) == ".ogg";
    WavLayout layout;
    // Only a file longer than the first read can be streamed. One of up to 64 KiB is already in
    // memory, so it is decoded from there however low `streamAboveBytes` is.
    if (riff && !ogg && bytes.size() < size) {
        // A damaged file is read whole below, which says what is wrong with it.
        if (ParseWav(bytes, size, layout).empty() && layout.dataSize > streamAboveBytes) {
            auto clip = WavShell(layout, path);
            clip->stream_ = std::make_unique<Stream>();
            clip->stream_->layout = layout;
            // The position at which the stream is handed over doesn't matter, because
            // ReadDeviceFrames seeks before it reads.
            clip->stream_->file = std::move(in);
            return clip;
        }
    }
    // One read of the whole file: a track is megabytes, too many to take a character at
    // a time.
    size_t head = bytes.size();
    // Growing the vector keeps the bytes already read, so only the rest is fetched: for 200000
    // bytes, 65536 come first and 134464 now.
    bytes.resize(size);
    readAt(head, std::span<uint8_t>(bytes).subspan(head));
    return FromMemory(bytes, path);
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::span<const uint8_t> bytes, const std::string& source) {
    std::string ext = Lower(std::filesystem::path(source).extension().string());
    bool riff = bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
    bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    // A known extension decides, and the first bytes count only without one. A ".wav" file holding
    // OGG data thus goes to FromWav and fails at its RIFF check, while the same bytes under
    // another extension reach FromOgg.
    if (ext == ".wav" || (ext != ".ogg" && riff)) return FromWav(bytes, source);
    if (ext == ".ogg" || ogg) return FromOgg(bytes, source);
    return Bad(source, "format", "neither WAV nor OGG Vorbis");
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::span<const float> interleaved) {
    // Checked first because the frame check below divides by `channels`.
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("audio clip '" + name + "': channels must be 1 or 2, not " +
                                    std::to_string(channels));
    if (frequency <= 0) throw std::invalid_argument("audio clip '" + name + "': frequency must be positive");
    // Five samples in stereo, for instance, are two and a half frames and are refused.
    if (interleaved.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("audio clip '" + name + "': sample count is not a whole number of frames");
    // The constructor is private, which std::make_shared cannot get past.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->frames_ = static_cast<int>(interleaved.size() / static_cast<size_t>(channels));
    clip->pcmFloat_.assign(interleaved.begin(), interleaved.end());
    return clip;
}

// Integers above 16 bits also become floats, as 16-bit samples would lose their lower bits.
bool AudioClip::WavLayout::isFloat() const { return format == kFormatFloat || bits > 16; }

// `head` may be just the start of the file, so chunk headers are looked for in `head` while the
// sample data is measured against `fileSize`. `out` can be partly filled when an error is
// returned.
std::string AudioClip::ParseWav(std::span<const uint8_t> head, size_t fileSize, WavLayout& out) {
    const uint8_t* p = head.data();
    size_t size = head.size();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return "RIFF header: not a RIFF/WAVE file";

    bool haveFormat = false, haveData = false;
    uint16_t blockAlign = 0;
    size_t at = 12;
    // A chunk starts with a four-byte id and a four-byte size. The loop condition keeps both
    // inside `head`, so `size - body` cannot wrap below zero.
    while (at + 8 <= size) {
        const uint8_t* chunk = p + at;
        size_t chunkSize = ReadU32(chunk + 4);
        size_t body = at + 8;
        size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Tests the size the chunk claims as well as the bytes really present, since the
            // fields are read directly below.
            if (chunkSize < 16 || available < 16) return "fmt chunk: shorter than 16 bytes";
            out.format = ReadU16(p + body);
            out.channels = ReadU16(p + body + 2);
            out.rate = ReadU32(p + body + 4);
            blockAlign = ReadU16(p + body + 12);
            out.bits = ReadU16(p + body + 14);
            if (out.format == kFormatExtensible) {
                if (chunkSize < 40 || available < 40) return "fmt chunk: extensible format too short";
                out.format = ReadU16(p + body + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            haveData = true;
            out.dataOffset = body;
            out.dataSize = chunkSize;
            // The samples may run past the bytes read so far, not past the file.
            size_t inFile = fileSize > body ? fileSize - body : 0;
            // With the samples starting at byte 44 of a 1000-byte file and a claimed size of 2000,
            // 956 bytes are left, so `dataSize` becomes 956 and the layout is marked truncated.
            out.truncated = out.dataSize > inFile;
            if (out.truncated) out.dataSize = inFile;
        }
        // Chunks are padded to an even size.
        at = body + chunkSize + (chunkSize & 1);
        // Either chunk may come first. If the format follows long sample data it lies beyond a
        // partial `head`, so the parse fails and Load falls back to reading the whole file.
        if (haveData && haveFormat) break;
    }
    if (!haveFormat) return "fmt chunk: missing";
    if (!haveData) return "data chunk: missing";
    if (out.channels != 1 && out.channels != 2)
        return "channels: " + std::to_string(out.channels) + " (only mono and stereo are supported)";
    if (out.rate == 0) return "sample rate: 0";
    // With the channel check above, accepting only these widths keeps frameBytes above zero, which
    // WavShell relies on when it divides by it.
    bool intFormat = out.format == kFormatPcm && (out.bits == 8 || out.bits == 16 || out.bits == 24 || out.bits == 32);
    bool floatFormat = out.format == kFormatFloat && (out.bits == 32 || out.bits == 64);
    if (!intFormat && !floatFormat)
        return "format: tag " + std::to_string(out.format) + " with " + std::to_string(out.bits) +
               " bits per sample is not supported";
    // A value of 0 is let through. Otherwise it must equal the packed frame size, such as 4 for
    // 16-bit stereo, because the samples are read with no gaps between them.
    if (blockAlign != 0 && blockAlign != out.frameBytes())
        return "block align: " + std::to_string(blockAlign) + " does not match the sample format";
    return {};
}

namespace {

// `count` samples of `layout`'s format from `data` into `out`, as 16-bit integers or as
// floats (the layout's isFloat).
template <typename Layout>
void ConvertSamples(const Layout& layout, const uint8_t* data, size_t count, uint8_t* out) {
    // The layout's type is a template parameter because WavLayout is private to AudioClip and a
    // free function cannot name it.
    size_t bytesPerSample = layout.bits / 8;
    bool floatFormat = layout.format == kFormatFloat;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = data + i * bytesPerSample;
        if (!layout.isFloat()) {
            // 8-bit samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255
            // becomes 32512.
            int16_t v = layout.bits == 8 ? static_cast<int16_t>((static_cast<int>(s[0]) - 128) << 8)
                                         : static_cast<int16_t>(ReadU16(s));
            std::memcpy(out + i * sizeof v, &v, sizeof v);
            continue;
        }
        float v = 0;
        if (floatFormat && layout.bits == 32) {
            uint32_t u = ReadU32(s);
            std::memcpy(&v, &u, 4);
        } else if (floatFormat) {
            // The low half comes first in the file. The bits are then copied into a double and
            // narrowed.
            uint64_t u = static_cast<uint64_t>(ReadU32(s)) | (static_cast<uint64_t>(ReadU32(s + 4)) << 32);
            double d;
            std::memcpy(&d, &u, 8);
            v = static_cast<float>(d);
        } else if (layout.bits == 24) {
            // The three bytes go into the upper part of the integer so that their sign bit becomes
            // its sign bit, and the 32-bit divisor fits. The bytes 00 00 40 (hex) give 0.5 and 00
            // 00 80 give -1.
            int32_t x = static_cast<int32_t>((static_cast<uint32_t>(s[0]) << 8) | (static_cast<uint32_t>(s[1]) << 16) |
                                             (static_cast<uint32_t>(s[2]) << 24));
            v = static_cast<float>(x) / 2147483648.0f;
        } else {
            v = static_cast<float>(static_cast<int32_t>(ReadU32(s))) / 2147483648.0f;
        }
        // NaN and out-of-range floats would upset the mixer; clamp them away.
        v = v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        std::memcpy(out + i * sizeof v, &v, sizeof v);
    }
}

}  // namespace

// Needs a layout that ParseWav accepted, as it divides by frameBytes.
std::shared_ptr<AudioClip> AudioClip::WavShell(const WavLayout& layout, const std::string& source) {
    if (layout.truncated || layout.dataSize % layout.frameBytes() != 0)
        Log::Warning("audio: " + source + ": data chunk: truncated, playing the whole frames it holds");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = StemOf(source);
    clip->channels_ = layout.channels;
    clip->frequency_ = static_cast<int>(layout.rate);
    // The division drops an incomplete last frame: 10 bytes of 4-byte frames make 2 frames.
    clip->frames_ = static_cast<int>(layout.dataSize / layout.frameBytes());
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, const std::string& source) {
    WavLayout layout;
    // All bytes are at hand, so they serve as both head and file. ParseWav then limits the data
    // size to what `bytes` really holds.
    if (std::string error = ParseWav(bytes, bytes.size(), layout); !error.empty()) {
        Log::Warning("audio: " + source + ": " + error);
        return nullptr;
    }
    auto clip = WavShell(layout, source);
    // Counted from whole frames rather than from `dataSize`, so the conversion never reads a
    // partial frame at the end.
    size_t count = static_cast<size_t>(clip->frames_) * layout.channels;
    const uint8_t* data = bytes.data() + layout.dataOffset;
    if (layout.isFloat()) {
        clip->pcmFloat_.resize(count);
        ConvertSamples(layout, data, count, reinterpret_cast<uint8_t*>(clip->pcmFloat_.data()));
    } else {
        clip->pcm16_.resize(count);
        ConvertSamples(layout, data, count, reinterpret_cast<uint8_t*>(clip->pcm16_.data()));
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::span<const uint8_t> bytes, const std::string& source) {
    int channels = 0, rate = 0;
    short* out = nullptr;
    // The decoder allocates `out` with malloc and leaves it to the caller, so each return below
    // frees it first; freeing null does nothing.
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

// Swapping with an empty vector gives the memory back, where clear() would keep the capacity. The
// clip's channels, rate and length remain, and a stream is not touched.
void AudioClip::ReleaseSamples() {
    std::vector<int16_t>().swap(pcm16_);
    std::vector<float>().swap(pcmFloat_);
}

// For a clip in memory the answer comes from the samples themselves, so it has to be asked before
// ReleaseSamples.
bool AudioClip::floatSamples() const { return stream_ ? stream_->layout.isFloat() : !pcmFloat_.empty(); }

// Although const, this moves the file position and overwrites `raw`, so two reads of one clip must
// not run at the same time.
int AudioClip::ReadDeviceFrames(int offsetFrames, int frames, std::vector<uint8_t>& out) const {
    // Gives 0 for a negative offset, a clip that isn't streamed or a start past the end. Of 1000
    // frames, asking for 256 from 900 gives 100. `frames` must not be negative, as std::clamp
    // needs its limits in order.
    int n = offsetFrames < 0 || !stream_ ? 0 : std::clamp(frames_ - offsetFrames, 0, frames);
    size_t first = static_cast<size_t>(std::max(offsetFrames, 0)) * channels_;
    size_t count = static_cast<size_t>(n) * channels_;
    out.resize(count * (floatSamples() ? sizeof(float) : sizeof(int16_t)));
    if (n == 0) return 0;
    Stream& s = *stream_;
    size_t bytesPerSample = s.layout.bits / 8;
    s.raw.resize(count * bytesPerSample);
    // An earlier short read leaves the fail state set, and seeking would fail until it is cleared.
    s.file.clear();
    // For 16-bit stereo, frame 100 is sample 200, which lies 400 bytes into the data.
    s.file.seekg(static_cast<std::streamoff>(s.layout.dataOffset + first * bytesPerSample));
    s.file.read(reinterpret_cast<char*>(s.raw.data()), static_cast<std::streamsize>(s.raw.size()));
    // A file cut short since it was opened plays silence where its samples went (unsigned
    // 8-bit samples are silent at 128, the other formats at 0).
    size_t got = static_cast<size_t>(std::max<std::streamsize>(0, s.file.gcount())) / bytesPerSample;
    uint8_t silence = s.layout.bits == 8 ? uint8_t{128} : uint8_t{0};
    // Filling starts after the last complete sample: if 7 bytes of 16-bit data arrived, 3 samples
    // stay and the fill begins at byte 6, over the stray byte.
    std::fill(s.raw.begin() + static_cast<ptrdiff_t>(got * bytesPerSample), s.raw.end(), silence);
    ConvertSamples(s.layout, s.raw.data(), count, out.data());
    // Frames filled with silence count as read, so playback keeps its position and length.
    return n;
}

int AudioClip::GetData(std::span<float> out, int offsetFrames) const {
    if (offsetFrames < 0 || offsetFrames >= frames_) return 0;
    // Space for part of a frame is left unused: 5 floats hold 2 stereo frames.
    int n = std::min(frames_ - offsetFrames, static_cast<int>(out.size() / static_cast<size_t>(channels_)));
    size_t first = static_cast<size_t>(offsetFrames) * channels_;
    size_t count = static_cast<size_t>(n) * channels_;
    if (stream_) {
        std::vector<uint8_t> bytes;
        // Reuses the device read, which yields floats or 16-bit integers, so the second kind is
        // still scaled below.
        n = ReadDeviceFrames(offsetFrames, n, bytes);
        count = static_cast<size_t>(n) * channels_;
        if (floatSamples())
            std::memcpy(out.data(), bytes.data(), count * sizeof(float));
        else
            for (size_t i = 0; i < count; ++i) {
                int16_t v;
                std::memcpy(&v, bytes.data() + i * sizeof v, sizeof v);
                // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
                out[i] = v / 32768.0f;
            }
    } else if (!pcm16_.empty()) {
        for (size_t i = 0; i < count; ++i) out[i] = pcm16_[first + i] / 32768.0f;
    } else if (pcmFloat_.empty()) {
        return 0;  // released once the device had them
    } else {
        std::copy_n(pcmFloat_.begin() + static_cast<ptrdiff_t>(first), count, out.begin());
    }
    return n;
}

}  // namespace engine
