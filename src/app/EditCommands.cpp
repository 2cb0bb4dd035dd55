#include "app/EditCommands.h"

#include "app/SearchResults.h"
#include "app/tsEditorForm.h"
#include "core/StringUtils.h"
#include "platform/VisualEditor.h"
#include "shell/DocumentList.h"
#include "shell/SettingsKeys.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"
#include "shell/tsMenus.h"
#include "sitetools/FindExForm.h"
#include "sitetools/ReplaceExForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>

namespace
{

bool documentsOpen(const CommandHost &host)
{
    return host.documents && host.documents->DocumentsOpen();
}

// The visual editor's own command for each code in the visual view.
QString visualCommandFor(int code)
{
    switch (code) {
    case 20201:
        return QStringLiteral("undo");
    case 20202:
        return QStringLiteral("redo");
    case 20210:
        return QStringLiteral("cut");
    case 20211:
        return QStringLiteral("copy");
    case 20212:
        return QStringLiteral("paste");
    case 20213:
        return QStringLiteral("delete");
    case 20214:
        return QStringLiteral("selectAll");
    case 20235:
        return QStringLiteral("indent");
    case 20236:
        return QStringLiteral("outdent");
    default:
        return QString();
    }
}

void ConvertSelectionCase(const CommandHost &host, int mode)
{
    if (!documentsOpen(host))
        return;
    TSynMemo *editor = host.editor;
    const QString selected = editor->SelText();
    if (selected.isEmpty())
        return;
    editor->setSelText(ConvertCase(selected, mode));
}

void PasteLinesAsTable(const CommandHost &host)
{
    const QString text = QApplication::clipboard()->text();
    host.documents->DocumentInsertTags(LinesToTableStart(text), QStringLiteral("</table>"), QString());
}

void editCommand(const CommandHost &host, const SearchHost &search, const CommandInvocation &command)
{
    const int code = command.code;
    switch (code) {
    case 20233:
        FindInFiles(host, search);
        return;
    case 20234: {
        // Opening the dialog keeps the view; a search in a document shows the code view itself.
        const QString text = documentsOpen(host) ? host.documents->DocumentGetSelText() : QString();
        ExecuteReplaceInFiles(text, host.documents, host.editor, host.window, search.selectViewPage);
        return;
    }
    case 20239:
        GotoNextSearchResult(host, search.results, *search.searchText, search.selectViewPage);
        return;
    default:
        break;
    }
    if (!documentsOpen(host))
        return;
    if (host.focusEditor)
        host.focusEditor();
    const ViewPage page = host.page ? host.page() : ViewPage::Code;
    if (page == ViewPage::Code) {
        TSynMemo *editor = host.editor;
        switch (code) {
        case 20201:
            editor->Undo();
            break;
        case 20202:
            editor->Redo();
            break;
        case 20210:
            editor->CutToClipboard();
            break;
        case 20211:
            editor->CopyToClipboard();
            break;
        case 20212:
            editor->PasteFromClipboard();
            break;
        case 20213:
            editor->DeleteSelection();
            break;
        case 20214:
            editor->SelectAll();
            break;
        case 20221:
            ConvertSelectionCase(host, 0);
            break;
        case 20222:
            ConvertSelectionCase(host, 1);
            break;
        case 20232:
            ConvertSelectionCase(host, 2);
            break;
        case 20224:
            if (!editor->SelText().isEmpty())
                editor->setSelText(StripTags(editor->SelText()));
            break;
        case 20235:
            editor->IndentSelection();
            break;
        case 20236:
            editor->OutdentSelection();
            break;
        case 20238:
            host.documents->DocumentInsertTags(command.caption, QString(), QString());
            break;
        case 20240:
            PasteLinesAsTable(host);
            break;
        default:
            break;
        }
    } else if (page == ViewPage::Visual) {
        VisualEditor *visual = host.documents->DesignEditor();
        const QString visualCommand = visualCommandFor(code);
        if (visual && (code == 20235 || code == 20236))
            visual->execCommand(visualCommand);
        else if (visual && !visualCommand.isEmpty())
            visual->editAction(visualCommand);
        else if (code == 20238)
            host.documents->DocumentInsertTags(command.caption, QString(), QString());
        else if (code == 20240)
            PasteLinesAsTable(host);
    }
}

} // namespace

QString LinesToTableStart(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QString start = QStringLiteral("<table>");
    for (const QString &line : text.split(breaks)) {
        if (!line.isEmpty())
            start += QStringLiteral("<tr><td>") + line + QStringLiteral("</td></tr>");
    }
    return start;
}

QString ConvertCase(const QString &text, int mode)
{
    switch (mode) {
    case 0:
        return AsciiUpper(text);
    case 1:
        return AsciiLower(text);
    default:
        return ProperCase(text, SettingsKeys::Propercase.read(IniFileName));
    }
}

QStringList DateTimeCaptions(const QDateTime &moment)
{
    const QLocale locale;
    const QDate date = moment.date();
    const QTime time = moment.time();
    return {locale.toString(time, QStringLiteral("hh:mm AP")),
            locale.toString(date, QStringLiteral("dd/MM/yyyy")),
            locale.toString(date, QStringLiteral("MM/dd/yyyy")),
            locale.toString(date, QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(time, QLocale::LongFormat),
            locale.toString(date, QLocale::LongFormat),
            locale.toString(moment, QStringLiteral("dddd, MMMM d, yyyy, hh:mm AP"))};
}

void FindInFiles(const CommandHost &host, const SearchHost &search)
{
    TfrmFindEx form(host.documents, host.window);
    form.txtFolder->setText(WorkingFolder);
    if (documentsOpen(host))
        form.txtFindText->setPlainText(host.documents->DocumentGetSelText());
    form.showCodeView = [search] {
        if (search.selectViewPage)
            search.selectViewPage(0);
    };
    QTreeWidget *list = search.results;
    // Old results give way only when the first new hit arrives.
    QObject::connect(&form, &TfrmFindEx::firstHitFound, list, [host, search, list](const QString &findText) {
        *search.searchText = findText;
        ClearSearchResults(list);
        if (host.showResultPane)
            host.showResultPane(0);
    });
    QObject::connect(&form, &TfrmFindEx::hitsFound, list,
                     [list](const SearchHits &hits) { AddSearchResults(list, hits); });
    const int answer = form.exec();
    if (!form.Results.isEmpty())
        SetSearchResultsTotal(list, form.Results.size());
    if (answer == QDialog::Accepted && !form.Results.isEmpty()) {
        list->clearSelection();
        OpenSearchResult(host, list, *search.searchText, search.selectViewPage);
    }
}

void RegisterEditCommands(CommandDispatcher &dispatcher, const CommandHost &host, const SearchHost &search)
{
    const auto handler = [host, search](const CommandInvocation &command) { editCommand(host, search, command); };
    for (int code : {20201, 20202, 20210, 20211, 20212, 20213, 20214, 20221, 20222, 20224, 20232, 20233, 20234, 20235,
                     20236, 20238, 20239, 20240})
        dispatcher.registerHandler(code, handler);
}

void RegisterEditCommands(TfrmTSEditor &window)
{
    TfrmTSEditor *form = &window;
    SearchHost search;
    search.results = window.lvSearchResults;
    search.searchText = &window.SearchText;
    // Changing the view tab runs the same switch as a click on it.
    search.selectViewPage = [form](int view) {
        QWidget *pages[] = {form->tsEditHTML, form->tsEditDesign, form->tsEditPreview, form->tsEditHelp};
        if (view >= 0 && view < 4 && form->pcEditor->currentWidget() != pages[view])
            form->pcEditor->setCurrentWidget(pages[view]);
    };
    const CommandHost host = commandHostFor(window);
    RegisterEditCommands(window.dispatcher(), host, search);
    QTreeWidget *list = window.lvSearchResults;
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, form,
                     [host, search, list] { OpenSearchResult(host, list, *search.searchText, search.selectViewPage); });
    if (QMenu *menu = window.bars().menu(QStringLiteral("miInsertDateTime"))) {
        QObject::connect(menu, &QMenu::aboutToShow, form, [menu, form] {
            menu->clear();
            for (const QString &caption : DateTimeCaptions(QDateTime::currentDateTime())) {
                QAction *item = menu->addAction(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
                item->setData(20238);
                item->setToolTip(caption);
                item->setStatusTip(caption);
                item->setObjectName(QString());
                item->setProperty("runTimeCaption", caption);
                QObject::connect(item, &QAction::triggered, form,
                                 [form, caption] { form->dispatcher().MenuCommand(20238, caption, caption); });
            }
        });
    }
}
