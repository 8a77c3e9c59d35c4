/*
 * Checks which versions of a level are kept, how they are numbered and when they go. The keeping
 * rule is tried alone on made-up stamps with a fixed clock, and the other tests work on real files
 * whose names carry a number and a UTC time. A version holds what the level held before a write,
 * so it has to be taken while the old bytes are still on disk, and the newest text is in the level
 * alone. To get old versions, the tests rename files or set their times.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/history/history_folder.hpp"
#include "storage/history/level_history.hpp"
#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"

namespace {

// 2026-12-16 12:00:00 UTC.
constexpr std::time_t NOON = 1797422400;

// Gives the day that many days before NOON with the hour replaced: day_stamp(5, 8) is
// 20261211T080000Z. Working in UTC keeps the result independent of the machine's time zone.
std::string day_stamp(int days_ago, int hour) {
    std::time_t t = NOON - static_cast<std::time_t>(days_ago) * 86400;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d0000Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, hour);
    return text;
}

TEST(VersionsPastKeeping, TheNewestTwentyAndTheNewestOfEachOfThirtyDaysStay) {
    struct Case {
        const char* what;
        std::vector<std::string> stamps;
        // Positions in stamps, in rising order.
        std::vector<std::size_t> dropped;
    };
    std::vector<std::string> twenty_today;
    // The same stamp twenty times, so only the position in the list tells which is older.
    for (int i = 0; i < 20; ++i) twenty_today.push_back(day_stamp(0, 0));

    std::vector<std::string> old_then_twenty = {day_stamp(40, 9), day_stamp(29, 9), day_stamp(29, 10),
                                                day_stamp(30, 9), day_stamp(5, 8),  day_stamp(5, 9)};
    // The twenty at the end fill the places for recent versions, which leaves the first six to be
    // judged by their day. Positions 2 and 5, the later hours of their days, are the ones that
    // stay.
    old_then_twenty.insert(old_then_twenty.end(), twenty_today.begin(), twenty_today.end());

    std::vector<std::string> twenty_one_today = twenty_today;
    twenty_one_today.push_back(day_stamp(0, 1));

    const std::vector<Case> cases = {
        {"twenty: all stay", twenty_today, {}},
        {"the oldest of one day goes", twenty_one_today, {0}},
        // 40 and 30 days ago are past the thirty days (today counts as one);
        // of 29 days ago and of 5 days ago the newest stays.
        {"older days", old_then_twenty, {0, 1, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(versions_past_keeping(c.stamps, NOON), c.dropped);
    }
}

namespace fs = std::filesystem;

// A level and its history folder, with versions kept as a save keeps them.
class HistoryFolder : public testing::Test {
protected:
    // Neither the history folder nor the level exists at first, so the first save has nothing to
    // keep and n saves of different texts leave n - 1 versions, as long as none is dropped.
    TempDir dir;
    fs::path history = dir / "history";
    fs::path level = dir / "level1.json";

    // Writes the level with text, keeping what it held first.
    void save(const std::string& text) {
        // Must come before the write, which destroys the bytes to be kept.
        keep_version_before_write(history, level, text);
        write_bytes(level, text);
    }
    fs::path folder() const { return history_folder::live_folder(history, level); }
    std::vector<int> numbers() const {
        std::vector<int> out;
        for (const LevelVersion& v : level_versions(history, level)) out.push_back(v.number);
        return out;
    }
    void put_version(const std::string& name, const std::string& text) { write_bytes(folder() / name, text); }
};

TEST_F(HistoryFolder, AVersionIsACopyKeptOnceForTheSameBytes) {
    save("one");
    save("two");
    // A save that fails again and again: the bytes are kept once.
    for (int i = 0; i < 22; ++i) keep_version_before_write(history, level, "three");
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2}));
    // Written in place by another program, the level changes no version.
    write_bytes(level, "in place");
    const std::vector<LevelVersion> versions = level_versions(history, level);
    EXPECT_EQ(read_bytes(versions[0].file), "one");
    EXPECT_EQ(read_bytes(versions[1].file), "two");
}

TEST_F(HistoryFolder, StrayNamesNeitherStopTheNumberingNorAreTakenForVersions) {
    struct Case {
        const char* what;
        std::vector<std::string> put;  // names put in the level's folder
        int next;                      // the number the next version gets
    };
    // The three saves before the strays leave versions 1 and 2, so 3 comes next unless a stray
    // counts. 999999 does, and the number grows to seven digits; 999999999 does not. The last
    // group has too few digits, a needless leading zero, month 13, hour 25, ten digits and no time
    // at all.
    const std::vector<Case> cases = {
        {"a stray 999999", {"999999-20261201T000000Z.json"}, 1'000'000},
        {"the largest number there is", {"999999999-20261201T000000Z.json"}, 3},
        {"names that are no version",
         {"1000-20261201T000000Z.json", "0999999-20261201T000000Z.json", "000009-20261301T000000Z.json",
          "000009-20261201T250000Z.json", "1234567890-20261201T000000Z.json", "000009-x.json"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the level and its history gone, the next case would carry on with the numbers of
        // this one.
        fs::remove_all(history);
        fs::remove(level);
        save("one");
        save("two");
        save("three");
        for (const std::string& name : c.put) put_version(name, "stray");
        save("four");
        const std::vector<LevelVersion> versions = level_versions(history, level);
        ASSERT_FALSE(versions.empty());
        // The new version is listed, under a name the listing reads.
        auto kept = std::find_if(versions.begin(), versions.end(), [&](const LevelVersion& v) { return v.number == c.next; });
        ASSERT_NE(kept, versions.end());
        EXPECT_EQ(read_bytes(kept->file), "three");
        for (const std::string& name : c.put) EXPECT_TRUE(fs::exists(folder() / name)) << name;
    }
}

TEST_F(HistoryFolder, ANameTakenMeanwhileIsPassedOver) {
    save("one");
    save("two");
    // Links to nothing where version 2 would go in the next seconds, as
    // another writer might leave them.
    for (int s = 0; s < 3; ++s)
        fs::create_symlink(dir / "nowhere", folder() / history_folder::version_name(2, std::time(nullptr) + s));
    save("three");
    const std::vector<LevelVersion> versions = level_versions(history, level);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(read_bytes(versions.back().file), "two");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

TEST_F(HistoryFolder, AVersionStampedInTheFutureGoesByItsFilesAge) {
    // One save more than the limit, because the first keeps nothing: the versions now just fill it
    // and the next save has to drop one.
    for (int i = 0; i <= static_cast<int>(MAX_RECENT_VERSIONS); ++i) save("text " + std::to_string(i));
    // The oldest version, renamed into the year 2090 and forty days old by its file.
    const LevelVersion oldest = level_versions(history, level).front();
    const fs::path future = folder() / "000001-20900101T000000Z.json";
    fs::rename(oldest.file, future);
    // Were the year 2090 believed, this version would count as the newest and stay. By its file it
    // is past the thirty days.
    const std::time_t forty_days_ago = std::time(nullptr) - 40 * 86400;
    const utimbuf times{forty_days_ago, forty_days_ago};
    ASSERT_EQ(utime(future.c_str(), &times), 0);
    save("last");
    EXPECT_FALSE(fs::exists(future));
    EXPECT_EQ(level_versions(history, level).size(), MAX_RECENT_VERSIONS);
}

TEST_F(HistoryFolder, ALevelTxtThatNamesAnotherPathIsNotBelieved) {
    save("one");
    save("two");
    fs::remove(level);
    ASSERT_EQ(deleted_levels(history).size(), 1u);
    // No level exists at the new path either, so a listing that believed the text would still show
    // a deleted level.
    write_bytes(folder() / "level.txt", (dir / "elsewhere.json").string() + "\n");
    EXPECT_TRUE(deleted_levels(history).empty());
}

TEST_F(HistoryFolder, AHistoryFolderThatIsALinkToNothingHasItsTargetMade) {
    // The folder above the target is missing as well, so more than one folder has to be made.
    fs::create_symlink(dir / "on-another-disk" / "history", history);
    save("one");
    save("two");
    EXPECT_EQ(numbers(), (std::vector<int>{1}));
    EXPECT_TRUE(fs::is_directory(dir / "on-another-disk" / "history"));
}

TEST_F(HistoryFolder, ADeletedLevelsVersionsGoOnceTheyAreThirtyDaysOld) {
    save("one");
    save("two");
    ASSERT_EQ(delete_level_keeping_history(history, level), "");
    std::vector<DeletedLevel> gone = deleted_levels(history);
    ASSERT_EQ(gone.size(), 1u);
    // Version 1 is "one" from the second save; deleting keeps the last text, "two", as version 2.
    EXPECT_EQ(deleted_level_versions(history, gone[0].id).size(), 2u);
    // Another level's save lets the deleted level's versions go by age.
    const fs::path other = dir / "other.json";
    write_bytes(other, "a");
    keep_version_before_write(history, other, "b");
    EXPECT_EQ(deleted_levels(history).size(), 1u);
    // One day past the limit. Only the stamps in the names change, and the files themselves stay
    // new, so here the age comes from the name.
    const std::time_t long_ago = std::time(nullptr) - (DAILY_VERSION_DAYS + 1) * 86400;
    for (const LevelVersion& v : deleted_level_versions(history, gone[0].id))
        fs::rename(v.file, v.file.parent_path() / history_folder::version_name(v.number, long_ago));
    // Gives the other level new bytes, so that this save too has something to keep.
    write_bytes(other, "b");
    keep_version_before_write(history, other, "c");
    EXPECT_TRUE(deleted_levels(history).empty());
    EXPECT_FALSE(fs::exists(history / gone[0].id));
}

// Two instances of the program saving one level at once number their
// versions in turn: no number is given twice and none is lost.
TEST_F(HistoryFolder, TwoWritersAtOnceNeverShareANumber) {
    // Leaves a level without versions, so the two children start the numbering together.
    save("start");
    std::vector<pid_t> children;
    for (int c = 0; c < 2; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0; i < 15; ++i) {
                // The text differs in each round and between the children. Both write the same
                // level, so one may keep what the other wrote, and the test therefore expects no
                // exact number of versions.
                write_bytes(level, "writer " + std::to_string(c) + " " + std::to_string(i));
                keep_version_before_write(history, level, "never held");
            }
            // Leaves at once: returning would run the rest of the test in the child and destroy
            // the fixture whose folder the others still use.
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child that crashed was ended by a signal, and WIFEXITED is false for it.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<int> numbers;
    int files = 0;
    // Reads the names on disk, since two files may share a number and differ in their time. Such a
    // pair adds two to files but one to numbers, and the sizes no longer match.
    for (const auto& e : fs::directory_iterator(folder())) {
        const auto v = history_folder::read_version_name(e.path());
        if (!v) continue;
        ++files;
        numbers.insert(v->number);
    }
    EXPECT_EQ(static_cast<std::size_t>(files), numbers.size());
}

}  // namespace
