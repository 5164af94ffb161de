// The virtual grid on Win32: a list view in report style with owner data
// (LVS_OWNERDATA). It holds no items, only their number, and asks for the
// text of each cell it draws (LVN_GETDISPINFO), which the grid answers from
// its source; a click on a column title arrives as LVN_COLUMNCLICK. Both
// reach the grid through its form (Win32Forms.cpp). Typing in the list
// searches it through LVN_ODFINDITEM, which finds nothing here, so no row out
// of view is ever asked for.
//
// The header draws its titles itself (custom draw), on as many lines as the
// longest title has, and is made that much taller (HDM_LAYOUT); a tooltip
// over it shows the columns' hints. Frozen columns are a second list view of
// those columns alone, laid over the left of the first one (whose columns
// scroll sideways under it) inside a box that cuts off its scroll bars; each
// list follows the other's scrolling up and down, and its selection.
#include "vcl/win32/Win32Handles.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

#include "Win32Internal.h"
#include "vcl/Grids.h"

namespace vcl {

struct TVirtualGrid::TGridPeer {
  TGridSource* source = nullptr;
  int columns = 0;
  int lastColumnWidth = 0;  // the last column's width before it is stretched, on this screen
  int titleLines = 1;       // of the longest title
  std::wstring cell;        // the text last handed to a list view, which reads it from here
  int frozen = 0;           // the columns frozen
  HWND box = nullptr;       // holds the frozen list, cutting off its scroll bars
  HWND frozenList = nullptr;
  bool following = false;   // while one list follows the other
};

namespace {

constexpr DWORD kListStyle = WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
constexpr DWORD kListExStyle = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER;
constexpr int kCellMargin = 12;    // around a cell's text, at 96 per inch
constexpr int kSortMarkRoom = 24;  // beside a title's text, for the sort arrow and its margin
constexpr int kTitleMargin = 6;    // left of a title's text
constexpr int kMostColumns = 64;   // the tools of the hints tooltip that are cleared
constexpr int kLeastListSize = 100;  // pixels, of the frozen list
constexpr UINT_PTR kListSubclass = 1, kHeaderSubclass = 2;
constexpr wchar_t kBoxClass[] = L"IcdConvertFrozenBox";
constexpr wchar_t kGridProperty[] = L"IcdConvertGrid";

HWND HeaderOf(HWND list) { return reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)); }

TVirtualGrid* GridOfBox(HWND box) { return static_cast<TVirtualGrid*>(GetPropW(box, kGridProperty)); }

int LineHeight(HWND window) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return metrics.tmHeight;
}

void SetTitle(HWND list, int column, const std::wstring& title, bool insert) {
  LVCOLUMNW item{};
  item.mask = LVCF_TEXT | LVCF_SUBITEM | (insert ? LVCF_WIDTH : 0);
  item.pszText = const_cast<wchar_t*>(title.c_str());
  item.iSubItem = column;
  item.cx = Scaled(80);
  SendMessageW(list, insert ? LVM_INSERTCOLUMNW : LVM_SETCOLUMNW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
}

// Gives the list the source's first `columns` columns and their titles,
// anew only when their number changes (so their widths stay across a sort or
// a filter), and the source's number of rows, none selected.
void ShowColumnsAndRows(HWND list, TGridSource* source, int& shown, int columns) {
  if (columns != shown) {
    while (shown > 0) SendMessageW(list, LVM_DELETECOLUMN, WPARAM(--shown), 0);
    for (int column = 0; column < columns; ++column) SetTitle(list, column, Wide(source->ColumnTitle(column)), true);
    shown = columns;
  } else {
    for (int column = 0; column < columns; ++column) SetTitle(list, column, Wide(source->ColumnTitle(column)), false);
  }
  const auto rows = source != nullptr ? std::min<std::int64_t>(source->RowCount(), INT_MAX) : 0;
  // The rows are others now: nothing stays selected. Emptying the list drops
  // its selection at once (unselecting every row would visit each).
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  SendMessageW(list, LVM_SETITEMCOUNT, WPARAM(rows), 0);
  if (rows > 0) SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
  InvalidateRect(list, nullptr, TRUE);
}

int TextWidth(HWND list, const std::wstring& text) {
  return int(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

// The width of a title's widest line.
int TitleWidth(HWND list, const std::string& title) {
  int width = 0;
  for (std::size_t start = 0; start <= title.size();) {
    const std::size_t end = std::min(title.find('\n', start), title.size());
    width = std::max(width, TextWidth(list, Wide(title.substr(start, end - start))));
    start = end + 1;
  }
  return width;
}

// The last column takes the room the others leave, but not less than its own width.
void StretchLastColumn(HWND list, const TVirtualGrid::TGridPeer& peer) {
  if (peer.columns == 0) return;
  RECT client;
  GetClientRect(list, &client);
  int others = 0;
  for (int column = 0; column + 1 < peer.columns; ++column)
    others += int(SendMessageW(list, LVM_GETCOLUMNWIDTH, WPARAM(column), 0));
  const int width = std::max(peer.lastColumnWidth, int(client.right - client.left) - others);
  SendMessageW(list, LVM_SETCOLUMNWIDTH, WPARAM(peer.columns - 1), MAKELPARAM(width, 0));
}

// One tool of the header's tooltip for each column that has a hint.
void ShowHints(HWND list, TGridSource* source, int columns) {
  HWND header = HeaderOf(list);
  auto tips = static_cast<HWND>(GetPropW(header, kHintsProperty));
  if (tips == nullptr) {
    tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
                           header, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetPropW(header, kHintsProperty, tips);
  }
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = header;
  for (int column = 0; column < kMostColumns; ++column) {
    tool.uId = UINT_PTR(column);
    SendMessageW(tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  for (int column = 0; source != nullptr && column < columns; ++column) {
    std::wstring hint = Wide(source->ColumnHint(column));
    if (hint.empty()) continue;
    tool.uFlags = TTF_SUBCLASS;
    tool.uId = UINT_PTR(column);
    tool.lpszText = hint.data();
    SendMessageW(header, HDM_GETITEMRECT, WPARAM(column), reinterpret_cast<LPARAM>(&tool.rect));
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// A header item as the list's titles are drawn: its face, its title on its
// lines, and the sort arrow at the right.
LRESULT DrawTitle(NMCUSTOMDRAW& draw) {
  if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  HWND header = draw.hdr.hwndFrom;
  wchar_t text[256] = L"";
  HDITEMW item{};
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(header, HDM_GETITEMW, WPARAM(draw.dwItemSpec), reinterpret_cast<LPARAM>(&item));
  RECT face = draw.rc;
  DrawFrameControl(draw.hdc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | ((draw.uItemState & CDIS_SELECTED) ? DFCS_PUSHED : 0));
  HGDIOBJ oldFont = SelectObject(draw.hdc, reinterpret_cast<HFONT>(SendMessageW(header, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(draw.hdc, &metrics);
  const int lines = 1 + int(std::count(text, text + wcslen(text), L'\n'));
  RECT area{face.left + Scaled(kTitleMargin), face.top + (face.bottom - face.top - lines * metrics.tmHeight) / 2,
            face.right - Scaled(kSortMarkRoom) / 2, face.bottom};
  SetBkMode(draw.hdc, TRANSPARENT);
  SetTextColor(draw.hdc, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(draw.hdc, text, -1, &area, DT_LEFT | DT_NOPREFIX | DT_NOCLIP);
  SelectObject(draw.hdc, oldFont);
  if ((item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) != 0) {
    const int size = Scaled(4), x = face.right - Scaled(kSortMarkRoom) / 2, y = (face.top + face.bottom) / 2;
    const bool up = (item.fmt & HDF_SORTUP) != 0;
    const POINT arrow[] = {{x - size, up ? y + size / 2 : y - size / 2},
                           {x + size, up ? y + size / 2 : y - size / 2},
                           {x, up ? y - size / 2 : y + size / 2}};
    HGDIOBJ oldBrush = SelectObject(draw.hdc, GetSysColorBrush(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = SelectObject(draw.hdc, GetStockObject(NULL_PEN));
    Polygon(draw.hdc, arrow, 3);
    SelectObject(draw.hdc, oldPen);
    SelectObject(draw.hdc, oldBrush);
  }
  return CDRF_SKIPDEFAULT;
}

// The header is as tall as the titles' lines.
LRESULT CALLBACK HeaderProc(HWND header, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  if (message != HDM_LAYOUT) return DefSubclassProc(header, message, wParam, lParam);
  const LRESULT result = DefSubclassProc(header, message, wParam, lParam);
  const int extra = (reinterpret_cast<TVirtualGrid*>(data)->Peer().titleLines - 1) * LineHeight(header);
  auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
  layout->pwpos->cy += extra;
  layout->prc->top += extra;
  return result;
}

// The list that `list` goes with: the frozen one for the grid's own, and back.
HWND OtherList(TVirtualGrid& grid, HWND list) {
  HWND own = Hwnd(&grid);
  return list == own ? grid.Peer().frozenList : own;
}

// The other list shows the same rows from the top as `list` does.
void FollowScrolling(TVirtualGrid& grid, HWND list) {
  TVirtualGrid::TGridPeer& peer = grid.Peer();
  HWND other = OtherList(grid, list);
  if (peer.following || other == nullptr || !IsWindow(other)) return;
  peer.following = true;  // what is sent here passes through the lists' own procedures
  const int top = int(SendMessageW(list, LVM_GETTOPINDEX, 0, 0)), otherTop = int(SendMessageW(other, LVM_GETTOPINDEX, 0, 0));
  RECT row{LVIR_BOUNDS, 0, 0, 0};
  if (top != otherTop && SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)))
    SendMessageW(other, LVM_SCROLL, 0, LPARAM((top - otherTop) * (row.bottom - row.top)));
  peer.following = false;
}

// The frozen columns as wide as the grid's own, over them; the box as tall
// as the grid's client area (above its horizontal scroll bar), the frozen
// list wider than the box by a scroll bar, which the box cuts off.
void PlaceFrozen(TVirtualGrid& grid) {
  TVirtualGrid::TGridPeer& peer = grid.Peer();
  if (peer.box == nullptr) return;
  HWND list = Hwnd(&grid);
  int width = 0;
  for (int column = 0; column < std::min(peer.frozen, peer.columns); ++column) {
    const int own = int(SendMessageW(list, LVM_GETCOLUMNWIDTH, WPARAM(column), 0));
    if (int(SendMessageW(peer.frozenList, LVM_GETCOLUMNWIDTH, WPARAM(column), 0)) != own)
      SendMessageW(peer.frozenList, LVM_SETCOLUMNWIDTH, WPARAM(column), MAKELPARAM(own, 0));
    width += own;
  }
  RECT client;
  GetClientRect(list, &client);
  POINT origin{0, 0};
  MapWindowPoints(list, GetParent(peer.box), &origin, 1);
  const bool shown = peer.frozen > 0 && width > 0 && (GetWindowLongW(list, GWL_STYLE) & WS_VISIBLE) != 0;
  SetWindowPos(peer.box, HWND_TOP, origin.x, origin.y, std::min<int>(width, client.right), client.bottom,
               SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  SetWindowPos(peer.frozenList, nullptr, 0, 0, std::max<int>(width + GetSystemMetrics(SM_CXVSCROLL) + Scaled(4), kLeastListSize),
               std::max<int>(client.bottom, kLeastListSize), SWP_NOZORDER | SWP_NOACTIVATE);
  FollowScrolling(grid, list);
}

// A column resized by the person: in the frozen list, the grid's own column
// follows; the hints follow the titles.
void ColumnResized(TVirtualGrid& grid, HWND list) {
  TVirtualGrid::TGridPeer& peer = grid.Peer();
  if (list == peer.frozenList)
    for (int column = 0; column < std::min(peer.frozen, peer.columns); ++column)
      SendMessageW(Hwnd(&grid), LVM_SETCOLUMNWIDTH, WPARAM(column),
                   MAKELPARAM(int(SendMessageW(list, LVM_GETCOLUMNWIDTH, WPARAM(column), 0)), 0));
  PlaceFrozen(grid);
  ShowHints(list, peer.source, int(SendMessageW(HeaderOf(list), HDM_GETITEMCOUNT, 0, 0)));
}

// Both lists: titles drawn on their lines, scrolling followed; the frozen
// list passes the focus on to the grid's own, the tab stop.
LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto& grid = *reinterpret_cast<TVirtualGrid*>(data);
  if (message == WM_NOTIFY) {
    auto& notice = *reinterpret_cast<NMHDR*>(lParam);
    if (notice.hwndFrom == HeaderOf(list) && notice.code == NM_CUSTOMDRAW)
      return DrawTitle(reinterpret_cast<NMCUSTOMDRAW&>(notice));
  }
  if (message == WM_SETFOCUS && list == grid.Peer().frozenList) {
    SetFocus(Hwnd(&grid));
    return 0;
  }
  const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
  if (message == WM_NCDESTROY) return result;
  if (message == WM_SIZE && list == Hwnd(&grid)) PlaceFrozen(grid);
  if (message == WM_NOTIFY) {
    const auto& notice = *reinterpret_cast<NMHDR*>(lParam);
    if (notice.hwndFrom == HeaderOf(list) && (notice.code == HDN_ITEMCHANGEDW || notice.code == HDN_ITEMCHANGEDA))
      ColumnResized(grid, list);
  }
  FollowScrolling(grid, list);
  return result;
}

// The frozen list's notifications, as the grid's own reach its form.
LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY)
    if (TVirtualGrid* grid = GridOfBox(box)) return win32::GridNotify(*grid, *reinterpret_cast<NMHDR*>(lParam));
  return DefWindowProcW(box, message, wParam, lParam);
}

void RegisterBoxClass() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = BoxProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kBoxClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
}

void FollowTitles(HWND list, TVirtualGrid* grid) {
  SetWindowSubclass(list, ListProc, kListSubclass, reinterpret_cast<DWORD_PTR>(grid));
  SetWindowSubclass(HeaderOf(list), HeaderProc, kHeaderSubclass, reinterpret_cast<DWORD_PTR>(grid));
}

void StopFollowing(HWND list) {
  RemoveWindowSubclass(HeaderOf(list), HeaderProc, kHeaderSubclass);
  RemoveWindowSubclass(list, ListProc, kListSubclass);
}

// The header takes the height of the titles' lines now.
void LayTitlesOut(HWND list) {
  SendMessageW(list, WM_SETFONT, WPARAM(SendMessageW(list, WM_GETFONT, 0, 0)), TRUE);
  SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

// Each column as wide as its title's widest line with the sort arrow, and as
// its source's widest cell, or where the source names none its widest cell
// in view.
void TVirtualGrid::FitColumns() {
  HWND list = Hwnd(this);
  TGridSource* source = peer_->source;
  if (source == nullptr) return;
  const int rows = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  const int top = int(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  const int last = std::min(rows, top + int(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)) + 1);
  for (int column = 0; column < peer_->columns; ++column) {
    int width = TitleWidth(list, source->ColumnTitle(column)) + Scaled(kSortMarkRoom);
    const std::string widest = source->WidestCell(column);
    if (!widest.empty()) width = std::max(width, TextWidth(list, Wide(widest)));
    for (int row = top; widest.empty() && row < last; ++row)
      width = std::max(width, TextWidth(list, Wide(source->Cell(row, column))));
    width += Scaled(kCellMargin);
    SendMessageW(list, LVM_SETCOLUMNWIDTH, WPARAM(column), MAKELPARAM(width, 0));
    if (column == peer_->columns - 1) peer_->lastColumnWidth = width;
  }
  StretchLastColumn(list, *peer_);
  PlaceFrozen(*this);
  ShowHints(list, source, peer_->columns);
  if (peer_->frozenList != nullptr) ShowHints(peer_->frozenList, source, std::min(peer_->frozen, peer_->columns));
}

int TVirtualGrid::ColumnWidth(int column) const {
  return Unscaled(int(SendMessageW(Hwnd(this), LVM_GETCOLUMNWIDTH, WPARAM(column), 0)));
}

void TVirtualGrid::BoundsChanged() {
  StretchLastColumn(Hwnd(this), *peer_);
  PlaceFrozen(*this);
}

TVirtualGrid::TVirtualGrid(TComponent* Owner)
    : TWinControl(Owner, HandleOf(win32::NewControl(WC_LISTVIEWW, kListStyle, WS_EX_CLIENTEDGE))),
      peer_(std::make_unique<TGridPeer>()) {
  SendMessageW(Hwnd(this), LVM_SETEXTENDEDLISTVIEWSTYLE, kListExStyle, kListExStyle);
  FollowTitles(Hwnd(this), this);
}

TVirtualGrid::~TVirtualGrid() {
  StopFollowing(Hwnd(this));
  for (HWND list : {Hwnd(this), peer_->frozenList}) {
    if (list == nullptr) continue;
    if (auto tips = static_cast<HWND>(RemovePropW(HeaderOf(list), kHintsProperty))) DestroyWindow(tips);
  }
  RemovePropW(Hwnd(this), kFrozenListProperty);
  if (peer_->box != nullptr) {
    StopFollowing(peer_->frozenList);
    RemovePropW(peer_->box, kGridProperty);
    DestroyWindow(peer_->box);
  }
}

void TVirtualGrid::SetSource(TGridSource* source) {
  peer_->source = source;
  Refresh();
}

void TVirtualGrid::Refresh() {
  HWND list = Hwnd(this);
  TGridSource* source = peer_->source;
  const int columns = source != nullptr ? source->ColumnCount() : 0;
  int lines = 1;
  for (int column = 0; column < columns; ++column) {
    const std::string title = source->ColumnTitle(column);
    lines = std::max(lines, 1 + int(std::count(title.begin(), title.end(), '\n')));
  }
  const bool relayout = lines != peer_->titleLines;
  peer_->titleLines = lines;
  ShowColumnsAndRows(list, source, peer_->columns, columns);
  if (relayout) LayTitlesOut(list);
  if (peer_->frozenList != nullptr) {
    int shown = int(SendMessageW(HeaderOf(peer_->frozenList), HDM_GETITEMCOUNT, 0, 0));
    ShowColumnsAndRows(peer_->frozenList, source, shown, std::min(peer_->frozen, columns));
    if (relayout) LayTitlesOut(peer_->frozenList);
  }
  ShowHints(list, source, columns);
  PlaceFrozen(*this);
}

// The frozen list is made once, beside the grid's own in its parent.
void TVirtualGrid::SetFrozenColumns(int count) {
  peer_->frozen = std::max(count, 0);
  HWND list = Hwnd(this);
  if (peer_->box == nullptr && peer_->frozen > 0) {
    RegisterBoxClass();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    peer_->box = CreateWindowExW(0, kBoxClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                 ::GetParent(list), nullptr, instance, nullptr);
    SetPropW(peer_->box, kGridProperty, this);
    // Never of no size: a list too small for its scroll bars would show and
    // hide them without end.
    RECT own;
    GetWindowRect(list, &own);
    peer_->frozenList = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | (kListStyle & ~WS_TABSTOP), 0, 0,
                                        std::max<int>(own.right - own.left, kLeastListSize),
                                        std::max<int>(own.bottom - own.top, kLeastListSize), peer_->box, nullptr,
                                        instance, nullptr);
    SendMessageW(peer_->frozenList, LVM_SETEXTENDEDLISTVIEWSTYLE, kListExStyle, kListExStyle);
    SendMessageW(peer_->frozenList, WM_SETFONT, WPARAM(SendMessageW(list, WM_GETFONT, 0, 0)), FALSE);
    FollowTitles(peer_->frozenList, this);
    SetPropW(list, kFrozenListProperty, peer_->frozenList);
  }
  if (peer_->frozenList == nullptr) return;
  int shown = int(SendMessageW(HeaderOf(peer_->frozenList), HDM_GETITEMCOUNT, 0, 0));
  const int columns = std::min(peer_->frozen, peer_->columns);
  if (shown != columns) ShowColumnsAndRows(peer_->frozenList, peer_->source, shown, columns);
  LayTitlesOut(peer_->frozenList);
  PlaceFrozen(*this);
}

void TVirtualGrid::SetSortMark(int column, bool descending) {
  for (HWND list : {Hwnd(this), peer_->frozenList}) {
    if (list == nullptr) continue;
    HWND header = HeaderOf(list);
    for (int at = 0; at < int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)); ++at) {
      HDITEMW item{};
      item.mask = HDI_FORMAT;
      SendMessageW(header, HDM_GETITEMW, WPARAM(at), reinterpret_cast<LPARAM>(&item));
      item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
      if (at == column) item.fmt |= descending ? HDF_SORTDOWN : HDF_SORTUP;
      SendMessageW(header, HDM_SETITEMW, WPARAM(at), reinterpret_cast<LPARAM>(&item));
    }
  }
}

void TVirtualGrid::SetColumnWidth(int column, int width) {
  SendMessageW(Hwnd(this), LVM_SETCOLUMNWIDTH, WPARAM(column), MAKELPARAM(Scaled(width), 0));
  PlaceFrozen(*this);
}

std::int64_t TVirtualGrid::TopRow() const {
  if (SendMessageW(Hwnd(this), LVM_GETITEMCOUNT, 0, 0) == 0) return -1;
  return std::int64_t(SendMessageW(Hwnd(this), LVM_GETTOPINDEX, 0, 0));
}

std::int64_t TVirtualGrid::SelectedRow() const {
  return std::int64_t(SendMessageW(Hwnd(this), LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
}

namespace win32 {

// A row selected in one list is selected in the other.
LRESULT GridNotify(TVirtualGrid& grid, NMHDR& header) {
  TVirtualGrid::TGridPeer& peer = grid.Peer();
  if (header.code == LVN_GETDISPINFOW) {
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(header).item;
    if ((item.mask & LVIF_TEXT) != 0 && peer.source != nullptr) {
      peer.cell = Wide(peer.source->Cell(item.iItem, item.iSubItem));
      item.pszText = peer.cell.data();
    }
  } else if (header.code == LVN_COLUMNCLICK) {
    grid.ColumnClick(reinterpret_cast<NMLISTVIEW&>(header).iSubItem);
  } else if (header.code == LVN_ODFINDITEMW || header.code == LVN_ODFINDITEMA) {
    return -1;  // no row is searched for what was typed
  } else if (header.code == LVN_DELETEALLITEMS) {
    return TRUE;  // no notice for each row
  } else if (header.code == LVN_ITEMCHANGED) {
    const NMLISTVIEW& change = reinterpret_cast<NMLISTVIEW&>(header);
    HWND other = OtherList(grid, header.hwndFrom);
    if (other != nullptr && !peer.following && change.iItem >= 0 && (change.uChanged & LVIF_STATE) != 0 &&
        ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) != 0) {
      LVITEMW state{};
      state.stateMask = LVIS_SELECTED;
      state.state = change.uNewState & LVIS_SELECTED;
      peer.following = true;
      SendMessageW(other, LVM_SETITEMSTATE, WPARAM(change.iItem), reinterpret_cast<LPARAM>(&state));
      peer.following = false;
    }
  }
  return 0;
}

}  // namespace win32
}  // namespace vcl
