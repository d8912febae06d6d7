// The editor as the in-process tests meet it: fake services that answer its
// dialogs from queues and keep what it did outside itself, and a fixture
// that shows an editor on them and sends its menu commands by caption.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/editor_window.h"

namespace qv::test {

// What the editor did outside itself, and what the outside answers.
struct EditorOutside {
    std::vector<Banner> banners;
    std::deque<std::optional<std::wstring>> openChoices, saveChoices;
    std::vector<std::wstring> reports;
    // What the editor told as worth knowing; only while `notesApart` holds,
    // otherwise it goes to `reports`, as with dialogs that tell no notes.
    std::vector<std::wstring> notes;
    bool notesApart = false;
    std::vector<std::wstring> saveSuggestions;  // what each Save dialog started at
    int scrolls = 0;
    int ends = 0;
    std::function<void(ScrollRun&)> duringScroll;  // what the scroll does meanwhile
    ChatResult bannerResult = ChatResult::Sent;    // what the chat client makes of a banner

    // Services that answer from this object; it must outlive the editor.
    EditorServices Services();
    // How many banners of kind `b` went out.
    int Count(Banner b) const;
};

// Shows an editor on `outside_` for each test.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new editor in place of the old, as on the program's next run.
    void OpenEditor();

    HWND Window() const { return editor_->Window(); }
    HWND Text1() const { return editor_->Text1(); }
    std::string Art() const;
    // Sends (or posts) the menu command with this caption; a caption not in
    // the menus fails the test.
    void Command(std::string_view caption);
    void PostCommand(std::string_view caption);
    // Whether the menu item with this caption is checked.
    bool Checked(std::string_view caption) const;

    EditorOutside outside_;
    std::unique_ptr<EditorWindow> editor_;
};

}  // namespace qv::test
