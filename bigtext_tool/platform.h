// What quillet-bigtext takes from its system, in a half for each
// (platform_win.cpp, platform_posix.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qv::bigtext_tool {

// The arguments after the program's name, twice: `names` as names of files
// and folders are given (UTF-8 on Windows, the system's bytes elsewhere),
// `text` as the art's bytes (Windows-1252 on Windows, where the command line
// is Unicode; the bytes as given elsewhere). Standard input and output are
// made binary on the way.
struct Arguments {
    std::vector<std::string> names;
    std::vector<std::string> text;
};
Arguments ReadArguments(int argc, char** argv);

// A name from the arguments as a path.
std::filesystem::path PathOf(const std::string& name);

}  // namespace qv::bigtext_tool
