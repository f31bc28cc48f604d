// Decodes PNG files on a few worker threads while the main thread builds the page.
//
// A page asks for its pictures one after another; decoding them one after another on the
// main thread was most of the time to its first frame. `start` queues a file and returns
// at once; `finish` hands over the pixels, waiting for a decode under way or, when no
// worker has taken the job yet, decoding it on the calling thread, so a caller never
// waits behind a queue. Workers start with the first job and sleep on a condition while
// the queue is empty: a game at rest gets no wake-up from them.
#pragma once

#include <memory>
#include <string>

#include "render/PngFile.h"

namespace qe {

class PictureDecoder {
public:
    struct Job;

    // Queues the decode of `path`, whose header said `width` x `height` pixels.
    static std::shared_ptr<Job> start(const std::string& path, int width, int height);
    // The job's pixels (or its error), once; waits for it or decodes it here.
    static PngPixels finish(Job& job);
};

}  // namespace qe
