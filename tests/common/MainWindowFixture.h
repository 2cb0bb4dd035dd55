#pragma once
// The set-up the main window tests share: a fresh program folder and a folder for the
// case's files, a quiet start (no tip of the day, no start document, code view),
// scripted prompts, and a shown main window that has finished its first activation.
// A test class derives from it next to QObject and calls the pieces from its own
// initTestCase/init/cleanup, adding its own settings afterwards.

#include "app/tsEditorForm.h"
#include "FakeVisualEditor.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/EditorStartup.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

class MainWindowFixture
{
protected:
    // From initTestCase: the program folder the test main isolated.
    void findProgramFolder()
    {
        m_home = qEnvironmentVariable("TESSALINE_HOME");
        QVERIFY(!m_home.isEmpty());
    }

    // The usual init(): fresh folders, a quiet start working in the files folder, and
    // scripted prompts. Check QTest::currentTestFailed() before adding to it.
    void startCase()
    {
        freshFolders();
        if (QTest::currentTestFailed())
            return;
        quietStart();
        if (QTest::currentTestFailed())
            return;
        WorkingFolder = m_files->path() + QLatin1Char('/');
        scriptPrompts();
    }

    // An empty program folder for each case, so no case sees another's settings.
    void freshFolders()
    {
        QDir(m_home).removeRecursively();
        QVERIFY(QDir().mkpath(m_home));
        m_files = std::make_unique<QTemporaryDir>();
        QVERIFY(m_files->isValid());
    }

    // Reads the settings, then turns off whatever would open something at start.
    static void quietStart()
    {
        InitEditorStartup();
        QVERIFY(AppSettings);
        AppSettings->setShowTipOfTheDay(false);
        StartDocMode = 0;
        StartDesignMode = false;
    }

    void scriptPrompts()
    {
        m_prompts.clear();
        m_scope = std::make_unique<ScopedPrompts>(&m_prompts);
    }

    // From cleanup: the real prompts back, the case's files gone.
    void endCase()
    {
        m_scope.reset();
        m_files.reset();
    }

    // A shown window past its first activation, or null when it never got there. A valid
    // size is applied before showing.
    static std::unique_ptr<TfrmTSEditor> makeWindow(const QStringList &parameters = {},
                                                    const EditorViewFactories &factories = {},
                                                    const QSize &size = QSize())
    {
        auto window = std::make_unique<TfrmTSEditor>(nullptr, parameters, factories);
        if (size.isValid())
            window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        if (!QTest::qWaitFor([&] { return !window->FirstActivation; }))
            return nullptr;
        return window;
    }

    // A window like makeWindow's whose visual view is the in-memory fake, switched to
    // without questions.
    static std::unique_ptr<TfrmTSEditor> makeWindowWithFakeVisual(const QSize &size = QSize())
    {
        EditorViewFactories factories;
        factories.design = [](QWidget *page) {
            auto *view = new QWidget(page);
            new FakeVisualEditor(view);
            return view;
        };
        AppSettings->setSwitchAlertDontShow(true);
        AppSettings->setSwitchSave(false);
        return makeWindow({}, factories, size);
    }

    // Writes a file into the case's files folder; returns its path, empty on failure.
    QString writeTestFile(const QString &name, const QByteArray &content) const
    {
        const QString path = m_files->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(content);
        return path;
    }

    static void newBlank(TfrmTSEditor *window)
    {
        window->MenuClick(window->bars().action(QStringLiteral("miNewBlank")));
    }

    // A new blank page in the code view holding text, with the first occurrence of
    // selected selected (the caret at the start when it is empty); command states updated.
    static void newPageWithText(TfrmTSEditor *window, const QString &text, const QString &selected = QString())
    {
        newBlank(window);
        QVERIFY(window->documents()->DocumentsOpen());
        TSynMemo *editor = window->SynEditor;
        editor->setText(text);
        if (!selected.isEmpty()) {
            const qsizetype at = text.indexOf(selected);
            QVERIFY(at >= 0);
            editor->setSelStart(int(at) + 1);
            // SelLength is written with a line break counting once.
            editor->setSelLength(int(selected.size() - selected.count(QStringLiteral("\r\n"))));
            QCOMPARE(editor->SelText(), selected);
        } else {
            editor->setSelStart(1);
        }
        window->UpdateCommandStates();
    }

    QString m_home;
    std::unique_ptr<QTemporaryDir> m_files;
    ScriptedPrompts m_prompts;
    std::unique_ptr<ScopedPrompts> m_scope;
};
