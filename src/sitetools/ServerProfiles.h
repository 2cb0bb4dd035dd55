#pragma once
// The FTP server profiles: one registry key per profile under the profiles key, named by
// the profile's nickname, holding the login name, server address, port, passive mode,
// whether plain (unencrypted) FTP is allowed, and the remote folders. Passwords live in
// the desktop keyring, one entry per nickname; an old profile's scrambled "Password"
// value is read only to move it into the keyring.
//
// The profiles editor, the upload and the "Upload File To Server" menu all read through
// ReadProfileValue.

#include <QByteArray>
#include <QString>
#include <QStringList>

class RegistryText;

namespace ServerProfiles
{

// The registry key that holds one subkey per profile.
QString profilesKey();
QString profileKey(const QString &profile);

// A stored value up to its first NUL (without the blanks before it); the default when the
// value is missing.
QString ReadProfileValue(const QString &profile, const QString &valueName, const QString &defaultValue = QString());
bool WriteProfileValue(const QString &profile, const QString &valueName, const QString &text);

// The profiles' nicknames.
QStringList profileNames();
bool profileExists(const QString &profile);

// The number of remote folders: a missing, negative or non-numeric DirCount reads 0,
// and a count past what a key can sensibly hold is cut.
int folderCount(const QString &profile);
QStringList folders(const QString &profile);

// The old scrambled form of a password, kept only to import it.
QByteArray ScramblePassword(const QByteArray &plain);
QByteArray UnscramblePassword(const QByteArray &scrambled);
QString EncodeBase64(const QByteArray &bytes);
QByteArray DecodeBase64(const QString &text);

// Characters a nickname may not hold (a typed one is refused, a pasted one is caught on save).
bool isForbiddenNicknameChar(QChar c);
bool isValidNickname(const QString &name);

struct ServerProfile {
    QString name;
    QString userName;
    QString host;
    QString port = QStringLiteral("21");
    bool passive = true;     // new profiles start in passive mode
    bool allowPlain = false; // and refuse plain FTP (an old profile without the value allows it)
    QStringList folders;
};

// The profile's values (not its password); defaults for what is missing.
ServerProfile LoadProfile(const QString &profile);

// Writes the profile's values. With an old name that differs, the new key is written
// first and the old one deleted afterwards; a rename by letter case alone rewrites the
// key under the new spelling. Folder values past the new count are removed. False, with
// the reason, when a write failed (the old profile then stays as it was).
bool SaveProfile(const ServerProfile &profile, const QString &oldName = QString(), QString *error = nullptr);
bool DeleteProfile(const QString &profile);

// ---- profiles in memory ------------------------------------------------------------
// The same reads and writes over a registry file's content held in memory (its bytes,
// read and composed without touching the disk); the functions above apply them to the file.
QString ReadProfileValue(const RegistryText &registry, const QString &profile, const QString &valueName,
                         const QString &defaultValue = QString());
QStringList profileNames(const RegistryText &registry);
ServerProfile LoadProfile(const RegistryText &registry, const QString &profile);
// SaveProfile without a rename. False, with the reason, when the name may not be a
// profile's or a value cannot be stored.
bool SaveProfile(RegistryText &registry, const ServerProfile &profile, QString *error = nullptr);

// ---- passwords -------------------------------------------------------------------

enum class PasswordStatus {
    Found,     // in the keyring (or just moved there from an old profile)
    Missing,   // the keyring has none for this profile
    NoKeyring, // no keyring answers; the password must be asked for
};

struct PasswordRead {
    PasswordStatus status = PasswordStatus::NoKeyring;
    QString password;
    QString reason; // why the keyring failed
};

// The profile's password from the keyring. An old scrambled "Password" value is first
// moved into the keyring and deleted once the keyring has confirmed it; without a keyring
// the value stays untouched and nothing is returned.
PasswordRead ReadPassword(const QString &profile);

enum class PasswordWrite { Stored, NoKeyring };
// Stores (an empty password removes the entry). Without a keyring nothing is written.
PasswordWrite WritePassword(const QString &profile, const QString &password, QString *reason = nullptr);
// Moves the keyring entry to a new nickname: written under the new one first.
PasswordWrite MovePassword(const QString &oldName, const QString &newName, const QString &password,
                           QString *reason = nullptr);
void DeletePassword(const QString &profile);
// The password typed in the profiles editor for the profile saved as newName (oldName: its
// name when it was opened, empty for a new profile). An empty text over a password the
// keyring could not give when the profile was opened (storedUnknown) keeps the stored
// one, moved along with a renamed profile when the keyring answers now.
PasswordWrite SaveTypedPassword(const QString &oldName, const QString &newName, const QString &typed,
                                bool storedUnknown, QString *reason = nullptr);

} // namespace ServerProfiles
