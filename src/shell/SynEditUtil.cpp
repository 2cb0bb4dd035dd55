/*
 * Picks a highlighting parser for a file name by matching per-type mask lists, and finds the
 * script files for those parsers. The mask lists live in one static array that starts from the
 * settings defaults, is replaced by LoadParserExtensions or SetParserExtensions, and is written
 * back by SaveParserExtensions. For a script, a copy in the user parsers folder is used before the
 * shipped one. The rest prepares small QScintilla edit boxes: a lexer built from "html.xs", layout
 * and editing options, an address-underlining helper attached as a child object, and removal of
 * the control's own key bindings for keys the window handles.
 */
#include "shell/SynEditUtil.h"

#include "core/MaskUtils.h"
#include "core/PathNames.h"
#include "platform/AppPaths.h"
#include "shell/GeneralUtils.h"
#include "shell/ParserScript.h"
#include "shell/SettingsKeys.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace
{

// Both tables are indexed by ParserType value, so their order must follow the enum; the
// static_assert keeps the count equal to the settings' key count.
const char *const parserNames[ParserTypeCount] = {"Unknown", "Text", "HTML", "CSS", "Perl"};
const char *const parserFiles[ParserTypeCount] = {"", "text.tsm", "html.tsm", "css.tsm", "perl.tsm"};
static_assert(ParserTypeCount == SettingsKeys::ParserTypeCount);

// The masks in use, starting from the declared defaults until the settings are loaded.
QString &maskOf(int parserType)
{
    // A function-local static is filled on first use, so defaults are there before any settings
    // load. The index is not checked here: callers either test validType first or loop below
    // ParserTypeCount.
    static QString masks[ParserTypeCount] = {
        SettingsKeys::ParserExt.defaultValue(0), SettingsKeys::ParserExt.defaultValue(1),
        SettingsKeys::ParserExt.defaultValue(2), SettingsKeys::ParserExt.defaultValue(3),
        SettingsKeys::ParserExt.defaultValue(4),
    };
    return masks[parserType];
}

bool validType(int parserType)
{
    return parserType >= 0 && parserType < ParserTypeCount;
}

// Underlines the addresses in a small edit box whenever its text changes. The
// boxes hold a few lines, so the whole text is looked at each time.
class UrlMarker : public QObject
{
public:
    // The one indicator this helper draws with; each mark() makes it current, then clears and
    // refills only that indicator.
    static constexpr int Indicator = 21;

    explicit UrlMarker(QsciScintilla *box) : QObject(box), m_box(box)
    {
        setObjectName(QStringLiteral("UrlMarker"));
        box->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, static_cast<unsigned long>(Indicator),
                           static_cast<long>(QsciScintillaBase::INDIC_PLAIN));
        box->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(Indicator),
                           QColor(Qt::blue));
        connect(box, &QsciScintilla::textChanged, this, &UrlMarker::mark);
        mark();
    }

    void mark()
    {
        static const QRegularExpression url(QStringLiteral(R"(\b(?:(?:https?|ftp|file)://|mailto:|www\.)[^\s"'<>()]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
        const QString text = m_box->text();
        m_box->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicator));
        // The whole text is cleared before refilling, so an address that was edited away loses its
        // underline.
        m_box->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL,
                             m_box->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        auto it = url.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const long start = static_cast<long>(QStringView(text).left(match.capturedStart()).toUtf8().size());
            const long length = static_cast<long>(match.captured().toUtf8().size());
            m_box->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), length);
        }
    }

private:
    QsciScintilla *m_box;
};

} // namespace

QString ParserFileOf(int parserType)
{
    return validType(parserType) ? QString::fromLatin1(parserFiles[parserType]) : QString();
}

QString ParserNameList()
{
    QStringList names;
    for (const char *name : parserNames)
        names.append(QString::fromLatin1(name));
    // The list includes "Unknown" and keeps table order, so the position of a name equals its type
    // number.
    return names.join(QLatin1String("\r\n"));
}

int ParserTypeOfFile(const QString &fileName)
{
    // Types are tried in table order from Unknown up, and the first matching list wins.
    for (int type = 0; type < ParserTypeCount; ++type) {
        if (MatchesMaskList(fileName, maskOf(type)))
            return type;
    }
    return ptHTML;
}

QString ParserExtensions(int parserType)
{
    return validType(parserType) ? maskOf(parserType) : QString();
}

void SetParserExtensions(int parserType, const QString &maskList)
{
    if (validType(parserType))
        maskOf(parserType) = maskList;
}

void LoadParserExtensions(const QString &iniFileName)
{
    for (int type = 0; type < ParserTypeCount; ++type)
        maskOf(type) = SettingsKeys::ParserExt.read(iniFileName, type);
}

void SaveParserExtensions(const QString &iniFileName)
{
    for (int type = 0; type < ParserTypeCount; ++type)
        SettingsKeys::ParserExt.write(iniFileName, type, maskOf(type));
}

QString DefaultParsersFolder()
{
    return AppPaths::dataFolder() + QStringLiteral("/Parsers2/");
}

QString UserParsersFolder()
{
    return GetAppFolder() + QStringLiteral("Parsers2/");
}

QString ParserScriptFile(const QString &fileName)
{
    const QString own = UserParsersFolder() + fileName;
    // The user's copy is taken only when it is an existing regular file; the shipped path is
    // returned without checking that it exists.
    return QFileInfo(own).isFile() ? own : DefaultParsersFolder() + fileName;
}

bool LoadHtmlHighlighter(QsciScintilla *editBox, const QString &parsersFolder)
{
    const QString folder = AppendSlash(parsersFolder.isEmpty() ? DefaultParsersFolder() : parsersFolder);
    ParserScript script;
    // A null box returns false before the script is read.
    if (!editBox || !script.load(folder + QStringLiteral("html.xs")))
        return false;
    QsciLexer *lexer = script.createLexer(editBox);
    QsciLexer *previous = editBox->lexer();
    editBox->setLexer(lexer);
    // With no lexer created, the box gets a null lexer and then the script's plain look.
    if (!lexer)
        script.applyPlain(editBox);
    // Only a lexer the box owns as parent is deleted, and deletion is deferred; lexers owned by
    // others are left alone.
    if (previous && previous->parent() == editBox)
        previous->deleteLater();
    return true;
}

bool ConfigureSourceEdit(QsciScintilla *editBox)
{
    editBox->SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR, 0UL);
    editBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editBox->setWrapMode(QsciScintilla::WrapWord);
    for (int margin = 0; margin < editBox->margins(); ++margin)
        editBox->setMarginWidth(margin, 0);
    editBox->setAutoIndent(true);
    editBox->setBackspaceUnindents(true);
    editBox->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
    // Looked up by object name among direct children, so configuring the same box twice never
    // attaches a second marker.
    if (!editBox->findChild<QObject *>(QStringLiteral("UrlMarker"), Qt::FindDirectChildrenOnly))
        new UrlMarker(editBox);
    return true;
}

int RemoveKeyBindings(QsciScintilla *editBox, const QList<QKeySequence> &keys)
{
    if (!editBox)
        return 0;
    // The control binds a key as one number: the key code with its modifier bits. The
    // keypad bit never takes part in its bindings.
    QSet<int> taken;
    for (const QKeySequence &sequence : keys)
        if (!sequence.isEmpty())
            taken.insert(sequence[0].toCombined() & ~int(Qt::KeypadModifier));
    int removed = 0;
    for (QsciCommand *command : editBox->standardCommands()->commands()) {
        // Zero means unbound and is skipped; a command whose primary and alternate keys both match
        // counts as two removals.
        if (command->key() != 0 && taken.contains(command->key())) {
            command->setKey(0);
            ++removed;
        }
        if (command->alternateKey() != 0 && taken.contains(command->alternateKey())) {
            command->setAlternateKey(0);
            ++removed;
        }
    }
    return removed;
}
