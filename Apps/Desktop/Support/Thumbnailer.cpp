/*
 * Turns a thumbnailer file into a Thumbnailer and runs it for one file. read() resolves the
 * program and keeps Exec's remaining words with their field codes. argumentsFor() fills those
 * codes for one input. make() ties argumentsFor, CommandRunner and readPictureFile together around
 * a private temporary folder that is removed when make returns, whatever the outcome.
 */
#include "Support/Thumbnailer.hpp"

#include <cstdlib>
#include <filesystem>
#include <map>

#include "Support/PictureFile.hpp"
#include "TandorApps/DesktopEntry.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SmallFile.hpp"
#include "TandorSystem/CommandRunner.hpp"

namespace tandor {
namespace {

// A thumbnailer file is a few lines.
constexpr std::size_t maximumFileSize = 64 * 1024;

// A thumbnailer that ignores the size asked for still gives no more than this.
constexpr int maximumPictureSide = 4096;

// Splits a semicolon list and skips empty items: "a;;b;" gives "a" and "b", and "a" with no
// semicolon gives "a".
std::vector<std::string> listed(std::string_view list) {
    std::vector<std::string> items;
    while (!list.empty()) {
        const auto semicolon = list.find(';');
        if (semicolon != 0) {
            items.emplace_back(list.substr(0, semicolon));
        }
        list =
            semicolon == std::string_view::npos ? std::string_view() : list.substr(semicolon + 1);
    }
    return items;
}

// A folder made by mkdtemp (mode 0700) for one run, removed with what is in it.
class PrivateFolder {
  public:
    PrivateFolder() {
        // TMPDIR is used only when it is an absolute path; otherwise the folder goes under /tmp.
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern =
            paths::join(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp",
                        "tandor-thumbnail-XXXXXX");
        // mkdtemp writes the random part over the XXXXXX in place and creates the folder. On
        // failure path_ stays empty, which make() checks before running anything.
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = std::move(pattern);
        }
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            // Removal errors are ignored, since a destructor has no way to report them.
            std::filesystem::remove_all(path_, ignored);
        }
    }

    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace

std::optional<Thumbnailer> Thumbnailer::read(const std::string& file,
                                             const std::vector<std::string>& programFolders) {
    const auto text = smallFile(file, maximumFileSize);
    // A missing or oversized file and a file without the group all end here as absent.
    const auto keys = text ? DesktopEntry::groupKeys(*text, "Thumbnailer Entry") : std::nullopt;
    if (!keys) {
        return std::nullopt;
    }
    const auto exec = keys->find("Exec");
    // words is the whole Exec command line including its program; the program is resolved
    // separately into an existing file.
    auto words = exec != keys->end() ? DesktopEntry::argumentsOf(exec->second) : std::nullopt;
    const auto program = exec != keys->end() ? DesktopEntry::programOf(exec->second) : std::nullopt;
    const auto programFile =
        program ? DesktopEntry::programFile(*program, programFolders) : std::nullopt;
    if (!words || !programFile) {
        return std::nullopt;
    }
    // A TryExec whose program is not found rejects the whole entry, even when Exec's program
    // resolves.
    if (const auto tryExec = keys->find("TryExec");
        tryExec != keys->end() && !DesktopEntry::programFile(tryExec->second, programFolders)) {
        return std::nullopt;
    }
    const auto types = keys->find("MimeType");
    // The first word is Exec's program, already kept as programFile, so only its arguments remain.
    words->erase(words->begin());
    return Thumbnailer{file, *programFile, std::move(*words),
                       types != keys->end() ? listed(types->second) : std::vector<std::string>{}};
}

std::vector<std::string> Thumbnailer::argumentsFor(const std::string& input, const QString& uri,
                                                   const std::string& output, int side) const {
    const std::map<char, std::string> fields{{'i', input},
                                             {'u', uri.toStdString()},
                                             {'o', output},
                                             {'s', std::to_string(side)},
                                             {'%', "%"}};
    std::vector<std::string> expanded;
    for (const auto& argument : arguments) {
        // An unknown field code stands for nothing, and alone for no argument.
        if (argument.size() == 2 && argument[0] == '%' && !fields.contains(argument[1])) {
            continue;
        }
        std::string text;
        for (std::size_t index = 0; index < argument.size(); ++index) {
            // A "%" at the end is kept as written: "50%" stays "50%".
            if (argument[index] != '%' || index + 1 == argument.size()) {
                text += argument[index];
                continue;
            }
            // The index skips the code letter. A known code is replaced, so "-s%s" with side 256
            // becomes "-s256". An unknown code inside a longer argument drops both characters, so
            // "-%q" becomes "-".
            if (const auto field = fields.find(argument[++index]); field != fields.end()) {
                text += field->second;
            }
        }
        expanded.push_back(std::move(text));
    }
    return expanded;
}

std::optional<QImage> Thumbnailer::make(const std::string& input, const QString& uri, int side,
                                        std::chrono::milliseconds timeout) const {
    // The folder lives until make returns, so the picture is read before the folder and its
    // contents are removed.
    const PrivateFolder folder;
    if (folder.path().empty()) {
        return std::nullopt;
    }
    const std::string output = paths::join(folder.path(), "thumbnail.png");
    const auto ran = CommandRunner(timeout).run(program, argumentsFor(input, uri, output, side));
    // A non-zero exit counts as failure even when a picture was written.
    if (!ran || ran->exitStatus != 0) {
        return std::nullopt;
    }
    // The cap on sides guards against a program that ignores the size it was given.
    return readPictureFile(output, maximumPictureSide);
}

}  // namespace tandor
