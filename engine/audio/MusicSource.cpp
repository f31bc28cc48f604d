/*
 * Supplies music frames from either a fully decoded clip or a Vorbis decoder, behind one pull
 * interface. openMusic() looks at the bytes, picks the kind and rejects data that cannot be
 * played, so the caller learns the reason before the track reaches the mixer. For Vorbis, read()
 * takes frames straight from the decoder when rate and channels already match, and otherwise feeds
 * them through an SDL stream. Looping is handled below the conversion, so the converter sees one
 * unbroken run of samples.
 */
#include "audio/MusicSource.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "audio/SoundClip.h"
#include "audio/VorbisReader.h"

namespace qe {

namespace {

// A track decoded whole, played from memory.
class ClipMusic : public MusicSource {
public:
    ClipMusic(std::shared_ptr<const SoundClip> clip, bool loop) : clip_(std::move(clip)), loop_(loop) {}

    int channels() const override { return clip_->channels; }

    // A request may span the loop point: with 1000 frames, position 900 and 256 wanted, it copies
    // 100, goes back to 0 and copies 156. Without looping it returns the 100.
    int read(std::int16_t* out, int frames) override {
        const std::size_t total = clip_->frames();
        int written = 0;
        while (written < frames) {
            if (position_ == total) {
                if (!loop_)
                    break;
                position_ = 0;
            }
            const std::size_t count =
                std::min<std::size_t>(total - position_, static_cast<std::size_t>(frames - written));
            // Offsets count samples, hence the factor of channels; the final 2 turns samples into
            // bytes.
            std::memcpy(out + static_cast<std::size_t>(written * clip_->channels),
                        clip_->samples.data() + position_ * static_cast<std::size_t>(clip_->channels),
                        count * static_cast<std::size_t>(clip_->channels) * 2);
            position_ += count;
            written += static_cast<int>(count);
        }
        return written;
    }

private:
    std::shared_ptr<const SoundClip> clip_;
    bool loop_;
    std::size_t position_ = 0;
};

// A Vorbis track decoded as it plays; converted through an SDL audio stream when its rate
// or channels differ from the mixer's.
class VorbisMusic : public MusicSource {
public:
    VorbisMusic(std::unique_ptr<VorbisReader> reader, bool loop) : reader_(std::move(reader)), loop_(loop) {
        // Mono stays mono; any other layout is delivered as stereo, which addFrames() in the mixer
        // relies on.
        channels_ = reader_->channels() == 1 ? 1 : 2;
        if (reader_->rate() != kMixRate || reader_->channels() != channels_) {
            convert_ =
                SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(reader_->channels()), reader_->rate(),
                                   AUDIO_S16SYS, static_cast<Uint8>(channels_), kMixRate);
        }
    }
    ~VorbisMusic() override {
        if (convert_)
            SDL_FreeAudioStream(convert_);
    }

    // A null convert_ is fine when the decoder's format already matches; otherwise it means SDL
    // could not create the stream.
    bool usable() const {
        return convert_ || (reader_->rate() == kMixRate && reader_->channels() == channels_);
    }
    int channels() const override { return channels_; }
    std::string error() const override { return reader_->error(); }

    int read(std::int16_t* out, int frames) override {
        if (!convert_)
            return readSource(out, frames);
        const int frameBytes = 2 * channels_;
        int written = 0;
        while (written < frames) {
            // SDL counts in bytes and may hold less than was asked for, so the loop takes what is
            // ready and decodes more only when the stream is empty.
            const int got =
                SDL_AudioStreamGet(convert_, out + written * channels_, (frames - written) * frameBytes);
            if (got > 0) {
                written += got / frameBytes;
                continue;
            }
            // Checked only after the stream gave nothing, so the samples released by the flush are
            // still played before the track ends.
            if (ended_)
                break;
            std::int16_t block[2048];
            // The block is divided by the decoder's own channel count: 1024 frames for stereo, 341
            // for six channels.
            const int blockFrames = static_cast<int>(std::size(block)) / reader_->channels();
            const int read = readSource(block, blockFrames);
            if (read > 0) {
                SDL_AudioStreamPut(convert_, block, read * 2 * reader_->channels());
            } else {
                // The converter holds back some input while resampling; flushing makes that tail
                // available to the next pass of the loop.
                SDL_AudioStreamFlush(convert_);
                ended_ = true;
            }
        }
        return written;
    }

private:
    // Frames straight from the decoder, going back to the start at the end of a loop.
    int readSource(std::int16_t* out, int frames) {
        int written = 0;
        while (written < frames) {
            // May return fewer frames than asked; zero means the end of the track and a negative
            // value a failure, which is not followed by a rewind.
            const int got = reader_->read(out + written * reader_->channels(), frames - written);
            if (got > 0) {
                written += got;
                sinceRewind_ += got;
                continue;
            }
            // A track that yields nothing after a rewind would loop here forever.
            if (got < 0 || !loop_ || sinceRewind_ == 0 || !reader_->rewind())
                break;
            sinceRewind_ = 0;
        }
        return written;
    }

    std::unique_ptr<VorbisReader> reader_;
    bool loop_;
    int channels_ = 1;
    SDL_AudioStream* convert_ = nullptr;
    bool ended_ = false;
    // Frames decoded since the last rewind, or since the start before the first one.
    long sinceRewind_ = 0;
};

}  // namespace

std::unique_ptr<MusicSource> openMusic(std::shared_ptr<const std::vector<std::uint8_t>> bytes, bool loop,
                                       std::string& error) {
    if (!bytes) {
        error = "no data";
        return nullptr;
    }
    // Data that is not Ogg is decoded in full here, so its errors appear now and playback is only
    // copying.
    if (!looksLikeOgg(*bytes)) {
        auto clip = decodeSound(*bytes, error);
        if (!clip)
            return nullptr;
        return std::make_unique<ClipMusic>(std::move(clip), loop);
    }
    auto reader = std::make_unique<VorbisReader>();
    if (!reader->open(std::move(bytes), error))
        return nullptr;
    // Decode the first block now, so a stream damaged right after its headers is refused
    // here rather than falling silent on the audio thread.
    std::vector<std::int16_t> probe(static_cast<std::size_t>(256 * reader->channels()));
    // The rewind puts the reader back at the first frame; without it the track would begin 256
    // frames late.
    if (reader->read(probe.data(), 256) <= 0 || !reader->rewind()) {
        // The reader may have no error to give when the stream is well formed but empty, so a
        // reason is supplied for that case.
        error = reader->error().empty() ? "no samples in the Vorbis stream" : reader->error();
        return nullptr;
    }
    auto music = std::make_unique<VorbisMusic>(std::move(reader), loop);
    if (!music->usable()) {
        error = SDL_GetError();
        return nullptr;
    }
    return music;
}

}  // namespace qe
