#include "TandorReview/SystemTrasher.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "TandorCore/AtomicFile.hpp"
#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/FolderListing.hpp"
#include "TandorCore/NoReplaceRename.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/FileMover.hpp"
#include "TandorReview/ReviewError.hpp"
#include "TandorReview/TrashFolders.hpp"
#include "TandorReview/TrashIndex.hpp"
#include "TandorReview/TrashInfoFile.hpp"

namespace tandor {
namespace {

constexpr std::string_view infoSuffix = ".trashinfo";

// The folder with every symbolic link resolved.
std::string canonicalFolder(const std::string& folder) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) {
        throw FileError("Cannot resolve", folder, errno);
    }
    return resolved.get();
}

// The path made absolute against the working folder, with "." and ".." and
// doubled slashes resolved as text.
std::string absolutePath(const std::string& path) {
    if (path.starts_with('/')) {
        return FileMover::clean(path);
    }
    return FileMover::clean(paths::join(canonicalFolder("."), path));
}

// The folder that holds the item being moved, open. The checks and the move
// itself go through this descriptor, never through the path again: a folder on
// the way swapped for a link meanwhile cannot send the move elsewhere.
struct ItemFolder {
    FileDescriptor fd;
    // The folder's place with every link resolved, as it was when opened.
    std::string realPath;
};

// Whether the path leads to the open folder now.
bool leadsTo(const std::string& path, int fd) {
    struct stat there {};
    struct stat opened {};
    return ::stat(path.c_str(), &there) == 0 && ::fstat(fd, &opened) == 0 &&
           there.st_dev == opened.st_dev && there.st_ino == opened.st_ino;
}

// Opens the folder of the item at absolute. Its real place is read only once
// the folder is open, and must lead to the same folder: a swap in between is
// refused as a move to try again.
ItemFolder openItemFolder(const std::string& given, const std::string& absolute) {
    const std::string folder = paths::deletingLastComponent(absolute);
    FileDescriptor fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        throw FileError("Cannot move to the Trash", absolute, errno);
    }
    std::string realPath = canonicalFolder(folder);
    if (!leadsTo(realPath, fd.get())) {
        throw FileError("Cannot move to the Trash", given, EAGAIN);
    }
    return {std::move(fd), std::move(realPath)};
}

// The item itself, a link as the link, as its open folder holds it.
struct stat itemIn(const ItemFolder& folder, const std::string& absolute) {
    struct stat info {};
    if (::fstatat(folder.fd.get(), paths::lastComponent(absolute).c_str(), &info,
                  AT_SYMLINK_NOFOLLOW) != 0) {
        throw FileError("Cannot move to the Trash", absolute, errno);
    }
    return info;
}

bool touches(const std::string& item, const std::string& folder) {
    return item == folder || paths::isInside(item, folder) || paths::isInside(folder, item);
}

bool isOrHolds(const std::string& item, const std::string& folder) {
    return item == folder || paths::isInside(folder, item);
}

// The folder as written and with its links resolved: an item may be on the way
// to it by either path, and moving a link on the written one breaks it too.
std::vector<std::string> spellingsOf(const std::string& folder) {
    std::vector<std::string> spellings{FileMover::clean(folder)};
    try {
        spellings.push_back(canonicalFolder(folder));
    } catch (const FileError&) {
        // A folder that does not resolve is compared as it is written.
    }
    return spellings;
}

// Refuses what would wreck the Trash, the home folder or Tandor's own stores if
// it moved: the home and every folder holding it, and the support folder and
// the Trash with what is inside or holds them. A store's file moved away under
// its open store would be written back with only what that store holds.
void refuseProtected(const std::string& given, const std::string& item, const std::string& trash) {
    bool isProtected = item == "/" || touches(item, trash);
    for (const auto& spelling : spellingsOf(homeFolderPath())) {
        isProtected = isProtected || isOrHolds(item, spelling);
    }
    for (const auto& spelling : spellingsOf(supportFolderPath())) {
        isProtected = isProtected || touches(item, spelling);
    }
    if (isProtected) {
        throw ReviewError::protectedFromTrash(given);
    }
}

// A folder of the Trash that we may use: made with mode 0700 when missing,
// otherwise a real folder (not a link) that belongs to us.
bool makeOwnFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid();
}

bool makeTrashFolders(const std::string& trash) {
    return makeOwnFolder(trash) && makeOwnFolder(trash + "/files") &&
           makeOwnFolder(trash + "/info");
}

dev_t deviceOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        throw FileError("Cannot read", path, errno);
    }
    return info.st_dev;
}

// The top folder of the disk that holds folder: the highest folder above it
// that is still on the same device.
std::string topFolderOfDisk(std::string folder, dev_t device) {
    while (folder != "/") {
        const std::string parent = paths::deletingLastComponent(folder);
        if (deviceOf(parent) != device) {
            break;
        }
        folder = parent;
    }
    return folder;
}

std::string homeTrash(const std::string& given) {
    const std::string trash = homeTrashPath();
    createFolders(paths::deletingLastComponent(trash));
    if (!makeTrashFolders(trash)) {
        throw ReviewError::noTrashOnVolume(given);
    }
    return canonicalFolder(trash);
}

// The Trash for an item whose folder lies on another disk than the home Trash.
std::string volumeTrash(const std::string& given, const std::string& folder, dev_t device) {
    const std::string trash =
        paths::join(topFolderOfDisk(folder, device), ".Trash-" + std::to_string(::getuid()));
    if (!makeTrashFolders(trash) || deviceOf(trash) != device) {
        throw ReviewError::noTrashOnVolume(given);
    }
    return trash;
}

// The longest name in files/ whose "<name>.trashinfo" still fits in one file name.
constexpr std::size_t roomForName = NAME_MAX - infoSuffix.size();

// How many bytes a UTF-8 character beginning with lead takes; 1 for a byte that
// cannot begin one.
std::size_t utf8Length(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 1;
}

// The start of text within limit bytes, cut before a UTF-8 character that the
// limit would split. Names are bytes: where they are not UTF-8, the cut falls on
// the limit itself, so a name never shrinks to nothing.
std::string_view utf8Prefix(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return text;
    }
    for (std::size_t back = 0; back <= 3 && back <= limit; ++back) {
        const auto byte = static_cast<unsigned char>(text[limit - back]);
        if ((byte & 0xC0) != 0x80) {
            return text.substr(0, utf8Length(byte) > back ? limit - back : limit);
        }
    }
    return text.substr(0, limit);
}

// "name", then "stem 2.ext", "stem 3.ext", ... as free names are picked
// elsewhere. A name that leaves no room for its info file's suffix loses the end
// of its stem, so that the counter and the extension stay; an extension that
// would take more than half of the room is no real extension and is cut with
// the rest of the name.
std::string candidateName(const std::string& name, unsigned long long number) {
    std::string counter;
    if (number != 1) {
        counter = std::to_string(number);
        counter.insert(counter.begin(), ' ');
    }
    const std::string extension = paths::extension(name);
    std::string_view stem = name;
    std::string tail = counter;
    if (!extension.empty()) {
        stem.remove_suffix(extension.size() + 1);
        tail += "." + extension;
    }
    if (stem.size() + tail.size() > roomForName && tail.size() > roomForName / 2) {
        stem = name;
        tail = counter;
    }
    return std::string(utf8Prefix(stem, roomForName - tail.size())) + tail;
}

std::string moveIntoTrash(const std::string& given, const std::string& absolute,
                          const ItemFolder& folder, const std::string& trash,
                          const SystemTrasher::Observer& beforeMove) {
    const auto folders = TrashFolders::open(trash);
    if (!folders) {
        throw ReviewError::noTrashOnVolume(given);
    }
    const std::string name = paths::lastComponent(absolute);
    const std::string contents = trashInfo(absolute, std::chrono::system_clock::now());
    for (unsigned long long number = 1;; ++number) {
        const std::string candidate = candidateName(name, number);
        const std::string infoName = candidate + std::string(infoSuffix);
        if (!reserveTrashInfo(folders->info.get(), infoName, contents,
                              trash + "/info/" + infoName)) {
            continue;
        }
        if (beforeMove) {
            beforeMove(absolute);
        }
        // The info file's Path= must still lead to the folder the item leaves,
        // and the Trash's paths to the folders the item and its info go into.
        int error = EAGAIN;
        if (leadsTo(paths::deletingLastComponent(absolute), folder.fd.get()) &&
            folders->isInPlace()) {
            if (renameWithoutReplacing(folder.fd.get(), name, folders->files.get(), candidate) !=
                0) {
                error = errno;
            } else if (folders->isInPlace() ||
                       renameWithoutReplacing(folders->files.get(), candidate, folder.fd.get(),
                                              name) != 0) {
                return trash + "/files/" + candidate;
            }
        }
        ::unlinkat(folders->info.get(), infoName.c_str(), 0);
        if (error != EEXIST) {
            throw FileError("Cannot move to the Trash", given, error);
        }
    }
}

}  // namespace

SystemTrasher::SystemTrasher(Observer beforeMove) : beforeMove_(std::move(beforeMove)) {
}

MoveOutcome SystemTrasher::trash(const std::string& path) const {
    // The system would read the path only up to the NUL and move another item
    // under a name cut short.
    paths::refuseNul(path, "Cannot move to the Trash");
    const std::string absolute = absolutePath(path);
    if (absolute == "/") {
        throw ReviewError::protectedFromTrash(path);
    }
    const ItemFolder folder = openItemFolder(path, absolute);
    const struct stat info = itemIn(folder, absolute);
    // The item is judged in its real place, a symbolic link as the link it is.
    const std::string item = paths::join(folder.realPath, paths::lastComponent(absolute));
    const std::string home = homeTrash(path);
    refuseProtected(path, item, home);

    struct stat folderInfo {};
    if (::fstat(folder.fd.get(), &folderInfo) != 0) {
        throw FileError("Cannot move to the Trash", path, errno);
    }
    const dev_t device = folderInfo.st_dev;
    if (info.st_dev != device) {
        // A mounted disk cannot be renamed away; say so before making any Trash.
        throw FileError("Cannot move to the Trash", path, EBUSY);
    }
    if (device == deviceOf(home)) {
        return {moveIntoTrash(path, absolute, folder, home, beforeMove_), {}};
    }
    const std::string volume = volumeTrash(path, folder.realPath, device);
    refuseProtected(path, item, volume);
    return {moveIntoTrash(path, absolute, folder, volume, beforeMove_), {}};
}

void SystemTrasher::forgetTrashInfo(const std::string& trashedPath,
                                    const std::string& originalPath) {
    if (paths::holdsNul(trashedPath) || paths::holdsNul(originalPath)) {
        return;
    }
    // A failure to remove leaves an info file that other Trash tools list as an
    // item whose file is gone; the item is back in its place all the same.
    const auto infoPath = infoPathFor(trashedPath);
    if (infoPath && infoDescribes(*infoPath, originalPath)) {
        ::unlink(infoPath->c_str());
    }
}

namespace {

// The line of an info file that names originalPath, with the line breaks
// around it. Throws FileError when a relative path cannot be resolved.
std::string pathLine(const std::string& originalPath) {
    return "\nPath=" + percentEncoded(absolutePath(originalPath)) + "\n";
}

// Whether the info file at infoPath holds one of these path lines; false when
// it cannot be read.
bool describesAny(const std::string& infoPath, const std::set<std::string>& pathLines) {
    try {
        const auto contents = readFileIfPresent(infoPath);
        return contents && std::any_of(pathLines.begin(), pathLines.end(), [&](const auto& line) {
                   return contents->find(line) != std::string::npos;
               });
    } catch (const FileError&) {
        return false;
    }
}

// Whether the info file at infoPath is one that a power cut caught before its
// contents reached the disk: missing, or a regular file without a Path line.
bool isUnwritten(const std::string& infoPath) {
    try {
        const auto contents = readFileIfPresent(infoPath, LinkAtPath::refuse);
        return !contents ||
               (!contents->starts_with("Path=") && contents->find("\nPath=") == std::string::npos);
    } catch (const FileError&) {
        return false;
    }
}

// Whether moveIntoTrash can give an item called name the name candidate.
bool isCandidateFor(const std::string& candidate, const std::string& name) {
    if (candidate == candidateName(name, 1)) {
        return true;
    }
    for (std::size_t space = candidate.find(' '); space != std::string::npos;
         space = candidate.find(' ', space + 1)) {
        unsigned long long number = 0;
        const auto [end, error] = std::from_chars(candidate.data() + space + 1,
                                                  candidate.data() + candidate.size(), number);
        if (error == std::errc{} && number > 1 && candidateName(name, number) == candidate) {
            return true;
        }
    }
    return false;
}

// The name the item at originalPath had; empty when a relative path cannot be
// resolved.
std::string nameOf(const std::string& originalPath) {
    try {
        return paths::lastComponent(absolutePath(originalPath));
    } catch (const FileError&) {
        return "";
    }
}

// Writes the info file of the sought item again, as its move would have
// written it: false when it cannot.
bool rewriteInfo(const std::string& infoPath, const Trasher::Sought& item) {
    try {
        rewriteTrashInfo(infoPath, trashInfo(absolutePath(item.originalPath), item.planned));
        return true;
    } catch (const FileError&) {
        return false;
    }
}

// The Trash folders an item from originalPath can have gone to: the home Trash
// and, when the item's folder lies on another disk, that disk's own Trash.
std::vector<std::string> trashesFor(const std::string& originalPath) {
    std::vector<std::string> trashes;
    try {
        const std::string home = canonicalFolder(homeTrashPath());
        trashes.push_back(home);
        const std::string folder =
            canonicalFolder(paths::deletingLastComponent(absolutePath(originalPath)));
        const dev_t device = deviceOf(folder);
        if (device != deviceOf(home)) {
            trashes.push_back(paths::join(topFolderOfDisk(folder, device),
                                          ".Trash-" + std::to_string(::getuid())));
        }
    } catch (const FileError&) {
        // A Trash or a folder that cannot be resolved holds nothing to find.
    }
    return trashes;
}

// The listings of the Trash folders of one recovery, by Trash folder.
using TrashListings = std::unordered_map<std::string, TrashIndex>;

// Whether files/<name> of the trash is the item with this identity that the
// Trash's info file says came from originalPath. An info file that a power cut
// left unwritten says nothing; under a name the item's move could have given
// it, the identity is enough, and the info file is written again.
bool holdsItem(const std::string& trash, const std::string& name, const Trasher::Sought& item) {
    if (FileIdentity::of(trash + "/files/" + name) != item.identity) {
        return false;
    }
    const std::string infoPath = trash + "/info/" + name + std::string(infoSuffix);
    if (SystemTrasher::infoDescribes(infoPath, item.originalPath)) {
        return true;
    }
    return isCandidateFor(name, nameOf(item.originalPath)) && isUnwritten(infoPath) &&
           rewriteInfo(infoPath, item);
}

// Where the item is; unknown when it is in no Trash listed whole but one
// could not be listed whole, since it may be there.
Trasher::Located locateItem(const Trasher::Sought& item, TrashListings& listings) {
    const auto trashes = trashesFor(item.originalPath);
    for (const auto& trash : trashes) {
        const std::string files = trash + "/files";
        if (paths::isEntryOf(item.notedPath, files) &&
            holdsItem(trash, paths::lastComponent(item.notedPath), item)) {
            return Trasher::Located::heldAt(item.notedPath);
        }
    }
    Trasher::Located located;
    for (const auto& trash : trashes) {
        // A Trash is listed the first time an item is looked for in it.
        const TrashIndex& listing = listings.try_emplace(trash, trash + "/files").first->second;
        for (const auto& name : listing.namesOf(item.identity)) {
            if (holdsItem(trash, name, item)) {
                return Trasher::Located::heldAt(trash + "/files/" + name);
            }
        }
        if (!listing.isWhole() && located.answer == Trasher::Located::Answer::notHeld) {
            located = Trasher::Located::unlisted(trash + "/files");
        }
    }
    return located;
}

// The paths that hold a file, not a folder, with more than one name.
std::vector<std::string> linkedFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> linked;
    for (const auto& path : paths) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && info.st_nlink > 1) {
            linked.push_back(path);
        }
    }
    return linked;
}

// Takes out of the trash what a move cut short between its link into files/
// and the removal of the old name left there: another name of a file still at
// its original path, under an info file that describes that path.
void dropSecondNames(const std::string& trash, const std::vector<std::string>& linked) {
    if (linked.empty()) {
        return;
    }
    const TrashIndex listing(trash + "/files");
    for (const auto& original : linked) {
        const auto identity = FileIdentity::of(original);
        for (const auto& name :
             identity ? listing.namesOf(*identity) : std::vector<std::string>{}) {
            const std::string infoPath = trash + "/info/" + name + std::string(infoSuffix);
            if (SystemTrasher::infoDescribes(infoPath, original) &&
                ::unlink((trash + "/files/" + name).c_str()) == 0) {
                ::unlink(infoPath.c_str());
            }
        }
    }
}

}  // namespace

std::vector<Trasher::Located> SystemTrasher::locate(const std::vector<Sought>& items) const {
    TrashListings listings;
    std::vector<Located> places;
    places.reserve(items.size());
    for (const auto& item : items) {
        places.push_back(locateItem(item, listings));
    }
    return places;
}

void SystemTrasher::makeDurable(const std::vector<std::string>& trashedPaths) const {
    std::set<std::string> infoFolders;
    for (const auto& trashedPath : trashedPaths) {
        if (const auto infoPath = infoPathFor(trashedPath)) {
            infoFolders.insert(paths::deletingLastComponent(*infoPath));
        }
    }
    syncTrashInfos(infoFolders);
}

void SystemTrasher::release(const std::vector<std::string>& originalPaths) const {
    std::set<std::string> trashes;
    std::set<std::string> pathLines;
    std::set<std::string> names;
    for (const auto& original : originalPaths) {
        for (auto& trash : trashesFor(original)) {
            trashes.insert(std::move(trash));
        }
        try {
            pathLines.insert(pathLine(original));
            names.insert(paths::lastComponent(absolutePath(original)));
        } catch (const FileError&) {
            // A relative path that cannot be resolved names no reservation.
        }
    }
    const auto reservedForOne = [&](const std::string& candidate) {
        return std::any_of(names.begin(), names.end(),
                           [&](const auto& name) { return isCandidateFor(candidate, name); });
    };
    const std::vector<std::string> linked = linkedFiles(originalPaths);
    for (const auto& trash : trashes) {
        dropSecondNames(trash, linked);
        // Only whole listings say an info file has no item: a name missing
        // from part of files/ may be an item in the Trash, and removing its
        // info file would leave it with no way back. A Trash that cannot be
        // read whole keeps what was set aside there.
        const auto files = folderNames(trash + "/files");
        const auto infos = folderNames(trash + "/info");
        if (!files || !infos) {
            continue;
        }
        const std::set<std::string> answers(files->begin(), files->end());
        for (const auto& name : *infos) {
            if (!name.ends_with(infoSuffix)) {
                continue;
            }
            const std::string infoPath = trash + "/info/" + name;
            const std::string candidate = name.substr(0, name.size() - infoSuffix.size());
            if (!answers.contains(candidate) &&
                (describesAny(infoPath, pathLines) ||
                 (reservedForOne(candidate) && isUnwritten(infoPath)))) {
                ::unlink(infoPath.c_str());
            }
        }
    }
}

std::optional<std::string> SystemTrasher::infoPathFor(const std::string& trashedPath) {
    const std::string files = paths::deletingLastComponent(trashedPath);
    const std::string info = paths::join(paths::deletingLastComponent(files), "info");
    struct stat infoFolder {};
    if (paths::lastComponent(files) != "files" || ::stat(info.c_str(), &infoFolder) != 0 ||
        !S_ISDIR(infoFolder.st_mode)) {
        return std::nullopt;
    }
    return info + "/" + paths::lastComponent(trashedPath) + std::string(infoSuffix);
}

bool SystemTrasher::infoDescribes(const std::string& infoPath, const std::string& originalPath) {
    try {
        return describesAny(infoPath, {pathLine(originalPath)});
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace tandor
