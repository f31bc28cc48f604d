// The description of the game's art: the colour themes, the palette, and every picture
// with its asset path, pixel size and drawing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Color.h"
#include "TextPainter.h"

namespace artgen {

// One colour theme of the letter tiles and result pages.
struct Theme {
    std::string word;      // names the result pages' pictures ("orange2")
    std::string tileWord;  // names the tile pictures ("purple3" for theme 0)
    Rgb color;             // the theme colour
    Rgb letter;            // the colour of letters and numbers drawn on it
};

// The thirteen themes, in the order of their values.
const std::vector<Theme>& themes();

struct Picture {
    std::string path;  // asset path, relative to the asset root
    int width = 0, height = 0;
    std::function<void(Canvas&)> draw;
};

// Every picture of the game. The painter must outlive the returned drawings.
std::vector<Picture> allPictures(const TextPainter& text);

// The application icon, drawn to fill the canvas (its design size is 256 x 256).
void drawAppIcon(Canvas& c, const TextPainter& text);

// The flash sheet's frames: name and top-left corner in the sheet's texture.
struct SheetFrame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};
const std::vector<SheetFrame>& flashFrames();
// The sheet description naming `texturePath` and every frame.
std::string flashSheetXml(const std::string& texturePath);

// Natural sizes that the pages' layouts rely on (pixels).
namespace size {
constexpr int tile = 118;
constexpr int vacancy = 118;
constexpr int home = 120;
constexpr int titleW = 320;
constexpr int titleEnH = 136;
constexpr int titleCnH = 136;
constexpr int modeW = 640;
constexpr int modeH = 154;
constexpr int settingW = 120;
constexpr int settingH = 100;
constexpr int cardW = 460;
constexpr int cardH = 320;
constexpr int resultBtnW = 150;
constexpr int resultBtnH = 140;
constexpr int back = 100;
constexpr int tip = 96;
}  // namespace size

}  // namespace artgen
