/*
 * Turns ANSI art bytes into a StyledFile. An optional SAUCE record at the end supplies the width,
 * the ice-colour flag and text fields, and only the bytes before it are drawn. Ordinary bytes
 * print through the CP437 table, CR and LF move to the next row, and SUB ends the art. CSI
 * sequences go to Canvas::Escape, which moves the cursor, erases cells or changes the pen through
 * SGR. Colours resolve to the nearest IRC colour, and the result is marked cut once kMaxLines or
 * kMaxCells would be passed.
 */
#include "styled/ansi_art.h"

#include <algorithm>
#include <utility>

#include "styled/irc_palette.h"

namespace qv::styled {
namespace {

// CP437 as DOS drew it, the control range as glyphs.
// clang-format off
constexpr std::array<char16_t, 256> kCp437 = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',  // 00-07 ☺☻♥♦♣♠•
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',  // 08-0F ◘○◙♂♀♪♫☼
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',  // 10-17 ►◄↕‼¶§▬↨
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',  // 18-1F ↑↓→←∟↔▲▼
    u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\\', u']', u'^', u'_',
    u'`', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'{', u'|', u'}', u'~',
    u'\u2302',                                                                               // 7F ⌂
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',  // 80-87 Çüéâäàåç
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',  // 88-8F êëèïîìÄÅ
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',  // 90-97 ÉæÆôöòûù
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',  // 98-9F ÿÖÜ¢£¥₧ƒ
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',  // A0-A7 áíóúñÑªº
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',  // A8-AF ¿⌐¬½¼¡«»
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',  // B0-B7 ░▒▓│┤╡╢╖
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',  // B8-BF ╕╣║╗╝╜╛┐
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',  // C0-C7 └┴┬├─┼╞╟
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',  // C8-CF ╚╔╩╦╠═╬╧
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',  // D0-D7 ╨╤╥╙╘╒╓╫
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',  // D8-DF ╪┘┌█▄▌▐▀
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',  // E0-E7 αßΓπΣσµτ
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',  // E8-EF ΦΘΩδ∞φε∩
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',  // F0-F7 ≡±≥≤⌠⌡÷≈
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',  // F8-FF °∙·√ⁿ²■ nbsp
};
// clang-format on

constexpr unsigned char kCr = 0x0D;
constexpr unsigned char kLf = 0x0A;
// Reading stops at this byte even when more data follows.
constexpr unsigned char kSub = 0x1A;
constexpr unsigned char kEsc = 0x1B;

// A SAUCE record is the last 128 bytes; an optional comment block, "COMNT" plus 64 bytes per
// comment, sits just before it.
constexpr std::size_t kSauceSize = 128;
constexpr std::size_t kCommentSize = 64;
constexpr std::string_view kSauceId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";

// The largest number a parameter keeps: far past any canvas.
constexpr int kParameterLimit = 1'000'000;

// The classic VGA palette: black, red, green, brown, blue, magenta, cyan,
// light grey, then the bright forms.
constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00},
    {0xAA, 0x00, 0x00},
    {0x00, 0xAA, 0x00},
    {0xAA, 0x55, 0x00},
    {0x00, 0x00, 0xAA},
    {0xAA, 0x00, 0xAA},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0xFF, 0x55, 0x55},
    {0x55, 0xFF, 0x55},
    {0xFF, 0xFF, 0x55},
    {0x55, 0x55, 0xFF},
    {0xFF, 0x55, 0xFF},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

// The function-local static builds the VGA-to-IRC table on first use, so later calls only index
// it.
const std::array<Colour, 16>& AnsiToIrc() {
    static const std::array<Colour, 16> table = [] {
        std::array<Colour, 16> t{};
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = NearestIrcColour(kVga[i]);
        return t;
    }();
    return table;
}

// An xterm colour 16-255 (the 6x6x6 cube, then 24 greys) as RGB.
Rgb XtermRgb(int n) {
    // Indices 232-255 are a grey ramp from 8 in steps of 10: 232 gives 8 and 255 gives 238.
    if (n >= 232) {
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (n - 232));
        return {grey, grey, grey};
    }
    static constexpr std::uint8_t kLevels[] = {0, 95, 135, 175, 215, 255};
    // The rest index the 6x6x6 cube with red as the most significant digit: 196 gives k = 180,
    // levels 5, 0, 0, so (255, 0, 0).
    const int k = n - 16;
    return {kLevels[k / 36], kLevels[(k / 6) % 6], kLevels[k % 6]};
}

// A text field of the record: up to its first NUL, without trailing spaces.
std::u32string SauceText(std::string_view field) {
    // Without a NUL, find returns npos and the whole field is kept; padding spaces are then
    // trimmed and each byte is read as CP437.
    field = field.substr(0, field.find('\0'));
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    std::u32string out;
    for (char b : field) out.push_back(Cp437Character(static_cast<unsigned char>(b)));
    return out;
}

// Reads `size` bytes at `at` as a little-endian number, starting from the highest byte: bytes 0x10
// 0x27 give 0x2710, which is 10000.
std::uint32_t Little(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t k = size; k-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

// The record at the end of `bytes`, if there is one, and where the art ends.
std::optional<Sauce> ReadSauce(std::string_view bytes, std::size_t& artEnd) {
    // Starts at the full size so that, without a record, every byte counts as art.
    artEnd = bytes.size();
    if (bytes.size() < kSauceSize) return std::nullopt;
    const std::size_t at = bytes.size() - kSauceSize;
    const std::string_view record = bytes.substr(at);
    // Only the 7-byte id marks a record; once it matches, the record's 128 bytes are excluded from
    // the art.
    if (!record.starts_with(kSauceId)) return std::nullopt;
    artEnd = at;
    Sauce sauce;
    // Field offsets inside the record: title 7-41, author 42-61, group 62-81, date 82-89, then
    // file size at 90-93 and the two type bytes.
    sauce.title = SauceText(record.substr(7, 35));
    sauce.author = SauceText(record.substr(42, 20));
    sauce.group = SauceText(record.substr(62, 20));
    sauce.date = SauceText(record.substr(82, 8));
    sauce.fileSize = Little(record, 90, 4);
    sauce.dataType = static_cast<std::uint8_t>(record[94]);
    sauce.fileType = static_cast<std::uint8_t>(record[95]);
    // Width and line count are read only for data type 1 with file type 0 to 2; otherwise they are
    // left as they were.
    const bool characterArt = sauce.dataType == 1 && sauce.fileType <= 2;
    if (characterArt) {
        sauce.width = static_cast<std::uint16_t>(Little(record, 96, 2));
        sauce.lines = static_cast<std::uint16_t>(Little(record, 98, 2));
    }
    // Flags mean something for character art and binary text.
    if (sauce.dataType == 1 || sauce.dataType == 5) sauce.iceColours = (record[105] & 1) != 0;
    // Byte 104 holds the comment count. The block is taken only when it fits before the record and
    // begins with "COMNT"; otherwise artEnd stays at the record. Two comments make a block of 5 +
    // 128 = 133 bytes.
    const std::size_t comments = static_cast<unsigned char>(record[104]);
    const std::size_t block = kCommentId.size() + comments * kCommentSize;
    if (comments > 0 && at >= block && bytes.substr(at - block).starts_with(kCommentId)) {
        artEnd = at - block;
        for (std::size_t k = 0; k < comments; ++k) {
            sauce.comments.push_back(SauceText(
                bytes.substr(artEnd + kCommentId.size() + k * kCommentSize, kCommentSize)));
        }
    }
    return sauce;
}

// The numbers of parameters of digits and ';' (an empty one is 0).
void ReadNumbers(std::string_view parameters, std::vector<int>& out) {
    // Each parameter yields one number, so "" gives {0}, "1;;5" gives {1, 0, 5} and a trailing ';'
    // adds a 0; the output is never empty.
    out.clear();
    int n = 0;
    for (char c : parameters) {
        if (c == ';') {
            out.push_back(n);
            n = 0;
        } else {
            // The clamp stops a long digit run such as 99999999 at kParameterLimit, so the int
            // never overflows.
            n = std::min(n * 10 + (c - '0'), kParameterLimit);
        }
    }
    out.push_back(n);
}

// A colour as the art set it: one of the 16 (bold or blink may brighten
// 0-7), or an IRC colour given directly.
struct Ink {
    // When direct is set, value is an IRC colour already resolved from an xterm or RGB setting;
    // otherwise it is an ANSI index 0-15.
    bool direct = false;
    Colour value = 0;
};

struct Pen {
    // The reset pen: light grey on black with every attribute off. Codes 0, 39 and 49 return parts
    // of it.
    Ink fg{false, 7};
    Ink bg{false, 0};
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    // The bits kItalic, kUnderline and kStrikethrough, copied into the style of each printed cell.
    std::uint8_t switches = 0;  // italic, underline, strikethrough
};

// The canvas as the art draws it: rows of cells, a cell never written
// holding code 0 (no byte draws as 0).
class Canvas {
public:
    Canvas(int width, bool ice) : width_(width), ice_(ice) {}

    // Each returns false once the art has gone past the limits.
    bool Print(char32_t code);
    bool NextLine();
    void Escape(std::string_view parameters, std::string_view intermediates, char final,
                AnsiNotes& notes);

    StyledFile TakeFile();

private:
    void Sgr(std::string_view parameters, AnsiNotes& notes);
    bool TrueColour(std::string_view parameters);
    void Erase(int row, int from, int to);  // columns [from, to) of `row`
    // Pulls the column back to the last cell while a full line waits to wrap.
    int Column() const { return std::min(col_, width_ - 1); }
    Style PenStyle() const;

    int width_;
    bool ice_;
    std::vector<StyledLine> rows_;
    // Cells stored across all rows. It is checked against kMaxCells as rows grow and reduced when
    // erases shrink them.
    std::size_t cells_ = 0;
    int row_ = 0;
    int col_ = 0;  // width_ when a full line waits to wrap
    // Saved by ESC[s and restored by ESC[u; both start at the top left.
    int savedRow_ = 0;
    int savedCol_ = 0;
    Pen pen_;
    // Scratch list that ReadNumbers refills for each sequence.
    std::vector<int> numbers_;
};

// Bold brightens a foreground index 0-7 to 8-15, blink brightens the background only with ice
// colours, and direct inks pass unchanged. Reverse swaps after resolving, so bold reverse text
// gets a bright background.
Style Canvas::PenStyle() const {
    const std::array<Colour, 16>& ansi = AnsiToIrc();
    const auto resolve = [&](Ink ink, bool bright) {
        if (ink.direct) return ink.value;
        return ansi[ink.value < 8 && bright ? ink.value + 8 : ink.value];
    };
    Style style{resolve(pen_.fg, pen_.bold), resolve(pen_.bg, pen_.blink && ice_), pen_.switches};
    if (pen_.reverse) std::swap(style.fg, style.bg);
    return style;
}

bool Canvas::Print(char32_t code) {
    // A filled line wraps only when the next character arrives, so a character in the last column
    // does not add an empty row.
    if (col_ >= width_) {
        if (!NextLine()) return false;
    }
    if (static_cast<std::size_t>(row_) >= rows_.size()) rows_.resize(row_ + 1);
    StyledLine& row = rows_[row_];
    // A row grows only up to the written column. Cells skipped over by cursor moves hold code 0
    // and still count against kMaxCells.
    if (static_cast<std::size_t>(col_) >= row.size()) {
        const std::size_t grow = col_ + 1 - row.size();
        // Refuses the write, which ends the art, when the growth would pass kMaxCells.
        if (cells_ + grow > kMaxCells) return false;
        cells_ += grow;
        row.resize(col_ + 1);
    }
    row[col_] = StyledChar{code, PenStyle()};
    ++col_;
    return true;
}

bool Canvas::NextLine() {
    // Refuses to move onto row kMaxLines, so row indices stay below it.
    if (row_ + 1 >= kMaxLines) return false;
    ++row_;
    col_ = 0;
    return true;
}

void Canvas::Erase(int row, int from, int to) {
    if (static_cast<std::size_t>(row) >= rows_.size()) return;
    StyledLine& cells = rows_[row];
    const auto size = static_cast<int>(cells.size());
    from = std::min(from, size);
    to = std::min(to, size);
    // An erase reaching the row's end shortens the row and returns its cells to the count. An
    // erase in the middle writes code 0, which TakeFile later shows as a blank.
    if (to == size) {
        cells_ -= cells.size() - from;
        cells.resize(from);
    } else {
        for (int c = from; c < to; ++c) cells[c].code = 0;
    }
}

void Canvas::Escape(std::string_view parameters, std::string_view intermediates, char final,
                    AnsiNotes& notes) {
    // Only digits and ';' without intermediates are handled, so a private sequence such as ESC[?7h
    // counts as skipped.
    const bool plain = intermediates.empty() &&
                       parameters.find_first_not_of("0123456789;") == std::string_view::npos;
    if (!plain) {
        ++notes.skippedSequences;
        return;
    }
    if (final == 'm') return Sgr(parameters, notes);
    // ESC[1;R;G;Bt sets the foreground and ESC[0;R;G;Bt the background; any other form counts as
    // skipped.
    if (final == 't') {
        if (!TrueColour(parameters)) ++notes.skippedSequences;
        return;
    }
    // A move of 0 moves 1.
    ReadNumbers(parameters, numbers_);
    // A first entry always exists, because ReadNumbers adds one even when there are no parameters.
    const int first = numbers_[0];
    const int count = std::max(first, 1);
    switch (final) {
        case 'A':
            // Vertical moves keep the row within 0 to kMaxLines-1 and cancel a pending wrap by
            // pulling the column back.
            row_ = std::max(row_ - count, 0);
            col_ = Column();
            return;
        case 'B':
            row_ = std::min(row_ + count, kMaxLines - 1);
            col_ = Column();
            return;
        case 'C':
            // Starts from the clamped column: with width 80 and a wrap pending, ESC[D moves from
            // column 79 to 78.
            col_ = std::min(Column() + count, width_ - 1);
            return;
        case 'D':
            col_ = std::max(Column() - count, 0);
            return;
        case 'H':
        case 'f': {
            const int second = numbers_.size() > 1 ? numbers_[1] : 0;
            // Positions are 1-based and 0 counts as 1, so ESC[5;10H gives row 4, column 9, and
            // ESC[H gives 0, 0.
            row_ = std::clamp(first, 1, kMaxLines) - 1;
            col_ = std::clamp(second, 1, width_) - 1;
            return;
        }
        case 's':
            savedRow_ = row_;
            savedCol_ = col_;
            return;
        case 'u':
            row_ = savedRow_;
            col_ = savedCol_;
            return;
        case 'K':
        case 'J': {
            // Modes above 2 are not erases; they fall through and count as skipped.
            if (first > 2) break;
            const int col = Column();
            // The cursor's line, then for J the lines after or before it.
            Erase(row_, first == 0 ? col : 0, first == 1 ? col + 1 : width_);
            if (final == 'K') return;
            // For J, mode 0 drops every row below the cursor, mode 1 blanks the rows above it, and
            // mode 2 clears the canvas and homes the cursor.
            if (first == 0) {
                while (rows_.size() > static_cast<std::size_t>(row_) + 1) {
                    cells_ -= rows_.back().size();
                    rows_.pop_back();
                }
            } else if (first == 1) {
                for (int r = 0; r < row_; ++r) Erase(r, 0, width_);
            } else {
                rows_.clear();
                cells_ = 0;
                row_ = col_ = 0;
            }
            return;
        }
        default:
            break;
    }
    // Reached by unknown finals and by erase modes above 2.
    ++notes.skippedSequences;
}

// Numbers apply in order, so ESC[0;1;31m resets, then sets bold, then red. An extended colour that
// cannot be read stops the rest of the list.
void Canvas::Sgr(std::string_view parameters, AnsiNotes& notes) {
    ReadNumbers(parameters, numbers_);
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        const int n = numbers_[i];
        if (n >= 30 && n <= 37) {
            pen_.fg = {false, static_cast<Colour>(n - 30)};
        } else if (n >= 40 && n <= 47) {
            pen_.bg = {false, static_cast<Colour>(n - 40)};
        } else if (n >= 90 && n <= 97) {
            // 90-97 and 100-107 pick the bright colours 8-15 directly, whatever bold and blink
            // are.
            pen_.fg = {false, static_cast<Colour>(n - 90 + 8)};
        } else if (n >= 100 && n <= 107) {
            pen_.bg = {false, static_cast<Colour>(n - 100 + 8)};
        } else if (n == 38 || n == 48) {
            // 5;N or 2;R;G;B; anything else leaves the rest unread.
            Ink& ink = n == 38 ? pen_.fg : pen_.bg;
            // left counts the numbers after the 38 or 48. With 38;5;N, N below 16 stays an ANSI
            // index, so bold still brightens it, while 16-255 become a direct colour.
            const std::size_t left = numbers_.size() - i - 1;
            if (left >= 2 && numbers_[i + 1] == 5 && numbers_[i + 2] <= 255) {
                const int x = numbers_[i + 2];
                ink = x < 16 ? Ink{false, static_cast<Colour>(x)}
                             : Ink{true, NearestIrcColour(XtermRgb(x))};
                i += 2;
            } else if (left >= 4 && numbers_[i + 1] == 2 && numbers_[i + 2] <= 255 &&
                       numbers_[i + 3] <= 255 && numbers_[i + 4] <= 255) {
                // 38;2;R;G;B maps the triple to the nearest IRC colour and consumes four more
                // numbers.
                ink = {true, NearestIrcColour({static_cast<std::uint8_t>(numbers_[i + 2]),
                                               static_cast<std::uint8_t>(numbers_[i + 3]),
                                               static_cast<std::uint8_t>(numbers_[i + 4])})};
                i += 4;
            } else {
                // Counts one skipped attribute and abandons the rest, since the numbers left
                // cannot be told apart from the colour's.
                ++notes.skippedAttributes;
                return;
            }
        } else {
            switch (n) {
                case 0:
                    // Clears every attribute and both colours at once.
                    pen_ = Pen{};
                    break;
                case 1:
                    pen_.bold = true;
                    break;
                case 3:
                    pen_.switches |= kItalic;
                    break;
                case 4:
                    pen_.switches |= kUnderline;
                    break;
                case 5:
                case 6:
                    pen_.blink = true;
                    break;
                case 7:
                    pen_.reverse = true;
                    break;
                case 9:
                    pen_.switches |= kStrikethrough;
                    break;
                case 22:
                    pen_.bold = false;
                    break;
                case 23:
                    pen_.switches &= ~kItalic;
                    break;
                case 24:
                    pen_.switches &= ~kUnderline;
                    break;
                case 25:
                    pen_.blink = false;
                    break;
                case 27:
                    pen_.reverse = false;
                    break;
                case 29:
                    pen_.switches &= ~kStrikethrough;
                    break;
                case 39:
                    // Only the foreground returns to light grey; bold and the other attributes
                    // stay.
                    pen_.fg = Pen{}.fg;
                    break;
                case 49:
                    pen_.bg = Pen{}.bg;
                    break;
                default:
                    ++notes.skippedAttributes;
                    break;
            }
        }
    }
}

bool Canvas::TrueColour(std::string_view parameters) {
    ReadNumbers(parameters, numbers_);
    // Needs exactly four numbers, with a selector of 0 or 1 and each channel at most 255.
    if (numbers_.size() != 4 || numbers_[0] > 1) return false;
    if (numbers_[1] > 255 || numbers_[2] > 255 || numbers_[3] > 255) return false;
    const Ink ink{true, NearestIrcColour({static_cast<std::uint8_t>(numbers_[1]),
                                          static_cast<std::uint8_t>(numbers_[2]),
                                          static_cast<std::uint8_t>(numbers_[3])})};
    (numbers_[0] == 1 ? pen_.fg : pen_.bg) = ink;
    return true;
}

// Drops trailing empty rows, removes each row's trailing unwritten cells, and turns gaps inside a
// row into spaces in the default style. Every line ends with CRLF except the last; an empty canvas
// yields one empty line. The rows are moved out of the canvas.
StyledFile Canvas::TakeFile() {
    StyledFile file;
    file.from = SourceEncoding::Utf8;
    const StyledChar blank{U' ', AnsiDefaultStyle()};
    std::size_t last = rows_.size();
    while (last > 0 && rows_[last - 1].empty()) --last;
    file.lines.reserve(std::max<std::size_t>(last, 1));
    for (std::size_t r = 0; r < last; ++r) {
        StyledLine& row = rows_[r];
        while (!row.empty() && row.back().code == 0) row.pop_back();
        for (StyledChar& c : row) {
            if (c.code == 0) c = blank;
        }
        file.lines.push_back({std::move(row), LineBreak::CrLf});
    }
    if (file.lines.empty()) file.lines.emplace_back();
    file.lines.back().end = LineBreak::None;
    return file;
}

// The CSI byte classes of ECMA-48: parameters 0x30-0x3F, intermediates 0x20-0x2F, finals
// 0x40-0x7E.
bool IsParameterByte(unsigned char b) {
    return b >= 0x30 && b <= 0x3F;
}
bool IsIntermediateByte(unsigned char b) {
    return b >= 0x20 && b <= 0x2F;
}
bool IsFinalByte(unsigned char b) {
    return b >= 0x40 && b <= 0x7E;
}

}  // namespace

// The table has an entry for every byte value, so the index is always in range.
char32_t Cp437Character(unsigned char byte) {
    return kCp437[byte];
}

Colour IrcColourOfAnsi(int ansi) {
    return AnsiToIrc()[ansi];
}

// Light grey on black, the reset pen's colours, as IRC colours.
Style AnsiDefaultStyle() {
    return Style{IrcColourOfAnsi(7), IrcColourOfAnsi(0)};
}

// Art is read only up to the SUB byte or the start of the SAUCE record and its comments, whichever
// comes first.
AnsiArt ReadAnsiArt(std::string_view bytes) {
    AnsiArt art;
    std::size_t end = 0;
    art.sauce = ReadSauce(bytes, end);
    bool ice = false;
    if (art.sauce) {
        ice = art.sauce->iceColours;
        // A record width above kMaxWidth is cut down and noted; a width of 0 keeps art.width as it
        // was.
        if (art.sauce->width > kMaxWidth) {
            art.width = kMaxWidth;
            art.notes.widthLimited = true;
        } else if (art.sauce->width > 0) {
            art.width = art.sauce->width;
        }
    }
    Canvas canvas(art.width, ice);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    bool going = true;
    while (going && i < end) {
        const unsigned char b = p[i];
        if (b == kSub) break;
        if (b == kCr || b == kLf) {
            going = canvas.NextLine();
            // CR LF counts as one break, while a lone CR or LF also moves down, so LF followed by
            // CR moves two rows.
            i += b == kCr && i + 1 < end && p[i + 1] == kLf ? 2 : 1;
        } else if (b != kEsc) {
            going = canvas.Print(Cp437Character(b));
            ++i;
        } else if (i + 1 == end || p[i + 1] != '[') {
            ++art.notes.skippedSequences;
            ++i;
        } else {
            // The parameters, the intermediates, the final letter; a
            // sequence broken by any other byte ends before it.
            std::size_t k = i + 2;
            while (k < end && IsParameterByte(p[k])) ++k;
            const std::size_t intermediates = k;
            while (k < end && IsIntermediateByte(p[k])) ++k;
            // A sequence broken by the end or by a byte outside the classes is skipped up to that
            // byte, which is then read afresh: ESC[12x is complete, while ESC[12 followed by a
            // newline resumes at the newline.
            if (k == end || !IsFinalByte(p[k])) {
                ++art.notes.skippedSequences;
                i = k;
                continue;
            }
            // Parameters are the bytes after ESC[ up to the intermediates; the final byte is
            // passed alone.
            canvas.Escape(bytes.substr(i + 2, intermediates - i - 2),
                          bytes.substr(intermediates, k - intermediates), static_cast<char>(p[k]),
                          art.notes);
            i = k + 1;
        }
    }
    // Set only when a limit ended the reading, not when SUB or the end of the data did.
    art.notes.cut = !going;
    art.file = canvas.TakeFile();
    return art;
}

}  // namespace qv::styled
