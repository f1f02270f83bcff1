/*
 * Runs the package query executable through CommandRunner and parses what it prints into
 * InstalledPackages.
 */
#include "TandorSystem/InstalledPackageQuery.hpp"

#include <utility>

namespace tandor {

InstalledPackageQuery::InstalledPackageQuery(std::string executable, CommandRunner runner)
    : executable_(std::move(executable)), runner_(runner) {
}

InstalledPackages InstalledPackageQuery::run() const {
    // One paragraph per package, as in dpkg's status file.
    const auto output = runner_.run(
        executable_, {"--show", "--showformat=Package: ${Package}\\nStatus: ${Status}\\n\\n"});
    // A failed start, a timeout, a signal or a non-zero exit all give an empty result, never a
    // partial parse.
    if (!output || output->exitStatus != 0) {
        return {};
    }
    return InstalledPackages::parse(output->standardOutput);
}

}  // namespace tandor
