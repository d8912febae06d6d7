// Keeps the editor's unsaved art safe: while the art differs from what was
// last opened or saved, a recovery copy of it (recovery/recovery_copy.h) is
// written into the recovery folder within about a second of a change, on a
// thread of its own, through a temporary file renamed into place. Each art
// the editor holds has one copy, which holds what is on screen: New, Open
// and "load in shop" leave the copy of the art they replace in the folder;
// a recovered art's changes go into the copy it came from. A copy goes when
// its art is saved, when a recovered art is replaced without a change, and
// when an art changes back to what was opened or saved.
//
// A folder that cannot be written never stops the editor: the keeper says
// so once in the status bar, leaves the last good copy as it was and no
// temporary file behind, and tries again with the next change.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "base/result.h"
#include "recovery/recovery_copy.h"
#include "winui/handles.h"
#include "winui/message_window.h"

namespace qv {

// %LOCALAPPDATA%\Quillet Vuvod: where the copies are kept.
std::wstring StandardRecoveryFolder();

// A copy in the folder that no running copy of the program keeps.
struct KeptCopy {
    std::wstring path;
    RecoverySummary summary;
};

// What replaced the editor's art: a new one, or one read from a file (New,
// Open, "load in shop").
struct OpenedArt {
    std::wstring fileName;  // the file it was read from; empty: none
};
// A copy this run took over (RecoveryKeeper::Claim): what it holds, and the
// file it is now.
struct ClaimedCopy : RecoveryCopy {
    std::wstring path;
};
// A claimed copy (File, Recover).
struct RecoveredArt {
    const ClaimedCopy& copy;
};
using ArtReplacement = std::variant<OpenedArt, RecoveredArt>;

class RecoveryKeeper {
public:
    // `readArt` gives the editor's art; `notice` shows a few words in the
    // status bar. Both are called on the thread that makes the keeper, which
    // must have a message loop. At start, copies older than kKeepCopySeconds
    // that nobody recovered are removed (StartNotice tells of the others).
    RecoveryKeeper(std::wstring folder, std::function<const std::string&()> readArt,
                   std::function<void(std::string_view)> notice);
    // Waits for a copy being written.
    ~RecoveryKeeper();
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    // "unsaved art from 13 Dec 17:02 kept: File, Recover" when copies of
    // earlier runs were found at start; else empty.
    const std::string& StartNotice() const { return startNotice_; }

    // The art changed.
    void ArtChanged();
    // Writes the copy of a changed art now, if it is not written yet: for
    // the end of the program.
    void KeepNow();
    // Replaces the art: `replace` puts the new one in the editor (and may
    // call ArtChanged). Before it, a changed art keeps its copy (as with
    // KeepNow) and a recovered art that was not changed is discarded with
    // its copy; after it, the new art is unsaved only once it changes, and a
    // recovered art's copy stays, holding its changes, until the art is
    // saved (then it goes) or replaced unchanged (it goes too).
    void ReplaceArt(const ArtReplacement& by, const std::function<void()>& replace);
    // The art was saved to `fileName`: its copy goes.
    void ArtSaved(const std::wstring& fileName);

    // The copies that may be recovered, newest first.
    std::vector<KeptCopy> Kept() const;
    // Takes `copy` over for this run (no other copy of the program will
    // list it) and returns it, for ReplaceArt; or a sentence for the user
    // when it cannot be read.
    [[nodiscard]] Result<ClaimedCopy, std::wstring> Claim(const KeptCopy& copy);

    // The file the current art's copy is written to (written or not yet).
    const std::wstring& CopyPath() const { return ownPath_; }

private:
    struct Job {
        std::wstring path;
        std::string header;
        std::string art;
        std::uint64_t generation = 0;
        bool remove = false;  // the copy goes rather than being written
    };

    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnTimer();
    void OnWritten(DWORD error, std::uint64_t generation);
    // The writer thread: writes the jobs and reports each to `reports`.
    void Work(HWND reports);
    // Before the art is replaced: keeps a changed art, discards a recovered
    // one not changed.
    void LetArtGo();
    // Drops a job not yet begun and waits for the one being written.
    void WaitForWriter();
    // What the current art's copy needs: writing, removing, or (nullopt)
    // nothing.
    std::optional<Job> JobToDo();
    void NextOwnPath();
    void Retire(std::wstring& path);
    void Tell(DWORD error);
    std::vector<KeptCopy> Scan(bool removeOld) const;

    std::wstring folder_;
    std::function<const std::string&()> readArt_;
    std::function<void(std::string_view)> notice_;
    std::string instance_;
    EventHandle running_;     // a named mutex: this instance is alive
    MessageWindow messages_;  // timer and writer reports
    std::string startNotice_;

    // The current art (window thread).
    std::wstring ownPath_;    // its copy
    bool ownOnDisk_ = false;  // a copy was written there (or is being)
    unsigned ownNumber_ = 0;
    std::wstring adoptedPath_;  // the recovered copy it came from, if any
    std::wstring artFileName_;
    std::string cleanArt_;          // as opened, saved or recovered
    std::uint64_t generation_ = 0;  // counts changes
    std::uint64_t queued_ = 0;      // the generation last given to the writer
    std::uint64_t written_ = 0;     // the generation last written (or clean)
    bool timerSet_ = false;
    bool failing_ = false;

    // The writer thread.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> pending_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread writer_;
};

}  // namespace qv
