/*
 * Holds the single set of project marker names. As a function-local static, it is built once on
 * first call, with thread-safe initialisation, and returned by reference.
 */
#include "TandorScanner/ScanOptions.hpp"

namespace tandor {

const std::unordered_set<std::string>& ScanOptions::projectMarkers() {
    static const std::unordered_set<std::string> markers = {
        "package.json",
        "Package.swift",
        "Cargo.toml",
        "Podfile",
        "pyproject.toml",
        "requirements.txt",
        "setup.py",
        "build.gradle",
        "build.gradle.kts",
        "settings.gradle",
        "settings.gradle.kts",
        "pom.xml",
        "go.mod",
        "Gemfile",
        "composer.json",
        "CMakeLists.txt",
        "CMakeCache.txt",
    };
    return markers;
}

}  // namespace tandor
