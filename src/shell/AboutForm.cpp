/*
 * Builds the About box and the contact dialog; both close on Escape only when the key is released.
 * The About box places its widgets at fixed positions over a picture loaded from a GIF resource
 * and scrolls the credits from AboutCredits in a marquee. Without the picture it falls back to a
 * plain vertical layout with no marquee. Callers set the version and web address after
 * construction; showEvent then fills the version label and starts the marquee. Event filters turn
 * left presses into opening the address or dragging the frameless window.
 */
#include "shell/AboutForm.h"

#include "shell/GeneralUtils.h"
#include "shell/Marquee.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

QString ProgramVersionText()
{
    // TESSALINE_VERSION must be a string literal from the build, since QStringLiteral accepts
    // nothing else.
    return QStringLiteral(TESSALINE_VERSION);
}

QStringList AboutCredits(const QString &version)
{
    // The empty entries separate the groups of credits; the version is the last real entry.
    return {
        QStringLiteral("The Tessaline Team"),
        QStringLiteral("Design and Programming"),
        QStringLiteral("The Tessaline Developers"),
        QStringLiteral("Help Pages"),
        QStringLiteral("The Tessaline Writers"),
        QStringLiteral("Testing"),
        QStringLiteral("The Tessaline Testers"),
        QString(),
        QStringLiteral("All Our Users - You know who you are..."),
        QStringLiteral("Without the Support and Feedback of those"),
        QStringLiteral("who Download and Buy our software"),
        QStringLiteral("we wouldn't be here. - Thank You."),
        QString(),
        QStringLiteral("Built on Free Software"),
        QStringLiteral("Qt and Qt WebEngine"),
        QStringLiteral("QScintilla"),
        QStringLiteral("Hunspell and MyThes"),
        QStringLiteral("HTML Tidy"),
        QStringLiteral("libcurl"),
        QStringLiteral("giflib"),
        QString(),
        QStringLiteral("Version ") + version,
        QString(),
    };
}

namespace
{

bool isEscape(const QKeyEvent *event)
{
    // Only a plain Escape counts; with any modifier held, the key gets the dialog's ordinary
    // handling.
    return event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
}

void styleAsLink(QLabel *label)
{
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #f2b33d;"));
}

// A link label shows its address, and only while it has one.
void showLink(QLabel *label, const QString &address)
{
    label->setText(address);
    label->setVisible(!address.isEmpty());
}

} // namespace

void EscapeReleaseDialog::keyPressEvent(QKeyEvent *event)
{
    // Swallowing the press keeps QDialog from rejecting on it, so the dialog closes only on the
    // release.
    if (isEscape(event))
        return; // closed when the key comes up
    QDialog::keyPressEvent(event);
}

void EscapeReleaseDialog::keyReleaseEvent(QKeyEvent *event)
{
    if (isEscape(event)) {
        // reject() ends exec() with the Rejected result.
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

TfrmAbout::TfrmAbout(QWidget *owner) : EscapeReleaseDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setAccessibleName(QStringLiteral("About"));

    imgAbout = new QLabel(this);
    imgAbout->setObjectName(QStringLiteral("imgAbout"));
    imgAbout->setAccessibleName(QStringLiteral("About picture"));
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAccessibleName(QStringLiteral("Version"));
    lblWebsite = new QLabel(this);
    lblWebsite->setObjectName(QStringLiteral("lblWebsite"));
    lblWebsite->setAccessibleName(QStringLiteral("Web site"));
    lblWebsite->setCursor(Qt::PointingHandCursor);
    // The label sits on the picture, so its background must let the picture show through.
    lblWebsite->setAttribute(Qt::WA_TranslucentBackground);
    styleAsLink(lblWebsite);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK is pressed by Enter.
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    lblWebsite->installEventFilter(this);

    // The link shows only when there is an address to open (setWebAddress).
    lblWebsite->hide();

    // When the picture fails to load, marquee is never created on this path; setVersion and
    // showEvent test it before use.
    if (!LoadGifResource(QStringLiteral("ABOUTIMAGE"), imgAbout)) {
        // No picture: a plain small box with its button and labels, and no credits.
        imgAbout->hide();
        auto *layout = new QVBoxLayout(this);
        auto *title = new QLabel(QStringLiteral("Tessaline HTML Editor"), this);
        title->setObjectName(QStringLiteral("lblTitle"));
        title->setAccessibleName(title->text());
        layout->addWidget(title);
        layout->addWidget(lblVersion);
        layout->addWidget(lblWebsite);
        layout->addWidget(btnOK);
        return;
    }
    // The positions below are in the picture's pixels, and the window is fixed to the picture's
    // size so they stay in place.
    imgAbout->move(0, 0);
    imgAbout->adjustSize();
    setFixedSize(imgAbout->size());
    lblWebsite->setGeometry(276, 339, 220, 20);
    btnOK->move(440, 312);
    btnOK->adjustSize();
    lblVersion->move(35, 150);
    lblVersion->setStyleSheet(QStringLiteral("color: white;"));
    // A starting size only; showEvent grows it to fit its text.
    lblVersion->resize(95, 20);

    marquee = new TddgMarquee(this);
    marquee->setGeometry(136, 120, 341, 145);
    marquee->setAutoFillBackground(true);
    QPalette colours = marquee->palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    marquee->setPalette(colours);
    marquee->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    marquee->setJustify(TJustification::tjCenter);
    marquee->setContinuousScroll(true);
    marquee->setScrollDown(false);
    // Presses on the picture or the marquee drag the window (see eventFilter).
    imgAbout->installEventFilter(this);
    marquee->installEventFilter(this);
    // Raised above the other children so that its clicks reach this filter.
    lblWebsite->raise();
}

void TfrmAbout::setWebAddress(const QString &address)
{
    // eventFilter opens m_address; the label shows the same text.
    m_address = address;
    showLink(lblWebsite, address);
}

void TfrmAbout::setVersion(const QString &version)
{
    m_version = version;
    // Calling this again replaces the credits, with the new version in the last line.
    if (marquee)
        marquee->setItems(AboutCredits(version));
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The text is set when the dialog is shown, so a setVersion made any time before exec() still
    // appears.
    lblVersion->setText(QStringLiteral("Version ") + m_version);
    // Placed on the picture (no layout): as large as its text needs.
    if (!layout())
        lblVersion->resize(QSize(95, 20).expandedTo(lblVersion->sizeHint()));
    if (marquee)
        marquee->SetActive(true);
}

bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == lblWebsite) {
            // A press on the label is consumed even when there is no address to open.
            if (!m_address.isEmpty())
                ShellOpen(m_address, this);
            return true;
        }
        // windowHandle() is null until a native window exists; startSystemMove hands the drag to
        // the window system.
        if ((watched == imgAbout || watched == marquee) && windowHandle()) {
            // A window without a frame is moved as if its caption were dragged.
            windowHandle()->startSystemMove();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TfrmContact::TfrmContact(QWidget *owner) : EscapeReleaseDialog(owner)
{
    setObjectName(QStringLiteral("frmContact"));
    setWindowTitle(QStringLiteral("E-Mail Addresses for Tessaline Software"));
    setAccessibleName(windowTitle());
    auto *layout = new QVBoxLayout(this);
    lblHeading = new QLabel(QStringLiteral("Tessaline Support Team"));
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont headingFont = lblHeading->font();
    headingFont.setBold(true);
    headingFont.setPointSize(headingFont.pointSize() + 2);
    lblHeading->setFont(headingFont);
    auto *what = new QLabel(
        QStringLiteral("This is where you will find Software Help, Sales Help, Web Hosting Info, and More!"));
    what->setObjectName(QStringLiteral("lblWhat"));
    what->setWordWrap(true);
    lblVisit = new QLabel(QStringLiteral("To Contact Tessaline Software Please Visit Our Web Site at:"));
    lblVisit->setObjectName(QStringLiteral("lblVisit"));
    lblVisit->setWordWrap(true);
    lblWebsite = new QLabel;
    lblWebsite->setObjectName(QStringLiteral("lblWebsite"));
    lblWebsite->setAccessibleName(QStringLiteral("Web site"));
    lblWebsite->setAlignment(Qt::AlignHCenter);
    lblWebsite->setCursor(Qt::PointingHandCursor);
    QFont linkFont = lblWebsite->font();
    linkFont.setUnderline(true);
    lblWebsite->setFont(linkFont);
    lblWebsite->setStyleSheet(QStringLiteral("color: blue;"));
    lblWebsite->installEventFilter(this);
    btnOK = new QPushButton(QStringLiteral("Cool"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    for (QLabel *label : {lblHeading, what, lblVisit})
        label->setAccessibleName(label->text());
    layout->addWidget(lblHeading);
    layout->addWidget(what);
    layout->addWidget(lblVisit);
    layout->addWidget(lblWebsite);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnOK);
    row->addStretch();
    layout->addLayout(row);
    // SetFixedSize sizes the dialog to the layout's hint and prevents resizing; the size follows
    // when the link shows or hides.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The dialog starts with no address, so the link and the "visit" line stay hidden until a
    // caller sets one.
    setWebAddress(QString());
}

void TfrmContact::setWebAddress(const QString &address)
{
    // Without an address there is no site to point to.
    lblVisit->setVisible(!address.isEmpty());
    showLink(lblWebsite, address);
}

bool TfrmContact::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblWebsite && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Unlike TfrmAbout, the address is read from the label's text, which showLink keeps equal
        // to it.
        if (!lblWebsite->text().isEmpty())
            ShellOpen(lblWebsite->text(), this);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowAbout(const QString &version, const QString &webAddress, QWidget *owner)
{
    PlayAppSound(QStringLiteral("tessaline.wav"));
    // The dialog lives on the stack; exec() blocks until it closes, and it is destroyed on return.
    TfrmAbout form(owner);
    form.setVersion(version);
    form.setWebAddress(webAddress);
    form.exec();
}

void ShowContact(QWidget *owner)
{
    TfrmContact form(owner);
    form.exec();
}
