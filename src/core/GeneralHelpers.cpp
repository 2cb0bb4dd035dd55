/*
 * Checks and cleans file-name characters, tests and trims title text, and wraps small file
 * operations. Reading opens the file through OpenRegularFile; writing goes through
 * FileWrite::replaceFile.
 */
#include "core/GeneralHelpers.h"

#include "core/FileWrite.h"
#include "core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace
{

// Only these nine characters count as invalid; every other character passes, control characters
// included.
bool isInvalidFileNameChar(QChar c)
{
    switch (c.unicode()) {
    case '"':
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return false;
    }
}

} // namespace

bool HasInvalidFileNameChars(const QString &name)
{
    for (QChar c : name)
        if (isInvalidFileNameChar(c))
            return true;
    return false;
}

void StripInvalidFileNameChars(QString &name)
{
    ReplaceInvalidFileNameChars(name, QString());
}

// The result is built in a separate string because the replacement may be empty or longer than one
// character. For example, "a:b" with "_" gives "a_b", and with an empty replacement it gives "ab".
void ReplaceInvalidFileNameChars(QString &name, const QString &replacement)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : std::as_const(name)) {
        if (isInvalidFileNameChar(c))
            out += replacement;
        else
            out += c;
    }
    name = out;
}

bool IsCustomTitle(const QString &title)
{
    // The check is on the lower-cased prefix: "Untitled 3" is not custom, "My untitled" is.
    return !title.isEmpty() && !title.toLower().startsWith(QLatin1String("untitled"));
}

QString TextInParentheses(const QString &text)
{
    // For example, "Page (Draft)" gives "Draft", and "x)" gives "x".
    const qsizetype open = text.indexOf(QLatin1Char('('));
    QString result = open < 0 ? text : text.mid(open + 1);
    if (result.endsWith(QLatin1Char(')')))
        result.chop(1);
    return result;
}

int BoolToInt(bool flag)
{
    return flag ? 1 : 0;
}

bool FileToString(const QString &fileName, QString &text, QString *error)
{
    QFile f;
    if (!OpenRegularFile(f, fileName, error))
        return false;
    const QByteArray bytes = f.readAll();
    // readAll can return partial data when reading fails, so the error is checked before any
    // decoding.
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    text = utf8.decode(bytes);
    // One invalid byte anywhere re-decodes the whole file. Latin-1 is used when no Windows-1252
    // decoder is available.
    if (utf8.hasError()) {
        QStringDecoder ansi("Windows-1252");
        text = ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
    }
    return true;
}

bool StringToFile(const QString &text, const QString &fileName, QString *error)
{
    return FileWrite::replaceFile(fileName, text.toUtf8(), error);
}

void DeleteFileQuiet(const QString &fileName)
{
    QFile::remove(fileName);
}

bool SetHiddenAttr(const QString &fileName)
{
    return QFileInfo(fileName).isFile();
}

QStringList ListFolderFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList ListSubfolders(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}
