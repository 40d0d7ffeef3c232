// Texts from a unit, the LAN or the cloud (unit names, identification, serial numbers,
// paired users, error texts, service contact, e-mail) are shown as plain text: a reply
// whose name is "<h1>…</h1>" or holds an <img> must not turn into markup. The rule is
// checked on the QML sources, so that a new label cannot forget it:
//  - a Text, Label or CheckLabel either shows a fixed text (literals and catalogue texts
//    App.text("key")) or sets textFormat: Text.PlainText; rich formats are allowed only
//    where every changing part is escaped;
//  - a control that draws its own text (buttons, check boxes, delegates, attached tool
//    tips) with a changing text brings its own plain label, or is one of the reviewed
//    places below whose texts come from the app's own fixed lists.
// That such a text really stays plain on screen is checked offscreen in tst_ui_pairing.cpp
// (markupInADiscoveryReplyIsShownAsText).

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Element {
    QString file;
    QString kind;
    int line = 0;
    QStringList properties; // the element's own lines (not those of nested elements), joined
                            // with their continuation lines
};

const QStringList textKinds{"Text", "Label", "CheckLabel"};
const QStringList controlKinds{
    "Button", "ToolButton",   "RoundButton",   "DelayButton",   "TabButton",      "CheckBox", "RadioButton",
    "Switch", "ItemDelegate", "CheckDelegate", "RadioDelegate", "SwitchDelegate", "MenuItem"};

// Controls whose changing text was reviewed: file, then the text binding. Their texts are
// the app's own (captions of dialog buttons, menu entries, unit types, user modes).
const QList<QPair<QString, QString>> reviewedControlTexts{
    {"widgets/dialogs/VelDialogFrame.qml", "modelData.caption"},
    {"widgets/shell/SideMenu.qml", "modelData.text"},
    {"widgets/dialogs/VelUnitTypeDialog.qml", "modelData"},
    {"views/ChangeUserModePage.qml", "modeChoice.modelData.caption"},
    {"views/SettingsPage.qml", "row.model.valueText"},
    {"views/FilterPlannerPage.qml", "planner.confirmSelectedText"},
};

QString sourceDir() {
    return qEnvironmentVariable("VEL_SOURCE_DIR", QStringLiteral(VEL_SOURCE_DIR_FALLBACK));
}

// Every element of the given kinds in a QML text, with its own property lines.
QList<Element> elementsOf(const QString &file, const QString &source, const QStringList &kinds) {
    static const QRegularExpression start(QStringLiteral("(?<![\\w.])([A-Z]\\w*)\\s*\\{"));
    QList<Element> found;
    for (auto match = start.globalMatch(source); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        if (!kinds.contains(m.captured(1)))
            continue;
        Element element{
            file, m.captured(1), int(source.left(m.capturedStart()).count(QLatin1Char('\n'))) + 1, {}};
        int depth = 1;
        QChar quote;
        QString line;
        for (qsizetype i = m.capturedEnd(); i < source.size() && depth > 0; ++i) {
            const QChar c = source[i];
            if (!quote.isNull()) {
                if (c == QLatin1Char('\\')) {
                    line += c;
                    if (++i < source.size())
                        line += source[i];
                    continue;
                }
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('{')) {
                ++depth;
            } else if (c == QLatin1Char('}')) {
                --depth;
            }
            if (c == QLatin1Char('\n')) {
                const QString trimmed = line.trimmed();
                // A line that goes on with an operator continues the binding before it.
                static const QRegularExpression continuation(QStringLiteral("^(\\+|\\?|:|&&|\\|\\|)"));
                if (!element.properties.isEmpty() && continuation.match(trimmed).hasMatch())
                    element.properties.last() += QLatin1Char(' ') + trimmed;
                else if (!trimmed.isEmpty())
                    element.properties << trimmed;
                line.clear();
            } else if (depth == 1 && (c != QLatin1Char('}'))) {
                line += c;
            }
        }
        found << element;
    }
    return found;
}

std::optional<QString> binding(const Element &element, const QString &name) {
    for (const QString &property : element.properties) {
        if (property.startsWith(name + QLatin1Char(':')))
            return property.mid(name.size() + 1).trimmed();
    }
    return std::nullopt;
}

// What is left of an expression once its fixed parts are taken out.
QString changingParts(QString expression, bool escapedCounts) {
    static const QRegularExpression literal(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\""));
    static const QRegularExpression catalogue(QStringLiteral("App\\.text\\(\"[^\"]*\"\\)"));
    static const QRegularExpression escaped(QStringLiteral("(?:\\w+\\.)?escaped\\([^()]*\\)"));
    static const QRegularExpression theme(QStringLiteral("VelTheme\\.\\w+"));
    static const QRegularExpression glue(QStringLiteral("[\\s+]+"));
    // A choice between fixed texts ("Menü" or "Zurück") is fixed, whatever decides it.
    static const QRegularExpression choice(QStringLiteral("^[^?\"]*\\?(.*):(.*)$"));
    if (const QRegularExpressionMatch m = choice.match(expression); m.hasMatch())
        return changingParts(m.captured(1), escapedCounts) + changingParts(m.captured(2), escapedCounts);
    expression.remove(catalogue).remove(literal).remove(theme);
    if (escapedCounts)
        expression.remove(escaped);
    return expression.remove(glue);
}

QList<Element> allElements(const QStringList &kinds) {
    QList<Element> all;
    // The pieces of widgets/ are grouped in sub-folders; a file is named by its path below app/.
    const QDir app(sourceDir() + QStringLiteral("/app"));
    QStringList files;
    for (const char *folder : {"views", "widgets"}) {
        QDirIterator it(app.filePath(QLatin1String(folder)), {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << app.relativeFilePath(it.next());
    }
    files.sort();
    for (const QString &name : files) {
        QFile file(app.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        all << elementsOf(name, QString::fromUtf8(file.readAll()), kinds);
    }
    return all;
}

QString where(const Element &element) {
    return QStringLiteral("%1:%2 %3").arg(element.file).arg(element.line).arg(element.kind);
}

} // namespace

class TestPlainTexts : public QObject {
    Q_OBJECT

private slots:
    // The checker itself, on small sources: it must see what it is meant to see.
    void checkerFindsTheCases_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("plain");
        QTest::newRow("data without format") << "Item {\n Label {\n text: unit.name\n }\n}\n" << false;
        QTest::newRow("data, plain") << "Label {\n textFormat: Text.PlainText\n text: unit.name\n}\n" << true;
        QTest::newRow("literal and catalogue") << "Label {\n text: \"Gerät \" + App.text(\"name\")\n}\n"
                                               << true;
        QTest::newRow("data after a literal on the next line")
            << "Label {\n text: \"Gerät \"\n  + unit.name\n}\n"
            << false;
        QTest::newRow("nested element's format does not count")
            << "Label {\n text: unit.name\n Text {\n  textFormat: Text.PlainText\n }\n}\n"
            << false;
        QTest::newRow("no text: set from outside") << "Label {\n color: \"red\"\n}\n" << false;
        QTest::newRow("styled with escaped data")
            << "Label {\n textFormat: Text.StyledText\n text: b.escaped(unit.name) + \"<br>\"\n}\n"
            << true;
        QTest::newRow("styled with raw data")
            << "Label {\n textFormat: Text.StyledText\n text: \"<b>\" + unit.name\n}\n"
            << false;
        QTest::newRow("braces in a text") << "Label {\n text: \"{\" + unit.name\n}\n" << false;
        QTest::newRow("a choice of fixed texts") << "Label {\n text: open ? \"Zu\" : App.text(\"open\")\n}\n"
                                                 << true;
        QTest::newRow("a choice with data") << "Label {\n text: open ? unit.name : \"Zu\"\n}\n" << false;
    }

    void checkerFindsTheCases() {
        QFETCH(QString, source);
        const QList<Element> elements = elementsOf(QStringLiteral("x.qml"), source, textKinds);
        QVERIFY(!elements.isEmpty());
        QTEST(showsPlainText(elements.first()), "plain");
    }

    void everyLabelShowsPlainTextOrAFixedText() {
        const QList<Element> elements = allElements(textKinds);
        QVERIFY2(elements.size() > 50, "the QML sources were not found");
        QStringList faults;
        for (const Element &element : elements) {
            if (!showsPlainText(element))
                faults << where(element) + QStringLiteral(" text: ") +
                              binding(element, "text").value_or("<set elsewhere>");
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(QLatin1Char('\n'))));
    }

    void controlsWithChangingTextsBringAPlainLabel() {
        const QList<Element> elements = allElements(controlKinds);
        QStringList faults;
        QList<QPair<QString, QString>> reviewedSeen;
        for (const Element &element : elements) {
            const std::optional<QString> text = binding(element, "text");
            if (!text || changingParts(*text, false).isEmpty() || binding(element, "contentItem"))
                continue;
            if (reviewedControlTexts.contains({element.file, *text}))
                reviewedSeen << qMakePair(element.file, *text);
            else
                faults << where(element) + QStringLiteral(" text: ") + *text;
        }
        // Attached tool tips use the style's label.
        for (const Element &element : allElements(QStringList{textKinds} << controlKinds << "Item")) {
            const std::optional<QString> tip = binding(element, "ToolTip.text");
            if (!tip || changingParts(*tip, false).isEmpty())
                continue;
            if (reviewedControlTexts.contains({element.file, *tip}))
                reviewedSeen << qMakePair(element.file, *tip);
            else
                faults << where(element) + QStringLiteral(" ToolTip.text: ") + *tip;
        }
        // A reviewed place that is no longer found (its file moved or its text changed) must
        // be reviewed again, not kept as an exception that covers nothing.
        for (const auto &reviewed : reviewedControlTexts) {
            if (!reviewedSeen.contains(reviewed))
                faults << reviewed.first + QStringLiteral(": reviewed text not found: ") + reviewed.second;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(QLatin1Char('\n'))));
    }

private:
    static bool showsPlainText(const Element &element) {
        const std::optional<QString> format = binding(element, "textFormat");
        const std::optional<QString> text = binding(element, "text");
        if (format == QStringLiteral("Text.PlainText"))
            return true;
        if (!text)
            return false;
        return changingParts(*text, format.has_value()).isEmpty();
    }
};

QTEST_GUILESS_MAIN(TestPlainTexts)
#include "tst_plain_texts.moc"
