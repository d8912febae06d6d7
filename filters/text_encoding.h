// Art files as they are found today: Windows-1252, UTF-8 (with or without a
// byte-order mark) or UTF-16 with a byte-order mark. The art itself is always
// Windows-1252; these functions convert at the file boundary, explicitly.
//
// Recognition: a UTF-8 or UTF-16 byte-order mark followed by text that
// decodes cleanly in that encoding (valid UTF-8; UTF-16 of whole units and
// pairs whose characters have a Windows-1252 form, or that holds zero
// bytes, as no Windows-1252 art does). Otherwise text with bytes 80-FF that
// is valid UTF-8 throughout is UTF-8. Anything else, marks that are followed
// by something else included, is Windows-1252 and kept byte for byte (pure
// ASCII reads the same either way).
//
//   ConvertedArt in = ArtFromFileBytes(bytes);
//   if (in.unmappable > 0) Tell(DescribeUnmappable(in));
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class SourceEncoding {
    Windows1252,
    Utf8,
    Utf8WithBom,
    Utf16LittleEndian,  // with its byte-order mark
    Utf16BigEndian,     // with its byte-order mark
};

// A place in the art, both counted from 1. Lines end at CR LF, as the editor
// counts them; the column counts bytes of the converted art.
struct TextPlace {
    std::size_t line = 1;
    std::size_t column = 1;

    friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

// Where NUL bytes sit in the art; the editor's text box cannot hold them.
struct NulBytes {
    std::size_t count = 0;
    std::size_t firstOffset = 0;  // 0-based; meaningful when count > 0
    std::size_t firstLine = 0;    // 1-based, lines ended by LF

    friend bool operator==(const NulBytes&, const NulBytes&) = default;
};

struct ConvertedArt {
    std::string art;
    SourceEncoding from = SourceEncoding::Windows1252;
    // Characters with no Windows-1252 form, and malformed sequences, each of
    // which became one '?'.
    std::size_t unmappable = 0;
    // Where the first of them are in the art (at most kPlacesKept).
    std::vector<TextPlace> firstPlaces;
    // The NUL bytes of the art (after conversion: in UTF-16 every ASCII
    // character has a zero byte, which is no NUL of the art).
    NulBytes nul;

    static constexpr std::size_t kPlacesKept = 3;
};

SourceEncoding RecogniseEncoding(std::string_view bytes);

// The art that a file's bytes hold, by the rules above. With `cutShort`
// the bytes are only the start of the file: a character that the cut split
// at the end is left out instead of counting as malformed (and does not
// keep UTF-8 from being recognised).
ConvertedArt ArtFromFileBytes(std::string_view bytes, bool cutShort = false);

// The art from bytes that are meant to be UTF-8 (a byte-order mark is
// skipped); malformed sequences become '?' and count as unmappable.
ConvertedArt ArtFromUtf8(std::string_view bytes);

// UTF-8 that comes in pieces, converted as ArtFromUtf8 converts the whole:
// a byte-order mark is skipped at the very start only, and the places of the
// characters with no Windows-1252 form count lines across the pieces.
//
//   Utf8ArtStream stream;
//   while (ReadUpToALineBreak(piece)) Use(stream.Next(piece));
//   if (stream.Report().unmappable > 0) Tell(DescribeUnmappable(stream.Report()));
class Utf8ArtStream {
public:
    // The art of the next piece. A piece ends where a character ends (after
    // an ASCII byte, for instance), or is the last.
    std::string Next(std::string_view bytes);

    // The characters so far with no Windows-1252 form; its art stays empty.
    const ConvertedArt& Report() const { return report_; }

private:
    ConvertedArt report_;
    // Where the art made so far ends: its line, where that line starts, its
    // size and its last byte.
    std::size_t line_ = 1;
    std::size_t lineStart_ = 0;
    std::size_t written_ = 0;
    char last_ = 0;
    bool started_ = false;
};

// The art as UTF-8, without a byte-order mark. Every byte has a form: the
// five bytes that Windows-1252 leaves unassigned (81 8D 8F 90 9D) become the
// control characters of the same number, which ArtFromUtf8 maps back.
std::string Utf8FromArt(std::string_view art);

// The UTF-8 character at the front of `text`, which is not empty: `length`
// is its length in bytes, or 0 when the front is malformed (a stray byte,
// an overlong form, a surrogate, past U+10FFFF, or cut short); then
// `malformed` is the length of the malformed part, at least 1: the lead byte
// and the continuation bytes that fit it.
struct Utf8Character {
    char32_t code = 0;
    std::size_t length = 0;
    std::size_t malformed = 0;
};
Utf8Character DecodeUtf8(std::string_view text);

// The character of a Windows-1252 byte (the five unassigned bytes stand for
// the control characters of their own numbers), and the byte of a character,
// or -1 when it has none. The two are inverse on every byte.
char32_t Windows1252Character(unsigned char byte);
int Windows1252Byte(char32_t character);

// "UTF-8", "UTF-8 with a byte-order mark", "UTF-16 (little-endian)", ...
std::string_view EncodingName(SourceEncoding encoding);

// One sentence for the user, e.g. "2 characters have no Windows-1252 form
// and became \"?\" (line 1, column 3; line 4, column 1)."; empty when every
// character had a form.
std::string DescribeUnmappable(const ConvertedArt& converted);

}  // namespace qv
