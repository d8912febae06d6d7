// The recovery keeper in-process: when a copy is written, which copies stay
// and which go as the art is opened, saved and recovered, what start-up
// removes, and how long the write at the program's end takes.
#include "app/recovery/recovery_keeper.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "recovery/recovery_copy.h"
#include "tests/support/scratch_folder.h"
#include "winui/art_codec.h"

namespace qv::test {
namespace {

using Clock = std::chrono::steady_clock;

// Runs this thread's messages (the keeper's timer and reports) until `done`.
bool PumpUntil(const std::function<bool()>& done, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        if (done()) return true;
        if (Clock::now() > until) return false;
        ::Sleep(20);
    }
}

class Keeper : public ::testing::Test {
protected:
    std::wstring Folder() const { return scratch_.File(L"Quillet Vuvod"); }

    std::unique_ptr<RecoveryKeeper> Make() {
        return std::make_unique<RecoveryKeeper>(
            Folder(), [this]() -> const std::string& { return art_; },
            [this](std::string_view notice) { notices_.emplace_back(notice); });
    }

    // The copies in the folder, by their art.
    std::vector<RecoveryCopy> Copies() const {
        std::vector<RecoveryCopy> copies;
        std::error_code error;
        for (auto it = std::filesystem::directory_iterator(Folder(), error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            const auto name = ParseCopyFileName(Utf8FromWide(it->path().filename().wstring()));
            if (!name || name->temporary) continue;  // one being written
            auto copy = ParseRecoveryCopy(ReadBytes(it->path().wstring()));
            EXPECT_TRUE(copy) << it->path().string() << " is no whole copy";
            if (copy) copies.push_back(*copy);
        }
        std::sort(copies.begin(), copies.end(),
                  [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.art < b.art; });
        return copies;
    }
    std::vector<std::string> Arts() const {
        std::vector<std::string> arts;
        for (const RecoveryCopy& copy : Copies()) arts.push_back(copy.art);
        return arts;
    }

    ScratchFolder scratch_;
    std::string art_;
    std::vector<std::string> notices_;
};

TEST_F(Keeper, WritesAChangedArtWithinASecondOrTwoAndNeverWhileNothingChanged) {
    auto keeper = Make();
    EXPECT_TRUE(keeper->StartNotice().empty());
    EXPECT_FALSE(PumpUntil([&] { return !Copies().empty(); }, 1.5)) << "written unchanged";

    art_ = "  _\r\n(\xAF\xAF)";
    keeper->ArtChanged();
    const auto changed = Clock::now();
    ASSERT_TRUE(PumpUntil([&] { return Arts() == std::vector<std::string>{art_}; }, 5));
    std::printf("[ figures  ] the copy was written %.2f s after the change\n",
                std::chrono::duration<double>(Clock::now() - changed).count());
    EXPECT_TRUE(notices_.empty());

    // More changes: the same copy, rewritten.
    art_ += "\r\n \xB4`";
    keeper->ArtChanged();
    EXPECT_TRUE(PumpUntil([&] { return Arts() == std::vector<std::string>{art_}; }, 5));
}

TEST_F(Keeper, EachArtKeepsItsCopyUntilItIsSaved) {
    auto keeper = Make();
    art_ = "drawn";
    keeper->ArtChanged();
    keeper->KeepNow();
    EXPECT_EQ(Arts(), std::vector<std::string>{"drawn"}) << "KeepNow writes at once";

    // Open replaces it: its copy stays, and the opened art has none until
    // it changes; then it has its own, with the file's name.
    keeper->ReplaceArt(OpenedArt{L"C:\\art\\opened.txt"}, [&] {
        art_ = "opened";
        keeper->ArtChanged();
    });
    keeper->KeepNow();
    EXPECT_EQ(Arts(), std::vector<std::string>{"drawn"});
    art_ += "!";
    keeper->ArtChanged();
    keeper->KeepNow();
    ASSERT_EQ(Arts(), (std::vector<std::string>{"drawn", "opened!"}));
    EXPECT_EQ(Copies()[1].fileName, "C:\\art\\opened.txt");

    // Saved: its copy goes; the one of the art before stays.
    keeper->ArtSaved(L"C:\\art\\saved.txt");
    EXPECT_EQ(Arts(), std::vector<std::string>{"drawn"});
    // Changed again after the save, it has a copy again, under its new name.
    art_ += "?";
    keeper->ArtChanged();
    keeper->KeepNow();
    ASSERT_EQ(Arts(), (std::vector<std::string>{"drawn", "opened!?"}));
    EXPECT_EQ(Copies()[1].fileName, "C:\\art\\saved.txt");
}

TEST_F(Keeper, OffersEarlierCopiesRemovesOldOnesAndDiscardsARecoveredArtReplacedUnchanged) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const CopyTime recent{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    scratch_.AddFolder(L"Quillet Vuvod");
    const auto put = [&](std::string name, const RecoveryCopy& copy) {
        WriteBytes(Folder() + L"\\" + WideFromUtf8(name), RecoveryCopyBytes(copy));
    };
    put(CopyFileName("20200101-000000-7", 1), {recent, "C:\\a.txt", "kept art"});
    put(CopyFileName("20200101-000000-7", 2), {{2020, 1, 1, 0, 0, 0}, "", "too old"});
    WriteBytes(
        Folder() + L"\\" + WideFromUtf8(TemporaryFileName(CopyFileName("20200101-000000-7", 3))),
        "cut short");

    auto keeper = Make();
    EXPECT_EQ(keeper->StartNotice(), KeptNotice(recent));
    EXPECT_EQ(Arts(), std::vector<std::string>{"kept art"}) << "the old copy and the leftover go";
    const std::vector<KeptCopy> kept = keeper->Kept();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].summary.firstLine, "kept art");

    const Result<ClaimedCopy, std::wstring> copy = keeper->Claim(kept[0]);
    ASSERT_TRUE(copy) << qv::Utf8FromWide(copy.Error());
    EXPECT_EQ(copy->art, "kept art");
    keeper->ReplaceArt(RecoveredArt{*copy}, [&] {
        art_ = copy->art;
        keeper->ArtChanged();
    });
    EXPECT_TRUE(keeper->Kept().empty()) << "taken over by this run";
    EXPECT_FALSE(keeper->Claim(kept[0])) << "claimed twice";
    keeper->KeepNow();
    EXPECT_EQ(Arts(), std::vector<std::string>{"kept art"});

    // Replaced without a change: the user has seen it and let it go.
    keeper->ReplaceArt(OpenedArt{}, [&] {
        art_.clear();
        keeper->ArtChanged();
    });
    EXPECT_TRUE(Arts().empty());
}

// A recovered art has one copy, the one it came from: its changes go there,
// it holds the recovered art again when changed back, and it goes when the
// art is saved. Nothing is left to recover the art from twice.
TEST_F(Keeper, ARecoveredArtKeepsOneCopyWhichItsSaveRetires) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const CopyTime recent{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    scratch_.AddFolder(L"Quillet Vuvod");
    WriteBytes(Folder() + L"\\" + WideFromUtf8(CopyFileName("20200101-000000-7", 1)),
               RecoveryCopyBytes({recent, "C:\\a.txt", "kept art"}));
    auto keeper = Make();
    const std::vector<KeptCopy> kept = keeper->Kept();
    ASSERT_EQ(kept.size(), 1u);
    const Result<ClaimedCopy, std::wstring> copy = keeper->Claim(kept[0]);
    ASSERT_TRUE(copy);
    keeper->ReplaceArt(RecoveredArt{*copy}, [&] {
        art_ = copy->art;
        keeper->ArtChanged();
    });

    art_ += " and more";
    keeper->ArtChanged();
    keeper->KeepNow();
    ASSERT_EQ(Arts(), std::vector<std::string>{"kept art and more"}) << "one copy, as on screen";
    EXPECT_EQ(Copies()[0].fileName, "C:\\a.txt");
    art_ = "kept art";  // changed back: the copy holds it again
    keeper->ArtChanged();
    keeper->KeepNow();
    EXPECT_EQ(Arts(), std::vector<std::string>{"kept art"});
    art_ = "kept art, saved";
    keeper->ArtChanged();
    keeper->KeepNow();
    keeper->ArtSaved(L"C:\\b.txt");
    EXPECT_TRUE(Arts().empty());
    EXPECT_TRUE(keeper->Kept().empty());
}

// Open of a converted file is two steps: its bytes, then their conversion.
// Undone, the bytes are on screen and kept; redone, the art is as opened
// again, and no copy holds the bytes no longer shown.
TEST_F(Keeper, UndoThenRedoOfAConversionLeavesNoCopyOfTheRawBytes) {
    auto keeper = Make();
    const std::string raw = "caf\xC3\xA9", converted = "caf\xE9";
    keeper->ReplaceArt(OpenedArt{L"C:\\art\\utf8.txt"}, [&] {
        art_ = raw;
        keeper->ArtChanged();
        art_ = converted;
        keeper->ArtChanged();
    });
    art_ = raw;  // Ctrl+Z
    keeper->ArtChanged();
    ASSERT_TRUE(PumpUntil([&] { return Arts() == std::vector<std::string>{raw}; }, 5));
    art_ = converted;  // Ctrl+Y
    keeper->ArtChanged();
    // Watched by name alone: a copy read while it goes would look cut short.
    const auto noCopy = [&] {
        std::error_code error;
        for (auto it = std::filesystem::directory_iterator(Folder(), error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error))
            if (ParseCopyFileName(Utf8FromWide(it->path().filename().wstring()))) return false;
        return true;
    };
    EXPECT_TRUE(PumpUntil(noCopy, 5)) << "the raw bytes stayed";
    art_ = raw;  // and once more, kept at the end
    keeper->ArtChanged();
    keeper->KeepNow();
    EXPECT_EQ(Arts(), std::vector<std::string>{raw});
    art_ = converted;
    keeper->ArtChanged();
    keeper->KeepNow();
    EXPECT_TRUE(Arts().empty());
}

TEST_F(Keeper, AFolderThatCannotBeMadeIsSaidOnceAndStopsNothing) {
    // Where the folder should be, a file: nothing can be made in it.
    scratch_.AddFile(L"Quillet Vuvod", "a file");
    auto keeper = Make();
    for (const char* art : {"one", "two"}) {
        art_ = art;
        keeper->ArtChanged();
        keeper->KeepNow();
    }
    EXPECT_EQ(notices_, std::vector<std::string>{"unsaved art not kept: no folder"});
    EXPECT_EQ(ReadBytes(Folder()), "a file");
}

// How long KeepNow, the write at the program's end, takes for a changed art.
TEST_F(Keeper, FiguresForTheWriteAtTheEnd) {
    auto keeper = Make();
    for (std::size_t bytes : {std::size_t{10} << 10, std::size_t{5} << 20}) {
        art_.assign(bytes - 2, '#');
        art_ += "\r\n";
        keeper->ArtChanged();
        const auto start = Clock::now();
        keeper->KeepNow();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("[ figures  ] KeepNow with %zu KB of changed art: %.1f ms\n", bytes >> 10, ms);
        ASSERT_EQ(Arts(), std::vector<std::string>{art_});
    }
}

}  // namespace
}  // namespace qv::test
