#include "platform/app_http_client.h"

#include "exceptions/exceptions.h"
#include "platform/tls_trust.h"

std::shared_ptr<NetworkHttpClient> makeAppHttpClient(const AppSettings &settings) {
    if (!settings.caFile.isEmpty() && !trustExtraCertificateAuthorities(settings.caFile))
        throw CustomException(
            QStringLiteral("Die Zertifikatsdatei \"%1\" enthält kein Zertifikat.").arg(settings.caFile));
    NetworkHttpClient::setHttp2TransportDefault(settings.http2Transport);
    auto http = std::make_shared<NetworkHttpClient>(nullptr, NetworkHttpClient::appManagerCount);
    http->setRequestTimeout(std::chrono::milliseconds(settings.requestTimeoutMs));
    return http;
}
