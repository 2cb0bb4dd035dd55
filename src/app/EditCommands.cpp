/*
 * Routes the Edit menu commands to the code editor or the visual editor, and builds the captions
 * of the Insert Date/Time sub-menu. Every code goes through editCommand. It first requires an open
 * document on the code or visual page, then handles the two inserting codes through the document
 * list, and passes the rest to codeCommand on the code page or to visualCommand in the visual
 * view. The date and time sub-menu is rebuilt each time it opens, for that moment, and the caption
 * of the clicked item is the text that gets inserted.
 */
#include "app/EditCommands.h"

#include "app/RunTimeItems.h"
#include "app/tsEditorForm.h"
#include "core/MarkupEscape.h"
#include "core/StringUtils.h"
#include "core/TimeFormats.h"
#include "platform/VisualEditor.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/SettingsKeys.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>

namespace
{

// The dispatcher codes for these commands. RegisterEditCommands registers each of them with
// editCommand.
enum : int {
    Undo = 20201,
    Redo = 20202,
    Cut = 20210,
    Copy = 20211,
    Paste = 20212,
    Delete = 20213,
    SelectAll = 20214,
    Uppercase = 20221,
    Lowercase = 20222,
    StripHtml = 20224,
    Propercase = 20232,
    Indent = 20235,
    Outdent = 20236,
    DateTimeItem = 20238,
    PasteTable = 20240,
};

// An empty selection leaves the editor untouched. Only mode 2 reads the proper-case delimiters
// from the settings file; other modes pass an empty delimiter string.
void convertSelectionCase(TSynMemo *editor, int mode)
{
    const QString selected = editor->SelText();
    if (selected.isEmpty())
        return;
    const QString delimiters = mode == 2 ? SettingsKeys::Propercase.read(IniFileName) : QString();
    editor->setSelText(ConvertCase(selected, mode, delimiters));
}

void codeCommand(const CommandHost &host, const CommandInvocation &command)
{
    TSynMemo *editor = host.editor;
    // DateTimeItem and PasteTable never get here, because editCommand handles them first; any
    // other unknown code falls to default and does nothing.
    switch (command.code) {
    case Undo:
        editor->Undo();
        break;
    case Redo:
        editor->Redo();
        break;
    case Cut:
        editor->CutToClipboard();
        break;
    case Copy:
        editor->CopyToClipboard();
        break;
    case Paste:
        editor->PasteFromClipboard();
        break;
    case Delete:
        editor->DeleteSelection();
        break;
    case SelectAll:
        editor->SelectAll();
        break;
    case Uppercase:
        convertSelectionCase(editor, 0);
        break;
    case Lowercase:
        convertSelectionCase(editor, 1);
        break;
    case Propercase:
        convertSelectionCase(editor, 2);
        break;
    case StripHtml:
        editor->setSelText(StripTags(editor->SelText()));
        break;
    case Indent:
        editor->IndentSelection();
        break;
    case Outdent:
        editor->OutdentSelection();
        break;
    default:
        break;
    }
}

// Only the nine codes in this table act in the visual view. Case changes and markup stripping do
// nothing there.
void visualCommand(VisualEditor *visual, int code)
{
    static const struct {
        int code;
        const char *command;
    } commands[] = {{Undo, "undo"},           {Redo, "redo"},     {Cut, "cut"},
                    {Copy, "copy"},           {Paste, "paste"},   {Delete, "delete"},
                    {SelectAll, "selectAll"}, {Indent, "indent"}, {Outdent, "outdent"}};
    // Codes in the table are distinct, so at most one entry matches.
    for (const auto &entry : commands) {
        if (entry.code != code)
            continue;
        // Indenting is an editing command; the clipboard, undo and selection go through
        // the browser's own actions.
        if (code == Indent || code == Outdent)
            visual->execCommand(QString::fromLatin1(entry.command));
        else
            visual->editAction(QString::fromLatin1(entry.command));
    }
}

void editCommand(const CommandHost &host, const CommandInvocation &command)
{
    // With editingViewsOnly set, every command here stops on the preview and help pages, after a
    // check that a document is open.
    if (!beginDocumentCommand(host, true))
        return;
    DocumentList *documents = host.documents;
    // The clicked sub-menu item's caption is the text inserted, with empty tags around it.
    if (command.code == DateTimeItem) {
        documents->DocumentInsertTags(command.caption, QString(), QString());
        return;
    }
    if (command.code == PasteTable) {
        // A paste: the table takes the selection's place, the caret goes after it.
        documents->DocumentInsertText(LinesToTable(QApplication::clipboard()->text()), false);
        return;
    }
    // A host without a page callback sends everything to the code editor.
    if (!host.page || host.page() == ViewPage::Code) {
        codeCommand(host, command);
        return;
    }
    // On the visual page with the visual view active and a design editor present; in any other
    // state the command is dropped.
    if (documents->ActiveView() == DocumentList::VisualView)
        if (VisualEditor *visual = documents->DesignEditor())
            visualCommand(visual, command.code);
}

} // namespace

// Only ASCII letters change, by adding or subtracting 32, so "Straße ÄB" gives "STRAßE ÄB" in mode
// 0. A mode other than 0, 1 or 2 returns the text unchanged.
QString ConvertCase(const QString &text, int mode, const QString &delimiters)
{
    if (mode == 2)
        return ProperCase(text, delimiters);
    QString result = text;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        if (mode == 0 && u >= u'a' && u <= u'z')
            c = QChar(u - 32);
        else if (mode == 1 && u >= u'A' && u <= u'Z')
            c = QChar(u + 32);
    }
    return result;
}

QString LinesToTable(const QString &text)
{
    QString table = QStringLiteral("<table>");
    // CR LF, a lone CR and a lone LF each end a line, and empty lines make no row. So
    // "a\r\n\r\nb\n" gives two rows, and an empty clipboard gives "<table></table>".
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (!line.isEmpty())
            table += QStringLiteral("<tr><td>") + EscapeTextValue(line) + QStringLiteral("</td></tr>");
    return table + QStringLiteral("</table>");
}

void RegisterEditCommands(CommandDispatcher &dispatcher, const CommandHost &host)
{
    for (const int code : {int(Undo), int(Redo), int(Cut), int(Copy), int(Paste), int(Delete), int(SelectAll),
                           int(Uppercase), int(Lowercase), int(StripHtml), int(Propercase), int(Indent), int(Outdent),
                           int(DateTimeItem), int(PasteTable)})
        dispatcher.registerHandler(code, [host](const CommandInvocation &command) { editCommand(host, command); });
}

namespace
{

// The first separator a locale's format uses between its fields ("/" in "M/d/yy").
QChar separatorOf(const QString &format, QChar fallback)
{
    // A single quote toggles literal text, so letters or marks inside quotes are never taken as
    // the separator. For example, "dd.MM.yyyy" gives "." and "yyyy-MM-dd" gives "-"; a format made
    // only of letters and spaces gives the fallback.
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

// "hh:mm AM/PM": the hour on the 12-hour clock with two digits and the English marks,
// whatever the locale (the marks are part of the format, not of the locale).
QString twelveHourTime(const QTime &time, QChar timeSeparator)
{
    // Maps hours 0..23 to 1..12: hour 0 gives 12 AM, hour 12 gives 12 PM, and hour 13 gives (13 +
    // 11) % 12 + 1 = 1 PM.
    const int hour = (time.hour() + 11) % 12 + 1;
    return QStringLiteral("%1%2%3 %4")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(timeSeparator)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM"));
}

} // namespace

QStringList DateTimeCaptions(const QDateTime &moment, const QLocale &locale)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // "/" and ":" in these formats stand for the locale's own separators.
    const QChar dateSeparator = separatorOf(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
    const QChar timeSeparator = separatorOf(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    // Day and month are padded to two digits, while the year is not, so year 987 stays "987".
    const QString day = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString month = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    const QString year = QString::number(date.year());
    const QString clock = twelveHourTime(time, timeSeparator);
    // "c": the short date, then the long time (without a zone) unless the moment is exactly
    // midnight.
    QString shortDateLongTime = locale.toString(date, QLocale::ShortFormat);
    // The comparison includes seconds and milliseconds, so only 00:00:00.000 drops the time part.
    if (time != QTime(0, 0))
        shortDateLongTime += QLatin1Char(' ') + locale.toString(time, LongTimeFormatWithoutZone(locale));
    // The sixth caption uses the unpadded day number, so day 4 appears as "4", while the first
    // three use padded fields.
    return {clock,
            day + dateSeparator + month + dateSeparator + year,
            month + dateSeparator + day + dateSeparator + year,
            shortDateLongTime,
            locale.toString(date, QLocale::LongFormat),
            locale.dayName(date.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(", ") +
                locale.monthName(date.month(), QLocale::LongFormat) + QLatin1Char(' ') + QString::number(date.day()) +
                QStringLiteral(", ") + year + QStringLiteral(", ") + clock};
}

// The sub-menu is cleared first, so repeated openings never pile up items. Each item takes its
// icon from the "miInsertDateTime" entry.
void FillDateTimeMenu(QMenu *menu, const CommandHost &host, const QDateTime &moment)
{
    clearMenu(menu);
    for (const QString &caption : DateTimeCaptions(moment, QLocale())) {
        QAction *item =
            addRunTimeItem(menu, host, int(DateTimeItem), caption, escapeMenuText(caption), caption, caption);
        item->setToolTip(caption);
        item->setStatusTip(caption);
        borrowIcon(item, "miInsertDateTime");
    }
}

void RegisterEditCommands(TfrmTSEditor &window)
{
    // The handlers are registered with one host, and the sub-menu's lambda keeps a host of its own
    // by value.
    RegisterEditCommands(window.dispatcher(), commandHostFor(window));
    // The Insert Date/Time sub-menu is made afresh each time it opens, for that moment.
    const CommandHost host = commandHostFor(window);
    // When the bars have no such menu, no filling is connected and the sub-menu stays as built.
    if (QMenu *menu = window.bars().menu(QStringLiteral("miInsertDateTime")))
        QObject::connect(menu, &QMenu::aboutToShow, &window,
                         [menu, host] { FillDateTimeMenu(menu, host, QDateTime::currentDateTime()); });
}
