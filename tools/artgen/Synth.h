// The game's sounds, synthesized: short effects and a calm background loop. Every sound is
// mono at kRate and deterministic.
#pragma once

#include <vector>

namespace artgen {

constexpr int kRate = 44100;

std::vector<float> soundTap();        // a button or tile tap
std::vector<float> soundRight();      // a right word
std::vector<float> soundWrong();      // a wrong word
std::vector<float> soundTimeUp();     // the time of a game running out
std::vector<float> soundTick();       // one of the last seconds of a countdown, soft
std::vector<float> soundTilesShow();  // letter tiles appearing
std::vector<float> soundScore();      // a score shown
// A loop of whole bars whose end runs into its start: every note's tail is wrapped
// round to the beginning, so repeating it makes no click.
std::vector<float> musicLoop();

}  // namespace artgen
