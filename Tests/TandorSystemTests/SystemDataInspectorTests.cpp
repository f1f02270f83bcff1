// Runs the inspector against a scripted probe and small scan trees, and with
// the live probe over a system root built in a temporary folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "TandorSystem/LiveSystemProbe.hpp"
#include "TandorSystem/SystemDataInspector.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/FileNodes.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "TestSupport/Unprivileged.hpp"

namespace tandor {
namespace {

using ::testing::ElementsAre;
using testing::fileNode;
using testing::folderNode;
using Kind = SystemDataItem::Kind;
using Measurement = SystemDataItem::Measurement;

// FakeProbe never touches the disk, so this home does not need to exist on the test machine.
const std::string home = "/Users/ann";

// Replies with set values and logs each call it receives.
class FakeProbe final : public SystemProbe {
  public:
    // Returned for every volumeUsage call, whatever path is asked.
    std::optional<VolumeUsage> volume;
    std::optional<std::vector<LocalSnapshot>> snapshots;
    // Only paths listed here measure to a value; any other path gives nullopt, as if it did not
    // exist.
    std::map<std::string, FolderMeasurement> folders;
    // Returned for any swap table path.
    std::vector<std::string> swaps;
    // Paths that isInMemory reports as held in memory.
    std::set<std::string> inMemory;
    // Paths not listed are on no known volume.
    std::map<std::string, std::uint64_t> volumes;
    // Every volume, snapshot, swap and measure call in order. Measured paths are logged bare and
    // the others with a prefix, while isInMemory and volumeOf are not logged at all.
    std::vector<std::string> questions;
    // The paths left out of each measurement that had some.
    std::map<std::string, std::vector<std::string>> exclusions;

    std::optional<VolumeUsage> volumeUsage(const std::string& path) override {
        questions.push_back("volume " + path);
        return volume;
    }
    std::optional<std::vector<LocalSnapshot>> localSnapshots() override {
        questions.push_back("snapshots");
        return snapshots;
    }
    std::optional<FolderMeasurement> measure(const std::string& path,
                                             const std::vector<std::string>& excluded) override {
        questions.push_back(path);
        // Only non-empty exclusion lists are recorded, so a missing key means the path was
        // measured whole. The folders value is returned unchanged whatever was excluded.
        if (!excluded.empty()) {
            exclusions[path] = excluded;
        }
        const auto found = folders.find(path);
        return found == folders.end() ? std::nullopt : std::optional(found->second);
    }
    std::vector<std::string> swapFiles(const std::string& swapTable) override {
        questions.push_back("swaps " + swapTable);
        return swaps;
    }
    bool isInMemory(const std::string& path) override { return inMemory.contains(path); }
    std::optional<std::uint64_t> volumeOf(const std::string& path) override {
        const auto found = volumes.find(path);
        return found == volumes.end() ? std::nullopt : std::optional(found->second);
    }
};

// A fixed clock makes generatedAt comparable.
const Date reportDate = Date{} + std::chrono::seconds(1'800'000'000);

SystemDataInspector inspector(const std::shared_ptr<FakeProbe>& probe,
                              const std::string& temporaryFolder = "/tmp",
                              const HomePlaces& places = HomePlaces(home)) {
    // The system root is "/", the clock always returns reportDate, and dates are formatted with
    // iso8601String.
    return SystemDataInspector(
        probe, places, temporaryFolder, "/", [] { return reportDate; },
        [](Date date) { return iso8601String(date); });
}

std::vector<Kind> kinds(const SystemDataReport& report) {
    std::vector<Kind> result;
    for (const auto& item : report.items) {
        result.push_back(item.kind);
    }
    return result;
}

// Returns the first item of that kind, or nullptr if there is none. The pointer points into
// report, which must outlive it.
const SystemDataItem* itemOf(const SystemDataReport& report, Kind kind) {
    for (const auto& item : report.items) {
        if (item.kind == kind) {
            return &item;
        }
    }
    return nullptr;
}

// A scanned home whose Library/Caches folder has the given size.
FileNodePtr homeTreeWithCaches(std::int64_t bytes) {
    // Caches is a file node, so the tree gives its size directly, with no children to add up.
    return folderNode(home,
                      {folderNode(home + "/Library", {fileNode(home + "/Library/Caches", bytes)})});
}

TEST(SystemDataInspector, AMachineWithNothingToSeeGivesAnEmptyReport) {
    const auto probe = std::make_shared<FakeProbe>();
    // With a null scan tree, every folder must be asked of the probe.
    const auto report = inspector(probe).inspect(nullptr);
    EXPECT_EQ(report.volume, std::nullopt);
    EXPECT_TRUE(report.items.empty());
    EXPECT_EQ(report.generatedAt, reportDate);
    // The log pins both the order and that each path is asked exactly once. The volume question is
    // about the home, and the swap table is found under the system root "/". There is no temporary
    // folder parent because "/tmp" is not under a system folder, and "/tmp" appears only once.
    EXPECT_THAT(
        probe->questions,
        ElementsAre("volume " + home, "snapshots", "swaps /proc/swaps", "/private/var/vm",
                    home + "/Library/Logs", "/Library/Logs", "/private/var/log",
                    "/private/var/db/diagnostics", "/private/var/db/uuidtext", "/var/log",
                    home + "/Library/Caches", home + "/.cache", "/Library/Caches", "/var/cache",
                    "/var/tmp", "/tmp", home + "/Library/Application Support/MobileSync/Backup",
                    home + "/Library/iTunes/iPhone Software Updates",
                    home + "/Library/iTunes/iPad Software Updates", home + "/Library/Developer",
                    "/Library/Developer/CoreSimulator",
                    home + "/Library/Containers/com.docker.docker/Data/vms", home + "/.colima",
                    home + "/Library/Containers/com.utmapp.UTM/Data/Documents", home + "/Parallels",
                    home + "/Virtual Machines.localized", "/var/lib/libvirt/images",
                    "/var/lib/docker"));
}

// The purgeable size is availableForImportantUsage minus available. 401 − 400 = 1 gives an item of
// 1 byte, while a difference of 0, a negative difference or an unknown figure gives no item at
// all. In every case, report.volume is the probe's figures unchanged.
TEST(SystemDataInspector, PurgeableItemNeedsAtLeastOneFreeableByte) {
    struct Case {
        std::optional<VolumeUsage> volume;
        std::optional<std::int64_t> purgeable;
    };
    const std::vector<Case> cases{
        {VolumeUsage{1000, 400, 400}, std::nullopt},
        {VolumeUsage{1000, 400, 401}, 1},
        {VolumeUsage{1000, 400, 399}, std::nullopt},
        {VolumeUsage{1000, 400, std::nullopt}, std::nullopt},
    };
    for (const auto& testCase : cases) {
        const auto probe = std::make_shared<FakeProbe>();
        probe->volume = testCase.volume;
        const auto report = inspector(probe).inspect(nullptr);
        EXPECT_EQ(report.volume, testCase.volume);
        const auto* purgeable = itemOf(report, Kind::purgeable);
        if (testCase.purgeable) {
            ASSERT_NE(purgeable, nullptr);
            EXPECT_EQ(purgeable->measurement, Measurement::measured(*testCase.purgeable));
            EXPECT_TRUE(purgeable->handledByMacOS);
        } else {
            EXPECT_EQ(purgeable, nullptr);
        }
    }
}

TEST(SystemDataInspector, SnapshotsAreCountedWithTheRangeOfTheirDates) {
    const auto early = Date{} + std::chrono::seconds(1'700'000'000);
    const auto late = early + std::chrono::hours(3);
    const auto probe = std::make_shared<FakeProbe>();
    // The dates are given out of order and one is missing. The count includes all three, while the
    // range runs from the earliest to the latest known date.
    probe->snapshots = {{"com.apple.TimeMachine.b", late},
                        {"com.apple.TimeMachine.x", std::nullopt},
                        {"com.apple.TimeMachine.a", early}};
    auto report = inspector(probe).inspect(nullptr);
    ASSERT_THAT(kinds(report), ElementsAre(Kind::snapshots));
    const auto& item = report.items.front();
    EXPECT_EQ(item.count, 3);
    // Snapshots have no size, so the item is not measurable, yet it still appears.
    EXPECT_EQ(item.measurement, Measurement::notMeasurable());
    EXPECT_THAT(item.details,
                ElementsAre("From " + iso8601String(early) + " to " + iso8601String(late)));

    probe->snapshots = {{"a", std::nullopt}, {"b", std::nullopt}, {"c", std::nullopt}};
    report = inspector(probe).inspect(nullptr);
    EXPECT_EQ(report.items.front().count, 3);
    // When no snapshot has a date, the count stays but the date range is left out.
    EXPECT_TRUE(report.items.front().details.empty());

    probe->snapshots = std::vector<LocalSnapshot>{};
    // An empty list gives no item, just as an unknown list does.
    EXPECT_TRUE(inspector(probe).inspect(nullptr).items.empty());
}

TEST(SystemDataInspector, FolderItemsCoverTheFoundPathsOnly) {
    const auto probe = std::make_shared<FakeProbe>();
    // Folders the probe does not find are left out of each item's paths. The developer item adds
    // 100 + 50 = 150, and the 2 unreadable folders make it partial.
    probe->folders = {{"/private/var/log", {700, 0}},
                      {home + "/Library/Developer", {100, 2}},
                      {"/Library/Developer/CoreSimulator", {50, 0}}};
    const auto report = inspector(probe).inspect(nullptr);

    const auto* logs = itemOf(report, Kind::logs);
    ASSERT_NE(logs, nullptr);
    EXPECT_THAT(logs->paths, ElementsAre("/private/var/log"));
    EXPECT_EQ(logs->measurement, Measurement::measured(700));
    EXPECT_EQ(logs->title, "Logs and diagnostic reports");

    const auto* developer = itemOf(report, Kind::developer);
    ASSERT_NE(developer, nullptr);
    EXPECT_THAT(developer->paths,
                ElementsAre(home + "/Library/Developer", "/Library/Developer/CoreSimulator"));
    EXPECT_EQ(developer->measurement, Measurement::partial(150, 2));
    EXPECT_FALSE(developer->handledByMacOS);
    EXPECT_EQ(developer->count, std::nullopt);
}

// The home's Caches size comes from the tree (5'000), and the probe's 999 is never asked for.
// "/Library/Caches" is outside the tree, so it comes from the probe (10), which gives 5'010 in
// all.
TEST(SystemDataInspector, ReusesTheScanTreeInsteadOfAskingTheProbe) {
    const auto probe = std::make_shared<FakeProbe>();
    probe->folders = {{home + "/Library/Caches", {999, 4}}, {"/Library/Caches", {10, 0}}};
    const auto report =
        inspector(probe, "/private/var/folders/ab/cd/T").inspect(homeTreeWithCaches(5'000));

    const auto* temporary = itemOf(report, Kind::temporary);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->measurement, Measurement::measured(5'010)) << "the tree's size, no probe";
    EXPECT_THAT(temporary->paths, ElementsAre(home + "/Library/Caches", "/Library/Caches"));
    EXPECT_EQ(
        std::count(probe->questions.begin(), probe->questions.end(), home + "/Library/Caches"), 0);
    // The temporary folder ".../ab/cd/T" is under /private/var/folders, so its parent is asked
    // once. The probe does not find it, so it adds no path.
    EXPECT_EQ(
        std::count(probe->questions.begin(), probe->questions.end(), "/private/var/folders/ab/cd"),
        1);
}

// The places of a home whose cache folder XDG_CACHE_HOME moves.
HomePlaces placesWithCacheHome(const std::string& cacheHome) {
    return HomePlaces::read(home, [&](const char* name) -> const char* {
        // Only XDG_CACHE_HOME is set, and every other variable reads as unset.
        return std::string_view(name) == "XDG_CACHE_HOME" ? cacheHome.c_str() : nullptr;
    });
}

std::int64_t timesAsked(const FakeProbe& probe, const std::string& path) {
    return std::count(probe.questions.begin(), probe.questions.end(), path);
}

TEST(SystemDataInspector, APathInsideAnotherOrListedTwiceIsCountedOnce) {
    const auto probe = std::make_shared<FakeProbe>();
    // The swap file lies inside /var/tmp, and the cache home is set to /tmp, so /tmp is listed
    // twice in the temporary group.
    probe->swaps = {"/var/tmp/swapfile"};
    probe->folders = {{"/var/tmp", {100, 0}}, {"/var/tmp/swapfile", {40, 0}}, {"/tmp", {7, 0}}};
    auto report = inspector(probe, "/tmp", placesWithCacheHome("/tmp")).inspect(nullptr);

    const auto* swap = itemOf(report, Kind::swap);
    ASSERT_NE(swap, nullptr);
    EXPECT_THAT(swap->paths, ElementsAre("/var/tmp/swapfile"));
    // The swap file is counted under swap only. /var/tmp is measured with the swap file excluded,
    // so its 100 does not include those 40 bytes.
    EXPECT_EQ(swap->measurement, Measurement::measured(40));
    const auto* temporary = itemOf(report, Kind::temporary);
    ASSERT_NE(temporary, nullptr);
    EXPECT_THAT(temporary->paths, ElementsAre("/tmp", "/var/tmp"));
    // 100 + 7 = 107. /tmp comes first because the cache home's place in the group is before
    // /var/tmp, and it is still asked only once.
    EXPECT_EQ(temporary->measurement, Measurement::measured(107));
    EXPECT_THAT(probe->exclusions["/var/tmp"], ElementsAre("/var/tmp/swapfile"));
    EXPECT_EQ(timesAsked(*probe, "/tmp"), 1);

    // The same inside the scan tree: a cache folder set inside Library/Caches.
    const auto cacheHome = home + "/Library/Caches/xdg";
    // The cache home lies inside Library/Caches, so both are listed, but their bytes are counted
    // only through Caches: 1'000 + 4'000 = 5'000, not 6'000.
    const auto tree = folderNode(
        home, {folderNode(home + "/Library",
                          {folderNode(home + "/Library/Caches",
                                      {fileNode(cacheHome, 1'000),
                                       fileNode(home + "/Library/Caches/other", 4'000)})})});
    report = inspector(std::make_shared<FakeProbe>(), "/tmp", placesWithCacheHome(cacheHome))
                 .inspect(tree);
    temporary = itemOf(report, Kind::temporary);
    ASSERT_NE(temporary, nullptr);
    EXPECT_THAT(temporary->paths, ElementsAre(home + "/Library/Caches", cacheHome));
    EXPECT_EQ(temporary->measurement, Measurement::measured(5'000));
}

TEST(SystemDataInspector, AFolderKeptInMemoryCountsOnlyWhenTheSystemIsToo) {
    const auto probe = std::make_shared<FakeProbe>();
    probe->folders = {{"/tmp", {7'000, 0}}, {"/var/tmp", {100, 0}}};
    // /tmp is in memory while "/" is not, so /tmp and its 7'000 bytes are dropped.
    probe->inMemory = {"/tmp"};
    auto report = inspector(probe).inspect(nullptr);
    const auto* temporary = itemOf(report, Kind::temporary);
    ASSERT_NE(temporary, nullptr);
    EXPECT_THAT(temporary->paths, ElementsAre("/var/tmp"));
    EXPECT_EQ(temporary->measurement, Measurement::measured(100));

    // A system that runs from memory, as a live system does: all of it counts.
    probe->inMemory = {"/", "/tmp", "/var/tmp"};
    report = inspector(probe).inspect(nullptr);
    temporary = itemOf(report, Kind::temporary);
    ASSERT_NE(temporary, nullptr);
    EXPECT_THAT(temporary->paths, ElementsAre("/var/tmp", "/tmp"));
}

// Only a temporary folder below /private/var/folders or /var/folders adds its parent to the
// temporary group. "/var/folders/T" would add /var/folders itself, and it does not. A trailing
// slash is ignored, so ".../cd/T/" still gives ".../cd".
TEST(SystemDataInspector, TemporaryFolderParentJoinsOnlyUnderTheSystemFolders) {
    struct Case {
        std::string temporaryFolder;
        std::vector<std::string> paths;
    };
    const std::string caches = home + "/Library/Caches";
    const std::string cacheHome = home + "/.cache";
    const std::vector<Case> cases{
        {"/private/var/folders/ab/cd/T/",
         {caches, cacheHome, "/Library/Caches", "/private/var/folders/ab/cd"}},
        {"/var/folders/ab/cd/T", {caches, cacheHome, "/Library/Caches", "/var/folders/ab/cd"}},
        {"/var/folders/T", {caches, cacheHome, "/Library/Caches"}},
        {"/tmp", {caches, cacheHome, "/Library/Caches"}},
    };
    for (const auto& testCase : cases) {
        const auto groups =
            inspector(std::make_shared<FakeProbe>(), testCase.temporaryFolder).folderDefinitions();
        // folderDefinitions has 7 groups here, and the temporary one is the third.
        ASSERT_EQ(groups.size(), 7u);
        EXPECT_EQ(groups[2].kind, Kind::temporary);
        auto expected = testCase.paths;
        expected.insert(expected.end(), {"/var/cache", "/var/tmp", "/tmp"});
        EXPECT_EQ(groups[2].paths, expected) << testCase.temporaryFolder;
    }
}

TEST(SystemDataInspector, OrdersMeasurableItemsLargestFirstThenTheRestByTitle) {
    const auto probe = std::make_shared<FakeProbe>();
    // Purgeable is 13 − 10 = 3 billion, the same as swap at /private/var/vm. The largest measured
    // items come first, down to 3 billion, and the snapshots item has no size, so it comes last.
    probe->volume = VolumeUsage{100'000'000'000, 10'000'000'000, 13'000'000'000};
    probe->snapshots = {{"com.apple.TimeMachine.x", std::nullopt}};
    probe->folders = {{home + "/Library/Developer", {5'000'000'000, 0}},
                      {"/private/var/log", {7'000'000'000, 1}},
                      {"/private/var/vm", {3'000'000'000, 0}},
                      {home + "/.colima", {5'000'000'000, 0}}};
    const auto report = inspector(probe).inspect(nullptr);
    EXPECT_THAT(kinds(report), ElementsAre(Kind::logs, Kind::developer, Kind::virtualMachines,
                                           Kind::purgeable, Kind::swap, Kind::snapshots));
    // The five measured items add up to 23 billion, but the total is 20 billion, so one of the two
    // 3 billion items is not part of it.
    EXPECT_EQ(report.measuredTotal(), 20'000'000'000);
}

// With /home a file system of its own, the parts on the system's volume are
// shown apart and never summed with the home's; a volume that cannot be told
// counts as the home's.
TEST(SystemDataInspector, PartsOnAnotherVolumeThanTheHomeAreItemsOfTheirOwn) {
    const auto probe = std::make_shared<FakeProbe>();
    probe->folders = {{"/var/log", {700, 0}},
                      {home + "/.cache", {40, 0}},
                      {"/var/cache", {300, 2}},
                      {"/var/tmp", {5, 0}}};
    // The home is on volume 2, and /var/log and /var/cache are on volume 1. /var/tmp is not
    // listed, so its volume is unknown and it counts as the home's.
    probe->volumes = {{home, 2}, {home + "/.cache", 2}, {"/var/log", 1}, {"/var/cache", 1}};
    const auto report = inspector(probe).inspect(nullptr);

    struct Row {
        std::string id;
        std::vector<std::string> paths;
        Measurement measurement;
    };
    // The other-volume parts become items of their own, with ".otherVolume" ids. The temporary
    // item keeps .cache and /var/tmp: 40 + 5 = 45.
    const Row rows[] = {
        {"logs.otherVolume", {"/var/log"}, Measurement::measured(700)},
        {"temporary.otherVolume", {"/var/cache"}, Measurement::partial(300, 2)},
        {"temporary", {home + "/.cache", "/var/tmp"}, Measurement::measured(45)},
    };
    ASSERT_EQ(report.items.size(), std::size(rows));
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const auto& item = report.items[index];
        EXPECT_EQ(item.id(), rows[index].id);
        EXPECT_EQ(item.onOtherVolume, rows[index].id.ends_with(".otherVolume")) << item.id();
        EXPECT_EQ(item.paths, rows[index].paths) << item.id();
        EXPECT_EQ(item.measurement, rows[index].measurement) << item.id();
    }
    // Only the home volume's items are summed, so the 700 and 300 bytes on the other volume are
    // not part of the total.
    EXPECT_EQ(report.measuredTotal(), 45);
    // A round trip through JSON must give back an equal report, including the other-volume items.
    EXPECT_EQ(nlohmann::json(report).get<SystemDataReport>(), report);
}

// A Linux system root: swap file (inside /var/tmp), caches, temporary
// files, logs with the journal, VM and container stores, and a home whose
// cache folder holds thumbnails; every folder open to every user.
class LinuxSystemRoot : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each listed file is filled with that many bytes of 'x' under root.
        for (const auto& [path, size] : files) {
            testing::writeFile(root / path, std::string(size, 'x'));
        }
        // The swap table lists the swap file by its path inside the system, with the space escaped
        // as \040. The inspector is expected to find it under root. The partition row is expected
        // to add nothing.
        testing::writeFile(root / "proc/swaps",
                           "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n"
                           "/var/tmp/swap\\040file                      file\t\t64\t\t0\t\t-2\n"
                           "/dev/sda3                               partition\t999\t\t0\t\t-3\n");
        // Permissions are set on every file and folder, so the unprivileged run can read all of
        // them unless a test locks one.
        std::filesystem::permissions(root.path(), std::filesystem::perms(0755));
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path())) {
            std::filesystem::permissions(entry.path(), entry.is_directory()
                                                           ? std::filesystem::perms(0755)
                                                           : std::filesystem::perms(0644));
        }
    }

    // The allocated bytes of the given fixture paths and of everything below
    // them, folders' own blocks included, as du counts them.
    std::int64_t bytesUnder(std::initializer_list<std::string> paths) const {
        std::int64_t bytes = 0;
        for (const auto& path : paths) {
            const std::filesystem::path top = root / path;
            bytes += testing::allocatedBytes(top);
            if (std::filesystem::is_directory(top)) {
                // The recursive iterator visits every file and subfolder below top, so the blocks
                // of nested folders are added too.
                for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
                    bytes += testing::allocatedBytes(entry.path());
                }
            }
        }
        return bytes;
    }

    SystemDataInspector inspector() const {
        // The probe is the live one, looking at the real disk under root. The temporary folder
        // home/ann/.tmp is not under a system temporary folder, so it adds no parent path.
        return SystemDataInspector(std::make_shared<LiveSystemProbe>(),
                                   HomePlaces(root / "home/ann"), root / "home/ann/.tmp",
                                   root.path());
    }

    testing::TemporaryFolder root;
    // File sizes in bytes, keyed by path relative to root.
    const std::map<std::string, std::size_t> files{
        {"var/tmp/swap file", 64 * 1024},
        {"var/tmp/build.o", 8 * 1024},
        {"tmp/session", 4 * 1024},
        {"var/cache/apt/pkgcache.bin", 16 * 1024},
        {"var/log/syslog", 4 * 1024},
        {"var/log/journal/0a1b/system.journal", 32 * 1024},
        {"var/lib/libvirt/images/vm.qcow2", 24 * 1024},
        {"var/lib/docker/overlay2/layer", 12 * 1024},
        {"home/ann/.cache/thumbnails/a.png", 4 * 1024},
    };
};

// Exactly four items are expected: swap, logs (the journal included), temporary and virtual
// machines.
TEST_F(LinuxSystemRoot, EachPartIsMeasuredUnderItsKind) {
    const auto report = inspector().inspect(nullptr);
    EXPECT_TRUE(report.volume);

    struct Row {
        Kind kind;
        std::vector<std::string> paths;
        std::int64_t bytes;
    };
    const Row rows[] = {
        {Kind::swap, {root / "var/tmp/swap file"}, bytesUnder({"var/tmp/swap file"})},
        {Kind::logs, {root / "var/log"}, bytesUnder({"var/log"})},
        {Kind::temporary,
         {root / "home/ann/.cache", root / "var/cache", root / "var/tmp", root / "tmp"},
         bytesUnder({"home/ann/.cache", "var/cache", "var/tmp", "tmp"}) -
             bytesUnder({"var/tmp/swap file"})},
        {Kind::virtualMachines,
         {root / "var/lib/libvirt/images", root / "var/lib/docker"},
         bytesUnder({"var/lib/libvirt/images", "var/lib/docker"})},
    };
    ASSERT_EQ(report.items.size(), std::size(rows));
    std::int64_t total = 0;
    for (const auto& row : rows) {
        const auto* item = itemOf(report, row.kind);
        ASSERT_NE(item, nullptr) << rawValue(row.kind);
        EXPECT_EQ(item->paths, row.paths);
        EXPECT_EQ(item->measurement, Measurement::measured(row.bytes));
        total += row.bytes;
    }
    EXPECT_EQ(report.measuredTotal(), total);
}

TEST_F(LinuxSystemRoot, AFolderTheUserCannotReadMakesItsPartPartial) {
    // Mode 0700 on a root-owned folder shuts out any other user. The tests run as root, which is
    // why the listing is done unprivileged.
    std::filesystem::permissions(root / "var/lib/docker", std::filesystem::perms(0700));
    // The report comes back as text, so it is sent as JSON and parsed again. The accept check
    // comes first, so a reply that is not JSON shows up in the failure message.
    const auto said = testing::runUnprivileged(
        [inspector = inspector()] { return nlohmann::json(inspector.inspect(nullptr)).dump(); });
    ASSERT_TRUE(nlohmann::json::accept(said)) << said;
    const auto report = nlohmann::json::parse(said).get<SystemDataReport>();

    const auto* machines = itemOf(report, Kind::virtualMachines);
    ASSERT_NE(machines, nullptr);
    EXPECT_THAT(machines->paths,
                ElementsAre(root / "var/lib/libvirt/images", root / "var/lib/docker"));
    // Neither the locked folder's bytes nor its own blocks are counted. What remains is libvirt's
    // bytes, with 1 unreadable folder.
    EXPECT_EQ(machines->measurement,
              Measurement::partial(bytesUnder({"var/lib/libvirt/images"}), 1));
    EXPECT_TRUE(report.hasUnreadableFolders());
    const auto* logs = itemOf(report, Kind::logs);
    ASSERT_NE(logs, nullptr);
    // The lock touches only the virtual machines item: the logs are still fully measured.
    EXPECT_EQ(logs->measurement, Measurement::measured(bytesUnder({"var/log"})));
}

// A system root and, inside it, a home on a file system of its own: two
// small memory file systems mounted for the test, unmounted after it.
class HomeOnItsOwnVolume : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(system);
        // The system is mounted first because the home mount sits inside it. Without the right to
        // mount, the test is skipped rather than failed.
        if (!mount(system, "2m")) {
            GTEST_SKIP() << "cannot mount a file system here (" << std::strerror(errno)
                         << "); it needs root with the right to mount";
        }
        std::filesystem::create_directories(system + "/home");
        // The sizes differ from the system's, so the two volumes' totals can be told apart.
        ASSERT_TRUE(mount(system + "/home", "3m")) << std::strerror(errno);
        // The files are written after mounting, so they land on the two memory file systems.
        testing::writeFile(system + "/var/log/syslog", std::string(20'000, 'x'));
        testing::writeFile(home + "/.cache/thumbnails/a.png", std::string(9'000, 'x'));
    }

    void TearDown() override {
        // Mounts are undone in reverse order, so the inner home is detached before the system that
        // holds it. MNT_DETACH lets the unmount go ahead even if something is still using the
        // mount.
        for (auto mounted = mounts.rbegin(); mounted != mounts.rend(); ++mounted) {
            ::umount2(mounted->c_str(), MNT_DETACH);
        }
    }

    bool mount(const std::string& path, const std::string& size) {
        // tmpfs takes no device, so the first argument is only a name for the mount.
        if (::mount("tandor-test", path.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) {
            return false;
        }
        mounts.push_back(path);
        return true;
    }

    testing::TemporaryFolder folder;
    const std::string system = folder / "system";
    const std::string home = system + "/home/ann";
    std::vector<std::string> mounts;
};

TEST_F(HomeOnItsOwnVolume, FiguresAreTheHomesVolumeAndTheSystemsPartsStandApart) {
    const auto probe = std::make_shared<LiveSystemProbe>();
    const SystemDataInspector inspector(probe, HomePlaces(home), home + "/.tmp", system);
    const auto report = inspector.inspect(nullptr);

    ASSERT_TRUE(report.volume);
    // The report's volume figures are those of the home's volume, not the system's.
    EXPECT_EQ(report.volume, probe->volumeUsage(home)) << "the figures the header shows";
    EXPECT_NE(report.volume->total, probe->volumeUsage(system)->total);
    const auto* logs = itemOf(report, Kind::logs);
    ASSERT_NE(logs, nullptr);
    // /var/log is on the system mount, which is not the home's volume, so logs stand apart.
    EXPECT_TRUE(logs->onOtherVolume);
    EXPECT_EQ(logs->measurement,
              Measurement::measured(testing::allocatedBytes(system + "/var/log/syslog")));
    const auto* caches = itemOf(report, Kind::temporary);
    ASSERT_NE(caches, nullptr);
    EXPECT_FALSE(caches->onOtherVolume);
    EXPECT_THAT(caches->paths, ElementsAre(home + "/.cache"));
    // The total holds only the home's volume, so the logs are not part of it. On this file system,
    // the folders' own blocks are expected to add nothing to the thumbnail's bytes.
    EXPECT_EQ(report.measuredTotal(), testing::allocatedBytes(home + "/.cache/thumbnails/a.png"));
}

}  // namespace
}  // namespace tandor
