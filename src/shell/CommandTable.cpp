/*
 * Holds the static command table, one row per menu or toolbar item with its code, object name,
 * caption, flags, shortcut and icon names, and the layouts that list by object name what each menu
 * bar, toolbar, sub-menu and pop-up menu contains. Lookup functions search the rows by name or
 * code and the layouts by name. CommandBars::build turns both into Qt objects owned by the main
 * window: a QMenu for each sub-menu row, a QAction for every other named row, then the contents of
 * menus, pop-ups, the menu bar and toolbars from the layouts. Free functions keep a caption,
 * description and hint on each QAction as dynamic properties.
 */
#include "shell/CommandTable.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>

#include <array>

namespace
{

namespace F = CommandFlag;

// clang-format off
const CommandDef kCommands[] = {
    {20028, "", "", "run-time: Window list items", "activate the document tab named by the item hint", F::RunTimeCode, "", "", ""},
    {20100, "miNew", "&New...", "hidden", "new-document chooser, then the chosen kind of new document", F::Hidden | F::Template, "Ctrl+N", "document-new", "new"},
    {20101, "miExit", "E&xit", "File", "close the main window (normal shutdown)", 0, "", "", ""},
    {20102, "miClose", "&Close", "File", "close the active document (save prompt)", 0, "", "window-close", "close"},
    {20103, "miOpen", "&Open...", "File", "open dialog, open each chosen file", 0, "Ctrl+O", "", ""},
    {20104, "miSave", "&Save", "File", "save the active document by its kind", 0, "Ctrl+S", "", ""},
    {20105, "miSaveAs", "Save &As...", "File", "save the active document under a new name", 0, "Ctrl+Shift+S", "", ""},
    {20106, "miSaveAll", "Sa&ve All", "File", "save all documents", 0, "", "", ""},
    {20107, "miPrint", "&Print...", "File", "print the active view", 0, "Ctrl+P", "document-print", "print"},
    {20108, "miPrinterSetup", "Printer Setup...", "File", "page setup of the active view", 0, "", "", ""},
    {20109, "miPrintPreview", "Print Preview...", "File", "print preview of the active view (no refresh afterwards)", 0, "", "", ""},
    {20110, "", "", "run-time: recent file items", "open the file named by the item caption", F::RunTimeCode, "", "", ""},
    {20111, "miCloseAll", "Close All", "File", "close all documents", 0, "", "", ""},
    {20112, "miQuickStart", "New From &Quick Start...", "File", "new document from the Quick Start wizard", 0, "", "", ""},
    {20113, "miNewBlank", "New &Blank Page", "File", "new blank document (XHTML when DefaultToXHTML)", 0, "Ctrl+Shift+N", "", ""},
    {20115, "miSaveAsSnippet", "Save Selecte&d Text as Snippet...", "File", "save the selected text as a snippet", 0, "", "", ""},
    {20116, "miOpenFromWeb", "Open From &Web...", "File", "open a page from the web", 0, "", "", ""},
    {20117, "miServerConfig", "Add or Edit Servers...", "File > Upload File To Server", "server profiles editor", 0, "", "", ""},
    {20118, "", "", "no item", "as 20100", F::NoItem, "", "", ""},
    {20119, "", "", "no item", "as 20104", F::NoItem, "", "", ""},
    {20121, "miNewFromTemplate", "New From T&emplate...", "File", "open a template as a new document", 0, "", "", ""},
    {20122, "miSaveAsTemplate", "Save As &Template...", "File", "save the current text as a template", 0, "", "", ""},
    {20123, "miQuickPost", "Quic&kPost...", "hidden", "", F::Inert | F::Hidden, "", "", ""},
    {20125, "miFTClose", "&Close", "tab menu", "close the document whose tab was right-clicked", 0, "", "", ""},
    {20127, "miCreateSiteMap", "Create Site Map...", "File", "site-map generator, its page as a new document", 0, "", "", ""},
    {20201, "miUndo", "U&ndo", "Edit", "undo", 0, "", "edit-undo", "undo"},
    {20202, "miRedo", "&Redo", "Edit", "redo", 0, "", "edit-redo", "redo"},
    {20210, "miCut", "C&ut", "Edit", "cut", 0, "", "edit-cut", "cut"},
    {20211, "miCopy", "C&opy", "Edit", "copy", 0, "", "edit-copy", "copy"},
    {20212, "miPaste", "&Paste", "Edit", "paste", 0, "", "edit-paste", "paste"},
    {20213, "miDelete", "De&lete", "Edit", "delete the selection", 0, "", "", ""},
    {20214, "miSelectAll", "Select &All", "Edit", "select all", 0, "", "", ""},
    {20221, "miUppercase", "Convert to UPPERCASE", "Edit", "selection to upper case (code view)", 0, "Ctrl+Shift+U", "", ""},
    {20222, "miLowercase", "Convert to lowercase", "Edit", "selection to lower case (code view)", 0, "Ctrl+Shift+L", "", ""},
    {20224, "miStripHTML", "&Strip HTML from Selected Text", "Edit", "remove markup from the selection (code view)", 0, "", "", ""},
    {20230, "", "", "no item", "", F::NoItem | F::Inert, "", "", ""},
    {20231, "", "", "no item", "", F::NoItem | F::Inert, "", "", ""},
    {20232, "miPropercase", "Convert to Proper Case", "Edit", "selection to proper case (code view)", 0, "", "", ""},
    {20233, "miFind", "&Find...", "Edit", "Extended Find (find in files)", 0, "", "", ""},
    {20234, "miReplace", "R&eplace...", "Edit", "Extended Find and Replace", 0, "", "", ""},
    {20235, "miIndent", "&Indent", "Format", "indent the selected lines", 0, "Ctrl+Shift+.", "", ""},
    {20236, "miOutdent", "Un-In&dent", "Format", "un-indent the selected lines", 0, "Ctrl+Shift+,", "", ""},
    {20237, "miInsertDateTime", "Insert Date/Time", "Insert", "sub-menu", F::SubMenu | F::RunTimeFilled, "", "", "date-time"},
    {20238, "", "", "run-time: date/time items", "insert the item caption (a formatted date or time)", F::RunTimeCode, "", "", ""},
    {20239, "miFindNext", "Find Next", "Edit", "go to the next search result", 0, "F3", "", ""},
    {20240, "miPasteTable", "Pas&te Lines as Table", "Edit", "clipboard lines as a one-column table", 0, "", "", ""},
    {20301, "miFilesTab", "&Files Tab", "View", "side panel: Files page", 0, "", "", ""},
    {20302, "miJavaTab", "&Java Scripts Tab", "View", "side panel: Javascript page", 0, "", "", ""},
    {20303, "miDHTMLTab", "&DHTML Tab", "View", "side panel: DHTML page", 0, "", "", ""},
    {20304, "miPHPTagsTab", "PHP &Tags Tab", "View", "side panel: Tags page in PHP mode", 0, "", "", ""},
    {20305, "miProjectsTab", "&Projects Tab", "View", "side panel: Projects page", 0, "", "", ""},
    {20306, "miSnippets", "&Snippets Tab", "View", "side panel: Snippets page", 0, "", "", ""},
    {20307, "miSpecialChars", "Special Cha&racters Tab", "View", "side panel: Characters page", 0, "", "", ""},
    {20308, "miHTMLTagsTab", "&HTML Tags Tab", "hidden", "side panel: Tags page in HTML mode", F::Hidden, "", "", ""},
    {20310, "miExtendedFindResults", "&Extended Find Results", "View", "show the Search Results pane", 0, "", "", ""},
    {20311, "miXHTMLTagsTab", "XHTML Tags Tab", "View", "side panel: Tags page in XHTML mode", 0, "", "", ""},
    {20312, "miToggleQuickView", "Split Screen Preview", "View", "show or hide the split live preview", 0, "F12", "", ""},
    {20313, "miToggleGutter", "Toggle Gutter", "View", "toggle the gutter", 0, "", "", ""},
    {20314, "miToggleWordWrap", "Toggle Word Wrap", "View", "toggle word wrap", 0, "", "", ""},
    {20315, "miToggleLineNumbers", "Toggle Line Numbers", "View", "toggle line numbers (saved setting)", 0, "", "", ""},
    {20401, "miLink", "&Link...", "Insert", "link dialog, wrap the selection", 0, "", "", ""},
    {20402, "miInsertImage", "&Image...", "Insert", "image dialog, insert the img tag", 0, "", "insert-image", "image"},
    {20403, "miSound", "&Sound...", "Insert", "sound dialog, insert its markup", 0, "", "", ""},
    {20404, "miList", "List...", "Insert", "list dialog, wrap the selection", 0, "", "", "list"},
    {20405, "miComment", "Co&mment...", "Insert", "comment dialog, insert the comment", 0, "", "", ""},
    {20406, "miRule", "Horizontal &Rule...", "Insert", "rule dialog, insert the hr tag", 0, "", "", "rule"},
    {20407, "miHead", "Head", "Insert", "wrap the selection in head tags", 0, "", "", ""},
    {20408, "miTitle", "Title", "Insert", "title into the head (code view) or the page title (visual view)", 0, "", "", ""},
    {20409, "miColor", "&Color...", "Insert", "colour dialog, insert #RRGGBB", 0, "", "", "color"},
    {20410, "miEmailLink", "&E-Mail Link...", "Insert", "e-mail link dialog, wrap the selection", 0, "", "", ""},
    {20411, "miHeaderSizes", "&Header Sizes", "Format > Font", "sub-menu", F::SubMenu, "", "", ""},
    {20412, "miH1", "Header Size &1", "Format > Font > Header Sizes", "wrap the selection in h1 tags", 0, "", "", ""},
    {20413, "miH2", "Header Size &2", "Format > Font > Header Sizes", "wrap the selection in h2 tags", 0, "", "", ""},
    {20414, "miH3", "Header Size &3", "Format > Font > Header Sizes", "wrap the selection in h3 tags", 0, "", "", ""},
    {20415, "miH4", "Header Size &4", "Format > Font > Header Sizes", "wrap the selection in h4 tags", 0, "", "", ""},
    {20416, "miH5", "Header Size &5", "Format > Font > Header Sizes", "wrap the selection in h5 tags", 0, "", "", ""},
    {20417, "miH6", "Header Size &6", "Format > Font > Header Sizes", "wrap the selection in h6 tags", 0, "", "", ""},
    {20418, "miMetaDesc", "Meta &Description", "Insert", "description meta tag into the head", 0, "", "", ""},
    {20419, "miMetaKey", "Meta &Keywords", "Insert", "keywords meta tag into the head", 0, "", "", ""},
    {20420, "miFormDesigner", "Insert Form...", "Insert > Form Items", "form dialog, wrap the selection", 0, "", "", ""},
    {20421, "miFormCombo", "Drop Down List...", "Insert > Form Items", "list builder: drop-down list", 0, "", "", ""},
    {20422, "miRadioButtonGroup", "Radio Button Group...", "Insert > Form Items", "list builder: radio button group", 0, "", "", ""},
    {20423, "miListbox", "Listbox...", "Insert > Form Items", "list builder: list box", 0, "", "", ""},
    {20424, "miCheckbox", "Checkbox", "Insert > Form Items", "insert a check box tag", 0, "", "", ""},
    {20425, "miRadioButton", "Radio Button", "Insert > Form Items", "insert a radio button tag", 0, "", "", ""},
    {20426, "miFormImage", "Image", "Insert > Form Items", "insert an image button tag", 0, "", "", ""},
    {20427, "miTextBox", "Textbox", "Insert > Form Items", "insert a text box tag", 0, "", "", ""},
    {20428, "miPassword", "Password Textbox", "Insert > Form Items", "insert a password box tag", 0, "", "", ""},
    {20429, "miHiddenText", "Hidden Text", "Insert > Form Items", "insert a hidden field tag", 0, "", "", ""},
    {20430, "miFormFileBrowse", "File Browse Textbox", "Insert > Form Items", "insert a file field tag", 0, "", "", ""},
    {20431, "miTextArea", "Text Area", "Insert > Form Items", "insert a text area tag", 0, "", "", ""},
    {20432, "miFormButton", "Button", "Insert > Form Items", "insert a button tag", 0, "", "", ""},
    {20433, "miFormSubmit", "Submit Button", "Insert > Form Items", "insert a submit button tag", 0, "", "", ""},
    {20434, "miFormReset", "Reset Button", "Insert > Form Items", "insert a reset button tag", 0, "", "", ""},
    {20435, "miFormItems", "F&orm Items", "Insert", "sub-menu", F::SubMenu, "", "", "form"},
    {20436, "miTableWizard", "T&able Designer...", "Insert", "table designer, insert its table", 0, "", "", ""},
    {20437, "miQuickTable", "&Quick Table...", "Insert", "quick table picker, insert the table", 0, "", "", ""},
    {20440, "", "", "run-time: .. Up One Folder sub-menu", "", F::RunTimeCode | F::Inert, "", "", ""},
    {20442, "", "", "run-time: quick-link items", "link to the file or anchor in the item description", F::RunTimeCode, "", "", ""},
    {20443, "miQuickLinkOpen", "Quick Link to Open Document", "Insert", "sub-menu", F::SubMenu | F::RunTimeFilled, "", "", ""},
    {20444, "miPageTrans", "&Page Transition Effect...", "Insert", "page transition wizard, meta tag into the head", 0, "", "", ""},
    {20445, "miTarget", "&Target...", "Insert", "anchor dialog", 0, "", "", "target"},
    {20446, "miStyleWizard", "Style Sheet Wizard...", "Insert > Style Sheet Items", "style prompt and style wizard, rule into the style block", 0, "", "", ""},
    {20447, "", "", "no item", "new class selector prompt", F::NoItem, "", "", ""},
    {20448, "", "", "no item", "new ID selector prompt", F::NoItem, "", "", ""},
    {20449, "", "", "no item", "empty style block into the head", F::NoItem, "", "", ""},
    {20450, "miStyleSheetItems", "St&yle Sheet Items", "Insert", "sub-menu", F::SubMenu, "", "", "style-sheet"},
    {20451, "miStyleAttribWizard", "Style Sheet Attribute Wizard...", "Insert > Style Sheet Items", "style wizard, declarations at the caret", 0, "", "", ""},
    {20452, "miFlashTag", "Insert Flash Tag...", "Insert > Flash Animations", "Flash tag dialog", 0, "", "", ""},
    {20453, "miFlashTextWizard", "Flash Text Wizard...", "Insert > Flash Animations", "run the external Flash text wizard program", 0, "", "", ""},
    {20454, "miFlashAnimations", "Flash Animations", "Insert", "sub-menu", F::SubMenu, "", "", "animation"},
    {20455, "miGifToFlash", "Animated GIF to Flash...", "hidden", "", F::Inert | F::Hidden, "", "", ""},
    {20456, "miDHTMLMenu", "DHTML Menu Designer...", "Insert > DHTML Items", "DHTML menu designer, insert its script", 0, "", "", ""},
    {20457, "miDHTMLWindow", "DHTML Window Designer...", "Insert > DHTML Items", "DHTML window designer (no refresh afterwards)", 0, "", "", ""},
    {20501, "miBold", "&Bold", "Format", "bold", 0, "", "format-text-bold", "bold"},
    {20502, "miItalic", "&Italic", "Format", "italic", 0, "", "format-text-italic", "italic"},
    {20503, "miUnderLine", "&Underline", "Format", "underline", 0, "", "", ""},
    {20504, "miStrikethru", "&StrikeThrough", "Format", "strike-through", 0, "", "", ""},
    {20505, "miAlignCenter", "&Center", "Format", "centre", 0, "", "format-justify-center", "align-center"},
    {20506, "miAlignLeft", "&Left", "Format", "align left", 0, "", "format-justify-left", "align-left"},
    {20507, "miAlignRight", "&Right", "Format", "align right", 0, "", "format-justify-right", "align-right"},
    {20508, "miParagraph", "&Paragraph", "Format", "paragraph", 0, "Ctrl+Return", "", "paragraph"},
    {20509, "miBreak", "Brea&k", "Format", "line break", 0, "", "", "break"},
    {20510, "miFontItems", "&Font", "Format", "sub-menu", F::SubMenu, "", "", "font"},
    {20512, "miFontSize1", "Font Size 1", "Format > Font > Font Sizes", "font size 1", 0, "", "", ""},
    {20513, "miFontSize2", "Font Size 2", "Format > Font > Font Sizes", "font size 2", 0, "", "", ""},
    {20514, "miFontSize3", "Font Size 3", "Format > Font > Font Sizes", "font size 3", 0, "", "", ""},
    {20515, "miFontSize4", "Font Size 4", "Format > Font > Font Sizes", "font size 4", 0, "", "", ""},
    {20516, "miFontSize5", "Font Size 5", "Format > Font > Font Sizes", "font size 5", 0, "", "", ""},
    {20517, "miFontSize6", "Font Size 6", "Format > Font > Font Sizes", "font size 6", 0, "", "", ""},
    {20518, "miFontSize7", "Font Size 7", "Format > Font > Font Sizes", "font size 7", 0, "", "", ""},
    {20519, "miFontColor", "Font Color...", "Format > Font", "font colour", 0, "", "", ""},
    {20520, "miFontSizeIncrease", "Font Size +1", "Format > Font > Font Sizes", "font size +1", 0, "", "", ""},
    {20521, "miFontSizeDecrease", "Font Size -1", "Format > Font > Font Sizes", "font size -1", 0, "", "", ""},
    {20522, "miFontWizard", "Font Wizard", "Format > Font", "font dialog (code view) or font command (visual view)", 0, "", "", ""},
    {20523, "miSub", "Subscript", "Format", "subscript", 0, "", "", ""},
    {20524, "misuper", "Superscript", "Format", "superscript", 0, "", "", ""},
    {20525, "miStrong", "Strong", "Format", "strong", 0, "", "", ""},
    {20526, "miEmphasis", "Emphasis", "Format", "emphasis", 0, "", "", ""},
    {20527, "miPreformatted", "Preformatted", "Format", "preformatted", 0, "", "", ""},
    {20528, "miAlignJustify", "Justify", "Format", "justify", 0, "", "format-justify-fill", "align-justify"},
    {20601, "miPreferences", "&Preferences...", "Tools", "Preferences dialog", 0, "", "preferences-system", "preferences"},
    {20602, "miTestFavorite", "&Test with Favorite Browser", "Tools", "show the page in the favourite browser (no refresh afterwards)", 0, "", "", ""},
    {20603, "miTestDefault", "Test with &Default Browser", "Tools", "show the page in the default browser (no refresh afterwards)", 0, "", "", ""},
    {20604, "miApplications", "&Applications", "Tools", "sub-menu", F::SubMenu | F::RunTimeFilled, "", "applications-other", "applications"},
    {20605, "", "", "run-time: Applications list items (20605-20609)", "run application 1..5 of the Applications list (codes 20605-20609)", F::RunTimeCode, "", "", ""},
    {20606, "", "", "run-time: Applications list items", "run application 2 of the Applications list", F::RunTimeCode, "", "", ""},
    {20607, "", "", "run-time: Applications list items", "run application 3 of the Applications list", F::RunTimeCode, "", "", ""},
    {20608, "", "", "run-time: Applications list items", "run application 4 of the Applications list", F::RunTimeCode, "", "", ""},
    {20609, "", "", "run-time: Applications list items", "run application 5 of the Applications list", F::RunTimeCode, "", "", ""},
    {20610, "miToolbars", "Tool&bars and Menus", "Tools", "sub-menu", F::SubMenu | F::RunTimeFilled, "", "", ""},
    {20611, "miToolbarCustomize", "&Customize...", "Tools > Toolbars and Menus", "bar customisation dialog", 0, "", "", ""},
    {20612, "miToolbarSave", "&Save Current Configuration As...", "Tools > Toolbars and Menus", "save the bar layout under a name", 0, "", "", ""},
    {20613, "miToolbarDefault", "&Default", "Tools > Toolbars and Menus", "reset all bars to their design-time items", 0, "", "", ""},
    {20614, "", "", "run-time: bar layout items", "load the bar layout named by the item caption", F::RunTimeCode, "", "", ""},
    {20615, "miMallowButton", "Mallow button", "none", "", F::Inert | F::NoPlace | F::NoClickHandler, "", "", ""},
    {20616, "miImageWorkbench", "&Image Workbench", "hidden", "", F::Inert | F::Hidden, "", "", ""},
    {20617, "miSearchUndoc", "&Search for Undocumented Characters...", "Tools", "special character check", 0, "", "", ""},
    {20618, "miFrameDesigner", "&Frame Designer...", "Insert", "frameset designer, insert its markup", 0, "", "", ""},
    {20619, "miMoreGraphics", "More Graphics...", "Tools > Other Software and Services", "open the maker's graphics page", 0, "", "", ""},
    {20620, "", "", "no item", "run the image-map tool", F::NoItem, "", "", ""},
    {20622, "miFTPUpload", "&FTP Upload and Download...", "hidden", "", F::Inert | F::Hidden, "", "", ""},
    {20623, "miSpellCheck", "&Check Spelling...", "Tools", "spell check", 0, "", "", ""},
    {20624, "miAutoSpellCheck", "A&uto Spell Check", "Tools", "live spell checking on or off (item down state)", F::Checkable, "", "", ""},
    {20625, "miGetMoreSoftware", "Get more website software...", "Help", "open the maker's software page", 0, "", "", ""},
    {20625, "miMoreWebsiteSoftware", "Get more website software...", "Tools > Other Software and Services", "open the maker's software page", 0, "", "", ""},
    {20626, "miThesaurus", "Th&esaurus...", "Tools", "thesaurus", 0, "", "", ""},
    {20627, "miCodeCleaner", "&Code Cleaner...", "Tools", "Code Cleaner", 0, "", "", ""},
    {20628, "mi20628", "Companion Program", "hidden", "", F::Hidden | F::Inert, "", "", ""},
    {20629, "mi20629", "Companion Program 1", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20630, "mi20630", "Companion Program 2", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20631, "mi20631", "Companion Program 3", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20632, "mi20632", "Companion Program 4", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20633, "mi20633", "Companion Program 5", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20634, "mi20634", "Companion Program 6", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20635, "mi20635", "Companion Program 7", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20636, "mi20636", "Companion Program 8", "hidden", "run the companion program configured under this code", F::Hidden, "", "", ""},
    {20637, "mi20637", "Companion Program 9", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20638, "mi20638", "Companion Program 10", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20639, "mi20639", "Companion Program 11", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20640, "mi20640", "Companion Program 12", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20641, "mi20641", "Companion Program 13", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20642, "mi20642", "Companion Program 14", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20643, "mi20643", "Companion Program 15", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20644, "mi20644", "Companion Program 16", "hidden", "run the companion program configured under this code", F::Hidden, "", "", ""},
    {20645, "mi20645", "Applet Tool 1", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20646, "mi20646", "Applet Tool 2", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20647, "mi20647", "Applet Tool 3", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20648, "mi20648", "Applet Tool 4", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20649, "mi20649", "Applet Tool 5", "Tools > Website Software", "run the companion program configured under this code", 0, "", "", ""},
    {20650, "mi20650", "Applet Tool 6", "none", "run the companion program configured under this code", F::NoPlace, "", "", ""},
    {20651, "miBrowser1", "Test with Additional Browser 1", "Tools", "show the page in additional browser 1", 0, "Ctrl+Alt+1", "", ""},
    {20652, "miBrowser2", "Test with Additional Browser 2", "Tools", "show the page in additional browser 2", 0, "Ctrl+Alt+2", "", ""},
    {20653, "miBrowser3", "Test with Additional Browser 3", "Tools", "show the page in additional browser 3", 0, "Ctrl+Alt+3", "", ""},
    {20654, "miBrowser4", "Test with Additional Browser 4", "Tools", "show the page in additional browser 4", 0, "Ctrl+Alt+4", "", ""},
    {20670, "miSyntaxOptions", "Highlighter Settings...", "none", "", F::Inert | F::NoPlace, "", "", ""},
    {20695, "miWebsiteSoftware", "&Website Software", "Tools", "sub-menu", F::SubMenu, "", "", "website-software"},
    {20696, "", "", "no item", "open a partner statistics service page", F::NoItem, "", "", ""},
    {20697, "miCoolTools", "Fresh Ingredients for your Website", "Tools > Other Software and Services", "open a partner page", 0, "", "", ""},
    {20698, "mi20698", "Submit Your Website to over 3000 Search Engines", "Tools > Other Software and Services", "open a partner search-engine submission page", 0, "", "", ""},
    {20699, "miDocDisplayProperties", "Document Display Properties", "Tools", "Preferences dialog on the highlighting page", 0, "", "", ""},
    {20701, "miHelpContents", "&HTML Help...", "none", "open an HTML 4.0 reference site", F::NoPlace, "", "", ""},
    {20704, "miHelpMoreHTML", "HTML Editor Help Online...", "Help", "open the maker's online help page", 0, "", "", ""},
    {20705, "", "", "no item", "open a script archive site", F::NoItem, "", "", ""},
    {20706, "", "", "no item", "open a developer site", F::NoItem, "", "", ""},
    {20710, "miContactUs", "&Contact Us...", "none", "contact dialog", F::NoPlace, "", "", ""},
    {20708, "mi20708", "Companion Program Page", "none", "open the maker's page of a companion program", F::NoPlace | F::NoClickHandler, "", "", ""},
    {20709, "mi20709", "Companion Program Page", "none", "open the maker's page of a companion program", F::NoPlace | F::NoClickHandler, "", "", ""},
    {20711, "miHosting", "Need a Place to Host Your Web Site? (Internet)", "Help", "open a partner web-hosting offer page", 0, "", "", ""},
    {20711, "mi20711", "Need a Place to Host Your Web Site? (Internet)", "Tools > Other Software and Services", "open a partner web-hosting offer page", 0, "", "", ""},
    {20712, "miAbout", "About this Software...", "Help", "About box", 0, "", "", ""},
    {20714, "", "", "no item", "open the local HTML guide \"wdghtml\\index.html\"", F::NoItem, "", "", ""},
    {20715, "miUpdates", "Check for Updates (Internet)", "Help", "open the maker's download page", 0, "", "", ""},
    {20716, "", "", "no item", "open the local page \"html_faq.html\" in the \"help\\\" folder", F::NoItem, "", "", ""},
    {20717, "miHelpLive", "Live Help (Internet)", "Help", "open the maker's online help page with a sound", 0, "", "help-contents", "help-live"},
    {20718, "miAffiliates", "Join our Affiliate Program!", "Help", "open the maker's affiliate page", 0, "", "", ""},
    {20719, "mi20719", "Partner Services...", "Tools > Other Software and Services", "open a partner page", 0, "", "", ""},
    {20720, "miHelpGuide", "Quick Guide to HTML...", "Help", "open the compiled help file", 0, "", "", ""},
    {20721, "miMoreAboutHTML", "More About HTML...", "Help", "open the maker's HTML tutorial page", 0, "", "", ""},
    {20722, "miTipOfTheDay", "Tip of the Day...", "Help", "tip of the day (forced)", 0, "", "", ""},
    {20723, "miHelpDownload", "Download Help File...", "Help", "open the maker's help download page", 0, "", "", ""},
    {20801, "miInsertIntoDoc", "Insert Item Into Current Document", "side-panel item menu", "insert the selected side-panel item", 0, "", "", ""},
    {20802, "miOpenInNewWindow", "Open In New Window", "side-panel item menu", "open the selected side-panel item as a document", 0, "", "", ""},
    {20901, "miOpenInAss", "Open In Associated Application", "file browser menu", "open the selected file with its associated program", 0, "", "", ""},
    {20902, "miFileBrowserOpenInEditor", "Open In Editor", "file browser menu", "open the selected file as a document", 0, "", "", ""},
    {20903, "miInsertAsLink", "Insert As Link Into Current Document", "file browser menu", "link to the selected file", 0, "", "", ""},
    {20904, "miFileBrowserInsertImage", "Insert Image Into Current Document", "file browser menu", "img tag for the selected file", 0, "", "", ""},
    {20905, "", "", "run-time: server profile sub-menus", "", F::RunTimeCode | F::Inert, "", "", ""},
    {20906, "", "", "run-time: server folder items", "upload to the server and folder in the item description", F::RunTimeCode, "", "", ""},
    {20907, "miSnippetNew", "New Snippet", "side-panel item menu", "new blank document in snippet mode", 0, "", "", ""},
    {20908, "miSnippetDelete", "Delete Snippet", "side-panel item menu", "delete the selected snippet", 0, "", "", ""},
    {20909, "", "", "no item", "image editor on the selected file, then insert it", F::NoItem, "", "", ""},
    {20910, "miConvertImageFormat", "Convert Image Format...", "file browser menu", "image editor on the selected file (save as)", 0, "", "", ""},
    {20911, "miFileBrowserInsertSound", "Insert Sound Into Current Document", "file browser menu", "sound markup for the selected file", 0, "", "", ""},
    {20912, "mi20912", "Form Program...", "Insert > Form Items", "open the maker's page of a companion form program", 0, "", "", ""},
    {20913, "miFileViewPopup", "Views", "View", "sub-menu", F::SubMenu, "", "", ""},
    {20914, "miFileViewIcons", "Icons", "View > Views", "file list view style: icons", F::Checkable, "Ctrl+Shift+F4", "", ""},
    {20915, "miFileViewList", "List", "View > Views", "file list view style: list", F::Checkable, "Ctrl+Shift+F5", "", ""},
    {20916, "miFileViewReport", "Details", "View > Views", "file list view style: details", F::Checkable, "Ctrl+Shift+F7", "", ""},
    {20917, "miFileViewSmallIcons", "Small Icons", "View > Views", "file list view style: small icons", F::Checkable, "Ctrl+Shift+F8", "", ""},
    {20918, "miFileViewThumbnails", "Thumbnails", "View > Views", "file list view style: thumbnails", F::Checkable, "Ctrl+Shift+F9", "", ""},
    {21001, "miDocumentWeight", "Document &Weight...", "Document", "document weight report", 0, "", "", ""},
    {21002, "miDocumentDepend", "Document &Dependencies...", "Document", "document dependencies report", 0, "", "", ""},
    {21003, "miDocumentProperties", "Document &Properties...", "Document", "document properties dialog", 0, "", "", ""},
    {21007, "miBookmarkSet", "&Set Bookmark", "Document", "sub-menu of ten Set Bookmark items; each (same code) toggles the bookmark named by its caption", F::SubMenu | F::RunTimeFilled, "", "", "bookmark-set"},
    {21008, "miBookmarkGoto", "&Go To Bookmark", "Document", "sub-menu of the set bookmarks; each item (same code) goes to the bookmark named by its caption", F::SubMenu | F::RunTimeFilled, "", "", "bookmark-goto"},
    {21009, "miBookmarksClear", "&Clear All Bookmarks", "Document", "clear all bookmarks", 0, "", "", ""},
    {21010, "", "", "run-time: highlighter type items", "set the highlighter type in the item description", F::RunTimeCode, "", "", ""},
    {21011, "miConvertToXHTML", "Convert to XHTML and Lowercase", "Document", "convert to XHTML and lower case", 0, "", "", ""},
    {21012, "miValidateW3c", "Validate HTML...", "Document", "W3C validation", 0, "", "", ""},
    {22001, "miTableColInsert", "Insert Column", "Designer bar > Visual Table Items", "insert a table column", 0, "", "", ""},
    {22002, "miTableRowInsert", "Insert Row", "Designer bar > Visual Table Items", "insert a table row", 0, "", "", ""},
    {22003, "miTableColDelete", "Delete Column", "Designer bar > Visual Table Items", "delete table columns", 0, "", "", ""},
    {22004, "miTableRowDelete", "Delete Row", "Designer bar > Visual Table Items", "delete table rows", 0, "", "", ""},
    {22005, "miTableMergeCells", "Merge Cells", "Designer bar > Visual Table Items", "merge cells", 0, "", "", ""},
    {22006, "miTableSplitCell", "Split Cell", "Designer bar > Visual Table Items", "split a cell", 0, "", "", ""},
    {22007, "miToggleBorders", "Toggle Invisible Grid Lines", "Designer bar > Visual Table Items", "toggle the display of zero borders", 0, "", "", ""},
    {22008, "miToggleDetails", "Toggle Details", "none", "details display from the item down state", F::NoPlace | F::Checkable, "", "", ""},
    {22009, "miToggleBRs", "Toggle <BR>", "none", "line-break markers from the item down state", F::NoPlace | F::Checkable, "", "", ""},
    {22010, "miDragDrop2", "Toggle Drag and Drop", "none", "make the selection absolutely positioned or back", F::NoPlace, "", "", ""},
    {22010, "miToggleAbsPos", "Move && Unlock Object", "editor menu", "make the selection absolutely positioned or back", 0, "", "", "move-unlock"},
    {22011, "miMoveText", "Move Text", "editor menu", "wrap the selection in a positioned div", 0, "", "", ""},
    {22012, "miZindexDec", "Move Down One Layer", "none", "one layer down", F::NoPlace, "", "", ""},
    {22013, "miZindexInc", "Move Up One Layer", "none", "one layer up", F::NoPlace, "", "", ""},
    {22014, "miInsertTextDiv", "Insert and Move Text", "Designer bar", "insert a positioned div with the selection or placeholder text", 0, "", "insert-text", "text-div"},
    {23001, "miPreviewBack", "Back", "Preview bar", "preview browser: back", 0, "", "go-previous", "back"},
    {23002, "miPreviewForward", "Forward", "Preview bar", "preview browser: forward", 0, "", "go-next", "forward"},
    {23003, "miPreviewStop", "Stop", "Preview bar", "preview browser: stop", 0, "", "process-stop", "stop"},
    {23004, "miPreviewRefresh", "Refresh", "Preview bar", "preview browser: refresh", 0, "", "view-refresh", "refresh"},
    {77777, "", "", "run-time: one sub-menu per saved open document", "", F::RunTimeCode | F::Inert, "", "", ""},
    {88888, "", "", "run-time: never-saved open document", "", F::RunTimeCode | F::Inert, "", "", ""},
    {99999, "", "", "run-time: (No Anchors)", "", F::RunTimeCode | F::Inert, "", "", ""},
    {1, "", "", "run-time: page sub-menus of the relative quick links", "", F::RunTimeCode | F::Inert, "", "", ""},

    // Menus, drop-downs and sub-menus that carry no code.
    {0, "mnuFile", "&File", "Main Menu", "sub-menu", F::SubMenu, "", "", ""},
    {0, "dxBarSubItem2", "&Edit", "Main Menu", "sub-menu", F::SubMenu, "", "", ""},
    {0, "mnuView", "&View", "Main Menu", "sub-menu", F::SubMenu, "", "", ""},
    {0, "mnuDocument", "&Document", "Main Menu", "sub-menu", F::SubMenu, "", "", ""},
    {0, "mnuInsert", "&Insert", "Main Menu", "sub-menu", F::SubMenu, "", "", ""},
    {0, "mnuFormat", "F&ormat", "Main Menu", "sub-menu", F::SubMenu, "", "", ""},
    {0, "mnuTools", "&Tools", "Main Menu", "sub-menu", F::SubMenu, "", "", ""},
    {0, "mnuWindow", "&Window", "Main Menu", "sub-menu", F::SubMenu | F::RunTimeFilled, "", "", ""},
    {0, "dxBarSubItem4", "&Help", "Main Menu", "sub-menu", F::SubMenu, "", "", ""},
    {0, "miFileNewItems", "File New Items", "MainToolbar", "sub-menu", F::SubMenu, "", "document-new", "file-new"},
    {0, "miFileSaveItems", "File Save Items", "MainToolbar", "sub-menu", F::SubMenu, "", "document-save", "file-save"},
    {0, "dxBarSubItem1", "File Open Items", "MainToolbar", "sub-menu", F::SubMenu, "", "document-open", "file-open"},
    {0, "miUploadToServer", "&Upload File To Server", "File", "sub-menu", F::SubMenu | F::RunTimeFilled, "", "document-send", "upload"},
    {0, "miRecentFiles", "&Recent Files", "File", "sub-menu", F::SubMenu | F::RunTimeFilled, "", "", ""},
    {0, "miPrintDropDown", "Print and Print Preview", "none", "sub-menu", F::SubMenu | F::NoPlace, "", "", ""},
    {0, "miFindReplaceDropDown", "Find and Replace", "MainToolbar", "sub-menu", F::SubMenu, "", "edit-find-replace", "find-replace"},
    {0, "miSpellandThes", "Spelling and Thesaurus", "MainToolbar", "sub-menu", F::SubMenu, "", "tools-check-spelling", "spelling"},
    {0, "miDocumentItems", "Document", "MainToolbar", "sub-menu", F::SubMenu, "", "document-properties", "document"},
    {0, "miCurrentParser", "Set Highlighter File Type", "Document", "sub-menu", F::SubMenu | F::RunTimeFilled, "", "", ""},
    {0, "miQuickLinkRel", "Quick Link to Relative File", "Insert", "sub-menu", F::SubMenu | F::RunTimeFilled, "", "", ""},
    {0, "miDHTMLItems", "DHTML Items", "Insert", "sub-menu", F::SubMenu, "", "", "dhtml"},
    {0, "miFontSizes", "Font Sizes", "Format > Font", "sub-menu", F::SubMenu, "", "", ""},
    {0, "miFontEffects", "Font Effects", "Format > Font", "sub-menu", F::SubMenu, "", "", ""},
    {0, "miOtherSoftware", "Other Software and Services", "Tools", "sub-menu", F::SubMenu, "", "", ""},
    {0, "miLinksDrop", "Links", "Designer bar", "sub-menu", F::SubMenu, "", "insert-link", "link"},
    {0, "miVisualTableItems", "Visual Table Items", "Designer bar", "sub-menu", F::SubMenu, "", "", "table"},
    {0, "miTestInBrowsers", "Test and Upload", "Designer bar", "sub-menu", F::SubMenu, "", "", "browser"},
    {0, "miTableItems", "Table Items", "HTML bar", "sub-menu", F::SubMenu, "", "", "table"},
    {0, "miCodeViewDrop", "Code View Items", "HTML bar", "sub-menu", F::SubMenu, "", "", "code-view"},
    {0, "miTestInBrowsers2", "Test In Browser", "Preview bar", "sub-menu", F::SubMenu, "", "", "browser"},

    // Never shown; they lend their pictures to items made at run time.
    {0, "miServer", "Server", "hidden", "", F::Hidden | F::Template | F::Inert, "", "network-server", "server"},
    {0, "miServerItem", "Server Item", "hidden", "", F::Hidden | F::Template | F::Inert, "", "", "server-folder"},
    {0, "miFolder", "Folder Item", "hidden", "", F::Hidden | F::Template | F::Inert, "", "folder", "folder"},
};
// clang-format on

} // namespace

// The span covers the whole static array, so pointers into it stay valid for the life of the
// program. Rows are in declaration order, not sorted by code (20710 precedes 20708), and a few
// codes, such as 20625, 20711 and 22010, have two rows, one per place the item appears.
std::span<const CommandDef> commandTable()
{
    return kCommands;
}

const CommandDef *findCommand(const QString &name)
{
    // Rows without a name are never put in the map, so an empty name could only miss; answering at
    // once gives the same result without touching the map.
    if (name.isEmpty())
        return nullptr;
    // Built once on the first lookup and then shared; the language guarantees the initialiser runs
    // only once even when two threads arrive first together.
    static const QHash<QString, const CommandDef *> byName = [] {
        QHash<QString, const CommandDef *> map;
        // Keys are the Latin-1 object names. QHash::insert replaces an existing key, so if two
        // rows had the same name the later row would be the one found.
        for (const CommandDef &def : kCommands)
            if (def.name[0] != '\0')
                map.insert(QString::fromLatin1(def.name), &def);
        return map;
    }();
    // value gives null for a name the table does not hold.
    return byName.value(name);
}

const CommandDef *findCommandByCode(int code)
{
    // A linear scan where the first row with the code wins: for 20625 that is miGetMoreSoftware
    // rather than miMoreWebsiteSoftware, and code 0 finds mnuFile, the first code-less menu row.
    // Rows without a name count too, so 20118 finds its no-item row.
    for (const CommandDef &def : kCommands)
        if (def.code == code)
            return &def;
    // Null when no row has the code, as for 20114, which falls between used codes.
    return nullptr;
}

QList<const CommandDef *> findCommandsByCode(int code)
{
    QList<const CommandDef *> found;
    // Every row with the code, in table order: 22010 gives miDragDrop2 and then miToggleAbsPos,
    // 20711 gives miHosting and then mi20711. An unknown code gives an empty list.
    for (const CommandDef &def : kCommands)
        if (def.code == code)
            found.append(&def);
    return found;
}

namespace
{

// clang-format off
QList<BarLayout> makeBars()
{
    // Each layout lists object names from the command table in display order, and entries are
    // compared against BarSeparator when bars are filled. The menu bar names the nine top-level
    // menus; each toolbar mixes plain commands with sub-menu rows, which become drop-down buttons.
    // The caption becomes the menu bar's window title or the toolbar's title.
    return {
        {"Main Menu", "Main Menu", BarKind::MenuBar,
         {"mnuFile", "dxBarSubItem2", "mnuView", "mnuDocument", "mnuInsert", "mnuFormat", "mnuTools", "mnuWindow",
          "dxBarSubItem4"}},
        {"MainToolbar", "MainToolbar", BarKind::ToolBar,
         {"miFileNewItems", "miFileSaveItems", "dxBarSubItem1", "miUploadToServer", "miUndo", "miRedo", "miCut",
          "miCopy", "miPaste", "miPrint", "miFindReplaceDropDown", "miSpellandThes", "miDocumentItems",
          "miPreferences", "miApplications", "miWebsiteSoftware", "miHelpLive"}},
        {"Designer", "Designer", BarKind::ToolBar,
         {"miInsertTextDiv", "miToggleAbsPos", "miInsertImage", "miLinksDrop", "miFontItems", "miParagraph", "miBreak",
          "miBold", "miItalic", "miAlignLeft", "miAlignCenter", "miAlignRight", "miAlignJustify", "miRule", "miList",
          "miVisualTableItems", "miTestInBrowsers", "miClose", "miColor"}},
        {"HTML", "HTML", BarKind::ToolBar,
         {"miInsertImage", "miLinksDrop", "miFontItems", "miParagraph", "miBreak", "miBold", "miItalic", "miAlignLeft",
          "miAlignCenter", "miAlignRight", "miAlignJustify", "miRule", "miTableItems", "miFormItems", "miList",
          "miFlashAnimations", "miStyleSheetItems", "miDHTMLItems", "miColor", "miCodeViewDrop", "miTestInBrowsers",
          "miClose"}},
        {"Preview", "Preview", BarKind::ToolBar,
         {"miPreviewBack", "miPreviewForward", "miPreviewStop", "miPreviewRefresh", "miTestInBrowsers2"}},
    };
}

QList<BarLayout> makeSubMenus()
{
    // Sub-menu layouts carry no caption or meaningful kind: build matches each one to its QMenu by
    // name only, and the menu's title comes from its command row.
    const auto sub = [](const char *name, QStringList items) {
        return BarLayout{QString::fromLatin1(name), QString(), BarKind::SubMenu, std::move(items)};
    };
    QStringList website;
    // Companion program codes 20629 to 20643 become the names mi20629 to mi20643, leaving out
    // 20636, which the table marks hidden. With mi20912, a separator and mi20645 to mi20649 after
    // them the list holds 21 entries; 20644 and 20650 lie outside both loops.
    for (int code = 20629; code <= 20643; ++code)
        if (code != 20636)
            website << QStringLiteral("mi%1").arg(code);
    // mi20912 sits after the companion programs and also at the top of the Form Items sub-menu;
    // the separator then divides it from the applet tools.
    website << "mi20912" << "-";
    for (int code = 20645; code <= 20649; ++code)
        website << QStringLiteral("mi%1").arg(code);

    // Each sub-menu layout is keyed by the object name of its sub-menu row, which is how build
    // finds the QMenu to fill. A sub-menu can list another sub-menu by name (miFontItems lists
    // miFontSizes) because build creates every sub-menu's QMenu before filling any.
    return {
        sub("mnuFile", {"miQuickStart", "miNewBlank", "miNewFromTemplate", "-", "miCreateSiteMap", "-", "miOpen",
                        "miOpenFromWeb", "-", "miClose", "miCloseAll", "-", "miSave", "miSaveAs", "miSaveAsTemplate",
                        "miSaveAll", "-", "miUploadToServer", "-", "miSaveAsSnippet", "-", "miPrint", "miPrintPreview",
                        "miPrinterSetup", "-", "miRecentFiles", "-", "miExit"}),
        sub("dxBarSubItem2", {"miUndo", "miRedo", "-", "miCut", "miCopy", "miPaste", "miPasteTable", "miDelete",
                              "miSelectAll", "-", "miStripHTML", "-", "miUppercase", "miLowercase", "miPropercase",
                              "-", "miFind", "miReplace", "miFindNext"}),
        sub("mnuView", {"miFilesTab", "miFileViewPopup", "-", "miPHPTagsTab", "miXHTMLTagsTab", "-", "miJavaTab",
                        "miDHTMLTab", "miSnippets", "miProjectsTab", "miSpecialChars", "-", "miToggleQuickView",
                        "miToggleGutter", "miToggleWordWrap", "miToggleLineNumbers", "-", "miExtendedFindResults"}),
        sub("mnuDocument", {"miDocumentWeight", "miDocumentDepend", "miDocumentProperties", "-", "miCurrentParser",
                            "-", "miBookmarkSet", "miBookmarkGoto", "miBookmarksClear", "-", "miConvertToXHTML",
                            "miValidateW3c"}),
        sub("mnuInsert", {"miLink", "miTarget", "miEmailLink", "miQuickLinkOpen", "miQuickLinkRel", "-",
                          "miInsertImage", "miSound", "miList", "miComment", "miRule", "miColor", "miPageTrans", "-",
                          "miFlashAnimations", "-", "miFrameDesigner", "-", "miTableWizard", "miQuickTable", "-",
                          "miFormItems", "miStyleSheetItems", "-", "miDHTMLItems", "-", "miInsertDateTime", "-",
                          "miHead", "miTitle", "miMetaDesc", "miMetaKey"}),
        sub("mnuFormat", {"miFontItems", "-", "miBold", "miItalic", "miUnderLine", "miStrikethru", "miStrong",
                          "miEmphasis", "-", "miAlignLeft", "miAlignCenter", "miAlignRight", "miAlignJustify", "-",
                          "miIndent", "miOutdent", "-", "miParagraph", "miBreak", "-", "miSub", "misuper",
                          "miPreformatted"}),
        sub("mnuTools", {"miTestFavorite", "miTestDefault", "miBrowser1", "miBrowser2", "miBrowser3", "miBrowser4",
                         "-", "miApplications", "miWebsiteSoftware", "miOtherSoftware", "-", "miCodeCleaner", "-",
                         "miSearchUndoc", "-", "miSpellCheck", "miAutoSpellCheck", "miThesaurus", "-", "miToolbars",
                         "-", "miDocDisplayProperties", "miPreferences"}),
        sub("mnuWindow", {}),
        sub("dxBarSubItem4", {"miHelpMoreHTML", "miHelpGuide", "miMoreAboutHTML", "miHelpDownload", "-", "miHelpLive",
                              "-", "miGetMoreSoftware", "-", "miAffiliates", "miHosting", "miUpdates", "-",
                              "miTipOfTheDay", "-", "miAbout"}),
        sub("miFontItems", {"miFontWizard", "miFontSizes", "miFontColor", "miFontEffects", "-", "miHeaderSizes"}),
        sub("miFontSizes", {"miFontSize1", "miFontSize2", "miFontSize3", "miFontSize4", "miFontSize5", "miFontSize6",
                            "miFontSize7", "-", "miFontSizeIncrease", "miFontSizeDecrease"}),
        sub("miHeaderSizes", {"miH1", "miH2", "miH3", "miH4", "miH5", "miH6"}),
        sub("miFontEffects", {"miBold", "miItalic", "miUnderLine", "miStrikethru", "miStrong", "miEmphasis", "miSub",
                              "misuper", "miPreformatted"}),
        sub("miFlashAnimations", {"miFlashTextWizard", "miFlashTag", "miGifToFlash"}),
        sub("miTableItems", {"miTableWizard", "miQuickTable"}),
        sub("miStyleSheetItems", {"miStyleWizard", "miStyleAttribWizard"}),
        sub("miDHTMLItems", {"miDHTMLMenu", "miDHTMLWindow", "miPageTrans"}),
        sub("miFormItems", {"mi20912", "-", "miFormDesigner", "-", "miFormCombo", "miListbox", "miRadioButtonGroup",
                            "-", "miCheckbox", "miRadioButton", "miFormImage", "-", "miTextBox", "miPassword",
                            "miHiddenText", "miFormFileBrowse", "miTextArea", "-", "miFormButton", "miFormSubmit",
                            "miFormReset"}),
        sub("miTestInBrowsers", {"miTestDefault", "miTestFavorite", "miBrowser1", "miBrowser2", "miBrowser3",
                                 "miBrowser4", "-", "miToggleQuickView", "-", "miUploadToServer"}),
        sub("miTestInBrowsers2", {"miTestDefault", "miTestFavorite", "miBrowser1", "miBrowser2", "miBrowser3",
                                  "miBrowser4"}),
        sub("miFileNewItems", {"miQuickStart", "miNewBlank", "miNewFromTemplate", "-", "miCreateSiteMap"}),
        sub("dxBarSubItem1", {"miOpen", "miOpenFromWeb", "-", "miRecentFiles"}),
        sub("miFileSaveItems", {"miSave", "miSaveAs", "miSaveAsTemplate", "miSaveAll", "-", "miSaveAsSnippet", "-",
                                "miUploadToServer"}),
        sub("miPrintDropDown", {"miPrint", "miPrintPreview"}),
        sub("miToolbars", {"miToolbarCustomize", "miToolbarSave", "-", "miToolbarDefault"}),
        sub("miFindReplaceDropDown", {"miFind", "miReplace", "-", "miExtendedFindResults"}),
        sub("miVisualTableItems", {"miTableWizard", "miQuickTable", "-", "miToggleBorders", "-", "miTableColInsert",
                                   "miTableRowInsert", "-", "miTableColDelete", "miTableRowDelete", "-",
                                   "miTableMergeCells", "miTableSplitCell"}),
        sub("miCodeViewDrop", {"miToggleWordWrap", "miToggleGutter", "miToggleLineNumbers", "-", "miToggleQuickView"}),
        sub("miLinksDrop", {"miLink", "miEmailLink", "miQuickLinkOpen", "miQuickLinkRel"}),
        sub("miDocumentItems", {"miDocumentWeight", "miDocumentDepend", "miDocumentProperties", "-",
                                "miConvertToXHTML", "miValidateW3c"}),
        sub("miSpellandThes", {"miSpellCheck", "miAutoSpellCheck", "-", "miThesaurus"}),
        sub("miFileViewPopup", {"miFileViewIcons", "miFileViewList", "miFileViewReport", "miFileViewSmallIcons",
                                "miFileViewThumbnails"}),
        sub("miWebsiteSoftware", website),
        sub("miOtherSoftware", {"miAffiliates", "miCoolTools", "mi20698", "miMoreGraphics", "mi20719",
                                "miMoreWebsiteSoftware", "mi20711"}),
        // Filled when they open; the static part is what stays.
        sub("miUploadToServer", {"miServerConfig"}),
        sub("miRecentFiles", {}),
        sub("miApplications", {}),
        sub("miCurrentParser", {}),
        sub("miBookmarkSet", {}),
        sub("miBookmarkGoto", {}),
        sub("miQuickLinkOpen", {}),
        sub("miQuickLinkRel", {}),
        sub("miInsertDateTime", {}),
    };
}

// Pop-up layouts name menus that have no command row; build creates a QMenu for each under the
// layout name, with no title, and fills it with the same actions the main menus use.
QList<BarLayout> makePopups()
{
    return {
        {"pumEditor", QString(), BarKind::PopupMenu,
         {"miCut", "miCopy", "miPaste", "miSelectAll", "miMoveText", "miToggleAbsPos", "-", "miFind", "miReplace", "-",
          "miUndo", "miRedo", "-", "miSave", "miSaveAs", "miSaveAsSnippet", "-", "miTestInBrowsers2",
          "miUploadToServer", "-", "miFontItems", "miLinksDrop", "miInsertImage", "miColor", "miInsertDateTime", "-",
          "miSpellandThes", "-", "miClose"}},
        {"pumFiles", QString(), BarKind::PopupMenu,
         {"miInsertAsLink", "miFileBrowserInsertImage", "miFileBrowserInsertSound", "-", "miFileBrowserOpenInEditor",
          "miConvertImageFormat", "-", "miOpenInAss", "-", "miUploadToServer", "-", "miFileViewPopup"}},
        {"pumGeneral", QString(), BarKind::PopupMenu,
         {"miSnippetNew", "miSnippetDelete", "-", "miInsertIntoDoc", "miOpenInNewWindow"}},
        {"pumFilesTab", QString(), BarKind::PopupMenu, {"miFTClose"}},
    };
}

} // namespace

// clang-format on

const QList<BarLayout> &barLayouts()
{
    // Built on first use and kept for the program's life, so findLayout can hand out pointers into
    // the list.
    static const QList<BarLayout> layouts = makeBars();
    return layouts;
}

const QList<BarLayout> &subMenuLayouts()
{
    // Same lazy construction as the bars; build and findLayout read these single copies.
    static const QList<BarLayout> layouts = makeSubMenus();
    return layouts;
}

const QList<BarLayout> &popupMenuLayouts()
{
    static const QList<BarLayout> layouts = makePopups();
    return layouts;
}

const BarLayout *findLayout(const QString &name)
{
    // Searches bars, then sub-menus, then pop-ups, and returns the first layout with the name; a
    // name found in none gives null. Calling it also builds any list not yet built.
    for (const QList<BarLayout> *list : {&barLayouts(), &subMenuLayouts(), &popupMenuLayouts()})
        for (const BarLayout &layout : *list)
            if (layout.name == name)
                return &layout;
    return nullptr;
}

QIcon commandIcon(const CommandDef &def)
{
    QIcon own;
    // The own icon comes from a resource path built from the row's file name: a file name "undo"
    // gives ":/icons/commands/undo.svg". A row with no file name leaves own as a null icon.
    if (def.iconFile[0] != '\0')
        own = QIcon(QStringLiteral(":/icons/commands/%1.svg").arg(QLatin1String(def.iconFile)));
    // QIcon::fromTheme returns the current theme's icon when it has one and the own icon
    // otherwise; a row with neither name gets a null icon.
    if (def.themeIcon[0] != '\0')
        return QIcon::fromTheme(QLatin1String(def.themeIcon), own);
    return own;
}

namespace
{
// Dynamic property names on QAction; the caption, description and hint are stored there because
// QAction has no fields of its own for them.
const char *const kCaptionProperty = "commandCaption";
const char *const kDescriptionProperty = "commandDescription";
const char *const kHintProperty = "commandHint";
} // namespace

int commandCode(const QAction *action)
{
    // A null action, or one whose data holds no number, gives 0, the same as CommandCode::None,
    // which lies outside every dispatch range; code-less menu actions read 0 from their data.
    return action ? action->data().toInt() : 0;
}

QString commandCaption(const QAction *action)
{
    // Each reader here gives an empty result for a null action.
    if (!action)
        return {};
    const QVariant caption = action->property(kCaptionProperty);
    // Falls back to the shown text when no caption was stored; for table actions that is the
    // caption with its & mnemonic markers, such as "&Open...".
    return caption.isValid() ? caption.toString() : action->text();
}

QString commandDescription(const QAction *action)
{
    // An unset property reads as an invalid QVariant, whose string is empty.
    return action ? action->property(kDescriptionProperty).toString() : QString();
}

QString commandHint(const QAction *action)
{
    return action ? action->property(kHintProperty).toString() : QString();
}

void setCommandCaption(QAction *action, const QString &caption, const QString &shownText)
{
    // The caption is kept apart from the shown text, so text escaped for the menu does not change
    // what commandCaption returns: an item for "R&D.html" can show "R&&D.html" and still report
    // its real name.
    action->setProperty(kCaptionProperty, caption);
    action->setText(shownText);
}

void setCommandDescription(QAction *action, const QString &description)
{
    // Unlike the readers, the setters require a non-null action.
    action->setProperty(kDescriptionProperty, description);
}

void setCommandHint(QAction *action, const QString &hint)
{
    action->setProperty(kHintProperty, hint);
}

QString escapeMenuText(const QString &text)
{
    QString escaped = text;
    // Qt reads a single & as a mnemonic marker and && as a literal ampersand, so "Tom & Jerry"
    // becomes "Tom && Jerry" and shows as written.
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    return escaped;
}

namespace
{

// Used only for rows that are not sub-menus; sub-menu rows get their menu's menuAction instead, so
// the checkable flag and shortcuts are applied only here.
QAction *makeAction(QMainWindow *window, const CommandDef &def)
{
    // The caption is read as UTF-8 and the object name as Latin-1; the window, as parent, owns the
    // action.
    auto *action = new QAction(QString::fromUtf8(def.caption), window);
    action->setObjectName(QString::fromLatin1(def.name));
    // The code goes into data(), where commandCode reads it back; rows such as miGetMoreSoftware
    // and miMoreWebsiteSoftware therefore get separate actions that carry one code.
    action->setData(def.code);
    action->setIcon(commandIcon(def));
    action->setCheckable(def.has(CommandFlag::Checkable));
    // An empty shortcut string leaves the action without keys, which also decides below whether a
    // hidden row stays visible.
    if (def.shortcut[0] != '\0') {
        // PortableText parses the table's key names, such as "Ctrl+Shift+S" or "F3", the same way
        // on every platform.
        QList<QKeySequence> keys{QKeySequence(QString::fromLatin1(def.shortcut), QKeySequence::PortableText)};
        // Ctrl+Enter means either Enter key.
        if (qstrcmp(def.shortcut, "Ctrl+Return") == 0)
            keys << QKeySequence(Qt::CTRL | Qt::Key_Enter);
        // The first sequence in the list is the primary shortcut, the one menus display.
        action->setShortcuts(keys);
    }
    // Qt turns off the shortcut of an invisible action. An item no menu or bar holds is
    // never shown anyway, so one with keys stays visible to keep them working (Ctrl+N).
    if (def.has(CommandFlag::Hidden | CommandFlag::Template) && action->shortcuts().isEmpty())
        action->setVisible(false);
    return action;
}

// A QAction can sit in any number of menus, so adding it here does not take it out of another menu
// or toolbar.
void fillMenu(QMenu *menu, const BarLayout &layout, const CommandBars &bars)
{
    // Items are looked up by name through bars.action, which finds sub-menu menuActions as well as
    // plain actions, so listing a sub-menu nests it.
    for (const QString &item : layout.items) {
        // A name with no action is reported and skipped, so a misspelt entry leaves the menu one
        // item short instead of failing the build.
        if (item == BarSeparator)
            menu->addSeparator();
        else if (QAction *action = bars.action(item))
            menu->addAction(action);
        else
            qWarning("command table: %s lists unknown item %s", qPrintable(layout.name), qPrintable(item));
    }
}

} // namespace

CommandBars CommandBars::build(QMainWindow *window)
{
    // Builds in dependency order: every sub-menu's QMenu, then plain actions, then sub-menu
    // contents, pop-ups, and finally the menu bar and toolbars that hold them. The returned value
    // only points at objects the window owns.
    CommandBars bars;

    // Sub-menu items first, so that their actions are their menus' menuActions.
    for (const CommandDef &def : kCommands) {
        // Each row without a name is flagged as a run-time code or as having no item, and gets no
        // Qt object here.
        if (def.name[0] == '\0' || !def.has(CommandFlag::SubMenu))
            continue;
        auto *menu = new QMenu(QString::fromUtf8(def.caption), window);
        menu->setObjectName(QString::fromLatin1(def.name));
        // The menu's own menuAction takes the row's name, code and icon, so the sub-menu is found,
        // dispatched and drawn like any other command; parent menus and toolbars add this action
        // to show the menu.
        QAction *action = menu->menuAction();
        action->setObjectName(QString::fromLatin1(def.name));
        action->setData(def.code);
        action->setIcon(commandIcon(def));
        // Hiding the menuAction hides the sub-menu in every menu and bar that lists it.
        if (def.has(CommandFlag::Hidden))
            action->setVisible(false);
        bars.menus.insert(menu->objectName(), menu);
        bars.actions.insert(action->objectName(), action);
    }
    for (const CommandDef &def : kCommands) {
        // Every named row that is not a sub-menu gets its action here, including rows no layout
        // lists (miContactUs, miHelpContents) and hidden template rows (miServer), so they can
        // still be found through bars.action.
        if (def.name[0] == '\0' || def.has(CommandFlag::SubMenu))
            continue;
        QAction *action = makeAction(window, def);
        bars.actions.insert(action->objectName(), action);
        // Shortcuts of items shown in no menu (Ctrl+N) still work from anywhere in the window.
        if (!action->shortcuts().isEmpty())
            window->addAction(action);
    }

    // Filled only after both passes, so every name a layout lists already has its action or menu;
    // a layout with no matching QMenu is skipped.
    for (const BarLayout &layout : subMenuLayouts())
        if (QMenu *menu = bars.menu(layout.name))
            fillMenu(menu, layout, bars);

    // Pop-ups have no command row, so their QMenus are made here, without a title, and registered
    // under the layout name.
    for (const BarLayout &layout : popupMenuLayouts()) {
        auto *menu = new QMenu(window);
        menu->setObjectName(layout.name);
        fillMenu(menu, layout, bars);
        bars.menus.insert(layout.name, menu);
    }

    // The menu bar takes only entries that name menus; any other entry is skipped without a
    // warning, unlike in fillMenu.
    for (const BarLayout &layout : barLayouts()) {
        if (layout.kind == BarKind::MenuBar) {
            auto *menuBar = new QMenuBar(window);
            menuBar->setObjectName(layout.name);
            menuBar->setWindowTitle(layout.caption);
            for (const QString &item : layout.items)
                if (QMenu *menu = bars.menu(item))
                    menuBar->addMenu(menu);
            // setMenuBar hands ownership of the bar to the window.
            window->setMenuBar(menuBar);
            bars.menuBar = menuBar;
            // A MenuBar layout never also becomes a toolbar.
            continue;
        }
        // The toolbar's title comes from the layout caption and is the name shown in the window's
        // toolbar context menu.
        auto *toolBar = new QToolBar(layout.caption, window);
        toolBar->setObjectName(layout.name);
        for (const QString &item : layout.items) {
            if (item == BarSeparator) {
                toolBar->addSeparator();
                continue;
            }
            // Names without an action are dropped quietly here too. Because actions are shared,
            // one QAction such as miBold sits in the Format menu, the Font Effects sub-menu and
            // two toolbars at once, and checking or disabling it changes every place.
            QAction *action = bars.action(item);
            if (!action)
                continue;
            toolBar->addAction(action);
            // A drop-down button opens its list at once, like a menu.
            if (action->menu())
                if (auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action)))
                    button->setPopupMode(QToolButton::InstantPopup);
        }
        // Toolbars go into the top area in layout order: MainToolbar, Designer, HTML, Preview.
        window->addToolBar(Qt::TopToolBarArea, toolBar);
        // Kept in layout order for toolBar, which searches this list.
        bars.toolBars.append(toolBar);
    }
    // Returned by value; the pointers it holds stay valid as long as the window and its children
    // exist.
    return bars;
}

// A linear search by object name, which build set from the layout name; null for an unknown name
// or for "Main Menu", which is a menu bar, not a toolbar.
QToolBar *CommandBars::toolBar(const QString &name) const
{
    for (QToolBar *bar : toolBars)
        if (bar->objectName() == name)
            return bar;
    return nullptr;
}

// Collects the action of each row carrying the code, in table order: 22010 gives miDragDrop2 and
// miToggleAbsPos. Rows without a name were given no action by build and add nothing.
QList<QAction *> CommandBars::actionsForCode(int code) const
{
    QList<QAction *> found;
    for (const CommandDef *def : findCommandsByCode(code))
        if (QAction *action = this->action(QString::fromLatin1(def->name)))
            found.append(action);
    return found;
}
