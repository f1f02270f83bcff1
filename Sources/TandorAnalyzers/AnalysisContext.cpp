#include "TandorAnalyzers/AnalysisContext.hpp"

#include <array>

namespace tandor {
namespace {

// Tandor's cache, which it fills again as soon as it runs, and where Node
// version managers and npm's global prefixes keep installed tools: their
// node_modules look like a project's, but a tool's npm cannot reinstall itself.
constexpr std::array<std::string_view, 7> keptPlacePaths{
    "$XDG_CACHE_HOME/Tandor", ".nvm/versions/node/*/lib", ".local/lib", ".npm-global", ".volta",
    "$XDG_DATA_HOME/pnpm",    "$XDG_DATA_HOME/fnm",
};

std::vector<std::string> resolvedKeptPlaces(const HomePlaces& places) {
    std::vector<std::string> resolved;
    for (const auto placePath : keptPlacePaths) {
        for (auto& path : places.resolve(placePath)) {
            resolved.push_back(std::move(path));
        }
    }
    return resolved;
}

}  // namespace

AnalysisContext::AnalysisContext(HomePlaces places, Date now,
                                 std::vector<std::string> installedApps,
                                 InstalledPackages installedPackages)
    : places(std::move(places)),
      home(this->places.home()),
      trashFolder(this->places.trashFolder()),
      keptPlaces(resolvedKeptPlaces(this->places)),
      now(now),
      installedApps(std::move(installedApps)),
      installedPackages(std::move(installedPackages)) {
}

AnalysisContext::AnalysisContext(std::string_view home, Date now,
                                 std::vector<std::string> installedApps,
                                 InstalledPackages installedPackages)
    : AnalysisContext(HomePlaces::read(home), now, std::move(installedApps),
                      std::move(installedPackages)) {
}

}  // namespace tandor
