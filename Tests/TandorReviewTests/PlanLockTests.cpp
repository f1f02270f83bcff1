/*
 * Checks that the sorting store uses its lock file, the store's URL with ".moving" added, only
 * when a regular file sits at that name. Each test puts a pipe, folder, socket or symbolic link
 * there. It then either loads a store whose journal holds a pending plan, or asks a store to move
 * a.txt into Sorting. A load must throw FileError and a move must throw MoveError, each naming the
 * lock path, and a.txt must still hold "a". For the pipe, the load also runs under a helper that
 * reports whether it came back without a writer opening the pipe.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ReviewTestSupport.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/MoveError.hpp"
#include "TandorReview/SortingStore.hpp"
#include "TandorReview/StoreJournal.hpp"
#include "TestSupport/FifoReader.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::contentsOf;
using testing::FixtureHome;
using ::testing::HasSubstr;
using testing::someDay;
using testing::writeFile;

// Each check matches this text followed by a space and the lock path, so rewording the refusal
// breaks every test here.
const std::string notRegular = "Cannot use the lock file, which is not a regular file:";

std::string lockPath() {
    return SortingStore::defaultURL() + ".moving";
}

// A move of a.txt into Sorting that a kill left planned.
nlohmann::json plannedMove(const FixtureHome& home) {
    // A fresh random id on each call. The one byte matches the single "a" the tests write into
    // a.txt, and undone false leaves the move still to be settled.
    return {{"id", UUID::random().string()},       {"originalPath", home / "a.txt"},
            {"movedPath", home / "Sorting/a.txt"}, {"bytes", 1},
            {"date", "2025-01-02T03:04:05Z"},      {"undone", false}};
}

// A pipe at the lock's name and a plan a kill left pending, which the next
// load must check against the lock: the load refuses the pipe instead of
// waiting for a writer for good.
TEST(PlanLock, APipeAtItsNameFailsTheLoadWithoutWaiting) {
    const FixtureHome home;
    // The pending plan is what makes the load look at the lock at all.
    writeFile(StoreJournal::pathFor(SortingStore::defaultURL()),
              StoreJournal::line({{"planned", plannedMove(home)}, {"recent", home / "Sorting"}}));
    testing::makeFifo(lockPath());

    std::string refusal;
    // returned is false if the load sat blocked opening the pipe.
    const bool returned = testing::returnsWithoutAWriter(lockPath(), [&] {
        try {
            const SortingStore store(SortingStore::defaultURL());
        } catch (const FileError& error) {
            refusal = error.what();
        }
    });

    EXPECT_TRUE(returned) << "the load waited for a writer at the lock's pipe";
    EXPECT_THAT(refusal, HasSubstr(notRegular + " " + lockPath()));
}

TEST(PlanLock, APipeAtItsNameStopsAMoveBeforeAnythingMoves) {
    const FixtureHome home;
    writeFile(home / "a.txt", "a");
    SortingStore store(SortingStore::defaultURL());
    // A fresh home may lack the store's folder, so the lock's parent is made before the pipe.
    std::filesystem::create_directories(paths::deletingLastComponent(lockPath()));
    testing::makeFifo(lockPath());

    try {
        store.move(home / "a.txt", 1, home / "Sorting", std::nullopt, someDay);
        ADD_FAILURE() << "moved with a pipe at the lock's name";
    } catch (const MoveError& error) {
        EXPECT_EQ(error.errorCase(), MoveError::Case::notRecorded);
        EXPECT_THAT(error.what(), HasSubstr(notRegular));
    }
    // a.txt still holding "a" shows the refusal came before anything moved.
    EXPECT_EQ(contentsOf(home / "a.txt"), "a");
}

void makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zero-initialized, so the copied path below stays terminated.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating zero, so a path of its full size or longer cannot be
    // bound.
    ASSERT_LT(path.size(), sizeof address.sun_path) << path;
    path.copy(address.sun_path, path.size());
    // Binding creates the socket at path. Closing the descriptor leaves that entry in place for
    // the lock check.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    ::close(fd);
}

// Nothing but a regular file holds a lock: whatever else is at the lock's
// name, whether it opens or not, stops the load and a move alike.
TEST(PlanLock, AnythingButARegularFileAtItsNameIsRefused) {
    const struct {
        const char* kind;
        void (*make)(const std::string& path);
    } kinds[] = {
        {"pipe", [](const std::string& path) { testing::makeFifo(path); }},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"socket", makeSocket},
        {"link to a device",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"link to nothing",
         [](const std::string& path) { std::filesystem::create_symlink("gone", path); }},
    };
    for (const auto& kind : kinds) {
        // Each kind gets its own home and trace, so a failure names the kind.
        SCOPED_TRACE(kind.kind);
        const FixtureHome home;
        writeFile(home / "a.txt", "a");
        std::filesystem::create_directories(paths::deletingLastComponent(lockPath()));
        // Both links are refused whether or not the check follows them: one leads to a device, the
        // other to nothing.
        kind.make(lockPath());

        try {
            SortingStore store(SortingStore::defaultURL());
            store.move(home / "a.txt", 1, home / "Sorting", std::nullopt, someDay);
            ADD_FAILURE() << "moved with that at the lock's name";
        } catch (const MoveError& error) {
            EXPECT_THAT(error.what(), HasSubstr(notRegular + " " + lockPath()));
        }
        EXPECT_EQ(contentsOf(home / "a.txt"), "a");

        // The plan is written only after the move attempt, so the move runs with no pending plan,
        // and this load must read the lock.
        writeFile(
            StoreJournal::pathFor(SortingStore::defaultURL()),
            StoreJournal::line({{"planned", plannedMove(home)}, {"recent", home / "Sorting"}}));
        try {
            const SortingStore store(SortingStore::defaultURL());
            ADD_FAILURE() << "loaded a pending plan with that at the lock's name";
        } catch (const FileError& error) {
            EXPECT_THAT(error.what(), HasSubstr(notRegular + " " + lockPath()));
        }
    }
}

}  // namespace
}  // namespace tandor
