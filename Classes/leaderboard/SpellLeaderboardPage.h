// The desktop's boards: one tab per game mode (SpellBoards, in its order) and the ten best
// scores of the chosen one (LocalLeaderboard), each with the date and time it was made;
// games that scored nothing are not listed. A click on a tab or the left and right keys
// choose another board; the back button and the back key close the page and return to
// the page below.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "scene/Layer.h"

namespace qe {
class Label;
class Node;
class Ref;
class Scene;
}  // namespace qe

class SpellTextButton;

class SpellLeaderboardPage : public qe::Layer {
public:
    // A new page in a new page container (autoreleased), showing `boardId` first (an id no
    // mode has: the first board).
    static qe::Scene* scene(const std::string& boardId);
    static SpellLeaderboardPage* create(const std::string& boardId);
    bool init(const std::string& boardId);
    using qe::Layer::init;

    void keyBackClicked() override;
    void keyLeftClicked() override;
    void keyRightClicked() override;
    void back_toggled(qe::Ref* sender);

    // Shows the board at `index` of SpellBoards (out of range: nothing changes).
    void showBoard(std::size_t index);
    // The board shown, as an index of SpellBoards.
    std::size_t boardIndex() const { return shown_; }

    // The board's title on this page ("4 Letters" / "四个字母"), by id; the id itself for
    // a board the game does not know.
    static std::string boardTitle(const std::string& boardId);
    // "2027-01-01 14:05": the day and time of day of a score, in local time.
    static std::string playedAtText(long long playedAt);

private:
    void addBackButton(float s);
    void addTabs(float s);
    void fillBoard();

    std::vector<SpellTextButton*> tabs_;
    qe::Label* title_ = nullptr;
    qe::Node* rows_ = nullptr;  // everything of the shown board below the tabs
    float rowsTop_ = 0;         // the top of the first row, in points
    std::size_t shown_ = 0;
    bool closing_ = false;
};
