/*
 * Splits marked-up label text into runs of one style. The parser scans the text once, collecting
 * characters in a pending buffer and keeping the current style as a bold depth and a stack of
 * colours; an accepted tag first flushes the buffer, then changes the style. Stripping reuses the
 * parser, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <optional>

namespace engine::ui {
namespace {

std::optional<Color> NamedColor(std::string_view name) {
    struct Named {
        const char* name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.647f, 0, 1}},   {"purple", {0.5f, 0, 0.5f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Named& n : kNames)
        if (name == n.name) return n.color;
    // With the leading '#', seven characters give RGB and nine give RGBA; alpha stays 1 when
    // absent. "#FF8000" becomes 1, 128/255 and 0.
    if (name.size() != 7 && name.size() != 9) return std::nullopt;
    if (name[0] != '#') return std::nullopt;
    float channel[4] = {1, 1, 1, 1};
    auto hex = [](char ch) {
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
        return ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
    };
    for (std::size_t c = 0; c < (name.size() - 1) / 2; ++c) {
        int high = hex(name[1 + 2 * c]), low = hex(name[2 + 2 * c]);
        if (high < 0 || low < 0) return std::nullopt;
        channel[c] = float(high * 16 + low) / 255.0f;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

}  // namespace

std::vector<RichRun> ParseRichText(std::string_view text, Color base, bool baseBold) {
    std::vector<RichRun> runs;
    // The base colour stays at the bottom, since a closing tag pops only what lies above it, so
    // back() is always valid.
    std::vector<Color> colors{base};
    // A depth rather than a flag, so nested bold tags close one at a time; a closing tag that
    // would go below the starting level is kept as text.
    int bold = baseBold ? 1 : 0;
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        // Neighbouring runs of equal style are joined, so an empty pair of bold tags between two
        // letters still leaves a single run.
        if (!runs.empty() && runs.back().bold == (bold > 0) && runs.back().color == colors.back())
            runs.back().text += pending;
        else
            runs.push_back({pending, bold > 0, colors.back()});
        pending.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b" && bold > (baseBold ? 1 : 0)) {
                    flush();
                    --bold;
                } else if (tag.substr(0, 6) == "color=") {
                    std::optional<Color> c = NamedColor(tag.substr(6));
                    if (c) {
                        flush();
                        colors.push_back(*c);
                    } else {
                        known = false;
                    }
                } else if (tag == "/color" && colors.size() > 1) {
                    flush();
                    colors.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown or unclosed tag gives up only its '<' here; scanning resumes at the next
        // character, so a real tag further on is still found.
        pending += text[i++];
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const RichRun& run : ParseRichText(text, Color::white())) out += run.text;
    return out;
}

}  // namespace engine::ui
