/*
 * Lets the user browse folders for a sound file, listen to it, and get markup that inserts it.
 * FolderBrowser's selectionChanged feeds FilesListSelectItem, which records the choice in
 * m_soundFile, loads it into the QMediaPlayer and enables the play buttons. Going up a folder
 * clears the choice through btnUpDirClick. closePlayer stops and unloads the player before each
 * new choice and on clearing, and m_errorShown limits error prompts to one per loaded file. btnOk
 * refuses to close while no file is chosen, and InsertSoundDialog turns the chosen path into
 * markup with SoundInsertMarkup.
 */
#include "authoring/SoundForm.h"

#include "authoring/DialogSupport.h"
#include "authoring/FolderBrowser.h"
#include "core/DocumentText.h"
#include "core/PathNames.h"
#include "core/StringUtils.h"
#include "platform/Prompts.h"
#include "shell/GeneralUtils.h"
#include "shell/tsEditorConst.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// The path is made relative to urlBase before the markup is built; StripTrailing removes a
// trailing kCrLf from the result.
QString SoundInsertMarkup(const QString &soundFile, const QString &urlBase)
{
    // The dialog's pair goes in at the caret without a line break after it.
    return StripTrailing(DocumentText::SoundMarkup(MakeRelativeURL(soundFile, urlBase)), kCrLf);
}

QString NoSoundChosenMessage()
{
    return QStringLiteral("No sound is chosen. Choose a sound file to insert, or No Way! to insert nothing.");
}

TfrmSound::TfrmSound(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSound"));
    setWindowTitle(QStringLiteral("Insert Sound"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    browser = new FolderBrowser(this);
    browser->setObjectName(QStringLiteral("browser"));
    browser->setFileMasks(QStringLiteral("*.wav;*.mid;*.ra;*.ram;*.au"));
    browser->setFolderLabel(QStringLiteral("Look in:"));
    browser->btnUpDir->setToolTip(QStringLiteral("Up One Level"));
    browser->btnViewDesktop->setToolTip(QStringLiteral("Go To Desktop"));
    // Starts in SoundsFolder when it is set, else in the current working folder.
    browser->setFolder(SoundsFolder.isEmpty() ? CurrentWorkingFolder() : SoundsFolder);
    layout->addWidget(browser, 1);

    auto *chosen = new QFormLayout;
    txtFileName = new QLabel(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    txtFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    txtFileName->setAccessibleName(QStringLiteral("Sound to Insert"));
    chosen->addRow(QStringLiteral("Sound to Insert:"), txtFileName);
    layout->addLayout(chosen);

    auto *playRow = new QHBoxLayout;
    mpPlayer = new QWidget(this);
    mpPlayer->setObjectName(QStringLiteral("mpPlayer"));
    mpPlayer->setAccessibleName(QStringLiteral("Player"));
    auto *playerLayout = new QHBoxLayout(mpPlayer);
    playerLayout->setContentsMargins(0, 0, 0, 0);
    btnPlay = new QToolButton(mpPlayer);
    btnPlay->setObjectName(QStringLiteral("btnPlay"));
    btnPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    btnPlay->setToolTip(QStringLiteral("Play"));
    btnPlay->setAccessibleName(QStringLiteral("Play"));
    btnStop = new QToolButton(mpPlayer);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    btnStop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    btnStop->setToolTip(QStringLiteral("Stop"));
    btnStop->setAccessibleName(QStringLiteral("Stop"));
    playerLayout->addWidget(btnPlay);
    playerLayout->addWidget(btnStop);
    playRow->addWidget(mpPlayer);
    btnPlayExternal = new QPushButton(QStringLiteral("Play in Associated Application"), this);
    btnPlayExternal->setObjectName(QStringLiteral("btnPlayExternal"));
    // The play controls stay disabled until FilesListSelectItem accepts a file.
    btnPlayExternal->setEnabled(false);
    playRow->addWidget(btnPlayExternal);
    playRow->addStretch(1);
    layout->addLayout(playRow);

    player = new QMediaPlayer(this);
    audioOutput = new QAudioOutput(this);
    player->setAudioOutput(audioOutput);
    btnPlay->setEnabled(false);
    btnStop->setEnabled(false);

    const auto buttons = DialogSupport::addDialogButtons(this, layout);
    btnHelp = buttons.btnHelp;
    btnOk = buttons.btnOK;
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = buttons.btnCancel;
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::Sound);
    // An element without a sound only makes the browser fetch the page itself again.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // Returning without accept keeps the dialog open after the message.
        if (soundFile().isEmpty()) {
            prompts().message(windowTitle(), NoSoundChosenMessage(), PromptIcon::Information, PromptButtons::Ok, this);
            return;
        }
        accept();
    });

    connect(browser, &FolderBrowser::selectionChanged, this,
            [this](const QString &path) { FilesListSelectItem(path); });
    // Going up a level clears the chosen sound.
    connect(browser->btnUpDir, &QToolButton::clicked, this, [this] { btnUpDirClick(); });
    // Play and Stop drive the player directly with no check here; they are enabled only while a
    // source is loaded.
    connect(btnPlay, &QToolButton::clicked, player, &QMediaPlayer::play);
    connect(btnStop, &QToolButton::clicked, player, &QMediaPlayer::stop);
    connect(btnPlayExternal, &QPushButton::clicked, this, [this] {
        if (!soundFile().isEmpty())
            ShellOpen(soundFile(), this);
    });
    // A sound the player cannot open is reported; it stays chosen and can be inserted.
    connect(player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError)
            showPlayerError();
    });

    resize(518, 302);
    setMinimumSize(minimumSizeHint().expandedTo(QSize(335, 235)));
}

void TfrmSound::FilesListSelectItem(const QString &path)
{
    // Empty paths and folders are ignored and leave the previous choice in place.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    m_soundFile = path;
    txtFileName->setText(path);
    btnPlayExternal->setEnabled(true);
    // The old sound is stopped and unloaded first. closePlayer disables Play and Stop, so they are
    // enabled again after the new source is set.
    closePlayer();
    // Reset before the new source loads, so a failure of this file is reported even if the
    // previous one failed too.
    m_errorShown = false;
    player->setSource(QUrl::fromLocalFile(path));
    btnPlay->setEnabled(true);
    btnStop->setEnabled(true);
}

void TfrmSound::btnUpDirClick()
{
    // After this the choice is empty, so OK shows the no-sound message until another file is
    // picked.
    m_soundFile.clear();
    txtFileName->clear();
    btnPlayExternal->setEnabled(false);
    closePlayer();
}

void TfrmSound::closePlayer()
{
    player->stop();
    // An empty URL unloads the current sound from the player.
    player->setSource(QUrl());
    btnPlay->setEnabled(false);
    btnStop->setEnabled(false);
}

void TfrmSound::showPlayerError()
{
    // The player may report one failure more than once; the user hears of it once.
    if (m_errorShown)
        return;
    m_errorShown = true;
    // Falls back to a fixed message when the player gives no error text.
    const QString reason =
        player->errorString().isEmpty() ? QStringLiteral("The sound cannot be played here.") : player->errorString();
    prompts().message(QStringLiteral("Error"), reason, PromptIcon::Error, PromptButtons::Ok, this);
}

bool InsertSoundDialog(QString &markup, const QString &urlBase)
{
    // Nothing is set up beforehand; the second callback builds the markup from the chosen path and
    // urlBase.
    return DialogSupport::runDialog<TfrmSound>(
        [](TfrmSound &) {}, [&](TfrmSound &form) { markup = SoundInsertMarkup(form.soundFile(), urlBase); });
}
