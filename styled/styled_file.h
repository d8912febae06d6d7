// A whole IRC-formatted art file: its bytes to lines of styled characters
// and back.
//
// Reading, the encoding is recognised as every art file's is
// (filters/text_encoding.h: a byte-order mark, else valid UTF-8 with bytes
// 80-FF, else Windows-1252, each byte one character); lines end at CR LF, CR
// or LF, and each line keeps its own line break, so a file that ends without
// one has a last line without one, and one that ends with one has an empty
// last line after it. Each line is decoded by DecodeIrcLine.
//
// Writing, each line is encoded by EncodeIrcLine (or, asked for,
// EncodeIrcLineForTheEye) and followed by its line
// break, in the encoding asked for (a byte-order mark where it has one). In
// Windows-1252 a character with no byte becomes '?' and is counted. Text
// without looks whose characters all have a Windows-1252 byte, none of them
// a formatting code, comes back byte for byte.
//
//   StyledFile file = DecodeIrcFile(bytes);
//   if (file.notes.hexColours > 0) Tell("24-bit colours became the nearest of the 99");
//   EncodedFile out = EncodeIrcFile(file.lines, file.from);
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filters/text_encoding.h"
#include "styled/irc_format.h"
#include "styled/styled_text.h"

namespace qv::styled {

enum class LineBreak : std::uint8_t { None, Lf, CrLf, Cr };

struct StyledFileLine {
    StyledLine chars;
    LineBreak end = LineBreak::None;

    friend bool operator==(const StyledFileLine&, const StyledFileLine&) = default;
};

struct StyledFile {
    std::vector<StyledFileLine> lines;  // at least one, the last without a break
    SourceEncoding from = SourceEncoding::Windows1252;
    DecodeNotes notes;
};

StyledFile DecodeIrcFile(std::string_view bytes);

struct EncodedFile {
    std::string bytes;
    // Characters written as '?' (Windows-1252 only).
    std::size_t unmappable = 0;
};

EncodedFile EncodeIrcFile(std::span<const StyledFileLine> lines, SourceEncoding to,
                          LineCodes codes = LineCodes::Exact);

}  // namespace qv::styled
