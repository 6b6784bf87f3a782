#include "ClosedDialogGuard.h"
#include "DialogAnswers.h"
#include "TestEnvironment.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

// What DialogAnswers watches of a dialog: `visible` and its two answers.
class FakeDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
public:
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible)
    {
        if (visible == m_visible)
            return;
        m_visible = visible;
        emit visibleChanged();
    }
signals:
    void visibleChanged();
    void accepted();
    void rejected();

private:
    bool m_visible = false;
};

// A dialog kept and opened again acts on one answer per opening, and nothing
// of a closed dialog (its name field's completion list) stays shown or takes
// a key.
class TestDialogAnswers : public QObject
{
    Q_OBJECT

    // A dialog with a name field that completes "newlog.olog" in a list of
    // its own, as the platform's widget dialog does.
    struct NameDialog {
        QDialog dialog;
        QLineEdit *field = nullptr;
        QCompleter *completer = nullptr;

        NameDialog()
        {
            field = new QLineEdit(&dialog);
            auto *layout = new QVBoxLayout(&dialog);
            layout->addWidget(field);
            completer = new QCompleter(new QStringListModel({QStringLiteral("newlog.olog")}, &dialog), &dialog);
            field->setCompleter(completer);
            QObject::connect(field, &QLineEdit::returnPressed, &dialog, &QDialog::accept);
        }
        // Shows the dialog with "new" typed, its list showing.
        bool showWithList()
        {
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog))
                return false;
            field->setFocus();
            field->setText(QStringLiteral("new"));
            completer->setCompletionPrefix(QStringLiteral("new"));
            completer->complete();
            return completer->popup()->isVisible();
        }
    };

    static void sendReturn(QWidget *to)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(to, &release);
    }

private slots:
    // Steps on the dialog: "open", "close" (by the program, no answer),
    // "accept", "reject"; what reaches the openers.
    void oneAnswerPerOpening_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("answers");

        QTest::newRow("an answer before any opening") << QStringList{"accept", "reject"} << QStringList{};
        QTest::newRow("chosen") << QStringList{"open", "accept"} << QStringList{"chosen"};
        QTest::newRow("cancelled") << QStringList{"open", "reject"} << QStringList{"cancelled"};
        QTest::newRow("accepted twice") << QStringList{"open", "accept", "accept"} << QStringList{"chosen"};
        QTest::newRow("accepted, then rejected") << QStringList{"open", "accept", "reject"} << QStringList{"chosen"};
        QTest::newRow("rejected, then accepted") << QStringList{"open", "reject", "accept"} << QStringList{"cancelled"};
        QTest::newRow("each opening once")
            << QStringList{"open", "accept", "accept", "open", "reject", "accept", "open", "accept"}
            << QStringList{"chosen", "cancelled", "chosen"};
        // The platform's dialog closes itself before it answers.
        QTest::newRow("closed, then answered") << QStringList{"open", "close", "accept", "accept"}
                                               << QStringList{"chosen"};
        QTest::newRow("opened twice, answered twice") << QStringList{"open", "open", "accept", "accept"}
                                                      << QStringList{"chosen"};
    }
    void oneAnswerPerOpening()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, answers);
        FakeDialog dialog;
        DialogAnswers watch;
        watch.setDialog(&dialog);
        QStringList seen;
        connect(&watch, &DialogAnswers::chosen, this, [&seen] { seen << QStringLiteral("chosen"); });
        connect(&watch, &DialogAnswers::cancelled, this, [&seen] { seen << QStringLiteral("cancelled"); });
        for (const QString &step : std::as_const(steps)) {
            if (step == QLatin1String("open")) {
                dialog.setVisible(true);
                QVERIFY(watch.armed());
            } else if (step == QLatin1String("close")) {
                dialog.setVisible(false);
            } else {
                dialog.setVisible(false);
                if (step == QLatin1String("accept"))
                    emit dialog.accepted();
                else
                    emit dialog.rejected();
                QVERIFY(!watch.armed());
            }
        }
        QCOMPARE(seen, answers);
    }

    // A dialog handed over while it shows waits for this opening's answer.
    void watchedWhileShown()
    {
        FakeDialog dialog;
        dialog.setVisible(true);
        DialogAnswers watch;
        QSignalSpy chosen(&watch, &DialogAnswers::chosen);
        watch.setDialog(&dialog);
        QVERIFY(watch.armed());
        emit dialog.accepted();
        emit dialog.accepted();
        QCOMPARE(chosen.count(), 1);
    }

    // The window a pop-up belongs to.
    void ownerWindow()
    {
        QWidget window;
        auto *inner = new QWidget(&window);
        // A list opened by a control of the window (a combo box's).
        auto *list = new QWidget(inner, Qt::Popup);
        // A list opened from that list.
        auto *sublist = new QWidget(list, Qt::Popup);
        // A completion list: no parent, it hands its focus to its field.
        QWidget completion(nullptr, Qt::Popup);
        completion.setFocusProxy(inner);
        QWidget orphan(nullptr, Qt::Popup);
        QCOMPARE(ClosedDialogGuard::ownerWindow(&window), &window);
        QCOMPARE(ClosedDialogGuard::ownerWindow(inner), &window);
        QCOMPARE(ClosedDialogGuard::ownerWindow(list), &window);
        QCOMPARE(ClosedDialogGuard::ownerWindow(sublist), &window);
        QCOMPARE(ClosedDialogGuard::ownerWindow(&completion), &window);
        QCOMPARE(ClosedDialogGuard::ownerWindow(&orphan), nullptr);
    }

    // A key that reaches the list of a dialog closed under it goes nowhere:
    // the closed dialog is not confirmed again, and the list closes.
    void keyOnTheListOfAClosedDialogGoesNowhere()
    {
        QVERIFY(ClosedDialogGuard::install());
        NameDialog names;
        QVERIFY(names.showWithList());
        QSignalSpy confirmed(names.field, &QLineEdit::returnPressed);
        names.dialog.accept();
        QVERIFY(!names.dialog.isVisible());
        // Shown again once its dialog has closed (it would keep the keys).
        names.completer->complete();
        QAbstractItemView *list = names.completer->popup();
        QVERIFY(list->isVisible());
        sendReturn(list);
        QCOMPARE(confirmed.count(), 0);
        QVERIFY(!list->isVisible());
        // The dialog opened again takes its keys as before.
        QVERIFY(names.showWithList());
        sendReturn(names.completer->popup());
        QCOMPARE(confirmed.count(), 1);
    }

    // The widget file dialog (the platform's where the system has none): a
    // name typed shows its completion list, and Return there confirms the
    // dialog, which closes; the list closes with it, and a second Return
    // confirms nothing.
    void fileDialogClosesItsCompletionList()
    {
        QVERIFY(ClosedDialogGuard::install());
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("newlog.olog")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFileDialog dialog(nullptr, QString(), folder.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(field);
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("newlog.olog"));
        QTRY_VERIFY_WITH_TIMEOUT(field->completer()->popup()->isVisible(), 5000);
        QWidget *list = field->completer()->popup();
        sendReturn(list);
        QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, 5000);
        QVERIFY(!dialog.isVisible());
        QTest::qWait(100);
        sendReturn(list);
        QCOMPARE(accepted.count(), 1);
        QVERIFY(!list->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
    }

    // A window of the program that closes with the keyboard (its own, or
    // its completion list's) hands it back to the window that opened it:
    // the window it was shown over, as the platform's file dialog is over
    // the program's window, or its parent's. A window closing without the
    // keyboard leaves the keyboard where it is.
    void keyboardGoesBackToTheOpener_data()
    {
        QTest::addColumn<QString>("keyboard");
        QTest::addColumn<QString>("backTo");

        QTest::newRow("the dialog had it") << "dialog" << "opener";
        QTest::newRow("its completion list had it") << "list" << "opener";
        QTest::newRow("a dialog of the dialog had it") << "inner" << "dialog";
        QTest::newRow("another window had it") << "elsewhere" << "elsewhere";
    }
    void keyboardGoesBackToTheOpener()
    {
        QFETCH(QString, keyboard);
        QFETCH(QString, backTo);
        QVERIFY(ClosedDialogGuard::install());
        QWidget opener;
        opener.setObjectName(QStringLiteral("opener"));
        opener.resize(200, 100);
        QWidget elsewhere;
        elsewhere.setObjectName(QStringLiteral("elsewhere"));
        elsewhere.resize(200, 100);
        opener.show();
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opener));
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
        // Made without a parent and shown over the opener, as the platform's
        // file dialog is.
        NameDialog names;
        names.dialog.setObjectName(QStringLiteral("dialog"));
        names.dialog.winId();
        names.dialog.windowHandle()->setTransientParent(opener.windowHandle());
        QVERIFY(names.showWithList());
        QWidget *list = names.completer->popup();
        QDialog inner(&names.dialog);
        inner.setObjectName(QStringLiteral("inner"));
        QWidget *closing = &names.dialog;
        if (keyboard == QLatin1String("list")) {
            QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), list->windowHandle(), 5000);
        } else {
            list->hide();
            QWidget *holder = keyboard == QLatin1String("inner") ? &inner
                              : keyboard == QLatin1String("dialog") ? static_cast<QWidget *>(&names.dialog)
                                                                    : &elsewhere;
            holder->show();
            holder->activateWindow();
            QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), holder->windowHandle(), 5000);
            if (holder == &inner)
                closing = &inner;
        }
        closing->hide();
        QVERIFY(!list->isVisible());
        // The platform tells of an activation through its queue of events.
        QCoreApplication::processEvents();
        const auto keyboardIn = [] {
            const QWindow *focus = QGuiApplication::focusWindow();
            return focus ? focus->objectName() : QStringLiteral("none");
        };
        QTRY_COMPARE_WITH_TIMEOUT(keyboardIn(), backTo + QStringLiteral("Window"), 5000);
    }

    // One guard for the whole program, however many install it.
    void installedOnce()
    {
        QCOMPARE(ClosedDialogGuard::install(), ClosedDialogGuard::install());
        QVERIFY(ClosedDialogGuard::install() != nullptr);
    }
};

OKIRO_TEST_MAIN_WITH(QApplication, TestDialogAnswers)

#include "tst_app_dialog_answers.moc"
