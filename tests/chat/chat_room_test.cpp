// Finding the chat room among windows built by the test itself, and reading
// a window's text.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chat/chat_room.h"

namespace qv::test {
namespace {

const char* const kControlClasses[] = {"RICHCNTL", "_AOL_Listbox", "_AOL_Icon", "_AOL_Static"};

void RegisterPlainClass(const char* name) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = name;
    RegisterClassExA(&windowClass);
}

// One document window of the fixture, top of the enumeration order first.
struct Document {
    std::vector<std::string> controls;  // classes of its children
    bool nested = false;                // children inside a pane, one level deeper
};

const std::vector<std::string> kAllControls = {"RICHCNTL", "RICHCNTL", "_AOL_Listbox", "_AOL_Icon",
                                               "_AOL_Static"};

class ChatRoomSearch : public testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* name : {"AOL Frame25", "AOL Child", "QvTestPane"}) {
            RegisterPlainClass(name);
        }
        for (const char* name : kControlClasses) {
            RegisterPlainClass(name);
        }
    }

    void TearDown() override {
        for (HWND window : topLevel_) {
            DestroyWindow(window);
        }
    }

    HWND Create(const char* className, HWND parent) {
        const DWORD style = parent != nullptr ? WS_CHILD : WS_OVERLAPPED;
        const HWND window = CreateWindowExA(0, className, "", style, 0, 0, 50, 50, parent, nullptr,
                                            GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(window, nullptr) << className;
        if (parent == nullptr) {
            topLevel_.push_back(window);
        } else {
            // Each new window goes below its siblings: creation order is
            // enumeration order.
            SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return window;
    }

    HWND CreateDocument(HWND parent, const Document& document) {
        const HWND window = Create("AOL Child", parent);
        const HWND holder = document.nested ? Create("QvTestPane", window) : window;
        for (const std::string& control : document.controls) {
            Create(control.c_str(), holder);
        }
        return window;
    }

    // A frame with its document area holding `documents`; their handles.
    std::vector<HWND> CreateClient(const std::vector<Document>& documents) {
        const HWND frame = Create("AOL Frame25", nullptr);
        CLIENTCREATESTRUCT client{};
        client.idFirstChild = 1000;
        const HWND area = CreateWindowExA(0, "MDIClient", nullptr, WS_CHILD, 0, 0, 400, 400, frame,
                                          nullptr, GetModuleHandleA(nullptr), &client);
        EXPECT_NE(area, nullptr);
        std::vector<HWND> handles;
        for (const Document& document : documents) {
            handles.push_back(CreateDocument(area, document));
        }
        if (!handles.empty()) {
            EXPECT_EQ(GetWindow(area, GW_CHILD), handles.front())
                << "fixture: unexpected child order";
        }
        return handles;
    }

    std::vector<HWND> topLevel_;
};

std::vector<std::string> Without(const std::string& className) {
    std::vector<std::string> controls;
    for (const std::string& control : kAllControls) {
        if (control != className) {
            controls.push_back(control);
        }
    }
    return controls;
}

TEST_F(ChatRoomSearch, FindsNothingWithoutTheClientFrame) {
    EXPECT_EQ(FindWindowA("AOL Frame25", nullptr), nullptr) << "another client is running";
    EXPECT_EQ(qv::FindChatRoom(), nullptr);
}

TEST_F(ChatRoomSearch, IgnoresRoomLookalikesOutsideTheClient) {
    // No frame, but a top-level document window with all four controls:
    // the search that goes on with no parent must not take it.
    CreateDocument(nullptr, Document{kAllControls});
    EXPECT_EQ(qv::FindChatRoom(), nullptr);
}

TEST_F(ChatRoomSearch, SkipsADocumentWithoutAListAboveTheRoom) {
    const auto documents =
        CreateClient({Document{Without("_AOL_Listbox")}, Document{kAllControls}});
    EXPECT_EQ(qv::FindChatRoom(), documents[1]);
}

TEST_F(ChatRoomSearch, RequiresEachOfTheFourControlClasses) {
    for (const char* missing : kControlClasses) {
        CreateClient({Document{Without(missing)}});
        EXPECT_EQ(qv::FindChatRoom(), nullptr) << "room without " << missing;
        TearDown();
        topLevel_.clear();
    }
}

TEST_F(ChatRoomSearch, TakesTheUpperOfTwoRooms) {
    const auto documents = CreateClient({Document{kAllControls}, Document{kAllControls}});
    EXPECT_EQ(qv::FindChatRoom(), documents[0]);
}

TEST_F(ChatRoomSearch, CountsOnlyDirectChildren) {
    CreateClient({Document{kAllControls, true}});
    EXPECT_EQ(qv::FindChatRoom(), nullptr);
}

TEST_F(ChatRoomSearch, AcceptsARoomWithASingleRichTextControl) {
    const auto documents =
        CreateClient({Document{{"RICHCNTL", "_AOL_Listbox", "_AOL_Icon", "_AOL_Static"}}});
    EXPECT_EQ(qv::FindChatRoom(), documents[0]);
}

// A window that answers the text messages from bytes it holds, with no
// conversion and with null characters kept.
std::string g_heldText;

LRESULT CALLBACK ByteTextProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(g_heldText.size());
        case WM_GETTEXT: {
            char* buffer = reinterpret_cast<char*>(lParam);
            const std::size_t count = std::min<std::size_t>(g_heldText.size(), wParam - 1);
            std::copy_n(g_heldText.data(), count, buffer);
            buffer[count] = '\0';
            return static_cast<LRESULT>(count);
        }
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

TEST(ReadWindowText, ReturnsTheWholeTextOfAWindow) {
    RegisterPlainClass("RICHCNTL");
    const HWND control = CreateWindowExA(0, "RICHCNTL", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                                         nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(qv::ReadWindowText(control), "");
    SetWindowTextA(control, "abc");
    EXPECT_EQ(qv::ReadWindowText(control), "abc");
    DestroyWindow(control);
    EXPECT_EQ(qv::ReadWindowText(control), "") << "a window that has gone";
    EXPECT_EQ(qv::ReadWindowText(nullptr), "");
}

TEST(ReadWindowText, KeepsEveryByteIncludingNulls) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &ByteTextProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "QvByteText";
    RegisterClassExA(&windowClass);
    const HWND control = CreateWindowExA(0, "QvByteText", nullptr, WS_OVERLAPPED, 0, 0, 50, 50,
                                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(control, nullptr);
    g_heldText = std::string("\x95\0\xB2", 3);
    EXPECT_EQ(qv::ReadWindowText(control), g_heldText);
    DestroyWindow(control);
}

}  // namespace
}  // namespace qv::test
