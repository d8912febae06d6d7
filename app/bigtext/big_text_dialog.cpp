/*
 * Runs the Big Text dialog. Its fonts_ list holds the built-in fonts, then the user's .flf files,
 * then any file added with Font File, and its indices match the unsorted list box. Choosing a font
 * parses it once and caches it in its entry; a font that fails to read is reported and the earlier
 * choice stays. Every edit of the text, change of layout or new font choice calls Preview. Preview
 * turns the UTF-16 text into code points, renders it, joins the lines with CR LF into rows_ and
 * shows them. OK returns rows_ as last rendered.
 */
#include "app/bigtext/big_text_dialog.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shared/file_commands.h"
#include "artview/art_view.h"
#include "bigtext/builtin_fonts.h"
#include "bigtext/figfont.h"
#include "bigtext/layout.h"
#include "winui/art_codec.h"
#include "winui/file_io.h"
#include "winui/handles.h"
#include "winui/modal_dialog.h"
#include "winui/settings_file.h"
#include "winui/text_box.h"

namespace qv {
namespace {

// The client area's width and height; the rectangles of kControls, given as left, top, right,
// bottom, lie within it.
constexpr SIZE kClientSize{460, 306};
// The preview has both scroll bars and is read-only, so the user can look at the rows but not edit
// them.
constexpr DWORD kPreviewStyle =
    WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_READONLY;

// The list box has no LBS_SORT, so its item i stays fonts_[i], which Choose and the LBN_SELCHANGE
// handling rely on; the labels carry -1 because nothing looks them up.
constexpr ControlSpec kControls[] = {
    {L"STATIC", 0, 0, {8, 11, 56, 29}, -1, "Text:"},
    {L"EDIT", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, {60, 8, 452, 30}, kBigTextField},
    {L"STATIC", 0, 0, {8, 40, 128, 56}, -1, "Font:"},
    {L"LISTBOX",
     WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
     WS_EX_CLIENTEDGE,
     {8, 58, 128, 236},
     kBigTextFontList},
    {L"BUTTON",
     WS_TABSTOP | BS_PUSHBUTTON,
     0,
     {8, 242, 128, 266},
     kBigTextFontFileButton,
     "Font File..."},
    {L"STATIC", 0, 0, {140, 40, 190, 56}, -1, "Layout:"},
    {L"COMBOBOX",
     WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
     0,
     {194, 37, 330, 160},
     kBigTextLayoutField},
    {L"STATIC", 0, 0, {140, 62, 452, 78}, kBigTextNote, ""},
    {kArtViewClass, kPreviewStyle, WS_EX_CLIENTEDGE, {140, 80, 452, 266}, kBigTextPreview},
    {L"BUTTON",
     WS_TABSTOP | BS_PUSHBUTTON,
     0,
     {8, 274, 128, 298},
     kBigTextLicenceButton,
     "Font Licence"},
    {L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {290, 274, 366, 298}, IDOK, "OK"},
    {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, {376, 274, 452, 298}, IDCANCEL, "Cancel"},
};

// In the chat font each character has its own width, and big text, drawn
// for a fixed one, comes apart.
constexpr std::string_view kChatFontNote =
    "Big text lines up in the fixed font (View, Fixed Font).";

// The layouts offered, in the order of the list.
struct LayoutChoice {
    const wchar_t* caption;
    bigtext::Spacing spacing;
};
// Combo item i maps to kLayouts[i].spacing in Preview; FillChildren adds the captions by walking
// this array, which keeps the two in step.
constexpr LayoutChoice kLayouts[] = {
    {L"Default", bigtext::Spacing::FontDefault},
    {L"Kerning", bigtext::Spacing::Kerning},
    {L"Full Width", bigtext::Spacing::FullWidth},
    {L"Smushing", bigtext::Spacing::Smushing},
};

// Chosen at start when a built-in font has this name; otherwise the first entry is.
constexpr std::string_view kDefaultFont = "standard";
// A font file is some kilobytes; one of megabytes is no font.
constexpr std::size_t kMostFontBytes = std::size_t{16} << 20;

// The typed text as the codes fonts tag their glyphs with (Unicode).
std::vector<bigtext::Code> CodesOf(std::wstring_view text) {
    std::vector<bigtext::Code> codes;
    // At most one code per UTF-16 unit, so the vector never has to grow.
    codes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // A high surrogate followed by a low one becomes one code point, and i skips the low half:
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Any other unit, a lone
        // surrogate included, passes through as its own code.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            codes.push_back(0x10000 + ((bigtext::Code{c} - 0xD800) << 10) + (text[++i] - 0xDC00));
            continue;
        }
        codes.push_back(c);
    }
    return codes;
}

// Render's lines ("...\n" each) as rows joined by CR LF.
std::string RowsOf(std::string_view lines) {
    std::string rows;
    // Room for the lines plus a guess at the added CR bytes; the string still grows when rows
    // average under eight bytes.
    rows.reserve(lines.size() + lines.size() / 8);
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        // The separator goes before every row but the first, so Render's final newline leaves no
        // empty row: "ab\ncd\n" becomes "ab\r\ncd".
        if (!rows.empty()) rows += "\r\n";
        rows += lines.substr(0, end);
        // A last line without a newline has just been added whole.
        if (end == std::string_view::npos) break;
        lines.remove_prefix(end + 1);
    }
    return rows;
}

// Text wrapped at about 70 columns, its paragraphs made whole again so that
// a message box wraps them at its own width: a line goes on the line before
// it when that one was wrapped (long), unless it starts a numbered item.
std::string Unwrapped(std::string_view text) {
    // A line of 60 bytes or more, indent included, counts as one that was wrapped.
    constexpr std::size_t kWrapped = 60;
    std::string out;
    std::size_t previous = 0;  // the length of the line before
    while (!text.empty()) {
        // find gives npos on the last line; min clamps it so that substr and remove_prefix take
        // the rest.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t start = line.find_first_not_of(' ');
        // A numbered item is a digit then a dot after the indent, as in "2. ..."; it starts a line
        // of its own even after a long line.
        const bool item = start != std::string_view::npos && start + 1 < line.size() &&
                          line[start] >= '0' && line[start] <= '9' && line[start + 1] == '.';
        // A joined line loses its indent and takes one space. A blank line (start is npos) never
        // joins, so paragraph breaks stay. For example, a 65-byte line followed by "  more" gives
        // "... more".
        if (previous >= kWrapped && start != std::string_view::npos && !item) {
            out += ' ';
            out += line.substr(start);
        } else {
            if (!out.empty()) out += '\n';
            out += line;
        }
        // The raw length, indent included, decides whether the next line joins.
        previous = line.size();
    }
    return out;
}

// Used when BigTextAsk gives no chooseFontFile.
std::optional<std::wstring> ChooseWithOpenDialog(HWND owner) {
    return ChooseFileToOpen(owner, L"FIGlet fonts (*.flf)|*.flf|All files (*.*)|*.*|");
}

// One entry of the font list: a built-in font or a file, read when first
// chosen.
struct FontEntry {
    std::wstring caption;
    // Non-null for a built-in font, whose bytes come from it; path is then empty.
    const bigtext::BuiltinFont* builtin = nullptr;
    std::wstring path;  // for a file
    // Empty until Read parses the font; once it is set, the font is never read again.
    std::optional<bigtext::Font> font;
};

// The .flf files of the user's fonts folder, in the order the system lists them.
std::vector<FontEntry> UserFonts() {
    std::vector<FontEntry> fonts;
    const std::wstring folder = SettingsFilePath(L"fonts");
    // Without a settings folder there are no user fonts; the built-in ones are still listed.
    if (folder.empty()) return fonts;
    WIN32_FIND_DATAW found{};
    // When the search cannot start, no user fonts are listed; FindHandle closes the search when
    // the function returns.
    const FindHandle search(::FindFirstFileW((folder + L"\\*.flf").c_str(), &found));
    if (!search) return fonts;
    do {
        // A folder whose name ends in .flf matches the pattern too, so it is skipped.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        fonts.push_back({found.cFileName, nullptr, folder + L"\\" + found.cFileName, {}});
    } while (::FindNextFileW(search.get(), &found));
    return fonts;
}

// Its result is the rows OK gives. ask_ is kept by reference, so the BigTextAsk must outlive the
// dialog, as it does inside AskBigText.
class BigTextDialog final : public ModalDialog<BigTextDialog, std::string> {
public:
    BigTextDialog(HINSTANCE instance, HWND owner, const BigTextAsk& ask)
        : ModalDialog(owner), ask_(ask) {
        // Built-in fonts come first, then the user's files; files added later go at the end, and
        // list indices follow this order.
        for (const bigtext::BuiltinFont& font : bigtext::BuiltinFonts())
            fonts_.push_back({std::wstring(font.name.begin(), font.name.end()), &font, {}, {}});
        for (FontEntry& font : UserFonts()) fonts_.push_back(std::move(font));
        // The preview is an art view, so its class must be registered before the controls are
        // made; if registration fails, the dialog is not opened.
        if (RegisterArtView(instance))
            Open(instance,
                 {kBigTextDialogClass, kBigTextDialogTitle, kClientSize, {30, 40}, kControls});
    }

private:
    HWND Child(int id) const { return ::GetDlgItem(Window(), id); }

    void FillChildren() override {
        const HWND list = Child(kBigTextFontList);
        for (const FontEntry& font : fonts_)
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font.caption.c_str()));
        const HWND layouts = Child(kBigTextLayoutField);
        for (const LayoutChoice& layout : kLayouts)
            ::SendMessageW(layouts, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(layout.caption));
        ::SendMessageW(layouts, CB_SETCURSEL, 0, 0);
        if (ask_.artFont == ArtFont::Chat) SetBoxText(Child(kBigTextNote), kChatFontNote);
        // previewFont_ keeps the font alive for as long as the preview box may use it.
        previewFont_.reset(CreateArtFont(ask_.artFont));
        ShowArtInFont(Child(kBigTextPreview), previewFont_.get(), ask_.artFont);
        // Takes the last built-in named "standard" and falls back to index 0 when none is.
        std::size_t first = 0;
        for (std::size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i].builtin && fonts_[i].builtin->name == kDefaultFont) first = i;
        Choose(first);
    }

    HWND FirstFocus() override { return Child(kBigTextField); }

    bool OnCommand(int id, int code) override {
        switch (id) {
            case IDOK:
                // Returns the rows of the last Preview; these are current because Preview runs on
                // every change.
                Finish(rows_);
                return true;
            case kBigTextField:
                if (code == EN_CHANGE) Preview();
                return true;
            case kBigTextLayoutField:
                if (code == CBN_SELCHANGE) Preview();
                return true;
            case kBigTextFontList:
                if (code == LBN_SELCHANGE) {
                    const LRESULT index = ::SendMessageW(Child(id), LB_GETCURSEL, 0, 0);
                    // LB_GETCURSEL gives LB_ERR (-1) when nothing is selected, and that case is
                    // ignored.
                    if (index >= 0) Choose(static_cast<std::size_t>(index));
                }
                return true;
            case kBigTextFontFileButton:
                if (code == BN_CLICKED) AddFontFile();
                return true;
            case kBigTextLicenceButton:
                if (code == BN_CLICKED) ShowLicence();
                return true;
            default:
                return false;
        }
    }

    // Makes font `index` the one the text is laid out in, reading it first
    // if need be; a font that cannot be read is reported, and the one
    // before it stays.
    void Choose(std::size_t index) {
        // Reading first means a font that fails never becomes chosen_; the list's selection is
        // then set back to chosen_, which undoes the click.
        if (Read(fonts_[index])) chosen_ = index;
        ::SendMessageW(Child(kBigTextFontList), LB_SETCURSEL, chosen_, 0);
        Preview();
    }

    bool Read(FontEntry& entry) {
        // A font parsed once is reused on every later choice.
        if (entry.font) return true;
        std::string file;
        if (!entry.builtin) {
            // A file is read whole, up to kMostFontBytes (16 << 20 = 16,777,216 bytes); built-in
            // fonts need no read.
            FileResult<std::string> read = ReadFileBytes(entry.path, kMostFontBytes);
            if (!read) {
                Report(entry.path + L": " + read.Error().Sentence());
                return false;
            }
            file = std::move(*read);
        }
        const std::string_view bytes = entry.builtin ? entry.builtin->bytes : file;
        // The name the parser uses in its messages: a built-in font's name with .flf added, or a
        // file's full path in UTF-8.
        const std::string name =
            entry.builtin ? std::string(entry.builtin->name) + ".flf" : Utf8FromWide(entry.path);
        auto parsed = bigtext::ParseFont(bytes, name);
        if (!parsed) {
            Report(WideFromUtf8(parsed.Error().Text()));
            return false;
        }
        // Only a parsed font is stored. After a failed parse the entry stays unread, so choosing
        // it again retries and reports again.
        entry.font = std::move(*parsed);
        return true;
    }

    void AddFontFile() {
        const std::optional<std::wstring> path =
            ask_.chooseFontFile ? ask_.chooseFontFile(Window()) : ChooseWithOpenDialog(Window());
        if (!path) return;
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            // Paths are compared without regard to case, and a file already listed is chosen
            // rather than added twice; built-in entries are skipped.
            if (!fonts_[i].builtin && ::lstrcmpiW(fonts_[i].path.c_str(), path->c_str()) == 0) {
                Choose(i);  // listed already
                return;
            }
        }
        // The caption is whatever follows the last slash or backslash, or the whole path when
        // there is neither.
        const std::size_t slash = path->find_last_of(L"\\/");
        FontEntry entry{
            slash == std::wstring::npos ? *path : path->substr(slash + 1), nullptr, *path, {}};
        // Reading before adding keeps unreadable files out of the list; Read has already reported
        // why.
        if (!Read(entry)) return;
        fonts_.push_back(std::move(entry));
        ::SendMessageW(Child(kBigTextFontList), LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(fonts_.back().caption.c_str()));
        // The new item is the list's last, in step with fonts_.back().
        Choose(fonts_.size() - 1);
    }

    // The text laid out again in the chosen font: the rows OK gives and
    // the preview.
    void Preview() {
        // Nothing is rendered while the chosen entry is still unread, as when the first choice
        // failed.
        if (chosen_ >= fonts_.size() || !fonts_[chosen_].font) return;
        const HWND field = Child(kBigTextField);
        // The extra unit leaves room for the terminator that GetWindowTextW writes; the string is
        // then cut to the count copied.
        std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(field)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            ::GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
        bigtext::Layout layout;
        const LRESULT choice = ::SendMessageW(Child(kBigTextLayoutField), CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives -1 when nothing is selected, and then the Layout's own default
        // spacing stays.
        if (choice >= 0 && static_cast<std::size_t>(choice) < std::size(kLayouts))
            layout.spacing = kLayouts[static_cast<std::size_t>(choice)].spacing;
        // Empty text gives no rows, which clears the preview and makes OK return an empty string.
        rows_ = text.empty()
                    ? std::string()
                    : RowsOf(bigtext::Render(*fonts_[chosen_].font, CodesOf(text), layout));
        SetBoxText(Child(kBigTextPreview), rows_);
    }

    void ShowLicence() {
        // The whole licence, its conditions included, with wrapped lines joined so the message box
        // can wrap them itself.
        const std::wstring licence = WideFromUtf8(Unwrapped(bigtext::BuiltinFontsLicense()));
        ::MessageBoxW(Window(), licence.c_str(), L"Font Licence", MB_OK | MB_ICONINFORMATION);
    }

    void Report(const std::wstring& message) {
        // A report hook, when set, takes the place of the warning box.
        if (ask_.report)
            ask_.report(Window(), message);
        else
            ::MessageBoxW(Window(), message.c_str(), kBigTextDialogTitle, MB_OK | MB_ICONWARNING);
    }

    const BigTextAsk& ask_;
    std::vector<FontEntry> fonts_;
    // Index into fonts_ of the font last read successfully through Choose; 0 before any.
    std::size_t chosen_ = 0;
    std::string rows_;
    FontHandle previewFont_;
};

}  // namespace

// The dialog lives only for this call, so ask outlives it.
std::optional<std::string> AskBigText(HINSTANCE instance, HWND owner, const BigTextAsk& ask) {
    return BigTextDialog(instance, owner, ask).Run();
}

}  // namespace qv
