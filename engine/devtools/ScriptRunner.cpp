/*
 * Plays script commands on a ScriptTarget by sending it input and stepping frames in between, so
 * time is counted in frames and not read from a clock. Script commands and direct calls from a
 * test share the same methods. Most input waits for a page change to end before it starts.
 * Failures are logged and collected while the script goes on; "quit" or the app leaving ends it
 * early.
 */
#include "devtools/ScriptRunner.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace qe {

namespace {

// Scripts are refused beyond these bounds when parsed; a caller in code that passes more
// still gets a bounded number of frames, never a wrapped one.
int framesFor(float seconds) {
    // Written as a negation so that NaN, which fails every comparison, gives 0 frames too.
    if (!(seconds > 0))
        return 0;
    // Rounds to the nearest frame: 0.25 s gives 15 frames, 0.005 s gives none, and the cap of 3600
    // s gives 216000.
    return static_cast<int>(std::lround(std::min(seconds, kMaxScriptSeconds) / ScriptRunner::kFrame));
}

// Splits UTF-8 text into characters, so "type 苹果" taps two tiles.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xE8, which starts 苹, shifted right by 4 is 14, so three
        // bytes. A stray byte counts as one character, which keeps the loop advancing.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // Text cut off in the middle of a character yields the bytes that are left.
        n = std::min(n, text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

void ScriptRunner::fail(int line, const std::string& message) {
    log("script line %d: %s", line, message.c_str());
    errors_.push_back({line, message});
}

// Bad lines are reported before the first command runs, so errors are not in line order overall.
// The list is not cleared here: a second run on the same runner also returns false if the first
// had errors.
bool ScriptRunner::run(const InputScript& script) {
    for (const auto& error : script.errors)
        fail(error.line, error.message);
    for (const auto& command : script.commands) {
        if (target_.finished()) {
            quit_ = true;
            break;
        }
        runCommand(command);
        if (quit_)
            break;
    }
    return errors_.empty();
}

void ScriptRunner::wait(float seconds) {
    for (int i = framesFor(seconds); i > 0 && !target_.finished(); --i)
        target_.stepFrame(kFrame);
}

// Gives up after 600 frames and lets the input go ahead. It steps by kFrame rather than
// inputFrame_, since a page change could not advance by game time if that were set to 0.
void ScriptRunner::settle() {
    for (int i = framesFor(kSettleLimit); i > 0 && target_.changingPage() && !target_.finished(); --i)
        target_.stepFrame(kFrame);
}

void ScriptRunner::tap(Vec2 world) {
    settle();
    target_.touchDown(world);
    // The frame between down and up lets the engine see the finger held before it lifts.
    target_.stepFrame(inputFrame_);
    target_.touchUp(world);
    target_.stepFrame(inputFrame_);
}

void ScriptRunner::drag(Vec2 from, Vec2 to, float seconds) {
    // At least one move is made, so even a drag of 0 seconds reaches `to`. A drag of 0.5 s makes
    // 30 moves, with one more frame after the touch down and one after the release.
    const int steps = std::max(1, framesFor(seconds));
    settle();
    target_.touchDown(from);
    target_.stepFrame(inputFrame_);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        target_.touchMove(from + (to - from) * t);
        target_.stepFrame(inputFrame_);
    }
    target_.touchUp(to);
    target_.stepFrame(inputFrame_);
}

bool ScriptRunner::tapNode(const NodeSelector& selector) {
    // Must come before locate(), or the points could belong to the page that is leaving. The
    // settle() inside tap() then normally returns at once.
    settle();
    const auto found = target_.locate(selector);
    if (selector.index < 0 || static_cast<std::size_t>(selector.index) >= found.size())
        return false;
    tap(found[static_cast<std::size_t>(selector.index)]);
    return true;
}

bool ScriptRunner::type(const std::string& text, std::string* missing) {
    using TargetSpot = ScriptTarget::TileSpot;
    // A tile that was tapped may stay in sight, still showing its letter, where it was or
    // where the tap sent it (a vacancy); prefer tiles not tapped yet, so "type ll" takes
    // both l tiles instead of the same one twice. Tiles are told apart by identity where
    // the target knows it, by position otherwise.
    std::vector<TargetSpot> tapped;
    bool ok = true;
    for (const auto& ch : characters(text)) {
        if (ch == " ")
            continue;
        // Without an id, a spot within half a point of a tapped one counts as the same tile.
        const auto wasTapped = [&](const TargetSpot& spot) {
            return std::any_of(tapped.begin(), tapped.end(), [&](const TargetSpot& t) {
                return spot.id ? spot.id == t.id : spot.point.distance(t.point) < 0.5f;
            });
        };
        // Asks the target afresh on each call, because tiles move and grow between taps. When all
        // matches have been tapped, the first is used again: "lll" with two l tiles taps both,
        // then the first in drawing order.
        const auto choose = [&]() -> std::optional<TargetSpot> {
            const auto tiles = target_.locateTile(ch);
            if (tiles.empty())
                return std::nullopt;
            const auto pick = std::find_if_not(tiles.begin(), tiles.end(), wasTapped);
            return pick != tiles.end() ? *pick : tiles.front();
        };
        settle();
        std::optional<TargetSpot> chosen = choose();
        // The tiles of a word just dealt grow in one after another; the next letter's may not
        // have grown yet.
        for (int i = framesFor(kGrowLimit); i > 0 && chosen && chosen->growing; --i) {
            target_.stepFrame(kFrame);
            // Choosing again picks up the new point, and may give another tile or none. One still
            // growing after 60 frames is tapped anyway.
            chosen = choose();
        }
        if (!chosen) {
            // `ok` is still true only at the first failure, so `missing` keeps the first character
            // without a tile while later ones are still tried.
            if (missing && ok)
                *missing = ch;
            ok = false;
            continue;
        }
        tap(chosen->point);
        tapped.push_back(*chosen);
        wait(kTypeGap);
    }
    return ok;
}

void ScriptRunner::typeKeys(const std::string& text) {
    settle();
    for (const char ch : text) {
        target_.typeKey(ch);
        target_.stepFrame(inputFrame_);
    }
}

void ScriptRunner::runCommand(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    // The numbers are indexed unchecked, so a command built in code must bring enough of them: 1
    // for a wait, 2 for a touch, 3 for the wheel, 5 for a drag.
    const auto& n = c.numbers;
    switch (c.kind) {
        case Kind::Wait:
            wait(n[0]);
            break;
        case Kind::Tap:
            tap({n[0], n[1]});
            break;
        case Kind::Down:
            settle();
            target_.touchDown({n[0], n[1]});
            target_.stepFrame(kFrame);
            break;
        // Move and up do not settle: they continue a touch already begun, and waiting would add
        // frames in the middle of the gesture.
        case Kind::Move:
            target_.touchMove({n[0], n[1]});
            target_.stepFrame(kFrame);
            break;
        case Kind::Up:
            target_.touchUp({n[0], n[1]});
            target_.stepFrame(kFrame);
            break;
        case Kind::Drag:
            drag({n[0], n[1]}, {n[2], n[3]}, n[4]);
            break;
        case Kind::Wheel:
            settle();
            target_.turnWheel({n[0], n[1]}, n[2]);
            target_.stepFrame(kFrame);
            break;
        case Kind::TapNode: {
            std::string why;
            const auto selector = NodeSelector::parse(c.text, &why);
            if (!selector) {
                fail(c.line, why);
            } else if (!tapNode(*selector)) {
                fail(c.line, "tapnode: no visible node matches " + selector->toString());
            }
            break;
        }
        case Kind::Key:
            settle();
            target_.pressKey(c.text);
            target_.stepFrame(kFrame);
            break;
        case Kind::Keys:
            typeKeys(c.text);
            break;
        case Kind::Focus:
            // Any text other than "gained" counts as losing the focus.
            target_.changeFocus(c.text == "gained");
            target_.stepFrame(kFrame);
            break;
        case Kind::Type: {
            std::string missing;
            if (!type(c.text, &missing))
                fail(c.line, "type: no visible letter tile shows \"" + missing + "\"");
            break;
        }
        // Neither shot nor dump steps a frame or settles, so they record the state the previous
        // command left, even in the middle of a page change.
        case Kind::Shot:
            if (!target_.screenshot(c.text))
                fail(c.line, "shot: cannot write " + c.text);
            break;
        case Kind::Dump:
            if (!target_.dump(c.text))
                fail(c.line, "dump: cannot write " + c.text);
            break;
        case Kind::Quit:
            quit_ = true;
            break;
    }
}

}  // namespace qe
