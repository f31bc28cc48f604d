// Art direction: flat and friendly on the warm grey page (232, 228, 216). Every control is
// a rounded body with a darker lower edge; pressed variants are a shade darker and one
// pixel lower. Icons are bold single-colour glyphs; text uses the fonts the game ships.
#include "ArtBook.h"

#include <cmath>
#include <cstdio>

#include "Glyphs.h"
#include "Shapes.h"

namespace artgen {

namespace {

// ---- Palette ----------------------------------------------------------------------------

const Rgb kPage = rgb(232, 228, 216);    // the page background
const Rgb kLight = rgb(232, 228, 216);   // letters and glyphs on coloured bodies
const Rgb kWhite = rgb(250, 248, 243);   // glyphs that must stand out most
const Rgb kInk = rgb(92, 86, 78);        // dark warm grey for neutral controls
const Rgb kGreyA = rgb(152, 152, 152);   // captions on the page
const Rgb kSlot = rgb(216, 211, 198);    // recessed vacancies
const Rgb kSocket = rgb(223, 219, 207);  // where a tile rests at home
const Rgb kOff = rgb(178, 172, 160);     // switched-off toggles
const Rgb kCheck = rgb(40, 170, 112);    // the check button of the timed and test pages

// Light letters must stay readable on every coloured body: faces are darkened, keeping
// their hue, until they reach this contrast (the letters are large and bold).
constexpr double kMinContrast = 2.6;

Rgb faceOf(Rgb theme, Rgb letter = kLight) {
    return readableUnder(theme, letter, kMinContrast);
}

// Matches the word field, not tileWord: "purple" finds the first theme, while "purple3" matches
// nothing and gets the fallback. The reference points into the static list of themes(), so it
// stays valid after the call.
const Theme& themeByWord(const std::string& w) {
    for (const Theme& t : themes())
        if (t.word == w)
            return t;
    // An unknown word raises no error but gives index 9, "orange2". The index is tied to the order
    // of the list in themes().
    return themes()[9];
}

// ---- Pieces shared by several pictures -------------------------------------------------

// A small blank tile, used in icons and in the title's wordmark.
Box miniTile(cairo_t* cr, Box b, Rgb face) {
    // Radius and depth follow the tile's size so that one routine serves both uses: a 56 pixel
    // wordmark tile gets radius 11.2 and depth 5.6. The floor of 2 takes over for tiles lower than
    // 20 pixels, where a tenth of the height would make the edge too thin to see. The returned box
    // is what the wordmark centres its letters on.
    BodyStyle st;
    st.face = face;
    st.radius = b.w * 0.2;
    st.depth = std::max(2.0, b.h * 0.1);
    return drawBody(cr, b, st);
}

// Paints the blank body only; the letter colour is used to choose a face dark enough for the
// letter that will lie on it. The box and the radius of 20 are repeated in the vacancy picture,
// the delete and check buttons and the clip of drawShine, so a change here must be made there too
// or the shapes no longer cover each other.
void drawTile(Canvas& c, Rgb themeColor, Rgb letter, bool pressed) {
    BodyStyle st;
    st.face = faceOf(themeColor, letter);
    st.radius = 20;
    st.depth = 7;
    st.pressed = pressed;
    drawBody(c.cr(), Box{3, 3, 112, 112}, st);
}

// A coloured button with one glyph in the middle.
template <typename Glyph>
void glyphButton(Canvas& c, Box outer, Rgb face, double radius, double depth, bool pressed, double glyphSize,
                 Rgb glyphColor, Glyph glyph) {
    // Glyph is a template parameter, so plain functions, function pointers and lambdas all fit,
    // provided they accept a context, a centre and a size.
    BodyStyle st;
    st.face = face;
    st.radius = radius;
    st.depth = depth;
    st.pressed = pressed;
    const Box f = drawBody(c.cr(), outer, st);
    // The colour is set after drawBody, which paints with colours of its own, and before the
    // glyph, which can then paint with whatever is current, as the plus sign in addLearning does.
    // The centre comes from the box drawBody returns rather than from outer, so the glyph sits on
    // the face and not on the body with its lower edge.
    setColor(c.cr(), pressed ? shade(glyphColor, 0.94) : glyphColor);
    glyph(c.cr(), f.cx(), f.cy(), glyphSize);
}

// Builds the names of both states from one path: "c/menu/menu_3l_cn.png" stays as it is when not
// pressed and becomes "c/menu/menu_3l_cn_p.png" when pressed.
std::string pressedName(const std::string& path, bool pressed) {
    if (!pressed)
        return path;
    // The last four characters are cut off unseen, so the path has to end in ".png" or another
    // extension of that length.
    return path.substr(0, path.size() - 4) + "_p.png";
}

// ---- Pictures -------------------------------------------------------------------------

void addTiles(std::vector<Picture>& out) {
    // Each theme gives two pictures, normal and pressed. The file name uses tileWord, which
    // differs from word for two themes: purple is written as game_btn_purple3.png and
    // game_btn_purple3_p.png.
    for (const Theme& t : themes()) {
        for (bool p : {false, true}) {
            // The lambda runs only when the picture is painted, after this loop has ended, so it
            // holds its own copies of the theme and the pressed flag.
            out.push_back({pressedName("c/game2/game_btn_" + t.tileWord + ".png", p), size::tile, size::tile,
                           [t, p](Canvas& c) { drawTile(c, t.color, t.letter, p); }});
        }
    }
    // Same box and radius as drawTile, so a tile laid on the vacancy covers it exactly.
    out.push_back({"c/game2/game_grid_bg_118.png", size::vacancy, size::vacancy, [](Canvas& c) {
                       drawSlot(c.cr(), Box{3, 3, 112, 112}, 20, kSlot);
                   }});
    out.push_back({"c/game2/game_grid_bg_120.png", size::home, size::home, [](Canvas& c) {
                       setColor(c.cr(), kSocket);
                       roundedRect(c.cr(), Box{2, 4, 116, 114}, 22);
                       cairo_fill(c.cr());
                   }});
}

void addGameControls(std::vector<Picture>& out) {
    out.push_back(
        {"c/game2/game_btn_back.png", size::back, size::back, [](Canvas& c) {
             // This button has no pressed picture, so the flag is fixed at false. Its grey is
             // given directly and does not pass through faceOf.
             glyphButton(c, Box{16, 14, 70, 72}, rgb(168, 161, 149), 20, 6, false, 40, kWhite, glyphBack);
         }});
    // The tip's background is stretched as a nine-slice with the middle third as centre:
    // the corner radius must stay within a third of the picture.
    out.push_back({"c/game2/game_tip_bg.png", size::tip, size::tip, [](Canvas& c) {
                       setColor(c.cr(), rgb(74, 68, 62), 0.9);
                       roundedRect(c.cr(), Box{0, 0, size::tip, size::tip}, 30);
                       cairo_fill(c.cr());
                   }});
    // The same shape in opaque white, tinted by the text buttons (tabs, choices).
    out.push_back({"c/game2/game_panel.png", size::tip, size::tip, [](Canvas& c) {
                       setColor(c.cr(), rgb(255, 255, 255));
                       roundedRect(c.cr(), Box{0, 0, size::tip, size::tip}, 30);
                       cairo_fill(c.cr());
                   }});
    // Both keys share the letter tiles' picture size, box, radius and depth, so they line up with
    // the tiles.
    for (bool p : {false, true}) {
        out.push_back({pressedName("c/timed/timed_btn_del.png", p), size::tile, size::tile, [p](Canvas& c) {
                           glyphButton(c, Box{3, 3, 112, 112}, kInk, 20, 7, p, 58, kLight, glyphDelete);
                       }});
        out.push_back(
            {pressedName("c/timed/timed_btn_check.png", p), size::tile, size::tile, [p](Canvas& c) {
                 // The face is fitted to kLight although the glyph is kWhite. White is the lighter
                 // of the two, so against a darker face its contrast is at least as high as the
                 // one faceOf aimed for.
                 glyphButton(c, Box{3, 3, 112, 112}, faceOf(kCheck), 20, 7, p, 64, kWhite, glyphCheck);
             }});
    }
}

// Adds ten pictures per theme: a score card in two languages and four buttons in two states. The
// card painters keep a reference to the text painter, which therefore has to outlive the pictures.
void addResultPictures(std::vector<Picture>& out, const TextPainter& text) {
    for (const Theme& t : themes()) {
        // Worked out once per theme and copied into the painters, so a card and the buttons under
        // it have the same face colour.
        const Rgb face = faceOf(t.color, t.letter);
        for (const char* lang : {"cn", "en"}) {
            const bool cn = std::string(lang) == "cn";
            // The theme's word and the language make the name, for example
            // "c/score/score_bg_red_cn.png".
            out.push_back({"c/score/score_bg_" + t.word + "_" + lang + ".png", size::cardW, size::cardH,
                           [face, cn, t, &text](Canvas& c) {
                               BodyStyle st;
                               st.face = face;
                               st.radius = 40;
                               st.depth = 10;
                               const Box f = drawBody(c.cr(), Box{10, 8, 440, 304}, st);
                               // The score number sits on the card's centre: a lighter
                               // panel frames it.
                               setColor(c.cr(), kWhite, 0.12);
                               // The panel shares the body's vertical axis: 44 + 372 / 2 and 10 +
                               // 440 / 2 are both 230. If one box is moved, the other has to
                               // follow.
                               roundedRect(c.cr(), Box{44, 96, 372, 168}, 28);
                               cairo_fill(c.cr());
                               TextStyle ts;
                               ts.color = t.letter;
                               // The Chinese caption needs the CJK face, which is thickened with
                               // embolden; the English one keeps the default face of TextStyle.
                               // Both are centred 48 pixels below the top of the face, to stay
                               // above the panel that starts at y 96.
                               if (cn) {
                                   ts.face = Face::Cjk;
                                   ts.px = 44;
                                   ts.embolden = 1.6;
                                   ts.letterSpacing = 10;
                                   text.drawCentred(c.cr(), "得分", ts, f.cx(), f.y + 48);
                               } else {
                                   ts.px = 42;
                                   ts.letterSpacing = 7;
                                   text.drawCentred(c.cr(), "SCORE", ts, f.cx(), f.y + 48);
                               }
                           }});
        }
        // The four glyph functions have the same signature, so a plain function pointer can carry
        // them.
        struct Btn {
            const char* name;
            void (*glyph)(cairo_t*, double, double, double);
        };
        // The list exists only for the duration of this loop, so the painters below must copy b.
        // Capturing it by reference would leave them pointing at a dead array.
        for (const Btn& b : {Btn{"main", glyphHome}, Btn{"replay", glyphReplay}, Btn{"lb", glyphTrophy},
                             Btn{"share", glyphShare}}) {
            for (bool p : {false, true}) {
                // The name joins the button's and the theme's words, for example
                // "c/score/score_lb_red_p.png" for the pressed trophy button of the red theme.
                out.push_back(
                    {pressedName("c/score/score_" + std::string(b.name) + "_" + t.word + ".png", p),
                     size::resultBtnW, size::resultBtnH, [face, b, p, t](Canvas& c) {
                         glyphButton(c, Box{11, 9, 128, 124}, face, 30, 9, p, 64, t.letter, b.glyph);
                     }});
            }
        }
    }
}

// One row of the menu table. The fields with default values come last, so a row may stop after
// icon and then gets the "BEST" captions and the clock. When bilingual is false only the Chinese
// strings are read, and en and enSub may stay empty.
struct Mode {
    std::string file;  // without language and ".png"
    bool bilingual;    // has _cn and _en variants
    std::string en, enSub, cn, cnSub;
    Rgb color;
    int icon;  // > 0: that many mini tiles; 0: clock (or `glyph`); < 0: that many stars
    // The caption over the number at the right.
    const char* capEn = "BEST";
    const char* capCn = "最佳";
    // With icon 0: 0 a clock, 1 a speaker, 2 arrows round a circle, 3 a book, 4 a chart.
    int glyph = 0;
};

// Paints one button from left to right in fixed columns: the icon centred at x 102, the two text
// lines from 172, the divider at 392 and the caption centred at 480. The body runs from 24 to 616,
// so 480 is three quarters of 640, the body plus a margin of 24 on both sides. Moving a column
// means checking its neighbours.
void drawModeButton(Canvas& c, const Mode& m, bool cn, bool pressed, const TextPainter& text) {
    cairo_t* cr = c.cr();
    BodyStyle st;
    st.face = faceOf(m.color);
    st.radius = 32;
    st.depth = 9;
    st.pressed = pressed;
    const Box f = drawBody(cr, Box{24, 7, 592, 140}, st);
    // Icon, title, second line and caption all take this colour, so they darken together when the
    // button is pressed.
    const Rgb on = pressed ? shade(kLight, 0.94) : kLight;

    // Icon on the left.
    const double ix = 102, iy = f.cy();
    // The sign of icon chooses the kind of picture and its size gives the count: 4 is four tiles,
    // 0 hands over to m.glyph, and -2 is two bright stars.
    if (m.icon > 0) {
        const int n = m.icon;
        const double gap = 4;
        // The row may be 112 pixels wide at most. Three tiles would get 34.7 pixels each and are
        // held at 30; four get (112 - 12) / 4 = 25 and five (112 - 16) / 5 = 19.2.
        const double side = std::min(30.0, (112 - (n - 1) * gap) / n);
        // Subtracts half the row's real width, so a row narrower than 112 stays centred on the
        // icon column. Three tiles take 98 pixels and start at 102 - 49 = 53; four or five fill
        // 112 and start at 46.
        const double x0 = ix - (n * side + (n - 1) * gap) / 2;
        for (int i = 0; i < n; ++i)
            miniTile(cr, Box{x0 + i * (side + gap), iy - side / 2, side, side * 1.08},
                     mix(on, st.face, 0.08));
    } else if (m.icon == 0) {
        setColor(cr, on);
        switch (m.glyph) {
            case 1:
                glyphSpeaker(cr, ix, iy, 70, true);
                break;
            case 2:
                glyphCycle(cr, ix, iy, 76);
                break;
            case 3:
                glyphBook(cr, ix, iy, 80);
                break;
            case 4:
                glyphChart(cr, ix, iy, 70);
                break;
            // The clock also catches glyph values without a case of their own, so a new number in
            // the table shows a clock until its case is added here.
            default:
                glyphClock(cr, ix, iy, 70);
                break;
        }
    } else {
        const int n = -m.icon;
        setColor(cr, on);
        // Three stars are painted whatever the level, and those from index n on are faint. With
        // icon -1, n is 1: the first star is solid and the other two are at 0.3.
        for (int i = 0; i < 3; ++i) {
            // The save and restore pair confines the faint colour, and whatever state the glyph
            // changes, to one star.
            cairo_save(cr);
            if (i >= n)
                setColor(cr, on, 0.3);
            // The stars stand at x 66, 102 and 138. The middle one is 12 pixels higher than its
            // neighbours, which makes a shallow arch.
            glyphStar(cr, ix - 36 + i * 36, iy + (i == 1 ? -8 : 4), 34);
            cairo_restore(cr);
        }
    }

    // The mode's name and a short line under it.
    TextStyle title, sub;
    title.color = sub.color = on;
    sub.alpha = 0.78;
    // Text starting at 172 with a limit of 200 ends by 372, which leaves 20 pixels before the
    // divider at 392.
    const double tx = 172, maxW = 200;
    // The two languages differ in face, size and line offsets, since the Chinese lines are larger
    // and need more distance: 48 pixels between their centres against 42 for the English ones.
    if (cn) {
        title.face = sub.face = Face::Cjk;
        title.px = 46;
        title.embolden = 1.6;
        sub.px = 24;
        sub.embolden = 0.6;
        text.drawLeft(cr, m.cn, title, tx, f.cy() - 18, maxW);
        text.drawLeft(cr, m.cnSub, sub, tx, f.cy() + 30, maxW);
    } else {
        title.px = 40;
        sub.px = 20;
        sub.letterSpacing = 3;
        text.drawLeft(cr, m.en, title, tx, f.cy() - 16, maxW);
        text.drawLeft(cr, m.enSub, sub, tx, f.cy() + 26, maxW);
    }

    // Right part: the best score is drawn by a label centred at three quarters of the
    // width, a little below the middle; a caption above it and a divider frame it.
    setColor(cr, kWhite, 0.22);
    // An inset of 22 at the top and 44 taken off the height leave equal space above and below,
    // whatever height drawBody returns for the face.
    cairo_rectangle(cr, 392, f.y + 22, 3, f.h - 44);
    cairo_fill(cr);
    // The caption says what the number under it means, so it comes from the table: "BEST" for
    // scores, "DUE", "WORDS" or "DAYS" for the learning pages.
    TextStyle cap;
    cap.color = on;
    cap.alpha = 0.8;
    if (cn) {
        cap.face = Face::Cjk;
        cap.px = 22;
        cap.embolden = 0.6;
        cap.letterSpacing = 6;
        text.drawCentred(cr, m.capCn, cap, 480, f.y + 26);
    } else {
        cap.px = 19;
        cap.letterSpacing = 5;
        text.drawCentred(cr, m.capEn, cap, 480, f.y + 26);
    }
}

void addMenu(std::vector<Picture>& out, const TextPainter& text) {
    // The wordmark, a stacked block of tiles with the tag line beside its short second
    // row, fills the picture: the menu centres it at the top of the sheet.
    for (bool cn : {false, true}) {
        const int h = cn ? size::titleCnH : size::titleEnH;
        out.push_back({cn ? "c/menu/menu_title_cn2.png" : "c/menu/menu_title_en.png", size::titleW, h,
                       [cn, &text](Canvas& c) {
                           cairo_t* cr = c.cr();
                           const char* rows[2] = {"QUOR", "BLE"};
                           // Indices into themes(), one for each letter of both rows in reading
                           // order: Q takes 9 (orange2), U 2 (blue), and the final E 12 (yellow2).
                           // The rows may not hold more than these seven letters, and reordering
                           // the themes recolours the wordmark.
                           const int colors[7] = {9, 2, 5, 0, 11, 1, 12};
                           const double side = 56, gap = 6, left = 14, top = 4;
                           // Runs on through both rows instead of starting again with each one, so
                           // B continues at the fifth colour.
                           int k = 0;
                           for (int r = 0; r < 2; ++r) {
                               const int n = static_cast<int>(std::string(rows[r]).size());
                               for (int i = 0; i < n; ++i, ++k) {
                                   const Theme& t = themes()[colors[k]];
                                   // Tiles are 62 pixels apart, and those with an odd index sit 2
                                   // pixels lower for an uneven look. The L of the second row,
                                   // with r 1 and i 1, lands at x 14 + 62 = 76 and y 4 + 62 + 2 =
                                   // 68.
                                   const Box b{left + i * (side + gap), top + r * (side + gap) + (i % 2) * 2,
                                               side, side};
                                   const Box f = miniTile(cr, b, faceOf(t.color, t.letter));
                                   TextStyle ts;
                                   ts.px = side * 0.62;
                                   ts.color = t.letter;
                                   // The string constructor with a count of 1 turns the single
                                   // character into the text that drawCentred takes. This works
                                   // because both rows are plain ASCII.
                                   text.drawCentred(cr, std::string(1, rows[r][i]), ts, f.cx(), f.cy() + 1);
                               }
                           }
                           // A two-line tag line beside the short second row.
                           const double tagX = left + 3 * (side + gap) + 6;
                           // The tag line starts at x 14 + 3 * 62 + 6 = 206, clear of the third
                           // tile, which ends at 194. Its lines are placed around the middle of
                           // the second row, 4 + 62 + 28 = 94, so both numbers follow if the tile
                           // size or the gap changes. The width limits below keep 6 pixels free at
                           // the right edge.
                           const double row2 = top + side + gap + side / 2;
                           TextStyle sub;
                           sub.color = kGreyA;
                           if (cn) {
                               sub.face = Face::Cjk;
                               sub.px = 24;
                               sub.embolden = 0.8;
                               sub.letterSpacing = 3;
                               text.drawLeft(cr, "单词", sub, tagX, row2 - 14, size::titleW - tagX - 6);
                               text.drawLeft(cr, "拼拼看", sub, tagX, row2 + 16, size::titleW - tagX - 6);
                           } else {
                               sub.px = 19;
                               sub.letterSpacing = 2;
                               text.drawLeft(cr, "SPELL", sub, tagX, row2 - 12, size::titleW - tagX - 6);
                               text.drawLeft(cr, "THE WORD", sub, tagX, row2 + 14, size::titleW - tagX - 6);
                           }
                       }});
    }

    // The table lives only as long as this call, so the painters below capture their Mode by
    // value. The colours are raw theme colours; drawModeButton passes them through faceOf.
    const std::vector<Mode> modes = {
        {"c/menu/menu_3l", true, "3 LETTERS", "CLASSIC", "三个字母", "经典模式", themeByWord("orange2").color,
         3},
        {"c/menu/menu_4l", true, "4 LETTERS", "CLASSIC", "四个字母", "经典模式", themeByWord("blue").color,
         4},
        {"c/menu/menu_5l", true, "5 LETTERS", "CLASSIC", "五个字母", "经典模式", themeByWord("purple").color,
         5},
        {"c/menu/menu_timed_90", true, "90 SECONDS", "AGAINST THE CLOCK", "90秒", "限时模式",
         themeByWord("cyan").color, 0},
        {"c/menu/menu_timed_180", true, "180 SECONDS", "AGAINST THE CLOCK", "180秒", "限时模式",
         themeByWord("rose").color, 0},
        {"c/menu/menu_test_easy", false, "", "", "初级测试", "看中文 拼单词", themeByWord("green").color, -1},
        {"c/menu/menu_test_medium", false, "", "", "中级测试", "看中文 拼单词", themeByWord("orange").color,
         -2},
        {"c/menu/menu_test_hard", false, "", "", "高级测试", "看中文 拼单词", themeByWord("red").color, -3},
        {"c/menu/menu_dictation", true, "LISTEN", "HEAR IT, SPELL IT", "听写", "听发音 拼单词",
         themeByWord("darkblue").color, 0, "BEST", "最佳", 1},
        {"c/menu/menu_review", true, "REVIEW", "WORDS DUE TODAY", "复习", "今天该复习的词",
         themeByWord("lightblue").color, 0, "DUE", "待复习", 2},
        {"c/menu/menu_book", true, "WORD BOOK", "WORDS YOU MISSED", "单词本", "拼错过的单词",
         themeByWord("brown").color, 0, "WORDS", "单词", 3},
        {"c/menu/menu_progress", true, "PROGRESS", "SCORES AND DAYS", "进度", "成绩与连续天数",
         themeByWord("lightpurple").color, 0, "DAYS", "连续天", 4},
    };
    for (const Mode& m : modes) {
        for (bool p : {false, true}) {
            // A bilingual mode gives four pictures, two languages in two states. The others give
            // two, without a language suffix, and are drawn with cn true because only their
            // Chinese strings are filled in.
            if (m.bilingual) {
                out.push_back({pressedName(m.file + "_cn.png", p), size::modeW, size::modeH,
                               [m, p, &text](Canvas& c) { drawModeButton(c, m, true, p, text); }});
                out.push_back({pressedName(m.file + "_en.png", p), size::modeW, size::modeH,
                               [m, p, &text](Canvas& c) { drawModeButton(c, m, false, p, text); }});
            } else {
                out.push_back({pressedName(m.file + ".png", p), size::modeW, size::modeH,
                               [m, p, &text](Canvas& c) { drawModeButton(c, m, true, p, text); }});
            }
        }
    }

    // One row per picture: a switch that can be turned off has two rows with the same glyph, and
    // off chooses the grey look. The painters copy the row, since the array ends with this
    // function.
    struct Setting {
        const char* file;
        Rgb color;
        int glyph;  // 0 note, 1 speaker, 2 star, 3 share, 4 trophy
        bool off;
    };
    const Setting settings[] = {
        {"c/menu/menu_btn_bgm_on.png", themeByWord("lightpurple").color, 0, false},
        {"c/menu/menu_btn_bgm_off.png", kOff, 0, true},
        {"c/menu/menu_btn_effect_on.png", themeByWord("blue").color, 1, false},
        {"c/menu/menu_btn_effect_off.png", kOff, 1, true},
        {"c/menu/menu_btn_rate.png", themeByWord("yellow2").color, 2, false},
        {"c/menu/menu_btn_share.png", themeByWord("cyan").color, 3, false},
        {"c/menu/menu_btn_lb.png", themeByWord("orange").color, 4, false},
    };
    for (const Setting& s : settings) {
        for (bool p : {false, true}) {
            out.push_back({pressedName(s.file, p), size::settingW, size::settingH, [s, p](Canvas& c) {
                               cairo_t* cr = c.cr();
                               BodyStyle st;
                               // The grey of a switched-off button is taken as it is. Passing it
                               // through faceOf could darken it and make it look more active than
                               // it should.
                               st.face = s.off ? kOff : faceOf(s.color);
                               st.radius = 26;
                               st.depth = 7;
                               st.pressed = p;
                               const Box f = drawBody(cr, Box{10, 7, 100, 86}, st);
                               const Rgb g = p ? shade(kWhite, 0.94) : kWhite;
                               setColor(cr, g, s.off ? 0.85 : 1);
                               const double gs = 50;
                               switch (s.glyph) {
                                   case 0:
                                       glyphNote(cr, f.cx(), f.cy(), gs);
                                       break;
                                   case 1:
                                       // The last argument follows the state, so the speaker is
                                       // drawn differently when its sound is off.
                                       glyphSpeaker(cr, f.cx(), f.cy(), gs, !s.off);
                                       break;
                                   case 2:
                                       glyphStar(cr, f.cx(), f.cy(), gs);
                                       break;
                                   case 3:
                                       glyphShare(cr, f.cx(), f.cy(), gs);
                                       break;
                                   default:
                                       glyphTrophy(cr, f.cx(), f.cy(), gs);
                                       break;
                               }
                               if (s.off) {
                                   // The bar is cut out of the glyph with the face colour
                                   // so it reads as crossing over it.
                                   setColor(cr, p ? shade(kOff, 0.88) : kOff);
                                   // Two strokes make the bar: 12 pixels in the face colour, then
                                   // 6 in the glyph colour on top, which leaves a gap of 3 pixels
                                   // on each side. The order matters, as the wide stroke would
                                   // wipe out the narrow one. The cutting colour has to equal the
                                   // face as painted, pressed shade included, or the gap shows up
                                   // as a stripe.
                                   glyphSlash(cr, f.cx(), f.cy(), gs * 1.1, 12);
                                   // Set again without the 0.85 alpha of the glyph, so the bar is
                                   // the strongest mark on the button.
                                   setColor(cr, g);
                                   glyphSlash(cr, f.cx(), f.cy(), gs * 1.1, 6);
                               }
                           }});
        }
    }
}

// The shine that sweeps over a tile: a soft diagonal band, clipped to the tile's body.
void drawShine(cairo_t* cr, double ox, double oy, double t) {
    // Draws one overlay with its top left corner at (ox, oy). With t at 0 only the faint sheen
    // appears; between 0 and 1 the moving band is added over it. The save and restore pair matters
    // when frames are drawn side by side: a clip can only shrink and a translation adds up, so
    // without it the second frame would be cut away.
    cairo_save(cr);
    // Comes before the path and the patterns, so the tile box and both gradients can be written in
    // tile coordinates for every position on the sheet.
    cairo_translate(cr, ox, oy);
    roundedRect(cr, Box{3, 3, 112, 112}, 20);
    cairo_clip(cr);
    // A resting sheen, so the overlay never disappears abruptly at the end of a flash.
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 0, size::tile, size::tile);
    // The sheen is strongest in the top left corner, at 0.10, and is gone at 45 percent of the
    // diagonal. Beyond the last stop the gradient stays transparent.
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.10);
    cairo_pattern_add_color_stop_rgba(sheen, 0.45, 1, 1, 1, 0.0);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    // Cairo holds its own reference to the current source, so the local one can be dropped as soon
    // as the pattern is set and painted.
    cairo_pattern_destroy(sheen);
    if (t > 0) {
        // t from 0 to 1 moves the band's centre along the diagonal, off one corner to
        // beyond the opposite one.
        const double d = -40 + t * (2 * size::tile + 80);
        // The centre d is measured as x + y. It starts 40 before the first corner and ends 40 past
        // the last one; at t 0.5 it equals size::tile, the middle of the diagonal.
        cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, size::tile, size::tile);
        const double span = 2.0 * size::tile;  // the pattern's length along x + y
        // Turns a distance along x + y into a gradient offset between 0 and 1. Without the clamp,
        // stops of a band that is partly outside the tile would fall beyond that range.
        auto at = [&](double v) { return std::clamp(v / span, 0.0, 1.0); };
        // The strength rises from 0 to 0.85 at t 0.5 and falls back to 0, so the band fades in and
        // out instead of popping up at the corners. At t 1/7 it is about 0.37.
        const double peak = 0.85 * std::sin(M_PI * std::clamp(t, 0.0, 1.0));
        // Four stops shape the band: full strength within 10 of the centre and a fade to nothing
        // at 46. They must be added in rising order, because stops clamped to the same offset take
        // effect in the order they were added.
        cairo_pattern_add_color_stop_rgba(band, at(d - 46), 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(band, at(d - 10), 1, 1, 0.96, peak);
        cairo_pattern_add_color_stop_rgba(band, at(d + 10), 1, 1, 0.96, peak);
        cairo_pattern_add_color_stop_rgba(band, at(d + 46), 1, 1, 1, 0);
        cairo_set_source(cr, band);
        cairo_paint(cr);
        cairo_pattern_destroy(band);
    }
    cairo_restore(cr);
}

// The learning pages' small round buttons (say the word, remove it, add it to the word book)
// and the undo button of the word book page.
void addLearning(std::vector<Picture>& out, const TextPainter& text) {
    // The glyph is a plain function pointer, which a lambda converts to only if it captures
    // nothing. The speaker is wrapped in such a lambda to fix its fifth argument at true.
    struct Small {
        const char* file;
        Rgb face;
        void (*glyph)(cairo_t*, double, double, double);
    };
    const Small smalls[] = {
        {"c/learn/learn_speaker.png", faceOf(themeByWord("darkblue").color),
         [](cairo_t* cr, double x, double y, double s) { glyphSpeaker(cr, x, y, s, true); }},
        {"c/learn/learn_remove.png", kInk, glyphDelete},
        {"c/learn/learn_add.png", faceOf(themeByWord("brown").color),
         [](cairo_t* cr, double x, double y, double s) {
             // Draws a plus sign in the colour glyphButton has already set. At size 42 each arm
             // reaches 15.12 pixels from the centre, the line is 6.72 wide, and the round caps add
             // half of that width at every end.
             cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
             cairo_set_line_width(cr, 0.16 * s);
             cairo_move_to(cr, x - 0.36 * s, y);
             cairo_line_to(cr, x + 0.36 * s, y);
             cairo_move_to(cr, x, y - 0.36 * s);
             cairo_line_to(cr, x, y + 0.36 * s);
             cairo_stroke(cr);
         }},
    };
    // The table is local, so each painter takes a copy of its row. The path and the glyph inside
    // it point to literals and functions, which outlive the call.
    for (const Small& b : smalls)
        for (bool p : {false, true})
            out.push_back({pressedName(b.file, p), 84, 84, [b, p](Canvas& c) {
                               glyphButton(c, Box{4, 3, 76, 76}, b.face, 22, 6, p, 42, kWhite, b.glyph);
                           }});
    for (bool cn : {true, false})
        for (bool p : {false, true})
            out.push_back({pressedName(cn ? "c/learn/learn_undo_cn.png" : "c/learn/learn_undo_en.png", p),
                           180, 76, [cn, p, &text](Canvas& c) {
                               BodyStyle st;
                               st.face = faceOf(themeByWord("darkblue").color);
                               st.radius = 30;
                               st.depth = 6;
                               st.pressed = p;
                               const Box f = drawBody(c.cr(), Box{4, 3, 172, 70}, st);
                               TextStyle ts;
                               // The undo button draws words instead of a glyph, so it repeats by
                               // hand the pressed shade of 0.94 that glyphButton applies.
                               ts.color = p ? shade(kWhite, 0.94) : kWhite;
                               if (cn) {
                                   ts.face = Face::Cjk;
                                   ts.px = 32;
                                   ts.embolden = 1.2;
                                   ts.letterSpacing = 4;
                                   text.drawCentred(c.cr(), "撤销", ts, f.cx(), f.cy());
                               } else {
                                   ts.px = 30;
                                   ts.letterSpacing = 4;
                                   text.drawCentred(c.cr(), "UNDO", ts, f.cx(), f.cy());
                               }
                           }});
}

void addEffects(std::vector<Picture>& out) {
    out.push_back(
        {"c/effect/effect_layer.png", size::tile, size::tile, [](Canvas& c) { drawShine(c.cr(), 0, 0, 0); }});
    // The frame list is a static of flashFrames(), so the painter may keep a reference to it after
    // this function has returned.
    const auto& frames = flashFrames();
    // The sheet ends one clear pixel after the last frame. With seven frames that makes the width
    // 7 * (size::tile + 2) and the height size::tile + 2.
    const int w = frames.back().x + frames.back().w + 1;
    const int h = frames.back().h + 2;
    out.push_back({"c/effect/flash.png", w, h, [&frames](Canvas& c) {
                       const int n = static_cast<int>(frames.size());
                       for (int i = 0; i < n; ++i) {
                           // The last frame is the resting overlay: a flash ends where
                           // the tile started.
                           const double t = (i == n - 1) ? 0 : (i + 1.0) / n;
                           // The frames run from t 1/7 to 6/7 and then to 0. Skipping t 0 at the
                           // start avoids a first frame equal to the resting overlay the tile
                           // already shows. The positions come from the same list that
                           // flashSheetXml writes out, so picture and description agree.
                           drawShine(c.cr(), frames[i].x, frames[i].y, t);
                       }
                   }});
}

// The app's icon: one orange tile with a "Q", designed on 256 pixels and drawn at the
// canvas's size.

void addFrontAndWidgets(std::vector<Picture>& out, const TextPainter& text) {
    out.push_back({"c/splash/splash_icon_1.png", 256, 256, [&text](Canvas& c) { drawAppIcon(c, text); }});
    // The desktop's application icon at the sizes of the icon theme, each drawn at its own
    // size (no scaled bitmaps).
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        // The painter does not need the loop's size, because drawAppIcon reads the width of the
        // canvas it is given.
        out.push_back({"icons/hicolor/" + dir + "/apps/org.quorble.Quorble.png", size, size,
                       [&text](Canvas& c) { drawAppIcon(c, text); }});
    }
    out.push_back({"b/level_page/page_dot_gray.png", 24, 24, [](Canvas& c) {
                       setColor(c.cr(), rgb(196, 191, 180));
                       cairo_arc(c.cr(), 12, 12, 7, 0, 2 * M_PI);
                       cairo_fill(c.cr());
                   }});
    // Both dots have the same picture size and the same centre at (12, 12), so exchanging one for
    // the other does not shift the row. The selected dot is larger, 9.5 against 7, and has a light
    // core.
    out.push_back({"b/level_page/page_dot_selected.png", 24, 24, [](Canvas& c) {
                       setColor(c.cr(), faceOf(themeByWord("orange2").color));
                       cairo_arc(c.cr(), 12, 12, 9.5, 0, 2 * M_PI);
                       cairo_fill(c.cr());
                       setColor(c.cr(), kWhite, 0.9);
                       cairo_arc(c.cr(), 12, 12, 3.5, 0, 2 * M_PI);
                       cairo_fill(c.cr());
                   }});
    out.push_back({"progress_indicator/progress_indicator.png", 64, 64, [](Canvas& c) {
                       // Twelve dots, fading round the ring: turned by the widget, it reads
                       // as a spinning trail.
                       for (int i = 0; i < 12; ++i) {
                           // The ring starts at the top and goes clockwise in steps of 30 degrees,
                           // as y grows downwards: i 3 gives angle 0 and a dot at (56, 32).
                           const double a = -M_PI / 2 + i * M_PI / 6;
                           // Drives both opacity and radius, from 1/12 to 1. The first dot has
                           // alpha 0.22 and radius 2.82, the last alpha 1 and radius 5.2. The ring
                           // thus reaches 24 + 5.2 = 29.2 from the centre and fits into the half
                           // width of 32.
                           const double k = (i + 1) / 12.0;
                           setColor(c.cr(), rgb(131, 131, 131), 0.15 + 0.85 * k);
                           // An arc is joined by a line to the current point if there is one, so
                           // each dot starts from an empty path.
                           cairo_new_path(c.cr());
                           cairo_arc(c.cr(), 32 + 24 * std::cos(a), 32 + 24 * std::sin(a), 2.6 + 2.6 * k, 0,
                                     2 * M_PI);
                           cairo_fill(c.cr());
                       }
                   }});
}

}  // namespace

// Works in a fixed space of 256 units and scales it to the canvas, so a 16 pixel icon is drawn
// with factor 0.0625. Only the width is read, which means the canvas should be square. The scale
// is undone at the end, leaving the caller's context as it was.
void drawAppIcon(Canvas& c, const TextPainter& text) {
    cairo_save(c.cr());
    const double k = c.width() / 256.0;
    cairo_scale(c.cr(), k, k);
    const Theme& t = themeByWord("orange2");
    BodyStyle st;
    // Fitted to kLight, which is the same colour as the letter of orange2 used for the "Q".
    st.face = faceOf(t.color);
    st.radius = 56;
    st.depth = 14;
    const Box f = drawBody(c.cr(), Box{16, 14, 224, 228}, st);
    TextStyle ts;
    ts.px = 150;
    ts.color = t.letter;
    text.drawCentred(c.cr(), "Q", ts, f.cx(), f.cy() + 4);
    cairo_restore(c.cr());
}

// The list is built on the first call and then shared, so references to its entries stay valid.
// Its order is part of the contract: themeByWord falls back to index 9, and the wordmark in
// addMenu picks its colours by index up to 12. New themes belong at the end.
const std::vector<Theme>& themes() {
    // Each row holds the word, the tileWord used in tile file names, the body colour before faceOf
    // darkens it, and the letter colour. Green alone has a lighter letter, which is why the
    // drawing code passes t.letter along instead of assuming kLight.
    static const std::vector<Theme> t = {
        {"purple", "purple3", rgb(146, 52, 251), rgb(232, 228, 216)},
        {"cyan", "cyan3", rgb(46, 207, 176), rgb(232, 228, 216)},
        {"blue", "blue", rgb(75, 184, 255), rgb(232, 228, 216)},
        {"brown", "brown", rgb(196, 123, 42), rgb(232, 228, 216)},
        {"darkblue", "darkblue", rgb(90, 61, 232), rgb(232, 228, 216)},
        {"green", "green", rgb(191, 225, 42), rgb(240, 237, 230)},
        {"lightblue", "lightblue", rgb(39, 211, 230), rgb(232, 228, 216)},
        {"lightpurple", "lightpurple", rgb(171, 90, 255), rgb(232, 228, 216)},
        {"orange", "orange", rgb(255, 133, 0), rgb(232, 228, 216)},
        {"orange2", "orange2", rgb(255, 84, 60), rgb(232, 228, 216)},
        {"red", "red", rgb(255, 55, 78), rgb(232, 228, 216)},
        {"rose", "rose", rgb(239, 45, 173), rgb(232, 228, 216)},
        {"yellow2", "yellow2", rgb(255, 198, 0), rgb(232, 228, 216)},
    };
    return t;
}

// Collects the descriptions without painting anything; each picture carries a function that paints
// it later. Many of these refer to the given text painter, so it must stay alive until the last
// picture has been painted.
std::vector<Picture> allPictures(const TextPainter& text) {
    std::vector<Picture> out;
    addTiles(out);
    addGameControls(out);
    addResultPictures(out, text);
    addMenu(out, text);
    addLearning(out, text);
    addEffects(out);
    addFrontAndWidgets(out, text);
    return out;
}

const std::vector<SheetFrame>& flashFrames() {
    // The lambda is called on the spot and fills the list once. Frames start at x 1 and repeat
    // every size::tile + 2 pixels, so neighbours are two clear pixels apart, and their names run
    // from effect_flash_1.png to effect_flash_7.png.
    static const std::vector<SheetFrame> f = [] {
        std::vector<SheetFrame> v;
        // One pixel of clear space around every frame keeps filtering from bleeding the
        // neighbour in when the frame is scaled.
        for (int i = 0; i < 7; ++i)
            v.push_back({"effect_flash_" + std::to_string(i + 1) + ".png", 1 + i * (size::tile + 2), 1,
                         size::tile, size::tile});
        return v;
    }();
    return f;
}

// Describes the sheet that addEffects paints, one frame element per entry of flashFrames(). The
// path is inserted as it stands, so it must not contain characters that XML reserves, such as a
// quote or an ampersand.
std::string flashSheetXml(const std::string& texturePath) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<spritesheet texture=\"" + texturePath + "\">\n";
    for (const SheetFrame& f : flashFrames()) {
        // Large enough for these lines: the fixed text and an 18 character name take 57
        // characters, and four integers of full length add at most 44. A much longer frame name
        // would be cut by snprintf and lose the end of its element.
        char line[160];
        std::snprintf(line, sizeof line, "  <frame name=\"%s\" x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\"/>\n",
                      f.name.c_str(), f.x, f.y, f.w, f.h);
        s += line;
    }
    s += "</spritesheet>\n";
    return s;
}

}  // namespace artgen
