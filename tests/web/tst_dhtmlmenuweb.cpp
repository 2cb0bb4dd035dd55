// The menu script the designer makes, run in the browser engine: the preview page and a
// standards-mode page holding the script OK hands back, driven with the mouse.

#include "TestSupport.h"
#include "WebProbes.h"

#include "authoring/DHTMLMenuForm.h"
#include "platform/Prompts.h"
#include "shell/SettingsKeys.h"
#include "shell/tsEditorConst.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWebEngineView>

using namespace WebProbes;

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

class TestDHTMLMenuWeb : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_site;
    UrlCatcher m_catcher;
    ScriptedPrompts m_prompts;
    std::unique_ptr<ScopedPrompts> m_scope;

    static const QString &quoteCaption()
    {
        static const QString caption = QStringLiteral("Say \"hi\" & 'bye' \\ </script>end");
        return caption;
    }

    QString siteUrl(const QString &name) const { return QUrl::fromLocalFile(m_site.filePath(name)).toString(); }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    static void addItem(TfrmDHTMLMenu &form, QPushButton *button, const QString &text, const QString &link)
    {
        button->click();
        form.txtCaption->setText(text);
        form.txtLink->setText(link);
    }
    static void select(TfrmDHTMLMenu &form, const QString &text)
    {
        const auto found = form.tvMenu->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        form.tvMenu->setCurrentItem(found.first());
    }

    // Home (Home A, Home B), the caption with quotes (Inner) and a bold caption.
    void buildDesign(TfrmDHTMLMenu &form)
    {
        addItem(form, form.btnAddRootItem, QStringLiteral("Home"), siteUrl(QStringLiteral("home.html")));
        addItem(form, form.btnAddSubItem, QStringLiteral("Home A"), siteUrl(QStringLiteral("a.html")));
        addItem(form, form.btnAddSibling, QStringLiteral("Home B"), QString());
        select(form, QStringLiteral("Home"));
        addItem(form, form.btnAddSibling, quoteCaption(), QString());
        addItem(form, form.btnAddSubItem, QStringLiteral("Inner"), QString());
        select(form, quoteCaption());
        addItem(form, form.btnAddSibling, QStringLiteral("<b>Bold</b>"), QString());
        form.spinWidth->setValue(160);
    }

    // The script OK gives for the design, mouse-over or click mode.
    QString okScript(bool onClick)
    {
        TfrmDHTMLMenu form;
        buildDesign(form);
        if (onClick)
            form.optOnClick->setChecked(true);
        form.btnOk->click();
        return form.resultText();
    }

    static QWidget *inputTarget(QWebEngineView &view) { return view.focusProxy() ? view.focusProxy() : &view; }

    // The centre of the menu item with that text and whether its menu box is shown; an
    // empty list when there is no such item.
    static QVariantList itemState(QWebEngineView &view, const QString &text)
    {
        const QString script =
            QStringLiteral("(function(t){var as=document.querySelectorAll('a[role=menuitem]');"
                           "for(var i=0;i<as.length;i++){if(as[i].textContent!==t)continue;"
                           "var r=as[i].getBoundingClientRect();"
                           "var shown=getComputedStyle(as[i].parentNode).display!=='none'&&r.width>0;"
                           "return [Math.round(r.x+r.width/2),Math.round(r.y+r.height/2),shown,"
                           "getComputedStyle(as[i]).backgroundColor,as[i].innerHTML];}return [];})(%1)")
                .arg(QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
                         .mid(1)
                         .chopped(1));
        return evaluate(&view, script).toList();
    }
    static QPoint centreOf(const QVariantList &state) { return QPoint(state.value(0).toInt(), state.value(1).toInt()); }
    static bool shown(QWebEngineView &view, const QString &text) { return itemState(view, text).value(2).toBool(); }

    bool load(QWebEngineView &view, const QUrl &url)
    {
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.load(url);
        if (!loaded.wait(30000) || !loaded.first().first().toBool())
            return false;
        // The menu is built once the page is ready.
        return QTest::qWaitFor([&] { return !itemState(view, QStringLiteral("Home")).isEmpty(); }, 10000);
    }

    // Moves the mouse over an item until the page has seen it (the item lights up).
    static bool hover(QWebEngineView &view, const QString &text)
    {
        const QVariantList before = itemState(view, text);
        if (before.isEmpty())
            return false;
        const QString normal = before.value(3).toString();
        return QTest::qWaitFor(
            [&] {
                QTest::mouseMove(inputTarget(view), centreOf(before) + QPoint(1, 0));
                QTest::mouseMove(inputTarget(view), centreOf(before));
                return itemState(view, text).value(3).toString() != normal;
            },
            10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_site.isValid());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_catcher, "open");
        m_scope = std::make_unique<ScopedPrompts>(&m_prompts);
        // The notice OK shows once is turned off for these runs.
        IniFileName = m_site.filePath(QStringLiteral("mallow.ini"));
        QVERIFY(SettingsKeys::PromptsDHTMLMenuNote.write(IniFileName, true));
        writeFile(m_site.filePath(QStringLiteral("a.html")),
                  "<!DOCTYPE html><html><head><title>Target A</title></head><body>A</body></html>");
        writeFile(m_site.filePath(QStringLiteral("home.html")),
                  "<!DOCTYPE html><html><head><title>Home page</title></head><body>H</body></html>");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        m_scope.reset();
    }

    // The page Preview opens: hovering a root unfolds its sub-menu, a sub-item's click
    // follows its link, and the arrows are there.
    void previewPageUnfoldsAndNavigates()
    {
        TfrmDHTMLMenu form;
        buildDesign(form);
        m_catcher.urls.clear();
        form.btnPreview->click();
        QCOMPARE(m_catcher.urls.size(), 1);
        QVERIFY(m_prompts.messages().isEmpty());

        QWebEngineView view;
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(load(view, m_catcher.urls.first()));
        // No document type: the page runs in quirks mode.
        QCOMPARE(evaluate(&view, QStringLiteral("document.compatMode")).toString(), QStringLiteral("BackCompat"));

        // Every arrow picture has loaded.
        const QString arrows = QStringLiteral(
            "(function(){var im=document.querySelectorAll('a[role=menuitem] img');var ok=0;"
            "for(var i=0;i<im.length;i++)if(im[i].complete&&im[i].naturalWidth>0)ok++;return ok+'/'+im.length;})()");
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(&view, arrows).toString(), QStringLiteral("2/2"), 10000);
        QCOMPARE(evaluate(&view, QStringLiteral("document.querySelector('a[role=menuitem] img').src.split('/').pop()"))
                     .toString(),
                 QStringLiteral("tridarkdown.gif"));

        QVERIFY(!shown(view, QStringLiteral("Home A")));
        QVERIFY(hover(view, QStringLiteral("Home")));
        QTRY_VERIFY_WITH_TIMEOUT(shown(view, QStringLiteral("Home A")), 10000);
        QVERIFY(!shown(view, QStringLiteral("Inner")));

        // Over to the sub-item, then a click.
        QVERIFY(hover(view, QStringLiteral("Home A")));
        QVERIFY(shown(view, QStringLiteral("Home A")));
        QTest::mouseClick(inputTarget(view), Qt::LeftButton, Qt::NoModifier,
                          centreOf(itemState(view, QStringLiteral("Home A"))));
        QTRY_COMPARE_WITH_TIMEOUT(view.url(), QUrl(siteUrl(QStringLiteral("a.html"))), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), QStringLiteral("Target A"), 20000);
    }

    // The script OK gives, in a standards-mode page, with sub-menus unfolding on a click.
    void okScriptUnfoldsOnClick()
    {
        const QString script = okScript(true);
        QVERIFY(!script.isEmpty());
        const QString page = m_site.filePath(QStringLiteral("click.html"));
        writeFile(page, QByteArray("<!DOCTYPE html>\n<html><head><title>Menu</title>\n") + script.toUtf8() +
                            "</head><body><p style=\"margin-top:200px\">Page text</p></body></html>\n");
        QWebEngineView view;
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(load(view, QUrl::fromLocalFile(page)));
        QCOMPARE(evaluate(&view, QStringLiteral("document.compatMode")).toString(), QStringLiteral("CSS1Compat"));

        // Hovering lights the item up and unfolds nothing.
        QVERIFY(hover(view, QStringLiteral("Home")));
        QVERIFY(!shown(view, QStringLiteral("Home A")));
        // A click unfolds, and does not follow the item's own link.
        QTest::mouseClick(inputTarget(view), Qt::LeftButton, Qt::NoModifier,
                          centreOf(itemState(view, QStringLiteral("Home"))));
        QTRY_VERIFY_WITH_TIMEOUT(shown(view, QStringLiteral("Home A")), 10000);
        QCOMPARE(view.url(), QUrl::fromLocalFile(page));
        // A second click folds it again.
        QTest::mouseClick(inputTarget(view), Qt::LeftButton, Qt::NoModifier,
                          centreOf(itemState(view, QStringLiteral("Home"))));
        QTRY_VERIFY_WITH_TIMEOUT(!shown(view, QStringLiteral("Home A")), 10000);
    }

    // Quotes, a backslash and "</script>" in a caption neither break nor end the script:
    // the caption shows as typed (its markup as markup) and the items after it are built.
    void captionsShowAsTyped()
    {
        const QString script = okScript(false);
        const QString page = m_site.filePath(QStringLiteral("captions.html"));
        writeFile(page, QByteArray("<!DOCTYPE html>\n<html><head><title>Menu</title></head><body>\n") +
                            script.toUtf8() + "<p id=\"after\">After the menu</p></body></html>\n");
        QWebEngineView view;
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(load(view, QUrl::fromLocalFile(page)));

        // As markup, "</script>" is an end tag without a start, which the page drops.
        const QString shownText = QStringLiteral("Say \"hi\" & 'bye' \\ end");
        QVERIFY2(!itemState(view, shownText).isEmpty(),
                 qPrintable(evaluate(&view, QStringLiteral("document.body.innerText")).toString()));
        const QVariantList bold = itemState(view, QStringLiteral("Bold"));
        QCOMPARE(bold.value(4).toString(), QStringLiteral("<b>Bold</b>"));
        QCOMPARE(evaluate(&view, QStringLiteral("document.querySelectorAll('a[role=menuitem]').length")).toInt(), 6);
        QCOMPARE(evaluate(&view, QStringLiteral("document.getElementById('after').textContent")).toString(),
                 QStringLiteral("After the menu"));
        // The page's text holds none of the script.
        QVERIFY(!bodyText(&view).contains(QStringLiteral("new Array")));

        QVERIFY(hover(view, shownText));
        QTRY_VERIFY_WITH_TIMEOUT(shown(view, QStringLiteral("Inner")), 10000);
        QVERIFY(!shown(view, QStringLiteral("Home A")));
    }
};

TESSALINE_TEST_MAIN(TestDHTMLMenuWeb, QApplication)
#include "tst_dhtmlmenuweb.moc"
