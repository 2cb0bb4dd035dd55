#pragma once
// Numeric command codes carried by menu, toolbar and pop-up items (QAction::data()).
// The dispatcher selects the owning group by the range a code falls in.

namespace CommandCode
{

// Dispatch ranges, inclusive.
inline constexpr int FileFirst = 20100, FileLast = 20127;
inline constexpr int EditFirst = 20201, EditLast = 20240;
inline constexpr int ViewFirst = 20301, ViewLast = 20315;
inline constexpr int InsertFirst = 20401, InsertLast = 20457;
inline constexpr int FormatFirst = 20501, FormatLast = 20528;
inline constexpr int ToolsFirst = 20601, ToolsLast = 20699;
inline constexpr int HelpFirst = 20701, HelpLast = 20723;
inline constexpr int ScriptItemFirst = 20801, ScriptItemLast = 20802;
inline constexpr int FileBrowserFirst = 20901, FileBrowserLast = 20918;
inline constexpr int DocumentFirst = 21001, DocumentLast = 21012;
inline constexpr int DesignFirst = 22001, DesignLast = 22099;
inline constexpr int PreviewFirst = 23001, PreviewLast = 23099;

// Codes that callers outside the table refer to by meaning.
inline constexpr int None = 0;
inline constexpr int WindowListItem = 20028; // handled by the main window's click handler itself
inline constexpr int New = 20100;
inline constexpr int Exit = 20101;
inline constexpr int Close = 20102;
inline constexpr int PrintPreview = 20109;
inline constexpr int RecentFileItem = 20110;
inline constexpr int NewBlank = 20113;
inline constexpr int CloseTab = 20125;
inline constexpr int DateTimeItem = 20238;
inline constexpr int UpOneFolderItem = 20440;
inline constexpr int QuickLinkItem = 20442;
inline constexpr int DhtmlWindowDesigner = 20457;
inline constexpr int TestFavoriteBrowser = 20602;
inline constexpr int TestDefaultBrowser = 20603;
inline constexpr int ApplicationItemFirst = 20605, ApplicationItemLast = 20609;
inline constexpr int BarLayoutItem = 20614;
inline constexpr int WebsiteAppFirst = 20629, WebsiteAppLast = 20650;
inline constexpr int ServerProfileItem = 20905;
inline constexpr int ServerFolderItem = 20906;
inline constexpr int SetBookmark = 21007;
inline constexpr int GotoBookmark = 21008;
inline constexpr int HighlighterItem = 21010;

// Run-time codes outside every range: they dispatch to nothing.
inline constexpr int OpenDocumentSubMenu = 77777;
inline constexpr int UnsavedDocumentItem = 88888;
inline constexpr int NoAnchorsItem = 99999;
inline constexpr int RelativePageSubMenu = 1;

} // namespace CommandCode
