/*
 * Tests that on a home held on a FUSE exFAT disk, which matches names whatever their letter case,
 * every protected place spelt in another case is still classed as that place. The paths cover own
 * data, config, the home Trash and per-user Trash folders. Trashing one such path must throw
 * ReviewError and leave the history file as written. The test is skipped when no such disk can be
 * set up.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "FuseDisk.hpp"
#include "ReviewTestSupport.hpp"
#include "TandorCore/ProtectedPlace.hpp"
#include "TandorReview/ReviewError.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TestSupport/TemporaryFolder.hpp"

// A home on FUSE exFAT, which finds a name whatever its letter case: each
// protected place spelt otherwise is still that place.
namespace tandor {
namespace {

using testing::contentsOf;
using testing::writeFile;

TEST(CaseBlindHome, RefusesEveryProtectedPlaceSpeltInAnotherCase) {
    const testing::FixtureHome home;
    const testing::ExfatDisk exfat(home.path());
    if (exfat.failure()) {
        GTEST_SKIP() << "no FUSE exFAT disk on the home here (" << *exfat.failure() << ")";
    }
    const std::string uid = std::to_string(::getuid());
    // The real files are written in their usual case, so each case below reaches one of them only
    // through the disk's case-blind lookup.
    writeFile(home / ".local/share/Tandor/history.json", "[]");
    writeFile(home / ".config/Tandor/Tandor.conf", "kept");
    writeFile(home / ".local/share/Trash/files/old.txt", "old");
    writeFile(home / (".Trash-" + uid + "/files/u.txt"), "u");
    writeFile(home / (".Trash/" + uid + "/files/s.txt"), "s");

    using enum ProtectedPlace;
    const struct {
        std::string path;
        ProtectedPlace why;
    } cases[] = {
        {home / ".LOCAL/share/TANDOR", ownData},
        {home / ".local/share/tandor/HISTORY.json", ownData},
        {home / ".LOCAL", ownData},
        {home / ".Config/tandor", ownData},
        {home / ".local/share/trash", trash},
        {home / ".local/share/TRASH/files/old.txt", trash},
        {home / (".TRASH-" + uid + "/files/u.txt"), trash},
        {home / (".trash/" + uid + "/files/s.txt"), trash},
        {home / ".TRASH", trash},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(protectedPlaceOf(each.path), each.why) << each.path;
    }

    // Trashing the own-data folder spelt in capitals must be refused before anything moves, which
    // the unchanged history contents confirm.
    EXPECT_THROW(SystemTrasher().trash(home / ".LOCAL/share/TANDOR"), ReviewError);
    EXPECT_EQ(contentsOf(home / ".local/share/Tandor/history.json"), "[]");
}

}  // namespace
}  // namespace tandor
