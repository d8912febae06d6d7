/*
 * Backs the in-process editor tests with fake services and a fixture. EditorOutside::Services
 * gives the editor lambdas that capture this object. Dialog answers are popped from its queues,
 * and banners, reports, notes, scrolls and ends are recorded in it. EditorFixture builds an editor
 * on those services in SetUp, and again in OpenEditor, then reaches its menu items by caption
 * through FindMenuId.
 */
#include "tests/support/editor_fixture.h"

#include "tests/support/menu_lookup.h"
#include "tests/support/test_windows.h"
#include "winui/pause.h"
#include "winui/text_box.h"

namespace qv::test {
namespace {

// An exhausted queue yields nullopt, the same answer as a queued nullopt.
std::optional<std::wstring> Next(std::deque<std::optional<std::wstring>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto choice = queue.front();
    queue.pop_front();
    return choice;
}

}  // namespace

EditorServices EditorOutside::Services() {
    EditorServices s;
    s.dialogs.chooseOpen = [this](HWND) { return Next(openChoices); };
    s.dialogs.chooseSave = [this](HWND, const std::wstring& suggested) {
        saveSuggestions.push_back(suggested);
        return Next(saveChoices);
    };
    s.dialogs.report = [this](HWND, const std::wstring& m) { reports.push_back(m); };
    // Without notesApart, inform stays unset in the returned services.
    if (notesApart) s.dialogs.inform = [this](HWND, const std::wstring& m) { notes.push_back(m); };
    s.sendBanner = [this](Banner b) {
        banners.push_back(b);
        return bannerResult;
    };
    s.scroll = [this](const std::function<std::string()>&, ScrollRun& run) {
        ++scrolls;
        if (duringScroll) duringScroll(run);
    };
    s.endProgram = [this] { ++ends; };
    return s;
}

int EditorOutside::Count(Banner b) const {
    int n = 0;
    // Each comparison adds 1 on a match and 0 otherwise.
    for (Banner x : banners) n += x == b;
    return n;
}

void EditorFixture::SetUp() {
    InitBarControls();
    OpenEditor();
}

void EditorFixture::TearDown() {
    editor_.reset();
}

void EditorFixture::OpenEditor() {
    // The old editor is destroyed before the new one is made, so the two never exist at once.
    editor_.reset();
    // The services hold this fixture's outside_, which lives as long as the fixture and so
    // outlasts editor_.
    editor_ = std::make_unique<EditorWindow>(::GetModuleHandleW(nullptr), outside_.Services());
    editor_->Show();
    DoEvents();
}

std::string EditorFixture::Art() const {
    return GetBoxText(Text1());
}

void EditorFixture::Command(std::string_view caption) {
    const auto id = FindMenuId(::GetMenu(Window()), caption);
    // A failed ASSERT returns from this function, so no command is sent with an empty id.
    ASSERT_TRUE(id) << caption;
    ::SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(*id, 0), 0);
}

void EditorFixture::PostCommand(std::string_view caption) {
    const auto id = FindMenuId(::GetMenu(Window()), caption);
    ASSERT_TRUE(id) << caption;
    ::PostMessageW(Window(), WM_COMMAND, MAKEWPARAM(*id, 0), 0);
}

bool EditorFixture::Checked(std::string_view caption) const {
    const auto id = FindMenuId(::GetMenu(Window()), caption);
    return id && (::GetMenuState(::GetMenu(Window()), *id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

}  // namespace qv::test
