// The directory list's entries: the open chain from the root down to the
// current folder, then its subfolders, closed and one level deeper.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/browser/dir_list.h"
#include "app/browser/folder_scan.h"
#include "tests/support/scratch_folder.h"

namespace qv {

// Found by the test framework beside the type it prints.
void PrintTo(const DirListEntry& e, std::ostream* os) {
    *os << "{" << ::testing::PrintToString(e.name) << ", " << ::testing::PrintToString(e.path)
        << ", " << e.level << ", " << (e.open ? "open" : "closed") << "}";
}

}  // namespace qv

namespace qv::test {

namespace {

struct EntriesCase {
    const wchar_t* current;
    std::vector<std::wstring> children;
    std::vector<DirListEntry> expected;
    std::size_t currentIndex;
};

TEST(DirListEntries, ChainThenChildren) {
    const EntriesCase cases[] = {
        {L"C:\\art\\shapes",
         {L"big", L"small"},
         {{L"C:\\", L"C:\\", 0, true},
          {L"art", L"C:\\art", 1, true},
          {L"shapes", L"C:\\art\\shapes", 2, true},
          {L"big", L"C:\\art\\shapes\\big", 3, false},
          {L"small", L"C:\\art\\shapes\\small", 3, false}},
         2},
        // At a drive's root the root itself is the current folder.
        {L"C:\\", {L"art"}, {{L"C:\\", L"C:\\", 0, true}, {L"art", L"C:\\art", 1, false}}, 0},
        {L"D:", {}, {{L"D:\\", L"D:\\", 0, true}}, 0},
        // A trailing backslash names the same folder.
        {L"C:\\art\\", {}, {{L"C:\\", L"C:\\", 0, true}, {L"art", L"C:\\art", 1, true}}, 1},
        {L"\\\\server\\share\\art",
         {L"x"},
         {{L"\\\\server\\share\\", L"\\\\server\\share\\", 0, true},
          {L"art", L"\\\\server\\share\\art", 1, true},
          {L"x", L"\\\\server\\share\\art\\x", 2, false}},
         1},
    };
    for (const EntriesCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.current)));
        const std::vector<DirListEntry> entries = DirListEntries(c.current, c.children);
        EXPECT_EQ(entries, c.expected);
        EXPECT_EQ(CurrentEntryIndex(entries), c.currentIndex);
    }
}

TEST(DirListEntries, JoinPathNeverDoublesTheRootBackslash) {
    EXPECT_EQ(JoinPath(L"C:\\", L"art.txt"), L"C:\\art.txt");
    EXPECT_EQ(JoinPath(L"C:\\art", L"a.txt"), L"C:\\art\\a.txt");
    EXPECT_EQ(JoinPath(L"\\\\server\\share\\", L"a.txt"), L"\\\\server\\share\\a.txt");
}

// The real folder reading on a small tree: subfolders and files apart,
// each sorted without regard to case.
TEST(DirListEntries, FixtureTreeFoldersAndFiles) {
    ScratchFolder tree;
    tree.AddFolder(L"beta");
    tree.AddFolder(L"Alpha");
    tree.AddFolder(L"Gamma\\inner");
    tree.AddFile(L"b.txt", "b");
    tree.AddFile(L"C.txt", "c");
    tree.AddFile(L"A.txt", "a");
    tree.AddFile(L"Gamma\\deep.txt", "d");

    const std::vector<std::wstring> folders = ListSubfolders(tree.Path());
    EXPECT_EQ(folders, (std::vector<std::wstring>{L"Alpha", L"beta", L"Gamma"}));
    EXPECT_EQ(ListFiles(tree.Path()), (std::vector<std::wstring>{L"A.txt", L"b.txt", L"C.txt"}));
    EXPECT_EQ(ListFiles(tree.File(L"Gamma")), (std::vector<std::wstring>{L"deep.txt"}));
    EXPECT_TRUE(ListFiles(tree.File(L"missing")).empty());

    const std::vector<DirListEntry> entries = DirListEntries(tree.Path(), folders);
    const std::size_t current = CurrentEntryIndex(entries);
    ASSERT_EQ(entries.size(), current + 4);
    EXPECT_EQ(entries[current].path, tree.Path());
    for (std::size_t i = 0; i <= current; ++i) {
        EXPECT_TRUE(entries[i].open);
        EXPECT_EQ(entries[i].level, static_cast<int>(i));
        EXPECT_TRUE(IsFolder(entries[i].path)) << ::testing::PrintToString(entries[i].path);
    }
    for (std::size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(entries[current + i].name, folders[i - 1]);
        EXPECT_EQ(entries[current + i].path, tree.File(folders[i - 1]));
        EXPECT_FALSE(entries[current + i].open);
        EXPECT_EQ(entries[current + i].level, static_cast<int>(current) + 1);
    }

    // Opening the child goes one step down: the child joins the chain.
    const std::vector<DirListEntry> inGamma =
        DirListEntries(entries[current + 3].path, ListSubfolders(entries[current + 3].path));
    ASSERT_EQ(inGamma.size(), current + 3);
    EXPECT_EQ(inGamma[current + 1].name, L"Gamma");
    EXPECT_TRUE(inGamma[current + 1].open);
    EXPECT_EQ(inGamma[current + 2].name, L"inner");
    EXPECT_FALSE(inGamma[current + 2].open);
}

// The lists show names in the order a sorted list box gives them.
TEST(DirListEntries, NamesSortLikeASortedListBox) {
    std::vector<std::wstring> names = {L"b.txt", L"A.txt",   L"_x.txt", L"10.txt",
                                       L"9.txt", L"a-b.txt", L"ab.txt", L"\u00C4.txt",
                                       L"Zeta",  L"zeta2",   L"~tilde", L"a b.txt"};
    HWND sorted = CreateWindowExW(0, L"LISTBOX", L"", LBS_SORT | LBS_HASSTRINGS, 0, 0, 100, 100,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(sorted, nullptr);
    for (const std::wstring& name : names) {
        SendMessageW(sorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    std::vector<std::wstring> expected;
    for (LRESULT i = 0; i < SendMessageW(sorted, LB_GETCOUNT, 0, 0); ++i) {
        wchar_t text[64] = {};
        SendMessageW(sorted, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        expected.emplace_back(text);
    }
    DestroyWindow(sorted);

    SortNames(names);
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace qv::test
