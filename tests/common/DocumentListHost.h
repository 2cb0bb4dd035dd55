#pragma once
// The document list tests' stand-in for the window, which answers the dialogs from queues and
// records what the list asked of it, and their fixture: a document list in a folder of its own.

#include "DocumentFixture.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace DocumentListTests
{

inline QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Answers the dialogs from queues and records what the controller asked of the window.
class TestHost : public DocumentHost
{
public:
    QStringList saveNames;
    QStringList openNames;
    QStringList log;
    QList<int> pages;
    int outsideAnswer = 2;
    QString panelPage;
    QString scriptFile;
    QString snippetName;
    QStringList panelInserts;
    QStringList outsideAsked;

    void debugLog(const QString &line) override { log << line; }
    void selectViewPage(int view) override { pages << view; }
    SaveDialogChoice chooseSaveName(const QString &, const QString &, const QString &) override
    {
        return {saveNames.isEmpty() ? QString() : saveNames.takeFirst(), QString()};
    }
    QStringList chooseFilesToOpen(const QString &, const QString &) override { return openNames; }
    QString newPageHeader(bool) override { return QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n"); }
    int newChoice = 0;
    QString quickStartText;
    int templatesAsked = 0;
    int chooseNewDocument() override { return newChoice; }
    bool runQuickStart(QString &pageText, bool &splitPreview) override
    {
        if (quickStartText.isEmpty())
            return false;
        pageText = quickStartText;
        splitPreview = true;
        return true;
    }
    bool newFromTemplate() override
    {
        ++templatesAsked;
        return true;
    }
    QString sidePanelPage() override { return panelPage; }
    void insertSidePanelItem(const QString &page) override { panelInserts << page; }
    QString selectedScriptItemFile() override { return scriptFile; }
    QString selectedSnippetName() override { return snippetName; }
    int askOutsideWorkingFolder(const QString &file) override
    {
        outsideAsked << file;
        return outsideAnswer;
    }
};

class Fixture : protected DocumentFixture::DocumentListFixture<TestHost>
{
protected:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    QString makeFile(const QString &name, const QByteArray &bytes)
    {
        const QString p = path(name);
        if (!DocumentFixture::writeBytes(p, bytes))
            qFatal("cannot write the fixture");
        return p;
    }

    // The document's text as the editor shows it.
    QString textOf(int index) { return m_docs->DocumentGetTextOf(index); }

    bool askedWithCaption(const QString &caption) const
    {
        return std::any_of(m_prompts->messages().begin(), m_prompts->messages().end(),
                           [&](const MessageRequest &r) { return r.caption == caption; });
    }
};

} // namespace DocumentListTests
