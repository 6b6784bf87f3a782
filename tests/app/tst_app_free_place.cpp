/*
 * Tests which of several places a notice may take in a window, and which page bar counts as the
 * topmost. The tests build a small QML scene around the notice through show(), then question
 * FreePlace with the notice as its way into the scene. Two of the tests run over rows of QML text
 * paired with the expected answer; the third keeps one scene and varies the list of places. Each
 * checks that the notice was found before asking anything.
 */
#include "FreePlace.h"
#include "SceneInWindow.h"
#include "TestEnvironment.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVariantMap>

#include <memory>

// Where the toast may lie: where it covers no text or control the window
// shows. The notice is the scene's item named "notice"; the place asked
// about is 100, 100, 80 × 40 unless a row says otherwise.
class TestFreePlace : public QObject
{
    Q_OBJECT

    static constexpr int kWindowWidth = 400;
    // The scene in show() writes 400 and 300 out again in its QML, so a change here has to be made
    // there too.
    static constexpr int kWindowHeight = 300;

    // A window showing a scene of its size, with the notice.
    struct Shown {
        // Members are destroyed in reverse order: declared first, the engine and the window
        // outlive the scene whose items depend on them.
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> scene;
        // Not owned: it points into the scene and is gone with it.
        QQuickItem *notice = nullptr;
    };

    // The body becomes later siblings of the notice, so at equal z its items draw over it. The
    // notice's own text sits at 100, 100, inside the place asked about: the row with an empty body
    // would fail if the notice's own content counted.
    static std::unique_ptr<Shown> show(const QByteArray &body)
    {
        auto shown = std::make_unique<Shown>();
        shown->window.resize(kWindowWidth, kWindowHeight);
        shown->scene = makeSceneIn(shown->engine, shown->window,
                                   "import QtQuick 2.15\n"
                                   "import QtQuick.Controls.Basic 2.15\n"
                                   "Item {\n"
                                   " width: 400; height: 300\n"
                                   " Rectangle { objectName: 'notice'; width: 10; height: 10; opacity: 0.7\n"
                                   "   color: 'black'; Text { x: 100; y: 100; text: 'its own words' } }\n"
                                   + body + "\n}\n");
        // Without a scene the notice stays null, which the tests catch with QVERIFY before they
        // use it.
        if (shown->scene)
            shown->notice = shown->scene->findChild<QQuickItem *>(QStringLiteral("notice"));
        return shown;
    }

    static QVariantMap place(qreal x, qreal y, qreal width = 80, qreal height = 40, QQuickItem *yields = nullptr)
    {
        QVariantMap map{{QStringLiteral("x"), x}, {QStringLiteral("y"), y}, {QStringLiteral("width"), width},
                        {QStringLiteral("height"), height}};
        // The key is left out, rather than set to null, when nothing yields. The value is stored
        // as a QQuickItem pointer.
        if (yields)
            map.insert(QStringLiteral("yields"), QVariant::fromValue(yields));
        return map;
    }

private slots:
    // The place spans 100 to 180 across and 100 to 140 down; the rows set their items against
    // these edges.
    void covers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("covers");

        QTest::newRow("nothing") << QByteArray() << false;
        QTest::newRow("a text") << QByteArray("Text { x: 90; y: 110; text: 'caption' }") << true;
        QTest::newRow("an empty text") << QByteArray("Text { x: 90; y: 110; width: 100; text: '' }") << false;
        // The item runs from 0 to 300, right across the place, but its two letters end far short
        // of 100: what counts is where letters are painted, not the item's box.
        QTest::newRow("a text's item reaching under it, its letters beside")
            << QByteArray("Text { x: 0; y: 110; width: 300; text: 'ab' }") << false;
        // The letters end at 170, inside the place, though the item begins at 0.
        QTest::newRow("letters aligned right, under it")
            << QByteArray("Text { x: 0; y: 110; width: 170; horizontalAlignment: Text.AlignRight; text: 'ab' }")
            << true;
        // The item's bottom edge is at 130, so the letters stand just above it, within 100 to 140.
        QTest::newRow("letters aligned to the bottom of a tall item, under it")
            << QByteArray("Text { x: 120; y: 0; height: 130; verticalAlignment: Text.AlignBottom; text: 'ab' }")
            << true;
        QTest::newRow("a button") << QByteArray("Button { x: 150; y: 90; width: 60; height: 30 }") << true;
        // No text here: the tab stop alone makes it a control.
        QTest::newRow("an icon that Tab stops at")
            << QByteArray("MouseArea { activeFocusOnTab: true; x: 150; y: 110; width: 30; height: 30 }") << true;
        QTest::newRow("a field") << QByteArray("TextInput { activeFocusOnTab: true; x: 60; y: 130; width: 60; height: 20 }") << true;
        // The row's area holds the whole place, yet it must not count, as its text begins at 5 and
        // ends left of the place.
        QTest::newRow("a row that Tab stops at, its text beside")
            << QByteArray("MouseArea { activeFocusOnTab: true; y: 90; width: 400; height: 60\n"
                          "  Text { x: 5; text: 'row' } }")
            << false;
        // It fills the window but is no tab stop; if it counted, no place would ever be free.
        QTest::newRow("a backdrop that takes clicks") << QByteArray("MouseArea { anchors.fill: parent }") << false;
        QTest::newRow("a text under an opaque face drawn later")
            << QByteArray("Text { x: 90; y: 110; text: 'caption' }\n"
                          "Rectangle { x: 50; y: 50; width: 300; height: 200; color: 'black' }")
            << false;
        QTest::newRow("a text under a face of 80 %")
            << QByteArray("Text { x: 90; y: 110; text: 'caption' }\n"
                          "Rectangle { x: 50; y: 50; width: 300; height: 200; color: 'black'; opacity: 0.8 }")
            << true;
        // The face begins at 100 and the text at 90, so a strip of letters still shows. Such a
        // text counts, although the part within the place is hidden.
        QTest::newRow("a text half under an opaque face")
            << QByteArray("Text { x: 90; y: 110; text: 'caption' }\n"
                          "Rectangle { x: 100; y: 50; width: 300; height: 200; color: 'black' }")
            << true;
        QTest::newRow("a text over a face")
            << QByteArray("Rectangle { x: 50; y: 50; width: 300; height: 200; color: 'black' }\n"
                          "Text { x: 90; y: 110; text: 'caption' }")
            << true;
        // Declared first, the text would lie beneath the face; z 1 lifts it above.
        QTest::newRow("a text drawn over a face by its z")
            << QByteArray("Text { z: 1; x: 90; y: 110; text: 'caption' }\n"
                          "Rectangle { x: 50; y: 50; width: 300; height: 200; color: 'black' }")
            << true;
        // The opaque face is the button's own content, so it must not be taken for something
        // hiding the button.
        QTest::newRow("a button over its own face")
            << QByteArray("Button { x: 150; y: 90; width: 60; height: 30\n"
                          "  contentItem: Rectangle { color: 'white' } }")
            << true;
        // The parent clips to 50 × 50 and the text starts at 90, so nothing of it is painted.
        QTest::newRow("a text clipped away")
            << QByteArray("Item { clip: true; width: 50; height: 50; Text { x: 90; y: 110; text: 'caption' } }")
            << false;
        QTest::newRow("a hidden text") << QByteArray("Text { visible: false; x: 90; y: 110; text: 'caption' }")
                                       << false;
        QTest::newRow("a text faded out") << QByteArray("Text { opacity: 0; x: 90; y: 110; text: 'caption' }")
                                          << false;
    }

    void covers()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, covers);
        const std::unique_ptr<Shown> shown = show(body);
        QVERIFY(shown->notice);
        QCOMPARE(FreePlace::coveredCount(shown->notice, QRectF(100, 100, 80, 40), nullptr) > 0, covers);
    }

    // The first place that covers nothing; where each covers something,
    // the first of those covering the fewest; what yields counts nowhere.
    void firstFree()
    {
        const std::unique_ptr<Shown> shown =
            show("Text { objectName: 'title'; x: 10; y: 10; width: 200; text: 'a title that goes on and on' }\n"
                 "Text { x: 10; y: 200; text: 'one' }\n Text { x: 60; y: 200; text: 'two' }\n"
                 "Text { x: 10; y: 250; text: 'three' }");
        QQuickItem *notice = shown->notice;
        auto *title = shown->scene ? shown->scene->findChild<QQuickItem *>(QStringLiteral("title")) : nullptr;
        QVERIFY(notice && title);
        const FreePlace free;
        // The first place covers the title; the other two are both free, and the earlier wins.
        QCOMPARE(free.firstFree(notice, {place(0, 0), place(300, 0), place(300, 100)}), 1);
        // No place is free: the first, 120 wide, covers "one" and "two", the others one text each.
        // The tie goes to the earlier, index 1.
        QCOMPARE(free.firstFree(notice, {place(0, 190, 120), place(0, 240), place(0, 0)}), 1);
        // The title is the one thing under the first place, and it yields, so that place counts as
        // free.
        QCOMPARE(free.firstFree(notice, {place(0, 0, 80, 40, title), place(300, 0)}), 0);
        // With no places there is no index to give, hence -1.
        QCOMPARE(free.firstFree(notice, {}), -1);
    }

    // The bar of the topmost page that shows one.
    void topBar_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("bar");

        // %1 names the page's bar, %2 takes extra properties of the page and %3 those of the bar.
        const QByteArray page = "Item { property bool holdsKeyboard: true; property Item header: bar%1; %2\n"
                                "  Rectangle { id: bar%1; objectName: 'bar%1'; width: 400; height: 30; %3 } }\n";
        // replace() changes the array in place, so each call works on a copy of the template.
        const auto pageWith = [&](const char *name, const char *frame, const char *bar) {
            return QByteArray(page).replace("%1", name).replace("%2", frame).replace("%3", bar);
        };
        QTest::newRow("none") << QByteArray("Item { property bool holdsKeyboard: true }") << QString();
        QTest::newRow("one") << pageWith("1", "", "") << QStringLiteral("bar1");
        QTest::newRow("the later of two") << QByteArray(pageWith("1", "", "") + pageWith("2", "", ""))
                                          << QStringLiteral("bar2");
        QTest::newRow("the one drawn over the other")
            << QByteArray(pageWith("1", "z: 1", "") + pageWith("2", "", "")) << QStringLiteral("bar1");
        // The second page is on top but its bar is invisible, so the search has to go on to the
        // page beneath.
        QTest::newRow("under a frame that hides its bar")
            << QByteArray(pageWith("1", "", "") + pageWith("2", "", "visible: false")) << QStringLiteral("bar1");
        // A disabled page stands for one going away: its bar is still visible but must be passed
        // over.
        QTest::newRow("under a frame going away")
            << QByteArray(pageWith("1", "", "") + pageWith("2", "enabled: false", "")) << QStringLiteral("bar1");
        QTest::newRow("a page that is hidden") << pageWith("1", "visible: false", "") << QString();
    }

    void topBar()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, bar);
        const std::unique_ptr<Shown> shown = show(body);
        QVERIFY(shown->notice);
        QQuickItem *found = FreePlace().topBar(shown->notice);
        // No bar found compares as an empty name, as the rows without a bar expect.
        QCOMPARE(found ? found->objectName() : QString(), bar);
    }
};

// Windows need a QGuiApplication; a QCoreApplication would not do.
OKIRO_TEST_MAIN_WITH(QGuiApplication, TestFreePlace)

#include "tst_app_free_place.moc"
