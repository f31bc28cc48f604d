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
