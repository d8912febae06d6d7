#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>

#include "irc_tool/platform.h"
#include "net/wide_text.h"

namespace qv::scroll_tool {

namespace {

std::atomic<bool> gInterrupted{false};

BOOL WINAPI OnConsoleControl(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
    gInterrupted = true;
    return TRUE;
}

}  // namespace

bool Interrupted() {
    return gInterrupted.load();
}

const std::string_view kClientCertHelp =
    "a PKCS#12\n"
    "                        file (.p12 or .pfx) without a password\n";

void CatchInterrupt() {
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}
bool StandardErrorIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

// The arguments from the wide command line, as UTF-8 like everywhere else:
// the narrow argv has been through the ANSI code page, which turns what it
// cannot hold into '?'.
bool ReadArguments(int, char**, std::vector<std::string>& arguments) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return false;
    for (int i = 0; i < count; ++i) arguments.push_back(qv::net::Utf8FromWide(wide[i]));
    LocalFree(wide);
    return true;
}

// Writes to a console as UTF-16, since a console shows narrow bytes in its
// own code page; a pipe or a file gets the UTF-8 bytes.
void WriteStandardError(const std::string& text) {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode)) {
        std::fflush(stderr);
        const std::wstring wide = qv::net::WideFromUtf8(text);
        DWORD written = 0;
        if (WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                          nullptr)) {
            return;
        }
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// The SASL password from the process's own UTF-16 environment (the C
// runtime's wide copy may be made from the narrow one, through the code
// page); false when unset or empty.
bool PasswordFromEnvironment(const char* name, std::string& password) {
    const std::wstring wideName = qv::net::WideFromUtf8(name);
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size <= 1) return false;
    std::wstring given(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), given.data(), size);
    given.resize(length < size ? length : 0);
    password = qv::net::Utf8FromWide(given);
    SecureZeroMemory(given.data(), given.size() * sizeof(wchar_t));
    return !password.empty();
}

std::ifstream OpenFile(const std::string& file) {
    return std::ifstream(std::filesystem::path(qv::net::WideFromUtf8(file)), std::ios::binary);
}

void StandardInputAsBytes() {
    _setmode(_fileno(stdin), _O_BINARY);
}

bool AskPassword(const std::string& account, std::string& password) {
    const HANDLE in =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    const HANDLE out =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    bool ok = GetConsoleMode(in, &mode) != 0;
    if (ok) {
        const auto write = [&](std::string_view text) {
            if (out == INVALID_HANDLE_VALUE) return;
            const std::wstring wide = qv::net::WideFromUtf8(text);
            DWORD written = 0;
            WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        };
        write("Password for " + account + ": ");
        SetConsoleMode(in, (mode | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) &
                               ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
        std::wstring typed;
        wchar_t buffer[256];
        DWORD got = 0;
        while (ReadConsoleW(in, buffer, 256, &got, nullptr) && got > 0) {
            typed.append(buffer, got);
            if (typed.find(L'\n') != std::wstring::npos || typed.find(L'\r') != std::wstring::npos)
                break;
        }
        SetConsoleMode(in, mode);
        write("\r\n");
        typed.resize(std::min(typed.find_first_of(L"\r\n"), typed.size()));
        ok = !gInterrupted;
        password = qv::net::Utf8FromWide(typed);
        SecureZeroMemory(typed.data(), typed.size() * sizeof(wchar_t));
    }
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    CloseHandle(in);
    return ok;
}

}  // namespace qv::scroll_tool
