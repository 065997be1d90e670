#pragma once
// The markup labels may carry: <b>bold</b> and <color=NAME>coloured</color>,
// NAME a colour word (white, black, red, green, blue, yellow, orange, purple,
// grey) or #RRGGBB / #RRGGBBAA. Tags may nest; anything else is text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct RichRun {
    std::string text;
    bool bold = false;
    Color color;
};

// The text cut into runs of one style; `base` is the colour outside any <color> tag.
std::vector<RichRun> ParseRichText(std::string_view text, Color base, bool baseBold = false);
// The text without its tags.
std::string StripRichText(std::string_view text);

}  // namespace engine::ui
