#pragma once
// What the side panel's lists do: inserting the chosen tag, script, snippet or
// character into the document (double click, insert buttons, drops), the script
// previews and button states, the right-click menu pumGeneral, drags, and the
// Projects page. The main window creates one and routes its page loads, drops and
// document hooks here.

#include "shell/PanelDrag.h"
#include "shell/tsWebItemRoutines.h"

#include <QObject>
#include <QString>

class ProjectsPage;
class QMimeData;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmTSEditor;

class SidePanelLists : public QObject
{
    Q_OBJECT

public:
    explicit SidePanelLists(TfrmTSEditor &window);

    // The page just shown (its index on the side strip): the script trees load the
    // first time, the Projects page lists the registered projects each time.
    void loadPage(int page);

    // The caption of the side page showing ("Tags", "Javascript", ...).
    QString activePage() const;
    // The object name of the side page showing ("tsHTML", ...).
    QString activeSheet() const;
    // Inserts the selected item of the page with that caption.
    void insertItem(const QString &page);
    // The file of the selected script item on the Javascript or DHTML page showing.
    QString selectedScriptItemFile() const;

    // The list handlers.
    void tvHTMLDblClick();
    void tvSnippetsDblClick();
    void lvSpecCharsDblClick();
    void WebItemInsert(int kind);
    void WebItemRefresh(int kind);
    void WebItemEdit(int kind);
    void WebItemSelect(TWebItem *sender, TItem *item, QTreeWidgetItem *node);
    void pumGeneralPopup();

    // A panel drag dropped on the code editor (at its caret) or on the visual editor.
    void dropPayload(const PanelDragPayload &payload);

    ScriptLibraryPage library(int kind) const { return kind == DhtmlKind ? m_dhtml : m_java; }
    ProjectsPage *projects() const { return m_projects; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadLibrary(int kind, bool force);
    void wireScriptPage(int kind, QWidget *panel, const char *refresh, const char *insert, const char *edit);
    void wireDrags();
    void wireProjects();
    void snippetSelected(QTreeWidgetItem *node);
    bool documentOpen() const;
    bool codeView() const;
    void note(const QString &caption, const QString &text);

    TfrmTSEditor &m_window;
    TWebItem *m_javaReader = nullptr;
    TWebItem *m_dhtmlReader = nullptr;
    ScriptLibraryPage m_java;
    ScriptLibraryPage m_dhtml;
    ProjectsPage *m_projects = nullptr;
};
