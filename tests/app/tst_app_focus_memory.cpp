#include "FocusMemory.h"
#include "PointerReach.h"
#include "SceneInWindow.h"
#include "TabOrder.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QPointer>
#include <QEvent>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// Where the focus goes back to when what the user was on goes: the control
// itself, the one in its place, what opened it, or the nearest.
class TestFocusMemory : public QObject
{
    Q_OBJECT

    static constexpr int kWindowWidth = 400;
    static constexpr int kWindowHeight = 400;

    // A dialog of log files: a list of three tiles along its bottom, each a
    // control named "tile" with a delete button "trash" right of it (a list
    // refilled makes them anew); a prompt over
    // the whole dialog (the field and its Save); a panel at its right, over
    // its cog, holding a field and a prompt of its own over that field; and
    // a button at its top. The prompts and the panel take the clicks on all
    // of their area.
    static QByteArray scene()
    {
        return "import QtQuick 2.15\n"
               "Item {\n"
               "  width: 400; height: 400\n"
               "  component Control: MouseArea { width: 40; height: 20; activeFocusOnTab: true;\n"
               "                                 property bool erases: false }\n"
               "  Control { objectName: 'settings'; x: 10; y: 10 }\n"
               "  Control { objectName: 'cog'; x: 340; y: 10 }\n"
               "  ListView {\n"
               "    objectName: 'tiles'\n"
               "    y: 320; width: 400; height: 60; orientation: ListView.Horizontal; interactive: false\n"
               "    model: 3\n"
               "    delegate: Item { width: 100; height: 60\n"
               "      Control { objectName: 'tile'; x: 30; y: 20 }\n"
               "      Control { objectName: 'trash'; x: 72; y: 20; width: 25; erases: true } }\n"
               "  }\n"
               "  Item {\n"
               "    objectName: 'prompt'; anchors.fill: parent; visible: false\n"
               "    MouseArea { anchors.fill: parent }\n"
               "    Control { objectName: 'field'; x: 260; y: 140 }\n"
               "    Control { objectName: 'save'; x: 260; y: 200 }\n"
               "  }\n"
               "  Item {\n"
               "    objectName: 'panel'; x: 300; width: 100; height: 300; visible: false\n"
               "    MouseArea { anchors.fill: parent }\n"
               "    Control { objectName: 'panelField'; x: 10; y: 50 }\n"
               "    Item { objectName: 'panelPrompt'; width: 100; height: 100; visible: false\n"
               "      MouseArea { anchors.fill: parent }\n"
               "      Control { objectName: 'promptField'; x: 10; y: 10 } }\n"
               "  }\n"
               "}\n";
    }

    // One step: "choose NAME" (Tab or a click went there), "press NAME" (went
    // there and pressed it: Space, Return, a click), "move NAME" (the page
    // moved the focus there), "return NAME" (the focus was given back
    // there), "show NAME", "hide NAME", "disable NAME", "refill" (the tiles
    // made anew), "destroy NAME", "recall" (the focus went back meanwhile);
    // NAME: an item's name, or a control of a tile's row as "tile1" or
    // "trash1".
    QQuickItem *item(QQuickItem *root, const QString &name)
    {
        static const QRegularExpression inRow(QStringLiteral("^(tile|trash)(\\d+)$"));
        const QRegularExpressionMatch match = inRow.match(name);
        if (match.hasMatch()) {
            auto *tiles = root->findChild<QQuickItem *>(QStringLiteral("tiles"));
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(tiles, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row),
                                      Q_ARG(int, match.captured(2).toInt()));
            return row ? row->findChild<QQuickItem *>(match.captured(1)) : nullptr;
        }
        return root->findChild<QQuickItem *>(name);
    }

    // One step on `target` as below ("choose", "press", "move", "return",
    // "show", "hide", "disable", "destroy"); false for any other verb.
    static bool act(FocusMemory &memory, QQuickItem *owner, QQuickItem *target, const QString &verb,
                    const FocusMemory::Reaches &reaches)
    {
        if (verb == QLatin1String("choose") || verb == QLatin1String("press"))
            memory.remember(owner, target, FocusMemory::How::Chosen, reaches);
        else if (verb == QLatin1String("move"))
            memory.remember(owner, target, FocusMemory::How::Moved, reaches);
        else if (verb == QLatin1String("return"))
            memory.remember(owner, target, FocusMemory::How::Returned, reaches);
        else if (verb == QLatin1String("show") || verb == QLatin1String("hide"))
            target->setVisible(verb == QLatin1String("show"));
        else if (verb == QLatin1String("disable"))
            target->setEnabled(false);
        else if (verb == QLatin1String("destroy"))
            delete target;
        else
            return false;
        if (verb == QLatin1String("press"))
            memory.pressed(owner, target);
        return true;
    }

    // Whether a click reaches an item of the window now.
    static FocusMemory::Reaches reachesIn(QQuickWindow &window)
    {
        return [&window](QQuickItem *item) {
            return PointerReach(window.contentItem(), QRectF(0, 0, kWindowWidth, kWindowHeight)).reaches(item);
        };
    }

    // What the focus goes back to in `owner`, among its Tab stops now.
    static QQuickItem *recallIn(FocusMemory &memory, QQuickWindow &window, QQuickItem *owner)
    {
        const QRectF windowRect(0, 0, kWindowWidth, kWindowHeight);
        const FocusMemory::Order order = [&window, owner, windowRect](const QQuickItem *gone, int *goneAt) {
            return tabOrder::collect(owner, gone, PointerReach(window.contentItem(), windowRect), goneAt);
        };
        return memory.recall(owner, order, windowRect, reachesIn(window));
    }

private slots:
    void recall_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("recalled");

        QTest::newRow("the control itself, while it shows") << QStringList{"press tile1"} << "tile1";
        QTest::newRow("a prompt closed from its field: the tile that opened it")
            << QStringList{"press tile1", "show prompt", "move field", "hide prompt"} << "tile1";
        QTest::newRow("a prompt closed from its Save, reached by Tab: the tile that opened it")
            << QStringList{"press tile0", "show prompt", "move field", "choose save", "press save", "hide prompt"}
            << "tile0";
        QTest::newRow("the tile used, after the list was refilled as well")
            << QStringList{"press tile1", "show prompt", "move field", "hide prompt", "refill"} << "tile1";
        QTest::newRow("a list refilled under the control: the one in its place")
            << QStringList{"choose tile2", "refill"} << "tile2";
        QTest::newRow("a control gone that nothing opened: the nearest")
            << QStringList{"choose tile0", "hide tiles"} << "settings";
        // The panel slid over the cog: its field, reached by Tab, was
        // opened by the cog.
        QTest::newRow("a panel closed from its field, reached by Tab: the cog")
            << QStringList{"press cog", "show panel", "choose panelField", "hide panel"} << "cog";
        QTest::newRow("a prompt in a panel closed: its field, then the cog")
            << QStringList{"press cog", "show panel", "choose panelField", "press panelField", "show panelPrompt",
                           "move promptField", "hide panelPrompt"}
            << "panelField";
        QTest::newRow("a panel closed with the prompt in it: the cog")
            << QStringList{"press cog", "show panel", "choose panelField", "press panelField", "show panelPrompt",
                           "move promptField", "hide panel"}
            << "cog";
        // What the user pressed before still shows: it opened nothing the
        // control gone lay in.
        QTest::newRow("a button that hides itself: the one after it, not the one pressed before")
            << QStringList{"press tile0", "choose settings", "press settings", "hide settings"} << "cog";
        // Given back to the tile, the prompt's field that it opened opens
        // nothing more.
        QTest::newRow("what was given back opened by nothing")
            << QStringList{"press tile1", "show prompt", "move field", "hide prompt", "return tile1",
                           "show prompt", "hide tiles"}
            << "save";
        // What covers the cog stays open: the control hid itself (or was
        // switched off) beside it or in it, and nothing that closes now
        // would uncover the cog. The control after it in Tab's order takes
        // its place, however near the others stand (the tile, after the
        // panel's field, lies farther from it than "settings").
        QTest::newRow("a button beside a panel hides itself: the one after it, not the cog under the panel")
            << QStringList{"press cog", "show panel", "choose panelField", "choose settings", "press settings",
                           "hide settings"}
            << "panelField";
        QTest::newRow("a button beside a panel is switched off: the one after it, not the cog under the panel")
            << QStringList{"press cog", "show panel", "choose panelField", "choose settings", "press settings",
                           "disable settings"}
            << "panelField";
        QTest::newRow("a field of a panel that stays hides itself: the one after it, not the cog under the panel")
            << QStringList{"press cog", "show panel", "choose panelField", "press panelField", "hide panelField"}
            << "tile0";
        // (The button back for the next edit, nearer than the cog.)
        QTest::newRow("the panel closed after a button beside it hid itself: the cog")
            << QStringList{"press cog", "show panel", "choose panelField", "choose settings", "press settings",
                           "hide settings", "recall", "show settings", "hide panel"}
            << "cog";
        QTest::newRow("what opened it gone for good: the nearest to where the user was")
            << QStringList{"press cog", "show panel", "choose panelField", "destroy cog", "hide panel"}
            << "settings";
        // A control that deletes is where the focus goes back only when the
        // user was on it, or pressed it, and it is still there; it never
        // stands in for another, nor comes after one in Tab's order.
        QTest::newRow("a delete button, while it shows") << QStringList{"choose trash1"} << "trash1";
        QTest::newRow("a prompt a delete button opened, closed: the delete button")
            << QStringList{"press trash1", "show prompt", "move field", "hide prompt"} << "trash1";
        QTest::newRow("a row's delete button made anew: not the one in its place, the nearest")
            << QStringList{"press trash1", "refill"} << "tile1";
        QTest::newRow("a button that hides itself before a delete button: the one after that")
            << QStringList{"press tile0", "hide tile0"} << "tile1";
    }

    void recall()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, recalled);
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(kWindowWidth, kWindowHeight);
        std::unique_ptr<QQuickItem> owner = makeSceneIn(engine, window, scene());
        QVERIFY(owner);
        auto *tiles = owner->findChild<QQuickItem *>(QStringLiteral("tiles"));
        QVERIFY(tiles);
        tiles->ensurePolished();

        FocusMemory memory;
        const FocusMemory::Reaches reaches = reachesIn(window);
        for (const QString &step : steps) {
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const QString name = step.section(QLatin1Char(' '), 1);
            if (verb == QLatin1String("recall")) {
                QVERIFY2(recallIn(memory, window, owner.get()), "the focus goes back somewhere");
                continue;
            }
            if (verb == QLatin1String("refill")) {
                tiles->setProperty("model", 0);
                tiles->setProperty("model", 3);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                tiles->ensurePolished();
                continue;
            }
            QQuickItem *target = item(owner.get(), name);
            QVERIFY2(target, qPrintable(step));
            QVERIFY2(act(memory, owner.get(), target, verb, reaches), qPrintable(step));
        }
        QQuickItem *back = recallIn(memory, window, owner.get());
        QVERIFY(back);
        QCOMPARE(back, item(owner.get(), recalled));
        QVERIFY(back->isVisible());
        // It is the last control from now on.
        QVERIFY(!memory.isGone(owner.get()));
    }

    // A list that was scrolled far (or laid out anew for another size of the
    // window) drops its rows out of view: the control of the row the user
    // was on stands in its row made again, brought into view, also when it
    // is what opened the control gone; a row the list no longer has is
    // made by nobody.
    void recallMakesTheRowAgain_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("recalledRow");

        QTest::newRow("the control itself") << QStringList{"choose 1", "scroll"} << 1;
        QTest::newRow("what opened the control gone")
            << QStringList{"press 2", "show panel", "choose panelField", "scroll", "hide panel"} << 2;
        QTest::newRow("a row the list no longer has: the nearest") << QStringList{"choose 19", "shorten"} << -1;
    }

    void recallMakesTheRowAgain()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, recalledRow);
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(kWindowWidth, kWindowHeight);
        // A list of twenty lines, three in view, that keeps none out of
        // view, each line a control named "line"; a panel over it.
        std::unique_ptr<QQuickItem> owner = makeSceneIn(engine, window,
            "import QtQuick 2.15\n"
            "Item {\n"
            "  width: 400; height: 400\n"
            "  ListView {\n"
            "    objectName: 'lines'; y: 100; width: 200; height: 60; clip: true; cacheBuffer: 0\n"
            "    model: 20\n"
            "    delegate: Item { width: 200; height: 20\n"
            "      MouseArea { objectName: 'line'; x: 10; width: 40; height: 20; activeFocusOnTab: true } }\n"
            "  }\n"
            "  Item {\n"
            "    objectName: 'panel'; width: 400; height: 400; visible: false\n"
            "    MouseArea { anchors.fill: parent }\n"
            "    MouseArea { objectName: 'panelField'; x: 300; y: 300; width: 40; height: 20; activeFocusOnTab: true }\n"
            "  }\n"
            "}\n");
        QVERIFY(owner);
        auto *lines = owner->findChild<QQuickItem *>(QStringLiteral("lines"));
        QVERIFY(lines);
        lines->ensurePolished();
        const auto row = [lines](int index) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(lines, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
            return item;
        };
        const auto line = [&row, lines](int index) {
            QMetaObject::invokeMethod(lines, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 4));
            QMetaObject::invokeMethod(lines, "forceLayout");
            QQuickItem *made = row(index);
            return made ? made->findChild<QQuickItem *>(QStringLiteral("line")) : nullptr;
        };

        FocusMemory memory;
        const QRectF windowRect(0, 0, kWindowWidth, kWindowHeight);
        const FocusMemory::Reaches reaches = reachesIn(window);
        QPointer<QQuickItem> first;
        for (const QString &step : steps) {
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const QString name = step.section(QLatin1Char(' '), 1);
            bool isIndex = false;
            const int index = name.toInt(&isIndex);
            QQuickItem *target = isIndex ? line(index) : owner->findChild<QQuickItem *>(name);
            if (verb == QLatin1String("scroll") || verb == QLatin1String("shorten")) {
                if (verb == QLatin1String("shorten"))
                    lines->setProperty("model", 5);
                QMetaObject::invokeMethod(lines, verb == QLatin1String("scroll") ? "positionViewAtEnd"
                                                                                 : "positionViewAtBeginning");
                QMetaObject::invokeMethod(lines, "forceLayout");
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QVERIFY2(!first, "the list dropped the row");
                continue;
            }
            QVERIFY2(target, qPrintable(step));
            if (!first && isIndex)
                first = target;
            QVERIFY2(act(memory, owner.get(), target, verb, reaches), qPrintable(step));
        }
        QQuickItem *back = recallIn(memory, window, owner.get());
        QVERIFY(back);
        if (recalledRow < 0) {
            QCOMPARE(back->objectName(), QStringLiteral("line"));
            return;
        }
        QCOMPARE(back, row(recalledRow) ? row(recalledRow)->findChild<QQuickItem *>(QStringLiteral("line")) : nullptr);
        // Where the list shows it.
        QVERIFY(!PointerReach::shownRect(back, windowRect).isEmpty());
        QVERIFY(PointerReach(window.contentItem(), windowRect).reaches(back));
    }

    // Gone: hidden, switched off or destroyed; a control that only moved is
    // there.
    void gone()
    {
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> owner = makeSceneIn(engine, window, scene());
        QVERIFY(owner);
        FocusMemory memory;
        QVERIFY(!memory.isGone(owner.get()));
        auto *settings = owner->findChild<QQuickItem *>(QStringLiteral("settings"));
        memory.remember(owner.get(), settings, FocusMemory::How::Chosen, {});
        QVERIFY(!memory.isGone(owner.get()));
        QVERIFY(memory.isKeyed(owner.get()));
        settings->setX(200);
        QVERIFY(!memory.isGone(owner.get()));
        settings->setEnabled(false);
        QVERIFY(memory.isGone(owner.get()));
        settings->setEnabled(true);
        delete settings;
        QVERIFY(memory.isGone(owner.get()));
        // A control the page moved the focus to is the user's only once a
        // key acts on it.
        auto *cog = owner->findChild<QQuickItem *>(QStringLiteral("cog"));
        memory.remember(owner.get(), cog, FocusMemory::How::Moved, {});
        QVERIFY(!memory.isKeyed(owner.get()));
        memory.markKeyed(owner.get(), cog);
        QVERIFY(memory.isKeyed(owner.get()));
    }

    // A click that leaves the focus where it was (in a field being typed
    // into) chooses its control all the same, until that control takes the
    // focus or the user goes elsewhere.
    void clickedAway()
    {
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> owner = makeSceneIn(engine, window, scene());
        QVERIFY(owner);
        auto *settings = owner->findChild<QQuickItem *>(QStringLiteral("settings"));
        auto *cog = owner->findChild<QQuickItem *>(QStringLiteral("cog"));
        FocusMemory memory;
        memory.remember(owner.get(), settings, FocusMemory::How::Chosen, {});
        QCOMPARE(memory.clickedAway(owner.get()), nullptr);
        memory.clicked(owner.get(), cog, {});
        QCOMPARE(memory.clickedAway(owner.get()), cog);
        QVERIFY(memory.isKeyed(owner.get()));
        QCOMPARE(memory.recall(owner.get(), [](const QQuickItem *, int *) { return QVector<QQuickItem *>(); },
                               QRectF(0, 0, kWindowWidth, kWindowHeight), {}),
                 cog);
        cog->setVisible(false);
        QCOMPARE(memory.clickedAway(owner.get()), nullptr);
        cog->setVisible(true);
        // The clicked control takes the focus: clicked no more.
        memory.remember(owner.get(), cog, FocusMemory::How::Moved, {});
        QCOMPARE(memory.clickedAway(owner.get()), nullptr);
        memory.clicked(owner.get(), settings, {});
        memory.remember(owner.get(), cog, FocusMemory::How::Chosen, {});
        QCOMPARE(memory.clickedAway(owner.get()), nullptr);
    }
};

OKIRO_TEST_MAIN_WITH(QGuiApplication, TestFocusMemory)

#include "tst_app_focus_memory.moc"
