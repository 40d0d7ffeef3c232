#pragma once

#include "state_presenter.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class NavEntry;

// What a row of the list of found units shows besides the model's fields.
class DiscoveryPagesPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // A row of the found units: the serial number as drawn, the warning sign's tooltip,
    // and whether a tap does anything (hand cursor).
    Q_INVOKABLE static QString serialNumberText(const QString &serialNumber);
    Q_INVOKABLE static QString firmwareUpdateTooltip(int productId);
    Q_INVOKABLE static bool rowOpens(bool alreadyPaired, bool needsFirmwareUpdate);
};

// The control-panel choice: the three choices, and how they stand for the page's width.
class ControlPanelChoicePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(bool sideBySide READ sideBySide NOTIFY widthChanged)
    Q_PROPERTY(double pictureWidth READ pictureWidth NOTIFY widthChanged)
    // [controlPanelChoice, ...]
    Q_PROPERTY(QVariantList choices READ choices CONSTANT)

public:
    using QObject::QObject;

    double width() const { return m_width; }
    void setWidth(double width);
    bool sideBySide() const;
    double pictureWidth() const;
    static QVariantList choices();

signals:
    void widthChanged();

private:
    double m_width = 0;
};

// What the two pages that pair a unit share: the unit type the dialog picks, the
// "Koppeln" that does nothing while a pairing of this page runs, and the back action,
// refused while it runs (the page's stack entry is handed in as navEntry).
class PairingPagePresenter : public StatePresenter {
    Q_OBJECT
    Q_PROPERTY(QObject *navEntry READ navEntry WRITE setNavEntry NOTIFY navEntryChanged)
    Q_PROPERTY(bool pairingRunning READ pairingRunning NOTIFY pairingRunningChanged)
    Q_PROPERTY(QStringList unitTypeNames READ unitTypeNames NOTIFY changed)
    Q_PROPERTY(QString unitTypeName READ unitTypeName NOTIFY changed)

public:
    QObject *navEntry() const;
    void setNavEntry(QObject *entry);
    bool pairingRunning() const { return m_pairingRunning; }
    virtual QStringList unitTypeNames() const = 0;
    virtual QString unitTypeName() const = 0;
    // "Übernehmen" in the unit type dialog.
    Q_INVOKABLE virtual void setUnitTypeName(const QString &name) = 0;

    // The height of the unit type dialog's list for a window of that size.
    Q_INVOKABLE static double unitTypeListHeight(double windowWidth, double windowHeight);

signals:
    void navEntryChanged();
    void pairingRunningChanged();

protected:
    using StatePresenter::StatePresenter;
    // Starts the pairing that `start` makes unless one of this page runs; false when one
    // runs (nothing is started then).
    template <class Start> bool startPairing(Start start, const char *what) {
        if (m_pairingRunning)
            return false;
        setPairingRunning(true);
        watchPairing(start(), what);
        return true;
    }

private:
    void setPairingRunning(bool running);
    void watchPairing(QCoro::Task<> pairing, const char *what);

    QPointer<NavEntry> m_navEntry;
    bool m_pairingRunning = false;
};

// "/SetPairingInfos": the chosen found unit's label rows, its paired users and "Koppeln".
class PairingInfoPresenter : public PairingPagePresenter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasUnit READ hasUnit NOTIFY changed)
    // [pairingInfoRow, ...]; the row "unitType" can be tapped.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool showsPairedUsers READ showsPairedUsers NOTIFY changed)

public:
    explicit PairingInfoPresenter(QObject *parent = nullptr);

    bool hasUnit() const { return m_hasUnit; }
    const QVariantList &rows() const { return m_rows; }
    bool showsPairedUsers() const { return m_showsPairedUsers; }

    QStringList unitTypeNames() const override { return m_unitTypeNames; }
    QString unitTypeName() const override { return m_unitTypeName; }
    void setUnitTypeName(const QString &name) override;

    // "Koppeln": frees the ticked users' slots and pairs the unit; nothing while a
    // pairing of this page runs.
    Q_INVOKABLE void pair();

protected:
    void stateChanged() override;

private:
    bool m_hasUnit = false;
    QVariantList m_rows;
    bool m_showsPairedUsers = false;
    QStringList m_unitTypeNames;
    QString m_unitTypeName;
};

// "/HelpPairingSmartPage" and "/HelpPairingMiniPage": the numbered steps (one open at a
// time), the unit type chosen on the page and the typed token.
class ManualPairingPresenter : public PairingPagePresenter {
    Q_OBJECT
    QML_ELEMENT
    // "smart" or "mini".
    Q_PROPERTY(QString panel READ panel WRITE setPanel NOTIFY panelChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY panelChanged)
    // [manualStep, ...]
    Q_PROPERTY(QVariantList steps READ steps NOTIFY panelChanged)
    Q_PROPERTY(int openStep READ openStep WRITE setOpenStep NOTIFY openStepChanged)

public:
    explicit ManualPairingPresenter(QObject *parent = nullptr);

    const QString &panel() const { return m_panel; }
    void setPanel(const QString &panel);
    QString heading() const;
    QVariantList steps() const;
    int openStep() const { return m_openStep; }
    void setOpenStep(int step);

    QStringList unitTypeNames() const override;
    QString unitTypeName() const override { return m_unitTypeName; }
    void setUnitTypeName(const QString &name) override;

    // The message under the token field ("" when the token can be sent).
    Q_INVOKABLE static QString tokenError(const QString &token);
    // "Koppeln": pairs with the token and the chosen unit type when the token is valid
    // and no pairing of this page runs. Gives the token's message, "" when it was fine.
    Q_INVOKABLE QString pair(const QString &token);

signals:
    void panelChanged();
    void openStepChanged();

protected:
    void stateChanged() override {}

private:
    QString m_panel = QStringLiteral("smart");
    int m_openStep = 0;
    QString m_unitTypeName;
};
