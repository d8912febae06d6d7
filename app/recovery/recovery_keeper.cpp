#include "app/recovery/recovery_keeper.h"

#include <shlobj.h>

#include <algorithm>
#include <utility>

#include "winui/art_codec.h"
#include "winui/file_io.h"
#include "winui/handles.h"

namespace qv {
namespace {

constexpr UINT kWrittenMessage = WM_APP + 1;  // wParam: error, lParam: generation
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kWriteDelayMs = 1000;  // from the first change to the copy's write
constexpr UINT kRetryDelayMs = 3000;  // after a failed write
constexpr std::size_t kSummaryBytes = 4096;
constexpr DWORD kChunk = 1u << 24;

CopyTime FromSystemTime(const SYSTEMTIME& t) {
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

CopyTime Now() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return FromSystemTime(now);
}

CopyTime LocalTimeOf(const FILETIME& utc) {
    FILETIME local{};
    SYSTEMTIME time{};
    if (!::FileTimeToLocalFileTime(&utc, &local) || !::FileTimeToSystemTime(&local, &time))
        return {};
    return FromSystemTime(time);
}

std::wstring RunningName(std::string_view instance) {
    return L"Local\\QuilletVuvodRecovery-" + WideFromUtf8(instance);
}

bool InstanceRunning(std::string_view instance) {
    const EventHandle running(::OpenMutexW(SYNCHRONIZE, FALSE, RunningName(instance).c_str()));
    return static_cast<bool>(running);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kChunk));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), want, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// Writes a copy through its temporary file, renamed over `path` once it is
// whole; on failure the temporary file is removed and `path` is as it was.
// With `flush`, the copy is on the disk when this returns (a power cut
// spares it); without, in the system's hands (the program's end spares it).
// The system's error code, or 0.
DWORD WriteCopy(const std::wstring& folder, const std::wstring& path, std::string_view header,
                std::string_view art, bool flush) {
    ::CreateDirectoryW(folder.c_str(), nullptr);  // when it is missing
    const std::wstring temporary = path + L".tmp";
    FileHandle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return ::GetLastError();
    DWORD error = ERROR_SUCCESS;
    if (!WriteAll(file.get(), header) || !WriteAll(file.get(), art) ||
        (flush && !::FlushFileBuffers(file.get())))
        error = ::GetLastError();
    if (!file.close() && error == ERROR_SUCCESS) error = ::GetLastError();
    if (error == ERROR_SUCCESS &&
        !::MoveFileExW(temporary.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | (flush ? MOVEFILE_WRITE_THROUGH : 0)))
        error = ::GetLastError();
    if (error != ERROR_SUCCESS) {
        ::DeleteFileW(temporary.c_str());
        if (error == ERROR_SUCCESS) error = ERROR_WRITE_FAULT;
    }
    return error;
}

// A few words for the status bar on why a copy could not be written.
std::string FailureNotice(DWORD error) {
    std::string why;
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            why = "disk full";
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_SHARING_VIOLATION:
            why = "folder not writable";
            break;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
        case ERROR_DIRECTORY:
        case ERROR_INVALID_NAME:
            why = "no folder";
            break;
        default:
            why = "error " + std::to_string(error);
            break;
    }
    return "unsaved art not kept: " + why;
}

}  // namespace

std::wstring StandardRecoveryFolder() {
    std::wstring base(32768, L'\0');
    const DWORD length =
        ::GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), static_cast<DWORD>(base.size()));
    if (length > 0 && length < base.size()) {
        base.resize(length);
    } else {
        base.clear();
        PWSTR known = nullptr;
        const HRESULT found = ::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known);
        const CoTaskMemory owned(known);  // set on failure too, or null
        if (SUCCEEDED(found)) base = known;
    }
    if (base.empty()) return {};
    if (base.back() != L'\\') base += L'\\';
    return base + L"Quillet Vuvod";
}

RecoveryKeeper::RecoveryKeeper(std::wstring folder, std::function<const std::string&()> readArt,
                               std::function<void(std::string_view)> notice)
    : folder_(std::move(folder)),
      readArt_(std::move(readArt)),
      notice_(std::move(notice)),
      instance_(InstanceName(Now(), ::GetCurrentProcessId())),
      running_(::CreateMutexW(nullptr, FALSE, RunningName(instance_).c_str())),
      messages_(::GetModuleHandleW(nullptr), [this](UINT message, WPARAM wParam, LPARAM lParam) {
          return OnMessage(message, wParam, lParam);
      }) {
    cleanArt_ = readArt_();
    NextOwnPath();

    const std::vector<KeptCopy> kept = Scan(true);
    if (!kept.empty()) startNotice_ = KeptNotice(kept.front().summary.time);
    writer_ = std::thread([this, reports = messages_.Window()] { Work(reports); });
}

RecoveryKeeper::~RecoveryKeeper() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        pending_.reset();
    }
    wake_.notify_all();
    writer_.join();
}

bool RecoveryKeeper::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTimerId) {
        OnTimer();
        return true;
    }
    if (message == kWrittenMessage) {
        OnWritten(static_cast<DWORD>(wParam), static_cast<std::uint64_t>(lParam));
        return true;
    }
    return false;
}

void RecoveryKeeper::ArtChanged() {
    ++generation_;
    if (!timerSet_ && messages_.Window())
        timerSet_ = ::SetTimer(messages_.Window(), kTimerId, kWriteDelayMs, nullptr);
}

std::optional<RecoveryKeeper::Job> RecoveryKeeper::JobToDo() {
    if (generation_ == written_ || generation_ == queued_) return std::nullopt;
    const std::string& art = readArt_();
    if (art == cleanArt_ && adoptedPath_.empty()) {
        // Changed back to what was opened or saved: nothing to keep, and a
        // copy written meanwhile (of the bytes before a conversion, say)
        // goes, so that no copy holds what is no longer on screen.
        if (!ownOnDisk_) {
            queued_ = written_ = generation_;
            return std::nullopt;
        }
        ownOnDisk_ = false;
        return Job{ownPath_, {}, {}, generation_, true};
    }
    // A recovered art's copy is its own: it always holds what is on screen,
    // the recovered art itself when changed back to it.
    ownOnDisk_ = true;
    return Job{ownPath_, RecoveryCopyHeader(Now(), Utf8FromWide(artFileName_), art.size()), art,
               generation_, false};
}

void RecoveryKeeper::OnTimer() {
    ::KillTimer(messages_.Window(), kTimerId);
    timerSet_ = false;
    std::optional<Job> job = JobToDo();
    if (!job) return;
    queued_ = generation_;
    {
        // The writer gets a copy of the art: the editor goes on changing it.
        const std::lock_guard lock(mutex_);
        pending_ = std::move(job);
    }
    wake_.notify_all();
}

void RecoveryKeeper::Work(HWND reports) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_; });
        if (stop_) return;
        Job job = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        lock.unlock();
        DWORD error = ERROR_SUCCESS;
        if (job.remove) {
            if (!::DeleteFileW(job.path.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND)
                error = ::GetLastError();
        } else {
            error = WriteCopy(folder_, job.path, job.header, job.art, true);
        }
        lock.lock();
        busy_ = false;
        wake_.notify_all();
        if (reports)
            ::PostMessageW(reports, kWrittenMessage, error, static_cast<LPARAM>(job.generation));
    }
}

void RecoveryKeeper::WaitForWriter() {
    std::unique_lock lock(mutex_);
    if (pending_) {
        // Not begun: this thread writes the latest art itself if need be.
        queued_ = written_;
        pending_.reset();
    }
    wake_.wait(lock, [this] { return !busy_; });
}

void RecoveryKeeper::OnWritten(DWORD error, std::uint64_t generation) {
    if (error == ERROR_SUCCESS) {
        if (generation > written_) written_ = generation;
        failing_ = false;
        return;
    }
    if (generation > written_ && queued_ == generation) {
        // Tried again in a while (a reader may have held the file), and with
        // the next change.
        queued_ = written_;
        if (!timerSet_ && messages_.Window())
            timerSet_ = ::SetTimer(messages_.Window(), kTimerId, kRetryDelayMs, nullptr) != 0;
    }
    Tell(error);
}

void RecoveryKeeper::Tell(DWORD error) {
    if (failing_) return;
    failing_ = true;
    if (notice_) notice_(FailureNotice(error));
}

void RecoveryKeeper::KeepNow() {
    if (timerSet_) {
        ::KillTimer(messages_.Window(), kTimerId);
        timerSet_ = false;
    }
    WaitForWriter();
    // A report of the write just finished may still wait in the queue.
    MSG report;
    while (messages_.Window() &&
           ::PeekMessageW(&report, messages_.Window(), kWrittenMessage, kWrittenMessage, PM_REMOVE))
        OnWritten(static_cast<DWORD>(report.wParam), static_cast<std::uint64_t>(report.lParam));
    const std::optional<Job> job = JobToDo();
    if (!job) return;
    // Quick: no flush, as the program may be about to end, and what it has
    // written survives it.
    DWORD error = ERROR_SUCCESS;
    if (job->remove) {
        if (!::DeleteFileW(job->path.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND)
            error = ::GetLastError();
    } else {
        error = WriteCopy(folder_, job->path, job->header, job->art, false);
    }
    queued_ = written_;
    OnWritten(error, generation_);
}

void RecoveryKeeper::NextOwnPath() {
    ownPath_ = folder_ + L"\\" + WideFromUtf8(CopyFileName(instance_, ++ownNumber_));
    ownOnDisk_ = false;
}

void RecoveryKeeper::Retire(std::wstring& path) {
    if (!path.empty()) ::DeleteFileW(path.c_str());
    path.clear();
}

void RecoveryKeeper::LetArtGo() {
    if (!adoptedPath_.empty() && readArt_() == cleanArt_) {
        // A recovered art the user looked at and replaced unchanged.
        WaitForWriter();
        Retire(adoptedPath_);
        return;
    }
    KeepNow();
}

void RecoveryKeeper::ReplaceArt(const ArtReplacement& by, const std::function<void()>& replace) {
    LetArtGo();
    replace();
    NextOwnPath();
    if (const auto* recovered = std::get_if<RecoveredArt>(&by)) {
        // Its copy stays until the art is saved or replaced unchanged, and
        // its changes are written there: one copy for the art.
        adoptedPath_ = ownPath_ = recovered->copy.path;
        artFileName_ = WideFromUtf8(recovered->copy.fileName);
        cleanArt_ = recovered->copy.art;
    } else {
        adoptedPath_.clear();
        artFileName_ = std::get<OpenedArt>(by).fileName;
        cleanArt_ = readArt_();
    }
    queued_ = written_ = generation_;
}

void RecoveryKeeper::ArtSaved(const std::wstring& fileName) {
    if (timerSet_) {
        ::KillTimer(messages_.Window(), kTimerId);
        timerSet_ = false;
    }
    WaitForWriter();
    std::wstring own = ownPath_;
    Retire(own);
    Retire(adoptedPath_);  // the copy it was recovered from, if it was
    ownOnDisk_ = false;
    artFileName_ = fileName;
    cleanArt_ = readArt_();
    queued_ = written_ = generation_;
}

std::vector<KeptCopy> RecoveryKeeper::Kept() const {
    return Scan(false);
}

Result<ClaimedCopy, std::wstring> RecoveryKeeper::Claim(const KeptCopy& copy) {
    const std::wstring claimed =
        folder_ + L"\\" + WideFromUtf8(CopyFileName(instance_, ++ownNumber_));
    if (!::MoveFileExW(copy.path.c_str(), claimed.c_str(), 0)) {
        return std::wstring(
            L"This unsaved art is no longer kept: another copy of the program may have "
            L"recovered it.");
    }
    FileResult<std::string> bytes = ReadFileBytes(claimed, kMostArtFileBytes + kSummaryBytes);
    std::optional<RecoveryCopy> read;
    if (bytes) read = ParseRecoveryCopy(*bytes);
    if (!read) {
        ::MoveFileExW(claimed.c_str(), copy.path.c_str(), 0);  // left for another try
        return L"This unsaved art could not be read" +
               (bytes ? std::wstring(L": the file is damaged.") : L": " + bytes.Error().Sentence());
    }
    return ClaimedCopy{std::move(*read), claimed};
}

std::vector<KeptCopy> RecoveryKeeper::Scan(bool removeOld) const {
    std::vector<FolderEntry> entries;
    std::vector<std::wstring> paths;
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = folder_ + L"\\unsaved-*";
    FindHandle search(::FindFirstFileW(pattern.c_str(), &found));
    if (search) {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            FolderEntry entry;
            entry.fileName = Utf8FromWide(found.cFileName);
            const std::optional<CopyName> name = ParseCopyFileName(entry.fileName);
            if (!name) continue;
            entry.instanceRunning = InstanceRunning(name->instance);
            entry.modified = LocalTimeOf(found.ftLastWriteTime);
            const std::wstring path = folder_ + L"\\" + found.cFileName;
            if (!name->temporary && !entry.instanceRunning) {
                FileResult<FileStart> start = ReadFileStart(path, kSummaryBytes);
                if (start) entry.summary = SummarizeRecoveryCopy(start->bytes, start->fileBytes);
            }
            entries.push_back(std::move(entry));
            paths.push_back(path);
        } while (::FindNextFileW(search.get(), &found));
    }
    const StartPlan plan = PlanStart(entries, Now());
    if (removeOld)
        for (const std::string& name : plan.remove)
            ::DeleteFileW((folder_ + L"\\" + WideFromUtf8(name)).c_str());
    std::vector<KeptCopy> kept;
    for (const std::size_t i : plan.offer) kept.push_back({paths[i], *entries[i].summary});
    return kept;
}

}  // namespace qv
