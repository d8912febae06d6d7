/*
 * Lays out a sequence of character codes in a FIGlet font the way figlet does. Render passes each
 * code to a Renderer, which keeps the current output line as one string per font row. Add decides
 * where words break; AddGlyph asks SmushAmount how far the next glyph may slide into the line,
 * merges the overlapping columns through Smush, and records the code. PutRow justifies each
 * finished row and appends it to the output. SplitLine lays out the recorded codes again to break
 * a line at its last run of spaces, and Finish must be called last to flush a partly filled line.
 */
#include "bigtext/layout.h"

#include <algorithm>
#include <cstring>

namespace qv::bigtext {

namespace {

// Wider output than this is laid out as this wide.
constexpr int kMostColumns = 1 << 20;

// Rows are read past their end as NUL, as C strings would be.
char At(const std::string& text, int index) {
    // A negative index also reads as NUL, which the edge searches in SmushAmount rely on to stop.
    return index >= 0 && index < static_cast<int>(text.size()) ? text[index] : '\0';
}

// Cuts a row at a NUL that smushing wrote into it.
void CutAtNul(std::string& text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
}

bool In(const char* set, char c) {
    return std::strchr(set, c) != nullptr;
}

bool IsAsciiSpace(Code c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Every glyph has at least one row because the font's height is at least 1.
int Width(const Glyph& glyph) {
    return static_cast<int>(glyph.rows[0].size());
}

class Renderer {
public:
    // With width 80, a line holds at most 79 columns (lineLimit_) and 420 codes (codeLimit_).
    Renderer(const Font& font, const Layout& layout)
        : font_(font),
          height_(font.Height()),
          hardBlank_(font.HardBlank()),
          width_(std::clamp(layout.width, 1, kMostColumns)),
          lineLimit_(width_ - 1),
          codeLimit_(width_ * 4 + 100),
          line_(static_cast<std::size_t>(font.Height())) {
        // Rules keeps the six rule bits, so rules 15 gives mode 143. Smushing ORs the font's own
        // bits into kSmushing, so a font whose layout has no rule bits ends up with universal
        // overlapping.
        switch (layout.spacing) {
            case Spacing::FontDefault:
                mode_ = font.Layout();
                break;
            case Spacing::FullWidth:
                mode_ = 0;
                break;
            case Spacing::Kerning:
                mode_ = kKerning;
                break;
            case Spacing::Smushing:
                mode_ = kSmushing | font.Layout();
                break;
            case Spacing::Overlapping:
                mode_ = kSmushing;
                break;
            case Spacing::Rules:
                mode_ = kSmushing | (layout.rules & 63);
                break;
        }
        rightToLeft_ = layout.direction == Direction::FontDefault
                           ? font.RightToLeft()
                           : layout.direction == Direction::RightToLeft;
        switch (layout.justify) {
            case Justify::Default:
                // justify_ is 0 for left, 1 for centred and 2 for right; right-to-left text is
                // right-justified by default.
                justify_ = rightToLeft_ ? 2 : 0;
                break;
            case Justify::Left:
                justify_ = 0;
                break;
            case Justify::Center:
                justify_ = 1;
                break;
            case Justify::Right:
                justify_ = 2;
                break;
        }
    }

    // Word breaking as the reference does it: `breakMode` is -1 after a
    // forced break (blanks are then swallowed), 0 on a blank line, 1 in the
    // first word, 2 after a run of blanks, 3 in a later word.
    void Add(Code c) {
        // A tab or space becomes ' ', and '\n', '\r', '\v' and '\f' all become '\n'.
        if (IsAsciiSpace(c)) c = (c == '\t' || c == ' ') ? ' ' : '\n';
        // Drops codes 1–31 other than '\n', and 127; code 0, negative codes and codes of 128 or
        // more are passed on as glyphs.
        if ((c > 0 && c < ' ' && c != '\n') || c == 127) return;
        bool again = true;
        while (again) {
            again = false;
            // After a forced break, spaces are swallowed, and one line end is absorbed without
            // printing a blank line.
            if (breakMode_ == -1) {
                if (c == ' ') return;
                breakMode_ = 0;
                if (c == '\n') return;
            }
            if (c == '\n') {
                PrintLine();
                breakMode_ = 0;
            } else if (AddGlyph(c)) {
                // For "ab cd", 'a' and 'b' give state 1, the space gives 2, and 'c' and 'd' give
                // 3.
                breakMode_ = c != ' ' ? (breakMode_ >= 2 ? 3 : 1) : (breakMode_ > 0 ? 2 : 0);
            } else if (lineWidth_ == 0) {
                // A glyph that does not fit even on an empty line is printed on its own, cut to
                // the width.
                PrintAlone();
                breakMode_ = -1;
            } else if (c == ' ') {
                // State 2 means spaces already end the line, so SplitLine prints it without them;
                // otherwise the line is printed as it stands.
                if (breakMode_ == 2) {
                    SplitLine();
                } else {
                    PrintLine();
                }
                breakMode_ = -1;
            } else {
                // Inside a later word the line breaks at its last spaces and carries the partial
                // word over, which is why state 3 becomes 1. The code is then tried again on the
                // new line.
                if (breakMode_ >= 2) {
                    SplitLine();
                } else {
                    PrintLine();
                }
                breakMode_ = breakMode_ == 3 ? 1 : 0;
                again = true;
            }
        }
    }

    // Moves the output out, so the renderer is not meant to be used again afterwards.
    std::string Finish() {
        if (lineWidth_ != 0) PrintLine();
        return std::move(out_);
    }

private:
    void Select(Code c) {
        glyph_ = &font_.Find(c);
        // Smush compares both widths; during SplitLine's replay, this is the width of the glyph
        // selected before.
        previousWidth_ = glyphWidth_;
        glyphWidth_ = Width(*glyph_);
    }

    // The character that stands for `left` and `right` overlapping, or NUL
    // when they may not overlap.
    char Smush(char left, char right) const {
        // Spaces always yield to the other character, in kerning mode as well, which is what lets
        // kerning close up blank columns.
        if (left == ' ') return right;
        if (right == ' ') return left;
        // A glyph narrower than 2 columns, on either side, never overlaps a visible character.
        if (previousWidth_ < 2 || glyphWidth_ < 2) return '\0';
        if ((mode_ & kSmushing) == 0) return '\0';
        // In universal overlapping the added glyph's character wins: that is `right` in
        // left-to-right text and `left` in right-to-left text. A hard blank gives way to anything.
        if ((mode_ & 63) == 0) {
            if (left == hardBlank_) return right;
            if (right == hardBlank_) return left;
            return rightToLeft_ ? left : right;
        }
        if ((mode_ & kSmushHardBlank) && left == hardBlank_ && right == hardBlank_) return left;
        // With rules set, a hard blank blocks any overlap except two hard blanks under
        // kSmushHardBlank.
        if (left == hardBlank_ || right == hardBlank_) return '\0';
        if ((mode_ & kSmushEqual) && left == right) return left;
        // For example, '_' against '|' gives '|'.
        if (mode_ & kSmushLowLine) {
            if (left == '_' && In("|/\\[]{}()<>", right)) return right;
            if (right == '_' && In("|/\\[]{}()<>", left)) return left;
        }
        if (mode_ & kSmushHierarchy) {
            if (left == '|' && In("/\\[]{}()<>", right)) return right;
            if (right == '|' && In("/\\[]{}()<>", left)) return left;
            if (In("/\\", left) && In("[]{}()<>", right)) return right;
            if (In("/\\", right) && In("[]{}()<>", left)) return left;
            if (In("[]", left) && In("{}()<>", right)) return right;
            if (In("[]", right) && In("{}()<>", left)) return left;
            if (In("{}", left) && In("()<>", right)) return right;
            if (In("{}", right) && In("()<>", left)) return left;
            if (In("()", left) && In("<>", right)) return right;
            if (In("()", right) && In("<>", left)) return left;
        }
        if (mode_ & kSmushPair) {
            if ((left == '[' && right == ']') || (right == '[' && left == ']')) return '|';
            if ((left == '{' && right == '}') || (right == '{' && left == '}')) return '|';
            if ((left == '(' && right == ')') || (right == '(' && left == ')')) return '|';
        }
        if (mode_ & kSmushBigX) {
            // "/\" gives '|', "\/" gives 'Y' and "><" gives 'X'; "<>" does not overlap.
            if (left == '/' && right == '\\') return '|';
            if (right == '/' && left == '\\') return 'Y';
            if (left == '>' && right == '<') return 'X';
        }
        return '\0';
    }

    // How many columns the selected glyph may move into the line.
    int SmushAmount() const {
        // Full width never moves glyphs together.
        if ((mode_ & (kSmushing | kKerning)) == 0) return 0;
        int most = glyphWidth_;
        for (int row = 0; row < height_; ++row) {
            const std::string& line = line_[row];
            const std::string& glyph = glyph_->rows[row];
            char left = 0;
            char right = 0;
            int amount = 0;
            if (rightToLeft_) {
                most = std::min(most, static_cast<int>(line.size()));
                int glyphEdge = static_cast<int>(glyph.size());
                while (left = At(glyph, glyphEdge), glyphEdge > 0 && (!left || left == ' ')) {
                    --glyphEdge;
                }
                int lineEdge = 0;
                while (right = At(line, lineEdge), right == ' ') ++lineEdge;
                // Right to left, the glyph's last visible column meets the line's first one.
                amount = lineEdge + glyphWidth_ - 1 - glyphEdge;
            } else {
                int lineEdge = static_cast<int>(line.size());
                while (left = At(line, lineEdge), lineEdge > 0 && (!left || left == ' ')) {
                    --lineEdge;
                }
                int glyphEdge = 0;
                while (right = At(glyph, glyphEdge), right == ' ') ++glyphEdge;
                // For a row "ab" (lineWidth_ 2) and glyph row "cd", lineEdge stops at 1 on 'b' and
                // glyphEdge at 0 on 'c', so the amount is 0 + 2 - 1 - 1 = 0.
                amount = glyphEdge + lineWidth_ - 1 - lineEdge;
            }
            // A blank line row, or a pair that Smush accepts, allows one column more. In the
            // example above, universal overlapping makes this 1 and "ab"+"cd" becomes "acd", while
            // kerning keeps 0 and gives "abcd".
            if (!left || left == ' ') {
                ++amount;
            } else if (right && Smush(left, right) != '\0') {
                ++amount;
            }
            // The tightest row limits the whole glyph, and the amount never exceeds the glyph's
            // width.
            most = std::min(most, amount);
        }
        return most;
    }

    bool AddGlyph(Code c) {
        Select(c);
        const int amount = SmushAmount();
        // On failure the line is left unchanged, but glyph_ stays selected, which PrintAlone
        // relies on.
        if (lineWidth_ + glyphWidth_ - amount > lineLimit_ ||
            static_cast<int>(codes_.size()) + 1 > codeLimit_) {
            return false;
        }
        for (int row = 0; row < height_; ++row) {
            std::string& line = line_[row];
            const std::string& glyph = glyph_->rows[row];
            if (rightToLeft_) {
                // Right to left, the new glyph goes in front: its last `amount` columns merge with
                // the line's first `amount`.
                std::string joined = glyph;
                for (int k = 0; k < amount; ++k) {
                    const int column = glyphWidth_ - amount + k;
                    const char c2 = Smush(At(joined, column), At(line, k));
                    if (column >= 0 && column < static_cast<int>(joined.size())) {
                        joined[column] = c2;
                    }
                }
                // A NUL returned by Smush ends the row there, as it would in a C string.
                CutAtNul(joined);
                joined.append(line, std::min<std::size_t>(amount, line.size()));
                line = std::move(joined);
            } else {
                for (int k = 0; k < amount; ++k) {
                    // Left to right, the line's last `amount` columns merge with the glyph's first
                    // ones, and the rest of the glyph is appended.
                    const int column = std::max(lineWidth_ - amount + k, 0);
                    const char c2 = Smush(At(line, column), At(glyph, k));
                    if (column < static_cast<int>(line.size())) line[column] = c2;
                }
                CutAtNul(line);
                line.append(glyph, std::min<std::size_t>(amount, glyph.size()));
            }
        }
        // Row 0 gives the line's width, as it gives each glyph's width.
        lineWidth_ = static_cast<int>(line_[0].size());
        // The codes are kept so that SplitLine can lay the line out again.
        codes_.push_back(c);
        return true;
    }

    void PutRow(std::string_view row) {
        std::size_t length = row.size();
        if (width_ > 1) {
            // Rows are cut to width_ - 1 columns; at width 1, nothing is cut and nothing is
            // padded.
            length = std::min<std::size_t>(length, static_cast<std::size_t>(width_ - 1));
            if (justify_ > 0) {
                const int used = static_cast<int>(length) + justify_ - 2;
                // With width 80 and a 10-column row, right justification adds 69 spaces, so the
                // row ends at column 79, and centring adds 35 spaces.
                for (int i = 1; (3 - justify_) * i + used < width_; ++i) out_ += ' ';
            }
        }
        // Hard blanks print as spaces.
        for (std::size_t i = 0; i < length; ++i) out_ += row[i] == hardBlank_ ? ' ' : row[i];
        out_ += '\n';
    }

    void Clear() {
        for (std::string& row : line_) row.clear();
        lineWidth_ = 0;
        codes_.clear();
    }

    void PrintLine() {
        for (const std::string& row : line_) PutRow(row);
        Clear();
    }

    // A glyph wider than a line, on a line of its own.
    void PrintAlone() {
        for (const std::string& row : glyph_->rows) {
            std::string_view text = row;
            if (rightToLeft_ && width_ > 1) {
                // Right to left, the rightmost lineLimit_ columns are kept: at width 10, a
                // 15-column row loses its first 6. Left to right, PutRow keeps the leftmost
                // columns instead.
                const int start = static_cast<int>(text.size()) - lineLimit_;
                text.remove_prefix(static_cast<std::size_t>(std::max(start, 0)));
            }
            PutRow(text);
        }
    }

    // Prints the line up to its last run of blanks and starts the next one
    // with what follows them.
    void SplitLine() {
        // A copy, because Clear empties codes_ before the replay.
        const std::vector<Code> codes = codes_;
        const int count = static_cast<int>(codes.size());
        bool gotSpace = false;
        int lastSpace = count - 1;
        int i = count - 1;
        // Walks back past the last run of spaces: for codes "ab cd", lastSpace becomes 2 and i
        // stops at 1.
        for (; i >= 0; --i) {
            if (!gotSpace && codes[i] == ' ') {
                gotSpace = true;
                lastSpace = i;
            }
            if (gotSpace && codes[i] != ' ') break;
        }
        Clear();
        // Prints "ab" in the example and starts the next line with "cd"; the code that did not fit
        // is then retried by Add.
        for (int k = 0; k <= i; ++k) AddGlyph(codes[k]);
        PrintLine();
        for (int k = lastSpace + 1; k < count; ++k) AddGlyph(codes[k]);
    }

    const Font& font_;
    const int height_;
    const char hardBlank_;
    const int width_;
    const int lineLimit_;
    const int codeLimit_;
    int mode_ = 0;
    bool rightToLeft_ = false;
    int justify_ = 0;

    std::vector<std::string> line_;
    int lineWidth_ = 0;
    std::vector<Code> codes_;
    const Glyph* glyph_ = nullptr;
    int glyphWidth_ = 0;
    int previousWidth_ = 0;
    int breakMode_ = 0;
    std::string out_;
};

}  // namespace

std::string Render(const Font& font, std::span<const Code> text, const Layout& layout) {
    Renderer renderer(font, layout);
    bool lastWasLineEnd = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        Code c = text[i];
        // With paragraphs on, a single '\n' becomes a space unless the previous code was a line
        // end or the next code is whitespace. "one\ntwo" joins as "one two", while "one\n\ntwo"
        // keeps both breaks.
        if (c == '\n' && layout.paragraphs && !lastWasLineEnd) {
            c = i + 1 < text.size() && IsAsciiSpace(text[i + 1]) ? '\n' : ' ';
        }
        lastWasLineEnd = IsAsciiSpace(c) && c != '\t' && c != ' ';
        renderer.Add(c);
    }
    return renderer.Finish();
}

std::vector<Code> Codes(std::string_view latin1) {
    std::vector<Code> codes;
    codes.reserve(latin1.size());
    // Casting through unsigned char makes bytes of 0x80 and above into codes 128–255, never
    // negative ones.
    for (char c : latin1) codes.push_back(static_cast<unsigned char>(c));
    return codes;
}

}  // namespace qv::bigtext
