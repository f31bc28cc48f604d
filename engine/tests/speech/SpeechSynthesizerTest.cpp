/*
 * Runs real speech synthesis and checks the sound, the transcription and the failure reports. A
 * request is worked on by a worker thread; its result then waits until `pump()` hands it to the
 * handler on the calling thread, so a test has to request, wait and pump in that order.
 * `synthesizeNow()` skips those steps and returns the result directly. The later tests cover a
 * library that cannot be loaded and a shutdown with work or results outstanding.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "speech/SpeechSynthesizer.h"
#include "testing/Deadline.h"
#include "testing/LogCapture.h"
#include "testing/ScratchDir.h"

namespace {

// Runs one request to its handler, as the main thread would between frames.
std::optional<qe::Speech> requestAndPump(qe::SpeechSynthesizer& synthesizer, const std::string& text,
                                         qe::SpeechWant want) {
    // Filled by the handler. It stays empty if the wait times out or if the pump delivers nothing,
    // so callers check it before reading the speech.
    std::optional<qe::Speech> result;
    synthesizer.request(text, want, [&result](const qe::Speech& speech) { result = speech; });
    if (!synthesizer.waitForResults(20.0))
        return std::nullopt;
    // The handler runs inside this call, on this thread, so writing `result` needs no lock.
    synthesizer.pump();
    return result;
}

TEST(SpeechSynthesizerTest, TeaIsAShortAudibleSoundWithItsTranscription) {
    qe::SpeechSynthesizer synthesizer;
    qe::LogCapture log;
    const std::optional<qe::Speech> tea = requestAndPump(synthesizer, "tea", qe::SpeechWant::Both);
    ASSERT_TRUE(tea.has_value());
    // Stops the test here on failure, with the reason printed, before the sound is dereferenced
    // below.
    ASSERT_TRUE(tea->ok()) << tea->error;
    ASSERT_NE(tea->sound, nullptr);
    EXPECT_GT(tea->sound->sampleRate, 8000);
    EXPECT_GE(tea->sound->durationSeconds(), 0.2);
    EXPECT_LE(tea->sound->durationSeconds(), 1.2);
    // Speech, not a click or a hiss: a clear peak and real energy over the whole sound.
    EXPECT_GT(tea->sound->peak(), 4000);
    EXPECT_GT(tea->sound->rms(), 500.0);
    EXPECT_EQ(tea->ipa, "tˈiː");
    // Success is silent; the failure tests below rely on log lines meaning trouble.
    EXPECT_TRUE(log.lines().empty());
}

TEST(SpeechSynthesizerTest, ALongerWordTakesLonger) {
    qe::SpeechSynthesizer synthesizer;
    const qe::Speech cat = synthesizer.synthesizeNow("cat", qe::SpeechWant::Sound);
    const qe::Speech picture = synthesizer.synthesizeNow("picture", qe::SpeechWant::Sound);
    ASSERT_TRUE(cat.sound && picture.sound);
    // The margin of 0.05 seconds keeps a negligible difference in length from passing as a longer
    // word.
    EXPECT_GT(picture.sound->durationSeconds(), cat.sound->durationSeconds() + 0.05);
}

TEST(SpeechSynthesizerTest, ATranscriptionAloneMakesNoSound) {
    qe::SpeechSynthesizer synthesizer;
    const std::optional<qe::Speech> only = requestAndPump(synthesizer, "cat", qe::SpeechWant::Transcription);
    ASSERT_TRUE(only.has_value());
    // The request itself succeeds, so a null sound is normal here and does not signal a failure.
    EXPECT_EQ(only->sound, nullptr);
    EXPECT_EQ(only->ipa, "kˈæt");
}

TEST(SpeechSynthesizerTest, FailuresAreOneLogLineAndNoSound) {
    // An existing directory with nothing in it, used as the data path of the first case.
    qe::ScratchDir empty("no-voice-data");
    struct Case {
        const char* name;
        qe::SpeechOptions options;
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        {"no voice data", {empty.str(), "en-us"}, "tea", "no voice data"},
        {"unknown voice", {"", "xx-no-such-voice"}, "tea", "no voice \"xx-no-such-voice\""},
        {"nothing to say", {}, "  ", "nothing to say"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own synthesizer and its own log capture, so the count of one line
        // below belongs to that case alone.
        qe::SpeechSynthesizer synthesizer(c.options);
        qe::LogCapture log;
        const std::optional<qe::Speech> result = requestAndPump(synthesizer, c.text, qe::SpeechWant::Both);
        ASSERT_TRUE(result.has_value()) << "the handler runs on failure too";
        EXPECT_FALSE(result->ok());
        EXPECT_EQ(result->sound, nullptr);
        // One failed request must give exactly one line, which holds both the common prefix and
        // the case's own reason.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("speech: cannot say")) << log.lines().front();
        EXPECT_TRUE(log.contains(c.logged)) << log.lines().front();
    }
    // A synthesizer with the system's data works after the failed ones.
    qe::SpeechSynthesizer working;
    EXPECT_TRUE(working.synthesizeNow("tea", qe::SpeechWant::Sound).ok());
}

TEST(SpeechSynthesizerTest, WithoutTheLibraryWordsAreSilentAndSayWhy) {
    qe::SpeechOptions options;
    options.libraryFile = "libespeak-ng-missing-for-test.so.1";
    qe::SpeechSynthesizer missing(options);
    qe::LogCapture log;
    // The second attempt shows that a failed load does not leave later requests unanswered: each
    // still reaches its handler with the reason in `error`.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const std::optional<qe::Speech> result = requestAndPump(missing, "tea", qe::SpeechWant::Both);
        ASSERT_TRUE(result.has_value()) << "the handler runs on failure too";
        EXPECT_EQ(result->sound, nullptr);
        EXPECT_TRUE(result->ipa.empty());
        EXPECT_NE(result->error.find("no speech library"), std::string::npos) << result->error;
    }
    EXPECT_TRUE(log.contains("library: cannot load libespeak-ng-missing-for-test.so.1"));
    EXPECT_TRUE(log.contains("words are not spoken"));
    EXPECT_TRUE(log.contains("speech: cannot say"));
    // The system's library still speaks for a synthesizer that names it.
    qe::SpeechSynthesizer working;
    EXPECT_TRUE(working.synthesizeNow("tea", qe::SpeechWant::Sound).ok());
}

TEST(SpeechSynthesizerTest, ShutdownDropsResultsThatHaveNotBeenDelivered) {
    qe::SpeechSynthesizer synthesizer;
    int delivered = 0;
    synthesizer.request("tea", qe::SpeechWant::Both, [&delivered](const qe::Speech&) { ++delivered; });
    // Waits until the result is ready but does not pump, so the shutdown meets a finished,
    // undelivered result.
    synthesizer.waitForResults(20.0);
    synthesizer.shutdown();
    // `pump()` returns how many results it delivered; zero here, and the untouched counter
    // confirms that no handler ran.
    EXPECT_EQ(synthesizer.pump(), 0);
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(synthesizer.pendingCount(), 0u);
    // It starts again on the next request.
    EXPECT_TRUE(requestAndPump(synthesizer, "tea", qe::SpeechWant::Sound).has_value());
}

// A request from another thread can land while shutdown() waits for the worker to end its
// synthesis; that worker must still end, and the request go to a new one.
TEST(SpeechSynthesizerTest, ShutdownReturnsWhenAnotherThreadRequestsMeanwhile) {
    qe::SpeechSynthesizer synthesizer;
    std::string longText;
    // The phrase has 14 characters, so the loop stops after 14 rounds at 196, long enough to keep
    // the worker busy.
    while (longText.size() < 190)
        longText += "extraordinary ";
    // The overlap depends on thread timing, so it is tried several times.
    for (int round = 0; round < 5; ++round) {
        synthesizer.request(longText, qe::SpeechWant::Sound, [](const qe::Speech&) {});
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the worker is synthesizing
        // Turns a shutdown that never returns into a failure after 30 seconds. The join is inside
        // the timed block because that is where such a hang would show.
        qe::finishWithin(30, "shutdown() while request() is called from another thread", [&] {
            std::thread stopper([&] { synthesizer.shutdown(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // it waits for the synthesis
            synthesizer.request("tea", qe::SpeechWant::Transcription, [](const qe::Speech&) {});
            stopper.join();
        });
    }
    // The last round may leave its short request queued or finished, so a final shutdown clears it
    // before the count is checked.
    synthesizer.shutdown();
    EXPECT_EQ(synthesizer.pendingCount(), 0u);
}

}  // namespace
