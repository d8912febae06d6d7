/*
 * Holds the editor's two palettes as constant tables of byte strings and hands them out as
 * read-only spans. The tables live in static storage, so the spans and the string_views in them
 * stay valid for the whole run and callers never copy or free them. Each array's declared size
 * must match its entries: with fewer initializers, the missing places become empty string_views at
 * the end of the list, and with more, the code does not compile. A hex escape takes every hex
 * digit that follows it, so a digit or a letter a–f placed right after an escape would join it.
 */
#include "app/palettes.h"

#include <array>

namespace qv {
namespace {

using namespace std::string_view_literals;

// The decoration strings, Windows-1252 bytes.
constexpr std::array<std::string_view, 43> kList2{
    "\xB8,.-\xB7~\xAC\xB2\xB0''\x98\xA8"sv,    // 1
    "\xA8\x98''\xB0\xB2\xAC~\xB7-.,\xB8"sv,    // 2
    ".\xB7\xB4"sv,                             // 3
    "`\xB7."sv,                                // 4
    "\xB8.\xB7*\xB4"sv,                        // 5
    "`*\xB7.\xB8"sv,                           // 6
    "\xA8\x98\xB0\xB2~\xB7-.\xB8"sv,           // 7
    "\xB8.-\xB7~\xB2\xB0\x98\xA8"sv,           // 8
    "\xB8,.\xB7\xB4"sv,                        // 9
    "`\xB7.,\xB8"sv,                           // 10
    "\xB8-\xB7*\xB4"sv,                        // 11
    "`*\xB7-\xB8"sv,                           // 12
    "'\xB0\xB2\xB7.\xB8"sv,                    // 13
    "\xB8.\xB7\xB2\xB0'"sv,                    // 14
    "\xB2\xB0\x98\xA8\xAF\xA8\x98\xB0\xB2"sv,  // 15
    "\xB8,.-\xB7~\xB2\xB0\xB2\xB7-.\xB8"sv,    // 16
    "\xB8,.-\xB7~\xB7-,"sv,                    // 17
    ",-\xB7~\xB7-.,\xB8"sv,                    // 18
    "\xB7~\xAC\xB2\xB0\xB4"sv,                 // 19
    "`\xB0\xB2\xAC~\xB7"sv,                    // 20
    "\xAF\xA8\xB2~\xB7-.\xB8"sv,               // 21
    "\xB8.-\xB7~\xB2\xA8\xAF"sv,               // 22
    "`\xB0\xB2\xB7-.,\xB8"sv,                  // 23
    "\xA8\x98\xB0\xAA\xB7\xAD.\xB8"sv,         // 24
    "\xB8,. -\xB7~"sv,                         // 25
    "~\xB7- .,\xB8"sv,                         // 26
    "\xA8\x98\xB0\xB2\xB7"sv,                  // 27
    "\xB7\xB2\xB0\x98\xA8"sv,                  // 28
    "\xB8,.-\xB7\xB2\xB0\xB4"sv,               // 29
    "`\xB0\xB2\xB7-.,\xB8"sv,                  // 30
    "\xB8.-\xB7\xAA\xB0\x98\xA8"sv,            // 31
    "O\xBA\xB0\x98\xA8\xA8"sv,                 // 32
    "\xA8\xA8\x98\xB0\xBAO"sv,                 // 33
    "\xAB\xAD.\xB8.\xB7\xB4\xAF"sv,            // 34
    "\xAF`\xB7.\xB8.\xAD\xBB"sv,               // 35
    "\xB0\xBA~\xB7.,\xB8"sv,                   // 36
    "\xB8,.\xB7~\xBA\xB0"sv,                   // 37
    "\xB8,.-\xB7~\xB7~\xB7-.,\xB8"sv,          // 38
    ".-^\xB4`\xAF`^-., "sv,                    // 39
    "\xB8.-~\xB7*'\x98\xA8\xAF"sv,             // 40
    "\xAF\xA8\x98'*\xB7~-.\xB8"sv,             // 41
    "\xB8.-~\xB7*'\x98\xA8\xAF`\xB7\xB8"sv,    // 42
    "\xB8\xB7`\xAF\xA8\x98'*\xB7~-.\xB8"sv,    // 43
};

// The single characters, Windows-1252 bytes (8D has no character of its
// own; it is kept as the byte).
constexpr std::array<std::string_view, 123> kList1{
    "|"sv,    "\xA6"sv, "\xA1"sv, "/"sv,    "\x5C"sv, "("sv,    ")"sv,    "\x99"sv, "\xAF"sv,
    "\xBA"sv, "\xB0"sv, "\xB9"sv, "\xB2"sv, "\xB3"sv, "\x91"sv, "`"sv,    "\xB4"sv, "\x98"sv,
    "^"sv,    "\x93"sv, "\x94"sv, "\xAA"sv, "\xA8"sv, "\x88"sv, "\x82"sv, "\xB8"sv, "\x84"sv,
    "\x85"sv, "\xB7"sv, "\xAD"sv, "\x96"sv, "\xAC"sv, "\x97"sv, "\x8B"sv, "\x9B"sv, "\xAB"sv,
    "\xBB"sv, "\x95"sv, "\xA4"sv, "\xA2"sv, "\xF7"sv, "\xF8"sv, "\xD7"sv, "\xB1"sv, "\xB5"sv,
    "\xA9"sv, "\xAE"sv, "\x8D"sv, "\x86"sv, "\x87"sv, "\xA3"sv, "\xA7"sv, "\xB6"sv, "\xBF"sv,
    "\x89"sv, "\xBC"sv, "\xBD"sv, "\xBE"sv, "\xE0"sv, "\xE1"sv, "\xE2"sv, "\xE3"sv, "\xE4"sv,
    "\xE5"sv, "\xE6"sv, "\xE7"sv, "\xE8"sv, "\xE9"sv, "\xEA"sv, "\xEB"sv, "\xEC"sv, "\xED"sv,
    "\xEE"sv, "\xEF"sv, "\xF0"sv, "\xF1"sv, "\xF2"sv, "\xF3"sv, "\xF4"sv, "\xF5"sv, "\xF6"sv,
    "\xF9"sv, "\xFA"sv, "\xFB"sv, "\xFC"sv, "\xFD"sv, "\xFE"sv, "\xFF"sv, "\x8C"sv, "\xA5"sv,
    "\xC0"sv, "\xC1"sv, "\xC2"sv, "\xC3"sv, "\xC4"sv, "\xC5"sv, "\xC6"sv, "\xC7"sv, "\xC8"sv,
    "\xC9"sv, "\xCA"sv, "\xCB"sv, "\xCC"sv, "\xCD"sv, "\xCE"sv, "\xCF"sv, "\xD0"sv, "\xD1"sv,
    "\xD2"sv, "\xD3"sv, "\xD4"sv, "\xD5"sv, "\xD6"sv, "\xD8"sv, "\xD9"sv, "\xDA"sv, "\xDB"sv,
    "\xDC"sv, "\xDD"sv, "\xDE"sv, "\xDF"sv, "\x8A"sv, "\x83"sv,
};

}  // namespace

// The std::array converts to a span over all 123 entries, in the order they are listed.
std::span<const std::string_view> List1Entries() {
    return kList1;
}

// Spans all 43 entries. The trailing "// n" marks give each entry's 1-based place in the list.
std::span<const std::string_view> List2Entries() {
    return kList2;
}

}  // namespace qv
