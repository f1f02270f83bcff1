#pragma once

#include <QAccessible>
#include <QAccessibleEvent>
#include <QAccessibleInterface>
#include <QGuiApplication>
#include <QList>
#include <QMetaEnum>
#include <QRect>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace tandor::testing {

// What a screen reader is told while it lives, from the events the bus
// bridge would pass on: the name of each item that takes the focus. A change
// of the focused item's words alone reaches the bridge without the words, and
// the screen reader says nothing, so it is not counted. Given another event,
// the names of the items it is about instead (ObjectShow: each item that comes
// into sight). Accessibility must be active (setAccessibilityActive). One at a
// time.
//
// Told as spoken, the focus is followed as a screen reader speaks it: first
// each panel or dialog with a name that the focus enters, from the outermost
// in, then the focused item's name, or, where it has none, the word of its
// role alone ("panel", "label"); an item that takes the focus again while it
// still has it is not spoken again.
//
// Told as read, each named panel or dialog the focus enters, and one that
// takes the focus, is followed by the labels in it that a screen reader reads
// with it: those in sight, of three words or more, outside a list to choose
// from, a menu, a table or a split, that do not repeat the place's name, top
// to bottom.
class ToldWords {
  public:
    enum class Telling { names, asSpoken, asRead };

    explicit ToldWords(QAccessible::Event heard = QAccessible::Focus,
                       Telling telling = Telling::names)
        : event_(heard), telling_(telling) {
        current() = this;
        previous_ = QAccessible::installUpdateHandler(&ToldWords::heard);
        if (telling_ != Telling::names) {
            // What has the focus now was spoken of before.
            if (QAccessibleInterface* focused = toldOf(QGuiApplication::focusObject())) {
                speak(focused);
                told_.clear();
            }
        }
    }
    explicit ToldWords(Telling telling) : ToldWords(QAccessible::Focus, telling) {}
    ~ToldWords() {
        QAccessible::installUpdateHandler(previous_);
        current() = nullptr;
    }
    ToldWords(const ToldWords&) = delete;
    ToldWords& operator=(const ToldWords&) = delete;

    // What was told since the last call, one line each, and forgets it.
    QStringList take() {
        QStringList told = told_;
        told_.clear();
        return told;
    }

  private:
    static ToldWords*& current() {
        static ToldWords* words = nullptr;
        return words;
    }

    static void heard(QAccessibleEvent* event) {
        ToldWords* words = current();
        if (words == nullptr || event->object() == nullptr || event->type() != words->event_) {
            return;
        }
        QAccessibleInterface* node = event->accessibleInterface();
        if (node == nullptr) {
            return;
        }
        if (words->telling_ != Telling::names) {
            words->speak(node);
        } else {
            words->told_.append(node->text(QAccessible::Name));
        }
    }

    // What a screen reader is told took the focus as an object takes it: the
    // object itself, or the nearest one around it with accessibility
    // properties of its own.
    static QAccessibleInterface* toldOf(QObject* object) {
        for (; object != nullptr; object = object->parent()) {
            for (const QObject* child : object->children()) {
                if (child->inherits("QQuickAccessibleAttached")) {
                    return QAccessible::queryAccessibleInterface(object);
                }
            }
        }
        return nullptr;
    }

    // What a screen reader reads of a place the focus enters.
    static bool isPlace(QAccessible::Role role) {
        return role == QAccessible::Pane || role == QAccessible::Grouping ||
               role == QAccessible::Dialog || role == QAccessible::AlertMessage;
    }

    // The word the bus bridge gives a role that a screen reader says alone.
    static QString roleWord(QAccessible::Role role) {
        switch (role) {
            case QAccessible::Pane:
            case QAccessible::Grouping:
                return QStringLiteral("panel");
            case QAccessible::StaticText:
                return QStringLiteral("label");
            case QAccessible::LayeredPane:
                return QStringLiteral("layered pane");
            case QAccessible::Client:
                return QStringLiteral("filler");
            default:
                return QString::fromLatin1(
                           QMetaEnum::fromType<QAccessible::Role>().valueToKey(role))
                    .toLower();
        }
    }

    // What is read of the labels within a place as the focus enters it.
    static QStringList labelsOf(QAccessibleInterface* place) {
        QList<QAccessibleInterface*> labels;
        gatherLabels(place, labels);
        std::stable_sort(labels.begin(), labels.end(),
                         [](QAccessibleInterface* one, QAccessibleInterface* other) {
                             const QRect a = one->rect();
                             const QRect b = other->rect();
                             return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
                         });
        const QString placeName = place->text(QAccessible::Name);
        QStringList read;
        for (QAccessibleInterface* label : labels) {
            const QString name = label->text(QAccessible::Name).trimmed();
            const QAccessibleInterface* parent = label->parent();
            if (name.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() >= 3 &&
                !placeName.contains(name) &&
                (parent == nullptr || parent->text(QAccessible::Name) != name)) {
                read.append(name);
            }
        }
        return read;
    }

    static void gatherLabels(QAccessibleInterface* node, QList<QAccessibleInterface*>& labels) {
        static const QList<QAccessible::Role> passedBy{
            QAccessible::ComboBox, QAccessible::PopupMenu, QAccessible::MenuBar,
            QAccessible::Splitter, QAccessible::Table,     QAccessible::Tree};
        for (int index = 0; index < node->childCount(); ++index) {
            QAccessibleInterface* child = node->child(index);
            if (child == nullptr || child->state().invisible || passedBy.contains(child->role())) {
                continue;
            }
            if (child->role() == QAccessible::StaticText) {
                labels.append(child);
            }
            gatherLabels(child, labels);
        }
    }

    // Whether a screen reader takes the item for the one it last spoke of:
    // the same object, or one of the same role, name and place.
    bool spokenLast(QAccessibleInterface* node, QAccessible::Id id) const {
        return !around_.isEmpty() &&
               (around_.front() == id ||
                (node->role() == last_.role && node->text(QAccessible::Name) == last_.name &&
                 node->rect() == last_.rect));
    }

    void speak(QAccessibleInterface* node) {
        const QAccessible::Id id = QAccessible::uniqueId(node);
        const bool again = spokenLast(node, id);
        last_ = {node->role(), node->text(QAccessible::Name), node->rect()};
        QList<QAccessible::Id> around{id};
        QStringList entered;
        for (QAccessibleInterface* place = node->parent(); place != nullptr;
             place = place->parent()) {
            const QAccessible::Id placeId = QAccessible::uniqueId(place);
            around.append(placeId);
            const QString name = place->text(QAccessible::Name).trimmed();
            if (isPlace(place->role()) && !name.isEmpty() && !around_.contains(placeId)) {
                entered = QStringList{name} +
                          (telling_ == Telling::asRead ? labelsOf(place) : QStringList()) + entered;
            }
        }
        around_ = around;
        if (again) {
            return;
        }
        told_.append(entered);
        const QString name = node->text(QAccessible::Name).trimmed();
        told_.append(name.isEmpty() ? roleWord(node->role()) : name);
        if (telling_ == Telling::asRead && isPlace(node->role())) {
            told_.append(labelsOf(node));
        }
    }

    QAccessible::Event event_;
    Telling telling_;
    QAccessible::UpdateHandler previous_ = nullptr;
    QStringList told_;
    // The focused item and the places around it, from the item out.
    QList<QAccessible::Id> around_;
    struct Spoken {
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        QRect rect;
    } last_;
};

// The lines of what was spoken that are a role's word alone: an item without
// a name, of which a screen reader can say nothing more.
inline QStringList roleWordsAlone(const QStringList& spoken) {
    static const QStringList words{QStringLiteral("panel"), QStringLiteral("label"),
                                   QStringLiteral("layered pane"), QStringLiteral("filler")};
    QStringList found;
    for (const QString& line : spoken) {
        if (words.contains(line)) {
            found.append(line);
        }
    }
    return found;
}

// The lines spoken more than once.
inline QStringList saidTwice(const QStringList& spoken) {
    QStringList found;
    for (const QString& line : spoken) {
        if (spoken.count(line) > 1 && !found.contains(line)) {
            found.append(line);
        }
    }
    return found;
}

// The lines of three words or more spoken again within a longer line: a label
// read alone and in the words of another.
inline QStringList saidWithin(const QStringList& spoken) {
    QStringList found;
    for (const QString& line : spoken) {
        const bool within = std::any_of(spoken.begin(), spoken.end(), [&](const QString& other) {
            return other.size() > line.size() && other.contains(line);
        });
        if (within && line.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() >= 3 &&
            !found.contains(line)) {
            found.append(line);
        }
    }
    return found;
}

}  // namespace tandor::testing
