#include "CommitWindow/BenchHome.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "TrashBenchSupport.hpp"

namespace tandor::bench {

// The run's home: a fresh one, with the settings and caches in it too.
std::string makeHome() {
    const std::string home = makeTrashHome("tandor-commit-window-bench");
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    return home;
}

std::vector<ReviewPile::Entry> writeFiles(const std::string& home, int files) {
    std::vector<ReviewPile::Entry> entries;
    for (int i = 0; i < files; ++i) {
        const SmallFile file = writeSmallFile(home, i);
        entries.push_back({file.path, file.size, "bench"});
    }
    ::sync();
    return entries;
}

// Writes files of size bytes, name-0 … name-<count - 1>, into folder; a
// file from 64 kB on is allocated rather than written.
void writeFolder(const std::string& folder, const char* name, int count, std::int64_t size) {
    std::filesystem::create_directories(folder);
    const std::string small(static_cast<std::size_t>(std::min<std::int64_t>(size, 1 << 16)), 's');
    for (int i = 0; i < count; ++i) {
        const std::string path = folder + "/" + name + "-" + std::to_string(i);
        if (size < (1 << 16)) {
            std::ofstream(path, std::ios::binary) << small;
        } else {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || ::posix_fallocate(fd, 0, size) != 0) {
                throw std::runtime_error("cannot allocate " + path);
            }
            ::close(fd);
        }
    }
}

// A home of about files files, spread as a lived-in one: caches of many
// small files, code projects with their packages, mail, documents, pictures,
// music and downloads, nine hundred of the 71,000 of a megabyte or more.
void writeHome(const std::string& home, int files) {
    struct Part {
        const char* folder;
        const char* name;
        // Thousandths of the files, in folders of perFolder.
        int share;
        int perFolder;
        std::int64_t size;
    };
    constexpr Part parts[] = {
        {".cache/thumbnails/large", "thumb", 140, 500, 9'000},
        {".cache/browser/cache2/entries", "entry", 140, 250, 8'000},
        {"Projects/web/node_modules", "index.js", 317, 12, 2'500},
        {"Projects/tool/.git/objects", "object", 100, 40, 1'200},
        {".local/share/mail/INBOX/cur", "message", 140, 1'000, 6'000},
        {"Documents/Archive", "note.txt", 100, 60, 8'000},
        {"Pictures/2023", "IMG.jpg", 30, 100, 150'000},
        {"Pictures/2024", "DSC.jpg", 8, 100, 1'200'000},
        {"Music/Albums", "track.flac", 4, 12, 1'100'000},
        {"Downloads", "setup.bin", 1, 50, 4'000'000},
    };
    for (const Part& part : parts) {
        const int count = std::max(1, static_cast<int>(std::int64_t{files} * part.share / 1000));
        for (int folder = 0; folder * part.perFolder < count; ++folder) {
            writeFolder(home + "/" + part.folder + "/" + std::to_string(folder), part.name,
                        std::min(part.perFolder, count - folder * part.perFolder), part.size);
        }
    }
    ::sync();
}

// A fresh folder in /dev/shm, another disk than the home's in /var/tmp, for
// the child to find in awayVariable.
std::string makeAway() {
    std::string away = "/dev/shm/tandor-commit-window-bench-XXXXXX";
    if (::mkdtemp(away.data()) == nullptr) {
        throw std::runtime_error("cannot create a folder in /dev/shm");
    }
    ::setenv(awayVariable, away.c_str(), 1);
    return away;
}

}  // namespace tandor::bench
