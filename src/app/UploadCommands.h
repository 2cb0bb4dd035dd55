#pragma once
// The upload commands: "Add or Edit Servers..." (the profiles editor), the run-time
// "Upload File To Server" menu (one sub-menu per server profile, one item per remote
// folder) and the upload of the chosen files to the chosen folder.

#include <QString>
#include <QStringList>

class QMenu;
class TfrmTSEditor;
struct CommandHost;

void RegisterUploadCommands(TfrmTSEditor &window);

// What an upload sends: the selected entries of the file list or of the project list when
// one of them has the focus, else the active document. Empty with the message shown when
// there is nothing to send (no document, or an untitled one); a document with unsaved
// changes is saved first, after asking, and nothing is sent when the user declines.
struct UploadSelection {
    bool proceed = false;
    QStringList files;
};
UploadSelection CollectUploadFiles(TfrmTSEditor &window);

// The profile is the description's text before its first "|", the folder all after it.
void SplitUploadDescription(const QString &description, QString &profile, QString &folder);

void ExecuteUpload(TfrmTSEditor &window, const QString &description);

// The run-time menus.
void FillServersMenu(QMenu *menu, const CommandHost &host);
void FillServerFoldersMenu(QMenu *menu, const QString &profile, const CommandHost &host);
