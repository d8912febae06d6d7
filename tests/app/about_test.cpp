// Help, "About Quillet Vuvod": the last menu of the editor, and the box it
// shows with the project's version, the licence as LICENSE has it and the
// parts built into the program.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "app/about_box.h"
#include "app/editor_menus.h"
#include "bigtext/builtin_fonts.h"
#include "quillet_version.h"
#include "tests/support/menu_lookup.h"

namespace qv::test {
namespace {

// Text with every run of blanks and line ends made one space, so that the
// box's lines and the file's compare as words.
std::wstring Words(const std::wstring& text) {
    std::wstring words;
    for (wchar_t c : text) {
        const bool blank = c == L' ' || c == L'\n' || c == L'\r' || c == L'\t';
        if (blank && (words.empty() || words.back() == L' ')) continue;
        words.push_back(blank ? L' ' : c);
    }
    return words;
}

TEST(About, IsTheLastMenuAndItsOnlyItem) {
    HMENU bar = BuildEditorMenuBar();
    const int count = ::GetMenuItemCount(bar);
    ASSERT_GE(count, 7);
    EXPECT_EQ(MenuCaption(bar, count - 2), "View");
    EXPECT_EQ(MenuCaption(bar, count - 1), "Help");
    HMENU help = ::GetSubMenu(bar, count - 1);
    ASSERT_EQ(::GetMenuItemCount(help), 1);
    EXPECT_EQ(MenuCaption(help, 0), "About Quillet Vuvod");
    const std::optional<MenuChoice> choice = MenuChoiceFromId(::GetMenuItemID(help, 0));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->command, EditorCommand::About);
    ::DestroyMenu(bar);
}

TEST(About, NamesTheVersionTheLicenceAndTheBuiltInParts) {
    const std::wstring text = AboutText();
    EXPECT_EQ(text.rfind(L"Quillet Vuvod " QV_VERSION_WIDE L"\n", 0), 0u) << "the version first";

    std::ifstream file(QV_LICENSE_FILE, std::ios::binary);
    ASSERT_TRUE(file) << QV_LICENSE_FILE;
    const std::string licence{std::istreambuf_iterator<char>(file), {}};
    const std::size_t start = licence.find("Copyright");
    ASSERT_NE(start, std::string::npos);
    const std::wstring licenceWords = Words(std::wstring(licence.begin() + start, licence.end()));
    EXPECT_NE(Words(text).find(licenceWords), std::wstring::npos)
        << "the box holds LICENSE's text from its copyright line on";

    for (const wchar_t* part : {L"libstdc++", L"winpthreads", L"MinGW-w64 C runtime",
                                L"big-text fonts", L"THIRD-PARTY-NOTICES.txt"}) {
        EXPECT_NE(text.find(part), std::wstring::npos);
    }
}

// The fonts built into the program: their notice as their licence has it
// up to its conditions, each copyright line on a line of its own.
TEST(About, HoldsTheBuiltInFontsNotice) {
    const std::wstring text = AboutText();
    std::string_view licence = bigtext::BuiltinFontsLicense();
    const std::size_t conditions = licence.find("Redistribution and use");
    ASSERT_NE(conditions, std::string_view::npos);
    licence = licence.substr(0, conditions);
    std::wstring noticeWords = Words(std::wstring(licence.begin(), licence.end()));
    if (!noticeWords.empty() && noticeWords.back() == L' ') noticeWords.pop_back();
    EXPECT_NE(Words(text).find(noticeWords), std::wstring::npos)
        << "the box holds the fonts' notice";
    EXPECT_NE(text.find(L"\nCopyright 2011 Claudio Matsuoka\n"), std::wstring::npos);
}

// The whole box on the screen, its OK button included, however long the
// licences make it.
TEST(About, FitsOnTheScreen) {
    RECT box{};
    std::thread closer([&box] {
        for (int i = 0; i < 200; ++i) {
            if (HWND found = ::FindWindowW(L"#32770", kAboutTitle)) {
                ::GetWindowRect(found, &box);
                ::PostMessageW(found, WM_COMMAND, IDOK, 0);
                return;
            }
            ::Sleep(50);
        }
    });
    ShowAboutBox(nullptr);
    closer.join();
    ASSERT_GT(box.bottom, box.top) << "no box";
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.bottom, ::GetSystemMetrics(SM_CYSCREEN));
}

TEST(About, ShowsTheBoxUntilOk) {
    std::wstring shown;
    std::thread closer([&shown] {
        for (int i = 0; i < 200; ++i) {
            if (HWND box = ::FindWindowW(L"#32770", kAboutTitle)) {
                wchar_t buffer[8192] = {};
                ::GetDlgItemTextW(box, 0xFFFF, buffer, static_cast<int>(std::size(buffer)));
                shown = buffer;
                ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            ::Sleep(50);
        }
    });
    ShowAboutBox(nullptr);  // returns once the box is closed
    closer.join();
    EXPECT_EQ(shown, AboutText());
}

}  // namespace
}  // namespace qv::test
