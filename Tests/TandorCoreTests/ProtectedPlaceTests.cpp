/*
 * Checks which places protectedPlaceOf and a ProtectedPlaces batch refuse: the home folder, the
 * folders holding it, Tandor's own data, cache and config folders with some folders holding them,
 * and each Trash, including those at the top of a second disk. Each test builds a home inside a
 * temporary folder, points HOME and the XDG base folders at it, writes files, then runs its table
 * through expectCases, which asks each path alone and then all in one batch. Parts that need a
 * mount are skipped when mounting fails.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TandorCore/ProtectedPlace.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "TestSupport/Tmpfs.hpp"

namespace tandor {
namespace {

namespace fs = std::filesystem;
using testing::writeFile;

// The path to ask about and the kind of protected place expected for it, or nullopt where nothing
// protects it.
struct Case {
    std::string path;
    std::optional<ProtectedPlace> why;
};

// Each path on its own, then all of them in a row as one batch, which keeps
// what it opened from one path to the next.
void expectCases(const std::vector<Case>& cases) {
    for (const auto& each : cases) {
        EXPECT_EQ(protectedPlaceOf(each.path), each.why) << each.path;
    }
    // The batch is made after the environment is set, from the home folder then in force, so it
    // must agree with the single calls above.
    ProtectedPlaces batch(HomePlaces::withBaseFolders(homeFolderPath()));
    for (const auto& each : cases) {
        EXPECT_EQ(batch.of(each.path), each.why) << each.path << " in a batch";
    }
}

// home as the user's home, its data folder at dataHome and the other base
// folders where they are by default.
void useHome(testing::EnvironmentOverride& environment, const std::string& home,
             const std::string& dataHome) {
    // Clearing the cache, config and state variables leaves those folders at their defaults under
    // the home, which is where the test writes .cache and .config.
    environment.set("HOME", home)
        .set("XDG_DATA_HOME", dataHome)
        .set("XDG_CACHE_HOME", std::nullopt)
        .set("XDG_CONFIG_HOME", std::nullopt)
        .set("XDG_STATE_HOME", std::nullopt);
}

// The home is reached through a link (home-link -> users), so each place has
// two spellings; a second disk is mounted inside the home, as a data
// partition often is, with its own Trash at its top.
TEST(ProtectedPlace, RefusesTheHomeTandorsDataAndEveryTrashWithWhatHoldsThemAndNothingElse) {
    const testing::TemporaryFolder root;
    const std::string real = root / "users/me";
    const std::string home = root / "home-link/me";
    const std::string share = real + "/.local/share";
    fs::create_directories(real + "/disk");
    // home-link leads to users, so home and real are one folder, and every place under it has a
    // second spelling through the link.
    fs::create_directory_symlink(root / "users", root / "home-link");
    testing::EnvironmentOverride environment;
    useHome(environment, home, home + "/.local/share");
    writeFile(share + "/Tandor/history.json", "[]");
    // Tandor2 beside Tandor, here and in .cache and .config, checks that a name which only starts
    // like Tandor's folder is not taken for it.
    writeFile(share + "/Tandor2/kept.txt", "");
    writeFile(share + "/Trash/files/old.txt", "");
    writeFile(real + "/.cache/Tandor/qmlcache/Main.qmlc", "");
    writeFile(real + "/.cache/Tandor2/kept", "");
    writeFile(real + "/Downloads/big.bin", "");
    writeFile(real + "/.config/Tandor/Tandor.conf", "");
    writeFile(real + "/.config/Tandor2/kept.conf", "");
    // The links are plain entries of the home: only what is reached through them is protected, as
    // the data-link and trash-link cases below expect.
    fs::create_directory_symlink(share + "/Tandor", real + "/data-link");
    fs::create_directory_symlink(share + "/Trash", real + "/trash-link");

    using enum ProtectedPlace;
    // Both spellings of the home and of its parents are refused; share, .local and .config count
    // as ownData while .cache does not; and a missing file under Trash is still trash, judged by
    // where it would be.
    expectCases({
        {"/", holdsHomeFolder},
        {home, homeFolder},
        {real, homeFolder},
        {root / "users", holdsHomeFolder},
        {root / "home-link", holdsHomeFolder},
        {root.path(), holdsHomeFolder},
        {root / "users/me2", std::nullopt},
        {share + "/Tandor", ownData},
        {share + "/Tandor/history.json", ownData},
        {home + "/.local/share/Tandor/history.json", ownData},
        {real + "/data-link/history.json", ownData},
        {share, ownData},
        {real + "/.local", ownData},
        {share + "/Tandor2", std::nullopt},
        {real + "/data-link", std::nullopt},
        {real + "/.cache/Tandor", ownData},
        {real + "/.cache/Tandor/qmlcache/Main.qmlc", ownData},
        {real + "/.cache", std::nullopt},
        {real + "/.cache/Tandor2", std::nullopt},
        {share + "/Trash", trash},
        {share + "/Trash/files/old.txt", trash},
        {share + "/Trash/files/missing", trash},
        {real + "/trash-link/files/old.txt", trash},
        {real + "/trash-link", std::nullopt},
        {share + "/Trash2", std::nullopt},
        {real + "/Downloads/big.bin", std::nullopt},
        {real + "/Downloads", std::nullopt},
        {real + "/.config/Tandor/Tandor.conf", ownData},
        {real + "/.config/Tandor", ownData},
        {real + "/.config", ownData},
        {real + "/.config/Tandor2", std::nullopt},
    });

    const std::string disk = real + "/disk";
    // The tmpfs is mounted at disk, inside the home. When mounting fails the test is skipped,
    // after the first table has already been checked.
    const testing::Tmpfs mounted(disk, "1m");
    if (mounted.failure()) {
        GTEST_SKIP() << "cannot mount a tmpfs for a second disk (" << *mounted.failure()
                     << "); mounting needs root";
    }
    // A .Trash- folder named with the user's id counts only at the top of the mounted disk; the
    // same name under photos is an ordinary folder.
    const std::string diskTrash = disk + "/.Trash-" + std::to_string(::getuid());
    writeFile(diskTrash + "/files/old.jpg", "");
    writeFile(disk + "/photos/.Trash-" + std::to_string(::getuid()) + "/kept", "");
    writeFile(disk + "/photos/new.jpg", "");
    // The shared form, a folder named with the user's id inside .Trash at the disk's top, is
    // trash, and so is .Trash itself.
    const std::string sharedTrash = disk + "/.Trash/" + std::to_string(::getuid());
    writeFile(sharedTrash + "/files/old.png", "");
    expectCases({
        {diskTrash, trash},
        {diskTrash + "/files/old.jpg", trash},
        {home + "/disk/.Trash-" + std::to_string(::getuid()), trash},
        {disk + "/photos/.Trash-" + std::to_string(::getuid()), std::nullopt},
        {disk + "/photos/new.jpg", std::nullopt},
        {disk + "/photos", std::nullopt},
        {sharedTrash + "/files/old.png", trash},
        {sharedTrash, trash},
        {disk + "/.Trash", trash},
    });
}

// A bind mount shows a folder a second time under a spelling of its own:
// only the item's identity tells that it is the protected place itself.
TEST(ProtectedPlace, KnowsAProtectedPlaceShownElsewhereByABindMount) {
    const testing::TemporaryFolder root;
    const std::string home = root / "users/me";
    const std::string share = home + "/.local/share";
    testing::EnvironmentOverride environment;
    useHome(environment, home, share);
    writeFile(share + "/Tandor/history.json", "[]");
    writeFile(share + "/Trash/files/old.txt", "");
    writeFile(home + "/Downloads/big.bin", "");
    const std::vector<std::pair<std::string, std::string>> shown = {
        {home, "home"},
        {root / "users", "users"},
        {share + "/Tandor", "data"},
        {share + "/Trash", "trash"},
        {home + "/Downloads", "downloads"},
    };
    // The mounts are kept in this vector so each one lives through the checks below.
    std::vector<std::unique_ptr<testing::BindMount>> mounts;
    for (const auto& [folder, name] : shown) {
        // The folder to mount onto must exist before the bind.
        fs::create_directories(root / ("shown/" + name));
        mounts.push_back(std::make_unique<testing::BindMount>(folder, root / ("shown/" + name)));
        if (mounts.back()->failure()) {
            GTEST_SKIP() << "cannot bind a folder (" << *mounts.back()->failure()
                         << "); mounting needs root";
        }
    }

    using enum ProtectedPlace;
    // Downloads shown elsewhere stays unprotected, as it is in its own place: only the protected
    // folders change answer under their new spelling.
    expectCases({
        {root / "shown/home", homeFolder},
        {root / "shown/users", holdsHomeFolder},
        {root / "shown/data", ownData},
        {root / "shown/trash", trash},
        {root / "shown/downloads", std::nullopt},
        {root / "shown/downloads/big.bin", std::nullopt},
    });
}

}  // namespace
}  // namespace tandor
