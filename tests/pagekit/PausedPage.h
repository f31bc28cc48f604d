// Checks for a paused game page: what it shows stands still, node by node, and it asks the
// host for no frame, so a window draws nothing while the pause is up.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/Director.h"
#include "testing/EngineHarness.h"

// Lets the pause layer settle, then runs `seconds` of game time: the page's tree (every
// node's place, turn, scale, opacity and text) must come out as it went in.
inline void expectPageStandsStill(qe::EngineHarness& h, double seconds) {
    h.advance(0.5);
    const std::string before = h.dumpJson();
    EXPECT_FALSE(qe::Director::shared().needsRedraw()) << "a paused page runs nothing";
    h.advance(seconds);
    EXPECT_EQ(h.dumpJson(), before) << "nothing moves under the pause";
}

// After the pause closed: the page moves again within `seconds`.
inline void expectPageMovesAgain(qe::EngineHarness& h, double seconds) {
    const std::string before = h.dumpJson();
    h.advance(seconds);
    EXPECT_NE(h.dumpJson(), before);
}
