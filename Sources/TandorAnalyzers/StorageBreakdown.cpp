/*
 * Computes a StorageBreakdown in one recursive walk over a scanned FileNode tree. For each folder,
 * walk asks the FileClassifier whether the folder counts whole, holds loose bytes for an owner, or
 * must be descended into. Every byte then goes to the Accumulator under a kind, an owner and a
 * path. Per kind, the Accumulator keeps a byte total, owner totals and a pruned list of items.
 * totals() turns these into sorted KindTotal records, and only there are paths and owner names
 * copied. The category views and the grand total are derived from those records afterwards.
 */
#include "TandorAnalyzers/StorageBreakdown.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>

#include "TandorAnalyzers/RuleMatchers.hpp"
#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/HashCombiner.hpp"

namespace tandor {
namespace {

// Item lists are pruned from this many entries down to itemsKeptAfterPruning,
// which bounds memory on trees of millions of files while keeping the largest
// items exact.
constexpr std::size_t itemsBeforePruning = 200;
constexpr std::size_t itemsKeptAfterPruning = 100;

// Hashes through string_view. Together with std::equal_to<>, is_transparent lets OwnerBytes be
// searched with a string_view, so finding the owner of each file builds no std::string. A
// std::string key hashes the same because it converts to the same view.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

using OwnerBytes = std::unordered_map<std::string, std::int64_t, TextHash, std::equal_to<>>;

// An item as the walk records it: the path lies in the tree and the owner in
// the owner map, both of which outlive the computation, so nothing is copied
// until the kept items are turned into records.
struct RecordedItem {
    std::string_view path;
    std::int64_t bytes;
    // Points at the key stored in OwnerBytes. std::unordered_map keeps element addresses stable
    // across rehashing, so later insertions leave it valid.
    const std::string* owner;
};

// Stable, so items of equal size keep the order they were recorded in, through each pruning and
// the final sort.
void sortLargestFirst(std::vector<RecordedItem>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.bytes > b.bytes; });
}

// The running sums of one computation, per kind.
class Accumulator {
  public:
    void add(FileKind kind, std::string_view owner, std::string_view path, std::int64_t bytes) {
        // Zero or negative sizes add nothing, not even an owner or an item, so a kind whose files
        // are all empty gets no entry from totals().
        if (bytes <= 0) {
            return;
        }
        // Indexed by the kind's underlying value, which must be below allFileKinds.size().
        auto& entry = entries_[static_cast<std::size_t>(kind)];
        entry.bytes = saturatingAdd(entry.bytes, bytes);
        // An owner string is built only the first time that owner is seen for this kind; later
        // files find it through the string_view lookup.
        auto found = entry.owners.find(owner);
        if (found == entry.owners.end()) {
            found = entry.owners.emplace(std::string(owner), 0).first;
        }
        found->second = saturatingAdd(found->second, bytes);
        entry.items.push_back(RecordedItem{path, bytes, &found->first});
        // Example: the 201st item triggers a sort and a cut to 100, and 101 more items are
        // gathered before the next cut. An item dropped here has 100 kept items at least as large
        // ahead of it, so it can never belong to the top 100.
        if (entry.items.size() > itemsBeforePruning) {
            sortLargestFirst(entry.items);
            entry.items.resize(itemsKeptAfterPruning);
        }
    }

    // Not const, because largestItems sorts each kind's recorded items in place; call it once the
    // walk is done.
    std::vector<StorageBreakdown::KindTotal> totals(std::size_t ownersPerKind,
                                                    std::size_t itemsPerKind) {
        std::vector<StorageBreakdown::KindTotal> totals;
        for (const auto kind : allFileKinds) {
            auto& entry = entries_[static_cast<std::size_t>(kind)];
            if (entry.bytes <= 0) {
                continue;
            }
            totals.push_back(StorageBreakdown::KindTotal{kind, entry.bytes,
                                                         topOwners(entry.owners, ownersPerKind),
                                                         largestItems(entry.items, itemsPerKind)});
        }
        std::sort(totals.begin(), totals.end(), [](const auto& a, const auto& b) {
            if (a.bytes != b.bytes) {
                return a.bytes > b.bytes;
            }
            return rawValue(a.kind) < rawValue(b.kind);
        });
        return totals;
    }

  private:
    struct Entry {
        std::int64_t bytes = 0;
        OwnerBytes owners;
        std::vector<RecordedItem> items;
    };

    // Copies every owner before sorting, then keeps the first count; a count of 0 yields none.
    // Example: {a:5, b:9, c:5} with count 2 gives b:9, then a:5.
    static std::vector<StorageBreakdown::Owner> topOwners(const OwnerBytes& owners,
                                                          std::size_t count) {
        std::vector<StorageBreakdown::Owner> sorted;
        sorted.reserve(owners.size());
        for (const auto& [name, bytes] : owners) {
            sorted.push_back(StorageBreakdown::Owner{name, bytes});
        }
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            if (a.bytes != b.bytes) {
                return a.bytes > b.bytes;
            }
            return a.name < b.name;
        });
        sorted.resize(std::min(sorted.size(), count));
        return sorted;
    }

    static std::vector<StorageBreakdown::Item> largestItems(std::vector<RecordedItem>& items,
                                                            std::size_t count) {
        sortLargestFirst(items);
        std::vector<StorageBreakdown::Item> largest;
        // Only here are the path and owner name copied into owned strings, and only for the items
        // kept.
        for (std::size_t i = 0; i < std::min(items.size(), count); ++i) {
            largest.push_back(StorageBreakdown::Item{std::string(items[i].path), items[i].bytes,
                                                     *items[i].owner});
        }
        return largest;
    }

    std::array<Entry, allFileKinds.size()> entries_;
};

// True when any of the folder's child names is in the project-marker set; an empty folder never
// is.
bool namesProjectMarker(std::span<const std::string_view> names) {
    const auto& markers = RuleMatchers::projectMarkers();
    return std::any_of(names.begin(), names.end(),
                       [&markers](std::string_view name) { return markers.contains(name); });
}

// Who takes the bytes that no folder the classifier recognises claims: a code
// project its loose bytes and its files of no kind, a folder that holds
// recognised folders (an application's home) all of them.
struct Holder {
    FileKind kind;
    std::string_view owner;
    bool takesEveryFile;
};

// Recursive, one call per node. siblings are the names of the parent's children, passed on for the
// classifier. holder arrives by value, so a holder set in one folder reaches only that folder's
// descendants, and a deeper match or project replaces it for its own subtree.
void walk(const FileNode& node, std::span<const std::string_view> siblings,
          std::optional<Holder> holder, const FileClassifier& classifier,
          Accumulator& accumulator) {
    if (!node.isDirectory()) {
        const FileKind kind = FileClassifier::fileKind(node.name());
        // Inside a matched folder every file goes to the holder. Inside a code project only files
        // of kind other do, so its recognised files still count under their own kinds and top
        // folder.
        if (holder && (holder->takesEveryFile || kind == FileKind::other)) {
            accumulator.add(holder->kind, holder->owner, node.path(), node.allocatedSize());
        } else {
            accumulator.add(kind, classifier.topFolder(node.path()), node.path(),
                            node.allocatedSize());
        }
        return;
    }
    // These names are views into the children and serve twice: for this folder's match and as the
    // siblings of each child.
    std::vector<std::string_view> names;
    names.reserve(node.children().size());
    for (const auto& child : node.children()) {
        names.push_back(child->name());
    }
    const auto match = classifier.folderMatch(node.path(), node.name(), siblings, names);
    // A whole match counts the folder's allocated size at once and skips its subtree, so nothing
    // inside is counted again.
    if (match && match->whole) {
        accumulator.add(match->kind, match->owner, node.path(), node.allocatedSize());
        return;
    }
    // A recognised folder wins over a project marker, and the project holder is named after the
    // folder itself.
    if (match) {
        holder = Holder{match->kind, match->owner, true};
    } else if (namesProjectMarker(names)) {
        holder = Holder{FileKind::codeProjects, node.name(), false};
    }
    std::int64_t childBytes = 0;
    for (const auto& child : node.children()) {
        walk(*child, names, holder, classifier, accumulator);
        childBytes = saturatingAdd(childBytes, child->allocatedSize());
    }
    // Bytes of files the scan folded into their folder, and the folder's own blocks.
    if (node.allocatedSize() > childBytes) {
        // Example: a folder of 100 bytes whose children total 90 adds 10 here. When the children
        // total as much or more, nothing is added.
        const std::int64_t remainder = node.allocatedSize() - childBytes;
        if (holder) {
            accumulator.add(holder->kind, holder->owner, node.path(), remainder);
        } else {
            accumulator.add(FileKind::other, classifier.topFolder(node.path()), node.path(),
                            remainder);
        }
    }
}

}  // namespace

// root is dereferenced, so it must not be null. ownersPerKind and itemsPerKind only cut the lists;
// every byte still reaches the kind totals.
StorageBreakdown StorageBreakdown::compute(const FileNodePtr& root,
                                           const FileClassifier& classifier,
                                           std::size_t ownersPerKind, std::size_t itemsPerKind) {
    Accumulator accumulator;
    walk(*root, {}, std::nullopt, classifier, accumulator);
    return StorageBreakdown(accumulator.totals(ownersPerKind, itemsPerKind));
}

std::vector<StorageBreakdown::KindTotal> StorageBreakdown::kinds(StorageCategory category) const {
    std::vector<KindTotal> inCategory;
    std::copy_if(
        kinds_.begin(), kinds_.end(), std::back_inserter(inCategory),
        [category](const KindTotal& total) { return tandor::category(total.kind) == category; });
    return inCategory;
}

std::int64_t StorageBreakdown::totalBytes() const {
    std::int64_t total = 0;
    for (const auto& kind : kinds_) {
        total = saturatingAdd(total, kind.bytes);
    }
    return total;
}

// The std::map gathers one sum per category that has kinds; the final sort replaces the map's key
// order.
std::vector<StorageBreakdown::CategoryTotal> StorageBreakdown::categories() const {
    std::map<StorageCategory, std::int64_t> sums;
    for (const auto& kind : kinds_) {
        auto& sum = sums[category(kind.kind)];
        sum = saturatingAdd(sum, kind.bytes);
    }
    std::vector<CategoryTotal> totals;
    for (const auto& [category, bytes] : sums) {
        totals.push_back(CategoryTotal{category, bytes});
    }
    std::sort(totals.begin(), totals.end(), [](const auto& a, const auto& b) {
        if (a.bytes != b.bytes) {
            return a.bytes > b.bytes;
        }
        return rawValue(a.category) < rawValue(b.category);
    });
    return totals;
}

}  // namespace tandor

// Hashes the same fields the defaulted operator== compares, so equal values hash equal.
std::size_t std::hash<tandor::StorageBreakdown::Owner>::operator()(
    const tandor::StorageBreakdown::Owner& owner) const noexcept {
    return tandor::HashCombiner().add(owner.name).add(owner.bytes).value();
}

std::size_t std::hash<tandor::StorageBreakdown::Item>::operator()(
    const tandor::StorageBreakdown::Item& item) const noexcept {
    return tandor::HashCombiner().add(item.path).add(item.bytes).add(item.owner).value();
}

std::size_t std::hash<tandor::StorageBreakdown::CategoryTotal>::operator()(
    const tandor::StorageBreakdown::CategoryTotal& total) const noexcept {
    return tandor::HashCombiner().add(total.category).add(total.bytes).value();
}
