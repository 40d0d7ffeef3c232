// LAN discovery without a network: the probe, the reply decoder, the found-unit rules,
// the broadcast calculation and the reading of "ipconfig" output.

#include "model/discovery_reply.h"
#include "model/unit_types.h"
#include "platform/custom_network_info.h"

#include <QTest>
#include <QtEndian>

namespace {

// The defaults describe one complete, valid reply, so a test changes only the field it is about
// and passes the rest on. decodesEveryField and unitTypeByProductId repeat these values as
// literals, so a new default here has to be carried over to them.
struct ReplyFields {
    // Raw bytes in the order of the dotted text (c0 = 192, a8 = 168, 01 = 1, 14 = 20), unlike the
    // four numbers below, which replyBytes writes lowest byte first.
    QByteArray address = QByteArray::fromHex("c0a80114"); // 192.168.1.20
    quint32 productId = 14675;
    quint32 major = 1;
    quint32 minor = 27;
    quint32 checksum = 0xA1B2C3D4;
    QByteArray identification = "Vel-RT";
    QByteArray serial = "VRT00001";
};

// A reply laid out as the units send it; the identification is padded with zero bytes.
QByteArray replyBytes(const ReplyFields &f) {
    // The buffer gets its full length at once, and each later step overwrites in place. A
    // replacement of a different size than the bytes it replaces would shift the fields behind it.
    QByteArray bytes(discoveryReplyLength, '\0');
    bytes.replace(0, 4, f.address);
    qToLittleEndian<quint32>(f.productId, bytes.data() + 4);
    qToLittleEndian<quint32>(f.major, bytes.data() + 8);
    qToLittleEndian<quint32>(f.minor, bytes.data() + 12);
    qToLittleEndian<quint32>(f.checksum, bytes.data() + 16);
    // The count replaced equals the count inserted, so the length stays and the rest of the field
    // keeps the zeros from the buffer's creation. The field has room for 32 bytes, 20 to 51; the
    // serial starts at 52.
    bytes.replace(20, f.identification.size(), f.identification);
    // Padding or cutting to exactly eight bytes keeps the total length right for a serial of
    // another size: an empty one becomes eight zeros.
    bytes.replace(52, 8, f.serial.leftJustified(8, '\0', true));
    // The last twelve bytes are neither zero nor plain text, so a decoder that ran past the serial
    // at 59 would show it in the decoded text.
    for (int i = 60; i < discoveryReplyLength; ++i)
        bytes[i] = char(0xEE); // never read
    return bytes;
}

// The first adapter is disconnected and has no address, the second is complete, and the third has
// another address. A parser that gave up at the first adapter or let the last one win would not
// return 192.168.178.34.
const QString englishIpconfig =
    QStringLiteral("\r\nWindows IP Configuration\r\n\r\n\r\n"
                   "Wireless LAN adapter WLAN:\r\n\r\n"
                   "   Media State . . . . . . . . . . . : Media disconnected\r\n"
                   "   Connection-specific DNS Suffix  . :\r\n\r\n"
                   "Ethernet adapter Ethernet:\r\n\r\n"
                   "   Connection-specific DNS Suffix  . : fritz.box\r\n"
                   "   Link-local IPv6 Address . . . . . : fe80::1c2d:3e4f:5a6b:7c8d%12\r\n"
                   "   IPv4 Address. . . . . . . . . . . : 192.168.178.34\r\n"
                   "   Subnet Mask . . . . . . . . . . . : 255.255.255.0\r\n"
                   "   Default Gateway . . . . . . . . . : 192.168.178.1\r\n\r\n"
                   "Ethernet adapter vEthernet (WSL):\r\n\r\n"
                   "   IPv4 Address. . . . . . . . . . . : 172.28.16.1\r\n"
                   "   Subnet Mask . . . . . . . . . . . : 255.255.240.0\r\n");

// Differs from the English text in its labels, in the hyphen of "IPv4-Adresse" and in the mark
// glued to the address. The gateway line also holds an IPv4 address, which must not be taken for
// the unit's own network address.
const QString germanIpconfig =
    QStringLiteral("\r\nWindows-IP-Konfiguration\r\n\r\n\r\n"
                   "Ethernet-Adapter Ethernet:\r\n\r\n"
                   "   Verbindungsspezifisches DNS-Suffix: fritz.box\r\n"
                   "   Verbindungslokale IPv6-Adresse  . : fe80::1c2d:3e4f:5a6b:7c8d%12\r\n"
                   "   IPv4-Adresse  . . . . . . . . . . : 10.0.5.7(Bevorzugt)\r\n"
                   "   Subnetzmaske  . . . . . . . . . . : 255.255.0.0\r\n"
                   "   Standardgateway . . . . . . . . . : 10.0.0.1\r\n");

// Complete output whose labels the parser does not recognise. It yields nothing from
// parseIpconfigOutput and sends fromIpconfigRun to the interface list.
const QString spanishIpconfig =
    QStringLiteral("\r\nConfiguración IP de Windows\r\n\r\n"
                   "Adaptador de Ethernet Ethernet:\r\n\r\n"
                   "   Dirección IPv4. . . . . . . . . . . . . . : 192.168.1.50\r\n"
                   "   Máscara de subred . . . . . . . . . . . . : 255.255.255.0\r\n");

using Info = WifiNetworkInfo;
// An absent value, which differs from an optional holding an empty string when the two are
// compared.
const std::optional<QString> none;

} // namespace

// Lets the type travel through a test data column and QFETCH. The macro specialises a Qt template,
// so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(WifiNetworkInfo)

class TestDiscoveryReply : public QObject {
    Q_OBJECT

private slots:
    // The expected bytes and port are written out as literals, so an edit to either constant in
    // the model fails here instead of passing unnoticed.
    void probeIsTheFourFixedBytes() {
        QCOMPARE(discoveryProbe(), QByteArray::fromHex("53688822"));
        QCOMPARE(defaultDiscoveryPort, 2904);
    }

    // Also fixes the text forms: major 1 and minor 27 become "V1.27", and the checksum is shown as
    // eight upper-case hex digits, although its bytes lie in the buffer as D4 C3 B2 A1.
    void decodesEveryField() {
        const auto reply = decodeDiscoveryReply(replyBytes({}));
        QVERIFY(reply);
        QCOMPARE(reply->ipAddress, QStringLiteral("192.168.1.20"));
        QCOMPARE(reply->productId, 14675u);
        QCOMPARE(reply->softwareVersion(), QStringLiteral("V1.27"));
        QCOMPARE(reply->checksumText(), QStringLiteral("A1B2C3D4"));
        QCOMPARE(reply->identification, QStringLiteral("Vel-RT"));
        QCOMPARE(reply->serialNumber, QStringLiteral("VRT00001"));
    }

    void numbersAreLittleEndian() {
        // 14675 arrives as 53 39 00 00; high bytes must not be lost either.
        QByteArray bytes = replyBytes({});
        // Raw bytes replace what replyBytes wrote, so the byte order is checked without relying on
        // the helper's own conversion: 0x39 * 256 + 0x53 = 14592 + 83 = 14675.
        bytes.replace(4, 4, QByteArray::fromHex("53390000"));
        // Eight bytes cover two neighbouring fields, major at offset 8 and minor at offset 12.
        bytes.replace(8, 8,
                      QByteArray::fromHex("02000000"
                                          "05000000"));
        QCOMPARE(decodeDiscoveryReply(bytes)->productId, 14675u);
        QCOMPARE(decodeDiscoveryReply(bytes)->softwareVersion(), QStringLiteral("V2.5"));
        // Four different bytes, so a lost or swapped one changes the result.
        bytes.replace(4, 4, QByteArray::fromHex("01020304"));
        QCOMPARE(decodeDiscoveryReply(bytes)->productId, 0x04030201u);
        // Only the major number is replaced; the minor is still 5 from above. The value must stay
        // unsigned up to the text, since a signed conversion would print -1.
        bytes.replace(8, 4, QByteArray::fromHex("ffffffff"));
        QCOMPARE(decodeDiscoveryReply(bytes)->softwareVersion(), QStringLiteral("V4294967295.5"));
    }

    void textFields_data() {
        QTest::addColumn<QByteArray>("identification");
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QString>("expectedIdentification");
        QTest::addColumn<QString>("expectedSerial");
        QTest::newRow("padded with zeros") << QByteArray("Vel-30") << QByteArray("V3030303") << "Vel-30"
                                           << "V3030303";
        // The length 9 is passed because the constructor would otherwise stop at the first zero.
        // The literal is split before "30" since "\030" would be read as a single octal escape.
        QTest::newRow("zeros between characters are dropped") << QByteArray("Ve\0l-\0\0"
                                                                            "30",
                                                                            9)
                                                              << QByteArray("V3030303") << "Vel-30"
                                                              << "V3030303";
        // The text fills all 32 bytes and no zero ends it, so the decoder has to stop at the
        // field's length and not run on into the serial.
        QTest::newRow("the whole field")
            << QByteArray(32, 'x') << QByteArray("12345678") << QString(32, u'x') << "12345678";
        // The two fields treat zeros differently: an all-zero identification becomes an empty
        // string, while an all-zero serial becomes eight null characters.
        QTest::newRow("empty") << QByteArray() << QByteArray(8, '\0') << "" << QString(8, QChar(0));
        QTest::newRow("serial keeps its zeros") << QByteArray("PN-X2") << QByteArray("VX9012\0\0", 8)
                                                << "PN-X2" << QStringLiteral("VX9012") + QString(2, QChar(0));
        // One byte per character: fc is ü. These bytes are not valid UTF-8, so decoding them that
        // way would lose the umlauts. The literals are split because a hex escape takes in every
        // hex digit that follows, here the "f" of "ftung" and the "0001".
        QTest::newRow("Latin-1") << QByteArray("L\xfc"
                                               "ftung")
                                 << QByteArray("\xe4\xf6\xfc\xdf"
                                               "0001")
                                 << QStringLiteral("Lüftung") << QStringLiteral("äöüß0001");
    }

    void textFields() {
        QFETCH(QByteArray, identification);
        QFETCH(QByteArray, serial);
        ReplyFields fields;
        fields.identification = identification;
        fields.serial = serial;
        const auto reply = decodeDiscoveryReply(replyBytes(fields));
        QVERIFY(reply);
        QTEST(reply->identification, "expectedIdentification");
        QTEST(reply->serialNumber, "expectedSerial");
        // Holds for every row, whatever the serial contains: zeros count as characters and are not
        // trimmed.
        QCOMPARE(reply->serialNumber.size(), 8);
    }

    // QString compares the full length, null characters included, so eight characters never equal
    // the six of "VX9012". Code that compares a serial from a reply with one from elsewhere has to
    // allow for this.
    void serialWithZerosDiffersFromTheShortOne() {
        ReplyFields fields;
        fields.serial = QByteArray("VX9012\0\0", 8);
        const auto reply = decodeDiscoveryReply(replyBytes(fields));
        QVERIFY(reply->serialNumber != QStringLiteral("VX9012"));
    }

    void onlyExactly72Bytes_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("empty") << 0;
        QTest::newRow("the probe") << 4;
        QTest::newRow("71") << 71;
        QTest::newRow("73") << 73;
        QTest::newRow("large") << 65507;
    }

    void onlyExactly72Bytes() {
        QFETCH(int, length);
        QByteArray bytes = replyBytes({});
        // Cuts the valid reply or extends it with zeros, so the length is the only thing wrong: 71
        // loses one trailing byte and 73 gains one, while every field before offset 60 is still
        // intact.
        bytes = length <= bytes.size() ? bytes.left(length) : bytes + QByteArray(length - bytes.size(), '\0');
        QVERIFY(!decodeDiscoveryReply(bytes));
    }

    void unitTypeByProductId_data() {
        QTest::addColumn<quint32>("productId");
        QTest::addColumn<int>("kind"); // -1: not listed
        QTest::newRow("14675") << 14675u << int(VentilationUnitKind::Vel50);
        QTest::newRow("14676, a PN-X2 panel, listed like a Vel50")
            << 14676u << int(VentilationUnitKind::Vel50);
        QTest::newRow("14677") << 14677u << int(VentilationUnitKind::Vel30);
        QTest::newRow("14682 is reached only behind a panel") << 14682u << -1;
        QTest::newRow("14700") << 14700u << -1;
        QTest::newRow("0") << 0u << -1;
        // Converted to int this id would be -1, so the row checks that an id outside the int range
        // is not matched to a listed product.
        QTest::newRow("beyond int") << 0xFFFFFFFFu << -1;
    }

    void unitTypeByProductId() {
        QFETCH(quint32, productId);
        QFETCH(int, kind);
        ReplyFields fields;
        fields.productId = productId;
        const auto unit = foundVentilationUnitFromReply(*decodeDiscoveryReply(replyBytes(fields)));
        // Unlisted products give an empty result, so the row ends here; the checks below
        // dereference the unit.
        if (kind < 0) {
            QVERIFY(!unit);
            return;
        }
        QVERIFY(unit);
        QCOMPARE(int(unit->kind()), kind);
        // The id is kept as received, even where the kind is shared. A 14676 panel is listed as
        // Vel50 but remains recognisable by its id, on which the firmware rule depends.
        QCOMPARE(unit->productId, std::optional<int>(int(productId)));
        QCOMPARE(unit->ipAddress, std::optional<QString>(QStringLiteral("192.168.1.20")));
        QCOMPARE(unit->softwareVersion, std::optional<QString>(QStringLiteral("V1.27")));
        QCOMPARE(unit->identification, std::optional<QString>(QStringLiteral("Vel-RT")));
        QCOMPARE(unit->serialNumber, std::optional<QString>(QStringLiteral("VRT00001")));
        // Nothing else is known until the unit is paired and loaded.
        QVERIFY(!unit->guid && !unit->unitName && !unit->nameLueftung && !unit->isSupported);
    }

    void firmwareUpdateRule_data() {
        QTest::addColumn<int>("productId");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("needsUpdate");
        // The rows come in pairs around each product's minimum: for 14675, V1.26 reads as 126 and
        // is too old, while V1.27 reads as 127 and is enough.
        QTest::newRow("14675 V1.26") << 14675 << "V1.26" << true;
        QTest::newRow("14675 V1.27") << 14675 << "V1.27" << false;
        QTest::newRow("14677 V1.32") << 14677 << "V1.32" << true;
        QTest::newRow("14677 V1.33") << 14677 << "V1.33" << false;
        QTest::newRow("14676 V1.20") << 14676 << "V1.20" << true;
        QTest::newRow("14676 V1.21") << 14676 << "V1.21" << false;
        // The digits are read as one number: V2.5 is 25, below every minimum.
        QTest::newRow("14675 V2.5") << 14675 << "V2.5" << true;
        // Joined, the digits make a 22-digit number, too large even for 64 bits. A version that
        // cannot be read counts as outdated.
        QTest::newRow("unreadable") << 14675 << "V99999999999.99999999999" << true;
        QTest::newRow("other product, no minimum") << 14682 << "V0.1" << false;
    }

    // The kind stays Vel50 in every row and only the product id changes. V1.32 is too old for
    // 14677 although it is above the minimum of 14675, so the id decides and not the kind.
    void firmwareUpdateRule() {
        QFETCH(int, productId);
        QFETCH(QString, version);
        const auto unit = makeVentilationUnit(VentilationUnitKind::Vel50);
        unit->productId = productId;
        unit->softwareVersion = version;
        QTEST(foundUnitNeedsFirmwareUpdate(*unit), "needsUpdate");
    }

    void calcBroadcast_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("broadcast");
        QTest::newRow("/24") << "192.168.1.23"
                             << "255.255.255.0"
                             << "192.168.1.255";
        QTest::newRow("/16") << "10.0.5.7"
                             << "255.255.0.0"
                             << "10.0.255.255";
        // The mask splits the third byte: 240 leaves the low four bits to the host, and 16 with
        // those bits set is 16 + 15 = 31. The last byte is all host bits and becomes 255.
        QTest::newRow("/20, not on a byte boundary") << "172.28.16.1"
                                                     << "255.255.240.0"
                                                     << "172.28.31.255";
        // No host bits are left, so the address is its own broadcast address.
        QTest::newRow("/32") << "10.1.2.3"
                             << "255.255.255.255"
                             << "10.1.2.3";
        QTest::newRow("loopback /8") << "127.0.0.1"
                                     << "255.0.0.0"
                                     << "127.255.255.255";
        // From here on the address is unusable, and the result is an empty string, not a partly
        // calculated address.
        QTest::newRow("part above 255") << "192.168.1.300"
                                        << "255.255.255.0"
                                        << "";
        QTest::newRow("no address") << ""
                                    << "255.255.255.0"
                                    << "";
        QTest::newRow("IPv6") << "fe80::1"
                              << "255.255.255.0"
                              << "";
    }

    void calcBroadcast() {
        QFETCH(QString, ip);
        QFETCH(QString, mask);
        QTEST(CustomNetworkInfo::calcBroadcast(ip, mask), "broadcast");
    }

    void ipconfigOutput_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<WifiNetworkInfo>("expected");
        QTest::newRow("English: the first adapter with an address")
            << englishIpconfig
            << Info{QStringLiteral("192.168.178.34"), QStringLiteral("255.255.255.0"),
                    QStringLiteral("192.168.178.255")};
        // "(Bevorzugt)" must be cut from the address before the broadcast is calculated from it.
        QTest::newRow("German, with the preference mark")
            << germanIpconfig
            << Info{QStringLiteral("10.0.5.7"), QStringLiteral("255.255.0.0"),
                    QStringLiteral("10.0.255.255")};
        // Also covers bare line feeds and shorter dot leaders than the real output has.
        QTest::newRow("labels in other case")
            << QStringLiteral("ipv4 address . . : 10.1.1.9\nSUBNET MASK . . : 255.255.255.0\n")
            << Info{QStringLiteral("10.1.1.9"), QStringLiteral("255.255.255.0"),
                    QStringLiteral("10.1.1.255")};
        // What was found is kept, but a broadcast needs both values, so it stays absent.
        QTest::newRow("mask without address") << QStringLiteral("   Subnet Mask . . . : 255.255.255.0\n")
                                              << Info{none, QStringLiteral("255.255.255.0"), none};
        QTest::newRow("Spanish labels") << spanishIpconfig << Info{};
        QTest::newRow("nothing") << QString() << Info{};
    }

    void ipconfigOutput() {
        QFETCH(QString, output);
        QFETCH(WifiNetworkInfo, expected);
        const WifiNetworkInfo info = CustomNetworkInfo::parseIpconfigOutput(output);
        QCOMPARE(info.ip, expected.ip);
        QCOMPARE(info.subnet, expected.subnet);
        QCOMPARE(info.broadcast, expected.broadcast);
    }

    // The interface list is a fallback for one case only: a run that succeeded but whose labels
    // were not recognised. A failed run gives nothing, even when its output could be parsed, as
    // the row with exit code 1 shows.
    void ipconfigRun_data() {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("broadcast"); // "" for none
        QTest::addColumn<bool>("interfacesRead");
        QTest::newRow("English") << 0 << englishIpconfig << "192.168.178.255" << false;
        QTest::newRow("German") << 0 << germanIpconfig << "10.0.255.255" << false;
        QTest::newRow("another language: the interface list")
            << 0 << spanishIpconfig << "192.168.1.255" << true;
        QTest::newRow("failed run: nothing") << 1 << englishIpconfig << "" << false;
        QTest::newRow("not started: nothing") << -1 << QString() << "" << false;
    }

    // The callback returns the same network that the Spanish text describes, so the broadcast
    // alone cannot tell where the result came from. The flag shows whether the list was read.
    void ipconfigRun() {
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, broadcast);
        bool interfacesRead = false;
        const WifiNetworkInfo info = CustomNetworkInfo::fromIpconfigRun(exitCode, output, [&] {
            interfacesRead = true;
            return Info{QStringLiteral("192.168.1.50"), QStringLiteral("255.255.255.0"),
                        QStringLiteral("192.168.1.255")};
        });
        QCOMPARE(info.broadcast.value_or(QString()), broadcast);
        QTEST(interfacesRead, "interfacesRead");
    }

    void fixedBroadcastReadsNothingOfTheMachine() {
        bool done = false;
        WifiNetworkInfo info;
        // The lambda captures nothing and takes pointers, because captures would live in the
        // temporary lambda object and not in the coroutine's frame.
        [](WifiNetworkInfo *out, bool *finished) -> QCoro::Task<> {
            *out = co_await CustomNetworkInfo::getWifiNetworkInfo(QStringLiteral("127.255.255.255"));
            *finished = true;
        }(&info, &done);
        // No event loop runs here, so this holds only if the task finishes during the call itself,
        // without waiting for a process or the system.
        QVERIFY(done);
        // The parentheses keep the commas inside the braces from being read as further macro
        // arguments. Address and mask stay absent, as nothing was looked up.
        QCOMPARE(info, (Info{none, none, QStringLiteral("127.255.255.255")}));
    }
};

QTEST_GUILESS_MAIN(TestDiscoveryReply)
#include "tst_discovery_reply.moc"
