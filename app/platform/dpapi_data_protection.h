#pragma once

#include "platform/data_protection.h"

#ifdef _WIN32

// Secrets sealed with the Windows data protection API (DPAPI) under the signed-in
// Windows user's credentials: only that user on this computer can open them. No key
// file is involved.
class DpapiDataProtection : public DataProtection {
protected:
    QString scheme() const override { return QStringLiteral("dpapi1"); }
    QByteArray seal(const QByteArray &plain) override;
    std::optional<QByteArray> open(const QByteArray &sealed) override;
};

#endif
