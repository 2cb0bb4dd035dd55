/*
 * Decides whether a document may be previewed or opened in the visual editor, and how an admitted
 * one is previewed. The free functions match file names against mask lists and scan the document
 * text. TPreviewRules applies them to its own stored non-preview types. It takes an empty file
 * name as the active document's, through a hook, and turns each refusal into the matching prompt
 * or notice. A style sheet is previewed by filling a template page with the sheet's file URL and
 * writing that page to the temporary folder.
 */
#include "shell/tsEdPreviewTest.h"

#include "core/DocumentFiles.h"
#include "core/MaskUtils.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/DialogOwner.h"
#include "shell/PreviewNotAllowedForm.h"
#include "shell/SettingsKeys.h"

#include <QFile>
#include <QUrl>

QString StyleSheetMasks()
{
    return QStringLiteral("*.css;*.css1;*.css2;*.css3;*.css4");
}

QString BlankPreviewMasks()
{
    return QStringLiteral("*.txt;*.pl;*.cgi;*.js;*.vb;*.vbs;*.bas");
}

TNonPreviewTypes LoadNonPreviewTypes(const QString &iniFile)
{
    TNonPreviewTypes types;
    // The two lists are stored and read separately; only maskList joins them, and only when a name
    // is matched.
    types.NonPreviewFixed = SettingsKeys::NonPreviewFixed.read(iniFile);
    types.NonPreviewUser = SettingsKeys::NonPreviewUser.read(iniFile);
    return types;
}

bool SaveNonPreviewTypes(const QString &iniFile, const TNonPreviewTypes &types)
{
    // Both writes are attempted even when the first fails. The result is true only when both
    // succeed.
    const bool fixed = SettingsKeys::NonPreviewFixed.write(iniFile, types.NonPreviewFixed);
    const bool user = SettingsKeys::NonPreviewUser.write(iniFile, types.NonPreviewUser);
    return fixed && user;
}

bool IsNonPreviewType(const QString &fileName, const TNonPreviewTypes &types)
{
    // maskList joins the fixed and user lists with ";", so a name that matches a mask in either
    // list is a non-preview type.
    return MatchesMaskList(fileName, types.maskList());
}

VisualRefusal VisualRefusalFor(const QString &text, const QString &fileName, const TNonPreviewTypes &types)
{
    // The order decides which reason is reported. A file holding both a frameset and an object
    // reports Frameset. The text tests come before the file-type test, so a listed file type that
    // holds a frameset is also refused as Frameset.
    if (DocumentFiles::TextHasFrameset(text))
        return VisualRefusal::Frameset;
    if (DocumentFiles::TextHasObject(text))
        return VisualRefusal::EmbeddedObject;
    // Style sheets are refused here, although PreviewKindFor admits them as StyleSheet.
    if (IsNonPreviewType(fileName, types) || MatchesMaskList(fileName, StyleSheetMasks()))
        return VisualRefusal::FileType;
    return VisualRefusal::None;
}

PreviewKind PreviewKindFor(const QString &fileName, const TNonPreviewTypes &types)
{
    // The non-preview lists win over the built-in masks. For example, "site.css" listed in the
    // user list gives Refused, not StyleSheet.
    if (IsNonPreviewType(fileName, types))
        return PreviewKind::Refused;
    if (MatchesMaskList(fileName, BlankPreviewMasks()))
        return PreviewKind::Blank;
    if (MatchesMaskList(fileName, StyleSheetMasks()))
        return PreviewKind::StyleSheet;
    return PreviewKind::Page;
}

bool PreviewFromOwnFile(bool modified, bool untitled)
{
    // For example, a saved and unmodified page gives true. A page that is modified, untitled, or
    // both gives false.
    return !modified && !untitled;
}

QString FillCssTestPage(const QString &templateText, const QString &styleSheetFile)
{
    // QUrl makes a percent-encoded file URL, so a space in the path becomes %20. toHtmlEscaped
    // then escapes characters such as & and quotes, so the address can sit inside an attribute
    // value.
    const QString address =
        QString::fromUtf8(QUrl::fromLocalFile(styleSheetFile).toEncoded(QUrl::FullyEncoded)).toHtmlEscaped();
    QString page = templateText;
    // Every occurrence of the placeholder is replaced; a template without it comes back unchanged.
    page.replace(QLatin1String("%cssfile%"), address);
    return page;
}

QString WriteCssTestPage(const QString &styleSheetFile)
{
    QFile templateFile(AppPaths::dataFolder() + QStringLiteral("/CSSTest.dat"));
    // An unreadable template, a missing temporary folder or a failed write all give an empty
    // string, so callers test isEmpty for failure.
    if (!templateFile.open(QIODevice::ReadOnly))
        return QString();
    const QString page = FillCssTestPage(QString::fromUtf8(templateFile.readAll()), styleSheetFile);
    const QString folder = AppPaths::tempFolder();
    if (folder.isEmpty())
        return QString();
    const QString target = folder + QStringLiteral("/CSSTest.html");
    if (!TextCodec::saveFileAtomic(target, page.toUtf8()))
        return QString();
    return target;
}

void ShowPreviewNotAllowed()
{
    // The form is parented to the shared dialog owner, and exec shows it modally until the user
    // closes it.
    FormHolder<TfrmPreviewNotAllowed> form(new TfrmPreviewNotAllowed(DialogOwner::owner()));
    form->exec();
}

QString TPreviewRules::nameOrActive(const QString &fileName) const
{
    // A given name is used as it is. An empty name with no activeFileName hook stays empty and is
    // then matched as it is.
    if (!fileName.isEmpty() || !m_hooks.activeFileName)
        return fileName;
    return m_hooks.activeFileName();
}

void TPreviewRules::notice() const
{
    // A set hook replaces the built-in form entirely.
    if (m_hooks.notAllowedNotice)
        m_hooks.notAllowedNotice();
    else
        ShowPreviewNotAllowed();
}

bool TPreviewRules::CanUseVisualEditor(const QString &fileName, bool showNotices) const
{
    // Without an activeText hook the text is empty, so only the file-type test can refuse.
    const QString text = m_hooks.activeText ? m_hooks.activeText() : QString();
    const VisualRefusal refusal = VisualRefusalFor(text, nameOrActive(fileName), m_types);
    // In silent mode the caller only learns whether any refusal applies.
    if (!showNotices)
        return refusal == VisualRefusal::None;
    const QString caption = QStringLiteral("Visual Editor Mode Not Permitted");
    switch (refusal) {
    case VisualRefusal::None:
        return true;
    case VisualRefusal::Frameset:
        prompts().message(
            caption, QStringLiteral("This file contains a frameset, which cannot be edited in Visual Editor mode."),
            PromptIcon::Information);
        return false;
    case VisualRefusal::EmbeddedObject:
        // The browser is offered only for embedded objects, and it opens only on Yes when the hook
        // is set. The result is false either way.
        if (prompts().message(caption,
                              QStringLiteral("We have detected an embedded object which will not display correctly "
                                             "in the Visual Editor. \r\n\r\nWould you like to preview the document "
                                             "with your default browser?"),
                              PromptIcon::Information, PromptButtons::YesNo) == PromptAnswer::Yes &&
            m_hooks.testInBrowser)
            m_hooks.testInBrowser();
        return false;
    case VisualRefusal::FileType:
        notice();
        return false;
    }
    return false;
}

bool TPreviewRules::CanPreview(const QString &fileName, bool showNotice) const
{
    // Only the non-preview lists are consulted: framesets, objects and style sheets never block a
    // preview.
    if (!IsNonPreviewType(nameOrActive(fileName), m_types))
        return true;
    if (showNotice)
        notice();
    return false;
}
