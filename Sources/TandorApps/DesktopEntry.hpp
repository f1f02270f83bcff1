#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tandor {

// What a freedesktop desktop entry file says about the program it starts:
// the unlocalised keys of its "[Desktop Entry]" group, the first of each.
struct DesktopEntry {
    // The file as it was found.
    std::string path;
    // The file name without ".desktop".
    std::string id;
    // Name=, escapes undone; empty when missing.
    std::string name;
    // Icon=: an icon-theme name or an absolute path; absent when missing or
    // empty.
    std::optional<std::string> icon;
    // The program Exec= starts (see programOf); absent when there is none.
    std::optional<std::string> program;

    // The keys of one group of a desktop-entry-like file, by key as written
    // ("Name[it]" is a key of its own), values with their escapes undone.
    using Keys = std::map<std::string, std::string, std::less<>>;

    // Reads the entry at path; absent when the file is missing, unreadable,
    // larger than a megabyte or has no "[Desktop Entry]" group. The id is the
    // file name with a final ".desktop" removed.
    static std::optional<DesktopEntry> read(const std::string& path);

    // The first argument of an Exec= value whose general escapes (\s, \n, \t,
    // \r, \\) are already undone: unquoted, or between double quotes where "\"
    // escapes the next character; "%%" stands for "%". Absent when the value
    // is blank, a quote is never closed, or the first argument is a field
    // code such as "%U".
    static std::optional<std::string> programOf(std::string_view exec);

    // The keys of the first group named group ("Desktop Entry", "Thumbnailer
    // Entry") in the text of a desktop-entry-like file, the first of each key;
    // absent when the text has no such group.
    static std::optional<Keys> groupKeys(std::string_view text, std::string_view group);

    // The arguments of an Exec= value whose general escapes are already
    // undone, split at blanks; an argument between double quotes keeps its
    // blanks, and "\" escapes the next character in it. Field codes and "%%"
    // stay as written. Absent when a quote is never closed.
    static std::optional<std::vector<std::string>> argumentsOf(std::string_view exec);

    // The file a program named in an Exec= or TryExec= value runs, with links
    // resolved: as named when it is absolute, else from the first of the
    // program folders that holds it. A relative path names nothing.
    static std::optional<std::string> programFile(const std::string& program,
                                                  const std::vector<std::string>& programFolders);

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

}  // namespace tandor
