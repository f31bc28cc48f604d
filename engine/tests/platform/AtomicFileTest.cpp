// Every file the engine writes is written whole or not at all: on a full disk the old file
// stays as it was, the writer says so with false and a log line, and no part is left behind.
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "devtools/NodeInspector.h"
#include "platform/Settings.h"
#include "render/OffscreenRenderer.h"
#include "testing/ChildProcess.h"
#include "testing/FileSizeLimit.h"
#include "testing/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = std::make_shared<qe::MemoryLogSink>();
        qe::setLogSink(log_);
    }
    void TearDown() override { qe::setLogSink(nullptr); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        return names;
    }

    qe::ScratchDir scratch_{"atomic"};
    const fs::path dir_ = scratch_.path();
    std::shared_ptr<qe::MemoryLogSink> log_;
};

struct Writer {
    const char* name;
    std::function<bool(const std::string& path)> write;
    // What the file held before: something the writer itself would read back.
    std::string old = "old";
};

// Each writer makes more than a few bytes, so a disk that holds only four more fails it.
std::vector<Writer> writers() {
    return {
        {"bytes", [](const std::string& p) { return qe::writeFileAtomically(p, std::string(4096, 'x')); }},
        {"settings",
         [](const std::string& p) {
             auto& s = qe::Settings::shared();
             s.open(p);
             s.setInt("SPELL_KEY_HIGHSCORE3", 12);
             return s.flush();
         },
         "<settings/>"},
        {"screenshot",
         [](const std::string& p) {
             qe::OffscreenRenderer renderer(qe::Size{32, 32});
             renderer.beginFrame();
             renderer.endFrame();
             return renderer.savePng(p);
         }},
        {"dump", [](const std::string& p) { return qe::NodeInspector::writeDump(nullptr, p); }},
    };
}

TEST_F(AtomicFileTest, EachWriterReplacesTheFileWhole) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        const fs::path path = dir_ / w.name;
        { std::ofstream(path) << w.old; }
        ASSERT_TRUE(w.write(path.string()));
        EXPECT_NE(qe::fileText(path), w.old);
        EXPECT_GT(fs::file_size(path), 4u);
    }
    EXPECT_EQ(entries().size(), writers().size()) << "a temporary file was left behind";
}

TEST_F(AtomicFileTest, OnAFullDiskEachWriterFailsAndKeepsTheOldFile) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        const fs::path path = dir_ / w.name;
        { std::ofstream(path) << w.old; }
        log_->clear();
        bool written = true;
        {
            qe::FileSizeLimit full(4);
            written = w.write(path.string());
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(qe::fileText(path), w.old);
        EXPECT_TRUE(log_->contains("cannot write")) << w.name;
    }
    EXPECT_EQ(entries().size(), writers().size()) << "a part of a file was left behind";
}

// A write killed midway leaves its temporary file; the next open of the file clears it and
// nothing else beside it: not the file of a write another process may still be making.
TEST_F(AtomicFileTest, LeftoversOfKilledWritesAreRemovedAndNothingElse) {
    const fs::path target = dir_ / "settings.xml";
    const std::string alive = std::to_string(::getpid());
    const std::string gone = "2147483646";  // no process has this id
    // An earlier build's names (no process id) go once no write can still be busy with them.
    const std::vector<std::string> unowned{"settings.xml.tmp.a1B2c3", "settings.xml.tmp.zzzzzz"};
    const std::vector<std::string> stale{"settings.xml.tmp." + gone + ".a1B2c3"};
    const std::vector<std::string> kept{"settings.xml",
                                        "settings.xml.damaged",
                                        "settings.xml.tmp.short",
                                        "other.xml.tmp.a1B2c3",
                                        "settings.xml.tmp.a1B2c3.keep",
                                        "settings.xml.tmp." + alive + ".a1B2c3",
                                        "other.xml.tmp." + gone + ".a1B2c3",
                                        "settings.xml.tmp." + gone + ".a1B2c3.keep"};
    for (const auto& name : unowned) {
        std::ofstream(dir_ / name) << "half";
        fs::last_write_time(dir_ / name, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    }
    for (const auto& name : stale)
        std::ofstream(dir_ / name) << "half";
    for (const auto& name : kept)
        std::ofstream(dir_ / name) << "mine";
    std::ofstream(dir_ / "settings.xml.tmp.b2C3d4") << "an earlier build writing now";
    qe::removeStaleTemporaries(target.string());
    for (const auto& name : unowned)
        EXPECT_FALSE(fs::exists(dir_ / name)) << name;
    for (const auto& name : stale)
        EXPECT_FALSE(fs::exists(dir_ / name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(fs::exists(dir_ / name)) << name;
    EXPECT_TRUE(fs::exists(dir_ / "settings.xml.tmp.b2C3d4")) << "a fresh file without an owner";
}

// Two processes writing one file at once never take each other's temporary file.
TEST_F(AtomicFileTest, TemporaryFilesCarryTheirProcess) {
    const fs::path target = dir_ / "list.db";
    std::string seen;
    ASSERT_TRUE(qe::writeFileAtomically(target.string(), [&](std::FILE*) {
        for (const auto& entry : fs::directory_iterator(dir_))
            seen = entry.path().filename().string();
        return true;
    }));
    EXPECT_EQ(seen.rfind("list.db.tmp." + std::to_string(::getpid()) + ".", 0), 0u) << seen;
}

TEST_F(AtomicFileTest, AMissingDirectoryFailsWithALogLine) {
    EXPECT_FALSE(qe::writeFileAtomically((dir_ / "nowhere" / "file").string(), "text"));
    EXPECT_TRUE(log_->contains("cannot write"));
    EXPECT_TRUE(qe::writeFileAtomically((dir_ / "empty").string(), ""));
    EXPECT_EQ(fs::file_size(dir_ / "empty"), 0u);
}

// The log only grows, so it is appended to in place; a disk that fills up must not swallow
// its lines without a word. (The captured standard error is a file too, so the full disk
// here is the device that is always full rather than a size limit.)
TEST_F(AtomicFileTest, ALogFileThatCannotGrowSaysSoAndGoesOnOnStandardError) {
    const fs::path path = dir_ / "quorble.log";
    {
        qe::FileLogSink sink(path.string());
        ASSERT_TRUE(sink.isOpen());
        sink.write("first line");
        EXPECT_FALSE(sink.failed());
    }
    EXPECT_TRUE(qe::fileText(path).ends_with(" first line\n")) << qe::fileText(path);

    qe::FileLogSink full("/dev/full");
    ASSERT_TRUE(full.isOpen());
    ::testing::internal::CaptureStderr();
    full.write("second line");
    full.write("third line");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(full.failed());
    EXPECT_NE(err.find("cannot append to /dev/full"), std::string::npos) << err;
    EXPECT_NE(err.find("second line"), std::string::npos) << err;
    EXPECT_NE(err.find("third line"), std::string::npos) << err;

    ::testing::internal::CaptureStderr();
    qe::FileLogSink missing((dir_ / "no" / "such.log").string());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot open"), std::string::npos);
}

}  // namespace
