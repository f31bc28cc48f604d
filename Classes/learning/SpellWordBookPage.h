// The word book page: every word the player missed, the last missed first, each with its
// transcription, its Chinese meaning, how often it was missed and where it stands in the
// review (due, learned), a speaker button that says it and a button that removes it. Above
// the list, how many words the book holds, are due today and are learned. A removal can be
// undone (the last first) while the page is open: an undo button shows under the title.
//
// Keys (desktop play): Escape is the back button, Backspace the undo. The page reads the
// book and the day once, when it is built; meanings and transcriptions come from the word
// list, so they are always the list's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Create.h"
#include "data/SpellWordBook.h"
#include "learning/SpellLearnPage.h"

namespace qe {
class ImageButton;
class Label;
class Menu;
class Node;
class Scene;
class ScrollView;
}  // namespace qe

class KvMenu;
class SpellWordVoice;

class SpellWordBookPage : public qe::Creatable<SpellWordBookPage, SpellLearnPage> {
public:
    // A new page container holding a new word book page; null when building fails.
    static qe::Scene* scene();
    SpellWordBookPage();
    ~SpellWordBookPage() override;

    bool init() override;
    void onExit() override;

    // Says the word of the tapped row's speaker button.
    void speaker_toggled(qe::Ref* sender);
    // Removes the word of the tapped row's button from the book.
    void remove_toggled(qe::Ref* sender);
    // Puts the last removed word back.
    void undo_toggled(qe::Ref* sender);

    // The undo.
    void keyBackspaceClicked() override;

    // The rows shown, in order.
    const std::vector<SpellWordBook::Entry>& rows() const { return entries_; }
    // The counts line ("3 words · 1 due today · 0 learned").
    qe::Label* countsLabel = nullptr;
    qe::ImageButton* undoButton = nullptr;
    qe::ScrollView* list = nullptr;

    // The counts line's text for `counts` in the device language.
    static std::string countsText(const SpellWordBook::Counts& counts, bool chinese);

private:
    // Lays the rows of entries_ out in the list from the top; keeps the scroll position's
    // distance from the top.
    void buildRows();
    void rebuildSoon();
    void refreshCounts();
    // The row of a tapped row button; -1 for a drag or a button of no row.
    int rowOf(qe::Ref* sender) const;

    std::vector<SpellWordBook::Entry> entries_;
    std::vector<SpellWordBook::Entry> removed_;
    std::int64_t today_ = 0;
    std::unique_ptr<SpellWordVoice> voice_;
    KvMenu* rowMenu_ = nullptr;
};
