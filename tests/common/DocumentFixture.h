#pragma once
// What the tests of the document list share: reading and writing a file's bytes, the
// program settings a document list reads, pointed at a test's own folder, and a document
// list over an editor and a stand-in visual view with scripted prompts.

#include "FakeVisualEditor.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace DocumentFixture
{

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// folder ends with a slash.
inline void setDocumentSettings(const QString &folder)
{
    WorkingFolder = folder;
    ProgramFolder = folder;
    IniFileName = folder + QStringLiteral("mallow.ini");
    HTMLFileMasks = QStringLiteral("*.htm;*.html");
    ServerFileMasks = QStringLiteral("*.php;*.asp");
    TextFileMasks = QStringLiteral("*.txt");
    SoundFileMasks = QStringLiteral("*.wav;*.mid");
    ImageFileMasks = QStringLiteral("*.gif;*.png;*.jpg");
    SaveAsUnixFileExt.clear();
    StartDesignMode = false;
}

// A test class derives from this (after QObject) and calls start() in init() and stop()
// in cleanup(); Host is the test's document host.
template <class Host = DocumentHost> class DocumentListFixture
{
protected:
    // False when no temporary folder could be made.
    bool start()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return false;
        setDocumentSettings(m_dir->path() + QLatin1Char('/'));
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_scope = std::make_unique<ScopedPrompts>(m_prompts.get());
        m_window = std::make_unique<QWidget>();
        m_memo = new TSynMemo(m_window.get());
        m_visual = new FakeVisualEditor(m_window.get());
        m_host = std::make_unique<Host>();
        m_docs = std::make_unique<DocumentList>(m_memo, m_visual, m_window.get(), m_host.get());
        return true;
    }

    void stop()
    {
        m_docs.reset();
        m_window.reset();
        m_host.reset();
        m_scope.reset();
        m_prompts.reset();
        m_dir.reset();
        StartDesignMode = false;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QWidget> m_window;
    TSynMemo *m_memo = nullptr;
    FakeVisualEditor *m_visual = nullptr;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<DocumentList> m_docs;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<ScopedPrompts> m_scope;
};

} // namespace DocumentFixture
