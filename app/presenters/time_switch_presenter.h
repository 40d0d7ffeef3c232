#pragma once

#include "state_presenter.h"

#include <QString>
#include <QVariantList>

class ChangeProvider;

// Opens the time switch pages for one program of the selected unit: for editing the
// "Schaltuhr" page, for display the weekday page. A program that failed to load opens
// the load error dialog with the unit's failure text instead (a tap outside does not
// close it). Used by the settings page and the current values page.
void openTimeProgramPages(ChangeProvider &provider, bool ventilation, bool forEditing);

// The presenter of the time switch pages: titles, the switch point page's rows and the
// actions that choose a day, a switch point, the copy source and destinations. The
// editing state itself lives in the time programs part.
class TimeSwitchPresenter : public StatePresenter {
    Q_OBJECT
    QML_ELEMENT
    // The weekday and day pages: whether a tap on a switch point opens it for editing.
    Q_PROPERTY(bool editable READ editable WRITE setEditable NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasUnit READ hasUnit NOTIFY changed)
    // The program the pages work on was loaded; it has its seven days.
    Q_PROPERTY(bool hasProgram READ hasProgram NOTIFY changed)
    Q_PROPERTY(bool programHasDays READ programHasDays NOTIFY changed)
    Q_PROPERTY(bool ventilation READ ventilation NOTIFY changed)
    Q_PROPERTY(QString weekdayPageTitle READ weekdayPageTitle NOTIFY changed)
    Q_PROPERTY(QString dayTitle READ dayTitle NOTIFY changed)
    Q_PROPERTY(QString switchPointTitle READ switchPointTitle NOTIFY changed)
    Q_PROPERTY(QString destinationTitle READ destinationTitle NOTIFY changed)
    // The switch point page's value row and time row.
    Q_PROPERTY(QString valueLabel READ valueLabel NOTIFY changed)
    Q_PROPERTY(QVariantList valueChoices READ valueChoices NOTIFY changed)
    Q_PROPERTY(int valueChoiceIndex READ valueChoiceIndex NOTIFY changed)
    Q_PROPERTY(QString valueText READ valueText NOTIFY changed)
    // The value picker starts at what the page shows: always for an unused switch point
    // (its pre-filled value is saved as shown), else when the stored value is offered.
    Q_PROPERTY(bool valueStartIsStored READ valueStartIsStored NOTIFY changed)
    Q_PROPERTY(int hour READ hour NOTIFY changed)
    Q_PROPERTY(int minute READ minute NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(bool hasDestinations READ hasDestinations NOTIFY changed)

public:
    explicit TimeSwitchPresenter(QObject *parent = nullptr);

    bool editable() const { return m_editable; }
    void setEditable(bool editable);
    bool loading() const;
    bool hasUnit() const;
    bool hasProgram() const;
    bool programHasDays() const;
    bool ventilation() const;
    QString weekdayPageTitle() const;
    QString dayTitle() const;
    QString switchPointTitle() const;
    QString destinationTitle() const;
    QString valueLabel() const;
    QVariantList valueChoices() const;
    int valueChoiceIndex() const;
    QString valueText() const;
    bool valueStartIsStored() const;
    int hour() const;
    int minute() const;
    QString timeText() const;
    bool hasDestinations() const;

    Q_INVOKABLE void openTimeProgram(bool ventilation, bool forEditing);
    // "Schaltuhr bearbeiten" and "Schaltuhr kopieren" of the "Schaltuhr" page.
    Q_INVOKABLE void openEditing();
    Q_INVOKABLE void openCopying();
    // A day tapped on the weekday page.
    Q_INVOKABLE void openDay(int day);
    // The day page is shown (again): it forgets the selected switch point.
    Q_INVOKABLE void dayPageShown();
    // A switch point tapped on an editable day page.
    Q_INVOKABLE void openSwitchPoint(int index);
    Q_INVOKABLE void chooseSource(int day);
    Q_INVOKABLE void toggleDestination(int day);
    // "Kopieren": copies when a day is marked, else nothing.
    Q_INVOKABLE void copy();
    // "Schaltpunkt löschen" with its confirmation.
    Q_INVOKABLE void askDeleteSwitchPoint();

private:
    bool m_editable = false;
};
