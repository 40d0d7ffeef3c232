/*
 * Seals and opens bytes with Windows DPAPI for the signed-in user. Both directions lend their
 * input to the API through blobOf() and collect the output with takeBlob(). A failed call becomes
 * an exception in seal() and nullopt in open().
 */
#include "platform/dpapi_data_protection.h"

#ifdef _WIN32

#include "exceptions/exceptions.h"

#include <windows.h>

#include <dpapi.h>

namespace {

// Ties the sealed values to this app: another program of the same user that calls
// DPAPI without this entropy cannot open them.
const char kEntropy[] = "Vel Ventaro local user store";

// The blob only borrows the bytes, so the array must outlive the API call.
DATA_BLOB blobOf(const QByteArray &bytes) {
    return DATA_BLOB{DWORD(bytes.size()), reinterpret_cast<BYTE *>(const_cast<char *>(bytes.constData()))};
}

QByteArray takeBlob(DATA_BLOB &blob) {
    QByteArray bytes(reinterpret_cast<const char *>(blob.pbData), qsizetype(blob.cbData));
    // Wiped before it is freed, since after CryptUnprotectData this buffer holds the clear secret.
    SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
    return bytes;
}

} // namespace

QByteArray DpapiDataProtection::seal(const QByteArray &plain) {
    DATA_BLOB input = blobOf(plain);
    DATA_BLOB entropy{DWORD(sizeof(kEntropy) - 1), reinterpret_cast<BYTE *>(const_cast<char *>(kEntropy))};
    DATA_BLOB output{};
    if (!CryptProtectData(&input, L"Vel Ventaro", &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &output))
        throw CustomException(secretNotProtectableMessage());
    return takeBlob(output);
}

std::optional<QByteArray> DpapiDataProtection::open(const QByteArray &sealed) {
    DATA_BLOB input = blobOf(sealed);
    // Must equal the entropy used in seal(), again without the terminating null, or the call
    // fails.
    DATA_BLOB entropy{DWORD(sizeof(kEntropy) - 1), reinterpret_cast<BYTE *>(const_cast<char *>(kEntropy))};
    DATA_BLOB output{};
    if (!CryptUnprotectData(&input, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
        return std::nullopt;
    return takeBlob(output);
}

#endif
