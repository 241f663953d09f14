/*
 * Turns tagged text into a flat list of styled runs in one left-to-right pass. Parser collects
 * plain characters in pending_ and keeps the open colour, size and bold tags in style_; a tag that
 * changes the style flushes the collected text first, so those characters keep the style they were
 * read under. Tag returns false for whatever it does not accept, and Run then keeps the '<' as
 * text. Plain goes through the same parse, so it removes exactly the tags that Parse consumes.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace engine {
namespace {

constexpr float MAX_TAG_SIZE = 1000.0f;  // beyond this a size tag is a typo, not a style
constexpr int MAX_SPRITE_INDEX = 9999;

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr NamedColor NAMED_COLORS[] = {
    {"black", {0.0f, 0.0f, 0.0f, 1.0f}},  {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},    {"green", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},   {"yellow", {1.0f, 0.92f, 0.016f, 1.0f}},
    {"orange", {1.0f, 0.5f, 0.0f, 1.0f}}, {"purple", {0.63f, 0.13f, 0.94f, 1.0f}},
    {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},   {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
    {"grey", {0.5f, 0.5f, 0.5f, 1.0f}},   {"gray", {0.5f, 0.5f, 0.5f, 1.0f}},
};

// Maps ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ToLower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// The number must fill the whole view: "40" parses, while "40px" stops early and is rejected. The
// limit applies to the number as written, so a percentage may go up to 1000 too.
std::optional<float> ParseNumber(std::string_view v) {
    if (v.empty()) return std::nullopt;
    float out = 0.0f;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc{} || end != v.data() + v.size()) return std::nullopt;
    if (!(out > 0.0f) || out > MAX_TAG_SIZE) return std::nullopt;  // also rejects NaN
    return out;
}

std::optional<int> ParseIndex(std::string_view v) {
    if (v.empty()) return std::nullopt;
    int out = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc{} || end != v.data() + v.size() || out < 0 || out > MAX_SPRITE_INDEX)
        return std::nullopt;
    return out;
}

struct Style {
    std::vector<Color> colors;
    std::vector<TextSize> sizes;
    // A depth rather than a flag, so in <b><b>x</b>y</b> the y is still bold.
    int bold = 0;
};

class Parser {
public:
    std::vector<TextRun> Run(std::string_view s) {
        std::size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '<') {
                // The tag ends at the first '>', quoted or not, so a value cannot contain that
                // character.
                const std::size_t close = s.find('>', i + 1);
                if (close != std::string_view::npos && Tag(s.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // Not a tag we know: the '<' is text, and scanning resumes right after it, so a real tag
            // following a stray '<' is still found and every step makes progress.
            pending_.push_back(s[i]);
            ++i;
        }
        Flush();
        return std::move(runs_);
    }

private:
    // Applies one tag (the text between '<' and '>'); false when it is not one we understand.
    bool Tag(std::string_view inner) {
        const std::size_t eq = inner.find('=');
        const std::string name = ToLower(inner.substr(0, eq));
        if (eq == std::string_view::npos) {
            if (name == "b") return Change([&] { ++style_.bold; });
            // Stopping at 0 matters: a stray </b> that took the depth to -1 would leave the next
            // <b> at 0, not bold.
            if (name == "/b") return Change([&] { style_.bold = std::max(0, style_.bold - 1); });
            if (name == "/color") return Change([&] { PopBack(style_.colors); });
            if (name == "/size") return Change([&] { PopBack(style_.sizes); });
            return false;
        }
        const std::string_view value = Unquote(inner.substr(eq + 1));
        if (name == "color") {
            const auto color = RichText::ParseColor(value);
            return color && Change([&] { style_.colors.push_back(*color); });
        }
        if (name == "size") {
            const bool percent = !value.empty() && value.back() == '%';
            const auto number = ParseNumber(percent ? value.substr(0, value.size() - 1) : value);
            // Nest runs while the enclosing size is still on top of the stack, and the resolved
            // size is what gets pushed, so </size> only has to pop one entry.
            return number && Change([&] { style_.sizes.push_back(Nest({*number, percent})); });
        }
        if (name == "sprite") {
            const auto index = ParseIndex(value);
            if (!index) return false;
            // Text read before the sprite must enter runs_ first to keep the order. The sprite run
            // also carries the current colour, size and bold.
            Flush();
            TextRun run = Current();
            run.sprite = *index;
            runs_.push_back(std::move(run));
            return true;
        }
        return false;
    }

    TextSize Nest(TextSize size) const {
        if (!size.percent || style_.sizes.empty()) return size;
        const TextSize outer = style_.sizes.back();
        // The result keeps the outer unit: 50% inside <size=40> becomes an absolute 20, and 50%
        // inside <size=120%> becomes 60% of the text's own size.
        return {outer.value * size.value / 100.0f, outer.percent};
    }

    // Flushing before apply is what ties pending_ to the old style. It returns true so that Tag
    // can report the tag as consumed in the same expression.
    template <class F>
    bool Change(F apply) {
        Flush();
        apply();
        return true;
    }

    template <class T>
    static void PopBack(std::vector<T>& stack) {
        if (!stack.empty()) stack.pop_back();
    }

    TextRun Current() const {
        TextRun run;
        if (!style_.colors.empty()) run.color = style_.colors.back();
        if (!style_.sizes.empty()) run.size = style_.sizes.back();
        run.bold = style_.bold > 0;
        return run;
    }

    void Flush() {
        if (pending_.empty()) return;
        TextRun run = Current();
        // Tags that change nothing (<b></b>, a colour set twice) should not split the text.
        if (!runs_.empty()) {
            TextRun& last = runs_.back();
            // A sprite run is never extended, which keeps its text empty; text after a sprite
            // starts a new run even in the same style.
            if (last.sprite < 0 && last.color == run.color && last.size == run.size &&
                last.bold == run.bold) {
                last.text += pending_;
                pending_.clear();
                return;
            }
        }
        run.text = std::move(pending_);
        // A moved-from string has an unspecified value, so it is cleared before more characters
        // are added.
        pending_.clear();
        runs_.push_back(std::move(run));
    }

    std::vector<TextRun> runs_;
    std::string pending_;
    Style style_;
};

}  // namespace

float TextRun::SizeFor(float baseSize) const {
    if (!size) return baseSize;
    // With a base of 40, a 120% size gives 48, while an absolute 30 stays 30.
    return size->percent ? baseSize * size->value / 100.0f : size->value;
}

std::vector<TextRun> RichText::Parse(std::string_view text) {
    return Parser().Run(text);
}

std::string RichText::Plain(std::string_view text) {
    std::string out;
    for (const TextRun& run : Parse(text)) out += run.text;
    return out;
}

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (value.empty()) return std::nullopt;
    if (value.front() != '#') {
        const std::string name = ToLower(value);
        for (const auto& named : NAMED_COLORS) {
            if (named.name == name) return named.color;
        }
        return std::nullopt;
    }
    const std::string_view hex = value.substr(1);
    std::vector<int> digits;
    for (char c : hex) {
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        digits.push_back(d);
    }
    // Alpha starts at 1, so the three- and six-digit forms come out opaque.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (digits.size() == 3 || digits.size() == 4) {
        // One digit stands for itself doubled, and times 17 does that: 8 gives 136, the same as
        // "88" (8 * 16 + 8), and f gives 255.
        for (std::size_t i = 0; i < digits.size(); ++i)
            channels[i] = static_cast<float>(digits[i] * 17) / 255.0f;
    } else if (digits.size() == 6 || digits.size() == 8) {
        for (std::size_t i = 0; i < digits.size() / 2; ++i) {
            channels[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
        }
    } else {
        return std::nullopt;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace engine
