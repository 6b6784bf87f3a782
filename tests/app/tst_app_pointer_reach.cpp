#include "PointerReach.h"
#include "SceneInWindow.h"
#include "TestEnvironment.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

// Where a click could reach: the keyboard fence offers only the controls a
// click could reach, so what covers a control, what lets the click through
// and what scrolls it away decide what Tab walks.
class TestPointerReach : public QObject
{
    Q_OBJECT

    static constexpr int kWindowWidth = 400;
    static constexpr int kWindowHeight = 300;

    // A scene of the window's size whose item named "target" is asked about.
    std::unique_ptr<QQuickItem> makeScene(QQmlEngine &engine, QQuickWindow &window, const QByteArray &body)
    {
        return makeSceneIn(engine, window, "import QtQuick 2.15\nItem {\n width: 400; height: 300\n" + body + "\n}\n");
    }

private slots:
    void reaches_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("reached");

        const QByteArray target = "MouseArea { objectName: 'target'; x: 100; y: 100; width: 80; height: 40 }\n";
        QTest::newRow("nothing over it") << target << true;
        QTest::newRow("an area over it that takes the clicks")
            << QByteArray(target + "MouseArea { x: 90; y: 90; width: 100; height: 60 }") << false;
        QTest::newRow("a backdrop drawn over it, declared before")
            << QByteArray("MouseArea { z: 1; anchors.fill: parent }\n" + target) << false;
        QTest::newRow("an area drawn under it") << QByteArray("MouseArea { anchors.fill: parent }\n" + target) << true;
        QTest::newRow("an area over half of it")
            << QByteArray(target + "MouseArea { x: 90; y: 90; width: 50; height: 60 }") << true;
        QTest::newRow("a switched-off area over it")
            << QByteArray(target + "MouseArea { enabled: false; x: 90; y: 90; width: 100; height: 60 }") << true;
        QTest::newRow("a hidden area over it")
            << QByteArray(target + "MouseArea { visible: false; x: 90; y: 90; width: 100; height: 60 }") << true;
        QTest::newRow("a text over it")
            << QByteArray(target + "Text { x: 90; y: 90; width: 100; height: 60; text: 'caption' }") << true;
        QTest::newRow("outside the window")
            << QByteArray("MouseArea { objectName: 'target'; x: 420; y: 100; width: 80; height: 40 }") << false;
        QTest::newRow("clipped away by an item that does not scroll")
            << QByteArray("Item { clip: true; width: 50; height: 50\n"
                          "  MouseArea { objectName: 'target'; x: 100; y: 100; width: 80; height: 40 } }")
            << false;

        // A list 100 high whose row at 200 is scrolled out of view: it is
        // reached where the list shows, unless that is covered.
        const QByteArray list = "Flickable { id: list; y: 100; width: 400; height: 100; clip: true\n"
                                "  contentHeight: 400\n"
                                "  MouseArea { objectName: 'target'; y: 200; width: 400; height: 40 } }\n";
        QTest::newRow("scrolled out of a list that shows") << list << true;
        QTest::newRow("scrolled out of a list that a panel covers")
            << QByteArray(list + "MouseArea { y: 90; width: 400; height: 120 }") << false;
        // A row that clips its own parts, scrolled out of the list: its
        // control is reached where the list shows; one its row clips away
        // for good (a folded part) is not.
        const QByteArray clippingRow = "Flickable { y: 100; width: 400; height: 100; clip: true; contentHeight: 400\n"
                                       "  Item { y: 200; width: 400; height: 40; clip: true\n"
                                       "    MouseArea { objectName: 'target'; y: %1; width: 100; height: 30 } } }\n";
        QTest::newRow("in a clipping row scrolled out of a list")
            << QByteArray(clippingRow).replace("%1", "5") << true;
        QTest::newRow("folded away inside a clipping row scrolled out of a list")
            << QByteArray(clippingRow).replace("%1", "50") << false;
        QTest::newRow("in a clipping row scrolled out of a list that a panel covers")
            << QByteArray(QByteArray(clippingRow).replace("%1", "5") + "MouseArea { y: 90; width: 400; height: 120 }")
            << false;
        // Half a pixel of a row along the list's top edge, under a header
        // that takes the clicks: scrolled away, not covered.
        QTest::newRow("a sliver along a list's edge under its header")
            << QByteArray("Flickable { y: 100; width: 400; height: 100; clip: true; contentHeight: 400; contentY: 39.5\n"
                          "  MouseArea { objectName: 'target'; width: 400; height: 40 } }\n"
                          "MouseArea { width: 400; height: 100 }")
            << true;
    }

    void reaches()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, reached);
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(kWindowWidth, kWindowHeight);
        const std::unique_ptr<QQuickItem> scene = makeScene(engine, window, body);
        QVERIFY(scene);
        auto *target = scene->findChild<QQuickItem *>(QStringLiteral("target"));
        QVERIFY(target);
        const PointerReach reach(window.contentItem(), QRectF(0, 0, kWindowWidth, kWindowHeight));
        QCOMPARE(reach.reaches(target), reached);
    }

    // The mark frames what shows of a control: the part inside the list
    // that clips it.
    void shownRectKeepsInsideClippingParents()
    {
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(kWindowWidth, kWindowHeight);
        const std::unique_ptr<QQuickItem> scene = makeScene(
            engine, window,
            "Flickable { x: 10; y: 100; width: 200; height: 100; clip: true; contentHeight: 400; contentY: 20\n"
            "  Item { objectName: 'target'; y: 90; width: 300; height: 60 } }");
        QVERIFY(scene);
        auto *target = scene->findChild<QQuickItem *>(QStringLiteral("target"));
        QVERIFY(target);
        QCOMPARE(PointerReach::shownRect(target, QRectF(0, 0, kWindowWidth, kWindowHeight)),
                 QRectF(10, 170, 200, 30));
    }
};

OKIRO_TEST_MAIN_WITH(QGuiApplication, TestPointerReach)

#include "tst_app_pointer_reach.moc"
