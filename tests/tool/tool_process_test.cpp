// Runs the built quillet-filter as a separate process: its byte-exact output,
// its exit status and its one-line complaints on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "filters/catalogue.h"
#include "filters/text_encoding.h"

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

// `blockBytes`, when not 0, is the block size the tool streams with, so that
// small inputs are cut into many blocks.
Outcome RunTool(const std::vector<std::string>& args, const std::string& input,
                Input inKind = Input::File, Output outKind = Output::File,
                std::size_t blockBytes = 0) {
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
        if (blockBytes > 0) setenv("QV_FILTER_BLOCK_BYTES", std::to_string(blockBytes).c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(QV_TOOL_PATH)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(QV_TOOL_PATH, argv.data());
        _exit(127);
    }
    if (inKind == Input::Pipe) {
        close(feed[0]);
        // The tool's output goes to a file, so feeding the whole input first
        // cannot deadlock.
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

// Blocks of a few bytes, so that short inputs cross many of them: a CR LF
// split between two blocks, lines longer than a block, the conversions and
// the report of where unmappable characters are.
TEST(QuilletFilter, StreamsInBlocksWithTheWholeInputsResult) {
    const std::string utf8 = "\xC2\xAF\xC2\xAF\xC2\xAF\xC2\xAF  |\r\n\xE2\x98\xBA/ \r\n\r\n" +
                             std::string(40, '_') + "\xE2\x98\xBA\r\n\xE2\x82\xAC";
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string expected;
        std::string err;
    };
    const std::string art = "  \xAF\xAF\xAF\r\n" + std::string(50, '\xAF') + "\r\n|  |\r\r\n";
    const Case cases[] = {
        {{"Indent"}, art, Apply("Indent", art), ""},
        {{"Bubble Top 1", "Stretch"}, art, Apply("Stretch", Apply("Bubble Top 1", art)), ""},
        {{"Reverse", "Shadow"}, art, Apply("Shadow", Apply("Reverse", art)), ""},
        {{"--from", "utf-8", "Curve Bottom", "Indent", "--to", "utf-8"},
         utf8,
         Utf8FromArt(Apply("Indent", Apply("Curve Bottom", ArtFromUtf8(utf8).art))),
         "quillet-filter: standard input: 2 characters have no Windows-1252 form and became "
         "\"?\" (line 2, column 1; line 4, column 41).\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        for (Input input : {Input::File, Input::Pipe}) {
            for (std::size_t block : {1, 3, 4, 7}) {
                Outcome run = RunTool(c.args, c.input, input, Output::File, block);
                EXPECT_EQ(run.status, 0);
                EXPECT_EQ(run.out, c.expected) << "blocks of " << block;
                EXPECT_EQ(run.err, c.err);
            }
        }
    }
}

// --strict still writes nothing when a character has no Windows-1252 form,
// however late it comes; a pipe is kept in a scratch file meanwhile.
TEST(QuilletFilter, StrictReadsTheWholeInputBeforeWriting) {
    std::string good;
    for (int i = 0; i < 200; ++i) good += "\xC2\xAF\xC2\xAF\xC2\xAF |\r\n";
    const std::string bad = good + "\xE2\x98\xBA";
    for (Input input : {Input::File, Input::Pipe}) {
        Outcome refused =
            RunTool({"--strict", "--from", "utf-8", "Shadow"}, bad, input, Output::File, 64);
        EXPECT_EQ(refused.status, 3);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err,
                  "quillet-filter: standard input: 1 character has no Windows-1252 form and "
                  "became \"?\" (line 201, column 1). Nothing written (--strict).\n");

        Outcome done = RunTool({"--strict", "--from", "utf-8", "Shadow", "--to", "utf-8"}, good,
                               input, Output::File, 64);
        EXPECT_EQ(done.status, 0) << done.err;
        EXPECT_EQ(done.out, Utf8FromArt(Apply("Shadow", ArtFromUtf8(good).art)));
        EXPECT_EQ(done.err, "");
    }
}

// The first lines come out while the input is still open: a program behind
// the tool in a pipeline need not wait for the end.
TEST(QuilletFilter, WritesTheFirstLinesBeforeTheInputEnds) {
    std::signal(SIGPIPE, SIG_IGN);
    int feed[2], drain[2];
    ASSERT_EQ(pipe(feed), 0);
    ASSERT_EQ(pipe(drain), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(feed[0], 0);
        dup2(drain[1], 1);
        for (int fd : {feed[0], feed[1], drain[0], drain[1]}) close(fd);
        execl(QV_TOOL_PATH, QV_TOOL_PATH, "Bubble Top 1", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(feed[0]);
    close(drain[1]);
    const std::string first = "\xAF\xAF\xAF\r\n";
    ASSERT_EQ(write(feed[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    // A generous bound, only so that a tool that waits for the end fails
    // instead of hanging the test.
    std::string out;
    const std::string expected = "\xB0'\xB0'\xB0'\r\n";
    while (out.size() < expected.size()) {
        pollfd ready{drain[0], POLLIN, 0};
        if (poll(&ready, 1, 30000) <= 0) break;
        char buffer[64];
        const ssize_t n = read(drain[0], buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(out, expected) << "nothing came out while the input was open";
    close(feed[1]);
    char buffer[64];
    while (read(drain[0], buffer, sizeof buffer) > 0) {
    }
    close(drain[0]);
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0);
}

// Random chains on random art in random small blocks: the tool's output is
// the chain's result on the whole input.
TEST(QuilletFilter, RandomChainsStreamedGiveTheWholeInputsResult) {
    std::mt19937 random(15);
    auto number = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const std::string strokes[] = {" ", "   ", "\xAF\xAF\xAF", "___", "|", "/", "\\",
                                   "'", "(",   "\r\n",         "\r",  "\n"};
    const auto catalogue = FilterCatalogue();
    for (int round = 0; round < 40; ++round) {
        std::vector<std::string> names;
        std::string expected;
        for (int i = 0; i < 40 * number(1, 100); ++i) expected += strokes[number(0, 11)];
        const std::string input = expected;
        for (int i = number(1, 3); i > 0; --i) {
            const Filter& filter = catalogue[static_cast<std::size_t>(number(0, 33))];
            names.emplace_back(filter.caption);
            expected = filter.apply(expected);
        }
        const std::size_t block = static_cast<std::size_t>(number(1, 300));
        Outcome run =
            RunTool(names, input, number(0, 1) ? Input::Pipe : Input::File, Output::File, block);
        SCOPED_TRACE(names.front() + " ... " + names.back() + ", blocks of " +
                     std::to_string(block));
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_TRUE(run.out == expected) << "round " << round;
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
