/*
 * Turns text into the form used for analytics names and values in one pass. Normalise takes a
 * character at a time through Decode, Replace and Encode, and stops before the first one that
 * would exceed the limit. Decode always moves on by at least one byte, so the loop ends on any
 * input.
 */
#include "game/analytics/AnalyticsText.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>

namespace analytics_text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Case mapping of the whole of Unicode (not only ASCII), independent of the process locale.
locale_t UnicodeLocale() {
    // Created once and kept for the life of the process. If the locale cannot be created,
    // LowerCase leaves letters outside ASCII as they are.
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

char32_t LowerCase(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    locale_t locale = UnicodeLocale();
    if (locale == static_cast<locale_t>(0) || c > 0x10FFFF) return c;
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
}

// Reads one character at text[i], moving i past it; malformed bytes read as U+FFFD.
char32_t Decode(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) return text[i++];
    // The lead byte gives the number of bytes to follow; -1 marks a stray continuation byte or a
    // lead that no valid character has.
    int extra = lead >= 0xF5 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0 || i + extra >= text.size()) {
        ++i;
        return kReplacement;
    }
    // The mask keeps the lead's payload bits: for C3 89 it is 0x1F, giving 3, and 3 * 64 + 9 is
    // U+00C9.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Rejects overlong forms and surrogates. Only one byte is skipped then, so E0 80 80 becomes
    // three U+FFFD.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    bool valid = c >= kSmallest[extra] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    i += valid ? extra + 1 : 1;
    return valid ? c : kReplacement;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t Replace(char32_t c, bool keepDots) {
    if (c == ' ' || c == '(' || c == ')' || (c == '.' && !keepDots)) return '_';
    return LowerCase(c);
}

}  // namespace

std::string Normalise(std::string_view input, bool keepDots, std::size_t limit) {
    std::string out;
    out.reserve(std::min(input.size(), limit * 4));
    std::size_t units = 0;
    for (std::size_t i = 0; i < input.size();) {
        char32_t c = Replace(Decode(input, i), keepDots);
        // A character above U+FFFF takes two units: with 23 of 24 used it is left out whole.
        std::size_t width = c >= 0x10000 ? 2 : 1;
        if (units + width > limit) break;
        units += width;
        Encode(c, out);
    }
    return out;
}

}  // namespace analytics_text
