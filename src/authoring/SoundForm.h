#pragma once
// The sound dialog: browse the folders for a sound, listen to it, and insert it as a
// background sound (an embed and a bgsound element).

#include <QDialog>
#include <QString>

class FolderBrowser;
class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QPushButton;
class QToolButton;

class TfrmSound : public QDialog
{
public:
    explicit TfrmSound(QWidget *owner = nullptr);

    // The full path of the chosen sound, empty when none is chosen.
    QString soundFile() const { return m_soundFile; }
    // Chooses the sound as a click in the list would: only an existing file counts.
    void FilesListSelectItem(const QString &path);

    FolderBrowser *browser;
    QLabel *txtFileName;
    QWidget *mpPlayer;
    QToolButton *btnPlay;
    QToolButton *btnStop;
    QMediaPlayer *player;
    QAudioOutput *audioOutput;
    QPushButton *btnPlayExternal;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QToolButton *btnHelp;

private:
    void btnUpDirClick();
    void closePlayer();
    void showPlayerError();

    QString m_soundFile;
    bool m_errorShown = false;
};

// The markup for a chosen sound, its address relative to urlBase (the saved document's
// file; empty for an untitled one, which gives a "file://" URL): the embed line, then the
// bgsound tag without a line break after it.
QString SoundInsertMarkup(const QString &soundFile, const QString &urlBase);

// Shown by Cool while no sound is chosen; the dialog stays open.
QString NoSoundChosenMessage();

// Runs the sound dialog. On Cool: the sound markup.
bool InsertSoundDialog(QString &markup, const QString &urlBase);
