#pragma once

#include "subcommands.h"

#include <QStringList>

// Makes the units a change goes to the state object's selection, as the pages do: one
// unit becomes the open unit (as a tap on its card), several become the multi-selection
// of the home page (as long presses, with the same refusals), the first of them the
// open unit. `--all-of-type TYPE` selects every unit of that type the home page's
// "select all of this type" would. Throws CliError for a unit that cannot be selected.
// Gives the number of units selected.
int selectUnitsForChange(CliCall &call, const QStringList &unitArguments);
