// Texts shown whole: the anchor, link and e-mail dialogs, the "not allowed" notice, the
// Document Properties dialog and every property panel give each label, box and button at
// least the room its text needs, and no two controls of a panel overlap.

#include "FakeVisualEditor.h"
#include "LayoutProbes.h"
#include "Shots.h"
#include "TestSupport.h"

#include "authoring/EMailForm.h"
#include "authoring/ImageForm.h"
#include "authoring/FontForm.h"
#include "authoring/FormListForm.h"
#include "authoring/FormsForm.h"
#include "authoring/InsertFlashForm.h"
#include "authoring/InsertTargetForm.h"
#include "authoring/LinkForm.h"
#include "authoring/ListForm.h"
#include "authoring/NewTableForm.h"
#include "authoring/RuleForm.h"
#include "authoring/SoundForm.h"
#include "design/DHTMLPropPanel.h"
#include "shell/EditorSettings.h"
#include "shell/PreviewNotAllowedForm.h"
#include "shell/tsEditorConst.h"
#include "sitetools/DocPropForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <functional>
#include <memory>

class TestDialogLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppSettings = new TEditorSettings(nullptr);
        AppSettings->setIniFile(QString::fromLocal8Bit(qgetenv("TESSALINE_HOME")) + QStringLiteral("/mallow.ini"));
    }
    void cleanupTestCase()
    {
        delete AppSettings;
        AppSettings = nullptr;
    }

    void dialogsShowTheirTextsWhole_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("shot");
        QTest::newRow("Insert Target") << "target"
                                       << "dialog-target.png";
        QTest::newRow("Insert Link") << "link"
                                     << "dialog-link.png";
        QTest::newRow("Insert E-mail Link") << "email"
                                            << "dialog-email.png";
        QTest::newRow("not allowed notice") << "notallowed"
                                            << "dialog-notallowed.png";
        QTest::newRow("Document Properties") << "docprops"
                                             << "dialog-docprops.png";
        QTest::newRow("Insert Image") << "image"
                                      << "dialog-image.png";
        QTest::newRow("Insert Font Tag") << "font"
                                         << "dialog-font.png";
        QTest::newRow("Insert List") << "list"
                                     << "dialog-list.png";
        QTest::newRow("Insert Horizontal Rule") << "rule"
                                                << "dialog-rule.png";
        QTest::newRow("Insert Sound") << "sound"
                                      << "dialog-sound.png";
        QTest::newRow("Insert Flash Animation Tag") << "flash"
                                                    << "dialog-flash.png";
        QTest::newRow("Table Properties") << "newtable"
                                          << "dialog-newtable.png";
        QTest::newRow("Insert Form") << "form"
                                     << "dialog-form.png";
        QTest::newRow("Insert Listbox") << "formlist"
                                        << "dialog-formlist.png";
    }
    void dialogsShowTheirTextsWhole()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, shot);
        std::unique_ptr<QDialog> window;
        if (dialog == QLatin1String("target"))
            window = std::make_unique<TfrmInsertTarget>();
        else if (dialog == QLatin1String("link"))
            window = std::make_unique<TfrmLink>();
        else if (dialog == QLatin1String("email"))
            window = std::make_unique<TfrmEmail>();
        else if (dialog == QLatin1String("image"))
            window = std::make_unique<TfrmImage>();
        else if (dialog == QLatin1String("notallowed"))
            window = std::make_unique<TfrmPreviewNotAllowed>();
        else if (dialog == QLatin1String("font"))
            window = std::make_unique<TfrmFont>();
        else if (dialog == QLatin1String("list"))
            window = std::make_unique<TfrmList>();
        else if (dialog == QLatin1String("rule"))
            window = std::make_unique<TfrmRule>();
        else if (dialog == QLatin1String("sound"))
            window = std::make_unique<TfrmSound>();
        else if (dialog == QLatin1String("flash"))
            window = std::make_unique<TfrmInsertFlash>();
        else if (dialog == QLatin1String("newtable"))
            window = std::make_unique<TfrmNewTable>();
        else if (dialog == QLatin1String("form"))
            window = std::make_unique<TfrmFormInsert>();
        else if (dialog == QLatin1String("formlist"))
            window = std::make_unique<TfrmFormList>(FormListKind::ListBox);
        else
            window = std::make_unique<TfrmDocProps>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(!window->accessibleName().isEmpty() || !window->windowTitle().isEmpty());
        const QStringList clipped = LayoutProbes::clippedControls(window.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        QVERIFY(Shots::saveShot(window.get(), shot));
    }

    void panelsShowTheirTextsWhole_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("panelClass");
        const QString table = QStringLiteral("<table><tr><td>x</td></tr></table>");
        QTest::newRow("image") << "<img src=\"a.gif\" align=\"absmiddle\">"
                               << "img"
                               << "TDHTMLPropImage";
        QTest::newRow("rule") << "<hr>"
                              << "hr"
                              << "TDHTMLPropRule";
        QTest::newRow("table") << table << "table"
                               << "TDHTMLPropTable";
        QTest::newRow("cell") << table << "td"
                              << "TDHTMLPropCell";
        QTest::newRow("form") << "<form></form>"
                              << "form"
                              << "TDHTMLPropForm";
        QTest::newRow("text area") << "<textarea></textarea>"
                                   << "textarea"
                                   << "TDHTMLPropTextArea";
        QTest::newRow("hidden") << "<input type=hidden>"
                                << "input"
                                << "TDHTMLPropHidden";
        QTest::newRow("button") << "<input type=submit>"
                                << "input"
                                << "TDHTMLPropButton";
        QTest::newRow("radio") << "<input type=radio>"
                               << "input"
                               << "TDHTMLPropCheckbox";
        QTest::newRow("file") << "<input type=file>"
                              << "input"
                              << "TDHTMLPropFile";
        QTest::newRow("password") << "<input type=password>"
                                  << "input"
                                  << "TDHTMLPropEdit";
        QTest::newRow("link") << "<a href=\"x.html\">x</a>"
                              << "a"
                              << "TDHTMLPropLink";
    }
    void panelsShowTheirTextsWhole()
    {
        QFETCH(QString, html);
        QFETCH(QString, tag);
        QFETCH(QString, panelClass);
        FakeVisualEditor editor;
        editor.loadSource(html, QString());
        QVERIFY(editor.select(tag));
        QWidget window;
        window.setWindowTitle(panelClass);
        window.resize(900, 120);
        auto *host = new TDHTMLPropPanel(&window);
        host->setGeometry(0, 0, 900, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        host->setDHTMLEdit(&editor);
        TCustomDHTMLProp *panel = host->CurrentPanel();
        QVERIFY(panel);
        QCOMPARE(QString::fromLatin1(panel->metaObject()->className()), panelClass);
        QTRY_VERIFY(panel->isVisible());

        const QStringList clipped = LayoutProbes::clippedControls(panel, LayoutProbes::Heights::Text);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        // No control lies over another, and all of them lie inside the strip.
        QList<QWidget *> controls;
        for (QObject *child : panel->children())
            if (auto *w = qobject_cast<QWidget *>(child); w && w->isVisibleTo(panel))
                controls.append(w);
        for (int i = 0; i < controls.size(); ++i) {
            QVERIFY2(panel->rect().contains(controls.at(i)->geometry()),
                     qPrintable(controls.at(i)->objectName() + QLatin1Char(' ') +
                                QString::fromLatin1(controls.at(i)->metaObject()->className())));
            for (int j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!controls.at(i)->geometry().intersects(controls.at(j)->geometry()),
                         qPrintable(QStringLiteral("%1 \"%2\" and %3 \"%4\"")
                                        .arg(QString::fromLatin1(controls.at(i)->metaObject()->className()),
                                             controls.at(i)->property("text").toString(),
                                             QString::fromLatin1(controls.at(j)->metaObject()->className()),
                                             controls.at(j)->property("text").toString())));
        }
        QCOMPARE(host->height(), panel->height());
        // Fitting again changes nothing.
        const QRect before = controls.first()->geometry();
        panel->fitControls();
        QCOMPARE(controls.first()->geometry(), before);
        QVERIFY(editor.writes().isEmpty());
    }

    // The image panel's align box shows its longest caption whole.
    void imageAlignBoxShowsItsLongestCaption()
    {
        FakeVisualEditor editor;
        editor.loadSource(QStringLiteral("<img align=\"absbottom\">"), QString());
        QVERIFY(editor.select(QStringLiteral("img")));
        QWidget window;
        auto *host = new TDHTMLPropPanel(&window);
        window.resize(900, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        host->setDHTMLEdit(&editor);
        auto *align = host->CurrentPanel()->findChild<QComboBox *>(QStringLiteral("alignBox"));
        QVERIFY(align);
        QCOMPARE(align->currentText(), QStringLiteral("Absolute Bottom"));
        int widest = 0;
        for (int i = 0; i < align->count(); ++i)
            widest = std::max(widest, align->fontMetrics().horizontalAdvance(align->itemText(i)));
        QVERIFY2(align->width() >= widest, qPrintable(QStringLiteral("%1 < %2").arg(align->width()).arg(widest)));
    }
};

TESSALINE_TEST_MAIN(TestDialogLayout, QApplication)
#include "tst_dialoglayout.moc"
