#pragma once
// The help topics of the dialogs: each dialog's Help button and F1 show the page of its
// topic from the program's own help pages (help/ of the data folder). A dialog names its
// topic by this type, so every topic the program asks for has its page (a test reads them
// all).

#include <QString>

enum class HelpTopic {
    Link,             // Insert Link
    Target,           // Insert Target
    EMail,            // Insert E-mail Link
    Images,           // Insert Image
    Font,             // Font
    List,             // List
    Sound,            // Background sound
    Rule,             // Horizontal rule
    FormInsert,       // Form
    FormList,         // Drop-down list, list box, radio button group
    DhtmlMenu,        // DHTML Menu Designer
    Comment,          // Comment
    FrameDesigner,    // Frame Designer
    DocumentProps,    // Document Properties
    SaveToolbar,      // Save Toolbar and Menu Configuration As
    Upload,           // Upload File To Server
    Servers,          // Add or Edit Servers
    Preferences,      // Preferences
    OpenWeb,          // Open From Web
    QuickStart,       // Quick Start
    SaveSnippet,      // Save Snippet
    CopyToWorking,    // a file outside the working folder: copy it there?
    SaveToWorking,    // saving outside the working folder: save there instead?
};
inline constexpr int HelpTopicCount = int(HelpTopic::SaveToWorking) + 1;

// The page of a topic ("link.html").
QString HelpTopicFileName(HelpTopic topic);
// The help pages' folder (help/ of the data folder), without a trailing "/".
QString HelpFolder();
// The path of a page in the help folder.
QString HelpPagePath(const QString &fileName);
