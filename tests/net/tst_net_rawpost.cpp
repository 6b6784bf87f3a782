/*
 * Drives HttpRawPost against HttpPeer, a local server that records the requests it gets and plays
 * back prepared answers. Each post returns a reply object whose finished signal carries a status
 * and a body, and the tests watch it through a QSignalSpy. Status -1 with an empty body stands for
 * failures such as a time-out, a refused connection, unusable arguments or a broken header. Much
 * of the checking is about finished coming exactly once, whatever the connection does afterwards.
 * Client and server both work through the event loop, so nothing moves until a test waits.
 */
#include "HttpPeer.h"
#include "HttpRawPost.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>
#include <QTcpServer>

using okiro::test::HttpPeer;
using okiro::test::HttpResponse;

namespace {

// Longer than the time-outs of 3000 and 4000 passed to the posts, so a stuck request reports its
// own -1 before the wait gives up.
constexpr int kWaitMs = 5000;
constexpr int kShortTimeoutMs = 200;

// Gives null when the object is not a RawHttpReply.
RawHttpReply *asReply(QObject *object)
{
    return qobject_cast<RawHttpReply *>(object);
}

} // namespace

// The HttpRawPost in each test is a local object that owns its replies, so reply pointers are good
// only until the test function returns.
class TestNetRawPost : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What the device's web page receives, byte for byte.
    void requestBytesAsReceived()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        peer.setResponse("/timeout.htm", HttpResponse::raw({"HTTP/1.0 200 OK\r\n\r\nok"}));

        HttpRawPost post;
        // QVariantMap sorts by key, so the body starts with wifi_ap_psw although wifi_ap_ssid is
        // listed first here.
        const QVariantMap form{{QStringLiteral("wifi_ap_ssid"), QStringLiteral("My Car")},
                               {QStringLiteral("wifi_ap_psw"), QStringLiteral("p+s&s=#ж")},
                               {QStringLiteral("wifi_newcfg"), QStringLiteral("0x2ffff")}};
        RawHttpReply *reply = asReply(post.postUrlEncoded(QStringLiteral("127.0.0.1"), peer.port(),
                                                          QStringLiteral("/timeout.htm"), form, 3000));
        QVERIFY(reply);
        QSignalSpy finished(reply, &RawHttpReply::finished);
        // Ends the test if no signal came; otherwise the at(0) calls below would index an empty
        // spy.
        QVERIFY(finished.wait(kWaitMs));

        // The pairs take 31, 21 and 19 bytes, and two separators make 73. The Cyrillic letter is
        // two bytes in UTF-8 and so six characters once encoded; Content-Length counts the encoded
        // form.
        const QByteArray body = "wifi_ap_psw=p+s%26s%3D%23%D0%B6&wifi_ap_ssid=My%20Car&wifi_newcfg=0x2ffff";
        const QByteArray expected = "POST /timeout.htm HTTP/1.0\r\n"
                                    "Host: 127.0.0.1\r\n"
                                    "Content-Type: application/x-www-form-urlencoded;charset=UTF-8\r\n"
                                    "Content-Length: 73\r\n"
                                    "Connection: close\r\n"
                                    "\r\n"
                                    + body;
        // Guards the literal 73 in the expected header: if the form is edited, this points to the
        // number before the long comparison fails.
        QCOMPARE(body.size(), 73);
        QCOMPARE(peer.requests().size(), 1);
        QCOMPARE(peer.requests().at(0).raw, expected);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 200);
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("ok"));
        // As a child of post, the reply is deleted with it, and callers need not delete it
        // themselves.
        QCOMPARE(reply->parent(), &post);
        // The property exists and still reads false after finished was emitted, so it does not
        // tell whether a reply is complete; isFinished() does.
        QCOMPARE(reply->property("done"), QVariant(false));
    }

    void formEncoding_data()
    {
        QTest::addColumn<QVariantMap>("form");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty form") << QVariantMap() << QByteArray();
        QTest::newRow("space is %20, never +")
            << QVariantMap{{QStringLiteral("a"), QStringLiteral("x y")}} << QByteArray("a=x%20y");
        QTest::newRow("plus stays") << QVariantMap{{QStringLiteral("a"), QStringLiteral("1+1")}} << QByteArray("a=1+1");
        QTest::newRow("separators inside are encoded")
            << QVariantMap{{QStringLiteral("k&=#"), QStringLiteral("v&w=x#y")}} << QByteArray("k%26%3D%23=v%26w%3Dx%23y");
        // Without encoding the percent sign, a server would decode "%41" to "A" and read 100A.
        QTest::newRow("percent is encoded")
            << QVariantMap{{QStringLiteral("a"), QStringLiteral("100%41")}} << QByteArray("a=100%2541");
        // Three letters of two UTF-8 bytes each give six escapes.
        QTest::newRow("cyrillic as utf-8")
            << QVariantMap{{QStringLiteral("ssid"), QStringLiteral("Дом")}} << QByteArray("ssid=%D0%94%D0%BE%D0%BC");
        QTest::newRow("keys ascending, numbers as text")
            << QVariantMap{{QStringLiteral("b"), 2}, {QStringLiteral("a"), 1.5}} << QByteArray("a=1.5&b=2");
    }
    void formEncoding()
    {
        QFETCH(QVariantMap, form);
        QFETCH(QByteArray, expected);
        QCOMPARE(HttpRawPost::encodeForm(form), expected);
    }

    // The length header is sent even when there is nothing to send, and the request ends at the
    // blank line after the headers.
    void emptyFormSendsZeroLength()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        peer.setResponse("/timeout.htm", HttpResponse::raw({"HTTP/1.0 200 OK\r\n\r\n"}));
        HttpRawPost post;
        QSignalSpy finished(asReply(post.postUrlEncoded(QStringLiteral("127.0.0.1"), peer.port(),
                                                        QStringLiteral("/timeout.htm"), {}, 3000)),
                            &RawHttpReply::finished);
        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(peer.requests().at(0).header("Content-Length"), QByteArray("0"));
        QVERIFY(peer.requests().at(0).body.isEmpty());
        QVERIFY(peer.requests().at(0).raw.endsWith("Connection: close\r\n\r\n"));
    }

    // Each row lists the pieces the peer sends separately and whether it then closes the
    // connection. The expected status and body show when the reply decides it is complete.
    void answerReading_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<bool>("closeAfter");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");

        QTest::newRow("all in one piece") << QList<QByteArray>{"HTTP/1.0 200 OK\r\n\r\nok"} << true << 200 << "ok";
        QTest::newRow("header split across reads")
            << QList<QByteArray>{"HTTP/1.0 200 OK\r\n", "\r\nok"} << true << 200 << "ok";
        // The blank line is found only if the search runs over all bytes received so far; neither
        // piece contains it whole.
        QTest::newRow("header end split inside CR LF CR LF")
            << QList<QByteArray>{"HTTP/1.0 200 OK\r\n\r", "\nok"} << true << 200 << "ok";
        // The reply finishes as soon as the header has ended and takes just the body bytes already
        // there. "late" comes in a later piece and is dropped, so the body is empty.
        QTest::newRow("body after the header end is not waited for")
            << QList<QByteArray>{"HTTP/1.0 200 OK\r\nServer: x\r\n\r\n", "late"} << false << 200 << "";
        QTest::newRow("other status") << QList<QByteArray>{"HTTP/1.1 500 Oops\r\n\r\n"} << true << 500 << "";
        QTest::newRow("utf-8 body")
            << QList<QByteArray>{QStringLiteral("HTTP/1.0 200 OK\r\n\r\nготово").toUtf8()} << true << 200
            << QStringLiteral("готово");
        // The second word, "OK", converts to 0 and the body is still delivered. This differs from
        // -1, where the body is dropped.
        QTest::newRow("status not a number") << QList<QByteArray>{"HTTP/1.0 OK fine\r\n\r\nx"} << true << 0 << "x";
        // With no space in the first line there is no second word to read, so the result is -1 and
        // the "x" is not passed on.
        QTest::newRow("status line without second piece")
            << QList<QByteArray>{"HTTP/1.0\r\n\r\nx"} << true << -1 << "";
        QTest::newRow("empty first line") << QList<QByteArray>{"\r\n\r\nx"} << true << -1 << "";
        // The status line is complete and says 200, but without the blank line the answer does not
        // count.
        QTest::newRow("closed before the header ends")
            << QList<QByteArray>{"HTTP/1.0 200 OK\r\n"} << true << -1 << "";
        QTest::newRow("closed without a byte") << QList<QByteArray>{} << true << -1 << "";
    }
    void answerReading()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(bool, closeAfter);
        QFETCH(int, status);
        QFETCH(QString, body);
        HttpPeer peer;
        QVERIFY(peer.listen());
        peer.setResponse("/timeout.htm", HttpResponse::raw(pieces, 100, closeAfter));

        HttpRawPost post;
        RawHttpReply *reply = asReply(post.postUrlEncoded(QStringLiteral("127.0.0.1"), peer.port(),
                                                          QStringLiteral("/timeout.htm"),
                                                          {{QStringLiteral("a"), 1}}, 3000));
        QSignalSpy finished(reply, &RawHttpReply::finished);
        QVERIFY(finished.wait(kWaitMs));
        QTest::qWait(250); // later pieces and the close must not report again
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), status);
        QCOMPARE(finished.at(0).at(1).toString(), body);
        QVERIFY(reply->isFinished());
    }

    // The peer takes the connection but sends nothing, so only the reply's own timer can end the
    // wait.
    void silentServerTimesOut()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        peer.setResponse("/timeout.htm", HttpResponse::stall());
        HttpRawPost post;
        QElapsedTimer clock;
        // Started before the post, so the measured time cannot be shorter than the real wait.
        clock.start();
        RawHttpReply *reply = asReply(post.postUrlEncoded(QStringLiteral("127.0.0.1"), peer.port(),
                                                          QStringLiteral("/timeout.htm"), {}, kShortTimeoutMs));
        QSignalSpy finished(reply, &RawHttpReply::finished);
        QVERIFY(finished.wait(kWaitMs));
        // Allows 180 ms for the 200 asked, because Qt's coarse timers may fire slightly early.
        QVERIFY2(clock.elapsed() >= kShortTimeoutMs * 9 / 10, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(finished.at(0).at(0).toInt(), -1);
        QCOMPARE(finished.at(0).at(1).toString(), QString());
        // The time-out must also drop the connection. The peer notices that through the event
        // loop, hence the repeated check, and the count below shows that closing did not report
        // again.
        QTRY_COMPARE_WITH_TIMEOUT(peer.openConnections(), 0, kWaitMs);
        QCOMPARE(finished.count(), 1);
    }

    // Without a time-out argument the default applies. No signal within 4500 ms and one within the
    // next 2000 place it around five seconds; kWaitMs is exactly as long and would make a race of
    // it. The test is slow by design.
    void fourArgumentFormWaitsFiveSeconds()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        peer.setResponse("/timeout.htm", HttpResponse::stall());
        HttpRawPost post;
        RawHttpReply *reply = asReply(post.postUrlEncoded(QStringLiteral("127.0.0.1"), peer.port(),
                                                          QStringLiteral("/timeout.htm"), {}));
        QSignalSpy finished(reply, &RawHttpReply::finished);
        QVERIFY(!finished.wait(4500));
        QVERIFY(finished.wait(2000));
        QCOMPARE(finished.at(0).at(0).toInt(), -1);
    }

    void refusedConnectionReportsMinusOne()
    {
        // Listening on port 0 lets the system pick a free port. Once closed, nothing listens
        // there, and a connection to it is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        HttpRawPost post;
        QSignalSpy finished(asReply(post.postUrlEncoded(QStringLiteral("127.0.0.1"), port,
                                                        QStringLiteral("/timeout.htm"), {}, 3000)),
                            &RawHttpReply::finished);
        QVERIFY(finished.wait(kWaitMs));
        // Leaves time for a second report, which the count would then show.
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), -1);
    }

    // Values from QML that cannot make a sound request: refused, reported
    // from the event loop so that the caller can connect first.
    void unusableArgumentsAreRefused_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("path");
        QTest::newRow("port zero") << 0 << "/timeout.htm";
        // Narrowed to 16 bits this would become 80, a valid port, so the range must be checked on
        // the int.
        QTest::newRow("port past range") << 65536 + 80 << "/timeout.htm";
        QTest::newRow("negative port") << -1 << "/timeout.htm";
        // The line breaks would end the request line early and add a header of their own. Port -2
        // is only a marker, replaced in the test by the peer's real port, so that the path alone
        // is at fault.
        QTest::newRow("path with a line break") << -2 << "/x HTTP/1.0\r\nX-Injected: 1\r\n\r\n";
    }
    void unusableArgumentsAreRefused()
    {
        QFETCH(int, port);
        QFETCH(QString, path);
        HttpPeer peer;
        QVERIFY(peer.listen());
        if (port == -2)
            port = peer.port();
        HttpRawPost post;
        RawHttpReply *reply = asReply(post.postUrlEncoded(QStringLiteral("127.0.0.1"), port, path, {}, 3000));
        QSignalSpy finished(reply, &RawHttpReply::finished);
        // The spy is attached after the post call, so a signal emitted inside that call would be
        // missed and the wait below would fail.
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(finished.at(0).at(0).toInt(), -1);
        QTest::qWait(50);
        QCOMPARE(peer.requests().size(), 0);
    }

    // Both requests go through one HttpRawPost and the one started first is answered last, so any
    // state shared between them would mix up the answers.
    void overlappingPostsKeepTheirOwnAnswers()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        // The empty first piece puts the pause ahead of the first real byte.
        peer.setResponse("/slow", HttpResponse::raw({QByteArray(), "HTTP/1.0 201 A\r\n\r\nslow"}, 150));
        peer.setResponse("/fast", HttpResponse::raw({"HTTP/1.0 202 B\r\n\r\nfast"}));
        HttpRawPost post;
        QSignalSpy slow(asReply(post.postUrlEncoded(QStringLiteral("127.0.0.1"), peer.port(), QStringLiteral("/slow"), {}, 3000)),
                        &RawHttpReply::finished);
        QSignalSpy fast(asReply(post.postUrlEncoded(QStringLiteral("127.0.0.1"), peer.port(), QStringLiteral("/fast"), {}, 3000)),
                        &RawHttpReply::finished);
        QVERIFY(fast.wait(kWaitMs));
        // wait() counts only signals that arrive after it is called. If slow finished during the
        // wait for fast, waiting again would fail, so the count is looked at first.
        QVERIFY(slow.count() == 1 || slow.wait(kWaitMs));
        QCOMPARE(slow.at(0).at(0).toInt(), 201);
        QCOMPARE(slow.at(0).at(1).toString(), QStringLiteral("slow"));
        QCOMPARE(fast.at(0).at(0).toInt(), 202);
        QCOMPARE(fast.at(0).at(1).toString(), QStringLiteral("fast"));
    }

    void endlessHeaderIsCutOff()
    {
        HttpPeer peer;
        QVERIFY(peer.listen());
        // Each line is 1012 bytes, so 70 of them bring 70840 bytes with no blank line. The peer
        // keeps the connection open, which leaves a size limit below that total as the only early
        // way out.
        const QByteArray line = "X-Filler: " + QByteArray(1000, 'a') + "\r\n";
        QList<QByteArray> pieces{"HTTP/1.0 200 OK\r\n"};
        for (int i = 0; i < 70; ++i)
            pieces.append(line);
        peer.setResponse("/timeout.htm", HttpResponse::raw(pieces, 1, false));
        HttpRawPost post;
        QSignalSpy finished(asReply(post.postUrlEncoded(QStringLiteral("127.0.0.1"), peer.port(),
                                                        QStringLiteral("/timeout.htm"), {}, 4000)),
                            &RawHttpReply::finished);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(finished.wait(kWaitMs));
        // Both ways out report -1, so the time tells them apart: 3500 ms lies below the 4000 ms
        // time-out.
        QVERIFY2(clock.elapsed() < 3500, "cut off by size, not by the time-out");
        QCOMPARE(finished.at(0).at(0).toInt(), -1);
    }
};

OKIRO_TEST_MAIN(TestNetRawPost)
#include "tst_net_rawpost.moc"
