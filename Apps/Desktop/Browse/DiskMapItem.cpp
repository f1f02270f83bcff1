/*
 * Paints the browser's disk map as rounded bars, one for each cell of the BrowseState, and turns
 * hovers and clicks on it into calls back to that state. The diskmap helpers supply all geometry:
 * the row height comes from the item's height and the number of rows in the cells, and each bar,
 * shape and label box is derived from it. Hit testing uses the same width and row height, so a
 * click lands on the bar that was drawn. Repaints follow BrowseState's cellsChanged and
 * hoveredChanged signals and colour changes; until setBrowse gives a state, painting and input do
 * nothing.
 */
#include "Browse/DiskMapItem.hpp"

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "Browse/BrowseState.hpp"
#include "Browse/DiskMapGeometry.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {
namespace {

QRectF toQt(const diskmap::Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

QColor toQt(const diskmap::Rgba& colour) {
    return QColor::fromRgbF(static_cast<float>(colour.red), static_cast<float>(colour.green),
                            static_cast<float>(colour.blue), static_cast<float>(colour.alpha));
}

// An ordinary cell shows its display path. A cell standing for smaller items shows their count, so
// a count of 12 gives "12 smaller", and a count of zero or below falls back to "Small files".
QString labelName(const IcicleCell& cell) {
    if (!cell.kind.isSmallerItems) {
        return ui::displayPath(cell.name);
    }
    if (cell.kind.count <= 0) {
        return ui::Texts::tr(QStringLiteral("Small files"));
    }
    return ui::Texts::tr(QStringLiteral("%lld smaller"), {qint64{cell.kind.count}});
}

}  // namespace

// Hover events must be accepted for hoverMoveEvent to run. Both buttons are accepted so that a
// right-click reaches mouseReleaseEvent and can ask for the menu.
DiskMapItem::DiskMapItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setAntialiasing(true);
}

// Passing the current state again returns without emitting anything. Every connection from the old
// state to this item is cut first, so a replaced state no longer triggers repaints.
void DiskMapItem::setBrowse(BrowseState* browse) {
    if (browse == browse_) {
        return;
    }
    if (browse_ != nullptr) {
        disconnect(browse_, nullptr, this, nullptr);
    }
    browse_ = browse;
    if (browse != nullptr) {
        connect(browse, &BrowseState::cellsChanged, this, [this] { update(); });
        connect(browse, &BrowseState::hoveredChanged, this, [this] { update(); });
    }
    update();
    emit browseChanged();
}

// The item repaints and notifies only on a real change; both colour setters share colorsChanged.
void DiskMapItem::setPrimaryColor(const QColor& colour) {
    if (colour != primary_) {
        primary_ = colour;
        update();
        emit colorsChanged();
    }
}

void DiskMapItem::setSecondaryColor(const QColor& colour) {
    if (colour != secondary_) {
        secondary_ = colour;
        update();
        emit colorsChanged();
    }
}

// Returns zero without a state; otherwise the item's height is split across the rows the cells
// occupy.
double DiskMapItem::currentRowHeight() const {
    return browse_ != nullptr ? diskmap::rowHeight(height(), diskmap::rows(browse_->cells())) : 0;
}

std::optional<IcicleCell> DiskMapItem::cellAt(QPointF point) const {
    if (browse_ == nullptr) {
        return std::nullopt;
    }
    // Uses the same width and row height as paint, so hits match the bars on screen.
    return diskmap::hitCell(browse_->cells(), point.x(), point.y(), width(), currentRowHeight());
}

void DiskMapItem::paint(QPainter* painter) {
    // The guarded pointer is read once: each read of it may be null.
    const BrowseState* browse = browse_;
    if (browse == nullptr) {
        return;
    }
    const double rowHeight = currentRowHeight();
    const auto& hovered = browse->hovered();
    QFont nameFont = QGuiApplication::font();
    // Labels are always 10 px, whatever the application font's size; only its other attributes
    // carry over.
    nameFont.setPixelSize(10);
    nameFont.setWeight(QFont::Medium);
    QFont sizeFont = nameFont;
    sizeFont.setWeight(QFont::Normal);
    const QFontMetricsF nameMetrics(nameFont);
    for (const auto& cell : browse->cells()) {
        const auto bar = diskmap::cellRect(cell, width(), rowHeight);
        // Bars that isDrawn rejects get neither a fill nor a hover outline.
        if (!diskmap::isDrawn(bar)) {
            continue;
        }
        QPainterPath shape;
        shape.addRoundedRect(toQt(diskmap::shapeRect(bar)), diskmap::cornerRadius,
                             diskmap::cornerRadius);
        painter->fillPath(shape, toQt(diskmap::fill(cell)));
        if (hovered == cell.id) {
            painter->strokePath(shape, QPen(primary_, 2));
        }
        // A bar that hasLabel rejects at this row height keeps its fill and outline but shows no
        // text.
        if (!diskmap::hasLabel(bar, rowHeight)) {
            continue;
        }
        // Long labels are cut at the bar's edge.
        const QRectF clip = toQt(diskmap::labelRect(bar));
        // save and restore keep this label's clip, font and pen from leaking into the next cell's
        // fill.
        painter->save();
        painter->setClipRect(clip);
        const QString name = labelName(cell) + QStringLiteral("  ");
        painter->setFont(nameFont);
        painter->setPen(primary_);
        painter->drawText(clip, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
        QRectF sizeArea = clip;
        // The size text starts where the name and its two trailing spaces end: a name advancing 80
        // px puts the size 80 px right of the clip's left edge.
        sizeArea.setLeft(clip.left() + nameMetrics.horizontalAdvance(name));
        painter->setFont(sizeFont);
        painter->setPen(secondary_);
        painter->drawText(sizeArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          ui::Texts::byteCount(cell.bytes));
        painter->restore();
    }
}

void DiskMapItem::hoverEnterEvent(QHoverEvent* event) {
    hoverMoveEvent(event);
}

void DiskMapItem::hoverMoveEvent(QHoverEvent* event) {
    if (browse_ != nullptr) {
        browse_->hoverFromMap(cellAt(event->position()));
    }
}

void DiskMapItem::hoverLeaveEvent(QHoverEvent* /*event*/) {
    if (browse_ != nullptr) {
        browse_->hoverFromMap(std::nullopt);
    }
}

void DiskMapItem::mousePressEvent(QMouseEvent* event) {
    // The press must be accepted, or the matching release is not delivered to this item.
    event->accept();
}

void DiskMapItem::mouseReleaseEvent(QMouseEvent* event) {
    BrowseState* browse = browse_;
    // A release outside the item, after dragging off it, does nothing.
    if (browse == nullptr || !contains(event->position())) {
        return;
    }
    const auto cell = cellAt(event->position());
    if (!cell) {
        return;
    }
    // Any button other than the right one taps the cell. A right-click asks for the menu with the
    // cell's index in browse->cells(), except on a smaller-items cell, where it does nothing.
    if (event->button() != Qt::RightButton) {
        browse->tap(*cell);
    } else if (!cell->kind.isSmallerItems) {
        const auto& cells = browse->cells();
        emit menuRequested(
            static_cast<int>(std::find(cells.begin(), cells.end(), *cell) - cells.begin()));
    }
}

}  // namespace tandor
