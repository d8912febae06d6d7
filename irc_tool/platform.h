// What quillet-scroll needs of its platform, in platform_win.cpp or
// platform_posix.cpp (the build takes one): Ctrl+C, the terminal, the
// command line, the environment and files, all text in UTF-8.
#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace qv::scroll_tool {

// Ctrl+C (or SIGINT, SIGTERM) sets Interrupted() from then on; a wait it
// interrupts ends at once.
void CatchInterrupt();
bool Interrupted();
bool StandardErrorIsTerminal();
// The arguments, as UTF-8.
bool ReadArguments(int argc, char** argv, std::vector<std::string>& arguments);
// `text` (UTF-8) on standard error, as the terminal shows it.
void WriteStandardError(const std::string& text);
// The variable's value; false when unset or empty.
bool PasswordFromEnvironment(const char* name, std::string& password);
// `file` (a UTF-8 name) opened for reading its bytes.
std::ifstream OpenFile(const std::string& file);
// Standard input read as bytes, with no line-end translation.
void StandardInputAsBytes();
// Asks for the password on the terminal itself, with echo off: standard
// input carries the art. False when there is no terminal (or on Ctrl+C).
bool AskPassword(const std::string& account, std::string& password);

// How a client certificate file is given on this platform, for the help.
extern const std::string_view kClientCertHelp;

}  // namespace qv::scroll_tool
