// The showcase's pictures, drawn at start-up into textures: the repository holds no
// binary art. Each lands in the texture cache under its asset path ("showcase/ball.png"),
// so sprites, buttons and nine-slices name them like any picture.
#pragma once

namespace qe {

class ShowcasePictures {
public:
    // Draws the pictures that the cache does not hold yet.
    static void install();

    static constexpr const char* kBall = "showcase/ball.png";
    static constexpr const char* kStar = "showcase/star.png";
    static constexpr const char* kPanel = "showcase/panel.png";
    // "showcase/button_0.png" ... "_2.png", and "_pressed" variants.
    static const char* button(int index, bool pressed);
};

}  // namespace qe
