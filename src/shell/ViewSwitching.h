#pragma once
// Changing the view of the active document between the code editor, the visual editor, the
// preview and the help pages. The switcher checks whether the visual editor may take the page,
// hands the text over in both directions and waits (bounded) for the visual editor's
// asynchronous loads. The main window wires it to its tabs and documents through Hooks.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class BoundedWait;
class TPreviewRules;
class VisualEditor;

// The pages of the view tabs, in tab order; the values are the document record's view field.
enum class EditorView { Code = 0, Visual = 1, Preview = 2, Help = 3 };

// The view of a tab index that counts visible tabs only.
EditorView TargetViewForTab(int visibleIndex, bool visualTabHidden);

// A tag of the "|"-separated list occurring twice in the text. With report, the user is told
// ("Can't Switch to Visual Mode") and select is handed the extra tag's range (0-based).
bool HasBadDuplicateTags(const QString &text, const QString &tagList, bool report,
                         const std::function<void(qsizetype start, qsizetype length)> &select);

// Where the text of the active document lives (ActiveView).
enum ActiveViewValue { ActiveViewNone = 0, ActiveViewVisual = 1, ActiveViewCode = 2 };

struct ViewSwitchSettings {
    QString BadDuplicateTags;
    bool SwitchAlertDontShow = false;
    bool SwitchSave = true;
    bool ConvertToLConSwitch = true;
};

class TViewSwitcher : public QObject
{
    Q_OBJECT

public:
    // Limits of the waits on the visual editor; its own loads and scripts time out sooner.
    static constexpr int StopTimeoutMs = 10000;
    static constexpr int LoadTimeoutMs = 40000;
    static constexpr int SourceTimeoutMs = 15000;

    struct Hooks {
        std::function<ViewSwitchSettings()> settings;
        std::function<void(bool)> setSwitchAlertDontShow;
        // The active document.
        std::function<QString()> documentText;
        // The active document's identity (0: none). A switch that finds another document in
        // front after one of its waits is over: that document's own activation chose its
        // view. The visual editor's page is tied to the identity it was loaded for.
        std::function<quint64()> documentKey;
        // Replaces the code editor's text (one undo step); the text is the visual editor's page.
        std::function<void(const QString &)> setDocumentText;
        std::function<QString()> fileName;
        std::function<bool()> isUntitled;
        std::function<void(bool)> setModified;
        // Folder (or file) against which the visual editor resolves relative addresses.
        std::function<QString()> baseFolder;
        // Used when baseFolder is empty: the page's file, or a folder for a page never saved.
        std::function<QString()> pageLocation;
        std::function<void(int)> setDocumentView;
        // Selects a range of the code editor (0-based index and length into documentText).
        std::function<void(qsizetype, qsizetype)> selectText;
        // Puts back the document's saved selection in the code editor.
        std::function<void()> restoreSelection;
        // Program code is creating, opening or activating a document.
        std::function<bool()> documentBusy;
        // Plain Save and Save As of the active document; true when saved.
        std::function<bool()> save;
        std::function<bool()> saveAs;
        // The switch notice: true to go on; doNotShow gets its check box.
        std::function<bool(bool &doNotShow, const std::function<bool()> &save)> switchAlert;
        std::function<void()> refreshPreview;
        // Shows the help contents unless the help view already has a page.
        std::function<void()> showHelpContents;
        std::function<void()> clearSplitPreview;
        // Focus, command states and status text after a change.
        std::function<void()> afterViewChange;
        std::function<void(const QString &)> debugLog;
        // Where ActiveView is kept when the document list keeps it; the switcher's own value
        // otherwise.
        std::function<int()> activeView;
        std::function<void(int)> setActiveView;
    };

    TViewSwitcher(VisualEditor *editor, const TPreviewRules *rules, Hooks hooks, QObject *parent = nullptr);
    ~TViewSwitcher() override;

    // Shorter limits (tests of a visual editor that never answers).
    void setWaitLimits(int stopMs, int loadMs, int sourceMs)
    {
        m_stopTimeoutMs = stopMs;
        m_loadTimeoutMs = loadMs;
        m_sourceTimeoutMs = sourceMs;
    }

    // The visual editor once it exists (it is made when the visual view is first needed).
    void setVisualEditor(VisualEditor *editor);
    // The window; when it is destroyed during a wait, the wait ends and the switch is refused.
    void setWindowGuard(QObject *window) { m_window = window; }
    // The window is closing: any wait ends now and no further switch is made.
    void abortWaits();

    int ActiveView() const;
    void setActiveView(int view);
    bool DesignerLoaded() const { return m_designerLoaded; }
    bool isSwitching() const { return m_switching; }

    // Before the view changes; false refuses the change (the refusing step has told the user).
    // Leaving the visual editor for the code view hands the page back here, so a page that
    // cannot be read back keeps the visual view.
    bool pcEditorChanging(EditorView target);
    // After the view changed.
    void pcEditorChange(EditorView now);
    // Before another document tab is selected.
    void pcMainChanging();

    bool WaitDesignerStop();
    bool WaitDesignerNewDocument();
    bool WaitDesignerSetSource(const QString &text, const QString &baseFolder);

    // A listed tag occurring twice; with report, the user is told and the tag is selected.
    bool HasBadDuplicateTags(const QString &text, bool report);
    bool ConfirmSwitchToVisual();
    // Saves the active document for the switch: Save for a named one, Save As for an untitled one.
    bool saveBeforeSwitch();

private:
    enum WaitOutcome { WaitOk, WaitFailed, WaitAborted };
    WaitOutcome waitForLoad(const std::function<void()> &start);
    // Waits until the visual editor's loads and script answers have ended; with stop, it
    // stops them first.
    bool waitDesignerIdle(bool stop);
    WaitOutcome takeSourceBack(QString *source);
    bool switchToVisual();
    bool handBackToCode();
    void log(const QString &line) const;
    ViewSwitchSettings settings() const;
    quint64 documentKey() const { return m_hooks.documentKey ? m_hooks.documentKey() : 0; }
    // Another document than this one is in front now (said in the debug log).
    bool documentChanged(quint64 document) const;

    QPointer<VisualEditor> m_editor;
    const TPreviewRules *m_rules;
    Hooks m_hooks;
    QPointer<QObject> m_window;
    QPointer<BoundedWait> m_wait;
    int m_stopTimeoutMs = StopTimeoutMs;
    int m_loadTimeoutMs = LoadTimeoutMs;
    int m_sourceTimeoutMs = SourceTimeoutMs;
    int m_activeView = ActiveViewCode;
    bool m_designerLoaded = false;
    bool m_switching = false;
    bool m_closing = false;
    bool m_emptying = false; // the visual editor was last asked to let its page go
};
