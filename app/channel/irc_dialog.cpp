/*
 * Asks for the IRC connection settings in a modal dialog built from kControls. FillChildren copies
 * the given values into the fields, FirstFocus puts the caret in the first empty required field,
 * and ticking TLS swaps the standard port. OK goes through Confirm, which reads every field back
 * into a fresh IrcDialogValues and checks it with CheckIrcDialogValues. The dialog finishes only
 * when that check returns no message; otherwise a warning box shows and the dialog stays open.
 * AskIrcDialogValues builds the dialog and returns what Run gives.
 */
#include "app/channel/irc_dialog.h"

#include <iterator>
#include <utility>

#include "net/connection.h"
#include "winui/art_codec.h"
#include "winui/controls.h"
#include "winui/modal_dialog.h"

namespace qv {

namespace {

constexpr DWORD kEdit = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr SIZE kClientSize{308, 370};

// The combo box gets a much taller rectangle than the edits, because a drop-down list's size also
// covers its open list.
constexpr ControlSpec kControls[] = {
    {L"STATIC", 0, 0, {12, 15, 92, 35}, -1, "Server:"},
    {L"EDIT", kEdit, 0, {96, 12, 296, 34}, kIrcServerField},
    {L"STATIC", 0, 0, {12, 45, 92, 65}, -1, "Port:"},
    {L"EDIT", kEdit | ES_NUMBER, 0, {96, 42, 166, 64}, kIrcPortField},
    {L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0, {182, 42, 296, 64}, kIrcTlsField, "TLS"},
    {L"STATIC", 0, 0, {12, 75, 92, 95}, -1, "Nickname:"},
    {L"EDIT", kEdit, 0, {96, 72, 296, 94}, kIrcNickField},
    {L"STATIC", 0, 0, {12, 105, 92, 125}, -1, "Channel:"},
    {L"EDIT", kEdit, 0, {96, 102, 296, 124}, kIrcChannelField},
    {L"STATIC", 0, 0, {12, 135, 92, 155}, -1, "Key:"},
    {L"EDIT", kEdit, 0, {96, 132, 296, 154}, kIrcKeyField},
    {L"STATIC", 0, 0, {12, 165, 92, 185}, -1, "Encoding:"},
    {L"COMBOBOX",
     WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
     0,
     {96, 162, 296, 262},
     kIrcEncodingField},
    {L"STATIC", 0, 0, {12, 195, 92, 215}, -1, "Fingerprint:"},
    {L"EDIT", kEdit, 0, {96, 192, 296, 214}, kIrcFingerprintField},
    {L"STATIC", 0, 0, {96, 217, 296, 233}, -1, "SHA-256, for a self-signed certificate"},
    {L"STATIC", 0, 0, {12, 245, 92, 265}, -1, "Account:"},
    {L"EDIT", kEdit, 0, {96, 242, 296, 264}, kIrcAccountField},
    {L"STATIC", 0, 0, {12, 275, 92, 295}, -1, "Password:"},
    {L"EDIT", kEdit | ES_PASSWORD, 0, {96, 272, 296, 294}, kIrcPasswordField},
    {L"BUTTON",
     WS_TABSTOP | BS_AUTOCHECKBOX,
     0,
     {96, 300, 296, 320},
     kIrcRememberField,
     "Remember password"},
    {L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {124, 332, 204, 358}, IDOK, "OK"},
    {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, {216, 332, 296, 358}, IDCANCEL, "Cancel"},
};

bool IsDigits(std::wstring_view text) {
    // Returns false for empty text, so an empty port is rejected; only ASCII digits count.
    if (text.empty()) return false;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
    }
    return true;
}

bool HasSpaceOrComma(std::wstring_view text) {
    for (const wchar_t c : text) {
        // Any code up to 32 counts, so tabs, line breaks and other control characters are rejected
        // along with spaces.
        if (c <= L' ' || c == L',') return true;
    }
    return false;
}

class IrcDialog final : public ModalDialog<IrcDialog, IrcDialogValues> {
public:
    IrcDialog(HINSTANCE instance, HWND owner, const IrcDialogValues& values)
        : ModalDialog(owner), values_(values) {
        Open(instance, {L"QuilletIrcDialog", kIrcDialogTitle, kClientSize, {40, 60}, kControls});
    }

private:
    void FillChildren() override {
        // The encoding is kept as an index, 0 for UTF-8 and 1 for Windows-1252, which is the same
        // index Confirm compares with 1.
        const HWND encoding = ::GetDlgItem(Window(), kIrcEncodingField);
        ::SendMessageW(encoding, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"UTF-8"));
        ::SendMessageW(encoding, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(L"Windows-1252 (8-bit bytes)"));
        ::SendMessageW(encoding, CB_SETCURSEL, values_.windows1252 ? 1 : 0, 0);
        SetField(kIrcServerField, values_.server);
        SetField(kIrcPortField, values_.port);
        SetField(kIrcNickField, values_.nick);
        SetField(kIrcChannelField, values_.channel);
        SetField(kIrcKeyField, values_.key);
        SetField(kIrcFingerprintField, values_.fingerprint);
        SetField(kIrcAccountField, values_.account);
        SetField(kIrcPasswordField, values_.password);
        ::SendMessageW(::GetDlgItem(Window(), kIrcRememberField), BM_SETCHECK,
                       values_.rememberPassword ? BST_CHECKED : BST_UNCHECKED, 0);
        ::SendMessageW(::GetDlgItem(Window(), kIrcTlsField), BM_SETCHECK,
                       values_.tls ? BST_CHECKED : BST_UNCHECKED, 0);
    }

    // The first empty field, or the server's, takes the keyboard.
    HWND FirstFocus() override {
        // Checks the four required fields in form order: with the server and port filled but no
        // nickname, the nickname field gets the focus.
        for (int id : {kIrcServerField, kIrcPortField, kIrcNickField, kIrcChannelField}) {
            if (::GetWindowTextLengthW(::GetDlgItem(Window(), id)) == 0)
                return ::GetDlgItem(Window(), id);
        }
        return ::GetDlgItem(Window(), kIrcServerField);
    }

    bool OnCommand(int id, int code) override {
        if (id == IDOK) {
            Confirm();
            return true;
        }
        if (id == kIrcTlsField && code == BN_CLICKED) {
            FollowTls();
            return true;
        }
        return false;
    }

    // The usual port goes with the choice: 6697 for TLS, 6667 without.
    void FollowTls() {
        const bool tls =
            ::SendMessageW(::GetDlgItem(Window(), kIrcTlsField), BM_GETCHECK, 0, 0) == BST_CHECKED;
        const std::wstring port = Field(kIrcPortField);
        // Only the two standard ports are swapped; a custom port such as 7000 stays as typed.
        if (tls && port == L"6667") SetField(kIrcPortField, L"6697");
        if (!tls && port == L"6697") SetField(kIrcPortField, L"6667");
    }

    void SetField(int id, const std::wstring& text) {
        ::SetWindowTextW(::GetDlgItem(Window(), id), text.c_str());
    }

    std::wstring Field(int id) const {
        const HWND control = ::GetDlgItem(Window(), id);
        // Leaves room for the terminator that GetWindowTextW writes, then cuts the string to the
        // count actually copied.
        std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            ::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    void Confirm() {
        IrcDialogValues values;
        values.server = Field(kIrcServerField);
        values.port = Field(kIrcPortField);
        values.nick = Field(kIrcNickField);
        values.channel = Field(kIrcChannelField);
        values.key = Field(kIrcKeyField);
        values.tls =
            ::SendMessageW(::GetDlgItem(Window(), kIrcTlsField), BM_GETCHECK, 0, 0) == BST_CHECKED;
        values.fingerprint = Field(kIrcFingerprintField);
        values.account = Field(kIrcAccountField);
        values.password = Field(kIrcPasswordField);
        values.rememberPassword = ::SendMessageW(::GetDlgItem(Window(), kIrcRememberField),
                                                 BM_GETCHECK, 0, 0) == BST_CHECKED;
        // A combo box with no selection returns CB_ERR, which counts as UTF-8.
        values.windows1252 =
            ::SendMessageW(::GetDlgItem(Window(), kIrcEncodingField), CB_GETCURSEL, 0, 0) == 1;
        // The check runs before Finish, so the dialog closes only with values that pass.
        const std::wstring problem = CheckIrcDialogValues(values);
        if (!problem.empty()) {
            ::MessageBoxW(Window(), problem.c_str(), kIrcDialogTitle, MB_OK | MB_ICONWARNING);
            // Does not finish, so the user's input stays in the fields for correction.
            return;
        }
        Finish(values);
    }

    IrcDialogValues values_;
};

}  // namespace

std::wstring CheckIrcDialogValues(const IrcDialogValues& values) {
    const std::pair<const std::wstring*, const wchar_t*> fields[] = {
        {&values.server, L"The server's name"},   {&values.nick, L"The nickname"},
        {&values.channel, L"The channel's name"}, {&values.key, L"The key"},
        {&values.account, L"The account"},        {&values.password, L"The password"},
    };
    // Lengths are checked for the six free-text fields before any format rule. A text within the
    // limit in UTF-16 units can still fail on bytes: "é" is one unit but two bytes of UTF-8. The
    // unit count is compared first, so a text already too long skips the conversion.
    for (const auto& [value, words] : fields) {
        // Every UTF-16 unit takes at least one byte of UTF-8.
        if (value->size() > kMostIrcFieldBytes ||
            Utf8FromWide(*value).size() > kMostIrcFieldBytes) {
            return std::wstring(words) + L" is longer than the " +
                   std::to_wstring(kMostIrcFieldBytes) + L" bytes a setting may hold.";
        }
    }
    if (values.server.empty() || HasSpaceOrComma(values.server)) {
        return L"Enter the IRC server's name or address, such as irc.example.net.";
    }
    // IsDigits runs first so that std::stoi sees only digits, and the five-digit cap keeps the
    // number within int range. "0" fails the test for less than 1, and "70000" fails the test for
    // more than 65535.
    if (!IsDigits(values.port) || values.port.size() > 5 || std::stoi(values.port) < 1 ||
        std::stoi(values.port) > 65535) {
        return L"The port is a number from 1 to 65535 (6667 on most servers).";
    }
    // Besides spaces and commas, a nickname may not begin with '#' or ':'.
    if (values.nick.empty() || HasSpaceOrComma(values.nick) || values.nick[0] == L'#' ||
        values.nick[0] == L':') {
        return L"Enter a nickname without spaces.";
    }
    // A channel needs a prefix from "#&+!" and at least one more character: "#" alone fails and
    // "#a" passes.
    if (values.channel.size() < 2 ||
        std::wstring_view(L"#&+!").find(values.channel[0]) == std::wstring_view::npos ||
        HasSpaceOrComma(values.channel)) {
        return L"Enter the channel's name, beginning with #, such as #ascii.";
    }
    if (HasSpaceOrComma(values.key)) return L"The key holds no spaces or commas.";
    if (!values.fingerprint.empty()) {
        std::string ascii;
        // Non-ASCII units become '?' instead of being cut to one byte; cutting U+0141 would give
        // 0x41, which reads as 'A'.
        for (const wchar_t c : values.fingerprint) ascii += c < 0x80 ? static_cast<char>(c) : '?';
        if (!net::ParseFingerprint(ascii)) {
            return L"The fingerprint is a SHA-256: 64 hex digits, in pairs with colons if you "
                   L"like.";
        }
        // Checked only after the fingerprint parses: a valid fingerprint with TLS off is refused.
        if (!values.tls) return L"A fingerprint needs TLS: tick TLS or clear the fingerprint.";
    }
    if (HasSpaceOrComma(values.account)) return L"The account's name holds no spaces.";
    // Account and password must be given together: either one alone is refused, while both empty
    // passes.
    if (!values.account.empty() && values.password.empty())
        return L"Enter the account's password, or clear the account to connect without a login.";
    if (values.account.empty() && !values.password.empty())
        return L"Enter the account the password is for, or clear the password.";
    return {};
}

std::optional<IrcDialogValues> AskIrcDialogValues(HINSTANCE instance, HWND owner,
                                                  const IrcDialogValues& values) {
    // The dialog opens inside its constructor, and this returns the result of Run.
    return IrcDialog(instance, owner, values).Run();
}

}  // namespace qv
