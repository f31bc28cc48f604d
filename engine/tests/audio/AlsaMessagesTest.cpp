#include <gtest/gtest.h>

#include <alsa/asoundlib.h>

#include <string>

#include "audio/AlsaMessages.h"
#include "base/SharedLibrary.h"
#include "testing/LogCapture.h"

namespace {

// The sound library's complaints (here: a device that does not exist, as on a machine
// without a sound card) reach the log, not the terminal.
TEST(AlsaMessages, GoToTheLogInsteadOfStandardError) {
    qe::LogCapture log;
    qe::routeAlsaMessagesToLog();
    qe::SharedLibrary& alsa = qe::SharedLibrary::open("libasound.so.2", "the test cannot run");
    decltype(&snd_pcm_open) open = nullptr;
    ASSERT_TRUE(alsa.bind(open, "snd_pcm_open")) << alsa.error();
    ::testing::internal::CaptureStderr();
    snd_pcm_t* pcm = nullptr;
    const int result = open(&pcm, "no_such_device_here", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_LT(result, 0) << "a device of that name exists";
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_TRUE(log.contains("audio: ALSA")) << "ALSA said nothing the log could take";
    EXPECT_TRUE(log.contains("no_such_device_here"));
}

}  // namespace
