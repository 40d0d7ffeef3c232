#pragma once

#include "lists/selection_list.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

struct VentilationUnit;

// What the settings page shows, decided without a window: which rows a user sees for a
// unit (by user mode, equipment, unit type and operation mode), their labels, tooltips,
// value texts and picker ranges, and the small rules of the pickers. The page only lays
// these rows out.

namespace settings_page {

enum class RowKind {
    Hint,       // the multi-selection hint box
    Text,       // a text change row (name)
    Selection,  // a picker with choices from a selection list
    Number,     // a number picker with one wheel
    Link,       // label and a link text that starts an action
    ReadOnly,   // label and value, no action
    Divider,    //
    RemoveLink, // the centred "Gerät löschen"
};

// What a link row does.
enum class RowAction {
    None,
    VentilationTimeProgram,
    DamperTimeProgram,
    FilterChange,
    ServiceContact,
    Restart,
    RemoveUnit,
};

struct Row {
    QString id; // stable name of the row ("OperationMode", "divider.filter", ...)
    RowKind kind = RowKind::Divider;
    QString label;
    QString tooltip;
    QString stem;      // the setting the row changes (selection, number and text rows)
    QString valueText; // what stands on the right (the link text for link rows)
    // Number rows: the unit text and the wheel's range; the wheel starts at wheelStart.
    QString unitText;
    int minimum = 0;
    int maximum = 0;
    int wheelStart = 0;
    // Selection rows: what the picker offers, and the entry it starts at.
    QList<SelectionList> choices;
    int choiceIndex = 0;
    // Selection and number rows: the wheel starts at the stored value itself.
    bool startIsStored = false;
    // Text rows: the input label, the maximum length and whether special characters
    // may be typed.
    QString inputLabel;
    int maxLength = 0;
    bool specialCharactersAllowed = true;
    RowAction action = RowAction::None;
};

struct Input {
    const VentilationUnit *unit = nullptr; // the selected unit
    int userMode = 0;                      // 0 standard, 1 expert
    bool multiSelection = false;           // the page was opened for the multi-selection
    bool modificationSetEmpty = true;      // no unit is selected for modification
    QString operationModeTooltip;
};

// The rows of the settings page for a unit the app can control, top to bottom.
QList<Row> rows(const Input &input);

// --- picker rules -------------------------------------------------------------------------------
// The stored value as a whole number with the fraction dropped ("21.5" gives 21); nothing
// for an empty or non-numeric text.
std::optional<int> wholeNumberOf(const QString &text);
// The entry a selection picker starts at: the one whose value is the stored value, else
// the first.
int choiceIndexFor(const QList<SelectionList> &choices, const QString &currentText);
// The label of the stored value in a display list; the value text itself when the list
// has no entry for it; empty when there is no value.
QString choiceLabelFor(const QList<SelectionList> &displayList, const QString &currentText);
// Where a number wheel starts: the stored value with the fraction dropped, kept inside
// the range; the minimum when there is no value.
int wheelStartFor(const QString &currentText, int minimum, int maximum);
// The text of a number row: value, blank, unit ("21.5 °C"); empty when there is no value.
QString numberRowText(const QString &currentText, const QString &unitText);
// The wheel starts at the stored value itself: the stored text is that whole number
// ("1" or "1.0" for 1; not "21.5" for 21, nor a value the wheel does not offer).
bool startIsStored(const QString &currentText, std::optional<int> startValue);
// The same for a choice wheel, which opens at choiceIndexFor (false without choices).
bool startIsStored(const QString &currentText, const QList<SelectionList> &choices);
// What "Übernehmen" of a picker sends: the picked value as text, except when the user
// left the wheel where it started and that start only approximates the stored value
// (21 for 21.5, the range's end for a value outside it, the first entry for a value not
// offered): then nothing. A wheel left at the stored value sends it (the change then
// skips every unit that has it already).
std::optional<QString> valueToApply(bool moved, bool startIsStored, int pickedValue);

// --- the pieces around the rows -------------------------------------------------------------------
// The firmware of the unit does not let the app control it.
bool updateNecessary(const VentilationUnit &unit);

// The rows as the page's list model holds them (one map per row, keyed by role name).
QVariantMap toVariant(const Row &row);
QVariantList choicesToVariant(const QList<SelectionList> &choices);

} // namespace settings_page
