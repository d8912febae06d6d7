// quillet-filter: applies art filters from the command line.
//
//   quillet-filter [--from utf-8] [--to utf-8] [--strict] NAME... < art > new-art
//   quillet-filter --list
//   quillet-filter --version
//
// Standard input is read as bytes, the named filters run in the given order,
// and the result goes to standard output as bytes, streamed: lines go out as
// they come in, and memory stays at a few blocks whatever the input's size.
// Names are menu captions, matched without regard to case. The art is
// Windows-1252; --from and --to convert from and to UTF-8 at the edges. Exit
// status: 0 on success, 2 for a usage error or unreadable input, 1 when
// memory runs out or the output cannot be written, 3 when --strict finds
// characters with no Windows-1252 form. Nothing is written for a usage error,
// input that cannot be read at all, or status 3 (--strict reads the whole
// input first); after a failure part way the output is incomplete.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "filters/catalogue.h"
#include "filters/text_encoding.h"
#include "quillet_version.h"
#include "tool/byte_io.h"
#include "tool/chain_stream.h"
#include "tool/pipeline.h"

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
    "the order given and writes the result to standard output as bytes, line\n"
    "by line as the input comes.\n"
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
    "  --version     print the version\n"
    "\n"
    "With --from or --to, no NAME is needed: the art is only converted.\n"
    "\n"
    "Exit status: 0 done, 1 out of memory or output not written, 2 bad name or\n"
    "unreadable input, 3 characters with no Windows-1252 form under --strict\n"
    "(nothing written for a bad name, input that cannot be read at all, or 3;\n"
    "after a failure part way the output is incomplete).\n";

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
    qv::ByteResult<qv::Done> written = qv::WriteStandardOutput(bytes);
    if (written) written = qv::CloseStandardOutput();
    if (!written) {
        Complain("cannot write standard output: " + written.Error());
        return kOutputError;
    }
    return 0;
}

// Says why streaming stopped; returns the exit status for it.
int Failed(const qv::PipeResult& result) {
    using Failure = qv::PipeResult::Failure;
    switch (result.failure) {
        case Failure::Read:
            Complain("cannot read standard input: " + result.error +
                     (result.wroteAny ? "; the output is incomplete" : ""));
            return kUsageError;
        case Failure::Write:
            Complain("cannot write standard output: " + result.error);
            return kOutputError;
        case Failure::Scratch:
            Complain("cannot write the scratch copy for --strict: " + result.error);
            return kOutputError;
        case Failure::Memory:
        case Failure::None:
            break;
    }
    Complain(result.wroteAny ? "out of memory; the output is incomplete"
                             : "out of memory; nothing written");
    return kOutputError;
}

int List() {
    std::string text;
    for (const qv::Filter& filter : qv::FilterCatalogue()) {
        text.append(filter.caption).push_back('\n');
    }
    return Emit(text);
}

}  // namespace

namespace {

// The exit status of a failure already told on standard error.
struct Exit {
    int status;
};

// What the command line asks for: the chain and the conversions at its ends.
struct Request {
    std::vector<const qv::Filter*> chain;
    bool fromUtf8 = false;
    bool toUtf8 = false;
    bool strict = false;
};

// Options and names in any order; every name is checked before any input
// is read. The request, or the exit status of a usage error.
qv::Result<Request, Exit> ParseRequest(const std::vector<std::string_view>& args) {
    Request request;
    request.chain.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--from" || arg == "--to") {
            if (i + 1 == args.size() || !IsUtf8Name(args[i + 1])) {
                const std::string value =
                    i + 1 == args.size() ? "nothing" : "'" + Printable(args[i + 1]) + "'";
                Complain(std::string(arg) + " takes utf-8, not " + value);
                return Exit{kUsageError};
            }
            (arg == "--from" ? request.fromUtf8 : request.toUtf8) = true;
            ++i;
            continue;
        }
        if (arg == "--strict") {
            request.strict = true;
            continue;
        }
        const qv::Filter* filter = qv::FindFilter(arg);
        if (filter == nullptr) {
            std::string message = arg == "--list" ? std::string("--list takes no filter names")
                                                  : "unknown filter '" + Printable(arg) + "'";
            Complain(message + "; run 'quillet-filter --list' for the valid names");
            return Exit{kUsageError};
        }
        request.chain.push_back(filter);
    }
    if (request.strict && !request.fromUtf8) {
        Complain("--strict goes with --from utf-8");
        return Exit{kUsageError};
    }
    if (request.chain.empty() && !request.fromUtf8 && !request.toUtf8) {
        Complain(
            "no filter named; usage: quillet-filter NAME [NAME...] < art > new-art; "
            "run 'quillet-filter --list' for the valid names");
        return Exit{kUsageError};
    }
    return request;
}

// --strict: nothing may be written before the whole input is known to
// convert, so it is read once to learn that, then again to be filtered: from
// where it starts when it is a file, otherwise from a scratch copy. The input
// to filter, or the exit status of a failure.
qv::Result<int, Exit> CheckConvertsWhole(std::size_t blockSize) {
    int input = qv::kStandardInput;
    const long long start = qv::RereadableStart(input);
    int copy = -1;
    if (start < 0) {
        const qv::ByteResult<int> scratch = qv::OpenScratchFile();
        if (!scratch) {
            Complain("cannot make a scratch file for --strict: " + scratch.Error());
            return Exit{kOutputError};
        }
        copy = *scratch;
    }
    qv::ChainStream check({}, {.fromUtf8 = true});
    const qv::PipeResult checked = qv::ReadThrough(input, check, blockSize, copy);
    if (checked.failure != qv::PipeResult::Failure::None) {
        return Exit{Failed(checked)};
    }
    if (check.Unmappable().unmappable > 0) {
        Complain("standard input: " + qv::DescribeUnmappable(check.Unmappable()) +
                 " Nothing written (--strict).");
        return Exit{kUnmappableError};
    }
    if (copy >= 0) input = copy;
    if (const qv::ByteResult<qv::Done> back = qv::SeekTo(input, start < 0 ? 0 : start); !back) {
        Complain("cannot read standard input again: " + back.Error());
        return Exit{kUsageError};
    }
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    qv::PrepareStandardStreams();
    std::vector<std::string_view> args(argv + 1, argv + argc);

    for (std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") return Emit(kHelp);
        if (arg == "--version") return Emit(std::string(kProgram) + " " QV_VERSION "\n");
    }
    if (args.size() == 1 && args[0] == "--list") return List();

    const qv::Result<Request, Exit> request = ParseRequest(args);
    if (!request) return request.Error().status;

    if (const qv::ByteResult<qv::Done> readable = qv::CheckStandardInput(); !readable) {
        Complain("cannot read standard input: " + readable.Error());
        return kUsageError;
    }
    const std::size_t blockSize = qv::BlockSize();
    int input = qv::kStandardInput;
    if (request->strict) {
        const qv::Result<int, Exit> checked = CheckConvertsWhole(blockSize);
        if (!checked) return checked.Error().status;
        input = *checked;
    }

    qv::ChainStream stream(request->chain,
                           {.fromUtf8 = request->fromUtf8, .toUtf8 = request->toUtf8});
    const qv::PipeResult result = qv::StreamThrough(input, stream, blockSize);
    if (result.failure != qv::PipeResult::Failure::None) return Failed(result);
    if (stream.Unmappable().unmappable > 0) {
        Complain("standard input: " + qv::DescribeUnmappable(stream.Unmappable()));
    }
    if (const qv::ByteResult<qv::Done> closed = qv::CloseStandardOutput(); !closed) {
        Complain("cannot write standard output: " + closed.Error());
        return kOutputError;
    }
    return 0;
}
