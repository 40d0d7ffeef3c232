#pragma once

#include <QString>
#include <QTextStream>

// The password of `login`: asked for on the terminal without echo, or read as the first
// line of standard input when that is no terminal (a script pipes it in). Never an
// argument, so it shows in no process list and no shell history.
QString readPassword(QTextStream &err);
