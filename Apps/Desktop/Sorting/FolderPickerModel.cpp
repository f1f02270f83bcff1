#include "Sorting/FolderPickerModel.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include "TandorCore/FolderListing.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/TildePath.hpp"

namespace tandor {
namespace {

Date modificationDate(const struct stat& info) {
    return Date(
        std::chrono::duration_cast<Date::duration>(std::chrono::seconds{info.st_mtim.tv_sec} +
                                                   std::chrono::nanoseconds{info.st_mtim.tv_nsec}));
}

// A path as the dialog shows it, the home as "~".
QString shownPath(const std::string& path) {
    return ui::displayPath(ui::tildePath(path, homeFolderPath()));
}

}  // namespace

FolderPickerModel::FolderPickerModel(QObject* parent) : QObject(parent) {
}

void FolderPickerModel::setChooser(DialogFolderChooser* chooser) {
    if (chooser_ == chooser) {
        return;
    }
    chooser_ = chooser;
    emit chooserChanged();
}

QString FolderPickerModel::folderText() const {
    return shownPath(folder_);
}

QString FolderPickerModel::chosenText() const {
    return shownPath(chosenPath());
}

bool FolderPickerModel::canGoUp() const {
    return !folder_.empty() && folder_ != "/";
}

void FolderPickerModel::setHighlighted(int row) {
    const int valid = row >= 0 && row < rows().rowCount() ? row : -1;
    if (highlighted_ == valid) {
        return;
    }
    highlighted_ = valid;
    emit highlightedChanged();
}

void FolderPickerModel::start() {
    std::string folder = chooser_ ? chooser_->startPath() : homeFolderPath();
    // A folder gone since it was chosen opens at what is left of its way.
    struct stat info {};
    while (folder != "/" && !folder.empty() &&
           (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
        folder = paths::deletingLastComponent(folder);
    }
    show(std::move(folder));
}

void FolderPickerModel::enter(int row) {
    if (row >= 0 && row < rows().rowCount()) {
        show(paths::join(folder_, rows().name(row)));
    }
}

void FolderPickerModel::goUp() {
    if (canGoUp()) {
        show(paths::deletingLastComponent(folder_));
    }
}

void FolderPickerModel::accept() {
    if (chooser_) {
        chooser_->acceptPath(chosenPath());
    }
}

void FolderPickerModel::cancel() {
    if (chooser_) {
        chooser_->cancel();
    }
}

std::string FolderPickerModel::chosenPath() const {
    return highlighted_ < 0 ? folder_ : paths::join(folder_, rows().name(highlighted_));
}

void FolderPickerModel::show(std::string folder) {
    std::vector<FolderPickerRows::Entry> entries;
    // A folder that cannot be read shows empty: it can still be chosen.
    for (const auto& name : folderNames(folder).value_or(std::vector<std::string>{})) {
        struct stat info {};
        // Hidden folders stay out, as in the desktop's own dialogs; a link to
        // a folder is a folder to choose.
        if (name.starts_with('.') || ::stat(paths::join(folder, name).c_str(), &info) != 0 ||
            !S_ISDIR(info.st_mode)) {
            continue;
        }
        entries.push_back({name, ui::displayPath(name), modificationDate(info)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderPickerRows::Entry& a, const FolderPickerRows::Entry& b) {
                  const int order = QString::compare(a.shownName, b.shownName, Qt::CaseInsensitive);
                  return order != 0 ? order < 0 : a.name < b.name;
              });
    // Only the list not shown changes; the one shown goes out of sight.
    rows_[1 - shown_].reset(std::move(entries));
    shown_ = 1 - shown_;
    folder_ = std::move(folder);
    highlighted_ = -1;
    emit folderChanged();
    emit highlightedChanged();
}

}  // namespace tandor
