/*
 * Checks Tools::translit, which replaces Cyrillic letters with Latin ones by a fixed table and
 * leaves characters outside the table alone. Each row of translit_data gives an input and the
 * exact text expected for it.
 */
#include "TestEnvironment.h"
#include "Tools.h"

class TestLogsTranslit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void translit_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short sensor name") << QStringLiteral("Давл. масла") << QStringLiteral("Davl. masla");
        // One letter may become several, so the result can outgrow the input: 5 letters give 8
        // here.
        QTest::newRow("shch and yo") << QStringLiteral("Щётка") << QStringLiteral("SHHyotka");
        QTest::newRow("capital yo") << QStringLiteral("Ёж") << QStringLiteral("YOzh");
        QTest::newRow("digits, punctuation, latin A") << QStringLiteral("Ток-5, A") << QStringLiteral("Tok-5, A");
        // The small u is written "y" by the fixed table, here too.
        QTest::newRow("soft sign") << QStringLiteral("Руль") << QStringLiteral("Ryl'");
        QTest::newRow("capital U") << QStringLiteral("У") << QStringLiteral("U");
        QTest::newRow("small u is y") << QStringLiteral("у") << QStringLiteral("y");
        // Hard and soft signs both become an apostrophe, so the original text cannot be recovered
        // from the result.
        QTest::newRow("hard sign, yeru, e, yu, ya")
            << QStringLiteral("ЪъЫыЭэЮюЯя") << QStringLiteral("''IiEeJUjuJAja");
        QTest::newRow("zh ch sh ts kh") << QStringLiteral("ЖжЧчШшЦцХх") << QStringLiteral("ZHzhCHchSHshCcHh");
        // U+00EB is a different code point from the Cyrillic letter it resembles, yet it also
        // becomes "yo".
        QTest::newRow("latin e with diaeresis") << QStringLiteral("Cl\u00EBo") << QStringLiteral("Clyoo");
        // Letters outside the table, such as Ukrainian ones, stay as they are.
        QTest::newRow("other cyrillic untouched") << QStringLiteral("Їі") << QStringLiteral("Їі");
        QTest::newRow("surrogate pair untouched") << QStringLiteral("a\U0001F600b") << QStringLiteral("a\U0001F600b");
        QTest::newRow("empty") << QString() << QString();
    }
    void translit()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Keeps the text from before the call, so a change made to the argument itself would be
        // noticed.
        const QString before = input;
        QCOMPARE(Tools::translit(input), expected);
        QCOMPARE(input, before);
    }
};

OKIRO_TEST_MAIN(TestLogsTranslit)
#include "tst_logs_translit.moc"
