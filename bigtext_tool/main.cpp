// quillet-bigtext: text in big letters made of characters, in a FIGlet
// font, with figlet's options, printing what figlet prints byte for byte.
//
//   quillet-bigtext [-f FONT] [-d DIR] [-w WIDTH] [-c|-l|-r|-x] [-k|-W|-S|-s|-o|-m MODE]
//                   [-p|-n] [-L|-R|-X] [-D|-E] [TEXT...]
//   quillet-bigtext --version
//
// The text comes from the arguments or else standard input, as bytes
// (Windows-1252; on Windows the arguments are turned into Windows-1252).
// Fonts: the built-in ones by name, FONT.flf in DIR, or a file. Exit
// status: 0 done, 1 a font that cannot be read (one line on standard error
// naming the file and line) or a usage error.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bigtext/builtin_fonts.h"
#include "bigtext/figfont.h"
#include "bigtext/layout.h"
#include "bigtext_tool/input_codes.h"
#include "bigtext_tool/platform.h"
#include "quillet_version.h"

namespace {

using namespace qv::bigtext;
using qv::bigtext_tool::PathOf;

constexpr std::string_view kProgram = "quillet-bigtext";
constexpr int kFailure = 1;

constexpr std::string_view kUsage =
    "Usage: quillet-bigtext [ -cklnoprsxDELRSWX ] [ -d fontdirectory ]\n"
    "              [ -f fontfile ] [ -m smushmode ] [ -w outputwidth ] [ message ]\n";

constexpr std::string_view kHelp =
    "\n"
    "Prints the message (or standard input) in big letters made of characters.\n"
    "\n"
    "  -f FONT   a built-in font (standard, the default, banner, big, block, bubble,\n"
    "            digital, ivrit, lean, mini, mnemonic, script, shadow, slant, small,\n"
    "            smscript, smshadow, smslant, term), FONT.flf in the -d folder, or a\n"
    "            .flf file\n"
    "  -d DIR    the folder of fonts\n"
    "  -w WIDTH  the output's width (80)\n"
    "  -l -c -r  left, centred, right; -x by the print direction\n"
    "  -k        kerning     -W full width     -s the font's layout\n"
    "  -S        smushing    -o overlapping    -m MODE  figlet's smushing mode\n"
    "  -p        paragraphs: single line ends join lines     -n  every line end breaks\n"
    "  -L -R     left to right, right to left; -X by the font\n"
    "  -D -E     [\\]{|}~ as German letters, or not\n"
    "  --version print the version\n";

struct Options {
    std::string font = "standard";
    std::optional<std::string> folder;
    Layout layout;
    bool german = false;
    std::vector<std::size_t> words;  // the text's words: their places among the arguments
    bool textFromArguments = false;
};

int UsageError(std::string_view message) {
    std::cerr << kProgram << ": " << message << '\n' << kUsage << kHelp;
    return kFailure;
}

bool EndsWithFold(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    text.remove_prefix(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != suffix[i]) return false;
    }
    return true;
}

// -m as figlet reads it: less than -1 the font's own, 0 kerning, -1 full
// width, any other value its smushing rules.
void SetMode(Layout& layout, int mode) {
    if (mode < -1) {
        layout.spacing = Spacing::FontDefault;
    } else if (mode == 0) {
        layout.spacing = Spacing::Kerning;
    } else if (mode == -1) {
        layout.spacing = Spacing::FullWidth;
    } else {
        layout.spacing = Spacing::Rules;
        layout.rules = mode & 63;
    }
}

// Options anywhere among the words, clustered or not, a value joined or
// the next word; "--" ends them.
std::optional<int> ParseArguments(const std::vector<std::string>& args, Options& options) {
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            options.words.push_back(i);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        if (arg == "--version") {
            std::cout << kProgram << ' ' << QV_VERSION << '\n';
            return 0;
        }
        for (std::size_t k = 1; k < arg.size(); ++k) {
            const char option = arg[k];
            std::string value;
            if (std::string_view("fdwm").find(option) != std::string_view::npos) {
                if (k + 1 < arg.size()) {
                    value = arg.substr(k + 1);
                } else if (i + 1 < args.size()) {
                    value = args[++i];
                } else {
                    return UsageError(std::string("option requires an argument -- '") + option +
                                      "'");
                }
                k = arg.size();
            }
            Layout& layout = options.layout;
            switch (option) {
                case 'f':
                    options.font = value;
                    break;
                case 'd':
                    options.folder = value;
                    break;
                case 'w':
                    if (const int width = std::atoi(value.c_str()); width > 0) layout.width = width;
                    break;
                case 'm':
                    SetMode(layout, std::atoi(value.c_str()));
                    break;
                case 'x':
                    layout.justify = Justify::Default;
                    break;
                case 'l':
                    layout.justify = Justify::Left;
                    break;
                case 'c':
                    layout.justify = Justify::Center;
                    break;
                case 'r':
                    layout.justify = Justify::Right;
                    break;
                case 'k':
                    layout.spacing = Spacing::Kerning;
                    break;
                case 'W':
                    layout.spacing = Spacing::FullWidth;
                    break;
                case 'S':
                    layout.spacing = Spacing::Smushing;
                    break;
                case 's':
                    layout.spacing = Spacing::FontDefault;
                    break;
                case 'o':
                    layout.spacing = Spacing::Overlapping;
                    break;
                case 'p':
                    layout.paragraphs = true;
                    break;
                case 'n':
                    layout.paragraphs = false;
                    break;
                case 'L':
                    layout.direction = Direction::LeftToRight;
                    break;
                case 'R':
                    layout.direction = Direction::RightToLeft;
                    break;
                case 'X':
                    layout.direction = Direction::FontDefault;
                    break;
                case 'D':
                    options.german = true;
                    break;
                case 'E':
                    options.german = false;
                    break;
                case 'A':
                    options.textFromArguments = true;
                    break;
                case 'N':
                    break;  // no control files to clear
                case 'h':
                    std::cout << kUsage << kHelp;
                    return 0;
                default:
                    return UsageError(std::string("invalid option -- '") + option + "'");
            }
        }
    }
    if (!options.words.empty()) options.textFromArguments = true;
    return std::nullopt;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// The font's name and bytes: FONT.flf in the folder (when one is given),
// the built-in font, then FONT.flf as a path.
struct FontFile {
    std::string name;
    std::string bytes;
};

std::optional<FontFile> FindFont(const Options& options) {
    std::string name = options.font;
    if (EndsWithFold(name, ".flf")) name.resize(name.size() - 4);
    const bool bare = name.find_first_of("/\\") == std::string::npos;
    if (bare && options.folder) {
        const std::filesystem::path path = PathOf(*options.folder) / PathOf(name + ".flf");
        if (std::optional<std::string> bytes = ReadFile(path)) {
            return FontFile{*options.folder + "/" + name + ".flf", std::move(*bytes)};
        }
    }
    if (bare) {
        if (const BuiltinFont* font = FindBuiltinFont(name)) {
            return FontFile{name + ".flf", std::string(font->bytes)};
        }
    }
    if (std::optional<std::string> bytes = ReadFile(PathOf(name + ".flf"))) {
        return FontFile{name + ".flf", std::move(*bytes)};
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // Text in Windows-1252, the art's bytes; names of files as the system gives them.
    const qv::bigtext_tool::Arguments arguments = qv::bigtext_tool::ReadArguments(argc, argv);
    const std::vector<std::string>& args = arguments.names;
    Options options;
    if (const std::optional<int> status = ParseArguments(args, options)) return *status;

    if (EndsWithFold(options.font, ".tlf")) {
        std::cerr << kProgram << ": " << options.font
                  << ": .tlf fonts (UTF-8) are not read yet; use a .flf font\n";
        return kFailure;
    }
    const std::optional<FontFile> file = FindFont(options);
    if (!file) {
        std::cerr << kProgram << ": " << options.font << ": Unable to open font file\n";
        return kFailure;
    }
    const qv::Result<Font, FontError> parsed = ParseFont(file->bytes, file->name);
    if (!parsed) {
        std::cerr << kProgram << ": " << parsed.Error().Text() << '\n';
        return kFailure;
    }

    std::string text;
    if (options.textFromArguments) {
        std::vector<std::string> words;
        for (const std::size_t i : options.words) {
            words.push_back(arguments.text[i]);
        }
        text = ArgumentText(words);
    } else {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    const std::string out = Render(*parsed, InputCodes(text, options.german), options.layout);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : kFailure;
}
