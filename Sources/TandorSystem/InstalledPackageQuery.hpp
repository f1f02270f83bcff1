#pragma once

#include <string>
#include <string_view>

#include "TandorCore/InstalledPackages.hpp"
#include "TandorSystem/CommandRunner.hpp"

namespace tandor {

// Asks dpkg-query which Debian packages are installed: how dpkg keeps its
// database is its own business, so its files are never read directly.
class InstalledPackageQuery {
  public:
    static constexpr std::string_view standardExecutable = "/usr/bin/dpkg-query";

    // executable stands in for dpkg-query in tests.
    explicit InstalledPackageQuery(std::string executable = std::string(standardExecutable),
                                   CommandRunner runner = CommandRunner());

    // The installed packages; none when the query cannot run, fails or runs
    // out of time. Blocks its thread until then.
    InstalledPackages run() const;

  private:
    std::string executable_;
    CommandRunner runner_;
};

}  // namespace tandor
