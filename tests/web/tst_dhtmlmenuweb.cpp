// The menu script the designer makes, run in the browser engine: the preview page and a
// standards-mode page holding the script OK hands back, driven with the mouse.

#include "TestSupport.h"
#include "UrlCatcher.h"
#include "WebProbes.h"

#include "authoring/ColorPickerButton.h"
#include "authoring/DHTMLMenuForm.h"
#include "platform/Prompts.h"
#include "shell/SettingsKeys.h"
#include "shell/tsEditorConst.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

// Builds menu designs in the designer form, turns them into pages and checks those pages in a
// QWebEngineView, reading them back through injected JavaScript and moving a real mouse over them.
// Each case makes a fresh form and fills it through buildDesign, and sometimes applySetup. It then
// either clicks Preview, whose file URL the UrlCatcher captures instead of a browser opening it,
// or clicks OK and writes resultText into a page in the temporary site folder. load waits for the
// page and its menu, hover moves the pointer until an item's colour changes, and itemState or
// probes built on probePrelude read positions, styles and visibility. initTestCase must run first,
// because it installs the URL handler, the scripted prompts and the settings file that the cases
// depend on.
class TestDHTMLMenuWeb : public QObject
{
    Q_OBJECT

private:
    // Holds the settings file, the two link targets and every page the cases write.
    QTemporaryDir m_site;
    // Receives the file URLs that desktop services would open; the preview case clears it before
    // clicking Preview and then loads the single URL it holds.
    UrlCatcher m_catcher;
    // Answers and records the messages the form shows; cases check that it stays empty where no
    // message is expected.
    ScriptedPrompts m_prompts;
    // Lives from initTestCase to cleanupTestCase, so every case runs with m_prompts in place.
    std::unique_ptr<ScopedPrompts> m_scope;

    // One caption with both kinds of quote, an ampersand, a backslash and a script end tag. It is
    // shared by the design and by the tree lookups, so both use exactly the same text.
    static const QString &quoteCaption()
    {
        static const QString caption = QStringLiteral("Say \"hi\" & 'bye' \\ </script>end");
        return caption;
    }

    // Turns a name in the site folder into a file URL string, the form used for item links and for
    // comparing the URL the view ends on.
    QString siteUrl(const QString &name) const { return QUrl::fromLocalFile(m_site.filePath(name)).toString(); }

    // Writes the bytes over any earlier content, checking that the file opens and that every byte
    // is written.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    // Clicks one of the add buttons and only then types the caption and link, relying on the click
    // leaving the new item as the one being edited.
    static void addItem(TfrmDHTMLMenu &form, QPushButton *button, const QString &text, const QString &link)
    {
        button->click();
        form.txtCaption->setText(text);
        form.txtLink->setText(link);
    }
    // Makes the tree item with exactly that caption, searched at every depth, the current item, so
    // the next sibling or sub-item is added beside it; the first match wins when captions repeat.
    static void select(TfrmDHTMLMenu &form, const QString &text)
    {
        const auto found = form.tvMenu->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        form.tvMenu->setCurrentItem(found.first());
    }

    // Home (Home A, Home B), the caption with quotes (Inner) and a bold caption.
    void buildDesign(TfrmDHTMLMenu &form)
    {
        // Home and Home A get real links: the click-mode case checks that Home's link is not
        // followed, and the preview case follows Home A's.
        addItem(form, form.btnAddRootItem, QStringLiteral("Home"), siteUrl(QStringLiteral("home.html")));
        addItem(form, form.btnAddSubItem, QStringLiteral("Home A"), siteUrl(QStringLiteral("a.html")));
        // A sibling of the current Home A, so it also lands under Home.
        addItem(form, form.btnAddSibling, QStringLiteral("Home B"), QString());
        // Home must be current again, or the next sibling would join Home A and Home B instead of
        // becoming a root.
        select(form, QStringLiteral("Home"));
        addItem(form, form.btnAddSibling, quoteCaption(), QString());
        // Inner goes under the quoted caption, giving that root the second sub-menu; the preview
        // case counts two arrow pictures, one per root with children.
        addItem(form, form.btnAddSubItem, QStringLiteral("Inner"), QString());
        // Back to the quoted root, so Bold becomes the third root rather than a sibling of Inner.
        select(form, quoteCaption());
        addItem(form, form.btnAddSibling, QStringLiteral("<b>Bold</b>"), QString());
        // The width that the first-line row reads back as the second number of "20,160".
        form.spinWidth->setValue(160);
    }

    // The script OK gives for the design, mouse-over or click mode.
    QString okScript(bool onClick)
    {
        // A new form on each call, so nothing of an earlier design or mode carries over.
        TfrmDHTMLMenu form;
        buildDesign(form);
        if (onClick)
            form.optOnClick->setChecked(true);
        form.btnOk->click();
        return form.resultText();
    }

    // Where the view has a focus proxy, that proxy is the widget that takes mouse input for the
    // page; otherwise the view itself is used.
    static QWidget *inputTarget(QWebEngineView &view) { return view.focusProxy() ? view.focusProxy() : &view; }

    // The centre of the menu item with that text and whether its menu box is shown; an
    // empty list when there is no such item.
    static QVariantList itemState(QWebEngineView &view, const QString &text)
    {
        // The caption goes in as a JavaScript string literal. The text is JSON-encoded as a
        // one-element array and the brackets are cut off, so ["Home"] becomes "Home", and the
        // quotes, backslash and script tag of quoteCaption stay escaped. The result holds, in
        // order, the x and y of the item's centre, whether its parent box is displayed with a
        // nonzero width, its background colour and its innerHTML.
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
    // Missing entries read as 0, so the centre of an empty state is the view's top-left corner.
    static QPoint centreOf(const QVariantList &state) { return QPoint(state.value(0).toInt(), state.value(1).toInt()); }
    // False both when the item is hidden and when no item has that text.
    static bool shown(QWebEngineView &view, const QString &text) { return itemState(view, text).value(2).toBool(); }

    bool load(QWebEngineView &view, const QUrl &url)
    {
        // The spy is made before the load starts so that a fast loadFinished is not missed; its
        // first argument is the success flag.
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.load(url);
        // Gives up after 30 seconds without a finished load, or at once on a failed one.
        if (!loaded.wait(30000) || !loaded.first().first().toBool())
            return false;
        // The menu is built once the page is ready.
        return QTest::qWaitFor([&] { return !itemState(view, QStringLiteral("Home")).isEmpty(); }, 10000);
    }

    // Moves the mouse over an item until the page has seen it (the item lights up).
    static bool hover(QWebEngineView &view, const QString &text)
    {
        // Returns false at once when no item has that text.
        const QVariantList before = itemState(view, text);
        if (before.isEmpty())
            return false;
        // The colour before hovering is the baseline. The hover counts as seen only once the
        // background differs from it, so this times out for an item whose colour does not change
        // on mouse-over.
        const QString normal = before.value(3).toString();
        return QTest::qWaitFor(
            [&] {
                // Stepping one pixel aside and back makes each try a real move, so the page gets a
                // fresh mouse event even when the pointer already sits on the centre.
                QTest::mouseMove(inputTarget(view), centreOf(before) + QPoint(1, 0));
                QTest::mouseMove(inputTarget(view), centreOf(before));
                return itemState(view, text).value(3).toString() != normal;
            },
            10000);
    }

    // Shapes of the design for the options table.
    enum Setup {
        // No change from buildDesign; the baseline for rows that test the default layout or the
        // mouse.
        Plain,
        Vertical,
        Offsets,
        RightAligned,
        Centred,
        Bottom,
        Middle,
        Static,
        TextRight,
        Paddings,
        ThickBorderNoLines,
        Font,
        Colours,
        NoArrows,
        LightArrows,
        VerticalLightArrows,
        HoverColour,
        NotKeptHighlighted,
    };

    // Turns one Setup, carried through the data table as an int, into changes on the form; it runs
    // after buildDesign and before OK. The combo indexes are the ones the matching rows expect: 1
    // and 2 of the horizontal list for centred and right, and 1, 2 and 3 of the vertical list for
    // middle, bottom and static.
    void applySetup(TfrmDHTMLMenu &form, int setup)
    {
        switch (Setup(setup)) {
        case Plain:
            break;
        case Vertical:
            form.optMenuV->setChecked(true);
            break;
        // These offsets come back as the bar's left and top, "40,30".
        case Offsets:
            form.spinMenuLeft->setValue(40);
            form.spinMenuTop->setValue(30);
            break;
        // With right alignment the left offset of 10 is measured from the right edge, and the row
        // expects 10 between the bar's right side and the viewport's.
        case RightAligned:
            form.cboAlignHorizontal->setCurrentIndex(2);
            form.spinMenuLeft->setValue(10);
            break;
        // Centred with an offset of 10 shifts the bar 10 from the exact middle; the row allows one
        // pixel of rounding around that.
        case Centred:
            form.cboAlignHorizontal->setCurrentIndex(1);
            form.spinMenuLeft->setValue(10);
            break;
        // Bottom alignment puts the bar's lower edge 5 above the viewport's.
        case Bottom:
            form.cboAlignVertical->setCurrentIndex(2);
            form.spinMenuTop->setValue(5);
            break;
        case Middle:
            form.cboAlignVertical->setCurrentIndex(1);
            form.spinMenuTop->setValue(5);
            break;
        // Static keeps the bar 7 from the top of the view even after the page is scrolled 500
        // down.
        case Static:
            form.cboAlignVertical->setCurrentIndex(3);
            form.spinMenuTop->setValue(7);
            break;
        case TextRight:
            form.cboMenuTextAlign->setCurrentIndex(2);
            break;
        case Paddings:
            form.spinLeftPadding->setValue(7);
            form.spinTopPadding->setValue(4);
            break;
        case ThickBorderNoLines:
            form.spinBorderWidth->setValue(3);
            form.chkBorderBetween->setChecked(false);
            break;
        case Font:
            form.txtFontName->setText(QStringLiteral("Courier New"));
            form.spinFontSize->setValue(12);
            form.chkBold->setChecked(true);
            form.chkItalic->setChecked(true);
            break;
        // Four different colours, so the probe can tell the main and sub-menu backgrounds and
        // texts apart, as rgb(1, 2, 3) and so on.
        case Colours:
            form.cpbMainBG->setColor(RGBToColor(1, 2, 3));
            form.cpbMainFont->setColor(RGBToColor(4, 5, 6));
            form.cpbSubBG->setColor(RGBToColor(7, 8, 9));
            form.cpbSubFont->setColor(RGBToColor(10, 11, 12));
            break;
        case NoArrows:
            form.optArrowNone->setChecked(true);
            break;
        case LightArrows:
            form.optArrowLight->setChecked(true);
            break;
        // With a vertical first line the roots' light arrows point right (tri.gif), where a
        // horizontal line shows tridown.gif.
        case VerticalLightArrows:
            form.optMenuV->setChecked(true);
            form.optArrowLight->setChecked(true);
            break;
        case HoverColour:
            form.cpbMainMOBG->setColor(RGBToColor(20, 30, 40));
            break;
        case NotKeptHighlighted:
            form.chkKeepHighlighted->setChecked(false);
            break;
        }
    }

    // JavaScript helpers put in front of each probe. item finds a menu item by its exact text, R
    // gives its box, bar the menubar's box, css one computed style, shown whether its parent box
    // is displayed, and vw and vh the viewport size. item returns null for an unknown text, so a
    // probe naming one throws instead of returning false.
    static QString probePrelude()
    {
        return QStringLiteral("function item(t){var as=document.querySelectorAll('a[role=menuitem]');"
                              "for(var i=0;i<as.length;i++)if(as[i].textContent===t)return as[i];return null;}"
                              "function R(t){return item(t).getBoundingClientRect();}"
                              "function bar(){return document.querySelector('[role=menubar]').getBoundingClientRect();}"
                              "function css(t,p){return getComputedStyle(item(t))[p];}"
                              "function shown(t){return getComputedStyle(item(t).parentNode).display!=='none';}"
                              "function vw(){return document.documentElement.clientWidth;}"
                              "function vh(){return document.documentElement.clientHeight;}");
    }

private slots:
    // Must run before every case. It routes file URLs meant for desktop services to m_catcher's
    // open slot so Preview starts no browser, installs the scripted prompts, and points
    // IniFileName at a fresh settings file in the site folder.
    void initTestCase()
    {
        QVERIFY(m_site.isValid());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_catcher, "open");
        m_scope = std::make_unique<ScopedPrompts>(&m_prompts);
        // The notice OK shows once is turned off for these runs.
        IniFileName = m_site.filePath(QStringLiteral("mallow.ini"));
        QVERIFY(SettingsKeys::PromptsDHTMLMenuNote.write(IniFileName, true));
        // The two link targets each have their own title, so the view's title shows which page it
        // reached.
        writeFile(m_site.filePath(QStringLiteral("a.html")),
                  "<!DOCTYPE html><html><head><title>Target A</title></head><body>A</body></html>");
        writeFile(m_site.filePath(QStringLiteral("home.html")),
                  "<!DOCTYPE html><html><head><title>Home page</title></head><body>H</body></html>");
    }
    void cleanupTestCase()
    {
        // Undoes what initTestCase set up: the URL handler first, then the prompts scope.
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
        // Preview hands exactly one URL to desktop services and shows no message.
        QCOMPARE(m_catcher.urls.size(), 1);
        QVERIFY(m_prompts.messages().isEmpty());

        QWebEngineView view;
        // A fixed size keeps the menu's coordinates the same on every run.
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
        // Two arrows, one for each root with a sub-menu (Home and the quoted caption). The check
        // is retried because pictures finish loading after the page reports it has loaded.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(&view, arrows).toString(), QStringLiteral("2/2"), 10000);
        // The preview shows the dark downward arrow.
        QCOMPARE(evaluate(&view, QStringLiteral("document.querySelector('a[role=menuitem] img').src.split('/').pop()"))
                     .toString(),
                 QStringLiteral("tridarkdown.gif"));

        // Sub-menus start folded; hovering Home unfolds only its own sub-menu, not the quoted
        // caption's Inner.
        QVERIFY(!shown(view, QStringLiteral("Home A")));
        QVERIFY(hover(view, QStringLiteral("Home")));
        QTRY_VERIFY_WITH_TIMEOUT(shown(view, QStringLiteral("Home A")), 10000);
        QVERIFY(!shown(view, QStringLiteral("Inner")));

        // Over to the sub-item, then a click.
        QVERIFY(hover(view, QStringLiteral("Home A")));
        // Moving onto Home A must keep the sub-menu open, or the click below would land on
        // nothing.
        QVERIFY(shown(view, QStringLiteral("Home A")));
        QTest::mouseClick(inputTarget(view), Qt::LeftButton, Qt::NoModifier,
                          centreOf(itemState(view, QStringLiteral("Home A"))));
        // The view must end on a.html and show its title, which proves the click loaded the page
        // rather than only changing the address.
        QTRY_COMPARE_WITH_TIMEOUT(view.url(), QUrl(siteUrl(QStringLiteral("a.html"))), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), QStringLiteral("Target A"), 20000);
    }

    // The script OK gives, in a standards-mode page, with sub-menus unfolding on a click.
    void okScriptUnfoldsOnClick()
    {
        // Click mode. The script goes into the head of a page that has a document type, which puts
        // the page in standards mode.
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
        // CSS1Compat shows the page runs in standards mode, unlike the preview.
        QCOMPARE(evaluate(&view, QStringLiteral("document.compatMode")).toString(), QStringLiteral("CSS1Compat"));

        // Hovering lights the item up and unfolds nothing.
        QVERIFY(hover(view, QStringLiteral("Home")));
        QVERIFY(!shown(view, QStringLiteral("Home A")));
        // A click unfolds, and does not follow the item's own link.
        QTest::mouseClick(inputTarget(view), Qt::LeftButton, Qt::NoModifier,
                          centreOf(itemState(view, QStringLiteral("Home"))));
        QTRY_VERIFY_WITH_TIMEOUT(shown(view, QStringLiteral("Home A")), 10000);
        // The URL is still the page's own, even though Home links to home.html.
        QCOMPARE(view.url(), QUrl::fromLocalFile(page));
        // A second click folds it again.
        QTest::mouseClick(inputTarget(view), Qt::LeftButton, Qt::NoModifier,
                          centreOf(itemState(view, QStringLiteral("Home"))));
        QTRY_VERIFY_WITH_TIMEOUT(!shown(view, QStringLiteral("Home A")), 10000);
    }

    // Each option of the designer shows in the page.
    void optionsShowInThePage_data()
    {
        // Each row names a Setup; the items to hover in order before probing, where "away" moves
        // the pointer to an empty spot at (700, 500); a JavaScript expression using probePrelude's
        // helpers; and its expected result as a string.
        QTest::addColumn<int>("setup");
        QTest::addColumn<QStringList>("mouse");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("expected");
        const QStringList none;
        QTest::newRow("horizontal first line")
            << int(Plain) << none << "R('Bold').top==R('Home').top&&R('Bold').left>R('Home').left"
            << "true";
        QTest::newRow("vertical first line")
            << int(Vertical) << none << "R('Bold').top>R('Home').top&&R('Bold').left==R('Home').left"
            << "true";
        QTest::newRow("first line takes the first item's height")
            << int(Plain) << none << "R('Bold').height+','+R('Bold').width"
            << "20,160";
        QTest::newRow("sub-menu takes its first item's width")
            << int(Plain) << none << "getComputedStyle(item('Home B')).width"
            << "80px";
        QTest::newRow("menu top and left") << int(Offsets) << none << "bar().left+','+bar().top"
                                           << "40,30";
        QTest::newRow("right aligned") << int(RightAligned) << none << "vw()-bar().right"
                                       << "10";
        QTest::newRow("centred") << int(Centred) << none << "Math.abs(bar().left-((vw()-bar().width)/2+10))<=1"
                                 << "true";
        QTest::newRow("bottom") << int(Bottom) << none << "vh()-bar().bottom"
                                << "5";
        QTest::newRow("middle") << int(Middle) << none << "Math.abs(bar().top-((vh()-bar().height)/2+5))<=1"
                                << "true";
        // -499 means the bar's top sits 1 pixel into the document, moved up by the full 500-pixel
        // scroll.
        QTest::newRow("top scrolls with the page") << int(Plain) << none << "(window.scrollTo(0,500),bar().top)"
                                                   << "-499";
        // Static ignores the scroll and keeps the 7 set by applySetup.
        QTest::newRow("static stays in view") << int(Static) << none << "(window.scrollTo(0,500),bar().top)"
                                              << "7";
        QTest::newRow("text alignment") << int(TextRight) << none << "css('Home','textAlign')"
                                        << "right";
        QTest::newRow("paddings") << int(Paddings) << none << "css('Home','paddingLeft')+' '+css('Home','paddingTop')"
                                  << "7px 4px";
        QTest::newRow("border and lines between")
            << int(Plain) << none
            << "getComputedStyle(document.querySelector('[role=menubar]')).borderTopWidth+' '+"
               "css('Bold','borderLeftWidth')"
            << "1px 1px";
        // A 3-pixel border with no lines between items, so Bold's left border reads 0px.
        QTest::newRow("thick border, no lines between")
            << int(ThickBorderNoLines) << none
            << "getComputedStyle(document.querySelector('[role=menubar]')).borderTopWidth+' '+"
               "css('Bold','borderLeftWidth')"
            << "3px 0px";
        QTest::newRow("font") << int(Font) << none
                              << "[css('Home','fontFamily'),css('Home','fontSize'),css('Home','fontWeight'),"
                                 "css('Home','fontStyle')].join('|')"
                              << "\"Courier New\"|16px|700|italic";
        QTest::newRow("colours")
            << int(Colours) << none
            << "[css('Home','backgroundColor'),css('Home','color'),css('Home A','backgroundColor'),"
               "css('Home A','color')].join('|')"
            << "rgb(1, 2, 3)|rgb(4, 5, 6)|rgb(7, 8, 9)|rgb(10, 11, 12)";
        QTest::newRow("no arrows") << int(NoArrows) << none
                                   << "document.querySelectorAll('a[role=menuitem] img').length"
                                   << "0";
        QTest::newRow("light arrows") << int(LightArrows) << none
                                      << "document.querySelector('a[role=menuitem] img').src.split('/').pop()"
                                      << "tridown.gif";
        QTest::newRow("vertical first line points right")
            << int(VerticalLightArrows) << none << "document.querySelector('a[role=menuitem] img').src.split('/').pop()"
            << "tri.gif";
        // Hovering Home gives it the mouse-over colour set by applySetup's HoverColour.
        QTest::newRow("mouse-over colour") << int(HoverColour) << QStringList{"Home"} << "css('Home','backgroundColor')"
                                           << "rgb(20, 30, 40)";
        QTest::newRow("sub-menu below a horizontal line")
            << int(Plain) << QStringList{"Home"}
            << "R('Home A').top>=R('Home').bottom&&R('Home A').left<=R('Home').left"
            << "true";
        // The sub-menu starts right of the root's left edge but before its right edge, so it
        // overlaps the root.
        QTest::newRow("sub-menu beside a vertical line, overlapping")
            << int(Vertical) << QStringList{"Home"}
            << "R('Home A').left>R('Home').left&&R('Home A').left<R('Home').right"
            << "true";
        // With the pointer moved on to Home A, Home keeps a colour different from the one that the
        // not-kept and mouse-away rows expect once nothing holds it lit.
        QTest::newRow("path kept highlighted")
            << int(Plain) << QStringList{"Home", "Home A"} << "css('Home','backgroundColor')"
            << "rgb(0, 156, 232)";
        QTest::newRow("path not kept highlighted")
            << int(NotKeptHighlighted) << QStringList{"Home", "Home A"} << "css('Home','backgroundColor')"
            << "rgb(0, 128, 255)";
        // Hovering another root hides Home's sub-menu.
        QTest::newRow("another root closes the open sub-menu")
            << int(Plain) << QStringList{"Home", "Bold"} << "shown('Home A')"
            << "false";
        // After the pointer moves to the empty spot, Home A is hidden and Home is back to its
        // plain colour.
        QTest::newRow("sub-menus disappear after the mouse leaves")
            << int(Plain) << QStringList{"Home", "away"} << "shown('Home A')+','+css('Home','backgroundColor')"
            << "false,rgb(0, 128, 255)";
    }

    // Each row gets a fresh design, OK script and page, so rows share no state; the same file name
    // is reused and overwritten each time.
    void optionsShowInThePage()
    {
        QFETCH(int, setup);
        QFETCH(QStringList, mouse);
        QFETCH(QString, probe);
        QFETCH(QString, expected);
        TfrmDHTMLMenu form;
        buildDesign(form);
        applySetup(form, setup);
        form.btnOk->click();
        const QString page = m_site.filePath(QStringLiteral("options.html"));
        // A zero body margin makes the menu offsets equal the bar's viewport position, and the
        // 3000-pixel height lets the scroll rows move 500 down.
        writeFile(page, QByteArray("<!DOCTYPE html>\n<html><head><title>Options</title>"
                                   "<style>body{margin:0;height:3000px}</style></head><body>\n") +
                            form.resultText().toUtf8() + "</body></html>\n");
        QWebEngineView view;
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(load(view, QUrl::fromLocalFile(page)));
        // Hovers follow the table's order, and a failed hover names the item in the message.
        for (const QString &target : mouse) {
            if (target == QLatin1String("away"))
                QTest::mouseMove(inputTarget(view), QPoint(700, 500));
            else
                QVERIFY2(hover(view, target), qPrintable(target));
        }
        // String() makes numbers and booleans compare as text. The retry allows up to 5 seconds
        // for delayed changes, such as sub-menus closing after the pointer leaves.
        const QString script = probePrelude() + QStringLiteral("String(") + probe + QStringLiteral(")");
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(&view, script).toString(), expected, 5000);
    }

    // Quotes, a backslash and "</script>" in a caption neither break nor end the script:
    // the caption shows as typed (its markup as markup) and the items after it are built.
    void captionsShowAsTyped()
    {
        // Mouse-over mode, with the script in the body just before a paragraph that must still be
        // parsed after it.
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
        // On failure the page's text is printed, to show what did come out.
        QVERIFY2(!itemState(view, shownText).isEmpty(),
                 qPrintable(evaluate(&view, QStringLiteral("document.body.innerText")).toString()));
        const QVariantList bold = itemState(view, QStringLiteral("Bold"));
        // Bold's innerHTML keeps its tag, so captions go in as markup.
        QCOMPARE(bold.value(4).toString(), QStringLiteral("<b>Bold</b>"));
        // Six items: Home, Home A, Home B, the quoted caption, Inner and Bold. A caption that
        // broke the script would cut this count short.
        QCOMPARE(evaluate(&view, QStringLiteral("document.querySelectorAll('a[role=menuitem]').length")).toInt(), 6);
        QCOMPARE(evaluate(&view, QStringLiteral("document.getElementById('after').textContent")).toString(),
                 QStringLiteral("After the menu"));
        // The page's text holds none of the script.
        QVERIFY(!bodyText(&view).contains(QStringLiteral("new Array")));

        // Hovering the quoted caption unfolds its own Inner and leaves Home's items folded.
        QVERIFY(hover(view, shownText));
        QTRY_VERIFY_WITH_TIMEOUT(shown(view, QStringLiteral("Inner")), 10000);
        QVERIFY(!shown(view, QStringLiteral("Home A")));
    }
};

TESSALINE_TEST_MAIN(TestDHTMLMenuWeb, QApplication)
#include "tst_dhtmlmenuweb.moc"
