/*
 * Reads one line from standard input and, on a Unix terminal, wraps the read in a prompt with the
 * echo switched off and restored afterwards. The prompt goes to the error stream, which keeps
 * standard output free for results.
 */
#include "password_prompt.h"

#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace {

std::string readLine() {
    std::string line;
    std::getline(std::cin, line);
    // Input with Windows line ends would leave a '\r' at the end of the password: "abc\r\n" must
    // give "abc". End of input gives an empty string.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

QString readPassword(QTextStream &err) {
#ifdef Q_OS_UNIX
    if (isatty(STDIN_FILENO)) {
        // The echo goes off before the prompt shows, so nothing typed after it is echoed.
        termios saved{};
        const bool canHide = tcgetattr(STDIN_FILENO, &saved) == 0;
        if (canHide) {
            termios hidden = saved;
            // Just the echo bit changes; line mode stays on, so backspace works as usual.
            // TCSAFLUSH also discards what was typed before the switch.
            hidden.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
        }
        err << "Passwort: " << Qt::flush;
        const std::string line = readLine();
        if (canHide)
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The user's Enter was not echoed, so the line break is written here.
        err << Qt::endl;
        return QString::fromStdString(line);
    }
#endif
    return QString::fromStdString(readLine());
}
