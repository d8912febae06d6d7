/*
 * Turns input bytes into character codes by following ISO 2022 escapes and shifts, and can map
 * bracket and brace characters to German letters. Iso2022Reader keeps which of four designated
 * sets the left and right halves of the byte range use; each Next() call consumes escapes until it
 * can return one code, or -1 at the end. ArgumentText joins command-line words into one text.
 */
#include "bigtext_tool/input_codes.h"

#include <array>

namespace qv::bigtext {

namespace {

constexpr Code kEnd = -1;
constexpr std::array<Code, 7> kGerman = {196, 214, 220, 228, 246, 252, 223};

// The four character sets G0-G3 and which of them the left (GL, 0x21-0x7E)
// and right (GR, 0xA0-0xFF) halves use. Values are figlet's, including its
// arithmetic on the end of the input (-1) inside an escape.
class Iso2022Reader {
public:
    explicit Iso2022Reader(std::string_view bytes) : bytes_(bytes) {}

    Code Next() {
        bool shifted = false;
        int savedGl = 0;
        int savedGr = 0;
        const auto result = [&](Code code) {
            // A single shift changes the sets for one character only; result() puts the saved
            // halves back.
            if (shifted) {
                gl_ = savedGl;
                gr_ = savedGr;
            }
            return code;
        };
        const auto shift = [&](int set) {
            if (!shifted) {
                shifted = true;
                savedGl = gl_;
                savedGr = gr_;
            }
            gl_ = gr_ = set;
        };
        for (;;) {
            Code c = Byte();
            if (c == kEnd) return result(c);
            // ESC adds 0x100 to the next byte and ESC $ adds 0x200. An ESC at the end of the input
            // becomes -1 + 0x100 = 0xFF, which is then read as a right-half byte.
            if (c == 27) c = Byte() + 0x100;
            if (c == 0x100 + '$') c = Byte() + 0x200;
            if (c == 14) {
                gl_ = 1;
            } else if (c == 15) {
                gl_ = 0;
            } else if (c == 142 || c == 'N' + 0x100) {
                shift(2);
            } else if (c == 143 || c == 'O' + 0x100) {
                shift(3);
            } else if (c == 'n' + 0x100) {
                gl_ = 2;
            } else if (c == 'o' + 0x100) {
                gl_ = 3;
            } else if (c == '~' + 0x100) {
                gr_ = 1;
            } else if (c == '}' + 0x100) {
                gr_ = 2;
            } else if (c == '|' + 0x100) {
                gr_ = 3;
            } else if (c >= '(' + 0x100 && c <= '+' + 0x100) {
                // ESC ( ) * + designate sets G0–G3, with 'B' standing as 0; ESC - . / designate
                // G1–G3 with the 0x80 half, with 'A' standing as 0.
                Designate(static_cast<int>(c - ('(' + 0x100)), 'B', 0, false);
            } else if (c >= '-' + 0x100 && c <= '/' + 0x100) {
                Designate(static_cast<int>(c - ('-' + 0x100)) + 1, 'A', 0x80, false);
            } else if (c >= '(' + 0x200 && c <= '+' + 0x200) {
                Designate(static_cast<int>(c - ('(' + 0x200)), -2, 0, true);
            } else if (c & 0x200) {
                // Any other ESC $ byte sets G0 to a two-byte set named by that byte.
                sets_[0] = (c & ~Code{0x200}) * 65536;
                double_[0] = true;
            } else if (c >= 0x21 && c <= 0x7E) {
                // A two-byte set puts the first byte in bits 8–15 and the following byte in the
                // low bits.
                return result(double_[gl_] ? sets_[gl_] | (c << 8) | Byte() : sets_[gl_] | c);
            } else if (c >= 0xA0 && c <= 0xFF) {
                return result(double_[gr_] ? sets_[gr_] | (c << 8) | Byte()
                                           : sets_[gr_] | (c & ~Code{0x80}));
            } else {
                return result(c);
            }
        }
    }

private:
    Code Byte() {
        if (at_ >= bytes_.size()) return kEnd;
        return static_cast<unsigned char>(bytes_[at_++]);
    }

    // `standard`: the final byte that names the default set (ASCII or the
    // top half of Latin-1), which stands as 0.
    void Designate(int set, Code standard, Code half, bool twoBytes) {
        Code final = Byte();
        if (final == standard) final = 0;
        sets_[set] = final * 65536 | half;
        double_[set] = twoBytes;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    std::array<Code, 4> sets_ = {0, 0x80, 0, 0};
    std::array<bool, 4> double_ = {};
    int gl_ = 0;
    int gr_ = 1;
};

}  // namespace

std::vector<Code> InputCodes(std::string_view bytes, bool german) {
    std::vector<Code> codes;
    Iso2022Reader reader(bytes);
    for (Code c = reader.Next(); c != kEnd; c = reader.Next()) {
        // '[' '\' ']' become Ä Ö Ü, and '{' '|' '}' '~' become ä ö ü ß.
        if (german && c >= '[' && c <= ']') {
            c = kGerman[static_cast<std::size_t>(c - '[')];
        } else if (german && c >= '{' && c <= '~') {
            c = kGerman[static_cast<std::size_t>(c - '{' + 3)];
        }
        codes.push_back(c);
    }
    return codes;
}

std::string ArgumentText(std::span<const std::string> words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        text += words[i];
        // An empty word puts a line end in place of the space, so {"a", "", "b"} gives "a \nb".
        if (i + 1 < words.size()) text += words[i].empty() ? '\n' : ' ';
    }
    return text;
}

}  // namespace qv::bigtext
