/*
 * A duplicate group holds files of one content. On construction KeeperPolicy ranks them, and the
 * first becomes the keeper; restored rebuilds a decoded group without ranking again. The keeper
 * path, not a file's position, decides which files are extra: keeping changes it, extraCopies and
 * reclaimableBytes leave it out, and keeper falls back to the first file when no file has that
 * path. suggestion skips groups that sharesAllSpace reports as already sharing their storage, and
 * lists every extra copy of the rest.
 */
#include "TandorDuplicates/DuplicateGroup.hpp"

#include <algorithm>
#include <stdexcept>

#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/HashCombiner.hpp"
#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/PathJSON.hpp"
#include "TandorDuplicates/KeeperPolicy.hpp"

namespace tandor {
namespace {

// The least saving that makes a group with mixed clone IDs worth listing. A group of logical size
// 1,000,000 needs 10,000 bytes (1%); one of 100,000 still needs 4,096.
constexpr std::int64_t smallestCloneSavings = 4'096;

std::string keeperReasonFor(const std::vector<DuplicateFile>& ranked,
                            KeeperPolicy::DownloadsFolders downloadsFolders) {
    // A lone file has no runner-up to compare with, so its reason is fixed.
    if (ranked.size() == 1) {
        return "Only copy";
    }
    // The reason compares only the first-ranked file with the second.
    return KeeperPolicy::reason(ranked[0], ranked[1], downloadsFolders);
}

bool hasCloneFacts(const DuplicateFile& file) {
    return file.clone.has_value();
}

}  // namespace

DuplicateGroup::DuplicateGroup(std::string id, std::int64_t logicalSize,
                               std::vector<DuplicateFile> files,
                               std::span<const std::string> downloadsFolders)
    : id_(std::move(id)),
      logicalSize_(logicalSize),
      files_(KeeperPolicy::rank(std::move(files), downloadsFolders)) {
    // The empty check comes before front() is read below.
    if (files_.empty()) {
        throw std::invalid_argument("A duplicate group needs at least one file");
    }
    keeperPath_ = files_.front().path;
    keeperReason_ = keeperReasonFor(files_, downloadsFolders);
}

DuplicateGroup DuplicateGroup::restored(std::string id, std::int64_t logicalSize,
                                        std::vector<DuplicateFile> files, std::string keeperPath,
                                        std::string keeperReason) {
    // Fills each field directly and skips both the ranking and the empty check, so the caller must
    // pass files that are not empty.
    DuplicateGroup group;
    group.id_ = std::move(id);
    group.logicalSize_ = logicalSize;
    group.files_ = std::move(files);
    group.keeperPath_ = std::move(keeperPath);
    group.keeperReason_ = std::move(keeperReason);
    return group;
}

const DuplicateFile& DuplicateGroup::keeper() const {
    const auto found = std::ranges::find(files_, keeperPath_, &DuplicateFile::path);
    // A keeperPath matching no file, which restored allows, falls back to the first file.
    return found != files_.end() ? *found : files_.front();
}

std::vector<DuplicateFile> DuplicateGroup::extraCopies() const {
    std::vector<DuplicateFile> extras;
    std::ranges::copy_if(files_, std::back_inserter(extras),
                         [this](const DuplicateFile& file) { return file.path != keeperPath_; });
    return extras;
}

std::int64_t DuplicateGroup::reclaimableBytes() const {
    std::int64_t total = 0;
    for (const auto& file : files_) {
        if (file.path != keeperPath_) {
            // The saturating sum holds a huge total at the int64 limit instead of wrapping.
            total = saturatingAdd(total, file.reclaimableBytes());
        }
    }
    return total;
}

bool DuplicateGroup::sharesAllSpace() const {
    // When any file lacks clone facts, the space cannot be shown to be shared.
    if (!std::ranges::all_of(files_, hasCloneFacts)) {
        return false;
    }
    const auto firstID = files_.front().clone->cloneID;
    const bool oneCloneID = std::ranges::all_of(
        files_, [firstID](const DuplicateFile& file) { return file.clone->cloneID == firstID; });
    // Copies that all carry one clone ID share all their space.
    if (oneCloneID) {
        return true;
    }
    // Mixed clone IDs still count as shared when the extra copies would free less than the floor.
    // For logical size 200,000 with 1,500 reclaimable bytes, the floor is max(4096, 2000) = 4096,
    // so the group counts as shared.
    return reclaimableBytes() < std::max(smallestCloneSavings, logicalSize_ / 100);
}

DuplicateGroup DuplicateGroup::keeping(std::string_view path) const {
    // For the current keeper or an unknown path, an unchanged copy comes back and the reason stays
    // as it was.
    if (path == keeperPath_ ||
        std::ranges::find(files_, path, &DuplicateFile::path) == files_.end()) {
        return *this;
    }
    DuplicateGroup chosen = *this;
    chosen.keeperPath_ = std::string(path);
    chosen.keeperReason_ = "You chose this copy";
    return chosen;
}

bool DuplicateGroup::leavesACopy(const std::set<std::string>& paths) const {
    // True when at least one file is outside paths, that is, when removing paths would leave a
    // copy; with no files it is false.
    return std::ranges::any_of(
        files_, [&paths](const DuplicateFile& file) { return !paths.contains(file.path); });
}

std::optional<Suggestion> DuplicateGroup::suggestion(const std::vector<DuplicateGroup>& groups) {
    std::vector<SuggestionItem> items;
    std::int64_t candidates = 0;
    bool hasClones = false;
    for (const auto& group : groups) {
        // Groups that already share their space would free nothing, so they are neither counted
        // nor listed.
        if (group.sharesAllSpace()) {
            continue;
        }
        ++candidates;
        // Clones in any counted group add the evidence line about shared space below.
        hasClones = hasClones || std::ranges::any_of(group.files_, hasCloneFacts);
        for (const auto& file : group.extraCopies()) {
            // Each extra copy becomes one item with its own reclaimable bytes and date; the last
            // field is left empty.
            items.push_back({file.path, file.reclaimableBytes(), file.modificationDate, {}});
        }
    }
    // With no item left, for example when every group is shared, there is no suggestion.
    if (items.empty()) {
        return std::nullopt;
    }
    std::vector<Evidence> evidence{
        Evidence::observed(std::to_string(candidates) +
                           " groups of files with identical content (same size and SHA-256)"),
        Evidence::observed("One copy of each group stays where it is; only the extra copies are "
                           "listed")};
    if (hasClones) {
        evidence.push_back(Evidence::observed(
            "Copy-on-write clones are counted only for the space they do not share"));
    }
    return Suggestion(std::string(ruleID), std::string(title), StorageCategory::other, std::nullopt,
                      SafetyLevel::existsElsewhere, "Another identical copy stays on your computer",
                      std::move(evidence), std::move(items));
}

void to_json(nlohmann::json& value, const DuplicateGroup& group) {
    value = nlohmann::json::object();
    value["id"] = group.id();
    value["logicalSize"] = group.logicalSize();
    value["files"] = group.files();
    value["keeperPath"] = pathToJSON(group.keeperPath());
    value["keeperReason"] = group.keeperReason();
}

}  // namespace tandor

tandor::DuplicateGroup nlohmann::adl_serializer<tandor::DuplicateGroup>::from_json(
    const nlohmann::json& value) {
    using namespace tandor;
    decode::requireObject(value, "duplicate group");
    auto id = decode::requireString(value, "id");
    const auto logicalSize = decode::requireInt64(value, "logicalSize");
    auto files = decode::requireArray(value, "files").get<std::vector<DuplicateFile>>();
    // Checked here because restored does not check for files.
    if (files.empty()) {
        throw DecodingError("\"files\" of a duplicate group is empty");
    }
    auto keeperPath = decode::requireString(value, "keeperPath");
    auto keeperReason = decode::requireString(value, "keeperReason");
    // The saved keeper and reason are kept as they are, without ranking again.
    return DuplicateGroup::restored(std::move(id), logicalSize, std::move(files),
                                    std::move(keeperPath), std::move(keeperReason));
}

std::size_t std::hash<tandor::DuplicateGroup>::operator()(
    const tandor::DuplicateGroup& group) const noexcept {
    // Fields go in the serialised order, and files are added one by one, so their order changes
    // the hash.
    tandor::HashCombiner combiner;
    combiner.add(group.id()).add(group.logicalSize());
    for (const auto& file : group.files()) {
        combiner.add(file);
    }
    return combiner.add(group.keeperPath()).add(group.keeperReason()).value();
}
