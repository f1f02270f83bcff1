/*
 * Builds, once, the ordered table of built-in cleanup rules and hands it out by reference. Each
 * rule is built from its arguments in place: an id, a title, a storage category, an optional file
 * kind, a safety level, an explanation, an optional restore hint, a matcher naming where it looks,
 * and a size in bytes. makeTable appends five groups in a fixed order. The order matters because
 * earlier rules claim places before later ones, as the group comments explain.
 * virtualMachinePlaces is shared: the vm.machines row copies it into its HomePaths matcher.
 */
#include "TandorAnalyzers/BuiltInRules.hpp"

namespace tandor::BuiltInRules {
namespace {

using Rule = CleanupRule;
using enum SafetyLevel;

// Decimal units: 50 * megabytes is 50,000,000 bytes, and 1000 * megabytes is 10^9 bytes, the "1
// GB" that the files.large text speaks of. Products are computed in int64, so no size here
// overflows.
constexpr std::int64_t megabytes = 1'000'000;

// Shared by installers.installedApps and downloads.installers so that both installer rules give
// the same restore hint.
constexpr const char* reinstallInstaller = "Download the installer again from the vendor.";

// Rows 1 to 7: developer tools and build output.
void appendDeveloperRules(std::vector<Rule>& rules) {
    // Local aliases only shorten the rows below; every row in this group uses the developer
    // category.
    const auto developer = StorageCategory::developer;
    const auto tools = FileKind::developerTools;
    // Regenerable, since the explanation says Xcode rebuilds this output; the last argument, 50 *
    // megabytes, is the size given to every row of this group except simulator.devices.
    rules.emplace_back("xcode.derivedData", "Xcode build data", developer, tools, regenerable,
                       "Intermediate build output. Xcode rebuilds it on the next build.",
                       "Build the project again in Xcode.",
                       Rule::ChildrenOfHomeFolder{{"Library/Developer/Xcode/DerivedData"}},
                       50 * megabytes);
    rules.emplace_back(
        "xcode.deviceSupport", "Old device support files", developer, tools, regenerable,
        "Debug symbols copied from connected iPhones. Xcode copies them again when "
        "the device reconnects.",
        "Connect the device to Xcode again.",
        Rule::ChildrenOfHomeFolder{{"Library/Developer/Xcode/iOS DeviceSupport"}}, 50 * megabytes);
    // Unlike its neighbours, this row uses HomeFolder rather than ChildrenOfHomeFolder, and it has
    // no restore hint (std::nullopt).
    rules.emplace_back("simulator.caches", "Simulator caches", developer, tools, regenerable,
                       "Shared caches of the iOS Simulator. They are rebuilt on the next launch.",
                       std::nullopt, Rule::HomeFolder{{"Library/Developer/CoreSimulator/Caches"}},
                       50 * megabytes);
    // Marked needsReview with a 200 MB size, not regenerable, because the explanation says the
    // data inside a device is lost when it is removed.
    rules.emplace_back("simulator.devices", "Simulator devices", developer, tools, needsReview,
                       "Each simulated device keeps its own apps, data and downloaded assets (for "
                       "example Siri voices).",
                       "Xcode can create the device again, but data inside it is lost.",
                       Rule::ChildrenOfHomeFolder{{"Library/Developer/CoreSimulator/Devices"}},
                       200 * megabytes);
    rules.emplace_back("xcode.archives", "Xcode archives", developer, tools, needsReview,
                       "Archived app builds. Keep the ones you may need to read crash reports of "
                       "shipped versions.",
                       std::nullopt,
                       Rule::ChildrenOfHomeFolder{{"Library/Developer/Xcode/Archives"}},
                       50 * megabytes);
    // The 90 passed to the matcher is the "3 months" of the explanation; change both together.
    rules.emplace_back("dev.dormantProjects", "Build folders of dormant projects", developer,
                       FileKind::buildFolders, regenerable,
                       "Dependencies and build output of projects not changed for 3 months. The "
                       "project's tools recreate them.",
                       "Run the project's install or build command (cmake --build, npm install, "
                       "cargo build, ./gradlew build).",
                       Rule::DormantProjectBuildFolders{90}, 50 * megabytes);
    // The second matcher value, package.json, is the file that the restore text relies on to
    // reinstall the packages.
    rules.emplace_back("dev.nodeModules", "node_modules folders", developer, FileKind::buildFolders,
                       regenerable,
                       "Installed JavaScript packages. Your package manager installs them again "
                       "from package.json.",
                       "Run npm install, yarn or pnpm install in the project.",
                       Rule::FolderNamed{"node_modules", "package.json"}, 50 * megabytes);
}

// Rows 8 to 15: caches of tools, the app caches after them, and AI models.
// The tool caches inside the app cache folders come before "cache.user" so
// that they keep their own titles; the Hugging Face cache, named after it,
// keeps its title because "cache.user" leaves alone a folder that a later
// rule names.
void appendCacheAndModelRules(std::vector<Rule>& rules) {
    // Tool caches first; "cache.user" and the AI model rules follow in the order the comment above
    // requires.
    const auto caches = StorageCategory::caches;
    const auto appCaches = FileKind::appCaches;
    rules.emplace_back("cache.npm", "npm cache", caches, appCaches, regenerable,
                       "Downloaded package tarballs. npm downloads them again when needed.",
                       std::nullopt, Rule::HomeFolder{{".npm/_cacache"}}, 50 * megabytes);
    // Two places for each tool that has them: a macOS Library path and an XDG one. The $XDG_…
    // tokens are resolved through the analysis context's home places.
    rules.emplace_back(
        "cache.yarn", "Yarn cache", caches, appCaches, regenerable,
        "Downloaded package archives. Yarn downloads them again when needed.", std::nullopt,
        Rule::HomeFolder{{"Library/Caches/Yarn", "$XDG_CACHE_HOME/yarn"}}, 50 * megabytes);
    rules.emplace_back(
        "cache.gradle", "Gradle cache", caches, appCaches, regenerable,
        "Downloaded dependencies and build cache. Gradle restores them on the next build.",
        std::nullopt, Rule::HomeFolder{{".gradle/caches"}}, 50 * megabytes);
    rules.emplace_back(
        "cache.pip", "pip cache", caches, appCaches, regenerable,
        "Downloaded Python wheels. pip downloads them again when needed.", std::nullopt,
        Rule::HomeFolder{{"Library/Caches/pip", "$XDG_CACHE_HOME/pip"}}, 50 * megabytes);
    // In these paths "*" stands for any run of characters within one name, so one pattern covers
    // every app or package folder at that level.
    rules.emplace_back(
        "cache.user", "App caches", caches, appCaches, regenerable,
        "Apps store temporary data here and recreate it when missing. Quit the app "
        "before cleaning its cache.",
        std::nullopt,
        Rule::ChildrenOfHomeFolder{{"Library/Caches", "$XDG_CACHE_HOME", ".var/app/*/cache",
                                    "snap/*/common/.cache", ".nvm/.cache"}},
        50 * megabytes);

    // AI model rules are existsElsewhere rather than regenerable: the weights are downloaded
    // again, not rebuilt locally.
    const auto models = StorageCategory::aiModels;
    const auto modelKind = FileKind::aiModels;
    // Only this model rule has a restore hint; "<model>" is text shown to the user, not a token
    // that gets resolved.
    rules.emplace_back("ai.ollama", "Ollama models", models, modelKind, existsElsewhere,
                       "Downloaded model weights. They can be pulled again from the internet.",
                       "ollama pull <model>", Rule::HomeFolder{{".ollama/models"}}, 50 * megabytes);
    rules.emplace_back("ai.lmstudio", "LM Studio models", models, modelKind, existsElsewhere,
                       "Downloaded model weights. LM Studio can download them again.", std::nullopt,
                       Rule::ChildrenOfHomeFolder{{".lmstudio/models"}}, 50 * megabytes);
    // Its $XDG_CACHE_HOME/huggingface path lies inside a folder that cache.user covers, which is
    // why its place in the table after cache.user matters.
    rules.emplace_back(
        "ai.huggingface", "Hugging Face cache", models, modelKind, existsElsewhere,
        "Models and datasets downloaded by Python tools. They download again on next use.",
        std::nullopt, Rule::HomeFolder{{".cache/huggingface", "$XDG_CACHE_HOME/huggingface"}},
        50 * megabytes);
}

// Rows 16 to 18: downloads.
void appendDownloadRules(std::vector<Rule>& rules) {
    // Download rules use a 10 MB size, lower than the 50 MB most other groups use.
    const auto downloads = StorageCategory::downloads;
    // Listed before downloads.installers, which matches installer files in $DOWNLOAD by extension
    // and age alone, without asking whether the app is installed.
    rules.emplace_back("installers.installedApps", "Installers of apps you already have", downloads,
                       FileKind::installers, existsElsewhere,
                       "The app is already installed, so its installer is no longer needed.",
                       reinstallInstaller,
                       Rule::InstallersOfInstalledApps{{"$DOWNLOAD", "$DESKTOP"}}, 10 * megabytes);
    // Looks in Downloads, Desktop and Documents for an archive with a same-named folder next to
    // it.
    rules.emplace_back("archives.extracted", "Archives already extracted", downloads,
                       FileKind::archives, existsElsewhere,
                       "A folder with the same name sits next to the archive, so its content is "
                       "already on disk.",
                       "Compress the folder again, or download the archive again.",
                       Rule::ExtractedArchives{{"$DOWNLOAD", "$DESKTOP", "$DOCUMENTS"}},
                       10 * megabytes);
    // The 30 is the "month" of the explanation. Only files whose extension is one of the seven
    // listed are matched, and only in $DOWNLOAD.
    rules.emplace_back(
        "downloads.installers", "Old installers in Downloads", downloads, FileKind::installers,
        existsElsewhere,
        "Installer files not touched for a month. Once installed, the app no longer needs them.",
        reinstallInstaller,
        Rule::FilesWithExtensions{
            {"dmg", "pkg", "mpkg", "xip", "iso", "deb", "rpm"}, {"$DOWNLOAD"}, 30},
        10 * megabytes);
}

// Rows 19 to 22: chat applications.
void appendMessagingRules(std::vector<Rule>& rules) {
    const auto messaging = StorageCategory::messaging;
    const auto kind = FileKind::messaging;
    rules.emplace_back("messaging.appCaches", "Slack, Discord and Teams caches", messaging, kind,
                       regenerable,
                       "Cached images and web data of chat apps. They download again from the "
                       "server. Quit the app first.",
                       std::nullopt,
                       Rule::HomePaths{{
                           "Library/Application Support/Slack/Cache",
                           "Library/Application Support/Slack/Code Cache",
                           "Library/Application Support/Slack/Service Worker/CacheStorage",
                           "Library/Application Support/discord/Cache",
                           "Library/Application Support/discord/Code Cache",
                           "Library/Application Support/Microsoft/Teams/Cache",
                           "Library/Containers/com.microsoft.teams2/Data/Library/Caches",
                           "$XDG_CONFIG_HOME/Slack/Cache",
                           "$XDG_CONFIG_HOME/Slack/Code Cache",
                           "$XDG_CONFIG_HOME/Slack/Service Worker/CacheStorage",
                           "$XDG_CONFIG_HOME/discord/Cache",
                           "$XDG_CONFIG_HOME/discord/Code Cache",
                           "$XDG_CONFIG_HOME/Microsoft/Microsoft Teams/Cache",
                           ".var/app/com.slack.Slack/config/Slack/Cache",
                           ".var/app/com.slack.Slack/config/Slack/Code Cache",
                           ".var/app/com.slack.Slack/config/Slack/Service Worker/CacheStorage",
                           ".var/app/com.discordapp.Discord/config/discord/Cache",
                           ".var/app/com.discordapp.Discord/config/discord/Code Cache",
                           ".var/app/com.microsoft.Teams/config/Microsoft/Microsoft Teams/Cache",
                           "snap/slack/*/.config/Slack/Cache",
                           "snap/slack/*/.config/Slack/Code Cache",
                           "snap/slack/*/.config/Slack/Service Worker/CacheStorage",
                           "snap/discord/*/.config/discord/Cache",
                           "snap/discord/*/.config/discord/Code Cache",
                       }},
                       50 * megabytes);
    // The wildcards in "*.ru.keepcoder.Telegram" and "account-*" let one pattern cover every
    // container prefix and every signed-in account.
    rules.emplace_back(
        "messaging.telegramMedia", "Telegram downloaded media", messaging, kind, existsElsewhere,
        "Photos and videos Telegram saved on this computer. They stay in Telegram's cloud and "
        "download again when you open the chat.",
        std::nullopt,
        Rule::HomePaths{{
            "Library/Group Containers/*.ru.keepcoder.Telegram/stable/account-*/postbox/media",
            "Library/Group Containers/*.ru.keepcoder.Telegram/appstore/account-*/postbox/media",
            "$XDG_DATA_HOME/TelegramDesktop/tdata/user_data",
            ".var/app/org.telegram.desktop/data/TelegramDesktop/tdata/user_data",
            "snap/telegram-desktop/*/.local/share/TelegramDesktop/tdata/user_data",
        }},
        50 * megabytes);
    rules.emplace_back(
        "messaging.whatsappMedia", "WhatsApp media", messaging, kind, needsReview,
        "Photos, videos and documents received in WhatsApp, one item per chat. Keep what is not "
        "saved anywhere else.",
        std::nullopt,
        Rule::HomePaths{{"Library/Group Containers/group.net.whatsapp.WhatsApp.shared/Message/"
                         "Media/*"}},
        100 * megabytes);
    // One folder for all attachments, with the highest size in this group (200 MB), because the
    // explanation says it may be the only copy.
    rules.emplace_back(
        "messaging.messagesAttachments", "Messages attachments", messaging, kind, needsReview,
        "Photos and files received in Messages. With Messages in iCloud they stay "
        "in iCloud; otherwise this is the only copy on the Mac.",
        std::nullopt, Rule::HomePaths{{"Library/Messages/Attachments"}}, 200 * megabytes);
}

// Rows 23 to 28: backups, virtual machines, games, media and large files.
// "files.large" comes last so that no file inside a place claimed above is
// proposed a second time.
void appendRemainingRules(std::vector<Rule>& rules) {
    // ChildrenOfHomeFolder matches the Backup folder's contents, which the explanation describes
    // as one backup per device.
    rules.emplace_back(
        "backups.iosDevices", "iPhone and iPad backups", StorageCategory::backups,
        FileKind::deviceBackups, needsReview,
        "Local backups made by Finder, one per device. Keep the latest one of a "
        "device you still use, unless it is backed up to iCloud.",
        std::nullopt, Rule::ChildrenOfHomeFolder{{"Library/Application Support/MobileSync/Backup"}},
        100 * megabytes);
    const auto machines = StorageCategory::virtualMachines;
    const auto machineKind = FileKind::virtualMachines;
    // The Docker disk is one file at either of two layouts, and the size of 1000 * megabytes keeps
    // small images out. The explanation steers Docker users to "docker system prune" instead.
    rules.emplace_back(
        "vm.docker", "Docker disk image", machines, machineKind, needsReview,
        "Docker keeps every image, container and volume in this one file. Prefer \"docker system "
        "prune\" if you use Docker; remove the file only if you do not.",
        "Docker creates an empty disk on its next start; pull the images again.",
        Rule::HomePaths{{"Library/Containers/com.docker.docker/Data/vms/0/data/Docker.raw",
                         ".docker/desktop/vms/0/data/Docker.raw"}},
        1000 * megabytes);
    // The rule copies the shared list from virtualMachinePlaces, which also names the places
    // elsewhere.
    rules.emplace_back("vm.machines", "Virtual machines", machines, machineKind, needsReview,
                       "Each virtual machine is a whole computer, with its own files inside. Keep "
                       "the ones you still start.",
                       std::nullopt, Rule::HomePaths{virtualMachinePlaces()}, 1000 * megabytes);
    rules.emplace_back("games.steam", "Steam games", StorageCategory::games, FileKind::games,
                       existsElsewhere,
                       "Installed Steam games, one item per game. Steam can download them again; "
                       "saves are usually in Steam Cloud.",
                       "Install the game again from your Steam library.",
                       Rule::HomePaths{{
                           "Library/Application Support/Steam/steamapps/common/*",
                           "$XDG_DATA_HOME/Steam/steamapps/common/*",
                           ".steam/debian-installation/steamapps/common/*",
                           ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/*",
                           "snap/steam/common/.local/share/Steam/steamapps/common/*",
                       }},
                       500 * megabytes);
    // FilesOfKind selects by kind, not by extension, in five folders, and only for files older
    // than 30 days (the "month" of the explanation). "$VIDEOS/Screencasts" is listed besides
    // "$VIDEOS".
    rules.emplace_back(
        "media.oldScreenRecordings", "Old screen recordings", StorageCategory::media,
        FileKind::screenRecordings, needsReview,
        "Screen recordings not touched for a month. Most are made to share once.", std::nullopt,
        Rule::FilesOfKind{FileKind::screenRecordings,
                          {"$DESKTOP", "$VIDEOS", "$VIDEOS/Screencasts", "$DOWNLOAD", "$DOCUMENTS"},
                          30},
        50 * megabytes);
    // Has no file kind (std::nullopt), so any file over 10^9 bytes matches. It is the last row, so
    // places claimed by the rows above win.
    rules.emplace_back("files.large", "Large files", StorageCategory::largeFiles, std::nullopt,
                       needsReview,
                       "Single files over 1 GB. Tandor cannot tell whether you still need them.",
                       std::nullopt, Rule::FilesLargerThan{1000 * megabytes}, 1000 * megabytes);
}

// The call order fixes the row order; rows 1–7, 8–15, 16–18, 19–22 and 23–28 follow one another as
// the group comments number them.
std::vector<Rule> makeTable() {
    std::vector<Rule> rules;
    // 28 is the sum of the groups: 7 + 8 + 3 + 4 + 6. A further row only costs one reallocation.
    rules.reserve(28);
    appendDeveloperRules(rules);
    appendCacheAndModelRules(rules);
    appendDownloadRules(rules);
    appendMessagingRules(rules);
    appendRemainingRules(rules);
    return rules;
}

}  // namespace

// A function-local static, built on its first call, whose reference stays valid for the rest of
// the program. Each entry is home-relative or starts with an $XDG_ token, and "*" matches within
// one name. makeTable reaches it through vm.machines, so it is initialised before the table.
const std::vector<std::string>& virtualMachinePlaces() {
    static const std::vector<std::string> places{
        "Parallels/*.pvm",
        "Library/Containers/com.utmapp.UTM/Data/Documents/*.utm",
        "Virtual Machines.localized/*.vmwarevm",
        "VirtualBox VMs/*",
        "vmware/*",
        "$XDG_DATA_HOME/gnome-boxes/images/*",
        ".var/app/org.gnome.Boxes/data/gnome-boxes/images/*",
        "$XDG_DATA_HOME/libvirt/images/*",
    };
    return places;
}

// The table is built on the first call. Under C++11 and later, concurrent first calls wait for
// that single initialisation, and the returned reference stays valid until the program exits.
const std::vector<CleanupRule>& all() {
    static const std::vector<CleanupRule> table = makeTable();
    return table;
}

}  // namespace tandor::BuiltInRules
