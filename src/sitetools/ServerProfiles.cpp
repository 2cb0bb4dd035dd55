#include "sitetools/ServerProfiles.h"

#include "platform/Keyring.h"
#include "platform/RegistryStore.h"

#include <QRegularExpression>

namespace ServerProfiles
{
namespace
{

// Seed and constants of the 16-bit running key used by ScramblePassword and UnscramblePassword;
// changing any of them makes every stored scrambled value unscramble to different bytes.
constexpr quint16 StartKey = 0x5A3E;
constexpr quint16 Multiplier = 0x6D2F;
constexpr quint16 Addend = 0x3E71;
// More folders than anyone types into a menu; a larger count is a damaged value.
constexpr int MaxFolders = 1000;

// Name of the old registry value that held a scrambled, Base64-encoded password; it is read only
// to move the password into the keyring, then deleted.
const char PasswordValue[] = "Password";

// Each call opens a new handle on the current user's registry file; functions that do several
// operations keep one in a local variable.
RegistryStore store()
{
    return RegistryStore(RegistryStore::CurrentUser);
}

// The key advances from the scrambled byte rather than the plain one, so scrambling and
// unscrambling walk the same key sequence, because both feed in the byte as it is stored. The sum
// and product are computed in 32 bits and cut back to 16 bits by the cast.
quint16 nextKey(quint16 key, quint8 scrambled)
{
    return quint16((quint32(scrambled) + key) * Multiplier + Addend);
}

// The reads and writes below, over the registry file (RegistryStore) or a registry file's
// content in memory (RegistryText).

template <typename Registry>
QString readValue(const Registry &registry, const QString &profile, const QString &valueName,
                  const QString &defaultValue)
{
    // A missing value returns the default at once; an existing value, even an empty one, goes
    // through the NUL cut below.
    const QString key = profileKey(profile);
    if (!registry.valueExists(key, valueName))
        return defaultValue;
    const QString text = registry.readString(key, valueName, defaultValue);
    // Example: a stored "ftp.host  " followed by a NUL and more text becomes "ftp.host", the text
    // before the NUL with its trailing blanks chopped. Text without a NUL is returned unchanged,
    // trailing blanks included.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul < 0)
        return text;
    // The value ends at the NUL, and like any value of the file it does not end in blanks
    // (the file keeps none there: saved, they would be lost).
    QString value = text.left(nul);
    while (!value.isEmpty() && value.back().isSpace())
        value.chop(1);
    return value;
}

template <typename Registry> int folderCountIn(const Registry &registry, const QString &profile)
{
    // DirCount is trimmed before parsing, so " 3 " reads 3; "abc" and "-2" read 0, and "5000" is
    // cut to MaxFolders.
    bool ok = false;
    const int count =
        readValue(registry, profile, QStringLiteral("DirCount"), QStringLiteral("0")).trimmed().toInt(&ok);
    if (!ok || count < 0)
        return 0;
    return qMin(count, MaxFolders);
}

template <typename Registry> QStringList foldersIn(const Registry &registry, const QString &profile)
{
    // Reads Dir0 through Dir(count-1); a missing DirN gives an empty string in its slot, so the
    // list always holds exactly count entries.
    QStringList result;
    const int count = folderCountIn(registry, profile);
    for (int i = 0; i < count; ++i)
        result.append(readValue(registry, profile, QStringLiteral("Dir") + QString::number(i), QString()));
    return result;
}

template <typename Registry> ServerProfile loadProfileFrom(const Registry &registry, const QString &profile)
{
    // Passive needs an exact "yes". AllowPlain is turned off only by an exact "no", so any other
    // text, or a missing value, allows plain FTP.
    ServerProfile result;
    result.name = profile;
    result.userName = readValue(registry, profile, QStringLiteral("Username"), QString());
    result.host = readValue(registry, profile, QStringLiteral("Host"), QString());
    result.port = readValue(registry, profile, QStringLiteral("Port"), QStringLiteral("21"));
    result.passive =
        readValue(registry, profile, QStringLiteral("Passive"), QStringLiteral("no")) == QLatin1String("yes");
    result.allowPlain =
        readValue(registry, profile, QStringLiteral("AllowPlain"), QStringLiteral("yes")) != QLatin1String("no");
    result.folders = foldersIn(registry, profile);
    return result;
}

template <typename Registry>
bool writeValue(Registry &registry, const QString &profile, const char *name, const QString &text, QString *error)
{
    // On failure, fills error (when given) with the value name, the profile and the registry file
    // name, then returns false.
    if (registry.writeString(profileKey(profile), QString::fromLatin1(name), text))
        return true;
    if (error)
        *error = QStringLiteral("The value %1 of the server profile \"%2\" could not be written to %3.")
                     .arg(QString::fromLatin1(name), profile, RegistryStore::hiveFileName(RegistryStore::CurrentUser));
    return false;
}

// Writes every value of the profile under its name and removes folder values past the count.
template <typename Registry> bool writeAll(Registry &registry, const ServerProfile &profile, QString *error)
{
    // The writes stop at the first one that fails, so a failure can leave the profile partly
    // written; error then names only that value.
    const QString &name = profile.name;
    if (!writeValue(registry, name, "Username", profile.userName, error) ||
        !writeValue(registry, name, "Host", profile.host, error) ||
        !writeValue(registry, name, "Port", profile.port, error) ||
        !writeValue(registry, name, "Passive", profile.passive ? QStringLiteral("yes") : QStringLiteral("no"), error) ||
        !writeValue(registry, name, "AllowPlain", profile.allowPlain ? QStringLiteral("yes") : QStringLiteral("no"),
                    error) ||
        !writeValue(registry, name, "DirCount", QString::number(profile.folders.size()), error))
        return false;
    // Folders are written as Dir0, Dir1 and so on, in list order.
    for (int i = 0; i < profile.folders.size(); ++i)
        if (!writeValue(registry, name, ("Dir" + QByteArray::number(i)).constData(), profile.folders.at(i), error))
            return false;
    // Any value named Dir followed by digits, in any letter case, whose number is at or past the
    // new count is removed. Example: shrinking from 5 folders to 2 deletes Dir2, Dir3 and Dir4,
    // while DirCount does not match the pattern.
    static const QRegularExpression dirValue(QStringLiteral("^dir(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QString key = profileKey(name);
    const QStringList names = registry.valueNames(key);
    for (const QString &value : names) {
        const QRegularExpressionMatch match = dirValue.match(value);
        if (match.hasMatch() && match.captured(1).toLongLong() >= profile.folders.size())
            registry.deleteValue(key, value);
    }
    return true;
}

bool refuseNickname(const ServerProfile &profile, QString *error)
{
    // Returns true when the name is refused, so callers read it as a guard and go on only on
    // false.
    if (isValidNickname(profile.name))
        return false;
    if (error)
        *error = QStringLiteral("A server profile name may not hold any of the characters \" * / : ? \\ |.");
    return true;
}

} // namespace

QString profilesKey()
{
    // Root key under the current user's registry; the name of each of its subkeys is a profile's
    // nickname.
    return QStringLiteral("Software\\Tessaline Software\\Tessaline HTML Editor\\Profiles");
}

QString profileKey(const QString &profile)
{
    return RegistryStore::childKey(profilesKey(), profile);
}

QString ReadProfileValue(const QString &profile, const QString &valueName, const QString &defaultValue)
{
    return readValue(store(), profile, valueName, defaultValue);
}

QString ReadProfileValue(const RegistryText &registry, const QString &profile, const QString &valueName,
                         const QString &defaultValue)
{
    return readValue(registry, profile, valueName, defaultValue);
}

bool WriteProfileValue(const QString &profile, const QString &valueName, const QString &text)
{
    RegistryStore registry = store();
    return registry.writeString(profileKey(profile), valueName, text);
}

QStringList profileNames()
{
    return store().subKeyNames(profilesKey());
}

QStringList profileNames(const RegistryText &registry)
{
    return registry.subKeyNames(profilesKey());
}

bool profileExists(const QString &profile)
{
    return store().keyExists(profileKey(profile));
}

int folderCount(const QString &profile)
{
    return folderCountIn(store(), profile);
}

QStringList folders(const QString &profile)
{
    return foldersIn(store(), profile);
}

QByteArray ScramblePassword(const QByteArray &plain)
{
    // Each output byte is the input byte XORed with the key's high byte, and the key then advances
    // from that output byte. Empty input gives empty output.
    QByteArray out(plain.size(), '\0');
    quint16 key = StartKey;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const quint8 c = quint8(plain.at(i)) ^ quint8(key >> 8);
        out[i] = char(c);
        key = nextKey(key, c);
    }
    return out;
}

QByteArray UnscramblePassword(const QByteArray &scrambled)
{
    // Mirror of ScramblePassword: the key advances from the stored byte c, read before it is
    // unscrambled, so both directions derive the same key at each position.
    QByteArray out(scrambled.size(), '\0');
    quint16 key = StartKey;
    for (qsizetype i = 0; i < scrambled.size(); ++i) {
        const quint8 c = quint8(scrambled.at(i));
        out[i] = char(c ^ quint8(key >> 8));
        key = nextKey(key, c);
    }
    return out;
}

QString EncodeBase64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray DecodeBase64(const QString &text)
{
    // Any Base64 error gives an empty array instead of partly decoded bytes.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

bool isForbiddenNicknameChar(QChar c)
{
    // Besides the listed characters, any control character (category Other_Control, such as a tab
    // or a newline) is refused.
    static const QString forbidden = QStringLiteral("\"*/:?\\|\u2039\u203A");
    return forbidden.contains(c) || c.category() == QChar::Other_Control;
}

bool isValidNickname(const QString &name)
{
    // An empty or all-blank name is refused; blanks before or after other text are allowed.
    if (name.trimmed().isEmpty())
        return false;
    for (QChar c : name)
        if (isForbiddenNicknameChar(c))
            return false;
    return true;
}

ServerProfile LoadProfile(const QString &profile)
{
    return loadProfileFrom(store(), profile);
}

ServerProfile LoadProfile(const RegistryText &registry, const QString &profile)
{
    return loadProfileFrom(registry, profile);
}

bool SaveProfile(const ServerProfile &profile, const QString &oldName, QString *error)
{
    // The nickname is checked before anything is written, so a refused name leaves the registry
    // untouched.
    if (refuseNickname(profile, error))
        return false;
    // renamed is true only when a non-empty old name differs from the new one. A name that differs
    // only in letter case takes the rewrite branch, because writing under the new spelling would
    // land in the same key.
    const bool renamed = !oldName.isEmpty() && oldName != profile.name;
    if (renamed && oldName.compare(profile.name, Qt::CaseInsensitive) == 0) {
        // The registry compares key names without regard to case, so the key is written
        // again under the new spelling; on failure the old profile is put back.
        const ServerProfile before = LoadProfile(oldName);
        RegistryStore registry = store();
        const QString legacy = ReadProfileValue(oldName, QString::fromLatin1(PasswordValue));
        // If the delete itself fails, nothing has changed yet, and the save stops with this
        // message.
        if (!registry.deleteKey(profileKey(oldName))) {
            if (error)
                *error = QStringLiteral("The server profile \"%1\" could not be renamed.").arg(oldName);
            return false;
        }
        if (writeAll(registry, profile, error)) {
            if (!legacy.isEmpty())
                WriteProfileValue(profile.name, QString::fromLatin1(PasswordValue), legacy);
            return true;
        }
        // Restore path: drop whatever was written under the new spelling, then write back the
        // values read before, with errors ignored; error keeps the message from the failed write.
        registry.deleteKey(profileKey(profile.name));
        writeAll(registry, before, nullptr);
        return false;
    }
    // Plain save or rename by a different name: the new key is written completely before the old
    // key is touched, so a failed write leaves the old profile as it was.
    RegistryStore registry = store();
    if (!writeAll(registry, profile, error))
        return false;
    if (renamed) {
        // An old scrambled password not yet moved to a keyring goes along with its profile.
        const QString legacy = ReadProfileValue(oldName, QString::fromLatin1(PasswordValue));
        if (!legacy.isEmpty() && !WriteProfileValue(profile.name, QString::fromLatin1(PasswordValue), legacy)) {
            if (error)
                *error = QStringLiteral("The server profile \"%1\" could not be renamed.").arg(oldName);
            // Undoes the unfinished rename by deleting the new key; the old key is still whole.
            store().deleteKey(profileKey(profile.name));
            return false;
        }
        // The old key is removed only after the new key and its password value are in place, and
        // the result of this delete is ignored.
        store().deleteKey(profileKey(oldName));
    }
    return true;
}

bool SaveProfile(RegistryText &registry, const ServerProfile &profile, QString *error)
{
    // In-memory save: no rename handling and no password move.
    return !refuseNickname(profile, error) && writeAll(registry, profile, error);
}

bool DeleteProfile(const QString &profile)
{
    RegistryStore registry = store();
    return registry.deleteKey(profileKey(profile));
}

PasswordRead ReadPassword(const QString &profile)
{
    PasswordRead result;
    // An old scrambled value takes priority over the keyring. It is decoded from Base64,
    // unscrambled, read as UTF-8 and written to the keyring under the nickname.
    const QString legacy = ReadProfileValue(profile, QString::fromLatin1(PasswordValue));
    if (!legacy.isEmpty()) {
        const QString plain = QString::fromUtf8(UnscramblePassword(DecodeBase64(legacy)));
        const Keyring::Result moved = Keyring::write(profile, plain);
        if (moved.status != Keyring::Status::Ok) {
            result.reason = moved.message;
            return result; // the old value stays for a later try
        }
        RegistryStore registry = store();
        // The registry value is deleted only after the keyring write has succeeded.
        registry.deleteValue(profileKey(profile), QString::fromLatin1(PasswordValue));
        result.status = PasswordStatus::Found;
        result.password = plain;
        return result;
    }
    const Keyring::Result read = Keyring::read(profile);
    // For Unavailable, result.status keeps its default, NoKeyring, so an unreachable keyring is
    // reported with the keyring's message as the reason.
    switch (read.status) {
    case Keyring::Status::Ok:
        result.status = PasswordStatus::Found;
        result.password = read.secret;
        break;
    case Keyring::Status::NotFound:
        result.status = PasswordStatus::Missing;
        break;
    case Keyring::Status::Unavailable:
        result.reason = read.message;
        break;
    }
    return result;
}

PasswordWrite WritePassword(const QString &profile, const QString &password, QString *reason)
{
    // An empty password removes the keyring entry instead of storing an empty secret. Only
    // Unavailable counts as failure, so any other status from the remove is reported as Stored.
    const Keyring::Result done = password.isEmpty() ? Keyring::remove(profile) : Keyring::write(profile, password);
    if (done.status == Keyring::Status::Unavailable) {
        if (reason)
            *reason = done.message;
        return PasswordWrite::NoKeyring;
    }
    // The keyring holds it now: an old scrambled copy has no use left.
    RegistryStore registry = store();
    if (registry.valueExists(profileKey(profile), QString::fromLatin1(PasswordValue)))
        registry.deleteValue(profileKey(profile), QString::fromLatin1(PasswordValue));
    return PasswordWrite::Stored;
}

PasswordWrite MovePassword(const QString &oldName, const QString &newName, const QString &password, QString *reason)
{
    // The new entry is written before the old one is removed, so a failure keeps the old entry.
    // With an unchanged name nothing is removed, since that would delete the entry just written.
    const PasswordWrite written = WritePassword(newName, password, reason);
    if (written == PasswordWrite::Stored && oldName != newName)
        Keyring::remove(oldName);
    return written;
}

void DeletePassword(const QString &profile)
{
    Keyring::remove(profile);
}

PasswordWrite SaveTypedPassword(const QString &oldName, const QString &newName, const QString &typed,
                                bool storedUnknown, QString *reason)
{
    // A new profile (empty oldName) stores what was typed; an empty box removes any entry under
    // the new name.
    if (oldName.isEmpty())
        return WritePassword(newName, typed, reason);
    // A password that was read when the profile was opened, or any typed text, is written under
    // the new name and moved there. An empty box over a known password therefore removes it.
    if (!storedUnknown || !typed.isEmpty())
        return MovePassword(oldName, newName, typed, reason);
    // Nothing typed over a password that could not be read: an empty box is no wish to
    // delete it.
    if (oldName == newName)
        return PasswordWrite::Stored;
    // Renamed while the password was unknown: the keyring is asked again, and the password is
    // moved if it can be read now. Missing counts as Stored because there is nothing to move; an
    // unreachable keyring passes its reason on.
    const PasswordRead stored = ReadPassword(oldName);
    if (stored.status == PasswordStatus::Found)
        return MovePassword(oldName, newName, stored.password, reason);
    if (stored.status == PasswordStatus::NoKeyring && reason)
        *reason = stored.reason;
    return stored.status == PasswordStatus::NoKeyring ? PasswordWrite::NoKeyring : PasswordWrite::Stored;
}

} // namespace ServerProfiles
