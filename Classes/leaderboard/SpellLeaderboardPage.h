// A leaderboard of the desktop: the ten best scores of one board (LocalLeaderboard) with
// their dates, under the board's name, in the game's style. The back button and the back
// key close it and return to the page below.
#pragma once

#include <string>

#include "scene/Layer.h"

namespace qe {
class Ref;
class Scene;
}  // namespace qe

class SpellLeaderboardPage : public qe::Layer {
public:
    // A new page in a new page container (autoreleased), showing `boardId`.
    static qe::Scene* scene(const std::string& boardId);
    static SpellLeaderboardPage* create(const std::string& boardId);
    bool init(const std::string& boardId);
    using qe::Layer::init;

    void keyBackClicked() override;
    void back_toggled(qe::Ref* sender);

    // The board's title on this page ("Four letters" / "四个字母"), by id; the id itself for
    // a board the game does not know.
    static std::string boardTitle(const std::string& boardId);

private:
    void addTitle(const std::string& boardId, float s);
    void addRows(const std::string& boardId, float s);

    bool closing_ = false;
};
