/*
 * Builds the window icon from the theme's icon for the app id, or the built-in balloon, drawing it
 * centred on transparent square pixmaps at six sizes.
 */
#include "Shell/WindowIcon.hpp"

#include <QPainter>
#include <QPixmap>
#include <array>

namespace tandor {

QIcon windowIcon() {
    const QIcon source = QIcon::fromTheme(
        QStringLiteral(TANDOR_APP_ID),
        QIcon(QStringLiteral(":/qt-project.org/imports/Tandor/Shared/Balloon.svg")));
    QIcon icon;
    for (const int side : std::array{16, 24, 32, 48, 64, 128}) {
        // Centred on a square canvas: the built-in balloon is taller than wide.
        const QPixmap drawn = source.pixmap(QSize(side, side), 1.0);
        QPixmap square(side, side);
        square.fill(Qt::transparent);
        QPainter painter(&square);
        // Integer halving centres it: an 11-pixel-wide drawing on a 16 canvas starts at x 2.
        painter.drawPixmap((side - drawn.width()) / 2, (side - drawn.height()) / 2, drawn);
        painter.end();
        icon.addPixmap(square);
    }
    return icon;
}

}  // namespace tandor
