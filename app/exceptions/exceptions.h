#pragma once

#include <QString>

#include <exception>
#include <string>

// The failures of the app. Each carries one finished German message for the user;
// what() gives it as UTF-8, toString() as QString. The classes deliberately share
// no base but std::exception: callers tell them apart by type.

namespace vel::detail {
// Holds the message in both encodings so what() can hand out a stable pointer.
class MessageHolder {
public:
    explicit MessageHolder(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString &message() const noexcept { return m_message; }
    const char *utf8() const noexcept { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};
} // namespace vel::detail

#define VEL_DECLARE_EXCEPTION(Name)                                                                          \
    class Name : public std::exception {                                                                     \
    public:                                                                                                  \
        explicit Name(QString message = {}) : m_holder(std::move(message)) {}                                \
        const QString &message() const noexcept { return m_holder.message(); }                               \
        QString toString() const { return m_holder.message(); }                                              \
        const char *what() const noexcept override { return m_holder.utf8(); }                               \
                                                                                                             \
    private:                                                                                                 \
        vel::detail::MessageHolder m_holder;                                                                 \
    };

// A failure whose message is meant for the user unchanged.
VEL_DECLARE_EXCEPTION(CustomException)
// A command the unit or the service reported as failed.
VEL_DECLARE_EXCEPTION(ServerException)
// A reply whose status was not 200: "Http Status Code: <n>\n<path>".
VEL_DECLARE_EXCEPTION(HttpStatusException)
// A required parameter is missing from a snapshot; never reaches the user.
VEL_DECLARE_EXCEPTION(SnapshotParameterMissingException)

#undef VEL_DECLARE_EXCEPTION

// Builds the HttpStatusException of a reply with an unexpected status.
HttpStatusException httpStatusException(int statusCode, const QString &path);

// Sign-in to an account whose e-mail address is not confirmed yet. Its text form is
// always the fixed confirmation hint, whatever message it was built with.
class EmailNotConfirmedException : public std::exception {
public:
    static const QString &fixedText();

    explicit EmailNotConfirmedException(QString message = fixedText()) : m_holder(std::move(message)) {}
    const QString &message() const noexcept { return m_holder.message(); }
    QString toString() const { return fixedText(); }
    const char *what() const noexcept override { return m_holder.utf8(); }

private:
    vel::detail::MessageHolder m_holder;
};

// A host could not be reached: the connection failed below HTTP. Carries the
// operating system's error text ("Connection refused", "Connection reset by peer", ...).
class SocketException : public std::exception {
public:
    SocketException(QString osError, QString address = {}, int port = 0);
    const QString &osError() const noexcept { return m_osError; }
    const QString &address() const noexcept { return m_address; }
    int port() const noexcept { return m_port; }
    QString toString() const;
    const char *what() const noexcept override { return m_text.c_str(); }

    // True when the failure means the unit is not online (rather than no internet).
    // "Connection refused" counts only where the caller says so (the general wrapper).
    bool meansUnitNotOnline(bool connectionRefusedCounts) const;

private:
    QString m_osError;
    QString m_address;
    int m_port;
    std::string m_text;
};

// A failure of the push-notification service, identified by its code.
class PushServiceException : public std::exception {
public:
    PushServiceException(QString code, QString message = {});
    const QString &code() const noexcept { return m_code; }
    const char *what() const noexcept override { return m_text.c_str(); }

private:
    QString m_code;
    std::string m_text;
};
