#pragma once
// A small stand-in for the system registry: one ini file per hive in the
// program folder. A key is a path of components separated by "\" (for example
// "Software\Tessaline Software\Projects"); each key is one section of the
// hive's file and its values are the section's entries, stored with their type
// ("sz:", "dword:", "hex:"). Key and value names compare without regard to case.
//
// A key name that comes from the user (a project name, a profile name) must be
// added with childKey(), which percent-encodes it so that it stays one component
// and cannot reach another key.

#include "platform/IniFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class RegistryStore
{
public:
    enum Hive { CurrentUser, LocalMachine };

    explicit RegistryStore(Hive hive);

    // The hive's file in the program folder.
    static QString hiveFileName(Hive hive);

    // parent + "\" + the encoded name.
    static QString childKey(const QString &parent, const QString &name);
    static QString encodeKeyName(const QString &name);
    static QString decodeKeyName(const QString &encoded);

    bool keyExists(const QString &key) const;
    bool createKey(const QString &key);
    // Removes the key with all its values and subkeys.
    bool deleteKey(const QString &key);
    // Names of the direct subkeys, decoded, sorted without regard to case.
    QStringList subKeyNames(const QString &key) const;
    // Value names of the key, in stored order.
    QStringList valueNames(const QString &key) const;
    bool valueExists(const QString &key, const QString &name) const;

    // A missing value, or one stored with another type, gives the default.
    QString readString(const QString &key, const QString &name, const QString &defaultValue = QString()) const;
    int readInteger(const QString &key, const QString &name, int defaultValue) const;
    QByteArray readBinary(const QString &key, const QString &name) const;

    // Writes create the key. A string holding a line break cannot be stored (false).
    bool writeString(const QString &key, const QString &name, const QString &value);
    bool writeInteger(const QString &key, const QString &name, int value);
    bool writeBinary(const QString &key, const QString &name, const QByteArray &value);
    bool deleteValue(const QString &key, const QString &name);

private:
    QString m_fileName;
};

// A hive's content held in memory: its bytes read and composed by the same rules as
// RegistryStore applies to the file, without touching the disk.
class RegistryText
{
public:
    RegistryText() = default;
    explicit RegistryText(const QByteArray &bytes);

    // The content as it would stand in the file.
    QByteArray bytes() const;

    QStringList subKeyNames(const QString &key) const;
    QStringList valueNames(const QString &key) const;
    bool valueExists(const QString &key, const QString &name) const;
    QString readString(const QString &key, const QString &name, const QString &defaultValue = QString()) const;
    bool writeString(const QString &key, const QString &name, const QString &value);
    bool deleteValue(const QString &key, const QString &name);

private:
    IniText m_ini;
};
