#include "pagekit/SpellResultParts.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "base/Log.h"
#include "data/SpellBoards.h"
#include "data/SpellHighScore.h"
#include "host/KvLeaderboard.h"
#include "host/KvShare.h"
#include "render/FontCache.h"
#include "render/TextLayout.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/Sprite.h"
#include "util/SpellPageStyle.h"

namespace {
// The score cards frame the number with a lighter panel, whose middle lies this far below
// the card's centre (design points, from the cards' art), under the heading at the top.
constexpr float kPanelDrop = 20;

// How far the middle of `text`'s ink lies above the middle of its line, as a share of the
// line's height. A line keeps room for descenders and accents that digits never use, so
// big digits centred by their line float up into whatever is above them.
float inkRise(const std::string& text, const char* fontName, int pixelSize) {
    const qe::Font* font = qe::FontCache::shared().get(fontName, pixelSize);
    if (!font)
        return 0;
    SDL_Surface* pixels = qe::TextLayout::make(text, font, nullptr, 0).rasterize(qe::TextHAlign::Left);
    if (!pixels)
        return 0;
    int top = -1, bottom = -1;
    if (SDL_LockSurface(pixels) == 0) {
        for (int y = 0; y < pixels->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) +
                                                              static_cast<std::ptrdiff_t>(y) * pixels->pitch);
            for (int x = 0; x < pixels->w; ++x) {
                if ((row[x] >> 24) > 127) {  // ARGB: the glyphs' coverage
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        }
        SDL_UnlockSurface(pixels);
    }
    const int height = pixels->h;
    SDL_FreeSurface(pixels);
    if (top < 0 || height <= 0)
        return 0;
    return (height / 2.0f - (top + bottom + 1) / 2.0f) / static_cast<float>(height);
}
}  // namespace

std::string spellScorePicture(const char* kind, SPELL_BTN_COLOR color, const char* suffix) {
    return std::string("c/score/score_") + kind + "_" + spellBtnTheme(color).colorWord + suffix + ".png";
}

qe::Sprite* spellAddScoreCard(qe::Node* parent, SPELL_BTN_COLOR color, int score, float x, float& y) {
    const float s = spellLayoutScale();
    qe::Sprite* card =
        qe::Sprite::create(spellScorePicture("bg", color, spellLanguageIsChinese() ? "_cn" : "_en"));
    if (!card)
        return nullptr;
    card->setScale(s);
    const float height = card->contentSize().height * s;
    card->setPosition(x, y - height / 2);
    parent->addChild(card);

    // The digits' ink, not their line, is centred in the panel.
    const std::string text = std::to_string(score);
    const float size = 180 * s;
    qe::Label* number = qe::Label::create(text, kSpellNumberFont, size);
    number->setColor(spellBtnTheme(color).letterColor);
    const float rise =
        inkRise(text, kSpellNumberFont, static_cast<int>(std::lround(size))) * number->contentSize().height;
    number->setPosition(card->position() - qe::Vec2(0, kPanelDrop * s + rise));
    parent->addChild(number);
    y -= height;
    return card;
}

qe::Menu* spellAddResultButtons(qe::Node* parent, const std::array<qe::ImageButton*, 4>& buttons, float width,
                                float top) {
    float natural = 0;
    for (qe::ImageButton* b : buttons)
        natural += b->contentSize().width;
    // The layout scale grows more slowly than the width, but pictures wider than the
    // design's would still push the outer buttons past the edges: then the row shrinks.
    const float scale = natural > 0 ? std::min(spellLayoutScale(), width / natural) : spellLayoutScale();
    const float y = top - buttons[1]->contentSize().height * scale / 2;
    float x = (width - natural * scale) / 2 + buttons[0]->contentSize().width * scale / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0)
            x += buttons[i]->contentSize().width * scale;
        buttons[i]->setScale(scale);
        buttons[i]->setPosition(x, y);
    }
    qe::Menu* menu = qe::Menu::create(buttons[0], buttons[1], buttons[2], buttons[3]);
    menu->setPosition(0, 0);
    parent->addChild(menu);
    return menu;
}

void spellCopyText(char* dest, std::size_t capacity, const char* src, const char* owner) {
    std::size_t n = src != nullptr ? std::strlen(src) : 0;
    if (n >= capacity) {
        n = capacity - 1;
        while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80)
            --n;
        qe::log("%s: a text of %zu bytes cut to %zu", owner, std::strlen(src), n);
    }
    if (n > 0)
        std::memcpy(dest, src, n);
    dest[n] = '\0';
}

void spellShareResult(SPELL_GAME_TYPE type, int score) {
    if (!KvShare::available())
        return;
    const bool newBest = SpellHighScore::sharedHighScore()->isNewBest(type, score);
    const std::string text = KvShare::resultText(type, score, newBest);
    if (!text.empty())
        KvShare::share(text.c_str());
}

void spellShowBoard(SPELL_GAME_TYPE type) {
    if (const SpellBoard* board = spellBoardForType(type))
        KvLeaderboard::showLeaderboard(board->boardId);
    else
        qe::log("leaderboard: mode %d has no board to show", static_cast<int>(type));
}
