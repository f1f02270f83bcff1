#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <functional>

#include "EveryButton.hpp"
#include "Pile/PileModel.hpp"
#include "QuickItems.hpp"
#include "Support/DiskChanges.hpp"

// Every button of every screen and sheet, pressed by Return as the
// every-button walk does, each with a commit of the pile running: the press
// is carried out (an addition goes on the pile, the screen changes), or the
// window says why it waits, or the button waits disabled while the window
// shows why. A press that does none of these is pressed again once the
// commit has ended: acting then, it was dropped without a word. The commit is
// held open by the change record's state alone, so that each press meets it.
namespace tandor {
namespace {

class EveryButtonWhileCommittingTest : public testing::EveryButton {
  protected:
    void TearDown() override {
        model.changes()->setCommitting(false);
        EveryButton::TearDown();
    }

    void press(QQuickWindow* in, QQuickItem* button,
               const std::function<QQuickItem*()>& again) override {
        const QPointer<QQuickItem> pressedNow = button;
        holdCommit(true);
        ASSERT_NE(pressedNow, nullptr) << "gone once the commit started";
        if (!pressedNow->isEnabled()) {
            EXPECT_TRUE(reasonShown(pressedNow)) << "waits without saying why";
            holdCommit(false);
            return;
        }
        ASSERT_NO_FATAL_FAILURE(giveFocus(in, pressedNow));
        // A menu closes as any of its entries is pressed: what the entry did
        // shows outside it.
        const QPointer<QObject> menu = menuOf(pressedNow);
        const QStringList before = shownNow(menu);
        bool acted = false;
        ASSERT_NO_FATAL_FAILURE(
            pressByReturn(in, pressedNow, [&] { acted = shownNow(menu) != before; }));
        const bool saidWhy = toldWhy();
        acted = acted || shownNow(menu) != before;
        holdCommit(false);
        if (acted || saidWhy) {
            return;
        }
        QQuickItem* same = again();
        if (same == nullptr) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(giveFocus(in, same));
        const QPointer<QObject> sameMenu = menuOf(same);
        const QStringList idle = shownNow(sameMenu);
        bool actsNow = false;
        ASSERT_NO_FATAL_FAILURE(
            pressByReturn(in, same, [&] { actsNow = shownNow(sameMenu) != idle; }));
        actsNow = actsNow || shownNow(sameMenu) != idle;
        EXPECT_FALSE(actsNow) << "did nothing during the commit and said nothing";
    }

    void holdCommit(bool held) {
        model.changes()->setCommitting(held);
        settle();
    }

    // Why the button waits, on a line the window shows: within the sheet or
    // dialog that holds the button and keeps the rest of the window from the
    // keys.
    bool reasonShown(QQuickItem* button) const {
        QObject* popup = testing::popupOf(button);
        QQuickItem* within = root();
        if (popup != nullptr && popup->property("modal").toBool()) {
            within = popup->property("contentItem").value<QQuickItem*>()->parentItem();
        }
        return reasonWithin(within, model.changes()->commitWait());
    }

    static bool reasonWithin(QQuickItem* item, const QString& reason) {
        if (!item->isVisible()) {
            return false;
        }
        if (item->property("text").toString().contains(reason)) {
            return true;
        }
        const QList<QQuickItem*> children = item->childItems();
        return std::any_of(children.begin(), children.end(),
                           [&](QQuickItem* child) { return reasonWithin(child, reason); });
    }

    // Why a control waits, said by the item that took the focus.
    bool toldWhy() const {
        QQuickItem* focused = window->activeFocusItem();
        QAccessibleInterface* node =
            focused == nullptr ? nullptr : QAccessible::queryAccessibleInterface(focused);
        return node != nullptr &&
               node->text(QAccessible::Name).contains(model.changes()->commitWait());
    }

    static QObject* menuOf(QQuickItem* button) {
        QObject* popup = testing::popupOf(button);
        return popup != nullptr && popup->inherits("QQuickMenu") ? popup : nullptr;
    }

    // What a press may change: the texts and states every window shows
    // outside the menu, the pile, the places asked of the file manager, the
    // clipboard, and when the last scan started: a scan of the small test
    // home can end within the key press that started it, the window showing
    // the same as before.
    QStringList shownNow(const QObject* menu = nullptr) const {
        QStringList shown;
        for (QWindow* each : QGuiApplication::topLevelWindows()) {
            auto* quick = qobject_cast<QQuickWindow*>(each);
            if (quick == nullptr || !quick->isVisible()) {
                continue;
            }
            for (QObject* object : testing::windowObjects(quick)) {
                auto* item = qobject_cast<QQuickItem*>(object);
                if (item == nullptr || !item->isVisible() ||
                    (menu != nullptr && testing::popupOf(item) == menu)) {
                    continue;
                }
                const QVariant text = item->property("text");
                if (text.typeId() == QMetaType::QString && !text.toString().isEmpty()) {
                    shown.append(text.toString());
                }
                if (item->inherits("QQuickAbstractButton")) {
                    shown.append(item->isEnabled() ? QStringLiteral("enabled")
                                                   : QStringLiteral("disabled"));
                }
                if (item->property("checkable").toBool()) {
                    shown.append(item->property("checked").toBool() ? QStringLiteral("checked")
                                                                    : QStringLiteral("unchecked"));
                }
            }
        }
        for (const auto& entry : model.pile()->entries().entries()) {
            shown.append(QString::fromStdString(entry.path));
        }
        shown.append(urlHandler->property("asked").toString());
        shown.append(QGuiApplication::clipboard()->text());
        shown.append(model.property("scanStarted").toDateTime().toString(Qt::ISODateWithMs));
        return shown;
    }
};

TEST_P(EveryButtonWhileCommittingTest, EachPressActsOrSaysWhyItWaits) {
    ASSERT_NO_FATAL_FAILURE(pressEverything());
}

INSTANTIATE_TEST_SUITE_P(English, EveryButtonWhileCommittingTest, ::testing::Values("en"));

}  // namespace
}  // namespace tandor
