// The help window on the web engine: the Help menu's guide and a dialog's F1 and Help show the
// program's own pages in it, with no outside browser and no error message; a dialog's help
// window is its own and closes with it.

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"
#include "UrlCatcher.h"

#include "app/HelpWindow.h"
#include "app/WebViewFactories.h"
#include "app/tsEditorForm.h"
#include "authoring/CommentForm.h"
#include "design/PreviewPane.h"
#include "shell/HelpTopics.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

// Stands in for the desktop's browser: nothing may reach it.
class TestHelpWindow : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    UrlCatcher m_desktop;

    // The shown help window directly under the owner, once its view has loaded the page.
    static THelpWindow *waitForPage(QWidget *owner, const QString &fileName)
    {
        const QUrl expected = QUrl::fromLocalFile(HelpPagePath(fileName));
        THelpWindow *shown = nullptr;
        const bool loaded = QTest::qWaitFor(
            [&] {
                auto *window = owner->findChild<THelpWindow *>(QString(), Qt::FindDirectChildrenOnly);
                PreviewPane *view = window ? window->page()->helpView() : nullptr;
                if (!window || !window->isVisible() || !view || view->isLoading() || view->location() != expected)
                    return false;
                shown = window;
                return true;
            },
            20000);
        return loaded ? shown : nullptr;
    }

private slots:
    void initTestCase()
    {
        findProgramFolder();
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_desktop, "open");
    }
    void cleanupTestCase()
    {
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    void init()
    {
        startCase();
        m_desktop.urls.clear();
    }
    void cleanup() { endCase(); }

    void helpMenuGuideShowsInTheHelpWindow()
    {
        auto window = makeWindow(QStringList(), WebViewFactories(), QSize(900, 700));
        QVERIFY(window);
        QAction *guide = window->bars().action(QStringLiteral("miHelpGuide"));
        QVERIFY(guide);
        window->UpdateCommandStates();
        guide->trigger();
        THelpWindow *help = waitForPage(window.get(), QStringLiteral("guide.html"));
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QStringLiteral("Tessaline Help"));
        // The help strip works in the window: its buttons came with the view.
        auto *contents = help->findChild<QPushButton *>(QStringLiteral("btnHelpContents"));
        QVERIFY(contents && contents->isEnabled());
        QVERIFY(m_desktop.urls.isEmpty());
        QVERIFY(m_prompts.messages().isEmpty());
    }

    void dialogF1ShowsItsPageBesideTheDialog()
    {
        auto window = makeWindow(QStringList(), WebViewFactories(), QSize(900, 700));
        QVERIFY(window);
        TfrmComment dialog(window.get());
        bool checked = false;
        QPointer<THelpWindow> help;
        whenModalShown<TfrmComment>([&](TfrmComment *form) {
            // F1 reaches the dialog's shortcut once the dialog is the active window (the
            // offscreen platform activates it a moment after it shows).
            QTRY_VERIFY(form->isActiveWindow());
            QTest::keyClick(form->focusWidget(), Qt::Key_F1);
            help = waitForPage(form, HelpTopicFileName(HelpTopic::Comment));
            QVERIFY(help);
            // The main window's own help window is not the one used while the dialog waits.
            QVERIFY(!window->findChild<THelpWindow *>(QString(), Qt::FindDirectChildrenOnly));
            // The Help button shows the same window again rather than a second one.
            form->btnHelp->click();
            QCOMPARE(form->findChildren<THelpWindow *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
            checked = true;
        });
        dialog.exec();
        QVERIFY(checked);
        QVERIFY(help);
        QTRY_VERIFY(!help->isVisible()); // closed with its dialog
        QVERIFY(m_desktop.urls.isEmpty());
        QVERIFY(m_prompts.messages().isEmpty());
    }
};

TESSALINE_TEST_MAIN(TestHelpWindow, QApplication)
#include "tst_helpwindow.moc"
