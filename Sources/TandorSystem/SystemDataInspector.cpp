/*
 * Builds the system data report. inspect gathers the volume figures, a local snapshots item, a
 * purgeable space item, and one or two items for each row of folders, then sorts them. The rows
 * come from folderDefinitions, where a path already listed by an earlier row is dropped from later
 * ones. Each path is sized from the scanned home tree when the tree holds it, and otherwise
 * measured through the SystemProbe. Either way, the paths of other rows nested inside it are left
 * out. Each row is split by whether its folders lie on the home's volume, and system paths are
 * placed under systemRoot_.
 */
#include "TandorSystem/SystemDataInspector.hpp"

#include <algorithm>
#include <array>
#include <ctime>
#include <iterator>
#include <unordered_set>

#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

using Kind = SystemDataItem::Kind;
using Measurement = SystemDataItem::Measurement;

// Items built here carry no paths and are marked handledByMacOS; count and details start empty for
// callers to fill.
SystemDataItem fixedItem(Kind kind, std::string title, std::string explanation, std::string advice,
                         Measurement measurement) {
    return SystemDataItem{.kind = kind,
                          .title = std::move(title),
                          .explanation = std::move(explanation),
                          .advice = std::move(advice),
                          .handledByMacOS = true,
                          .paths = {},
                          .measurement = measurement,
                          .count = std::nullopt,
                          .details = {}};
}

SystemDataItem snapshotsItemWith(std::int64_t count, std::vector<std::string> details) {
    auto item = fixedItem(
        Kind::snapshots, "Local Time Machine snapshots",
        "Time Machine keeps hourly snapshots of your disk for about 24 hours, so you can restore "
        "files even when the backup disk is not connected. They hold on to the space of files "
        "you already deleted.",
        "Nothing to do: macOS removes them by itself after 24 hours, or sooner when space runs "
        "low. Their size cannot be measured by apps.",
        Measurement::notMeasurable());
    // Beyond the fixed fields, only count and details are set.
    item.count = count;
    item.details = std::move(details);
    return item;
}

SystemDataItem purgeableItem(std::int64_t bytes) {
    return fixedItem(
        Kind::purgeable, "Purgeable space",
        "Space macOS can free on demand: iCloud files that also live in the cloud, old snapshots "
        "and some caches. It is counted as used, but apps that need room get it.",
        "Nothing to do: macOS frees it automatically. It overlaps with other items here, so it is "
        "not added to the total.",
        Measurement::measured(bytes));
}

// Present when the platform can free at least one byte on demand.
std::optional<std::int64_t> purgeableBytes(const std::optional<VolumeUsage>& volume) {
    // Absent when the platform gives no figure for important usage. Example: 120 available for
    // important usage and 100 available give 20. Equal figures, a smaller one or an overflowing
    // difference give nothing.
    if (!volume || !volume->availableForImportantUsage) {
        return std::nullopt;
    }
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(*volume->availableForImportantUsage, volume->available,
                               &difference) ||
        difference < 1) {
        return std::nullopt;
    }
    return difference;
}

// Measurable items first, largest first; the others by title.
bool comesBefore(const SystemDataItem& a, const SystemDataItem& b) {
    // Example: items of 5 and 9 bytes sort 9 then 5, and both come before an unmeasurable item;
    // two unmeasurable items go by title. The ordering stays strict, as std::stable_sort needs.
    const auto aBytes = a.measurement.bytes();
    const auto bBytes = b.measurement.bytes();
    if (aBytes && bBytes) {
        return *aBytes > *bBytes;
    }
    if (aBytes || bBytes) {
        return aBytes.has_value();
    }
    return a.title < b.title;
}

bool isUnderSystemTemporaryFolders(std::string_view path) {
    // Both prefixes are tested, the path with /private and without it.
    return path.starts_with("/var/folders/") || path.starts_with("/private/var/folders/");
}

// Drops every path that an earlier row, or the same row, lists already (a
// cache folder set to /tmp, say).
std::vector<SystemDataInspector::FolderDefinition> withoutRepeatedPaths(
    std::vector<SystemDataInspector::FolderDefinition> definitions) {
    // listed is shared by all rows, so the first row, in the order folderDefinitions gives, keeps
    // a path and later rows lose it. An insert that returns false marks a repeat.
    std::unordered_set<std::string> listed;
    for (auto& definition : definitions) {
        std::erase_if(definition.paths,
                      [&](const std::string& path) { return !listed.insert(path).second; });
    }
    return definitions;
}

// The paths that lie inside folder; they are counted with their own rows.
std::vector<std::string> pathsInside(const std::string& folder,
                                     const std::vector<std::string>& paths) {
    std::vector<std::string> inside;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(inside),
                 [&](const std::string& path) { return paths::isInside(path, folder); });
    return inside;
}

// The node's size less that of its nodes at the excluded paths; never below 0.
std::int64_t sizeWithout(const FileNodePtr& node, const std::vector<std::string>& excluded) {
    std::int64_t bytes = node->allocatedSize();
    for (const auto& path : excluded) {
        if (const auto inner = node->nodeAt(path)) {
            // Subtracting at most what is left keeps bytes at 0 or above. Example: 100 bytes less
            // nested folders of 30 and 80 gives 70, then 0.
            bytes -= std::min(bytes, inner->allocatedSize());
        }
    }
    return bytes;
}

}  // namespace

// temporaryFolder and systemRoot are normalized once here, so systemPath and the parent test work
// on normalized text.
SystemDataInspector::SystemDataInspector(std::shared_ptr<SystemProbe> probe,
                                         const HomePlaces& places, std::string_view temporaryFolder,
                                         std::string_view systemRoot, Clock now, DateText dateText)
    : probe_(std::move(probe)),
      home_(places.home()),
      cacheHome_(places.cacheHome()),
      temporaryFolder_(FileNode::normalize(temporaryFolder)),
      systemRoot_(FileNode::normalize(systemRoot)),
      now_(std::move(now)),
      dateText_(std::move(dateText)) {
}

SystemDataReport SystemDataInspector::inspect(const FileNodePtr& tree) const {
    // Volume figures are taken for the home folder; they feed both the purgeable item and the
    // report itself.
    const auto volume = probe_->volumeUsage(home_);
    std::vector<SystemDataItem> items;
    if (auto snapshots = snapshotsItem()) {
        items.push_back(std::move(*snapshots));
    }
    if (const auto purgeable = purgeableBytes(volume)) {
        items.push_back(purgeableItem(*purgeable));
    }
    const auto definitions = folderDefinitions();
    // tablePaths holds every row's paths after repeats are removed, so each folder can leave out
    // paths that other rows count.
    std::vector<std::string> tablePaths;
    for (const auto& definition : definitions) {
        tablePaths.insert(tablePaths.end(), definition.paths.begin(), definition.paths.end());
    }
    // In-memory folders are skipped only when the system root is not itself in memory.
    const bool skipsMemory = !probe_->isInMemory(systemRoot_);
    const auto homeVolume = probe_->volumeOf(home_);
    for (const auto& definition : definitions) {
        auto rowItems = folderItems(definition, tree, tablePaths, skipsMemory, homeVolume);
        std::move(rowItems.begin(), rowItems.end(), std::back_inserter(items));
    }
    // The stable sort keeps insertion order among items that compare equal: snapshots, then
    // purgeable, then rows in table order.
    std::stable_sort(items.begin(), items.end(), comesBefore);
    return SystemDataReport{volume, std::move(items), now_()};
}

std::optional<SystemDataItem> SystemDataInspector::snapshotsItem() const {
    const auto snapshots = probe_->localSnapshots();
    // No snapshot item appears when the listing fails or finds none.
    if (!snapshots || snapshots->empty()) {
        return std::nullopt;
    }
    std::vector<Date> dates;
    for (const auto& snapshot : *snapshots) {
        if (snapshot.date) {
            dates.push_back(*snapshot.date);
        }
    }
    std::vector<std::string> details;
    // The count includes undated snapshots, but the range uses dated ones only, and it is left out
    // when there are none.
    if (!dates.empty()) {
        const auto [earliest, latest] = std::minmax_element(dates.begin(), dates.end());
        details.push_back("From " + dateText_(*earliest) + " to " + dateText_(*latest));
    }
    return snapshotsItemWith(static_cast<std::int64_t>(snapshots->size()), std::move(details));
}

bool SystemDataInspector::isOnOtherVolume(const std::string& path,
                                          std::optional<std::uint64_t> homeVolume) const {
    // Without a home volume, or without a volume for path, the path is counted on the home's side.
    if (!homeVolume) {
        return false;
    }
    const auto volume = probe_->volumeOf(path);
    return volume && *volume != *homeVolume;
}

std::vector<SystemDataItem> SystemDataInspector::folderItems(
    const FolderDefinition& definition, const FileNodePtr& tree,
    const std::vector<std::string>& tablePaths, bool skipsMemory,
    std::optional<std::uint64_t> homeVolume) const {
    // What the row found on the home's volume, then on any other.
    struct Side {
        std::int64_t bytes = 0;
        std::int64_t unreadable = 0;
        std::vector<std::string> found;
    };
    // Index 0 gathers the home's volume and index 1 every other volume. Each side with at least
    // one found path becomes its own item.
    std::array<Side, 2> sides;
    for (const auto& path : definition.paths) {
        if (skipsMemory && probe_->isInMemory(path)) {
            continue;
        }
        // Paths of other rows that lie inside this one are subtracted, so their bytes are counted
        // only with their own row.
        const auto nested = pathsInside(path, tablePaths);
        // The scan of the home never leaves its volume.
        if (const auto node = tree ? tree->nodeAt(path) : nullptr) {
            Side& side = sides[0];
            side.bytes = saturatingAdd(side.bytes, sizeWithout(node, nested));
            side.found.push_back(path);
        } else if (const auto measurement = probe_->measure(path, nested)) {
            Side& side = sides[isOnOtherVolume(path, homeVolume) ? 1 : 0];
            // saturatingAdd keeps the running totals from overflowing when many large folders add
            // up.
            side.bytes = saturatingAdd(side.bytes, measurement->bytes);
            side.unreadable = saturatingAdd(side.unreadable, measurement->unreadable);
            side.found.push_back(path);
        }
    }
    std::vector<SystemDataItem> items;
    for (std::size_t index = 0; index < sides.size(); ++index) {
        Side& side = sides[index];
        if (side.found.empty()) {
            continue;
        }
        // A side with any unreadable entries is built as partial, carrying both its bytes and the
        // unreadable count.
        items.push_back(SystemDataItem{
            .kind = definition.kind,
            .title = definition.title,
            .explanation = definition.explanation,
            .advice = definition.advice,
            .handledByMacOS = definition.handledByMacOS,
            .paths = std::move(side.found),
            .measurement = side.unreadable > 0 ? Measurement::partial(side.bytes, side.unreadable)
                                               : Measurement::measured(side.bytes),
            .count = std::nullopt,
            .details = {},
            .onOtherVolume = index == 1,
        });
    }
    return items;
}

std::vector<SystemDataInspector::FolderDefinition> SystemDataInspector::folderDefinitions() const {
    // The swap row always starts with the sleep image folder. Each file the swap table names is
    // normalized and then placed under the system root, as is the table's own path.
    std::vector<std::string> swapPaths{systemPath("/private/var/vm")};
    for (const auto& file : probe_->swapFiles(systemPath("/proc/swaps"))) {
        swapPaths.push_back(systemPath(FileNode::normalize(file)));
    }
    std::vector<std::string> temporaryPaths{home_ + "/Library/Caches", cacheHome_,
                                            systemPath("/Library/Caches")};
    const auto temporaryParent = paths::deletingLastComponent(temporaryFolder_);
    // The parent of the temporary folder is added only when it lies under the system temporary
    // folders, so other temporary folders add no parent.
    if (isUnderSystemTemporaryFolders(temporaryParent)) {
        temporaryPaths.push_back(temporaryParent);
    }
    for (const auto* path : {"/var/cache", "/var/tmp", "/tmp"}) {
        temporaryPaths.push_back(systemPath(path));
    }
    // Row order matters here: a path listed twice stays with its first listing, so a cache home
    // equal to home/Library/Caches is kept once, in the temporary row.
    return withoutRepeatedPaths({
        {Kind::swap, "Swap and sleep image",
         "When memory is full, the system moves part of it to disk. Hibernation saves memory "
         "there when the computer sleeps.",
         "Nothing to do: it shrinks after a restart. Quitting heavy apps keeps it small.", true,
         std::move(swapPaths)},
        {Kind::logs,
         "Logs and diagnostic reports",
         "Records that the system and apps write while they run, plus crash reports.",
         "The system rotates its own logs (journald, logrotate). App logs in your home folder can "
         "be reviewed in Tandor's suggestions.",
         true,
         {home_ + "/Library/Logs", systemPath("/Library/Logs"), systemPath("/private/var/log"),
          systemPath("/private/var/db/diagnostics"), systemPath("/private/var/db/uuidtext"),
          systemPath("/var/log")}},
        {Kind::temporary, "Caches and temporary files",
         "Data apps keep to start faster, and files they need only for a while.",
         "Apps rebuild caches on their own. Tandor's Caches suggestions show the parts that are "
         "safe to remove.",
         false, std::move(temporaryPaths)},
        {Kind::deviceBackups,
         "iPhone and iPad backups",
         "Full local backups made by Finder when you back up a device to this Mac.",
         "Review them in Finder: select the device, then Manage Backups. Keep the latest one of "
         "each device you still use.",
         false,
         {home_ + "/Library/Application Support/MobileSync/Backup"}},
        {Kind::deviceUpdates,
         "iPhone and iPad software updates",
         "Update files Finder downloaded to install iOS or iPadOS.",
         "Safe to remove once the device is updated: Finder downloads them again if needed.",
         false,
         {home_ + "/Library/iTunes/iPhone Software Updates",
          home_ + "/Library/iTunes/iPad Software Updates"}},
        {Kind::developer,
         "Developer tools data",
         "Xcode build data, simulators and device support files. macOS counts them as System "
         "Data.",
         "Tandor's Developer suggestions explain which parts Xcode rebuilds by itself.",
         false,
         {home_ + "/Library/Developer", systemPath("/Library/Developer/CoreSimulator")}},
        {Kind::virtualMachines,
         "Virtual machines and containers",
         "Disk images of Docker, UTM, Parallels and similar tools. They grow and rarely shrink by "
         "themselves.",
         "Clean them from inside the tool (for example `docker system prune`), so it stays "
         "consistent.",
         false,
         {home_ + "/Library/Containers/com.docker.docker/Data/vms", home_ + "/.colima",
          home_ + "/Library/Containers/com.utmapp.UTM/Data/Documents", home_ + "/Parallels",
          home_ + "/Virtual Machines.localized", systemPath("/var/lib/libvirt/images"),
          systemPath("/var/lib/docker")}},
    });
}

std::string SystemDataInspector::systemPath(std::string_view path) const {
    // With root "/" a path stays as it is. Otherwise the root is prefixed, so root /mnt/sys and
    // /var/log give /mnt/sys/var/log.
    return systemRoot_ == "/" ? std::string(path) : systemRoot_ + std::string(path);
}

std::string SystemDataInspector::shortDateAndTime(Date date) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    // A time that cannot be broken into local fields gives empty text.
    if (::localtime_r(&seconds, &local) == nullptr) {
        return {};
    }
    std::array<char, 128> text{};
    // %x is the locale's date form. strftime returns 0 when the text does not fit in 128 bytes,
    // which also yields empty text.
    const std::size_t length = std::strftime(text.data(), text.size(), "%x %H:%M", &local);
    return std::string(text.data(), length);
}

}  // namespace tandor
