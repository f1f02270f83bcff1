#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TandorCore/Paths.hpp"
#include "TandorReview/TrashPaths.hpp"

namespace tandor {
namespace {

// Each name goes to its two paths, and from either back to the other and to
// the name: spaces, a leading dot and a name that ends in ".trashinfo" itself
// survive the trip.
TEST(TrashPaths, AnItemsTwoPathsLeadBackToEachOtherAndToItsName) {
    const TrashPaths trash("/home/u/.local/share/Trash");
    for (const std::string name : {"report.pdf", "my report 100%.pdf", ".env", " lead and trail ",
                                   "notes.trashinfo", ".trashinfo", "caf\xE9"}) {
        const std::string item = trash.item(name);
        const std::string info = trash.infoFile(name);
        EXPECT_EQ(item, "/home/u/.local/share/Trash/files/" + name);
        EXPECT_EQ(info, "/home/u/.local/share/Trash/info/" + name + ".trashinfo");
        EXPECT_EQ(TrashPaths::infoPathOf(item), info) << name;
        EXPECT_EQ(TrashPaths::itemName(paths::lastComponent(info)), name);
        EXPECT_EQ(paths::lastComponent(item), name);
    }
}

TEST(TrashPaths, OnlyAnInfoFilesNameAndAnEntryOfFilesLeadAcross) {
    EXPECT_EQ(TrashPaths::itemName(".trashinfo"), std::nullopt);
    EXPECT_EQ(TrashPaths::itemName("notes"), std::nullopt);
    EXPECT_EQ(TrashPaths::itemName("notes.trashinf"), std::nullopt);
    EXPECT_EQ(TrashPaths::itemName("notes.TRASHINFO"), std::nullopt);
    EXPECT_EQ(TrashPaths::itemName("a.trashinfo.trashinfo"), "a.trashinfo");

    EXPECT_EQ(TrashPaths::infoPathOf("/t/files"), std::nullopt);
    EXPECT_EQ(TrashPaths::infoPathOf("/t/info/x"), std::nullopt);
    EXPECT_EQ(TrashPaths::infoPathOf("/t/files/folder/x"), std::nullopt);
    EXPECT_EQ(TrashPaths::infoPathOf("/t/myfiles/x"), std::nullopt);
    EXPECT_EQ(TrashPaths::infoPathOf("/files/x"), "/info/x.trashinfo");
    EXPECT_EQ(TrashPaths("/").item("x"), "/files/x");
}

}  // namespace
}  // namespace tandor
