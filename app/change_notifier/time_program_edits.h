#pragma once

#include "model/time_program.h"

#include <QList>
#include <QString>

// Lookups in a weekly time program and the copy body, as the program edits use them.
// Days and switch points are found by their `index`, not by their position, so a
// program read with gaps never leads to the wrong entry.

Weekday *dayOf(QList<Weekday> &program, int dayIndex);
const Weekday *dayOf(const QList<Weekday> &program, int dayIndex);
SwitchPoint *switchPointOf(Weekday &day, int switchPointIndex);
const SwitchPoint *switchPointOf(const Weekday &day, int switchPointIndex);

// The body that copies the source day's switch points onto the destination days, in
// the order given, written by hand in the layout the cloud expects: every day and every
// switch point is followed by a comma, the last ones too, and a switch point has a
// blank after its colon while a day has none. Destinations 1 and 2 and the single
// switch point (360, 2, active) give
//   {"1":{"0": {"start": 360,"value": 2,"active": true},},"2":{"0": {...},},}
// A day without switch points gives "d":{}, for each destination.
QString copyTimeSwitchBody(const QList<SwitchPoint> &sourcePoints, const QList<int> &destinations);
