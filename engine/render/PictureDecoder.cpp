#include "render/PictureDecoder.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace qe {

struct PictureDecoder::Job {
    enum class State { Queued, Running, Done, Taken };

    Job(std::string p, int w, int h) : path(std::move(p)), width(w), height(h) {}

    // Claims a queued job for the calling thread; false when another thread has it.
    bool claim() {
        std::lock_guard lock(mutex);
        if (state != State::Queued)
            return false;
        state = State::Running;
        return true;
    }
    void run() {
        PngPixels decoded = decodePngFile(path, width, height);
        std::lock_guard lock(mutex);
        result = std::move(decoded);
        state = State::Done;
        done.notify_all();
    }

    const std::string path;
    const int width;
    const int height;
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

    void push(std::shared_ptr<PictureDecoder::Job> job) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            if (threads_.empty()) {
                // The main thread decodes too (whatever it needs before a worker took it).
                const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
                const unsigned workers = std::min(3u, cores - 1);
                for (unsigned i = 0; i < workers; ++i)
                    threads_.emplace_back([this] { work(); });
            }
            queue_.push_back(std::move(job));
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

private:
    Pool() = default;

    void work() {
        for (;;) {
            std::shared_ptr<PictureDecoder::Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_)
                    return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            if (job->claim())
                job->run();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<PictureDecoder::Job>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace

std::shared_ptr<PictureDecoder::Job> PictureDecoder::start(const std::string& path, int width, int height) {
    auto job = std::make_shared<Job>(path, width, height);
    Pool::shared().push(job);
    return job;
}

PngPixels PictureDecoder::finish(Job& job) {
    if (job.claim())
        job.run();
    std::unique_lock lock(job.mutex);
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
