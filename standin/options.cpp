/*
 * Reads the command line into Options one argument at a time, so a repeated option's later value
 * replaces the earlier one. An option whose value is missing at the end fails its hasValue test
 * and falls into "not understood", so "--rooms" given last reports "not understood: --rooms".
 * Values are turned from wide text into single-byte text with To1252 before being kept or
 * compared. On any error parsing stops at once, and WinMain shows the error together with kUsage.
 */
#include "standin/options.h"

#include <windows.h>

#include <cwchar>

#include "standin/text_1252.h"

namespace standin {

const char kUsage[] =
    "quillet-chat-standin [options]\n"
    "\n"
    "A stand-in chat client for tests and demonstrations: a frame with one chat\n"
    "room whose entry box posts its text to the room's transcript on Enter.\n"
    "\n"
    "  --record FILE          record every posted line, set text and typed character\n"
    "                         (millisecond time of day and bytes in hexadecimal);\n"
    "                         writes \"ready\" once the windows exist\n"
    "  --no-room              open no room at all\n"
    "  --rooms N              open N rooms (room1 is the upper one)\n"
    "  --decoy-without CLASS  put a document window above the rooms that lacks the\n"
    "                         control class CLASS (RICHCNTL, _AOL_Listbox,\n"
    "                         _AOL_Icon or _AOL_Static)\n"
    "  --nested               put the room's controls one level deeper\n"
    "  --single-richcntl      give the room a transcript but no entry box\n"
    "  --leftover TEXT        leave TEXT in the entry box at start\n"
    "  --stuck-box            the entry box posts its text but never empties\n"
    "  --hung-box             the client stops answering for a while once its\n"
    "                         entry box has been set\n";

namespace {

// Exact, case-sensitive names: the four classes a document window can leave out.
bool IsControlClass(const std::string& name) {
    return name == "RICHCNTL" || name == "_AOL_Listbox" || name == "_AOL_Icon" ||
           name == "_AOL_Static";
}

}  // namespace

bool ParseOptions(const std::vector<std::wstring>& args, Options& options, bool& help,
                  std::string& error) {
    help = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        // hasValue is tested before value() is called, so the ++i inside never passes the end. It
        // also makes the loop skip the value it consumed.
        const bool hasValue = i + 1 < args.size();
        auto value = [&]() -> const std::wstring& { return args[++i]; };
        // Help does not stop parsing: a later bad argument still fails.
        if (arg == L"--help" || arg == L"-h" || arg == L"/?") {
            help = true;
        } else if (arg == L"--record" && hasValue) {
            options.recordPath = value();
        } else if (arg == L"--no-room") {
            options.rooms = 0;
        } else if (arg == L"--rooms" && hasValue) {
            const std::wstring& count = value();
            wchar_t* end = nullptr;
            const long rooms = std::wcstol(count.c_str(), &end, 10);
            // The empty check matters because wcstol returns 0 for "" with end already at the
            // terminator. *end must reach the terminator, so "3x" is refused, and an overflow
            // clamps to LONG_MAX, which lies outside 0 to 20.
            if (count.empty() || *end != L'\0' || rooms < 0 || rooms > 20) {
                error = "--rooms takes a number from 0 to 20";
                return false;
            }
            options.rooms = static_cast<int>(rooms);
        } else if (arg == L"--decoy-without" && hasValue) {
            // Checked after conversion, against the single-byte class names.
            options.decoyWithout = To1252(value());
            if (!IsControlClass(options.decoyWithout)) {
                error = "--decoy-without takes RICHCNTL, _AOL_Listbox, _AOL_Icon or _AOL_Static";
                return false;
            }
        } else if (arg == L"--nested") {
            options.nested = true;
        } else if (arg == L"--single-richcntl") {
            options.singleRichText = true;
        } else if (arg == L"--leftover" && hasValue) {
            options.leftover = To1252(value());
        } else if (arg == L"--stuck-box") {
            options.stuckBox = true;
        } else if (arg == L"--hung-box") {
            options.hungBox = true;
        } else {
            error = "not understood: " + To1252(arg);
            return false;
        }
    }
    return true;
}

}  // namespace standin
