/*
 * Lays out a row of equal dots and marks the current page by swapping textures. Set-up validates
 * its input before building the sprites, then selects dot 0 through the same method that callers
 * use later.
 */
#include "widgets/KvPageIndicator.h"

#include <cstring>

#include "base/Log.h"
#include "core/Director.h"
#include "ui/Sprite.h"

KvPageIndicator* KvPageIndicator::create(int count, const char* picture) {
    return qe::make<KvPageIndicator>(&KvPageIndicator::initWithPageNumber, count, picture);
}

bool KvPageIndicator::initWithPageNumber(int count, const char* picture) {
    if (!qe::Layer::init())
        return false;
    if (!picture) {
        qe::log("KvPageIndicator: no selected-dot picture given");
        return false;
    }
    // The terminator needs a byte too, so 63 characters is the longest name that fits.
    if (std::strlen(picture) >= sizeof selectedImage) {
        qe::log("KvPageIndicator: selected-dot picture name of %zu bytes is too long (at most %zu)",
                std::strlen(picture), sizeof selectedImage - 1);
        return false;
    }
    if (count < 0) {
        qe::log("KvPageIndicator: %d pages counts as none", count);
        count = 0;
    }
    pageNumber = count;
    std::memcpy(selectedImage, picture, std::strlen(picture) + 1);

    const float factor = qe::Director::shared().visibleSize().width / 640;
    qe::Size dot;
    for (int i = 0; i < count; ++i) {
        qe::Sprite* sprite = qe::Sprite::create(kGrayDot);
        sprite->setScale(factor);
        // The content size is unscaled, so it is multiplied here: a 20-point dot at factor 0.5
        // gives positions 0, 10, 20.
        dot = sprite->contentSize() * factor;
        sprite->setPosition(i * dot.width, 0);
        addChild(sprite);
        dots.push_back(sprite);
    }
    setContentSize(qe::Size(dot.width * count, dot.height));
    setPageSelected(0);
    return true;
}

void KvPageIndicator::setPageSelected(int index) {
    // The cast turns a negative index into a very large number, so one comparison rejects both
    // ends.
    if (static_cast<unsigned>(index) >= dots.size())
        return;
    for (qe::Sprite* sprite : dots)
        sprite->setTexture(std::string(kGrayDot));
    dots[index]->setTexture(std::string(selectedImage));
}
