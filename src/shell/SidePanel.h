#pragma once
// The side panel beside the editor: a narrow vertical strip of pages whose selected
// content lives in one floating panel. Unpinned, the panel slides out over the editor
// when the strip is pointed at (or clicked) and slides back once the pointer has left
// strip and panel; pinned, it is a pane of the window's splitter.

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QPropertyAnimation;
class QSplitter;
class QTabWidget;
class QTimer;
class QWidget;

// What the panel mode asks for when the window starts or the settings were changed.
enum class SidePanelModeAction { Nothing, Unpin, PinFiles };

// startUp: the first activation; otherwise after the Preferences dialog.
// mode: 0 unpinned, 1 pinned, 2 as at the last close, 3 unpinned and pinned on the first
// slide-out. pinned: the panel's state now; pinnedAtLastClose: the stored state.
SidePanelModeAction ApplySidePanelMode(bool startUp, int mode, bool pinned, bool pinnedAtLastClose);

// The text of the panels' pin buttons: it points where a click moves the panel (out to
// stay beside the editor while unpinned, back to the strip while pinned).
QString SidePanelPinGlyph(bool pinned);

// True when the pointer (global) is over the strip's host or over the panel (both global).
bool MouseInSidePanel(const QPoint &pointer, const QRect &hostRect, const QRect &panelRect);

class SidePanelController : public QObject
{
    Q_OBJECT

public:
    struct Widgets {
        QWidget *window = nullptr;     // the main window, parent of the sliding panel
        QWidget *host = nullptr;       // pnlBrowserHost: the strip and, pinned, the panel
        QTabWidget *strip = nullptr;   // pcFloat
        QWidget *panel = nullptr;      // pnlFloat
        QSplitter *splitter = nullptr; // splitFloat: the host beside the editor
        QList<QWidget *> contents;     // the content panel of each page, in page order
    };
    static constexpr int PanelWidth = 185;

    explicit SidePanelController(const Widgets &widgets, QObject *parent = nullptr);

    // Settings read at each use, so the Preferences dialog takes effect at once.
    std::function<int()> panelMode = [] { return 0; };
    std::function<bool()> mouseOver = [] { return false; };
    // Called when a page is selected, with its index (loads its content).
    std::function<void(int)> loadPage;

    bool pinned() const { return m_pinned; }
    bool sliding() const { return m_sliding; }
    bool slidOut() const { return m_slideOut; }
    int page() const { return m_page; }

    // btnFloatPinClick.
    void togglePin();
    void setPinned(bool pinned);
    // Runs the start-up or after-settings mode rules.
    void applyMode(bool startUp, bool pinnedAtLastClose);
    // Pins when not pinned, then selects the page.
    void ShowSidePanelTab(int page);
    void slideOut();
    // The content of the selected page goes into the panel, then the page loads.
    void pageChanged(int index);

    QTimer *watchTimer() const { return m_watch; }

signals:
    void pinnedChanged(bool pinned);
    void slideFinished(bool out);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkPointer();
    void slideIn();
    int restLeft() const;
    int outLeft() const;
    QRect panelPlace() const;

    Widgets m_w;
    QTimer *m_watch = nullptr;
    QPropertyAnimation *m_animation = nullptr;
    bool m_pinned = false;
    // The strip's tab bar, watched for the mouse; a guarded pointer because the strip
    // (and its bar) goes before this controller when the window closes.
    QPointer<QObject> m_watchedBar;
    bool m_sliding = false;
    bool m_slideOut = false;
    int m_page = 0;
};
