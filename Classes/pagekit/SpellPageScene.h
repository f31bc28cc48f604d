// How every page of the game is made: `Page::create(...)` (qe::Creatable: the constructor
// takes the arguments, init() builds) gives the page or null, and `Page::scene(...)` wraps
// it in a new page container with spellPageScene. A page that cannot be built gives null
// from both, never an empty container: every caller that shows a page checks for null and
// says so in a log line.
#pragma once

namespace qe {
class Node;
class Scene;
}  // namespace qe

// A new page container holding `page`; null when `page` is null.
qe::Scene* spellPageScene(qe::Node* page);

// A game's switch to its result page: the running page is replaced by `result` through the
// result fade; a null `result` gets a log line naming `owner`, and the page below (the menu)
// shows instead.
void spellShowResult(qe::Scene* result, const char* owner);
// A page's back button and back key: the button sound, then the page below.
void spellGoBack();
