// quillet-filter: applies art filters from the command line.
//
//   quillet-filter [--from utf-8] [--to utf-8] [--strict] NAME... < art > new-art
//   quillet-filter --list
//
// Standard input is read whole as bytes, the named filters run in the given
// order, and the result goes to standard output as bytes. Names are menu
// captions, matched without regard to case. The art is Windows-1252; --from
// and --to convert from and to UTF-8 at the edges. Exit status: 0 on
// success, 2 for a usage error or unreadable input, 1 when memory runs out or
// the output cannot be written, 3 when --strict finds characters with no
// Windows-1252 form. Nothing is written to standard output unless the whole
// result is there.
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "filters/catalogue.h"
#include "filters/text_encoding.h"
#include "tool/byte_io.h"

namespace {

constexpr std::string_view kProgram = "quillet-filter";
constexpr int kUsageError = 2;
constexpr int kOutputError = 1;
constexpr int kUnmappableError = 3;

constexpr std::string_view kHelp =
    "usage: quillet-filter [--from utf-8] [--to utf-8] [--strict] NAME... < art > new-art\n"
    "       quillet-filter --list\n"
    "\n"
    "Reads the art from standard input as bytes, applies the named filters in\n"
    "the order given and writes the result to standard output as bytes.\n"
    "A NAME is a filter's menu caption, such as \"Bubble Top 1\" or \"Un-Indent\",\n"
    "in any letter case; quote names that hold spaces. The art is Windows-1252.\n"
    "\n"
    "  --from utf-8  read UTF-8 (a byte-order mark is skipped) and turn it into\n"
    "                Windows-1252; a character with no Windows-1252 form becomes\n"
    "                '?', and how many and where is said on standard error\n"
    "  --to utf-8    write the result as UTF-8\n"
    "  --strict      with --from: refuse characters with no Windows-1252 form\n"
    "  --list        print the names of the 34 filters, one per line\n"
    "  --help        print this text\n"
    "\n"
    "With --from or --to, no NAME is needed: the art is only converted.\n"
    "\n"
    "Exit status: 0 done, 1 out of memory or output not written, 2 bad name or\n"
    "unreadable input, 3 characters with no Windows-1252 form under --strict\n"
    "(nothing written but for status 0).\n";

// One line on standard error, with the program's name in front.
void Complain(std::string_view message) {
    std::string line;
    line.reserve(kProgram.size() + 2 + message.size() + 1);
    line.append(kProgram).append(": ").append(message).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// An argument as it may be shown on a terminal: bytes outside printable
// ASCII, and the backslash, are written as escapes (\n, \x1b, \\).
std::string Printable(std::string_view arg) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (char ch : arg) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c >= 0x20 && c < 0x7F) {
                    out.push_back(ch);
                } else {
                    out += "\\x";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 15]);
                }
        }
    }
    return out;
}

// The value of --from or --to: UTF-8 is the one encoding besides the art's.
bool IsUtf8Name(std::string_view name) {
    return name == "utf-8" || name == "UTF-8" || name == "utf8" || name == "UTF8";
}

int Emit(std::string_view bytes) {
    std::string error;
    if (!qv::WriteStandardOutput(bytes, error) || !qv::CloseStandardOutput(error)) {
        Complain("cannot write standard output: " + error);
        return kOutputError;
    }
    return 0;
}

int List() {
    std::string text;
    for (const qv::Filter& filter : qv::FilterCatalogue()) {
        text.append(filter.caption).push_back('\n');
    }
    return Emit(text);
}

}  // namespace

int main(int argc, char** argv) {
    qv::PrepareStandardStreams();
    std::vector<std::string_view> args(argv + 1, argv + argc);

    for (std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") return Emit(kHelp);
    }
    if (args.size() == 1 && args[0] == "--list") return List();

    // Options and names in any order; every name is checked before any input
    // is read.
    bool fromUtf8 = false, toUtf8 = false, strict = false;
    std::vector<const qv::Filter*> chain;
    chain.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--from" || arg == "--to") {
            if (i + 1 == args.size() || !IsUtf8Name(args[i + 1])) {
                const std::string value =
                    i + 1 == args.size() ? "nothing" : "'" + Printable(args[i + 1]) + "'";
                Complain(std::string(arg) + " takes utf-8, not " + value);
                return kUsageError;
            }
            (arg == "--from" ? fromUtf8 : toUtf8) = true;
            ++i;
            continue;
        }
        if (arg == "--strict") {
            strict = true;
            continue;
        }
        const qv::Filter* filter = qv::FindFilter(arg);
        if (filter == nullptr) {
            std::string message = arg == "--list" ? std::string("--list takes no filter names")
                                                  : "unknown filter '" + Printable(arg) + "'";
            Complain(message + "; run 'quillet-filter --list' for the valid names");
            return kUsageError;
        }
        chain.push_back(filter);
    }
    if (strict && !fromUtf8) {
        Complain("--strict goes with --from utf-8");
        return kUsageError;
    }
    if (chain.empty() && !fromUtf8 && !toUtf8) {
        Complain(
            "no filter named; usage: quillet-filter NAME [NAME...] < art > new-art; "
            "run 'quillet-filter --list' for the valid names");
        return kUsageError;
    }

    std::string art;
    try {
        qv::ByteBuffer input;
        std::string error;
        if (!qv::ReadStandardInput(input, error)) {
            Complain("cannot read standard input: " + error);
            return kUsageError;
        }
        std::string_view text = input.view();
        if (fromUtf8) {
            qv::ConvertedArt converted = qv::ArtFromUtf8(text);
            input = qv::ByteBuffer{};
            if (converted.unmappable > 0) {
                if (strict) {
                    Complain("standard input: " + qv::DescribeUnmappable(converted) +
                             " Nothing written (--strict).");
                    return kUnmappableError;
                }
                Complain("standard input: " + qv::DescribeUnmappable(converted));
            }
            art = std::move(converted.art);
            text = art;
        }
        // Each filter reads the previous result and replaces it; the input
        // goes as soon as the first result is there.
        for (const qv::Filter* filter : chain) {
            art = filter->apply(text);
            input = qv::ByteBuffer{};
            text = art;
        }
        if (toUtf8) return Emit(qv::Utf8FromArt(text));
        return Emit(text);
    } catch (const std::bad_alloc&) {
        Complain("out of memory; nothing written");
        return kOutputError;
    }
}
