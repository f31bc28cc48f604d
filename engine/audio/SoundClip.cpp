/*
 * Turns a sound file's bytes, or PCM samples already in memory, into a SoundClip: 16-bit samples
 * at kMixRate in one or two channels. A file is read whole, told apart as Ogg or WAV by its first
 * bytes and decoded; the result then goes through convertToMixRate unless a Vorbis stream already
 * has the right rate and channel count. Failures come back as null or false with the reason in
 * `error`, and nothing is logged here.
 */
#include "audio/SoundClip.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/VorbisReader.h"

namespace qe {

namespace {

// Far beyond any sound the game ships; the decoders take sizes as int.
constexpr std::size_t kMaxSoundFileBytes = std::size_t{64} << 20;

std::shared_ptr<const SoundClip> decodeWav(const std::vector<std::uint8_t>& bytes, std::string& error) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 hands `stream` to SDL, which closes it on failure too, so no path here frees it.
    // `buffer` is SDL's own allocation and is released only after the conversion has copied from
    // it.
    if (!SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    auto clip = convertToMixRate(spec.format, spec.channels, spec.freq, buffer, length, error);
    SDL_FreeWAV(buffer);
    return clip;
}

std::shared_ptr<const SoundClip> decodeVorbis(const std::vector<std::uint8_t>& bytes, std::string& error) {
    VorbisReader reader;
    if (!reader.open(std::make_shared<const std::vector<std::uint8_t>>(bytes), error))
        return nullptr;
    // Sized from the stream's length up front, and decoded straight into the clip when no
    // conversion is needed: a long track is never held twice or grown by copies.
    auto clip = std::make_shared<SoundClip>();
    clip->channels = reader.channels();
    std::vector<std::int16_t>& samples = clip->samples;
    if (reader.frames() > 0)
        samples.reserve(static_cast<std::size_t>(reader.frames() * reader.channels()));
    const int block = 4096;
    for (;;) {
        // Each pass adds room for a full block, decodes into it and cuts off what was not filled.
        // In stereo a block is 8192 samples; if 1000 frames arrive, 2000 samples stay. At the end
        // of the stream the cut removes the whole block, so no silence is left behind.
        const std::size_t at = samples.size();
        samples.resize(at + static_cast<std::size_t>(block * reader.channels()));
        const int frames = reader.read(samples.data() + at, block);
        if (frames < 0) {
            error = reader.error();
            return nullptr;
        }
        samples.resize(at + static_cast<std::size_t>(frames * reader.channels()));
        if (frames == 0)
            break;
    }
    if (samples.empty()) {
        error = "no samples in the Vorbis stream";
        return nullptr;
    }
    // With more than two channels the samples go on to the conversion, which brings them down to
    // stereo.
    if (reader.rate() == kMixRate && reader.channels() <= 2) {
        samples.shrink_to_fit();
        return clip;
    }
    return convertToMixRate(AUDIO_S16SYS, reader.channels(), reader.rate(),
                            reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size() * 2, error);
}

}  // namespace

// `bytes` is meaningful only when this returns true: a failed open leaves the old contents, a read
// error a partial file. An empty file succeeds with no bytes and is refused later by the decoder.
bool readFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    bytes.clear();
    std::uint8_t block[16384];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        // Checked before appending, so `bytes` never grows past the limit; a file of exactly 64
        // MiB still passes.
        if (bytes.size() + got > kMaxSoundFileBytes) {
            std::fclose(file);
            bytes.clear();
            error =
                "larger than " + std::to_string(kMaxSoundFileBytes >> 20) + " MiB, not a sound of the game";
            return false;
        }
        bytes.insert(bytes.end(), block, block + got);
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // and it must be asked before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "read error";
        return false;
    }
    return true;
}

bool looksLikeOgg(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

// Sizes a sound without decoding it to samples here, counted at the file's own rate and channels,
// before any conversion. Ten seconds of 44100 Hz stereo give 441000 * 2 * 2 = 1764000 bytes. Files
// that are not Ogg, cannot be opened or report a negative length count as their size on disk.
std::size_t decodedBytesOf(const std::vector<std::uint8_t>& bytes) {
    if (!looksLikeOgg(bytes))
        return bytes.size();
    VorbisReader reader;
    std::string error;
    if (!reader.open(std::make_shared<const std::vector<std::uint8_t>>(bytes), error) || reader.frames() < 0)
        return bytes.size();
    return static_cast<std::size_t>(reader.frames()) * static_cast<std::size_t>(reader.channels()) * 2;
}

std::shared_ptr<const SoundClip> decodeSound(const std::vector<std::uint8_t>& bytes, std::string& error) {
    return looksLikeOgg(bytes) ? decodeVorbis(bytes, error) : decodeWav(bytes, error);
}

std::shared_ptr<const SoundClip> decodeSoundFile(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!readFileBytes(path, bytes, error))
        return nullptr;
    return decodeSound(bytes, error);
}

std::shared_ptr<const SoundClip> clipFromPcm(const PcmSound& sound, std::string& error) {
    if (sound.empty()) {
        error = "empty sound";
        return nullptr;
    }
    // PcmSound is taken as mono. The clip gets its own copy of the samples, so it does not depend
    // on `sound` afterwards.
    return convertToMixRate(AUDIO_S16SYS, 1, sound.sampleRate,
                            reinterpret_cast<const std::uint8_t*>(sound.samples.data()),
                            sound.samples.size() * 2, error);
}

// `bytes` is the length of `data` in bytes, not samples. Mono stays mono; any higher channel count
// becomes stereo.
std::shared_ptr<const SoundClip> convertToMixRate(std::uint16_t format, int channels, int rate,
                                                  const std::uint8_t* data, std::size_t bytes,
                                                  std::string& error) {
    if (channels < 1 || rate < 1) {
        error = "no channels or rate";
        return nullptr;
    }
    auto clip = std::make_shared<SoundClip>();
    clip->channels = channels == 1 ? 1 : 2;
    if (format == AUDIO_S16SYS && channels == clip->channels && rate == kMixRate) {
        // Halving drops an odd last byte: 4097 bytes give 2048 samples, and 4096 bytes are copied.
        clip->samples.resize(bytes / 2);
        std::memcpy(clip->samples.data(), data, clip->samples.size() * 2);
    } else {
        SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                                     static_cast<Uint8>(clip->channels), kMixRate);
        if (!stream) {
            error = SDL_GetError();
            return nullptr;
        }
        // The flush makes the stream give out the samples it holds back while resampling; without
        // it the end of the sound could be missing.
        const bool put = SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 &&
                         SDL_AudioStreamFlush(stream) == 0;
        if (put) {
            // SDL counts in bytes here, hence the halving. A failed get leaves the clip empty,
            // which the frame check below turns into an error.
            clip->samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / 2);
            const int got =
                SDL_AudioStreamGet(stream, clip->samples.data(), static_cast<int>(clip->samples.size() * 2));
            clip->samples.resize(got > 0 ? static_cast<std::size_t>(got) / 2 : 0);
        } else {
            error = SDL_GetError();
        }
        SDL_FreeAudioStream(stream);
        if (!put)
            return nullptr;
    }
    if (clip->frames() == 0) {
        error = "no samples";
        return nullptr;
    }
    return clip;
}

}  // namespace qe
