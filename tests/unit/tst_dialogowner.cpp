// Who owns a modal dialog. Dialogs run from the main window's commands while a short-lived
// window is the active one (a context menu that deletes itself on closing, a tool tip that
// goes away as soon as another window activates) belong to the main window, or to the
// dialog that opened them, and are freed by their runner alone: run again and again, none
// is freed twice or left behind. (Built without the window layer, so the sanitizer tree
// runs it.)

#include "ModalWatcher.h"
#include "TestSupport.h"

#include "authoring/CommentForm.h"
#include "authoring/ListForm.h"
#include "platform/Prompts.h"
#include "shell/DialogOwner.h"
#include "shell/tsEditorConst.h"
#include "sitetools/QuickStart.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QToolTip>

#include <functional>

namespace
{

// Runs one dialog through its entry routine and cancels it; the dialog's class is checked
// by the watcher, which also records the window the dialog belongs to.
using DialogRun = std::function<bool()>;

DialogRun dialogRun(const QString &name)
{
    if (name == QLatin1String("quick start"))
        return [] {
            QString page;
            bool preview = false;
            return RunQuickStart(page, preview);
        };
    if (name == QLatin1String("comment"))
        return [] {
            QString text = QStringLiteral("<p>selected</p>");
            return ExecuteCommentDialog(text);
        };
    return [] {
        QString start, end;
        return InsertListDialog(QStringLiteral("one\r\ntwo"), start, end);
    };
}

bool isDialogOf(const QString &name, QWidget *widget)
{
    if (name == QLatin1String("quick start"))
        return dynamic_cast<TfrmQuickStart *>(widget);
    if (name == QLatin1String("comment"))
        return dynamic_cast<TfrmComment *>(widget);
    return dynamic_cast<TfrmList *>(widget);
}

// A menu that goes away once closed, made the active window, as the desktop reports a
// menu the user opened.
QMenu *openMenu(QWidget *window)
{
    auto *menu = new QMenu(window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Select All"));
    menu->addAction(QStringLiteral("New From Quick Start..."));
    menu->popup(window->mapToGlobal(QPoint(20, 20)));
    if (!QTest::qWaitForWindowExposed(menu))
        return nullptr;
    QApplication::setActiveWindow(menu);
    return menu;
}

// Shows the short-lived window the dialog starts after: a menu that is the active window,
// or a tool tip while no window is active (a menu just closed). Null when that state was
// not reached.
QPointer<QWidget> showShortLived(const QString &kind, QWidget *window)
{
    QPointer<QMenu> menu = openMenu(window);
    if (!menu || QApplication::activeWindow() != menu)
        return nullptr;
    if (kind == QLatin1String("menu"))
        return menu.data();
    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (menu || QApplication::activeWindow())
        return nullptr;
    QToolTip::showText(window->mapToGlobal(QPoint(30, 30)), QStringLiteral("New From Quick Start"), window);
    QPointer<QWidget> tip;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->windowType() == Qt::ToolTip && top->isVisible())
            tip = top;
    if (!tip || !QTest::qWaitForWindowExposed(tip) || QApplication::activeWindow())
        return nullptr;
    return tip;
}

int dialogsLeft()
{
    int count = 0;
    for (QWidget *top : QApplication::allWidgets())
        if (qobject_cast<QDialog *>(top))
            ++count;
    return count;
}

} // namespace

class TestDialogOwner : public QObject
{
    Q_OBJECT

private:
    ScriptedPrompts m_prompts;

private slots:
    void initTestCase()
    {
        ProgramFolder = qEnvironmentVariable("TESSALINE_HOME") + QLatin1Char('/');
        setPrompts(&m_prompts);
    }
    void cleanupTestCase() { setPrompts(nullptr); }
    void cleanup()
    {
        qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
        DialogOwner::setMainWindow(nullptr);
    }

    void dialogOutlivesTheActiveWindow_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("shortLived");
        for (const char *dialog : {"quick start", "comment", "list"})
            for (const char *shortLived : {"menu", "tool tip"})
                QTest::addRow("%s after a %s", dialog, shortLived)
                    << QString::fromLatin1(dialog) << QString::fromLatin1(shortLived);
    }
    void dialogOutlivesTheActiveWindow()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, shortLived);
        // A page open with everything selected, as after Edit > Select All.
        QMainWindow window;
        auto *editor = new QsciScintilla(&window);
        editor->setText(QStringLiteral("<html>\n<body>\n<p>A page</p>\n</body>\n</html>\n"));
        window.setCentralWidget(editor);
        window.resize(640, 480);
        DialogOwner::setMainWindow(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int before = dialogsLeft();

        for (int run = 0; run < 20; ++run) {
            editor->selectAll(true);
            QVERIFY(editor->hasSelectedText());
            QPointer<QWidget> transient = showShortLived(shortLived, &window);
            QVERIFY2(transient, "the short-lived window was not shown as the desktop shows it");
            QWidget *owner = nullptr;
            bool shown = false;
            whenModalShown([&](QWidget *form) {
                shown = isDialogOf(dialog, form);
                owner = form->parentWidget();
                // The short-lived window goes while the dialog runs: a menu closes, a tool tip
                // hides itself once another window is active.
                if (transient)
                    transient->close();
                QTest::qWait(1);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QVERIFY(form->isVisible());
            });
            QVERIFY(!dialogRun(dialog)());
            QVERIFY2(shown, qPrintable(QStringLiteral("run %1: no %2 dialog was shown").arg(run).arg(dialog)));
            QCOMPARE(owner, static_cast<QWidget *>(&window));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(dialogsLeft(), before);
            if (transient)
                transient->close();
            QToolTip::hideText();
        }
    }

    // A dialog opened from a running dialog belongs to that dialog, not to the main window.
    void nestedDialogBelongsToItsOpener()
    {
        QMainWindow window;
        DialogOwner::setMainWindow(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *outer = nullptr;
        QWidget *innerOwner = nullptr;
        whenModalShown<TfrmQuickStart>([&](TfrmQuickStart *form) {
            outer = form;
            QCOMPARE(form->parentWidget(), static_cast<QWidget *>(&window));
            whenModalShown<TfrmComment>([&](TfrmComment *comment) { innerOwner = comment->parentWidget(); });
            QVERIFY(!dialogRun(QStringLiteral("comment"))());
        });
        QVERIFY(!dialogRun(QStringLiteral("quick start"))());
        QVERIFY(outer);
        QCOMPARE(innerOwner, outer);
    }

    // Without a main window (a tool run alone), a dialog that nothing opened stands alone.
    void withoutMainWindowTheDialogStandsAlone()
    {
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        QCOMPARE(DialogOwner::owner(), nullptr);
        QWidget *owner = &other;
        whenModalShown<TfrmList>([&](TfrmList *form) { owner = form->parentWidget(); });
        QVERIFY(!dialogRun(QStringLiteral("list"))());
        QCOMPARE(owner, nullptr);
    }

    // The main window is held weakly: once destroyed, dialogs have no owner.
    void mainWindowIsHeldWeakly()
    {
        auto window = std::make_unique<QMainWindow>();
        DialogOwner::setMainWindow(window.get());
        QCOMPARE(DialogOwner::owner(), static_cast<QWidget *>(window.get()));
        window.reset();
        QCOMPARE(DialogOwner::mainWindow(), nullptr);
        QCOMPARE(DialogOwner::owner(), nullptr);
    }
};

TESSALINE_TEST_MAIN(TestDialogOwner, QApplication)
#include "tst_dialogowner.moc"
