// Decodes PNG files on a few worker threads while the main thread builds the page.
//
// A page asks for its pictures one after another; decoding them one after another on the
// main thread was most of the time to its first frame. `start` queues a file and returns
// at once; `finish` hands over the pixels, waiting for a decode under way or, when no
// worker has taken the job yet, decoding it on the calling thread, so a caller never
// waits behind a queue. Workers start with the first job and sleep on a condition while
// the queue is empty: a game at rest gets no wake-up from them. A job whose last owner let go
// of it before a worker took it is not decoded.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "render/PngFile.h"

namespace qe {

class PictureDecoder {
public:
    struct Job;

    // Queues the decode of `path`, whose header said `width` x `height` pixels, resampled to
    // `toWidth` x `toHeight` (PictureScaler) when that differs.
    static std::shared_ptr<Job> start(const std::string& path, int width, int height, int toWidth,
                                      int toHeight);
    static std::shared_ptr<Job> start(const std::string& path, int width, int height) {
        return start(path, width, height, width, height);
    }
    // The job's pixels (or its error), once; waits for it or decodes it here. Their size
    // is the size asked for, unless decoding or resampling failed.
    static PngPixels finish(Job& job);

    // Decodes run so far, on the workers and in finish() (for tests and benchmarks).
    static std::size_t decodesRun();

    // Waits until no job is queued and no worker decodes (never while a Hold lives).
    static void waitUntilIdle();

    // While one lives, the workers take no new job: queued jobs wait (finish() still decodes
    // on the calling thread). For tests that must know a job was still queued.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
};

}  // namespace qe
