#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// The computer's IPv4 address and mask on the LAN and the broadcast address that LAN
// discovery sends its probe to. Each is a dotted IPv4 text, or none when it was not
// found.
struct WifiNetworkInfo {
    std::optional<QString> ip;
    std::optional<QString> subnet;
    std::optional<QString> broadcast;

    friend bool operator==(const WifiNetworkInfo &, const WifiNetworkInfo &) = default;
};

class CustomNetworkInfo {
public:
    // The network information of this computer. A fixed broadcast address (the discovery
    // broadcast setting) is taken as it is and nothing of the machine is read: tests and
    // the demo fix it to a loopback address so no datagram reaches a real network.
    // Otherwise, on Windows: the output of "ipconfig", run from the system directory
    // without a console, falling back to the interface list when the output is in a
    // language whose labels are not known; elsewhere: the interface list.
    static QCoro::Task<WifiNetworkInfo> getWifiNetworkInfo(QString fixedBroadcast = {});

    // Each part of the address ORed with the inverted part of the mask:
    // 192.168.1.23 and 255.255.255.0 give 192.168.1.255. An empty text when either is no
    // dotted IPv4 address.
    static QString calcBroadcast(const QString &ip, const QString &mask);

    // Reads the output of "ipconfig" in German or English: the first "IPv4-Adresse" or
    // "IPv4 Address" line and, independently, the first "Subnetzmaske" or "Subnet Mask"
    // line (case ignored); the first adapter with an IPv4 address wins. The broadcast
    // address is worked out when both were found.
    static WifiNetworkInfo parseIpconfigOutput(const QString &output);

    // What an "ipconfig" run gives: nothing when it failed (exit code not 0); the
    // interface list when its output named no address or mask (a Windows in another
    // language); otherwise the parsed output.
    static WifiNetworkInfo fromIpconfigRun(int exitCode, const QString &output,
                                           const std::function<WifiNetworkInfo()> &interfaceList);

    // The first interface that is up, running, not the loopback interface and has an
    // IPv4 address with a mask.
    static WifiNetworkInfo fromInterfaceList();
};
