#include "Duplicates/DuplicatePile.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "Pile/PileCommit.hpp"
#include "Shell/ScanModel.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor::DuplicatePile {

namespace {

const std::string& pathOf(const DuplicateFile& file) {
    return file.path;
}

const std::string& pathOf(const SimilarPhoto& photo) {
    return photo.path;
}

const std::vector<DuplicateFile>& itemsOf(const DuplicateGroup& group) {
    return group.files();
}

const std::vector<SimilarPhoto>& itemsOf(const SimilarPhotoGroup& group) {
    return group.photos();
}

// True when some item of the group other than leaving is still in place:
// Tandor did not move it since the scan and the pile does not cover it.
template <typename Group>
bool somethingStays(const Group& group, const std::string& leaving, const ReviewPile& pile,
                    const ScanModel& scan) {
    const auto& items = itemsOf(group);
    return std::any_of(items.begin(), items.end(), [&](const auto& item) {
        const std::string& path = pathOf(item);
        return path != leaving && !pile.covers(path) && !scan.changes()->isGone(path);
    });
}

// Why file may not leave, when otherStays tells whether another copy of its
// group still would.
std::optional<QString> refusal(const DuplicateFile& file, const DuplicateGroup& group,
                               bool otherStays) {
    if (file.path == group.keeperPath()) {
        return ui::Texts::tr(
            QStringLiteral("That is the copy Tandor keeps. Choose another copy to keep first."));
    }
    if (!otherStays) {
        return ui::Texts::tr(
            QStringLiteral("That would move every copy of %@. One copy always stays."),
            {ui::displayPath(file.name())});
    }
    return std::nullopt;
}

std::optional<QString> refusal(const SimilarPhoto& photo, const SimilarPhotoGroup& group,
                               bool otherStays) {
    if (photo.path == group.bestPath()) {
        return ui::Texts::tr(QStringLiteral(
            "That is the shot Tandor keeps. Right-click another photo to keep it instead."));
    }
    if (!otherStays) {
        return ui::Texts::tr(
            QStringLiteral("That would move every photo of the group. One always stays."));
    }
    return std::nullopt;
}

template <typename Item, typename Group>
std::optional<QString> refusal(const Item& item, const Group& group, const ReviewPile& pile,
                               const ScanModel& scan) {
    return refusal(item, group, somethingStays(group, pathOf(item), pile, scan));
}

// A copy that is a clone counts only for the bytes it does not share.
ReviewPile::Entry entry(const DuplicateFile& file) {
    return {file.path, file.reclaimableBytes(), std::string(DuplicateGroup::ruleID)};
}

ReviewPile::Entry entry(const SimilarPhoto& photo) {
    return {photo.path, photo.bytes, std::string(SimilarPhotoGroup::ruleID)};
}

// The paths on the pile and those a bulk addition puts there, told at the
// cost of a path's depth, where asking the pile costs its length: thousands
// of copies would make a bulk addition quadratic.
class Leaving {
  public:
    explicit Leaving(const ReviewPile& pile) {
        paths_.reserve(pile.count());
        for (const auto& entry : pile.entries()) {
            paths_.insert(entry.path);
        }
    }

    bool contains(const std::string& path) const { return paths_.contains(path); }

    // The path or a folder holding it leaves ("/" boundary).
    bool covers(const std::string& path) const {
        return PileCommit::isCovered(
            path, [this](const std::string& candidate) { return paths_.contains(candidate); });
    }

    void add(const std::string& path) { paths_.insert(path); }

  private:
    std::unordered_set<std::string> paths_;
};

// What adding many items did: the entries for the pile, whether any went
// on, and the first refusal.
struct Additions {
    std::vector<ReviewPile::Entry> entries;
    bool added = false;
    std::optional<QString> firstRefusal;

    std::optional<QString> refusalWhenNoneAdded() const {
        return added ? std::nullopt : firstRefusal;
    }
};

// Collects the items not yet leaving, as far as the guards allow; the
// last-copy guard of a later item counts the items collected before it.
template <typename Group, typename Items>
void collect(const Group& group, const Items& items, Leaving& leaving, const ScanModel& scan,
             Additions& additions) {
    const auto stays = [&](const std::string& path) {
        return !leaving.covers(path) && !scan.changes()->isGone(path);
    };
    const auto& all = itemsOf(group);
    std::size_t staying = std::size_t(std::count_if(
        all.begin(), all.end(), [&](const auto& item) { return stays(pathOf(item)); }));
    for (const auto& item : items) {
        if (leaving.contains(item.path)) {
            continue;
        }
        const bool itemStays = stays(item.path);
        if (auto refused = refusal(item, group, staying > (itemStays ? 1u : 0u))) {
            if (!additions.firstRefusal) {
                additions.firstRefusal = std::move(refused);
            }
            continue;
        }
        additions.entries.push_back(entry(item));
        leaving.add(item.path);
        staying -= itemStays ? 1 : 0;
    }
}

// Puts the items of every group on the pile as one addition, in one pass:
// additions go on beside a running commit. describe(count, bytes) words what
// went, and names the addition with them.
template <typename Group, typename ItemsOf, typename Describe>
BulkAddition addFromGroups(const std::vector<Group>& groups, ItemsOf leavingOf, Describe describe,
                           ScanModel& scan) {
    Additions additions;
    Leaving leaving(scan.pile()->entries());
    for (const auto& group : groups) {
        collect(group, leavingOf(group), leaving, scan, additions);
    }
    std::vector<std::int64_t> bytes;
    bytes.reserve(additions.entries.size());
    for (const auto& offered : additions.entries) {
        bytes.push_back(offered.bytes);
    }
    const std::vector<bool> went = scan.pile()->add(std::move(additions.entries));
    std::size_t count = 0;
    std::int64_t wentBytes = 0;
    for (std::size_t index = 0; index < went.size(); ++index) {
        if (went[index]) {
            ++count;
            wentBytes += bytes[index];
        }
    }
    additions.added = count > 0;
    BulkAddition result{std::nullopt, additions.refusalWhenNoneAdded()};
    if (const std::optional<PileText::Words> words = describe(count, wentBytes);
        count > 0 && words) {
        scan.pile()->nameLastAddition(*words);
        result.words = words;
    }
    return result;
}

// "name, 3 copies, 12 MB".
PileText::Words copiesWords(const QString& name, std::size_t count, std::int64_t bytes) {
    return {name, ui::Texts::tr(QStringLiteral("%lld copies, %@"),
                                {qlonglong(count), ui::Texts::byteCount(bytes)})};
}

template <typename Item, typename Group>
std::optional<QString> toggled(const Item& item, const Group& group, const PileFlags& ownEntries,
                               ScanModel& scan) {
    if (ownEntries.contains(item.path)) {
        scan.pile()->remove(item.path);
        return std::nullopt;
    }
    return add(item, group, scan);
}

}  // namespace

std::optional<QString> add(const DuplicateFile& file, const DuplicateGroup& group,
                           ScanModel& scan) {
    auto refused = refusal(file, group, scan.pile()->entries(), scan);
    if (!refused && scan.pile()->add(entry(file))) {
        scan.pile()->nameLastAddition(
            copiesWords(ui::displayPath(group.keeper().name()), 1, file.reclaimableBytes()));
    }
    return refused;
}

std::optional<QString> add(const SimilarPhoto& photo, const SimilarPhotoGroup& group,
                           ScanModel& scan) {
    auto refused = refusal(photo, group, scan.pile()->entries(), scan);
    if (!refused) {
        scan.pile()->add(entry(photo));
    }
    return refused;
}

std::optional<QString> toggle(const DuplicateFile& file, const DuplicateGroup& group,
                              const PileFlags& ownEntries, ScanModel& scan) {
    return toggled(file, group, ownEntries, scan);
}

std::optional<QString> toggle(const SimilarPhoto& photo, const SimilarPhotoGroup& group,
                              const PileFlags& ownEntries, ScanModel& scan) {
    return toggled(photo, group, ownEntries, scan);
}

BulkAddition addExtraCopies(const std::vector<DuplicateGroup>& groups, const QString& name,
                            ScanModel& scan) {
    return addFromGroups(
        groups, [](const DuplicateGroup& group) { return group.extraCopies(); },
        [&](std::size_t count, std::int64_t bytes) {
            return std::optional(copiesWords(name, count, bytes));
        },
        scan);
}

BulkAddition addOthers(const std::vector<SimilarPhotoGroup>& groups,
                       const std::optional<QString>& name, ScanModel& scan) {
    return addFromGroups(
        groups, [](const SimilarPhotoGroup& group) { return group.others(); },
        [&](std::size_t count, std::int64_t bytes) -> std::optional<PileText::Words> {
            if (name) {
                return PileText::Words{
                    *name, ui::Texts::tr(QStringLiteral("%lld photos, %@"),
                                         {qlonglong(count), ui::Texts::byteCount(bytes)})};
            }
            // A group's line tells a lone shot by its name, as its undo does
            // unnamed.
            if (count == 1) {
                return std::nullopt;
            }
            return PileText::Words{ui::Texts::tr(QStringLiteral("%lld photos"), {qlonglong(count)}),
                                   ui::Texts::byteCount(bytes)};
        },
        scan);
}

void takeExtraCopiesOut(const DuplicateGroup& group, const PileFlags& ownEntries, ScanModel& scan) {
    std::unordered_set<std::string> leaving;
    for (const auto& copy : group.extraCopies()) {
        if (ownEntries.contains(copy.path)) {
            leaving.insert(copy.path);
        }
    }
    scan.pile()->change([&](ReviewPile& pile) { pile.removeAll(leaving); });
}

std::optional<QString> keepRefusal(const std::string& path, const ScanModel& scan) {
    const ReviewPile::Entry* holder = scan.pile()->entries().entryCovering(path);
    if (holder == nullptr || holder->path == path) {
        return std::nullopt;
    }
    return ui::Texts::tr(
        QStringLiteral("That copy is inside %@, which is on the pile, so it would leave with it. "
                       "Take that folder off the pile first."),
        {ui::displayPath(holder->path)});
}

}  // namespace tandor::DuplicatePile
