/*
 * Checks how raw HTTP results become texts and failure classes, on hand-built values and without
 * network traffic. The decoding tests put a Content-Type header and bytes into an HttpReply and
 * compare its text(). The error tests send a Qt error code and Qt's text through osErrorTextFor()
 * and pass a resulting text on to SocketException, which decides whether the unit counts as not
 * online. The last test separates codes that stand for an HTTP answer from those of a failed
 * exchange. The tests share no state.
 */
#include "exceptions/exceptions.h"
#include "platform/http_reply.h"
#include "platform/net_failure.h"

#include <QTest>

// Reply decoding by charset and the mapping of Qt's network errors to OS error texts.
class TestHttpReply : public QObject {
    Q_OBJECT
private slots:
    void decodesByCharset_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        const QString aeUe = QStringLiteral("Küche ä");
        QTest::newRow("utf-8") << QByteArray("application/json; charset=utf-8") << aeUe.toUtf8() << aeUe;
        // Parameter name in capitals, blanks around the equals sign and a quoted value must still
        // select UTF-8.
        QTest::newRow("UTF-8 quoted, odd spacing")
            << QByteArray("text/plain;CHARSET = \"UTF-8\"") << aeUe.toUtf8() << aeUe;
        // Without a charset the body is read as ISO-8859-1 even if it holds UTF-8: the two bytes
        // C3 BC of "ü" become the two characters "Ã¼". The expected text is made by the same
        // misreading.
        QTest::newRow("no charset: iso-8859-1, not utf-8")
            << QByteArray("application/json") << aeUe.toUtf8() << QString::fromLatin1(aeUe.toUtf8());
        // A null content type tells the test slot to leave the header out altogether.
        QTest::newRow("no content-type at all")
            << QByteArray() << QByteArray("\xe4\xfc") << QStringLiteral("äü");
        QTest::newRow("iso-8859-1 named")
            << QByteArray("text/plain; charset=ISO-8859-1") << QByteArray("K\xfc") << QStringLiteral("Kü");
        // 0x80 is the euro sign in windows-1252 but a control character in ISO-8859-1.
        QTest::newRow("windows-1252") << QByteArray("text/plain; charset=windows-1252")
                                      << QByteArray("\x80 5") << QStringLiteral("€ 5");
        QTest::newRow("unknown charset: iso-8859-1") << QByteArray("text/plain; charset=x-no-such-set")
                                                     << QByteArray("ok \xe4") << QStringLiteral("ok ä");
        // 0xFF cannot occur in UTF-8; it turns into one replacement character and decoding goes on
        // with the "b". The literal is split because "\xffb" would be read as a single hex escape.
        QTest::newRow("malformed utf-8 becomes U+FFFD") << QByteArray("text/plain; charset=utf-8")
                                                        << QByteArray("a\xff"
                                                                      "b")
                                                        << QStringLiteral("a\uFFFDb");
        // EF BB BF is U+FEFF in UTF-8. It stays as the first character of the text, so callers see
        // it.
        QTest::newRow("byte-order mark kept") << QByteArray("text/plain; charset=utf-8")
                                              << QByteArray("\xef\xbb\xbftok") << QStringLiteral("\uFEFFtok");
        QTest::newRow("empty body") << QByteArray("text/plain; charset=utf-8") << QByteArray() << QString();
    }
    void decodesByCharset() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        HttpReply reply;
        if (!contentType.isNull())
            reply.headers = {{"Content-Type", contentType}};
        reply.body = body;
        QCOMPARE(reply.text(), expected);
    }

    void headerLookupIgnoresCase() {
        // Two entries differ only in case, and the first one in list order wins. A missing header
        // gives a null array, which can be told apart from a header with an empty value.
        const HttpHeaders headers{{"X-One", "1"}, {"content-type", "a"}, {"Content-Type", "b"}};
        QCOMPARE(httpHeaderValue(headers, "CONTENT-TYPE"), QByteArray("a"));
        QVERIFY(httpHeaderValue(headers, "missing").isNull());
    }

    void mapsNetworkErrorsToOsTexts_data() {
        QTest::addColumn<QNetworkReply::NetworkError>("error");
        QTest::addColumn<QString>("qtText");
        QTest::addColumn<QString>("expected"); // empty: not a connection failure
        QTest::addColumn<bool>("unitNotOnline");

        using E = QNetworkReply::NetworkError;
        QTest::newRow("refused") << E::ConnectionRefusedError << "Connection refused"
                                 << "Connection refused" << true;
        QTest::newRow("closed/reset") << E::RemoteHostClosedError << "Connection closed"
                                      << "Connection reset by peer" << true;
        QTest::newRow("aborted") << E::OperationCanceledError << "Operation canceled"
                                 << "Software caused connection abort" << true;
        // This row, the next one and "other socket error" share one Qt code, so the mapping has to
        // look at Qt's text as well. "Host unreachable" counts as unit not online, while "Network
        // unreachable" does not.
        QTest::newRow("EHOSTUNREACH") << E::UnknownNetworkError << "Host unreachable"
                                      << "No route to host" << true;
        QTest::newRow("ENETUNREACH") << E::UnknownNetworkError << "Network unreachable"
                                     << "Network is unreachable" << false;
        QTest::newRow("host not found") << E::HostNotFoundError << "Host x.example not found"
                                        << "Name or service not known" << false;
        QTest::newRow("timeout") << E::TimeoutError << "Socket operation timed out"
                                 << "Connection timed out" << false;
        QTest::newRow("other socket error keeps Qt's text") << E::UnknownNetworkError << "Permission denied"
                                                            << "Permission denied" << false;
        // A result without a value means that this is no socket failure; value_or() in the test
        // slot turns it into the empty expected text.
        QTest::newRow("TLS handshake is no socket failure")
            << E::SslHandshakeFailedError << "SSL handshake failed"
            << "" << false;
        QTest::newRow("protocol failure is no socket failure") << E::ProtocolFailure << "bad"
                                                               << "" << false;
        QTest::newRow("HTTP 404 is no socket failure") << E::ContentNotFoundError << "Not Found"
                                                       << "" << false;
    }
    void mapsNetworkErrorsToOsTexts() {
        QFETCH(QNetworkReply::NetworkError, error);
        QFETCH(QString, qtText);
        QFETCH(QString, expected);
        QFETCH(bool, unitNotOnline);
        const auto text = osErrorTextFor(error, qtText);
        QCOMPARE(text.value_or(QString()), expected);
        // The texts must land in the right class of the app's failure dialogs.
        if (text)
            QCOMPARE(SocketException(*text).meansUnitNotOnline(true), unitNotOnline);
    }

    void statusErrorsAreAnswers() {
        using E = QNetworkReply::NetworkError;
        // The server did answer for these codes, if only with an error status. The code's number
        // serves as the failure message, because a loop has no row name to identify the case.
        for (E e : {E::ContentNotFoundError, E::AuthenticationRequiredError, E::InternalServerError,
                    E::ServiceUnavailableError, E::ProtocolInvalidOperationError, E::UnknownContentError})
            QVERIFY2(isHttpStatusError(e), QByteArray::number(int(e)));
        for (E e : {E::ConnectionRefusedError, E::RemoteHostClosedError, E::ProtocolFailure,
                    E::OperationCanceledError})
            QVERIFY2(!isHttpStatusError(e), QByteArray::number(int(e)));
    }
};

QTEST_GUILESS_MAIN(TestHttpReply)
#include "tst_http_reply.moc"
