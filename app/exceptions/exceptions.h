#pragma once

#include <QString>

#include <exception>
#include <string>

// The failures of the app. All derive from VelException, which carries the message:
// message() and toString() give it as QString, what() as UTF-8. Code that only needs
// the text catches VelException; the dialogs tell the kinds apart by type.
class VelException : public std::exception {
public:
    explicit VelException(QString message = {})
        : m_message(std::move(message))
        , m_utf8(m_message.toStdString()) {}

    const QString &message() const noexcept { return m_message; }
    // The text form; a few kinds give a fixed text here (see below).
    virtual QString toString() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// A failure whose message is meant for the user unchanged.
class CustomException : public VelException {
public:
    using VelException::VelException;
};

// A command the unit or the service reported as failed.
class ServerException : public VelException {
public:
    using VelException::VelException;
};

// A reply whose status was not 200: "Http Status Code: <n>\n<path>".
class HttpStatusException : public VelException {
public:
    using VelException::VelException;
};

// A required parameter is missing from a snapshot; never reaches the user.
class SnapshotParameterMissingException : public VelException {
public:
    using VelException::VelException;
};

// Builds the HttpStatusException of a reply with an unexpected status.
HttpStatusException httpStatusException(int statusCode, const QString &path);

// Sign-in to an account whose e-mail address is not confirmed yet. Its text form is
// always the fixed confirmation hint, whatever message it was built with.
class EmailNotConfirmedException : public VelException {
public:
    static const QString &fixedText();

    explicit EmailNotConfirmedException(QString message = fixedText())
        : VelException(std::move(message)) {}
    QString toString() const override { return fixedText(); }
};

// A host could not be reached: the connection failed below HTTP. Carries the
// operating system's error text ("Connection refused", "Connection reset by peer", ...);
// the message is "SocketException: " + that text, with the address when known.
class SocketException : public VelException {
public:
    SocketException(QString osError, QString address = {}, int port = 0);
    const QString &osError() const noexcept { return m_osError; }
    const QString &address() const noexcept { return m_address; }
    int port() const noexcept { return m_port; }

    // True when the failure means the unit is not online (rather than no internet).
    // "Connection refused" counts only where the caller says so (the general wrapper).
    bool meansUnitNotOnline(bool connectionRefusedCounts) const;

private:
    QString m_osError;
    QString m_address;
    int m_port;
};

// A failure of the push-notification service, identified by its code; the message is
// "[code] text".
class PushServiceException : public VelException {
public:
    PushServiceException(QString code, QString message = {});
    const QString &code() const noexcept { return m_code; }

private:
    QString m_code;
};
