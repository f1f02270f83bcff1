#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <cstdint>
#include <vector>

#include "Pile/PileModel.hpp"
#include "TandorReview/ReviewPile.hpp"

namespace tandor {

// Threads: every action runs on the main thread.
//
// The review pile in the order of addition, for the pile pane. It holds a copy
// only to answer the view; every change goes through the pile model, which
// publishes the new pile back. A new pile reaches the view as the rows that
// left and joined, so that a pile of thousands is not rebuilt for one change.
class PileListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(
        tandor::PileModel* pileModel READ pileModel WRITE setPileModel NOTIFY pileModelChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY pileChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY pileChanged)
    // "Add suggestions or single items here." or "%lld items · %@".
    Q_PROPERTY(QString summary READ summary NOTIFY pileChanged)
    // The title of the commit confirmation for the pile as it stands.
    Q_PROPERTY(QString confirmationTitle READ confirmationTitle NOTIFY pileChanged)
    // What the last commit left; empty when there is none.
    Q_PROPERTY(QString lastCommitMessage READ lastCommitMessage NOTIFY lastCommitMessageChanged)

  public:
    enum Role {
        NameRole = Qt::UserRole + 1,  // QString: last component of the path
        PathRole,                     // QString: the full path, for the tooltip
        FolderRole,                   // QString: the folder it lies in
        SizeTextRole,                 // QString: the entry's bytes, formatted
        ReasonRole,                   // QString: why the last commit left it; or ""
    };
    Q_ENUM(Role)

    explicit PileListModel(QObject* parent = nullptr);

    PileModel* pileModel() const { return pileModel_; }
    void setPileModel(PileModel* model);

    // The pile shown; taken from the pile model when it has one.
    void setPile(const ReviewPile& pile);

    bool isEmpty() const { return rows_.empty(); }
    QString summary() const;
    QString confirmationTitle() const;
    QString lastCommitMessage() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Takes the entry of this row back out of the pile.
    Q_INVOKABLE void remove(int row);
    // Takes the last addition back out; gives back what left, as
    // "name, size, off the pile" in the words the addition was told in, or
    // "" when nothing did.
    Q_INVOKABLE QString undo();

  signals:
    void pileModelChanged();
    void pileChanged();
    void lastCommitMessageChanged();

  private:
    void followPile();
    // The rows still on the pile keep their order in it, from this row on.
    bool keepsOrder(const std::vector<ReviewPile::Entry>& next, std::size_t from) const;
    void removeRowsNotIn(const std::vector<ReviewPile::Entry>& next, std::size_t from);
    // Once only rows still on the pile are left: inserts what joined and
    // refreshes what changed.
    void insertAndRefreshRows(const std::vector<ReviewPile::Entry>& next, std::size_t from);
    QString reason(const std::string& path) const;

    // A plain pointer, cleared when the model is destroyed: each read of a
    // guarded pointer may come back null, which a caller that checked it once
    // would then dereference.
    PileModel* pileModel_ = nullptr;
    std::vector<ReviewPile::Entry> rows_;
    std::int64_t totalBytes_ = 0;
};

}  // namespace tandor
