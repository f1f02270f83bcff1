/*
 * Keeps an ordered pile of entries in which no entry lies inside another. Adding a path that is
 * already on the pile, or inside a folder on it, is refused, and adding a folder drops the entries
 * inside it. add does this one entry at a time with linear scans. addAll does the same for many
 * entries through a map sorted by path, keeps the pile's order and reports what each new entry
 * absorbed. Entries also convert to and from JSON.
 */
#include "TandorReview/ReviewPile.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/HashCombiner.hpp"
#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/PathJSON.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {

bool ReviewPile::add(Entry entry) {
    if (covers(entry.path)) {
        return false;
    }
    // Drops the entries lying inside the new one, so adding "/a" after "/a/b" leaves only "/a".
    std::erase_if(entries_, [&](const Entry& existing) {
        return paths::isInside(existing.path, entry.path);
    });
    entries_.push_back(std::move(entry));
    return true;
}

void ReviewPile::add(const Suggestion& suggestion) {
    for (const auto& item : suggestion.items) {
        // Each item goes through add, so an item covered by the pile or by an earlier item of this
        // suggestion is skipped silently.
        add(Entry{item.path, item.bytes, suggestion.ruleID});
    }
}

namespace {

// An entry of the pile by path, with its place in the pile's order.
struct Placed {
    ReviewPile::Entry entry;
    // The entry's index in pile order, used to sort absorbed entries back into that order.
    std::size_t order = 0;
};
using ByPath = std::map<std::string, Placed, std::less<>>;

// Whether an entry has path or is a folder holding it ("/" boundary, as
// paths::isInside has it).
bool isCovered(const ByPath& onPile, std::string_view path) {
    if (onPile.contains(path)) {
        return true;
    }
    // A "/" entry covers every other absolute path.
    if (path.size() > 1 && path.front() == '/' && onPile.contains(std::string_view("/"))) {
        return true;
    }
    // Looks up each prefix that ends before a slash: for "/a/b/c" it checks "/a" and "/a/b". A
    // trailing slash gives no prefix, because slash + 1 must still be inside the path.
    for (std::size_t slash = path.find('/', 1); slash != std::string_view::npos;
         slash = path.find('/', slash + 1)) {
        if (slash + 1 < path.size() && onPile.contains(path.substr(0, slash))) {
            return true;
        }
    }
    return false;
}

// The entries inside the folder path: one range of the sorted paths, all that
// begin with the folder and a slash, the folder with only a slash after it
// left out.
std::pair<ByPath::iterator, ByPath::iterator> insideOf(ByPath& onPile, const std::string& path) {
    const std::string folder = path == "/" ? std::string() : path;
    const std::string withSlash = folder + "/";
    // The character '0' sorts right after '/', so every key starting with "/a/" lies in ["/a/",
    // "/a0"). The key "/a/" itself is skipped. For "/", the folder becomes empty, so the range is
    // everything after "/" and before "0".
    auto first = onPile.lower_bound(withSlash);
    if (first != onPile.end() && first->first == withSlash) {
        ++first;
    }
    return {first, onPile.lower_bound(folder + "0")};
}

}  // namespace

std::vector<bool> ReviewPile::addAll(std::vector<Entry> entries,
                                     std::vector<std::vector<Entry>>* absorbed) {
    ByPath onPile;
    std::size_t order = 0;
    for (const auto& entry : entries_) {
        onPile.emplace(entry.path, Placed{entry, order++});
    }
    std::unordered_set<std::string> dropped;
    std::vector<Entry> appended;
    std::vector<bool> added;
    added.reserve(entries.size());
    for (auto& entry : entries) {
        std::vector<Entry> inside;
        if (isCovered(onPile, entry.path)) {
            added.push_back(false);
        } else {
            const auto [first, last] = insideOf(onPile, entry.path);
            std::vector<Placed> gone;
            for (auto each = first; each != last; ++each) {
                gone.push_back(std::move(each->second));
                // Removed paths are gathered in dropped so that entries_ loses them in one pass at
                // the end.
                dropped.insert(each->first);
            }
            onPile.erase(first, last);
            std::sort(gone.begin(), gone.end(),
                      [](const Placed& a, const Placed& b) { return a.order < b.order; });
            for (auto& each : gone) {
                inside.push_back(std::move(each.entry));
            }
            // The new entry joins the map at once, so later inputs in this call are checked
            // against it and can be absorbed by or absorb it.
            onPile.emplace(entry.path, Placed{entry, order++});
            appended.push_back(std::move(entry));
            added.push_back(true);
        }
        if (absorbed != nullptr) {
            // Holds one list per input, empty when nothing was absorbed or the input was refused,
            // so it lines up with the returned flags.
            absorbed->push_back(std::move(inside));
        }
    }
    // Erasing by path keeps the surviving entries in their order. An entry appended earlier in
    // this call and absorbed later is in dropped as well, so it is never appended.
    std::erase_if(entries_, [&](const Entry& entry) { return dropped.contains(entry.path); });
    for (auto& entry : appended) {
        if (!dropped.contains(entry.path)) {
            entries_.push_back(std::move(entry));
        }
    }
    return added;
}

void ReviewPile::remove(std::string_view path) {
    std::erase_if(entries_, [&](const Entry& entry) { return entry.path == path; });
}

void ReviewPile::removeAll(const std::unordered_set<std::string>& paths) {
    std::erase_if(entries_, [&](const Entry& entry) { return paths.contains(entry.path); });
}

std::optional<ReviewPile::Entry> ReviewPile::undoLast() {
    if (entries_.empty()) {
        return std::nullopt;
    }
    // The newest entry is last, since both add and addAll append.
    Entry last = std::move(entries_.back());
    entries_.pop_back();
    return last;
}

bool ReviewPile::contains(std::string_view path) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.path == path; });
}

bool ReviewPile::covers(std::string_view path) const {
    return entryCovering(path) != nullptr;
}

const ReviewPile::Entry* ReviewPile::entryCovering(std::string_view path) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        // Exact match or a folder holding the path; the first such entry in pile order is
        // returned.
        return entry.path == path || paths::isInside(path, entry.path);
    });
    return found == entries_.end() ? nullptr : &*found;
}

std::int64_t ReviewPile::totalBytes() const {
    std::int64_t total = 0;
    for (const auto& entry : entries_) {
        total = saturatingAdd(total, entry.bytes);
    }
    return total;
}

void to_json(nlohmann::json& value, const ReviewPile::Entry& entry) {
    value = {{"path", pathToJSON(entry.path)}, {"bytes", entry.bytes}};
    // ruleID is written only when present; from_json reads it back as optional, so an entry
    // round-trips.
    if (entry.ruleID) {
        value["ruleID"] = pathToJSON(*entry.ruleID);
    }
}

void from_json(const nlohmann::json& value, ReviewPile::Entry& entry) {
    decode::requireObject(value, "entry");
    entry.path = decode::requireString(value, "path");
    entry.bytes = decode::requireInt64(value, "bytes");
    entry.ruleID = decode::optionalString(value, "ruleID");
}

void to_json(nlohmann::json& value, const ReviewPile& pile) {
    value = {{"entries", pile.entries()}};
}

void from_json(const nlohmann::json& value, ReviewPile& pile) {
    decode::requireObject(value, "pile");
    // The stored entries replace the pile's as they stand, in their stored order.
    pile.entries_ = decode::requireArray(value, "entries").get<std::vector<ReviewPile::Entry>>();
}

}  // namespace tandor

std::size_t std::hash<tandor::ReviewPile::Entry>::operator()(
    const tandor::ReviewPile::Entry& entry) const noexcept {
    return tandor::HashCombiner().add(entry.path).add(entry.bytes).add(entry.ruleID).value();
}
