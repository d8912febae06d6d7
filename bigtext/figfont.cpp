/*
 * Parses the bytes of a FIGlet font into a Font. Lines splits the file into lines, HeaderFields
 * reads the fields after the signature, and FontReader fills a Font in place and keeps the first
 * FontError. ParseFont runs ReadHeader before ReadGlyphs, because reading glyphs needs the height
 * the header sets; the first failure stops parsing and its error is returned. Glyphs go into one
 * vector in file order, after an empty glyph held at index 0. Codes 0–255 find their glyph through
 * a fixed table and all other codes through a map, so Font::Find needs no search for Latin-1.
 */
#include "bigtext/figfont.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <utility>

namespace qv::bigtext {

namespace {

constexpr std::string_view kSignature = "flf2";
// A glyph line holds at most this many bytes before its line end.
constexpr std::size_t kMaxLineBytes = 254;
// The largest value the header's widest-glyph field may hold; there is no lower bound.
constexpr int kMaxWidth = 255;
// The Latin-1 codes of the seven optional glyphs that follow '~', in the order the file holds
// them.
constexpr std::array<Code, 7> kGermanCodes = {196, 214, 220, 228, 246, 252, 223};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string Describe(Code code) {
    std::string text = "glyph " + std::to_string(code);
    // Only printable ASCII other than the space gets the quoted character, so an error reads
    // "glyph 65 ('A')" but "glyph 32".
    if (code > ' ' && code < 127) {
        text += " ('" + std::string(1, static_cast<char>(code)) + "')";
    }
    return text;
}

// The file a line at a time; a line ends at LF, CR or CR LF.
class Lines {
public:
    explicit Lines(std::string_view bytes) : bytes_(bytes) {}

    // Returns nullopt only once the position reaches the end, so a final line end adds no empty
    // line: "a\n" gives "a" and then nullopt, while "a\n\n" gives "a", "" and then nullopt.
    std::optional<std::string_view> Next() {
        if (at_ >= bytes_.size()) return std::nullopt;
        const std::size_t end = bytes_.find_first_of("\r\n", at_);
        std::string_view line = bytes_.substr(at_, end == std::string_view::npos ? end : end - at_);
        at_ = end == std::string_view::npos ? bytes_.size() : end + 1;
        // CR LF counts as one line end, but a lone CR or LF also ends a line, so "\n\r" makes two
        // line ends.
        if (end != std::string_view::npos && bytes_[end] == '\r' && at_ < bytes_.size() &&
            bytes_[at_] == '\n') {
            ++at_;
        }
        ++number_;
        return line;
    }
    // The number of the line Next() returned last (0 before the first).
    int Number() const { return number_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    int number_ = 0;
};

// The header's fields after the signature, read as the reference reader
// does: any one byte, the hard blank, then whitespace-separated integers.
class HeaderFields {
public:
    explicit HeaderFields(std::string_view text) : text_(text) {}

    // Takes whatever byte comes next, a space included, which lets the hard blank be any
    // character.
    std::optional<char> Byte() {
        if (at_ >= text_.size()) return std::nullopt;
        return text_[at_++];
    }
    std::optional<long> Integer() {
        while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
        std::size_t end = at_;
        if (end < text_.size() && (text_[end] == '+' || text_[end] == '-')) ++end;
        const std::size_t digits = end;
        while (end < text_.size() && text_[end] >= '0' && text_[end] <= '9') ++end;
        // At least one digit is needed, after an optional sign, and at most 9 digits keep the
        // value within int range. A field such as "12x" yields 12 and leaves "x", so the next
        // Integer() call fails.
        if (end == digits || end - digits > 9) return std::nullopt;
        const long value =
            std::strtol(std::string(text_.substr(at_, end - at_)).c_str(), nullptr, 10);
        at_ = end;
        return value;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// A glyph's code tag: an integer at the start of the line, as strtoll reads
// it (decimal, 0x hex, 0 octal); nullopt when the line holds none, which
// ends the font.
std::optional<Code> CodeTag(std::string_view line) {
    // Copies at most 64 bytes to get a NUL-terminated string for strtoll, which skips leading
    // whitespace; "0x100 ..." gives 256, "0101" gives 65 and "-1" gives -1.
    const std::string text(line.substr(0, 64));
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(start, &end, 0);
    if (end == start) return std::nullopt;
    return static_cast<Code>(value);
}

}  // namespace

// A friend of Font, so it writes Font's private fields directly while parsing.
struct FontReader {
    std::string_view fileName;
    Lines lines;
    Font font;
    std::optional<FontError> error;

    // Returns false so that a caller can write `return Fail(...)` and stop at the first fault.
    bool Fail(int line, std::string message) {
        error = FontError{std::string(fileName), line, std::move(message)};
        return false;
    }

    bool ReadHeader() {
        const std::optional<std::string_view> header = lines.Next();
        // Checked before the flf2 test, so that a .tlf file gets its own message instead of the
        // generic one.
        if (header && header->starts_with("tlf2")) {
            return Fail(1, "a UTF-8 (.tlf) font, which big text does not read yet");
        }
        if (!header || !header->starts_with(kSignature)) {
            return Fail(1, "not a FIGlet font: the file does not start with \"flf2\"");
        }
        // The first byte after "flf2" is the kind letter, which is skipped; the second byte is the
        // hard blank.
        HeaderFields fields(header->substr(kSignature.size()));
        const std::optional<char> kind = fields.Byte();
        const std::optional<char> hardBlank = fields.Byte();
        if (!kind || !hardBlank) return Fail(1, "the header has no hard blank");
        const char* names[] = {"height", "baseline", "widest glyph", "layout",
                               "comment line count"};
        long values[5] = {};
        for (int i = 0; i < 5; ++i) {
            const std::optional<long> value = fields.Integer();
            if (!value) {
                return Fail(
                    1, std::string("the header's ") + names[i] + " is missing or not a number");
            }
            values[i] = *value;
        }
        const long height = values[0];
        const long width = values[2];
        const long oldLayout = values[3];
        const long comments = values[4];
        // A height of at least 1 means every glyph has a row 0, which the layout code reads to get
        // a glyph's width.
        if (height < 1) return Fail(1, "the height in the header is less than 1");
        if (width > kMaxWidth) return Fail(1, "the widest glyph in the header is over 255");
        // Direction and full layout are both optional; the full layout is read only when a
        // direction is present.
        const std::optional<long> direction = fields.Integer();
        const std::optional<long> fullLayout = direction ? fields.Integer() : std::nullopt;

        font.height_ = static_cast<int>(height);
        font.hardBlank_ = *hardBlank;
        font.rightToLeft_ = direction.value_or(0) != 0;
        // A full layout wins over the old one. Old layout 0 means kerning (64) and a negative
        // value means full width (0). A positive value becomes smushing with its low five rule
        // bits, so 15 gives 143 and 47 also gives 143, because the hard-blank rule (32) is masked
        // out.
        if (fullLayout) {
            font.layout_ = static_cast<int>(*fullLayout);
        } else if (oldLayout == 0) {
            font.layout_ = kKerning;
        } else if (oldLayout < 0) {
            font.layout_ = 0;
        } else {
            font.layout_ = static_cast<int>((oldLayout & 31) | kSmushing);
        }
        // Comment lines are skipped unread; a count of zero or less skips none.
        for (long i = 0; i < comments; ++i) {
            if (!lines.Next()) {
                return Fail(lines.Number(), "the file ends within its " + std::to_string(comments) +
                                                " comment lines");
            }
        }
        return true;
    }

    // One glyph of `height` lines; false with the error set when it is cut
    // short or a line breaks the format.
    bool ReadGlyph(Code code, Glyph& glyph) {
        // The caller reuses one Glyph for every read, so rows left from the previous glyph must
        // go.
        glyph.rows.clear();
        char endmark = 0;
        for (int row = 0; row < font.height_; ++row) {
            const std::optional<std::string_view> line = lines.Next();
            if (!line) {
                return Fail(lines.Number(), "the file ends within " + Describe(code) + ": " +
                                                std::to_string(row) + " of " +
                                                std::to_string(font.height_) + " lines");
            }
            if (line->size() > kMaxLineBytes) {
                return Fail(lines.Number(), "a line of " + Describe(code) + " is wider than " +
                                                std::to_string(kMaxLineBytes) + " bytes");
            }
            if (line->find('\0') != std::string_view::npos) {
                return Fail(lines.Number(), "a line of " + Describe(code) + " holds a NUL byte");
            }
            // Trailing blanks are stripped first, so the endmark is the last non-blank byte: " _
            // @@  " gives endmark '@'.
            std::size_t end = line->size();
            while (end > 0 && IsBlank((*line)[end - 1])) --end;
            if (end == 0) {
                return Fail(lines.Number(), "a line of " + Describe(code) + " has no endmark");
            }
            const char mark = (*line)[end - 1];
            // The first row fixes the endmark, and every later row of the same glyph must end in
            // it.
            if (row == 0) {
                endmark = mark;
            } else if (mark != endmark) {
                return Fail(lines.Number(), "a line of " + Describe(code) +
                                                " has no endmark (its first line ends in '" +
                                                std::string(1, endmark) + "')");
            }
            while (end > 0 && (*line)[end - 1] == mark) --end;
            glyph.rows.emplace_back(line->substr(0, end));
        }
        return true;
    }

    // The new index is never 0, because the empty glyph already fills slot 0. A later glyph with
    // the same code replaces the mapping, while the earlier glyph stays in glyphs_. Negative codes
    // and codes of 256 or more are kept in the map.
    void Add(Code code, Glyph glyph) {
        const auto index = static_cast<std::uint32_t>(font.glyphs_.size());
        font.glyphs_.push_back(std::move(glyph));
        if (code >= 0 && code < 256) {
            font.byCode_[static_cast<std::size_t>(code)] = index;
        } else {
            font.otherCodes_[code] = index;
        }
    }

    bool ReadGlyphs() {
        // The blank glyph of the characters the font lacks comes first; its
        // rows are made once the required glyphs have shown that the file
        // holds that many lines (a header may claim any height).
        font.glyphs_.emplace_back();
        Glyph glyph;
        // All 95 glyphs from ' ' to '~' are required; a missing or broken one fails the parse.
        for (Code code = ' '; code <= '~'; ++code) {
            if (!ReadGlyph(code, glyph)) return false;
            Add(code, glyph);
        }
        // Gives the placeholder `height` empty rows, so it has width 0 and matches the font's
        // height.
        font.glyphs_.front().rows.resize(static_cast<std::size_t>(font.height_));
        // The German letters and the tagged glyphs are optional: the file
        // may end before any of them.
        for (Code code : kGermanCodes) {
            // The file may end between these glyphs, but a glyph that starts and is then cut short
            // still fails in ReadGlyph.
            if (AtEnd()) return true;
            if (!ReadGlyph(code, glyph)) return false;
            Add(code, glyph);
        }
        // Each tag line is taken by Next() before the glyph's rows. A line that does not start
        // with an integer ends the font without error, and any lines after it are ignored.
        while (std::optional<std::string_view> line = lines.Next()) {
            const std::optional<Code> code = CodeTag(*line);
            if (!code) break;
            if (!ReadGlyph(*code, glyph)) return false;
            Add(*code, glyph);
        }
        return true;
    }

    bool AtEnd() const {
        // Reads ahead on a copy, so the position of `lines` does not move.
        Lines copy = lines;
        return !copy.Next();
    }
};

const Glyph& Font::Find(Code code) const {
    // In byCode_, 0 means no glyph, so a code the table does not hold falls through to the
    // fallback.
    if (code >= 0 && code < 256) {
        const std::uint32_t index = byCode_[static_cast<std::size_t>(code)];
        if (index != 0) return glyphs_[index];
    } else if (auto found = otherCodes_.find(code); found != otherCodes_.end()) {
        return glyphs_[found->second];
    }
    // The fallback is the glyph tagged with code 0 if the font has one, and otherwise the empty
    // glyph at index 0.
    return glyphs_[byCode_[0]];
}

std::string FontError::Text() const {
    // For example "standard.flf:12: a line of glyph 65 ('A') has no endmark".
    return file + ":" + std::to_string(line) + ": " + message;
}

Result<Font, FontError> ParseFont(std::string_view bytes, std::string_view fileName) {
    FontReader reader{fileName, Lines(bytes), Font{}, std::nullopt};
    // Either step returns false only after Fail has set `error`, so dereferencing it here is
    // backed by that rule.
    if (!reader.ReadHeader() || !reader.ReadGlyphs()) return std::move(*reader.error);
    return std::move(reader.font);
}

}  // namespace qv::bigtext
