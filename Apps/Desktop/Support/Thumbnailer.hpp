#pragma once

#include <QImage>
#include <QString>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tandor {

// A program installed to make thumbnails of some file types, as its
// ".thumbnailer" file describes it: the "[Thumbnailer Entry]" group with
// TryExec, Exec and MimeType, as for a desktop entry.
struct Thumbnailer {
    // The ".thumbnailer" file.
    std::string file;
    // The program Exec names, links resolved.
    std::string program;
    // Exec's arguments after the program, field codes as written.
    std::vector<std::string> arguments;
    // The MIME types of MimeType=, as written.
    std::vector<std::string> mimeTypes;

    // Reads the file; absent when it has no such group, or the program of
    // Exec= or TryExec= is not installed (a name without "/" is looked for in
    // the program folders).
    static std::optional<Thumbnailer> read(const std::string& file,
                                           const std::vector<std::string>& programFolders);

    // The arguments for one file: %i its path, %u its URI, %o the picture to
    // write, %s the side in pixels, %% a "%". A field fills its place in one
    // argument whatever it holds: no shell ever splits it.
    std::vector<std::string> argumentsFor(const std::string& input, const QString& uri,
                                          const std::string& output, int side) const;

    // Runs the program for the file at input and reads the picture it wrote
    // into a folder of its own that only this user can enter, removed
    // afterwards. Absent when the program fails, writes no picture, or is
    // still running after timeout (it is then killed, with what it started).
    // Blocks the calling thread.
    std::optional<QImage> make(const std::string& input, const QString& uri, int side,
                               std::chrono::milliseconds timeout) const;
};

}  // namespace tandor
