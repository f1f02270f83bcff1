/*
 * Serves application icons to QML through two image providers. sourceFor turns an app into an icon
 * place, gives it a process-wide integer id and builds an image URL naming the asynchronous
 * provider for bundle and file icons or the theme provider for theme names. The asynchronous
 * provider reads files on its own pool of two threads, with the generic application icon drawn
 * once at construction as its fallback; the theme provider draws synchronously from the icon
 * theme. An id resolves only when sourceFor registered its place earlier in the same process.
 */
#include "Smart/AppIconProvider.hpp"

#include <QIcon>
#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Smart/AppIcon.hpp"
#include "Support/PooledImageResponse.hpp"

namespace tandor {
namespace {

// Where an application's icon lies: its bundle and the name its Info.plist
// gives the icon, an image file, or a name in the icon theme.
struct IconPlace {
    enum class Source { bundle, imageFile, themeName };

    Source source;
    std::string bundlePath;
    // The bundle's icon name, the image file's absolute path or the theme's
    // icon name.
    std::string icon;

    // The defaulted comparison orders places for the registry's map, so two apps with an equal
    // place share one id.
    friend auto operator<=>(const IconPlace&, const IconPlace&) = default;
};

IconPlace placeOf(const AppBundle& app) {
    // An app without an icon file gets "": a bundle then reads nothing, and a non-bundle becomes a
    // theme place with an empty name, which the theme provider replaces with the generic icon.
    auto icon = app.iconFile.value_or("");
    if (app.kind == AppBundle::Kind::bundle) {
        return {IconPlace::Source::bundle, app.path, std::move(icon)};
    }
    const auto source =
        icon.starts_with('/') ? IconPlace::Source::imageFile : IconPlace::Source::themeName;
    return {source, {}, std::move(icon)};
}

// The places the views asked about, numbered in the order they first came.
struct PlaceRegistry {
    std::mutex mutex;
    std::map<IconPlace, int> ids;
    std::vector<IconPlace> places;

    static PlaceRegistry& shared() {
        static PlaceRegistry registry;
        return registry;
    }

    int idFor(IconPlace place) {
        const std::lock_guard lock(mutex);
        // The next index is offered as the id; for a place already known the existing id is
        // returned and the new copy is dropped. For example, places A, B, A get 0, 1, 0.
        const auto [found, added] = ids.try_emplace(place, int(places.size()));
        if (added) {
            places.push_back(std::move(place));
        }
        return found->second;
    }

    std::optional<IconPlace> placeOf(const QString& id) {
        // The bounds check runs under the lock because other threads may append places; the place
        // is returned by value, so no reference into the vector outlives the lock.
        bool ok = false;
        const int number = id.toInt(&ok);
        const std::lock_guard lock(mutex);
        if (!ok || number < 0 || std::size_t(number) >= places.size()) {
            return std::nullopt;
        }
        return places[std::size_t(number)];
    }
};

// The bundle's own icon, else the theme's, else the transparent pixel.
class IconResponse : public PooledImageResponse {
  public:
    // The base class receives the generic theme icon and the transparent-pixel choice for when
    // draw yields nothing.
    IconResponse(std::optional<IconPlace> place, QSize box, QImage themeIcon)
        : PooledImageResponse(Missing::transparentPixel, std::move(themeIcon)),
          place_(std::move(place)),
          box_(box) {}

  private:
    // Runs once the pool starts the response; an unknown id or a theme place yields an empty
    // image, leaving the fallbacks to the base class.
    QImage draw() override {
        if (!place_) {
            return {};
        }
        switch (place_->source) {
            case IconPlace::Source::bundle:
                return AppIcon::read(place_->bundlePath, place_->icon, box_);
            case IconPlace::Source::imageFile:
                return AppIcon::readFile(place_->icon, box_);
            case IconPlace::Source::themeName:
                break;
        }
        return {};
    }

    std::optional<IconPlace> place_;
    QSize box_;
};

const QString applicationIconName = QStringLiteral("application-x-executable");

QImage drawnThemeIcon() {
    const QIcon icon = QIcon::fromTheme(applicationIconName);
    // Drawn once, at half the largest side, and copied into each response.
    return icon.isNull() ? QImage() : icon.pixmap(AppIconProvider::largestSide / 2).toImage();
}

int sideOf(int requested) {
    // No size given (0 or less) means the largest side, and a larger request is capped at it.
    return requested > 0 ? std::min(requested, AppIconProvider::largestSide)
                         : AppIconProvider::largestSide;
}

}  // namespace

AppIconProvider::AppIconProvider() : themeIcon_(drawnThemeIcon()) {
    // Two threads bound how many icon files are read at once.
    pool_.setMaxThreadCount(2);
}

AppIconProvider::~AppIconProvider() {
    // Waits for queued and running responses, so no pool thread still runs when the provider is
    // gone.
    pool_.waitForDone();
}

QString AppIconProvider::sourceFor(const AppBundle& app) {
    auto place = placeOf(app);
    // Only theme names go to the synchronous provider, which can draw from the icon theme
    // directly.
    const auto* provider =
        place.source == IconPlace::Source::themeName ? AppThemeIconProvider::name : name;
    const int id = PlaceRegistry::shared().idFor(std::move(place));
    return QStringLiteral("image://%1/%2").arg(QLatin1String(provider)).arg(id);
}

QQuickImageResponse* AppIconProvider::requestImageResponse(const QString& id,
                                                           const QSize& requestedSize) {
    // An unknown or malformed id gives no place, so the response falls back.
    auto* response = new IconResponse(
        PlaceRegistry::shared().placeOf(id),
        {sideOf(requestedSize.width()), sideOf(requestedSize.height())}, themeIcon_);
    pool_.start(response);
    return response;
}

AppThemeIconProvider::AppThemeIconProvider() : QQuickImageProvider(QQuickImageProvider::Pixmap) {
}

QPixmap AppThemeIconProvider::requestPixmap(const QString& id, QSize* size,
                                            const QSize& requestedSize) {
    const auto place = PlaceRegistry::shared().placeOf(id);
    QIcon icon;
    // Only a theme place with a name uses its own icon; every other place falls to the generic
    // application icon.
    if (place && place->source == IconPlace::Source::themeName && !place->icon.empty()) {
        icon = QIcon::fromTheme(QString::fromStdString(place->icon));
    }
    if (icon.isNull()) {
        icon = QIcon::fromTheme(applicationIconName);
    }
    QPixmap pixmap =
        icon.isNull()
            ? QPixmap()
            : icon.pixmap(QSize(sideOf(requestedSize.width()), sideOf(requestedSize.height())));
    // A 1×1 transparent pixmap, so the caller never receives a null one.
    if (pixmap.isNull()) {
        pixmap = QPixmap(1, 1);
        pixmap.fill(Qt::transparent);
    }
    // Reports the pixmap's actual size, which may differ from the request.
    if (size != nullptr) {
        *size = pixmap.size();
    }
    return pixmap;
}

}  // namespace tandor
