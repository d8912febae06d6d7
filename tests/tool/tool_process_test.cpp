// Runs the built quillet-filter as a separate process: its byte-exact output,
// its exit status and its one-line complaints on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "filters/catalogue.h"

namespace qv::test {
namespace {

using namespace std::string_literals;

// Where the tool's standard input comes from and its standard output goes.
enum class Input { File, Pipe, Directory };
enum class Output { File, DevFull, ClosedPipe };

struct Outcome {
    int status = -1;  // exit status, or 128 + signal number when killed
    std::string out;
    std::string err;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Store(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int CountLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

Outcome RunTool(const std::vector<std::string>& args, const std::string& input,
                Input inKind = Input::File, Output outKind = Output::File) {
    std::signal(SIGPIPE, SIG_IGN);  // a tool that quits early must not end the test
    // Files of this process alone: other test runs may share the folder.
    const std::string dir = testing::TempDir() + "qf-" + std::to_string(getpid()) + "-";
    const std::string inPath = dir + "in", outPath = dir + "out", errPath = dir + "err";
    Store(inPath, input);
    Store(outPath, "");

    int feed[2] = {-1, -1}, drain[2] = {-1, -1};
    if (inKind == Input::Pipe && pipe(feed) != 0) ADD_FAILURE() << "pipe";
    if (outKind == Output::ClosedPipe) {
        if (pipe(drain) != 0) ADD_FAILURE() << "pipe";
        close(drain[0]);  // nobody will ever read
    }

    pid_t pid = fork();
    if (pid == 0) {
        int inFd = inKind == Input::Pipe        ? feed[0]
                   : inKind == Input::Directory ? open("/", O_RDONLY | O_DIRECTORY)
                                                : open(inPath.c_str(), O_RDONLY);
        int outFd = outKind == Output::ClosedPipe ? drain[1]
                    : outKind == Output::DevFull  ? open("/dev/full", O_WRONLY)
                                                  : open(outPath.c_str(), O_WRONLY | O_TRUNC);
        int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(inFd, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        if (feed[1] >= 0) close(feed[1]);
        std::vector<char*> argv{const_cast<char*>(QV_TOOL_PATH)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(QV_TOOL_PATH, argv.data());
        _exit(127);
    }
    if (inKind == Input::Pipe) {
        close(feed[0]);
        // The tool reads everything before it writes, and its output goes to
        // a file, so feeding the whole input first cannot deadlock.
        for (size_t done = 0; done < input.size();) {
            ssize_t n = write(feed[1], input.data() + done, input.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // the tool stopped reading (it rejected its arguments)
            done += static_cast<size_t>(n);
        }
        close(feed[1]);
    }
    if (drain[1] >= 0) close(drain[1]);

    Outcome run;
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.out = Slurp(outPath);
    run.err = Slurp(errPath);
    return run;
}

std::string Apply(std::string_view caption, std::string text) {
    const qv::Filter* filter = qv::FindFilter(caption);
    EXPECT_NE(filter, nullptr) << caption;
    return filter ? filter->apply(text) : text;
}

TEST(QuilletFilter, ListsEveryCaptionInMenuOrder) {
    std::string expected;
    for (const qv::Filter& f : qv::FilterCatalogue()) expected.append(f.caption).append("\n");
    Outcome run = RunTool({"--list"}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(CountLines(run.out), 34);
    EXPECT_EQ(run.err, "");
}

TEST(QuilletFilter, HelpGoesToStandardOutput) {
    Outcome run = RunTool({"--help"}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("usage: quillet-filter [--from utf-8] [--to utf-8] [--strict] NAME"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("--list"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

// Bytes the art may hold besides its strokes: CR LF, a stray CR, a lone LF,
// NUL and FF. They pass through untouched.
const std::string kArt = "  \xAF\xAF \xAF\r\n|_|\x00\xFF\rx\ny \r\n"s;

TEST(QuilletFilter, AppliesTheChainInOrderByteForByte) {
    struct Case {
        std::vector<std::string> names;
        Input input;
        std::string expected;
    };
    const Case cases[] = {
        // Spaces go first, so the macrons join into a group of three.
        {{"Destroy", "Bubble Top 1"}, Input::File, "\xB0'\xB0'\xB0'\r\n|_|\x00\xFF\rx\ny\r\n"s},
        // The other order leaves the macrons apart.
        {{"Bubble Top 1", "Destroy"}, Input::File, "\xAF\xAF\xAF\r\n|_|\x00\xFF\rx\ny\r\n"s},
        // Letter case of the names does not matter; a pipe works like a file.
        {{"dEsTrOy", "BUBBLE TOP 1"}, Input::Pipe, "\xB0'\xB0'\xB0'\r\n|_|\x00\xFF\rx\ny\r\n"s},
        {{"un-indent"}, Input::File, Apply("Un-Indent", kArt)},
        {{"Ghost", "Reverse", "Indent"},
         Input::Pipe,
         Apply("Indent", Apply("Reverse", Apply("Ghost", kArt)))},
    };
    for (const Case& c : cases) {
        Outcome run = RunTool(c.names, kArt, c.input);
        SCOPED_TRACE(c.names.front() + " ... " + c.names.back());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "");
    }
}

TEST(QuilletFilter, EmptyInputAndInputLargerThanAPipeBuffer) {
    EXPECT_EQ(RunTool({"Destroy"}, "").out, "");
    EXPECT_EQ(RunTool({"Indent"}, "").out, Apply("Indent", ""));

    std::string big;
    for (int i = 0; big.size() < (3u << 20); ++i)
        big += kArt + std::to_string(i) + " /\\ (\xAF\xAF\xAF)\r\n";
    const std::string expected = Apply("Straighten", Apply("Curve", big));
    for (Input input : {Input::File, Input::Pipe}) {
        Outcome run = RunTool({"Curve", "Straighten"}, big, input);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.out == expected) << "output of " << run.out.size() << " bytes differs";
    }
}

TEST(QuilletFilter, RejectsBadArgumentsBeforeReadingAndWritesNothing) {
    struct Case {
        std::vector<std::string> args;
        Input input;
        std::string mustMention;
    };
    const Case cases[] = {
        {{}, Input::File, "no filter named"},
        {{"Bubble Top 9"}, Input::File, "'Bubble Top 9'"},
        // A valid name first does not let the tool start; the bad name is
        // reported even though the input could not be read.
        {{"Ghost", "Gohst"}, Input::Directory, "'Gohst'"},
        {{"--bogus"}, Input::File, "'--bogus'"},
        {{"--list", "Ghost"}, Input::File, "--list"},
        // Control bytes in a name reach the terminal escaped, never raw.
        {{"Ghost\n\x1b[2J\x9b\\"}, Input::File, "'Ghost\\n\\x1b[2J\\x9b\\\\'"},
        {{"--from", "latin-1", "Ghost"}, Input::File, "--from takes utf-8, not 'latin-1'"},
        {{"Ghost", "--to"}, Input::File, "--to takes utf-8, not nothing"},
        {{"--strict", "Ghost"}, Input::File, "--strict goes with --from utf-8"},
    };
    for (const Case& c : cases) {
        Outcome run = RunTool(c.args, kArt, c.input);
        SCOPED_TRACE(c.mustMention);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(CountLines(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.mustMention), std::string::npos) << run.err;
        if (c.mustMention.rfind("--", 0) != 0 || c.mustMention == "--list") {
            EXPECT_NE(run.err.find("run 'quillet-filter --list'"), std::string::npos) << run.err;
        }
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
    }
}

TEST(QuilletFilter, UnreadableInputIsAUsageErrorWithNoOutput) {
    Outcome run = RunTool({"Ghost"}, "", Input::Directory);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quillet-filter: cannot read standard input: is a directory\n");
}

TEST(QuilletFilter, ConvertsFromAndToUtf8AtTheEdges) {
    // "¯¯ ¯" with CR LF and a euro sign, in UTF-8 and in Windows-1252.
    const std::string utf8 = "\xC2\xAF\xC2\xAF \xC2\xAF\r\n\xE2\x82\xAC",
                      cp1252 = "\xAF\xAF \xAF\r\n\x80";
    const std::string smiley = "\xE2\x98\xBA";
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {{"--from", "utf-8"}, utf8, 0, cp1252, ""},
        {{"--from", "UTF-8"}, "\xEF\xBB\xBF" + utf8, 0, cp1252, ""},
        {{"--to", "utf-8"}, cp1252, 0, utf8, ""},
        {{"--from", "utf8", "Destroy", "Bubble Top 1", "--to", "utf8"},
         utf8,
         0,
         "\xC2\xB0'\xC2\xB0'\xC2\xB0'\r\n\xE2\x82\xAC",
         ""},
        // A character with no Windows-1252 form: '?' and a report, or with
        // --strict an error and no output.
        {{"--from", "utf-8", "Reverse"},
         "ab\r\n" + smiley + "c" + smiley,
         0,
         Apply("Reverse", "ab\r\n?c?"),
         "quillet-filter: standard input: 2 characters have no Windows-1252 form and became "
         "\"?\" (line 2, column 1; line 2, column 3).\n"},
        {{"--strict", "--from", "utf-8"},
         "ab" + smiley,
         3,
         "",
         "quillet-filter: standard input: 1 character has no Windows-1252 form and became \"?\" "
         "(line 1, column 3). Nothing written (--strict).\n"},
        // Windows-1252 bytes read as UTF-8 are malformed, and so reported.
        {{"--from", "utf-8"},
         cp1252,
         0,
         "?? ?\r\n?",
         "quillet-filter: standard input: 4 characters have no Windows-1252 form and became "
         "\"?\" (line 1, column 1; line 1, column 2; line 1, column 4; ...).\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        for (Input input : {Input::File, Input::Pipe}) {
            Outcome run = RunTool(c.args, c.input, input);
            EXPECT_EQ(run.status, c.status);
            EXPECT_EQ(run.out, c.out);
            EXPECT_EQ(run.err, c.err);
        }
    }
}

TEST(QuilletFilter, WriteFailuresAreReportedNotSwallowed) {
    // A full disk, and a reader that went away: the tool is not killed by the
    // broken pipe but says so and fails. The big input outgrows the pipe buffer.
    std::string big(1 << 20, '\xAF');
    for (Output output : {Output::DevFull, Output::ClosedPipe}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"Bubble Top 1"}, std::vector<std::string>{"--list"}}) {
            Outcome run = RunTool(args, big, Input::File, output);
            SCOPED_TRACE(args.front() + (output == Output::DevFull ? " > /dev/full" : " | closed"));
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(
                run.err,
                output == Output::DevFull
                    ? "quillet-filter: cannot write standard output: no space left on the device\n"
                    : "quillet-filter: cannot write standard output: broken pipe (the reading "
                      "program has gone)\n");
        }
    }
}

}  // namespace
}  // namespace qv::test
