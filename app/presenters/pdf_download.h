#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

class HttpClient;
class HttpStream;
class QTemporaryFile;

// Fetches the document of the PDF page into a temporary file, with progress, so the
// viewer opens a local file. The file lives as long as this object (the page); a
// download still running when it goes away is abandoned and its connection closed.
//
// Failures end in status Failed with a German text for the page: an HTTP status other
// than 200, a connection that fails or stalls, a reply that is no PDF, and (reported by
// the page through reportUnreadable) a file the viewer cannot read. Redirects of the
// web site are followed (at most five, to http or https addresses only).
class PdfDownload : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(qint64 bytesReceived READ bytesReceived NOTIFY progressChanged)
    // -1 while the size is unknown (no content-length)
    Q_PROPERTY(qint64 bytesTotal READ bytesTotal NOTIFY progressChanged)
    // 0..1, or -1 while the size is unknown
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // The downloaded document, once Ready
    Q_PROPERTY(QUrl localFile READ localFile NOTIFY statusChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)

public:
    enum Status { Idle, Loading, Ready, Failed };
    Q_ENUM(Status)

    // The texts the page shows.
    static QString httpStatusText(int status);
    static QString connectionFailureText();
    static QString notPdfText();
    static QString unreadableText();
    static QString invalidAddressText();

    explicit PdfDownload(QObject *parent = nullptr);
    ~PdfDownload() override;

    const QString &url() const { return m_url; }
    // A new address starts its download at once (any running one is abandoned).
    void setUrl(const QString &url);
    Status status() const { return m_status; }
    qint64 bytesReceived() const { return m_received; }
    qint64 bytesTotal() const { return m_total; }
    double progress() const;
    QUrl localFile() const;
    const QString &errorText() const { return m_errorText; }

    // Downloads the address again (after a failure).
    Q_INVOKABLE void retry();
    // The viewer could not open the downloaded file.
    Q_INVOKABLE void reportUnreadable();

signals:
    void urlChanged();
    void statusChanged();
    void progressChanged();

private:
    void start();
    void abandon();
    void fail(const QString &text);
    QCoro::Task<> run(std::shared_ptr<HttpClient> http, QUrl url, quint64 generation);

    std::shared_ptr<HttpClient> m_http;
    QString m_url;
    Status m_status = Idle;
    qint64 m_received = 0;
    qint64 m_total = -1;
    QString m_errorText;
    std::unique_ptr<QTemporaryFile> m_file;
    HttpStream *m_stream = nullptr; // the running download's stream, owned by run()
    quint64 m_generation = 0;       // changes when a download is started or abandoned
};
