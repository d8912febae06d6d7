/*
 * Builds each document window as a multiple-document child of the frame's document area. Create
 * passes the object inside the creation data, CreatedFor reads it back, WM_CREATE builds the
 * controls under holder_ (the window itself, or a pane for Nested), and WM_SIZE places them. The
 * entry box's onEnter callback hands each entered line to the transcript, whether it came from a
 * typed CR or from the send button, whose click arrives here directly or through the pane.
 * RegisterClasses must run before any Create, and a Decoy leaves out the controls of
 * spec_.missingClass, with its label saying which.
 */
#include "standin/document_window.h"

#include "standin/control_classes.h"

namespace standin {

namespace {

constexpr char kClassName[] = "AOL Child";
constexpr char kPaneClassName[] = "StandinPane";
// HandleMessage recognises the send button's clicks by this id in the low word of WM_COMMAND.
constexpr int kSendButtonId = 101;

// The pane of the nested arrangement hands the send button's clicks on.
LRESULT CALLBACK PaneProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pane is the button's parent in the nested arrangement, so without forwarding, the click
    // would stop here and the nested room's send button would do nothing.
    if (message == WM_COMMAND) {
        return SendMessageA(GetParent(window), message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Exact, case-sensitive comparison of the std::string with the C string; for example, a Decoy
// whose missingClass is "RICHCNTL" gets neither transcript nor entry box, since both are rich
// controls.
bool Has(const DocumentSpec& spec, const char* className) {
    return !(spec.arrangement == Arrangement::Decoy && spec.missingClass == className);
}

}  // namespace

// transcript_ and entry_ read spec_.name after spec_ is moved in; this works because spec_ is
// declared before them, so moving those members above spec_ would hand them a moved-from name.
DocumentWindow::DocumentWindow(DocumentSpec spec, Recorder& recorder)
    : spec_(std::move(spec)),
      recorder_(recorder),
      transcript_(spec_.name, recorder),
      entry_(spec_.name, recorder, spec_.leftover, spec_.stuckBox, spec_.hungBox) {
    // The entry box does not know the transcript; this callback is the only link between Enter and
    // Post.
    entry_.onEnter = [this](const std::string& line) { transcript_.Post(line); };
}

void DocumentWindow::RegisterClasses(HINSTANCE instance) {
    WNDCLASSEXA windowClass{};
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    Register(windowClass);

    // The pane keeps the cursor, background and instance already filled in, but needs cbSize and
    // its own procedure because it goes straight to RegisterClassExA.
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &PaneProcedure;
    windowClass.hIcon = nullptr;
    windowClass.lpszClassName = kPaneClassName;
    RegisterClassExA(&windowClass);
}

void DocumentWindow::Create(HWND documentArea, int x, int y, int width, int height) {
    // For instance "Chat room room1", or "Not a room (decoy)" for the decoy.
    const std::string title = spec_.arrangement == Arrangement::Decoy
                                  ? "Not a room (" + spec_.name + ")"
                                  : "Chat room " + spec_.name;
    // `this` travels as the child's lParam, which CreatedFor later reads out of the creation
    // structure.
    CreateMDIWindowA(kClassName, title.c_str(), WS_VISIBLE | WS_OVERLAPPEDWINDOW, x, y, width,
                     height, documentArea,
                     reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(documentArea, GWLP_HINSTANCE)),
                     reinterpret_cast<LPARAM>(this));
}

DocumentWindow* DocumentWindow::CreatedFor(const CREATESTRUCTA& create) {
    // For a child made by CreateMDIWindowA, lpCreateParams points to an MDICREATESTRUCTA.
    const auto* mdiCreate = static_cast<const MDICREATESTRUCTA*>(create.lpCreateParams);
    return reinterpret_cast<DocumentWindow*>(mdiCreate->lParam);
}

LRESULT DocumentWindow::Unattached(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Even messages that arrive before the object is attached need the child's own default
    // handling rather than DefWindowProc.
    return DefMDIChildProcA(window, message, wParam, lParam);
}

LRESULT DocumentWindow::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefMDIChildProcA(Window(), message, wParam, lParam);
}

LRESULT DocumentWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            CreateControls();
            break;
        case WM_SIZE:
            Layout();
            break;  // the default handling of WM_SIZE is needed by the document area
        case WM_COMMAND:
            // Only a click on the send button enters the line; any other command falls through to
            // the default handling.
            if (LOWORD(wParam) == kSendButtonId && HIWORD(wParam) == BN_CLICKED) {
                entry_.Enter();
                return 0;
            }
            break;
        default:
            break;
    }
    return DefaultHandling(message, wParam, lParam);
}

// The controls in their child order: the transcript, the entry box, the
// people list, the send button and the label.
void DocumentWindow::CreateControls() {
    const HINSTANCE instance =
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(Window(), GWLP_HINSTANCE));
    // Controls are made 10 by 10 pixels and get their real places from Layout on the first
    // WM_SIZE.
    holder_ = Window();
    if (spec_.arrangement == Arrangement::Nested) {
        holder_ = CreateWindowExA(0, kPaneClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                  0, 10, 10, Window(), nullptr, instance, nullptr);
    }
    // The transcript takes id 1 and the entry box id 2; the entry box exists only together with a
    // transcript, and never in SingleRichText.
    if (Has(spec_, "RICHCNTL")) {
        transcript_.Create(holder_, 1);
        if (spec_.arrangement != Arrangement::SingleRichText) {
            entry_.Create(holder_, 2);
        }
    }
    if (Has(spec_, "_AOL_Listbox")) {
        people_ =
            CreateWindowExA(WS_EX_CLIENTEDGE, kListboxClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL,
                            0, 0, 10, 10, holder_, nullptr, instance, nullptr);
        // Two fixed names, so the list is never empty.
        SendMessageA(people_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("You"));
        SendMessageA(people_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("(stand-in room)"));
    }
    if (Has(spec_, "_AOL_Icon")) {
        // A child window's menu argument carries its control id, which is how clicks are later
        // told apart.
        send_ = CreateWindowExA(
            0, kIconClass, "Send", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 10, 10, holder_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSendButtonId)), instance, nullptr);
    }
    if (Has(spec_, "_AOL_Static")) {
        const std::string text =
            spec_.arrangement == Arrangement::Decoy
                ? "Not a chat room: this document window has no " + spec_.missingClass + " control."
                : "Stand-in chat room \"" + spec_.name +
                      "\": lines typed into the box below appear here.";
        label_ = CreateWindowExA(0, kStaticClass, text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, 0,
                                 0, 10, 10, holder_, nullptr, instance, nullptr);
    }
    // Only the system controls get the GUI font; the rich controls select ChatFont themselves when
    // they paint. A control left out stays nullptr and is skipped.
    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (HWND control : {people_, send_, label_}) {
        if (control != nullptr) {
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
    }
}

// Worked example for a client area 800 by 480: top = 30, entryTop = 448, textWidth = 632. The
// transcript goes at (6,30) at 632 by 412, the people list at (644,30) at 150 by 412, the entry
// box at (6,448) at 632 by 26, and the send button at (644,448) at 70 by 26.
void DocumentWindow::Layout() {
    RECT area;
    GetClientRect(Window(), &area);
    const int width = area.right;
    const int height = area.bottom;
    constexpr int kMargin = 6;
    constexpr int kLabelHeight = 18;
    constexpr int kEntryHeight = 26;
    constexpr int kPeopleWidth = 150;
    constexpr int kSendWidth = 70;
    // The pane is moved only when it exists apart from the window. Because it fills the client
    // area from (0,0), the same coordinates hold inside it.
    if (holder_ != Window() && holder_ != nullptr) {
        MoveWindow(holder_, 0, 0, width, height, TRUE);
    }
    const int top = kMargin + kLabelHeight + kMargin;
    const int entryTop = height - kMargin - kEntryHeight;
    const int textWidth = width - 3 * kMargin - kPeopleWidth;
    // Skips controls the arrangement left out, and clamps sizes that go negative in a very small
    // window to 0.
    auto place = [](HWND control, int x, int y, int w, int h) {
        if (control != nullptr) {
            MoveWindow(control, x, y, w > 0 ? w : 0, h > 0 ? h : 0, TRUE);
        }
    };
    place(label_, kMargin, kMargin, width - 2 * kMargin, kLabelHeight);
    place(transcript_.Window(), kMargin, top, textWidth, entryTop - kMargin - top);
    place(people_, 2 * kMargin + textWidth, top, kPeopleWidth, entryTop - kMargin - top);
    place(entry_.Window(), kMargin, entryTop, textWidth, kEntryHeight);
    place(send_, 2 * kMargin + textWidth, entryTop, kSendWidth, kEntryHeight);
}

}  // namespace standin
