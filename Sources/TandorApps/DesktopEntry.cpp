/*
 * Parses freedesktop desktop entry files. groupKeys scans the text line by line for one group and
 * collects its keys, and read turns the "[Desktop Entry]" group into a DesktopEntry. programOf,
 * built on argumentsOf, picks the program out of Exec=. programFile resolves that program to a
 * real file, through an absolute path or the given program folders. Values are unescaped once in
 * groupKeys, so programOf and argumentsOf work on text that is already unescaped.
 */
#include "TandorApps/DesktopEntry.hpp"

#include "TandorCore/Paths.hpp"
#include "TandorCore/SmallFile.hpp"
#include "TandorCore/TextTrimming.hpp"

namespace tandor {
namespace {

// Desktop entries are a few kilobytes; anything this large is not one.
constexpr std::size_t maximumEntrySize = 1024 * 1024;

constexpr std::string_view blanks = " \t";

// Maps the letter after a backslash to its character; any other letter makes no escape.
std::optional<char> escapedCharacter(char code) {
    switch (code) {
        case 's':
            return ' ';
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        case '\\':
            return '\\';
        default:
            return std::nullopt;
    }
}

// A value with the escapes every string value may hold undone; any other
// backslash stays as it is.
std::string unescaped(std::string_view value) {
    std::string text;
    for (std::size_t index = 0; index < value.size(); ++index) {
        const auto escaped = value[index] == '\\' && index + 1 < value.size()
                                 ? escapedCharacter(value[index + 1])
                                 : std::nullopt;
        text += escaped.value_or(value[index]);
        if (escaped) {
            ++index;
        }
    }
    return text;
}

// Exactly two characters, "%" and then anything but "%"; "%%" is an escaped percent, not a field
// code.
bool isFieldCode(std::string_view argument) {
    return argument.size() == 2 && argument[0] == '%' && argument[1] != '%';
}

// The argument with "%%" read as "%"; absent when it is empty.
std::optional<std::string> programIn(std::string_view argument) {
    std::string text;
    for (std::size_t index = 0; index < argument.size(); ++index) {
        text += argument[index];
        if (argument.substr(index, 2) == "%%") {
            ++index;
        }
    }
    return text.empty() ? std::nullopt : std::optional(std::move(text));
}

}  // namespace

// The name is taken whatever it holds, while an empty Icon= counts as missing. An Exec= that
// yields no program leaves program absent without failing the read.
std::optional<DesktopEntry> DesktopEntry::read(const std::string& path) {
    const auto contents = smallFile(path, maximumEntrySize);
    const auto keys = contents ? groupKeys(*contents, "Desktop Entry") : std::nullopt;
    if (!keys) {
        return std::nullopt;
    }
    auto id = paths::lastComponent(path);
    if (id.ends_with(".desktop")) {
        id.resize(id.size() - std::string_view(".desktop").size());
    }
    DesktopEntry entry{path, std::move(id), {}, std::nullopt, std::nullopt};
    if (const auto name = keys->find("Name"); name != keys->end()) {
        entry.name = name->second;
    }
    if (const auto icon = keys->find("Icon"); icon != keys->end() && !icon->second.empty()) {
        entry.icon = icon->second;
    }
    if (const auto exec = keys->find("Exec"); exec != keys->end()) {
        entry.program = programOf(exec->second);
    }
    return entry;
}

std::optional<std::string> DesktopEntry::programOf(std::string_view exec) {
    const auto arguments = argumentsOf(exec);
    if (!arguments || arguments->empty() || isFieldCode(arguments->front())) {
        return std::nullopt;
    }
    return programIn(arguments->front());
}

// Every line starting with "[" closes the current group. Only the first header exactly matching
// group opens one, because keys is already set when a later duplicate appears. Lines outside the
// group, comments and lines without "=" are skipped, and a trailing "\r" is dropped so CRLF files
// read the same.
std::optional<DesktopEntry::Keys> DesktopEntry::groupKeys(std::string_view text,
                                                          std::string_view group) {
    std::optional<Keys> keys;
    bool inGroup = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.starts_with('[')) {
            inGroup = line.size() == group.size() + 2 && line.substr(1, group.size()) == group &&
                      line.back() == ']' && !keys;
            if (inGroup) {
                keys.emplace();
            }
            continue;
        }
        const auto equals = line.find('=');
        if (!inGroup || line.starts_with('#') || equals == std::string_view::npos) {
            continue;
        }
        // Blanks are trimmed before unescaping, so a value ending in "\s" keeps that space.
        // try_emplace keeps the first of a repeated key.
        keys->try_emplace(std::string(trimmingBytes(line.substr(0, equals), blanks)),
                          unescaped(trimmingBytes(line.substr(equals + 1), blanks)));
    }
    return keys;
}

// An unquoted argument runs to the next blank, quotes inside it included. A quoted one ends at the
// next unescaped quote. Example: "/opt/My App/run" %U gives /opt/My App/run and %U.
std::optional<std::vector<std::string>> DesktopEntry::argumentsOf(std::string_view exec) {
    std::vector<std::string> arguments;
    for (auto start = exec.find_first_not_of(blanks); start != std::string_view::npos;
         start = exec.find_first_not_of(blanks, start)) {
        if (exec[start] != '"') {
            const auto end = exec.find_first_of(blanks, start);
            arguments.emplace_back(exec.substr(start, end - start));
            start = end;
            continue;
        }
        std::string argument;
        auto index = start + 1;
        for (; index < exec.size() && exec[index] != '"'; ++index) {
            if (exec[index] == '\\' && index + 1 < exec.size()) {
                ++index;
            }
            argument += exec[index];
        }
        // Reaching the end without a closing quote makes the whole value absent, not just the last
        // argument.
        if (index >= exec.size()) {
            return std::nullopt;
        }
        arguments.push_back(std::move(argument));
        start = index + 1;
    }
    return arguments;
}

// Folders that are not absolute are skipped. Each candidate goes through realPath, and the first
// folder for which it gives a result wins.
std::optional<std::string> DesktopEntry::programFile(
    const std::string& program, const std::vector<std::string>& programFolders) {
    if (program.starts_with('/')) {
        return paths::realPath(program);
    }
    if (program.find('/') != std::string::npos) {
        return std::nullopt;
    }
    for (const auto& folder : programFolders) {
        if (folder.starts_with('/')) {
            if (auto file = paths::realPath(paths::join(folder, program))) {
                return file;
            }
        }
    }
    return std::nullopt;
}

}  // namespace tandor
