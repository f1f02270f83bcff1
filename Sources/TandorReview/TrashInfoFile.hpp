#pragma once

#include <set>
#include <string>
#include <string_view>

#include "TandorCore/Date.hpp"

namespace tandor {

// The Trash's info files: "[Trash Info]" with the item's original Path= and
// its DeletionDate=.

// The path as the info file stores it: bytes outside the URL-safe set
// written as %XX, "/" kept.
std::string percentEncoded(std::string_view path);

// The contents of the info file of an item trashed from originalPath at
// deletedAt.
std::string trashInfo(const std::string& originalPath, Date deletedAt);

// Creates the info file name in the open info folder exclusively, whole before
// it has its name where the file system allows, so that no kill leaves an info
// file without its Path. It is not synced: until syncTrashInfos, a power cut
// may leave it empty or without its name. Nor is its write-out started:
// that is one more call per item, and the sync writes a batch's files out
// together. False when the name is taken already. Throws FileError naming path, the file's path for
// messages.
bool reserveTrashInfo(int infoFolder, const std::string& name, const std::string& contents,
                      const std::string& path);

// Makes every info file written in these info folders durable: one sync of
// each folder's file system, far cheaper than one sync per small file, each of
// which waits for the disk to flush its cache. Throws FileError.
void syncTrashInfos(const std::set<std::string>& infoFolders);

// The line of an info file that names the absolute originalPath, with the
// line breaks around it.
std::string trashInfoPathLine(const std::string& originalPath);

// Whether the info file at infoPath holds one of these path lines; false when
// it cannot be read.
bool trashInfoHoldsAny(const std::string& infoPath, const std::set<std::string>& pathLines);

// Whether the info file at infoPath is one that a power cut caught before its
// contents reached the disk: missing, or a regular file without a Path line.
bool isUnwrittenTrashInfo(const std::string& infoPath);

// Writes the info file at infoPath anew with contents and syncs it and its
// folder, creating it when missing: for one that a power cut left without its
// Path. Throws FileError, also for anything but a regular file at infoPath.
void rewriteTrashInfo(const std::string& infoPath, const std::string& contents);

}  // namespace tandor
