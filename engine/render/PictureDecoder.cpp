/*
 * Runs PNG decodes on a small shared pool, where a job is decoded once by whichever thread claims
 * it first. `start` makes a shared job and queues a weak reference to it; a worker or `finish`
 * then moves it from Queued to Running, decodes without a lock held, and publishes the result as
 * Done. `finish` takes the result out and leaves the job Taken. Two kinds of lock are in play: the
 * pool's guards the queue and its counters, each job's guards its state and result.
 */
#include "render/PictureDecoder.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "render/PictureScaler.h"

namespace qe {

namespace {

// Relaxed order is enough: this is a bare tally, and no other data is published through it.
std::atomic<std::size_t> gDecodesRun{0};

}  // namespace

struct PictureDecoder::Job {
    enum class State { Queued, Running, Done, Taken };

    Job(std::string p, int w, int h, int tw, int th)
        : path(std::move(p)), width(w), height(h), toWidth(tw), toHeight(th) {}

    // Claims a queued job for the calling thread; false when another thread has it.
    bool claim() {
        std::lock_guard lock(mutex);
        if (state != State::Queued)
            return false;
        state = State::Running;
        return true;
    }
    // Call only after claim() returned true; that is what keeps two threads from decoding the same
    // job.
    void run() {
        gDecodesRun.fetch_add(1, std::memory_order_relaxed);
        PngPixels decoded = decodePngFile(path, width, height);
        if (decoded.pixels && (toWidth != width || toHeight != height)) {
            PngPixels scaled = scalePicture(decoded.pixels, width, height, width * 4, toWidth, toHeight);
            // A failed resample replaces the decoded pixels with null ones, and the error then
            // joins the decode's warning, if any, to the scaler's message.
            if (!scaled.pixels)
                scaled.error = decoded.error.empty() ? scaled.error : decoded.error + "; " + scaled.error;
            else
                scaled.error = std::move(decoded.error);  // a warning of the decode stands
            decoded = std::move(scaled);
        }
        // Locked only to publish, so a claim() or finish() on another thread is not held up on the
        // mutex for the whole decode.
        std::lock_guard lock(mutex);
        result = std::move(decoded);
        state = State::Done;
        done.notify_all();
    }

    const std::string path;
    const int width;
    const int height;
    const int toWidth;
    const int toHeight;
    std::mutex mutex;
    std::condition_variable done;
    State state = State::Queued;
    PngPixels result;
};

namespace {

// The workers. Made at the first job and ended by static destruction, which joins them
// before exit tears down the C library's files; a job still queued then, or asked for later,
// is decoded by whoever finishes it.
class Pool {
public:
    static Pool& shared() {
        static Pool pool;
        return pool;
    }

    // The queue holds a job weakly: one its owner dropped while queued is never decoded.
    void push(const std::shared_ptr<PictureDecoder::Job>& job) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            if (threads_.empty()) {
                // The main thread decodes too (whatever it needs before a worker took it).
                const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
                // Eight cores give min(3, 7) = 3 workers, two give 1; an unknown count is reported
                // as 0, raised to 2, and also gives 1.
                const unsigned workers = std::min(3u, cores - 1);
                for (unsigned i = 0; i < workers; ++i)
                    threads_.emplace_back([this] { work(); });
            }
            queue_.push_back(job);
        }
        wake_.notify_one();
    }

    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    void waitUntilIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return stopping_ || threads_.empty() || (queue_.empty() && busy_ == 0); });
    }

    void hold() {
        std::lock_guard lock(mutex_);
        ++holds_;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            --holds_;
        }
        // Several jobs may have queued up during the hold, so all the workers are woken, not just
        // one.
        wake_.notify_all();
    }

private:
    Pool() = default;

    void work() {
        for (;;) {
            std::shared_ptr<PictureDecoder::Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || (!queue_.empty() && holds_ == 0); });
                if (stopping_)
                    return;
                job = queue_.front().lock();
                queue_.pop_front();
                // Raised under the same lock as the pop, so waitUntilIdle() cannot see an empty
                // queue and no busy worker while a job is in hand.
                ++busy_;
            }
            // Null when the owners let go; the claim fails when finish() got there first.
            if (job && job->claim())
                job->run();
            // Dropped before busy_ falls: this may be the last reference, and its pixels are then
            // freed before the pool counts as idle.
            job.reset();
            {
                std::lock_guard lock(mutex_);
                --busy_;
            }
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::weak_ptr<PictureDecoder::Job>> queue_;
    std::vector<std::thread> threads_;
    int holds_ = 0;
    int busy_ = 0;  // workers between taking a job and finishing it
    bool stopping_ = false;
};

}  // namespace

std::shared_ptr<PictureDecoder::Job> PictureDecoder::start(const std::string& path, int width, int height,
                                                           int toWidth, int toHeight) {
    auto job = std::make_shared<Job>(path, width, height, toWidth, toHeight);
    Pool::shared().push(job);
    return job;
}

std::size_t PictureDecoder::decodesRun() {
    return gDecodesRun.load(std::memory_order_relaxed);
}

void PictureDecoder::waitUntilIdle() {
    Pool::shared().waitUntilIdle();
}

PictureDecoder::Hold::Hold() {
    Pool::shared().hold();
}

PictureDecoder::Hold::~Hold() {
    Pool::shared().release();
}

PngPixels PictureDecoder::finish(Job& job) {
    if (job.claim())
        job.run();
    std::unique_lock lock(job.mutex);
    // Taken ends the wait too, so a second finish() gets an error instead of blocking forever.
    job.done.wait(lock, [&] { return job.state == Job::State::Done || job.state == Job::State::Taken; });
    if (job.state == Job::State::Taken) {
        PngPixels none;
        none.error = job.path + " was handed over already";
        return none;
    }
    job.state = Job::State::Taken;
    return std::move(job.result);
}

}  // namespace qe
