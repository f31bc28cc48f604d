/*
 * Freezes a game page by walking its node tree from the root, pausing what still runs and
 * remembering it, so that closing the layer resumes exactly those nodes. The layer's three
 * callbacks go through closed() before anything else happens. A file-wide pointer names the page
 * on stage, which lets code without a page at hand open the pause.
 */
#include "pagekit/SpellGamePause.h"

#include <utility>

#include "base/Log.h"
#include "pagekit/SpellPageScene.h"
#include "scene/Layer.h"
#include "util/LocalizedString.h"
#include "widgets/SpellPauseLayer.h"

namespace {
// Over everything else on a game page, the time-up cover and tips included.
constexpr int kPauseZ = 100;
// The game page on stage that the window's focus loss pauses.
SpellGamePause* g_onStage = nullptr;
}  // namespace

SpellGamePause::SpellGamePause(qe::Layer* page, std::function<bool()> running,
                               std::function<qe::Scene*()> newGame, const char* owner)
    : page_(page), running_(std::move(running)), newGame_(std::move(newGame)), owner_(owner) {}

SpellGamePause::~SpellGamePause() {
    exitStage();
}

bool SpellGamePause::open() {
    // An empty `running_` sets no condition; the other two checks still apply.
    if (layer_ || !page_->isRunning() || (running_ && !running_()))
        return false;
    SpellPauseLayer* layer = SpellPauseLayer::create("Paused");
    LocalizedString* strings = LocalizedString::sharedInstance();
    if (!layer ||
        !layer->showChoices(strings->getLocString("pause_title"), strings->getLocString("pause_resume"),
                            strings->getLocString("pause_restart"), strings->getLocString("pause_menu"))) {
        qe::log("%s: the pause could not be shown; the game goes on", owner_);
        return false;
    }
    layer->resumed = [this] { closed(); };
    layer->restarted = [this] {
        closed();
        if (!spellReplaceWithGame(newGame_ ? newGame_() : nullptr))
            qe::log("%s: a new game could not be built; back to the menu", owner_);
    };
    layer->wentToMenu = [this] {
        closed();
        spellGoBack();
    };
    page_->addChild(layer, kPauseZ);
    page_->setKeypadEnabled(false);
    // Set before hold() runs, because hold() recognises the layer by this pointer; otherwise the
    // layer would be frozen along with the page.
    layer_ = layer;
    hold(page_->root());
    qe::log("%s: paused", owner_);
    return true;
}

void SpellGamePause::closed() {
    layer_ = nullptr;
    release();
    page_->setKeypadEnabled(true);
}

void SpellGamePause::hold(qe::Node* node) {
    if (node == layer_)
        return;
    // A node that was already paused is not recorded, so release() leaves it paused. Its children
    // are still visited.
    if (!node->isPaused()) {
        node->pause();
        bool above = false;
        // Walks up from the page to see whether `node` is the page or one of its ancestors. Those
        // own this object, so a counted reference to them from here would form a cycle.
        for (const qe::Node* n = page_; n && !above; n = n->parent())
            above = n == node;
        if (above)
            heldAbove_.push_back(node);
        else
            held_.emplace_back(node);
    }
    for (qe::Node* child : node->children())
        hold(child);
}

void SpellGamePause::release() {
    // The exchange empties the member list before the first resume, so a second release() finds
    // nothing to do.
    for (qe::Node* node : std::exchange(heldAbove_, {}))
        node->resume();
    for (const qe::RefPtr<qe::Node>& node : std::exchange(held_, {}))
        node->resume();
}

void SpellGamePause::enterStage() {
    g_onStage = this;
}

void SpellGamePause::exitStage() {
    // A page that leaves after another has entered must not clear the newer page's entry.
    if (g_onStage == this)
        g_onStage = nullptr;
}

bool SpellGamePause::pauseOnStage() {
    return g_onStage && g_onStage->open();
}
