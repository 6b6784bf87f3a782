#include "PointerReach.h"
#include "SceneInWindow.h"
#include "TabOrder.h"
#include "TestEnvironment.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>

// The order Tab visits a page's controls in: the order they are seen in,
// a list's row whole, with the lists nested in it, before the next row.
class TestTabOrder : public QObject
{
    Q_OBJECT

    static constexpr int kWindowWidth = 400;
    static constexpr int kWindowHeight = 400;

    // A scene of the window's size, the owner whose controls are read. Its
    // controls are click areas that take Tab: `Stop { objectName: 'a'; x: 10;
    // y: 10 }` (40 × 20 unless given).
    std::unique_ptr<QQuickItem> makeScene(QQmlEngine &engine, QQuickWindow &window, const QByteArray &body)
    {
        return makeSceneIn(engine, window,
                           "import QtQuick 2.15\n"
                           "Item {\n"
                           " width: 400; height: 400\n"
                           " component Stop: MouseArea { width: 40; height: 20; activeFocusOnTab: true }\n"
                           + body + "\n}\n");
    }

    static QStringList namesOf(const QVector<QQuickItem *> &items)
    {
        QStringList names;
        for (const QQuickItem *item : items)
            names.append(item->objectName());
        return names;
    }

    // A list of two rows, each a line of two controls (its name and the
    // button that unfolds its table) and, in a part that fills the row, the
    // row's table below the line: a list of its own, of `points` lines of
    // two fields each. %1: the first row's points, %2: the second's.
    static QByteArray nestedList()
    {
        return "ListView {\n"
               "  width: 400; height: 400; interactive: false; model: 2\n"
               "  delegate: Item {\n"
               "    id: row\n"
               "    readonly property int rowIndex: index\n"
               "    readonly property int points: index === 0 ? %1 : %2\n"
               "    width: 400; height: 40 + 30 * points; clip: true\n"
               "    Stop { objectName: 'name' + row.rowIndex; x: 40; y: 10 }\n"
               "    Stop { objectName: 'table' + row.rowIndex; x: 300; y: 10 }\n"
               "    Item {\n"
               "      anchors.fill: parent\n"
               "      ListView {\n"
               "        y: 40; width: 400; height: 30 * row.points; interactive: false; model: row.points\n"
               "        delegate: Item {\n"
               "          width: 400; height: 30\n"
               "          Stop { objectName: 'result' + row.rowIndex + '.' + index; x: 100; y: 5 }\n"
               "          Stop { objectName: 'input' + row.rowIndex + '.' + index; x: 250; y: 5 }\n"
               "        }\n"
               "      }\n"
               "    }\n"
               "  }\n"
               "}\n";
    }

private slots:
    void order_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("order");

        QTest::newRow("line by line, each from the left")
            << QByteArray("Stop { objectName: 'c'; x: 10; y: 100 }\n"
                          "Stop { objectName: 'b'; x: 200; y: 10 }\n"
                          "Stop { objectName: 'a'; x: 10; y: 15 }")
            << QStringList{"a", "b", "c"};
        // A part that fills its row (a loader of the row's unfolded parts)
        // is read where its controls show: below the row's first line.
        QTest::newRow("a part filling its row, its controls below the row's line")
            << QByteArray("Item { width: 400; height: 150\n"
                          "  Stop { objectName: 'name'; x: 40; y: 10 }\n"
                          "  Stop { objectName: 'size'; x: 300; y: 10 }\n"
                          "  Item { anchors.fill: parent\n"
                          "    Stop { objectName: 'tolerance'; x: 150; y: 60 }\n"
                          "    Stop { objectName: 'help'; x: 250; y: 60 } } }\n"
                          "Stop { objectName: 'next'; x: 40; y: 200 }")
            << QStringList{"name", "size", "tolerance", "help", "next"};
        QTest::newRow("a list nested in a list's row, read with its row")
            << QByteArray(nestedList().replace("%1", "2").replace("%2", "1"))
            << QStringList{"name0",     "table0",    "result0.0", "input0.0", "result0.1",
                           "input0.1",  "name1",     "table1",    "result1.0", "input1.0"};
        QTest::newRow("a nested list folded away, the next row after its line")
            << QByteArray(nestedList().replace("%1", "0").replace("%2", "2"))
            << QStringList{"name0", "table0", "name1", "table1", "result1.0", "input1.0", "result1.1", "input1.1"};
        // A list is read where it shows: its rows scrolled away above its
        // top lie in it, after the header above the list.
        QTest::newRow("a scrolled list below a header")
            << QByteArray("Stop { objectName: 'back'; x: 300; y: 10 }\n"
                          "ListView { y: 50; width: 400; height: 100; clip: true; model: 6; contentY: 120\n"
                          "  cacheBuffer: 400\n"
                          "  delegate: Item { width: 400; height: 40\n"
                          "    Stop { objectName: 'row' + index; x: 10; y: 10 } } }")
            << QStringList{"back", "row0", "row1", "row2", "row3", "row4", "row5"};
        // A panel over the page's right half, as high as the page: the
        // page's header beside it first, then the panel's controls.
        QTest::newRow("a panel as high as the page, beside the header")
            << QByteArray("Stop { objectName: 'back'; x: 0; y: 0 }\n"
                          "Stop { objectName: 'apply'; x: 300; y: 0 }\n"
                          "Rectangle { x: 200; width: 200; height: 400; z: 10\n"
                          "  MouseArea { anchors.fill: parent }\n"
                          "  Stop { objectName: 'refresh'; x: 80; y: 300 } }")
            << QStringList{"back", "refresh"};
        // Parts on one line: the one that starts left first, whatever
        // their heights.
        QTest::newRow("parts on one line, by where they start")
            << QByteArray("Item { x: 0; y: 0; width: 400; height: 100\n"
                          "  Stop { objectName: 'first'; x: 200; y: 10; height: 60 } }\n"
                          "Item { x: 0; y: 0; width: 400; height: 100\n"
                          "  Stop { objectName: 'second'; x: 10; y: 30 } }")
            << QStringList{"second", "first"};
    }

    void order()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, order);
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(kWindowWidth, kWindowHeight);
        const std::unique_ptr<QQuickItem> scene = makeScene(engine, window, body);
        QVERIFY(scene);
        const PointerReach reach(window.contentItem(), QRectF(0, 0, kWindowWidth, kWindowHeight));
        QCOMPARE(namesOf(tabOrder::collect(scene.get(), nullptr, reach)), order);
    }

    // The focus on an item that is no control (or no more) lies where that
    // item is read: the next Tab goes on from there.
    void focusAmongTheStops()
    {
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(kWindowWidth, kWindowHeight);
        const std::unique_ptr<QQuickItem> scene =
            makeScene(engine, window,
                      "Stop { objectName: 'a'; x: 10; y: 10 }\n"
                      "Item { objectName: 'panel'; y: 100; width: 400; height: 100\n"
                      "  Stop { objectName: 'b'; x: 10; y: 10 } }\n"
                      "Stop { objectName: 'c'; x: 10; y: 300 }");
        QVERIFY(scene);
        const PointerReach reach(window.contentItem(), QRectF(0, 0, kWindowWidth, kWindowHeight));
        int focusPosition = -2;
        auto *panel = scene->findChild<QQuickItem *>(QStringLiteral("panel"));
        QCOMPARE(namesOf(tabOrder::collect(scene.get(), panel, reach, &focusPosition)),
                 (QStringList{"a", "b", "c"}));
        QCOMPARE(focusPosition, 1);
        tabOrder::collect(scene.get(), scene.get(), reach, &focusPosition);
        QCOMPARE(focusPosition, 0);
        tabOrder::collect(scene.get(), nullptr, reach, &focusPosition);
        QCOMPARE(focusPosition, -1);

        // A control that hid, was switched off or went with its part, the
        // focus staying on it, is read where it stood, and is no stop.
        auto *b = scene->findChild<QQuickItem *>(QStringLiteral("b"));
        const std::function<void(bool)> ways[] = {[b](bool on) { b->setVisible(on); },
                                                   [b](bool on) { b->setEnabled(on); },
                                                   [panel](bool on) { panel->setVisible(on); }};
        for (const auto &setOn : ways) {
            setOn(false);
            focusPosition = -2;
            QCOMPARE(namesOf(tabOrder::collect(scene.get(), b, reach, &focusPosition)), (QStringList{"a", "c"}));
            QCOMPARE(focusPosition, 1);
            setOn(true);
        }
    }

    // A part faded out with the focus left inside is read for where the
    // focus lies only: its other controls, shown themselves, are no stops.
    void focusInAFadedPart()
    {
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(kWindowWidth, kWindowHeight);
        const std::unique_ptr<QQuickItem> scene =
            makeScene(engine, window,
                      "Stop { objectName: 'a'; x: 10; y: 10 }\n"
                      "Item { objectName: 'panel'; y: 100; width: 400; height: 100; opacity: 0\n"
                      "  Stop { objectName: 'b'; x: 10; y: 10 }\n"
                      "  Stop { objectName: 'b2'; x: 200; y: 10 } }\n"
                      "Stop { objectName: 'c'; x: 10; y: 300 }");
        QVERIFY(scene);
        const PointerReach reach(window.contentItem(), QRectF(0, 0, kWindowWidth, kWindowHeight));
        const auto *b = scene->findChild<QQuickItem *>(QStringLiteral("b"));
        int focusPosition = -2;
        QCOMPARE(namesOf(tabOrder::collect(scene.get(), b, reach, &focusPosition)), (QStringList{"a", "c"}));
        QCOMPARE(focusPosition, 1);
    }
};

OKIRO_TEST_MAIN_WITH(QGuiApplication, TestTabOrder)

#include "tst_app_tab_order.moc"
