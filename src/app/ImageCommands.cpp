/*
 * Registers the image commands and provides the Escape-before-insert helper they use. InsertImage
 * runs the image dialog and inserts its markup through the document list. The edit and convert
 * handlers run the image editor on whatever file the selectedFile callback returns when the
 * command fires. The window overload builds that callback from the window's own selection and its
 * file browser.
 */
#include "app/ImageCommands.h"

#include "app/tsEditorForm.h"
#include "authoring/ImageForm.h"
#include "shell/DocumentList.h"
#include "shell/FileBrowser.h"
#include "sitetools/ImageWorkForm.h"

#include <QApplication>
#include <QKeyEvent>

namespace
{
constexpr int InsertImageCode = 20402;
constexpr int EditImageCode = 20909;
constexpr int ConvertImageCode = 20910;
} // namespace

// Returns early when there is no document list, no document is open, or the code view is active.
// The first processEvents lets pending events settle so the focus widget is current. The second
// lets the Escape take effect before the caller goes on to insert.
void SendEscapeToDesigner(const CommandHost &host)
{
    DocumentList *documents = host.documents;
    if (!documents || !documents->DocumentsOpen() || documents->ActiveView() == DocumentList::CodeView)
        return;
    QCoreApplication::processEvents();
    if (QWidget *focus = QApplication::focusWidget()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        // Press and release are both sent synchronously to the focused widget; with no focused
        // widget nothing is sent.
        QApplication::sendEvent(focus, &press);
        QApplication::sendEvent(focus, &release);
    }
    QCoreApplication::processEvents();
}

bool InsertImage(const CommandHost &host)
{
    DocumentList *documents = host.documents;
    if (!documents || !documents->DocumentsOpen())
        return false;
    SendEscapeToDesigner(host);
    // The dialog is told the view is visual only when the visual view is active and a design
    // editor exists.
    const bool visual = documents->ActiveView() == DocumentList::VisualView && documents->DesignEditor();
    QString markup;
    // The page's own file tells where browsing starts; no scratch copy is made beside it.
    if (!InsertImageDialog(markup, visual, documents->DocumentURLBase(-1), documents->DocumentDesignBase(-1)))
        return false;
    documents->DocumentInsertText(markup, false);
    return true;
}

void RegisterImageCommands(CommandDispatcher &dispatcher, const CommandHost &host,
                           std::function<QString()> selectedFile)
{
    // The handler ignores InsertImage's result.
    dispatcher.registerHandler(InsertImageCode, [host](const CommandInvocation &) { InsertImage(host); });
    dispatcher.registerHandler(EditImageCode, [host, selectedFile](const CommandInvocation &) {
        const QString file = selectedFile();
        // The edited file is inserted only when the editor reports success and a document list
        // exists.
        if (ExecuteImageEditor(file, false, host.window) && host.documents)
            host.documents->DocumentInsertImage(file, QString(), 0);
    });
    dispatcher.registerHandler(ConvertImageCode, [host, selectedFile](const CommandInvocation &) {
        // Conversion passes true to the editor and inserts nothing afterwards.
        ExecuteImageEditor(selectedFile(), true, host.window);
    });
}

void RegisterImageCommands(TfrmTSEditor &window)
{
    TfrmTSEditor *form = &window;
    // The window is captured by pointer, so the path is read when the command runs, not at
    // registration.
    RegisterImageCommands(window.dispatcher(), commandHostFor(window), [form] {
        // SelectedFilePath wins when set; otherwise the browser's selected path, or an empty
        // string when there is no browser.
        if (!form->SelectedFilePath.isEmpty())
            return form->SelectedFilePath;
        return form->fileBrowser() ? form->fileBrowser()->selectedPath() : QString();
    });
}
