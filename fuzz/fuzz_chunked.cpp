// Feeds arbitrary bytes, cut into pieces, to the reader of the units' parameter replies.
// The reader must give a text or throw CustomException; anything else is a finding.

#include "change_notifier/chunked_parameter_reader.h"
#include "exceptions/exceptions.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <deque>

namespace {

// A stream whose pieces are all there already, so the reader runs to its end at once.
class BufferedStream : public HttpStream {
public:
    explicit BufferedStream(std::deque<QByteArray> pieces)
        : m_pieces(std::move(pieces)) {}
    int statusCode() const override { return 200; }
    const HttpHeaders &headers() const override { return m_headers; }
    const QUrl &url() const override { return m_url; }
    QCoro::Task<std::optional<QByteArray>> nextPiece() override {
        if (m_aborted || m_pieces.empty())
            co_return std::nullopt;
        QByteArray piece = m_pieces.front();
        m_pieces.pop_front();
        co_return piece;
    }
    void abort() override { m_aborted = true; }

private:
    std::deque<QByteArray> m_pieces;
    HttpHeaders m_headers;
    QUrl m_url;
    bool m_aborted = false;
};

QCoro::Task<> readOnce(std::unique_ptr<BufferedStream> stream, bool *finished) {
    try {
        const QString json = co_await readChunkedParameterJson(std::move(stream));
        (void)json;
    } catch (const CustomException &) {
    }
    *finished = true;
}

} // namespace

// The reader's deadline is a timer, which needs an application object.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the piece size, so pieces split markers and characters.
    const size_t pieceSize = 1 + data[0] % 16;
    std::deque<QByteArray> pieces;
    for (size_t offset = 1; offset < size; offset += pieceSize)
        pieces.emplace_back(reinterpret_cast<const char *>(data + offset),
                            static_cast<qsizetype>(std::min(pieceSize, size - offset)));
    bool finished = false;
    readOnce(std::make_unique<BufferedStream>(std::move(pieces)), &finished);
    if (!finished)
        std::abort(); // nothing here waits, so the reader must have ended
    return 0;
}
