#pragma once

#include "platform/url_launcher.h"

#include <QList>
#include <QUrl>

// Stands in for the system's URL handling: answers as told and records what it was
// asked to open.
class RecordingUrlLauncher final : public UrlLauncher {
public:
    bool canLaunchAnswer = true;
    bool launchAnswer = true;
    QList<QUrl> asked;    // every canLaunch question
    QList<QUrl> launched; // every address that was opened successfully

    bool canLaunch(const QUrl &url) override {
        asked << url;
        return canLaunchAnswer;
    }
    bool launch(const QUrl &url) override {
        if (launchAnswer)
            launched << url;
        return launchAnswer;
    }
};

// Installs a launcher as the process-wide one for the lifetime of the guard.
class ScopedUrlLauncher {
public:
    explicit ScopedUrlLauncher(UrlLauncher *launcher)
        : m_previous(setUrlLauncher(launcher)) {}
    ~ScopedUrlLauncher() { setUrlLauncher(m_previous); }
    ScopedUrlLauncher(const ScopedUrlLauncher &) = delete;
    ScopedUrlLauncher &operator=(const ScopedUrlLauncher &) = delete;

private:
    UrlLauncher *m_previous;
};
