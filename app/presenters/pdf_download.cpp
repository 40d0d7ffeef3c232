#include "presenters/pdf_download.h"

#include "exceptions/exceptions.h"
#include "platform/http_client.h"
#include "platform/task_guard.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPointer>
#include <QTemporaryFile>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcDocument, "vel.document", QtInfoMsg)

namespace {

constexpr int maximumRedirects = 5;
// A stalled transfer ends after this long without a byte.
constexpr std::chrono::seconds stallTimeout{30};

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A PDF starts with "%PDF-"; readers accept up to 1024 bytes of something else before it.
constexpr qsizetype headerWindow = 1024;
bool looksLikePdf(const QByteArray &head) {
    return head.contains("%PDF-");
}

// A failure with the text the page shows.
struct DownloadFailure {
    QString text;
};

} // namespace

QString PdfDownload::httpStatusText(int status) {
    if (status == 404 || status == 410)
        return QStringLiteral("Das Dokument wurde auf dem Server nicht gefunden (HTTP-Status %1).")
            .arg(status);
    return QStringLiteral(
               "Das Dokument konnte nicht geladen werden: Der Server antwortete mit dem HTTP-Status %1.")
        .arg(status);
}

QString PdfDownload::connectionFailureText() {
    return QStringLiteral(
        "Das Dokument konnte nicht geladen werden. Bitte prüfen Sie Ihre Internetverbindung "
        "und versuchen Sie es erneut.");
}

QString PdfDownload::notPdfText() {
    return QStringLiteral("Die geladene Datei ist kein PDF-Dokument und kann nicht angezeigt werden.");
}

QString PdfDownload::unreadableText() {
    return QStringLiteral("Das Dokument ist beschädigt und kann nicht angezeigt werden.");
}

QString PdfDownload::invalidAddressText() {
    return QStringLiteral("Die Adresse des Dokuments ist ungültig.");
}

PdfDownload::PdfDownload(QObject *parent)
    : QObject(parent)
    , m_http(std::make_shared<NetworkHttpClient>()) {}

PdfDownload::~PdfDownload() {
    abandon();
}

void PdfDownload::setUrl(const QString &url) {
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    start();
}

double PdfDownload::progress() const {
    if (m_status == Ready)
        return 1.0;
    if (m_total <= 0)
        return -1.0;
    return std::min(1.0, double(m_received) / double(m_total));
}

QUrl PdfDownload::localFile() const {
    return m_status == Ready && m_file ? QUrl::fromLocalFile(m_file->fileName()) : QUrl();
}

void PdfDownload::retry() {
    start();
}

void PdfDownload::reportUnreadable() {
    if (m_status == Ready)
        fail(unreadableText());
}

void PdfDownload::abandon() {
    ++m_generation;
    if (HttpStream *stream = std::exchange(m_stream, nullptr))
        stream->abort(); // may resume run() at once; it sees the new generation and stops
    m_file.reset();
}

void PdfDownload::fail(const QString &text) {
    qCInfo(lcDocument).noquote() << "document not shown:" << text;
    m_file.reset();
    m_errorText = text;
    m_status = Failed;
    emit statusChanged();
}

void PdfDownload::start() {
    abandon();
    m_received = 0;
    m_total = -1;
    m_errorText.clear();
    const QUrl url(m_url, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (m_url.isEmpty()) {
        m_status = Idle;
        emit statusChanged();
        emit progressChanged();
        return;
    }
    m_status = Loading;
    emit statusChanged();
    emit progressChanged();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        fail(invalidAddressText());
        return;
    }
    startGuarded(run(m_http, url, m_generation), "document download");
}

QCoro::Task<> PdfDownload::run(std::shared_ptr<HttpClient> http, QUrl url, quint64 generation) {
    QPointer<PdfDownload> self(this);
    // False once the page is gone or another download took over; nothing of this
    // object may be touched then.
    const auto current = [&self, generation] { return self && self->m_generation == generation; };
    QString failure;
    try {
        HttpRequestOptions options;
        options.inactivityTimeout = stallTimeout;
        std::unique_ptr<HttpStream> stream;
        for (int redirects = 0;; ++redirects) {
            stream = co_await http->openStream(url, {}, options);
            if (!current())
                co_return;
            if (!isRedirect(stream->statusCode()))
                break;
            const QUrl next = url.resolved(
                QUrl(QString::fromUtf8(httpHeaderValue(stream->headers(), "location").trimmed())));
            const QString scheme = next.scheme().toLower();
            if (redirects >= maximumRedirects || !next.isValid() ||
                (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
                throw DownloadFailure{httpStatusText(stream->statusCode())};
            qCDebug(lcDocument) << "redirected to" << next.toDisplayString(QUrl::RemoveUserInfo);
            url = next;
        }
        if (stream->statusCode() != 200)
            throw DownloadFailure{httpStatusText(stream->statusCode())};

        bool sizeKnown = false;
        const qint64 size =
            httpHeaderValue(stream->headers(), "content-length").trimmed().toLongLong(&sizeKnown);
        m_total = sizeKnown ? size : -1;
        m_stream = stream.get();
        auto file =
            std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/vel-dokument-XXXXXX.pdf"));
        if (!file->open())
            throw DownloadFailure{QStringLiteral("Das Dokument konnte nicht zwischengespeichert werden: %1")
                                      .arg(file->errorString())};
        emit progressChanged();

        QByteArray head;
        while (std::optional<QByteArray> piece = co_await stream->nextPiece()) {
            if (!current())
                co_return;
            if (head.size() < headerWindow)
                head += piece->left(headerWindow - head.size());
            if (file->write(*piece) != piece->size())
                throw DownloadFailure{
                    QStringLiteral("Das Dokument konnte nicht zwischengespeichert werden: %1")
                        .arg(file->errorString())};
            m_received += piece->size();
            emit progressChanged();
        }
        if (!current())
            co_return; // abandoned: the stream ended without its body
        m_stream = nullptr;
        if (!looksLikePdf(head))
            throw DownloadFailure{notPdfText()};
        if (!file->flush())
            throw DownloadFailure{QStringLiteral("Das Dokument konnte nicht zwischengespeichert werden: %1")
                                      .arg(file->errorString())};
        file->close(); // the name stays; the file goes when the object does
        m_file = std::move(file);
        m_total = m_received;
        m_status = Ready;
        qCDebug(lcDocument) << "document ready:" << m_received << "bytes";
        emit progressChanged();
        emit statusChanged();
        co_return;
    } catch (const DownloadFailure &e) {
        failure = e.text;
    } catch (const SocketException &e) {
        qCInfo(lcDocument).noquote() << "connection failed:" << e.message();
        failure = connectionFailureText();
    } catch (const HttpClientException &e) {
        qCInfo(lcDocument).noquote() << "transfer failed:" << e.detail();
        failure = connectionFailureText();
    } catch (const VelException &e) {
        qCInfo(lcDocument).noquote() << "download failed:" << e.message();
        failure = connectionFailureText();
    }
    if (current()) {
        m_stream = nullptr;
        fail(failure);
    }
}
