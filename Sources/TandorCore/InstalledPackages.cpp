/*
 * Reads dpkg status text line by line, passing each unindented line of a paragraph to a Paragraph
 * that records its Package name and whether its Status reads installed. A blank line, or the end
 * of the text, closes the paragraph and keeps the name only when both were seen. The names are
 * then sorted and deduplicated so that contains can binary-search them.
 */
#include "TandorCore/InstalledPackages.hpp"

#include <algorithm>
#include <optional>

#include "TandorCore/SmallFile.hpp"
#include "TandorCore/TextTrimming.hpp"

namespace tandor {
namespace {

constexpr std::string_view blanks = " \t\r";

// Field names of control files compare without regard to ASCII case.
bool sameFieldName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Splits text at runs of spaces, tabs and carriage returns: each pass trims leading blanks, then
// cuts at the next blank or the end, so "install  ok\tinstalled" gives three words and an
// all-blank text gives none.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    while (!(text = trimmingBytes(text, blanks)).empty()) {
        const auto end = std::min(text.find_first_of(blanks), text.size());
        found.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return found;
}

// "<want> <flag> <state>": the package's files are in place and dpkg found
// nothing wrong with it.
bool saysInstalled(std::string_view status) {
    const auto parts = words(status);
    // Extra blanks between words are accepted, but a fourth word or a flag other than "ok" leaves
    // the paragraph not installed.
    return parts.size() == 3 && parts[1] == "ok" && parts[2] == "installed";
}

bool isPackageName(std::string_view name) {
    return !name.empty() && name.find_first_of(blanks) == std::string_view::npos;
}

// What one paragraph has said so far.
struct Paragraph {
    // Empty until a Package field names it.
    std::string_view package;
    bool installed = false;

    void read(std::string_view line) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            return;
        }
        const auto field = trimmingBytes(line.substr(0, colon), blanks);
        const auto value = trimmingBytes(line.substr(colon + 1), blanks);
        // Only the first valid Package field names the paragraph, while each Status overwrites the
        // last, so the final Status decides.
        if (sameFieldName(field, "Package") && package.empty() && isPackageName(value)) {
            package = value;
        } else if (sameFieldName(field, "Status")) {
            installed = saysInstalled(value);
        }
    }
};

}  // namespace

InstalledPackages InstalledPackages::read(const std::string& path) {
    const auto text = smallFile(path, sizeLimit);
    return text ? parse(*text) : InstalledPackages();
}

InstalledPackages InstalledPackages::parse(std::string_view text) {
    InstalledPackages packages;
    Paragraph paragraph;
    const auto finish = [&packages, &paragraph] {
        if (!paragraph.package.empty() && paragraph.installed) {
            packages.names_.emplace_back(paragraph.package);
        }
        // Reset even when nothing was kept, so that no field carries over into the next paragraph.
        paragraph = Paragraph();
    };
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // The min stops a last line without a newline from stepping past the end.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (trimmingBytes(line, blanks).empty()) {
            finish();
        } else if (line.front() != ' ' && line.front() != '\t') {
            // Indented lines continue a field's value; no field read here spans lines.
            paragraph.read(line);
        }
    }
    // The last paragraph need not end with a blank line.
    finish();
    std::sort(packages.names_.begin(), packages.names_.end());
    // A name listed in two paragraphs is kept once, so names_ stays sorted and unique for
    // binary_search.
    packages.names_.erase(std::unique(packages.names_.begin(), packages.names_.end()),
                          packages.names_.end());
    return packages;
}

bool InstalledPackages::contains(std::string_view name) const {
    return std::binary_search(names_.begin(), names_.end(), name);
}

}  // namespace tandor
