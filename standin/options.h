// The stand-in's command line: which windows it opens and where it records.
#pragma once

#include <string>
#include <vector>

namespace standin {

struct Options {
    std::wstring recordPath;      // --record FILE; empty: nothing recorded
    int rooms = 1;                // --rooms N (0 with --no-room)
    std::string decoyWithout;     // --decoy-without CLASS: a document above the rooms lacking CLASS
    bool nested = false;          // --nested: the room's controls sit one level deeper
    bool singleRichText = false;  // --single-richcntl: the room has no entry box
    std::string leftover;         // --leftover TEXT: left in the entry box at start
    bool stuckBox = false;        // --stuck-box: the entry box never empties
    bool hungBox = false;         // --hung-box: the entry box stops answering once it is set
};

// The usage text shown for --help and for a command line that is not understood.
extern const char kUsage[];

// Reads the arguments after the program name. False, with `error` set, when
// an argument is not understood; `help` is set for --help.
[[nodiscard]] bool ParseOptions(const std::vector<std::wstring>& args, Options& options, bool& help,
                                std::string& error);

}  // namespace standin
