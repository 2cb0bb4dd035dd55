#pragma once
// Which documents may be previewed or edited in the visual editor, and what the preview of
// an admitted document shows. The rules are plain functions of small values; TPreviewRules
// adds the notices and the active document.

#include <QString>

#include <functional>

// Style sheets are previewed through a test page that links to them.
QString StyleSheetMasks();
// Scripts and text files are admitted but shown as an empty page.
QString BlankPreviewMasks();

// The lists of file types never previewed ([NonPreview] Fixed and User).
struct TNonPreviewTypes {
    QString NonPreviewFixed;
    QString NonPreviewUser;

    // Both lists as one mask list.
    QString maskList() const { return NonPreviewFixed + QLatin1Char(';') + NonPreviewUser; }
};

TNonPreviewTypes LoadNonPreviewTypes(const QString &iniFile);
bool SaveNonPreviewTypes(const QString &iniFile, const TNonPreviewTypes &types);

// Why a document may not go into the visual editor, tested in this order.
enum class VisualRefusal { None, Frameset, EmbeddedObject, FileType };
VisualRefusal VisualRefusalFor(const QString &text, const QString &fileName, const TNonPreviewTypes &types);

bool IsNonPreviewType(const QString &fileName, const TNonPreviewTypes &types);

// What the preview of a document shows.
enum class PreviewKind {
    Refused,    // a type never previewed
    Blank,      // scripts and text: an empty page
    StyleSheet, // the test page filled with the style sheet
    Page,       // the document itself
};
PreviewKind PreviewKindFor(const QString &fileName, const TNonPreviewTypes &types);

// A page is shown from its own file only when that file holds what the editor holds;
// a modified or never-saved page is shown from the editor's text.
bool PreviewFromOwnFile(bool modified, bool untitled);

// The CSS test page: every "%cssfile%" of the template becomes the style sheet's address
// (a file URL, percent-encoded and escaped for an attribute).
QString FillCssTestPage(const QString &templateText, const QString &styleSheetFile);
// Fills the data folder's "CSSTest.dat" for the style sheet and writes it as "CSSTest.html"
// in the private temporary folder. Returns that file, or empty when the template is missing
// or the page could not be written.
QString WriteCssTestPage(const QString &styleSheetFile);

// The notice shown when a file type is refused.
void ShowPreviewNotAllowed();

// The two admissibility tests with their notices, over the active document.
class TPreviewRules
{
public:
    struct Hooks {
        std::function<QString()> activeFileName;
        std::function<QString()> activeText;
        // Shows the active document in the default browser (offered for embedded objects).
        std::function<void()> testInBrowser;
        // The refusal notice; ShowPreviewNotAllowed when not set.
        std::function<void()> notAllowedNotice;
    };

    TPreviewRules() = default;
    explicit TPreviewRules(Hooks hooks) : m_hooks(std::move(hooks)) {}

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    TNonPreviewTypes &types() { return m_types; }
    const TNonPreviewTypes &types() const { return m_types; }

    void LoadNonPreviewTypes(const QString &iniFile) { m_types = ::LoadNonPreviewTypes(iniFile); }
    bool SaveNonPreviewTypes(const QString &iniFile) const { return ::SaveNonPreviewTypes(iniFile, m_types); }

    // An empty file name means the active document's.
    bool CanUseVisualEditor(const QString &fileName, bool showNotices) const;
    bool CanPreview(const QString &fileName, bool showNotice) const;

private:
    QString nameOrActive(const QString &fileName) const;
    void notice() const;

    Hooks m_hooks;
    TNonPreviewTypes m_types;
};
