// The layout scale of the pages: design sizes, font sizes and gaps are multiplied by it.
// A 640-point-wide view gives 1; wider views grow at 72 % of the width's growth.
#pragma once

// s = 1 + 0.72 x (width / 640 - 1), computed in double precision and kept as a float.
float spellLayoutScale(float visibleWidth);
// The same for the director's visible width.
float spellLayoutScale();
