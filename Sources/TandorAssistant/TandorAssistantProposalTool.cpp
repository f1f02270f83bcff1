/*
 * Handles the assistant's propose tool, which checks a batch of items, each with a path and a
 * reason. Each item is resolved, refused with a reason for the caller, or sized and kept as a
 * proposal. The checks run in a fixed order, so the first failing check gives the refusal. Sizes
 * come from the cached scan tree when it holds the path, and from the disk otherwise. Accepted
 * items are added to proposals_ in one call, and the answer counts them, totals their size and
 * lists each refusal.
 */
#include <sys/stat.h>

#include <optional>
#include <string>

#include "TandorAssistant/TandorAssistant.hpp"
#include "TandorAssistant/ToolArguments.hpp"
#include "TandorAssistant/ToolError.hpp"
#include "TandorCore/ByteFormat.hpp"
#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/HomePlaces.hpp"
#include "TandorCore/ProtectedPlace.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorCore/TextTrimming.hpp"
#include "TandorCore/UnicodeText.hpp"
#include "TandorScanner/DirectoryScanner.hpp"
#include "TandorScanner/ScanError.hpp"

namespace tandor {
namespace {

// Cap on a batch; the refusal message in propose spells out 200, so the two must change together.
constexpr std::size_t maximumItems = 200;

// The real total of a folder that the cached tree does not hold: a scan that
// keeps only the root as a node. 0 when it cannot be read.
std::int64_t folderTotal(const std::string& path) {
    const DirectoryScanner scanner(
        {.maxKeptDepth = 0, .alwaysKeptNames = ScanOptions::projectMarkers()});
    try {
        // A folder that cannot be scanned still counts, at 0 bytes, rather than being refused.
        return scanner.scan(path).root->allocatedSize();
    } catch (const ScanError&) {
        return 0;
    }
}

// Why the pile cannot take the item at path, as the tool offers only files
// and folders (a link counts as what it leads to); nothing for a file, a
// folder, or nothing there.
std::optional<std::string> kindRefusal(const std::string& path) {
    struct stat status {};
    // stat follows links, so a link to a file or a folder passes; a path stat cannot reach also
    // passes here and is left for proposedSize to report as not found.
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    // Whatever is neither file, folder, pipe nor socket is reported as a device.
    const char* kind = S_ISFIFO(status.st_mode)   ? "a named pipe"
                       : S_ISSOCK(status.st_mode) ? "a socket"
                                                  : "a device";
    return std::string("Only files and folders can be proposed; this is ") + kind + ".";
}

// Why an item in a protected place cannot be proposed.
std::string protectedRefusal(ProtectedPlace place) {
    // The trash case breaks out so that it shares the final return with any value outside these
    // cases.
    switch (place) {
        case ProtectedPlace::homeFolder:
            return "The home folder itself cannot be proposed.";
        case ProtectedPlace::holdsHomeFolder:
            return "A folder holding the home folder cannot be proposed.";
        case ProtectedPlace::ownData:
            return "Tandor's own data cannot be proposed.";
        case ProtectedPlace::trash:
            break;
    }
    return "The Trash cannot be proposed.";
}

// A refusal keeps the path as the caller wrote it, not the resolved one, so the caller can match
// it to its own input.
JSONValue refusal(std::string path, std::string why) {
    return JSONValue::object({{"path", std::move(path)}, {"why", std::move(why)}});
}

}  // namespace

// Off the tree, stat (following links) decides presence; lstat then sizes the entry itself. A link
// to a large folder therefore counts only the link's own st_size, and only a real folder is
// scanned. lstat failing after stat succeeded gives 0.
std::optional<std::int64_t> TandorAssistant::proposedSize(const FileNodePtr& tree,
                                                          const std::string& path) const {
    if (const auto node = tree->nodeAt(path)) {
        return node->allocatedSize();
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    if (::lstat(path.c_str(), &status) != 0) {
        return 0;
    }
    return S_ISDIR(status.st_mode) ? folderTotal(path) : static_cast<std::int64_t>(status.st_size);
}

JSONValue TandorAssistant::propose(const JSONValue& arguments) {
    const JSONValue* itemsValue = arguments["items"];
    // A missing "items" key and a value that is not an array both give null, so they get the same
    // error as an empty list.
    const JSONValue::Array* items = itemsValue ? itemsValue->arrayValue() : nullptr;
    if (items == nullptr || items->empty()) {
        throw ToolError("Give at least one item with a path and a reason.");
    }
    if (items->size() > maximumItems) {
        throw ToolError("At most 200 items at a time.");
    }
    const auto entry = cacheEntry();
    const FileNodePtr tree = entry ? entry->scan.root : scanned(allowedRoot_, false).root;

    std::vector<AssistantProposal> made;
    JSONValue::Array refused;
    std::int64_t total = 0;
    // Built once and used for every item of the batch.
    ProtectedPlaces protectedPlaces(HomePlaces::withBaseFolders(homeFolderPath()));
    for (const auto& item : *items) {
        // A missing path or reason becomes empty; an empty path goes to resolve, and an empty
        // reason is caught below.
        const std::string path = toolArguments::text(item, "path").value_or("");
        const std::string reasonText = toolArguments::text(item, "reason").value_or("");
        const auto reason = trimmingWhiteSpace(reasonText);
        std::string resolved;
        try {
            // A resolve failure refuses only this item, not the whole batch.
            resolved = resolve(path);
        } catch (const ToolError& error) {
            refused.push_back(refusal(path, error.description()));
            continue;
        }
        // The allowed root is refused as the home folder before the protected places are looked
        // up.
        if (resolved == allowedRoot_) {
            refused.push_back(refusal(path, protectedRefusal(ProtectedPlace::homeFolder)));
            continue;
        }
        if (const auto place = protectedPlaces.of(resolved)) {
            refused.push_back(refusal(path, protectedRefusal(*place)));
            continue;
        }
        // The place checks come first, so a protected item without a reason is still refused as
        // protected.
        if (reason.empty()) {
            refused.push_back(refusal(path, "Missing reason."));
            continue;
        }
        if (auto why = kindRefusal(resolved)) {
            refused.push_back(refusal(path, std::move(*why)));
            continue;
        }
        const auto bytes = proposedSize(tree, resolved);
        if (!bytes) {
            refused.push_back(refusal(path, "Not found."));
            continue;
        }
        // Saturating, so a batch of huge items cannot overflow the total.
        total = saturatingAdd(total, *bytes);
        // The reason is cut to at most maximumReasonLength graphemes, so a character made of
        // several code points is never split.
        made.push_back(
            {resolved, *bytes, unicode::graphemePrefix(reason, maximumReasonLength), now_()});
    }
    // proposals_ is touched only when at least one item was accepted.
    if (!made.empty()) {
        proposals_.add(made);
    }
    return JSONValue::object(
        {{"proposed", made.size()},
         {"size", ByteFormat::string(total)},
         {"refused", std::move(refused)},
         {"note",
          "Nothing was moved. The user reviews these in Tandor (AI assistant) and decides."}});
}

}  // namespace tandor
