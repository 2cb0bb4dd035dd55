/*
 * Builds the help page, a row of buttons over a help view that is made only when first needed, and
 * the top-level window that holds it, and sends each help request to one such window per owner. A
 * click goes through helpView(), which makes the view when it is missing. Once the view exists,
 * viewCreated enables the buttons and ties Back and Forward to the view's history signals.
 * ShowHelpWindow picks the running modal dialog, else the main window, reuses a help window that
 * is a direct child of it or makes one, and asks that window to navigate.
 */
#include "app/HelpWindow.h"

#include "design/PreviewPane.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// One button of the strip: its object name, caption, tooltip and accessible name, and the tag
// handed to the help view's HelpButtonClick.
struct HelpButtonDef {
    const char *name;
    const char *text;
    const char *hint;
    PreviewPane::HelpButton tag;
};

constexpr HelpButtonDef kHelpButtons[] = {
    {"btnHelpBack", "Back", "Back", PreviewPane::Back},
    {"btnHelpForward", "Forward", "Forward", PreviewPane::Forward},
    {"btnHelpContents", "Contents", "Help Contents", PreviewPane::Contents},
    {"btnHelpAtoZ", "A to Z", "Alphabetical Help Contents", PreviewPane::AtoZ},
    {"btnHelpOrg", "Topics", "Organizational Help Topics", PreviewPane::Organizational},
    {"btnHelpPrint", "Print", "Print", PreviewPane::Print},
    {"btnHelpViewExt", "External", "View In External Browser", PreviewPane::ViewExternal},
};

} // namespace

// ---- Help page -----------------------------------------------------------------------------

THelpPage::THelpPage(LazyViewPage::Factory factory, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(2);
    for (const HelpButtonDef &b : kHelpButtons) {
        auto *button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromLatin1(b.hint));
        button->setAccessibleName(QString::fromLatin1(b.hint));
        button->setEnabled(false); // the help view's commands arrive with the help view
        // The tag is captured as an int value; a click asks helpView() first, so the view is made
        // if needed, and a null view (it could not be made) ignores the click.
        const int tag = b.tag;
        connect(button, &QPushButton::clicked, this, [this, tag] {
            if (PreviewPane *help = helpView())
                help->HelpButtonClick(tag);
        });
        strip->addWidget(button);
    }
    strip->addStretch(1);
    layout->addLayout(strip);
    m_host = new LazyViewPage(QStringLiteral("ewbHelp"), this);
    m_host->setObjectName(QStringLiteral("pnlHelpView"));
    m_host->setFactory(std::move(factory));
    // When the lazy host makes its view, this signal enables the buttons, whichever call made the
    // view.
    connect(m_host, &LazyViewPage::viewCreated, this, &THelpPage::viewCreated);
    layout->addWidget(m_host, 1);
}

PreviewPane *THelpPage::helpView()
{
    return qobject_cast<PreviewPane *>(m_host->ensureView());
}

void THelpPage::viewCreated(QWidget *view)
{
    // A view that is not a PreviewPane leaves every button disabled.
    auto *help = qobject_cast<PreviewPane *>(view);
    if (!help)
        return;
    // Every button but Back and Forward is enabled as soon as a help view exists; a name with no
    // matching child is skipped.
    for (const char *name : {"btnHelpContents", "btnHelpAtoZ", "btnHelpOrg", "btnHelpPrint", "btnHelpViewExt"})
        if (auto *button = findChild<QPushButton *>(QString::fromLatin1(name)))
            button->setEnabled(true);
    // Back and forward follow the help browser's history; both start disabled.
    if (auto *back = findChild<QPushButton *>(QStringLiteral("btnHelpBack")))
        connect(help, &PreviewPane::backEnabledChanged, back, &QAbstractButton::setEnabled);
    if (auto *forward = findChild<QPushButton *>(QStringLiteral("btnHelpForward")))
        connect(help, &PreviewPane::forwardEnabledChanged, forward, &QAbstractButton::setEnabled);
}

// ---- Help window ---------------------------------------------------------------------------

THelpWindow::THelpWindow(LazyViewPage::Factory factory, QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Tessaline Help"));
    setAccessibleName(windowTitle());
    m_page = new THelpPage(std::move(factory), this);
    m_page->setObjectName(QStringLiteral("tsHelpPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_page);
    resize(760, 620);
}

bool THelpWindow::showPage(const QUrl &page)
{
    PreviewPane *help = m_page->helpView();
    // A missing view and a failed navigation both return before show(), so the window stays
    // hidden; the URL goes to the view in fully encoded form.
    if (!help || !help->NavigatePreview(page.toString(QUrl::FullyEncoded)))
        return false;
    show();
    raise();
    activateWindow();
    return true;
}

bool ShowHelpWindow(const QUrl &page, QWidget *mainWindow, const LazyViewPage::Factory &factory)
{
    // A dialog waiting modally blocks every window but its own: its help is a window of its
    // own, closed with it.
    QWidget *owner = QApplication::activeModalWidget();
    // The owner is the modal dialog if one runs, else the main window; with neither there is
    // nowhere to attach the window.
    if (!owner)
        owner = mainWindow;
    if (!owner)
        return false;
    // Only direct children count, so each owner keeps at most one help window, made on the first
    // request and shown again on later ones.
    auto *window = owner->findChild<THelpWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new THelpWindow(factory, owner);
        // A dialog's help window closes when the dialog finishes; the main window's stays until it
        // is closed by hand.
        if (auto *dialog = qobject_cast<QDialog *>(owner))
            QObject::connect(dialog, &QDialog::finished, window, &QWidget::close);
    }
    return window->showPage(page);
}
