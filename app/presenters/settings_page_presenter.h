#pragma once

#include "state_presenter.h"

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class VariantRowsModel;

// The settings page's presenter: which body the page shows, its title, the rows for the
// selected unit and user (see settings_rows.h) and the actions of the link
// rows with their confirmations. The page creates one and sets multiSelection from its
// route argument.
class SettingsPagePresenter : public StatePresenter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool multiSelection READ multiSelection WRITE setMultiSelection NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // "loading", "noUnit", "updateNecessary" or "rows".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QAbstractListModel *rows READ rows CONSTANT)
    // The list's scroll position, kept while the page lives.
    Q_PROPERTY(qreal scrollPosition READ scrollPosition WRITE setScrollPosition NOTIFY scrollPositionChanged)

public:
    explicit SettingsPagePresenter(QObject *parent = nullptr);
    ~SettingsPagePresenter() override;

    bool multiSelection() const { return m_multiSelection; }
    void setMultiSelection(bool multiSelection);
    QString title() const;
    QString body() const;
    QAbstractListModel *rows() const;
    qreal scrollPosition() const { return m_scrollPosition; }
    void setScrollPosition(qreal position);

    // The ids of the rows shown now, top to bottom.
    QStringList rowIds() const;

    // A link row's action by its name ("filterChange", "restart", "removeUnit",
    // "serviceContact", "ventilationTimeProgram", "damperTimeProgram").
    Q_INVOKABLE void runAction(const QString &action);
    // The confirmations of the link rows; OK starts the change.
    void askFilterChange();
    void askRestart();
    void askRemoveUnit();

signals:
    void scrollPositionChanged();

protected:
    void stateChanged() override;

private:
    QList<QVariantMap> buildRows() const;

    bool m_multiSelection = false;
    qreal m_scrollPosition = 0;
    std::unique_ptr<VariantRowsModel> m_rows;
};
