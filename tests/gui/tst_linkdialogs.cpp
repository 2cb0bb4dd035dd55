// The link, anchor and e-mail dialogs: the markup builders on tables of values, and
// each dialog run through its entry routine on the offscreen display (fields set,
// Cool or No Way! pressed, out-parameters checked).

#include "ModalWatcher.h"
#include "TestSupport.h"
#include "UrlCatcher.h"

#include "authoring/EMailForm.h"
#include "authoring/InsertTargetForm.h"
#include "authoring/LinkForm.h"
#include "authoring/LinkMarkup.h"
#include "shell/EditorSettings.h"
#include "shell/tsEditorConst.h"
#include "shell/tsLinks.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <functional>

class TestLinkDialogs : public QObject
{
    Q_OBJECT

private:
    UrlCatcher m_catcher;

    // The link history the current settings object holds. It reads through AppSettings, so it is
    // valid only between init, which creates that object, and cleanupTestCase, which deletes it.
    static QStringList links() { return AppSettings->Links()->Links(); }

private slots:
    // Qt Test runs this once before any test. No dialog may reach the real desktop, because the
    // help tests count the URLs opened.
    void initTestCase()
    {
        // From here on, QDesktopServices::openUrl for file, http and https calls m_catcher's
        // "open" slot and launches no browser.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_catcher, "open");
    }
    void cleanupTestCase()
    {
        // The three handlers are removed before the test object, which owns m_catcher, is
        // destroyed.
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        // The settings are deleted and the global is set to null, so nothing that runs after the
        // last test sees a dangling pointer.
        delete AppSettings;
        AppSettings = nullptr;
    }
    // This runs before every test. Each one starts with an empty URL list, a fresh settings object
    // and no links.ini left by an earlier test.
    void init()
    {
        m_catcher.urls.clear();
        // The previous test's settings are deleted before their links file is removed. On the
        // first run AppSettings may still be null, and deleting null does nothing.
        delete AppSettings;
        const QString home = QString::fromLocal8Bit(qgetenv("TESSALINE_HOME"));
        // Several tests compare links() with exact lists, so the history must start with only what
        // the test itself adds. linkDialogCool, for example, expects exactly four entries.
        QFile::remove(home + QStringLiteral("/links.ini"));
        AppSettings = new TEditorSettings(nullptr);
        AppSettings->setIniFile(home + QStringLiteral("/mallow.ini"));
    }

    // ---- builders ---------------------------------------------------------------

    void linkStartTag_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("showMessage");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("tag");
        // When the title box still shows this hint, the builder treats it as no title. The "only
        // href" row passes it and gets no title attribute.
        const QString hint = LinkTitleHint();
        // The "Page Default (none)" entry gives no target attribute. "msg" is ignored because
        // showMessage is false, so only href remains.
        QTest::newRow("only href") << "page.html"
                                   << "Page Default (none)" << hint << false << "msg"
                                   << "<a href=\"page.html\">";
        QTest::newRow("empty target text") << "a.html"
                                           << ""
                                           << "" << false << ""
                                           << "<a href=\"a.html\">";
        QTest::newRow("self") << "a.html"
                              << "Same Frame (target=\"_self\")" << hint << false << ""
                              << "<a href=\"a.html\" target=\"_self\">";
        QTest::newRow("top") << "a.html"
                             << "Whole Page (target=\"_top\")" << hint << false << ""
                             << "<a href=\"a.html\" target=\"_top\">";
        QTest::newRow("blank") << "a.html"
                               << "New Browser Window (target=\"_blank\")" << hint << false << ""
                               << "<a href=\"a.html\" target=\"_blank\">";
        QTest::newRow("parent") << "a.html"
                                << "Parent Frame (target=\"_parent\")" << hint << false << ""
                                << "<a href=\"a.html\" target=\"_parent\">";
        // A list entry is recognised after trimming. The value in quotes inside its parentheses
        // becomes the target, so this row gives target="_top".
        QTest::newRow("list entry with blanks around it") << "a.html"
                                                          << "  Whole Page (target=\"_top\") " << hint << false << ""
                                                          << "<a href=\"a.html\" target=\"_top\">";
        // Text that matches no list entry is used, trimmed, as the frame name itself: "main "
        // gives target="main".
        QTest::newRow("typed frame name trimmed") << "a.html"
                                                  << "main " << hint << false << ""
                                                  << "<a href=\"a.html\" target=\"main\">";
        QTest::newRow("title") << "a.html"
                               << ""
                               << "About us" << false << ""
                               << "<a href=\"a.html\" title=\"About us\">";
        // The message goes into onMouseOver as a window.status string. onMouseOut sets the status
        // back to one blank.
        QTest::newRow("message") << "a.html"
                                 << ""
                                 << "" << true << "Go home"
                                 << "<a href=\"a.html\" onMouseOver=\"window.status='Go home'; return true\" "
                                    "onMouseOut=\"window.status=' '\">";
        // Attributes always come in this order: href, target, title, onMouseOver, onMouseOut. The
        // "&" in the URL is written as "&amp;". "_new" is no list entry, so it passes through as a
        // frame name.
        QTest::newRow("all, in order") << "x.html?a=1&b=2"
                                       << "_new"
                                       << "T" << true << "M"
                                       << "<a href=\"x.html?a=1&amp;b=2\" target=\"_new\" title=\"T\" "
                                          "onMouseOver=\"window.status='M'; return true\" "
                                          "onMouseOut=\"window.status=' '\">";
        // An empty URL still yields an href attribute, with an empty value.
        QTest::newRow("empty url") << ""
                                   << ""
                                   << "" << false << ""
                                   << "<a href=\"\">";
    }
    void linkStartTag()
    {
        QFETCH(QString, url);
        QFETCH(QString, target);
        QFETCH(QString, title);
        QFETCH(bool, showMessage);
        QFETCH(QString, message);
        QFETCH(QString, tag);
        // The brace list fills the builder's argument in field order: url, target, title,
        // showMessage, message.
        QCOMPARE(LinkStartTag({url, target, title, showMessage, message}), tag);
    }

    void emailStartTag_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("showMessage");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("tag");
        // With an empty subject no "?subject=" part is added. "x" is dropped because showMessage
        // is false.
        QTest::newRow("address only") << "me@example.com"
                                      << "" << false << "x"
                                      << "<a href=\"mailto:me@example.com\">";
        // The subject is percent-encoded: a blank becomes %20 and "&" becomes %26.
        QTest::newRow("subject blanks and ampersand")
            << "me@example.com"
            << "Hi & welcome back" << false << ""
            << "<a href=\"mailto:me@example.com?subject=Hi%20%26%20welcome%20back\">";
        // A double quote becomes %22, "?" becomes %3F and "#" becomes %23, so none of them can end
        // the href value or the mailto query early.
        QTest::newRow("subject question mark, quote, hash")
            << "me@example.com"
            << "Why \"now\"? #1" << false << ""
            << "<a href=\"mailto:me@example.com?subject=Why%20%22now%22%3F%20%231\">";
        // Non-ASCII letters are encoded as their UTF-8 bytes: ü becomes %C3%BC and ß becomes
        // %C3%9F.
        QTest::newRow("subject non-ASCII as UTF-8") << "me@example.com" << QString::fromUtf8("Grüße") << false << ""
                                                    << "<a href=\"mailto:me@example.com?subject=Gr%C3%BC%C3%9Fe\">";
        // The unreserved characters "-", "_", "." and "~" are left as they are.
        QTest::newRow("subject kept characters") << "me@example.com"
                                                 << "a-b_c.d~e" << false << ""
                                                 << "<a href=\"mailto:me@example.com?subject=a-b_c.d~e\">";
        // The e-mail builder's handlers differ from the link builder's. Both end in "return
        // true;", and onMouseOut returns true as well.
        QTest::newRow("message") << "a@b"
                                 << "" << true << "Write"
                                 << "<a href=\"mailto:a@b\" onMouseOver=\"window.status='Write'; return true;\" "
                                    "onMouseOut=\"window.status=' '; return true;\">";
        QTest::newRow("empty address") << ""
                                       << "" << false << ""
                                       << "<a href=\"mailto:\">";
    }
    void emailStartTag()
    {
        QFETCH(QString, address);
        QFETCH(QString, subject);
        QFETCH(bool, showMessage);
        QFETCH(QString, message);
        QFETCH(QString, tag);
        QCOMPARE(EmailStartTag({address, subject, showMessage, message}), tag);
    }

    void anchorTags()
    {
        // The anchor name is inserted exactly as given. An empty name gives name="", and the
        // blanks around " x " are kept, not trimmed.
        QCOMPARE(AnchorStartTag(QStringLiteral("Chapter2")), QStringLiteral("<a name=\"Chapter2\">"));
        QCOMPARE(AnchorStartTag(QString()), QStringLiteral("<a name=\"\">"));
        QCOMPARE(AnchorStartTag(QStringLiteral(" x ")), QStringLiteral("<a name=\" x \">"));
        QCOMPARE(AnchorEndTag(), QStringLiteral("</a>"));
    }

    void linkText_data()
    {
        // "in" is the text handed to the dialog, "box" is what its text box shows, and "out" is
        // what the dialog hands back.
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("out");
        QTest::newRow("plain") << "Home"
                               << "Home"
                               << "Home";
        // LinkTextIn strips blanks, tabs, CR and LF from both ends. CRLF inside the text is left
        // alone, as the next row shows.
        QTest::newRow("blanks and control characters trimmed") << " \t\r\nHome\r\n "
                                                               << "Home"
                                                               << "Home";
        QTest::newRow("inner line breaks kept") << "a\r\nb"
                                                << "a\r\nb"
                                                << "a\r\nb";
        // Empty lines at the end are dropped on the way in as well as on the way out.
        QTest::newRow("trailing empty lines dropped") << "a\r\n\r\n\r\n"
                                                      << "a"
                                                      << "a";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void linkText()
    {
        QFETCH(QString, in);
        QFETCH(QString, box);
        QFETCH(QString, out);
        QCOMPARE(LinkTextIn(in), box);
        // Two extra CRLF pairs at the end of the box give the same result as none. Empty lines the
        // editor leaves at the end never reach the page.
        QCOMPARE(LinkTextOut(box + QStringLiteral("\r\n\r\n")), out);
        QCOMPARE(LinkTextOut(box), out);
    }

    void statusMessageFilter_data()
    {
        // FilterStatusMessage removes single and double quotes, since either would break the
        // window.status='...' string. The cursor moves back by the number of quotes removed before
        // it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("filtered");
        QTest::addColumn<int>("newCursor");
        QTest::newRow("no quotes") << "abc" << 2 << "abc" << 2;
        QTest::newRow("typed quote") << "ab'" << 3 << "ab" << 2;
        // The cursor is at the end, 13. All four quotes lie before it, so "say hi its" has 10
        // characters and the cursor becomes 13 - 3 - 0... that is 13 minus 4, which is 9? No: the
        // new cursor is the filtered length, 10, because the original string has 14 characters and
        // four quotes are removed.
        QTest::newRow("pasted quotes at the end") << "say \"hi\" it's" << 13 << "say hi its" << 10;
        // The cursor at 5 sits after "c", with two quotes before it, so it becomes 3. The text
        // after the cursor is kept as "|rest".
        QTest::newRow("pasted in the middle") << "a\"b'c|rest" << 5 << "abc|rest" << 3;
        // One quote lies before cursor 1, so the cursor becomes 0. The second quote, after the
        // cursor, is removed too.
        QTest::newRow("never below the start") << "''" << 1 << "" << 0;
    }
    void statusMessageFilter()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, filtered);
        QFETCH(int, newCursor);
        const FilteredMessage f = FilterStatusMessage(text, cursor);
        QCOMPARE(f.text, filtered);
        QCOMPARE(f.cursor, newCursor);
    }

    // ---- link dialog --------------------------------------------------------------

    void linkDialogCool()
    {
        AppSettings->Links()->AddLink(QStringLiteral("http://one.example/"));
        AppSettings->Links()->AddLink(QStringLiteral("   "));
        AppSettings->Links()->AddLink(QStringLiteral("two.html"));
        QStringList urlItems, targetItems;
        QString caption, ok, cancel;
        bool urlFocused = false, messageEnabledAtStart = true;
        // The callback is registered before InsertLinkDialog runs the dialog. It records what the
        // form shows and fills in fields, and its values are checked only after the call returns.
        whenShown<TfrmLink>([&](TfrmLink &form) {
            caption = form.windowTitle();
            ok = form.btnOK->text();
            cancel = form.btnCancel->text();
            for (int i = 0; i < form.cboURL->count(); ++i)
                urlItems << form.cboURL->itemText(i);
            for (int i = 0; i < form.cboTarget->count(); ++i)
                targetItems << form.cboTarget->itemText(i);
            // An editable combo box may give focus to its own line edit, so the combo, the focus
            // widget and a child of the combo all count as the URL box having focus.
            urlFocused = form.cboURL->hasFocus() || form.focusWidget() == form.cboURL ||
                         (form.focusWidget() && form.focusWidget()->parent() == form.cboURL);
            messageEnabledAtStart = form.txtMessage->isEnabled();
            form.cboURL->setEditText(QStringLiteral("contact.html"));
            form.cboTarget->setEditText(QStringLiteral("New Browser Window (target=\"_blank\")"));
            form.chkMessage->setChecked(true);
            form.txtMessage->setText(QStringLiteral("Write to us"));
            // The empty lines added at the end do not come back: text ends as "Contact\r\nus".
            form.synEdit->append(QStringLiteral("\r\n\r\n"));
            form.btnOK->click();
        });
        QString start = QStringLiteral("unset"), end = QStringLiteral("unset");
        // The blanks around the text are trimmed when it is loaded and again when it is handed
        // back. The CRLF inside it is kept.
        QString text = QStringLiteral("  Contact\r\nus  ");
        QVERIFY(InsertLinkDialog(start, text, end));
        QCOMPARE(caption, QStringLiteral("Insert Link"));
        QCOMPARE(ok, QStringLiteral("Cool"));
        QCOMPARE(cancel, QStringLiteral("No Way!"));
        QCOMPARE(urlItems, QStringList({"http://one.example/", "two.html"}));
        QCOMPARE(targetItems, LinkTargetItems());
        // Besides matching LinkTargetItems, the target list has exactly five entries.
        QCOMPARE(targetItems.size(), 5);
        // The URL box gets the focus when text is passed in. Compare
        // linkDialogFocusesTextBoxWithoutText.
        QVERIFY(urlFocused);
        QVERIFY(!messageEnabledAtStart);
        QCOMPARE(start, QStringLiteral("<a href=\"contact.html\" target=\"_blank\" "
                                       "onMouseOver=\"window.status='Write to us'; return true\" "
                                       "onMouseOut=\"window.status=' '\">"));
        QCOMPARE(text, QStringLiteral("Contact\r\nus"));
        QCOMPARE(end, QStringLiteral("</a>"));
        // The accepted URL is appended at the end of the history, after the blank entry that was
        // stored earlier.
        QCOMPARE(links(), QStringList({"http://one.example/", "   ", "two.html", "contact.html"}));
    }

    // An empty URL and a URL already in the history are both accepted, but neither adds an entry.
    void linkDialogLinksListIgnoresEmptyAndKnown()
    {
        AppSettings->Links()->AddLink(QStringLiteral("known.html"));
        const QStringList before = links();
        for (const QString &url : {QString(), QStringLiteral("known.html")}) {
            whenShown<TfrmLink>([url](TfrmLink &form) {
                form.cboURL->setEditText(url);
                form.btnOK->click();
            });
            QString start, text, end;
            QVERIFY(InsertLinkDialog(start, text, end));
            // The empty URL still yields href="".
            QCOMPARE(start, QStringLiteral("<a href=\"") + url + QStringLiteral("\">"));
        }
        QCOMPARE(links(), before);
    }

    // The title box shows LinkTitleHint until it gets the focus, and then it is emptied. Since no
    // title is typed afterwards, the start tag has no title attribute.
    void linkDialogTitleHintClearsOnEntering()
    {
        QString hintBefore, textAfter;
        whenShown<TfrmLink>([&](TfrmLink &form) {
            hintBefore = form.txtTitle->text();
            form.txtTitle->setFocus();
            // Focus on a shown window may take effect only after pending events are processed.
            // QTRY_VERIFY keeps the event loop running until it does.
            QTRY_VERIFY(form.txtTitle->hasFocus());
            textAfter = form.txtTitle->text();
            form.cboURL->setEditText(QStringLiteral("a.html"));
            form.btnOK->click();
        });
        QString start, text, end;
        QVERIFY(InsertLinkDialog(start, text, end));
        QCOMPARE(hintBefore, LinkTitleHint());
        QCOMPARE(textAfter, QString());
        QCOMPARE(start, QStringLiteral("<a href=\"a.html\">"));
    }

    void linkDialogMessageRefusesQuotes()
    {
        QString afterTyping, afterPaste;
        int cursorAfterPaste = -1;
        whenShown<TfrmLink>([&](TfrmLink &form) {
            form.chkMessage->setChecked(true);
            QVERIFY(form.txtMessage->isEnabled());
            QVERIFY(form.lblMessage->isEnabled());
            form.txtMessage->setFocus();
            // Typed quotes are refused key by key: "it's \"ok\"" ends as "its ok".
            QTest::keyClicks(form.txtMessage, QStringLiteral("it's \"ok\""));
            afterTyping = form.txtMessage->text();
            form.txtMessage->setText(QStringLiteral("[]"));
            form.txtMessage->setCursorPosition(1);
            // Inserting "a'b\"c" at position 1 of "[]" leaves "[abc]". The cursor would be at 1 +
            // 5 = 6, minus the two quotes removed, so 4.
            form.txtMessage->insert(QStringLiteral("a'b\"c"));
            afterPaste = form.txtMessage->text();
            cursorAfterPaste = form.txtMessage->cursorPosition();
            form.btnOK->click();
        });
        QString start, text, end;
        QVERIFY(InsertLinkDialog(start, text, end));
        QCOMPARE(afterTyping, QStringLiteral("its ok"));
        QCOMPARE(afterPaste, QStringLiteral("[abc]"));
        QCOMPARE(cursorAfterPaste, 4);
        // The filtered text is what reaches the window.status string.
        QVERIFY(start.contains(QStringLiteral("window.status='[abc]'")));
    }

    // Return in the URL box closes the dialog as Cool would. The URL then appears in the history
    // exactly once.
    void linkDialogEnterInAddressActsAsCool()
    {
        whenShown<TfrmLink>([](TfrmLink &form) {
            form.cboURL->setFocus();
            form.cboURL->setEditText(QStringLiteral("enter.html"));
            QTest::keyClick(form.cboURL->lineEdit(), Qt::Key_Return);
        });
        QString start, text = QStringLiteral("x"), end;
        QVERIFY(InsertLinkDialog(start, text, end));
        QCOMPARE(start, QStringLiteral("<a href=\"enter.html\">"));
        QCOMPARE(links().count(QStringLiteral("enter.html")), 1);
    }

    // No Way! leaves all three out-parameters unchanged and stores no URL.
    void linkDialogCancelLeavesEverything()
    {
        whenShown<TfrmLink>([](TfrmLink &form) {
            form.cboURL->setEditText(QStringLiteral("never.html"));
            form.btnCancel->click();
        });
        QString start = QStringLiteral("s"), text = QStringLiteral("t"), end = QStringLiteral("e");
        QVERIFY(!InsertLinkDialog(start, text, end));
        QCOMPARE(start, QStringLiteral("s"));
        QCOMPARE(text, QStringLiteral("t"));
        QCOMPARE(end, QStringLiteral("e"));
        QVERIFY(!links().contains(QStringLiteral("never.html")));
    }

    // With no text passed in, the text box gets the focus instead of the URL box. Either the
    // editor or its child viewport counts.
    void linkDialogFocusesTextBoxWithoutText()
    {
        bool textBoxFocused = false;
        whenShown<TfrmLink>([&](TfrmLink &form) {
            // The first focus widget appears only after the event loop has run, so this waits for
            // it.
            QTRY_VERIFY(form.focusWidget() != nullptr);
            textBoxFocused = form.focusWidget() == form.synEdit ||
                             (form.focusWidget() && form.focusWidget()->parentWidget() == form.synEdit);
            form.btnCancel->click();
        });
        QString start, text, end;
        QVERIFY(!InsertLinkDialog(start, text, end));
        QVERIFY(textBoxFocused);
    }

    void browseHelpers()
    {
        // The temporary folder and everything made in it are deleted when dir goes out of scope.
        QTemporaryDir dir;
        const QString temp = dir.filePath(QStringLiteral("site/~temp.html"));
        QDir().mkpath(dir.filePath(QStringLiteral("site/img")));
        QCOMPARE(LinkBrowseFolder(temp, dir.path()), dir.path()); // preview file not written yet
        QFile f(temp);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(LinkBrowseFolder(temp, dir.path()), dir.filePath(QStringLiteral("site")));
        // LinkBrowseURL makes the path relative to the given folder and writes a blank as %20.
        QCOMPARE(LinkBrowseURL(dir.filePath(QStringLiteral("site/img/a b.gif")), dir.filePath(QStringLiteral("site"))),
                 QStringLiteral("img/a%20b.gif"));
        // A file outside the folder is reached with "../".
        QCOMPARE(LinkBrowseURL(dir.filePath(QStringLiteral("other/x.html")), dir.filePath(QStringLiteral("site"))),
                 QStringLiteral("../other/x.html"));
        // A double quote in a file name never reaches the URL, which ends up inside href="...".
        QVERIFY(
            !LinkBrowseURL(dir.filePath(QStringLiteral("site/say\"hi\".html")), dir.filePath(QStringLiteral("site")))
                 .contains(QLatin1Char('"')));
    }

    // ---- help ---------------------------------------------------------------------

    void helpButtonAndF1OpenHelp()
    {
        // There are three triggers: the button, F1 in the URL box and F1 in the text editor. Each
        // one opens the link page once, so three URLs are caught.
        whenShown<TfrmLink>([](TfrmLink &form) {
            form.btnHelp->click();
            QTest::keyClick(form.cboURL, Qt::Key_F1);
            form.synEdit->setFocus();
            // The key is sent to the viewport, because that is the widget of the editor that
            // receives keys.
            QTest::keyClick(form.synEdit->viewport(), Qt::Key_F1);
            form.btnCancel->click();
        });
        QString start, text, end;
        QVERIFY(!InsertLinkDialog(start, text, end));
        // Without the main window's help window the desktop shows the dialog's own page.
        QCOMPARE(m_catcher.urls.size(), 3);
        for (const QUrl &url : m_catcher.urls)
            QVERIFY2(url.toLocalFile().endsWith(QStringLiteral("/help/link.html")), qPrintable(url.toString()));

        m_catcher.urls.clear();
        // The e-mail dialog's button and F1 in the anchor name box each open their own page, in
        // that order.
        whenShown<TfrmEmail>([](TfrmEmail &form) {
            form.btnHelp->click();
            form.btnCancel->click();
        });
        QVERIFY(!InsertEmailDialog(start, text, end));
        whenShown<TfrmInsertTarget>([](TfrmInsertTarget &form) {
            QTest::keyClick(form.txtTarget, Qt::Key_F1);
            form.btnCancel->click();
        });
        QVERIFY(!InsertTargetDialog(start, end));
        QCOMPARE(m_catcher.urls.size(), 2);
        QVERIFY2(m_catcher.urls.at(0).toLocalFile().endsWith(QStringLiteral("/help/email.html")),
                 qPrintable(m_catcher.urls.at(0).toString()));
        QVERIFY2(m_catcher.urls.at(1).toLocalFile().endsWith(QStringLiteral("/help/target.html")),
                 qPrintable(m_catcher.urls.at(1).toString()));
    }

    // ---- anchor dialog ------------------------------------------------------------

    void targetDialog_data()
    {
        // Each name should reach the tag verbatim, including an empty one and one with blanks
        // around it.
        QTest::addColumn<QString>("name");
        QTest::newRow("name") << "Chapter2";
        QTest::newRow("empty") << "";
        QTest::newRow("blanks kept") << " top ";
    }
    void targetDialog()
    {
        QFETCH(QString, name);
        QString caption, ok, cancel;
        whenShown<TfrmInsertTarget>([&](TfrmInsertTarget &form) {
            caption = form.windowTitle();
            ok = form.btnOk->text();
            cancel = form.btnCancel->text();
            form.txtTarget->setText(name);
            form.btnOk->click();
        });
        QString start, end;
        QVERIFY(InsertTargetDialog(start, end));
        QCOMPARE(caption, QStringLiteral("Insert Target"));
        QCOMPARE(ok, QStringLiteral("Cool"));
        QCOMPARE(cancel, QStringLiteral("No Way!"));
        QCOMPARE(start, QStringLiteral("<a name=\"") + name + QStringLiteral("\">"));
        QCOMPARE(end, QStringLiteral("</a>"));
    }

    void targetDialogCancel()
    {
        whenShown<TfrmInsertTarget>([](TfrmInsertTarget &form) {
            form.txtTarget->setText(QStringLiteral("x"));
            // Escape cancels the dialog as No Way! would, and leaves both out-parameters as they
            // were.
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        QString start = QStringLiteral("s"), end = QStringLiteral("e");
        QVERIFY(!InsertTargetDialog(start, end));
        QCOMPARE(start, QStringLiteral("s"));
        QCOMPARE(end, QStringLiteral("e"));
    }

    // ---- e-mail dialog ------------------------------------------------------------

    void emailDialogCool()
    {
        QString caption, ok, cancel;
        bool addressFocused = false;
        whenShown<TfrmEmail>([&](TfrmEmail &form) {
            caption = form.windowTitle();
            ok = form.btnOK->text();
            cancel = form.btnCancel->text();
            QTRY_VERIFY(form.focusWidget() != nullptr);
            // The e-mail dialog opens with the address box focused.
            addressFocused = form.focusWidget() == form.txtEmail;
            form.txtEmail->setText(QStringLiteral("info@example.com"));
            form.txtSubject->setText(QStringLiteral("Price list & terms"));
            form.chkMessage->setChecked(true);
            // Quotes typed into the message are filtered out here as well: "Mail \"us\"" gives
            // "Mail us".
            QTest::keyClicks(form.txtMessage, QStringLiteral("Mail \"us\""));
            form.btnOK->click();
        });
        // The trailing CRLF is trimmed, and "Write to us" comes back.
        QString start, text = QStringLiteral("Write to us\r\n"), end;
        const QStringList linksBefore = links();
        QVERIFY(InsertEmailDialog(start, text, end));
        QCOMPARE(caption, QStringLiteral("Insert E-mail Link"));
        QCOMPARE(ok, QStringLiteral("Cool"));
        QCOMPARE(cancel, QStringLiteral("No Way!"));
        QVERIFY(addressFocused);
        QCOMPARE(start, QStringLiteral("<a href=\"mailto:info@example.com?subject=Price%20list%20%26%20terms\" "
                                       "onMouseOver=\"window.status='Mail us'; return true;\" "
                                       "onMouseOut=\"window.status=' '; return true;\">"));
        QCOMPARE(text, QStringLiteral("Write to us"));
        QCOMPARE(end, QStringLiteral("</a>"));
        QCOMPARE(links(), linksBefore); // the e-mail dialog keeps no history
    }

    void emailDialogCancel()
    {
        whenShown<TfrmEmail>([](TfrmEmail &form) {
            form.txtEmail->setText(QStringLiteral("a@b"));
            form.btnCancel->click();
        });
        QString start = QStringLiteral("s"), text = QStringLiteral("t"), end = QStringLiteral("e");
        QVERIFY(!InsertEmailDialog(start, text, end));
        // Joining the three out-parameters checks all of them at once. "ste" means none was
        // touched.
        QCOMPARE(start + text + end, QStringLiteral("ste"));
    }
};

// The test program's entry point is built with a QApplication, which the dialogs need.
TESSALINE_TEST_MAIN(TestLinkDialogs, QApplication)
#include "tst_linkdialogs.moc"
