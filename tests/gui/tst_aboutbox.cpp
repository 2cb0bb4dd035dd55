// The About box with its scrolling credits and the contact dialog: the scroll model, the
// painted panel on its timer, and both dialogs through the Help items.

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"
#include "UrlCatcher.h"

#include "app/tsEditorForm.h"
#include "platform/AppPaths.h"
#include "shell/AboutForm.h"
#include "shell/Marquee.h"
#include "shell/tsEditorConst.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

// Runs the credits scroll model on its own without widgets, then the painted marquee with its
// timer, then both Help dialogs opened from the main window's menu items; startCase and endCase
// bracket every case.
class TestAboutBox : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { findProgramFolder(); }
    // App sounds are switched off only when startCase has not already failed the case, so settings
    // are never touched after a failed set-up.
    void init()
    {
        startCase();
        if (!QTest::currentTestFailed())
            AppSettings->setPlayAppSounds(false);
    }
    void cleanup() { endCase(); }

    // Each row gives the lines and the indexes expected to be headings. Index 0 is one in every
    // row, and so is each line that follows an empty line. In "two empty lines" that makes index 2
    // a heading because it follows the empty line at 1, and it makes "B" at 3 one as well.
    void headings_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("headings");
        QTest::newRow("one group") << QStringList{"Team", "a", "b"} << QList<int>{0};
        QTest::newRow("groups after empty lines")
            << QStringList{"Team", "a", "", "Thanks", "b", "", "Version 1"} << QList<int>{0, 3, 6};
        QTest::newRow("two empty lines") << QStringList{"A", "", "", "B"} << QList<int>{0, 2, 3};
    }
    void headings()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, headings);
        MarqueeScroll scroll;
        scroll.setLines(lines);
        QList<int> found;
        // Every index is asked, so a heading reported where none is expected also fails the
        // comparison, not only a missing one.
        for (int i = 0; i < lines.size(); ++i)
            if (scroll.isHeading(i))
                found << i;
        QCOMPARE(found, headings);
    }

    void scrollSteps_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<int>("firstOffset");
        QTest::addColumn<int>("ticksToEnd"); // ticks that move before the end is reached
        QTest::addColumn<int>("afterEnd");   // -1: stopped, else the offset it restarts at
        // 3 lines of 10 pixels on a panel 20 high with a client area of 18.
        QTest::newRow("up, stops") << false << false << 0 << 24 << -1;
        QTest::newRow("up, restarts") << false << true << 0 << 24 << 0;
        QTest::newRow("down, stops") << true << false << 50 << 25 << -1;
        QTest::newRow("down, restarts at the bottom") << true << true << 50 << 25 << 50;
    }
    // Each of the first ticksToEnd ticks must report Moved and the next must report the end. A
    // restarting scroll must then sit at afterEnd and move again on the tick after that.
    void scrollSteps()
    {
        QFETCH(bool, down);
        QFETCH(bool, continuous);
        QFETCH(int, firstOffset);
        QFETCH(int, ticksToEnd);
        QFETCH(int, afterEnd);
        MarqueeScroll scroll;
        scroll.setLines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        scroll.scrollDown = down;
        scroll.continuousScroll = continuous;
        scroll.start(10, 20, 18);
        QCOMPARE(scroll.fullHeight(), 70);
        QCOMPARE(scroll.lineTop(1), 30);
        QCOMPARE(scroll.offset(), firstOffset);
        for (int i = 0; i < ticksToEnd; ++i)
            QCOMPARE(scroll.tick(), MarqueeScroll::Step::Moved);
        const MarqueeScroll::Step end = scroll.tick();
        if (afterEnd < 0) {
            QCOMPARE(end, MarqueeScroll::Step::Stopped);
        } else {
            QCOMPARE(end, MarqueeScroll::Step::Restarted);
            QCOMPARE(scroll.offset(), afterEnd);
            QCOMPARE(scroll.tick(), MarqueeScroll::Step::Moved);
        }
    }

    // A marquee with no items refuses to start: SetActive(true) leaves it inactive with its 50 ms
    // timer stopped. Switching off a marquee that never ran emits no OnDone.
    void noActivationWithoutLines()
    {
        TddgMarquee marquee;
        QCOMPARE(marquee.size(), QSize(100, 75));
        QCOMPARE(marquee.timer()->interval(), 50);
        QSignalSpy done(&marquee, &TddgMarquee::OnDone);
        marquee.SetActive(true);
        QVERIFY(!marquee.Active());
        QVERIFY(!marquee.timer()->isActive());
        marquee.SetActive(false);
        QCOMPARE(done.count(), 0);
    }

    // OnDone must arrive once the two items have gone by, within the 20 s wait. After that the
    // marquee is off and its timer stopped, and a further SetActive(false) must not report a
    // second time.
    void stopsAndReportsDoneOnce()
    {
        TddgMarquee marquee;
        marquee.resize(120, 30);
        marquee.setItems({QStringLiteral("Team"), QStringLiteral("one")});
        marquee.show();
        QSignalSpy done(&marquee, &TddgMarquee::OnDone);
        marquee.SetActive(true);
        QVERIFY(marquee.Active());
        QVERIFY(marquee.timer()->isActive());
        QVERIFY(done.wait(20000));
        QVERIFY(!marquee.Active());
        QVERIFY(!marquee.timer()->isActive());
        marquee.SetActive(false); // already off: no second report
        QCOMPARE(done.count(), 1);
    }

    // The checks run inside the callback while the box is shown modally. The credits must end with
    // the version line followed by an empty line, and a growing offset shows the timer really
    // drives the scroll.
    void aboutShowsVersionAndCredits()
    {
        auto window = makeWindow();
        QVERIFY(window);
        bool shown = false;
        whenModalShown<TfrmAbout>([&](TfrmAbout *about) {
            shown = true;
            QCOMPARE(about->lblVersion->text(), QStringLiteral("Version ") + ProgramVersionText());
            QVERIFY(about->marquee);
            QVERIFY(about->marquee->Active());
            QCOMPARE(about->marquee->geometry(), QRect(136, 120, 341, 145));
            QCOMPARE(about->btnOK->pos(), QPoint(440, 312));
            const QStringList credits = about->marquee->Items();
            QCOMPARE(credits.value(credits.size() - 2), QStringLiteral("Version ") + ProgramVersionText());
            QVERIFY(credits.last().isEmpty());
            QVERIFY(credits.contains(QStringLiteral("QScintilla")));
            const int before = about->marquee->scroll().offset();
            QTRY_VERIFY(about->marquee->scroll().offset() > before);
            // Releasing Escape closes the box.
            QTest::keyRelease(about, Qt::Key_Escape);
            QVERIFY(!about->isVisible());
        });
        // MenuClick comes back only after the modal box has closed, so shown tells whether the
        // callback ran at all.
        window->MenuClick(window->bars().action(QStringLiteral("miAbout")));
        QVERIFY(shown);
        QVERIFY(!ProgramVersionText().isEmpty());
        QVERIFY(!ProgramVersionText().contains(QLatin1String("2005")));
    }

    // The program has no web site: no window shows a web address, the About and contact
    // links are hidden, and the caption without a document is the title alone.
    void noWebAddressShown_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("About box") << "miAbout";
        QTest::newRow("contact dialog") << "miContactUs";
    }
    void noWebAddressShown()
    {
        QFETCH(QString, item);
        // The title is reset to the default so the caption comparison does not depend on what an
        // earlier case left in AppTitle.
        AppTitle = QString::fromLatin1(DefaultAppTitle);
        auto window = makeWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), AppTitle);
        QAction *action = window->bars().action(item);
        QVERIFY(action);
        // Command states are refreshed before isEnabled is read, so the check sees the state of
        // this fresh window.
        window->UpdateCommandStates();
        QVERIFY(action->isEnabled());
        QStringList shown;
        bool linkHidden = false;
        // Both TfrmAbout and TfrmContact are caught as QDialog. Every visible label's text is
        // collected for the address checks below.
        whenModalShown<QDialog>([&](QDialog *form) {
            auto *link = form->findChild<QLabel *>(QStringLiteral("lblWebsite"));
            linkHidden = link && !link->isVisible();
            for (const QLabel *label : form->findChildren<QLabel *>())
                if (label->isVisible())
                    shown << label->text();
            QTest::keyRelease(form, Qt::Key_Escape);
            QVERIFY(!form->isVisible());
        });
        action->trigger();
        QVERIFY(linkHidden);
        QVERIFY(!shown.isEmpty());
        for (const QString &text : shown)
            QVERIFY2(!text.contains(QLatin1String("://")) && !text.contains(QLatin1String("www.")), qPrintable(text));
    }

    // UrlCatcher is registered as the https handler, so clicking a link records the address
    // QDesktopServices would open instead of starting a browser. The handler is removed again
    // before the comparison so it cannot outlive this case.
    void linkShowsAndOpensItsAddress()
    {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        const QString address = QStringLiteral("https://example.org/editor/");
        TfrmAbout about;
        about.setWebAddress(address);
        TfrmContact contact;
        contact.setWebAddress(address);
        for (QDialog *form : {static_cast<QDialog *>(&about), static_cast<QDialog *>(&contact)}) {
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            auto *link = form->findChild<QLabel *>(QStringLiteral("lblWebsite"));
            QVERIFY(link && link->isVisible());
            QCOMPARE(link->text(), address);
            QTest::mouseClick(link, Qt::LeftButton);
            form->hide();
        }
        // isVisibleTo is measured against the hidden dialog: lblVisit is shown while an address is
        // set.
        QVERIFY(contact.lblVisit->isVisibleTo(&contact));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(catcher.urls, (QList<QUrl>{QUrl(address), QUrl(address)}));
        // Without an address the link and its line go again.
        contact.setWebAddress(QString());
        QVERIFY(!contact.lblWebsite->isVisibleTo(&contact));
        QVERIFY(!contact.lblVisit->isVisibleTo(&contact));
    }

    // Checks the RIFF header of the shipped sound: bytes 0 to 3 must read "RIFF" and bytes 8 to 11
    // "WAVE". The four bytes between them hold a size and are not checked.
    void shippedSoundIsAWave()
    {
        QFile sound(AppPaths::dataFolder() + QStringLiteral("/AppSounds/tessaline.wav"));
        QVERIFY(sound.open(QIODevice::ReadOnly));
        const QByteArray head = sound.read(12);
        QVERIFY(head.startsWith("RIFF") && head.mid(8, 4) == "WAVE");
    }
};

TESSALINE_TEST_MAIN(TestAboutBox, QApplication)
#include "tst_aboutbox.moc"
