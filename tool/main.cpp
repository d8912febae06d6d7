// quillet-filter: applies art filters from the command line.
//
//   quillet-filter NAME [NAME...] < art > new-art
//   quillet-filter --list
//
// Standard input is read whole as bytes, the named filters run in the given
// order, and the result goes to standard output as bytes. Names are menu
// captions, matched without regard to case. Exit status: 0 on success, 2 for
// a usage error or unreadable input, 1 when memory runs out or the output
// cannot be written. Nothing is written to standard output unless the whole
// result is there.
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "filters/catalogue.h"
#include "filters/event_pump.h"
#include "tool/byte_io.h"

namespace {

constexpr std::string_view kProgram = "quillet-filter";
constexpr int kUsageError = 2;
constexpr int kOutputError = 1;

constexpr std::string_view kHelp =
    "usage: quillet-filter NAME [NAME...] < art > new-art\n"
    "       quillet-filter --list\n"
    "\n"
    "Reads the art from standard input as bytes, applies the named filters in\n"
    "the order given and writes the result to standard output as bytes.\n"
    "A NAME is a filter's menu caption, such as \"Bubble Top 1\" or \"Un-Indent\",\n"
    "in any letter case; quote names that hold spaces.\n"
    "\n"
    "  --list   print the names of the 34 filters, one per line\n"
    "  --help   print this text\n"
    "\n"
    "Exit status: 0 done, 1 out of memory or output not written, 2 bad name or\n"
    "unreadable input (nothing written).\n";

// One line on standard error, with the program's name in front.
void Complain(std::string_view message) {
    std::string line;
    line.reserve(kProgram.size() + 2 + message.size() + 1);
    line.append(kProgram).append(": ").append(message).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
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
    if (args.empty()) {
        Complain(
            "no filter named; usage: quillet-filter NAME [NAME...] < art > new-art; "
            "run 'quillet-filter --list' for the valid names");
        return kUsageError;
    }

    // Every name is checked before any input is read.
    std::vector<const qv::Filter*> chain;
    chain.reserve(args.size());
    for (std::string_view arg : args) {
        const qv::Filter* filter = qv::FindFilter(arg);
        if (filter == nullptr) {
            std::string message = arg == "--list" ? std::string("--list takes no filter names")
                                                  : "unknown filter '" + std::string(arg) + "'";
            Complain(message + "; run 'quillet-filter --list' for the valid names");
            return kUsageError;
        }
        chain.push_back(filter);
    }

    std::string art;
    try {
        qv::ByteBuffer input;
        std::string error;
        if (!qv::ReadStandardInput(input, error)) {
            Complain("cannot read standard input: " + error);
            return kUsageError;
        }
        // Each filter reads the previous result and replaces it; the input
        // goes as soon as the first result is there.
        const qv::EventPump no_events;
        art = chain.front()->apply(input.view(), no_events);
        input = qv::ByteBuffer{};
        for (std::size_t i = 1; i < chain.size(); ++i) {
            art = chain[i]->apply(art, no_events);
        }
    } catch (const std::bad_alloc&) {
        Complain("out of memory; nothing written");
        return kOutputError;
    }
    return Emit(art);
}
