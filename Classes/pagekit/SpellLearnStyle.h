// What the learning pages (word book, progress, review, listen and spell) share: their ink,
// the small round buttons and a page's title band.
#pragma once

#include <string>

#include "base/Geometry.h"
#include "ui/ImageButton.h"

namespace qe {
class Label;
class Menu;
class Node;
}  // namespace qe

// Text a player reads on the page colour: 6.9:1 and 5.4:1.
inline constexpr qe::Color3B kSpellLearnInk{78, 74, 68};
inline constexpr qe::Color3B kSpellLearnInkSoft{96, 90, 82};

// Transcriptions: a face with every IPA symbol the list writes.
inline constexpr const char* kSpellIpaFont = "fonts/DejaVuSans.ttf";

inline constexpr const char* kSpellSpeakerPicture = "c/learn/learn_speaker.png";
inline constexpr const char* kSpellRemovePicture = "c/learn/learn_remove.png";
inline constexpr const char* kSpellAddPicture = "c/learn/learn_add.png";

// "c/learn/x.png" -> "c/learn/x_p.png".
std::string spellPressedPicture(const std::string& normal);

// The top band of a learning page: `back` at the top left (added to `menu`) and `title`
// centred level with it in the heading font; `y` moves from the page's top to below the band.
qe::Label* spellAddTitleBand(qe::Node* page, qe::Menu* menu, qe::ImageButton* back, const std::string& title,
                             float& y);
