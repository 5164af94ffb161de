// The virtual grid on Win32: a list view in report style with owner data
// (LVS_OWNERDATA). It holds no items, only their number, and asks for the
// text of each cell it draws (LVN_GETDISPINFO), which the grid answers from
// its source; a click on a column title arrives as LVN_COLUMNCLICK. Both
// reach the grid through its form (Win32Forms.cpp). The list view's header
// shows no line breaks: a title's line feed shows as a blank. Typing in the
// list searches it through LVN_ODFINDITEM, which finds nothing here, so no
// row out of view is ever asked for.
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
  std::wstring cell;  // the text last handed to the list view, which reads it from here
};

namespace {

constexpr DWORD kListStyle = WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
constexpr DWORD kListExStyle = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER;
constexpr int kCellMargin = 12;  // around a cell's text, at 96 per inch
constexpr int kSortMarkRoom = 24;  // beside a title's text, for the sort arrow and its margin

std::wstring OneLine(const std::string& title) {
  std::wstring line = Wide(title);
  std::replace(line.begin(), line.end(), L'\n', L' ');
  return line;
}

void SetTitle(HWND list, int column, const std::wstring& title, bool insert) {
  LVCOLUMNW item{};
  item.mask = LVCF_TEXT | LVCF_SUBITEM | (insert ? LVCF_WIDTH : 0);
  item.pszText = const_cast<wchar_t*>(title.c_str());
  item.iSubItem = column;
  item.cx = Scaled(80);
  SendMessageW(list, insert ? LVM_INSERTCOLUMNW : LVM_SETCOLUMNW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
}

int TextWidth(HWND list, const std::wstring& text) {
  return int(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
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

}  // namespace

// Each column as wide as its title with the sort arrow, and as its source's
// widest cell, or where the source names none its widest cell in view.
void TVirtualGrid::FitColumns() {
  HWND list = Hwnd(this);
  TGridSource* source = peer_->source;
  if (source == nullptr) return;
  const int rows = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  const int top = int(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  const int last = std::min(rows, top + int(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)) + 1);
  for (int column = 0; column < peer_->columns; ++column) {
    int width = TextWidth(list, OneLine(source->ColumnTitle(column))) + Scaled(kSortMarkRoom);
    const std::string widest = source->WidestCell(column);
    if (!widest.empty()) width = std::max(width, TextWidth(list, Wide(widest)));
    for (int row = top; widest.empty() && row < last; ++row)
      width = std::max(width, TextWidth(list, Wide(source->Cell(row, column))));
    width += Scaled(kCellMargin);
    SendMessageW(list, LVM_SETCOLUMNWIDTH, WPARAM(column), MAKELPARAM(width, 0));
    if (column == peer_->columns - 1) peer_->lastColumnWidth = width;
  }
  StretchLastColumn(list, *peer_);
}

int TVirtualGrid::ColumnWidth(int column) const {
  return Unscaled(int(SendMessageW(Hwnd(this), LVM_GETCOLUMNWIDTH, WPARAM(column), 0)));
}

void TVirtualGrid::BoundsChanged() { StretchLastColumn(Hwnd(this), *peer_); }

TVirtualGrid::TVirtualGrid(TComponent* Owner)
    : TWinControl(Owner, HandleOf(win32::NewControl(WC_LISTVIEWW, kListStyle, WS_EX_CLIENTEDGE))),
      peer_(std::make_unique<TGridPeer>()) {
  SendMessageW(Hwnd(this), LVM_SETEXTENDEDLISTVIEWSTYLE, kListExStyle, kListExStyle);
}

TVirtualGrid::~TVirtualGrid() = default;

void TVirtualGrid::SetSource(TGridSource* source) {
  peer_->source = source;
  Refresh();
}

// Columns are made anew only when their number changes, so their widths stay
// across a sort or a filter.
void TVirtualGrid::Refresh() {
  HWND list = Hwnd(this);
  TGridSource* source = peer_->source;
  const int columns = source != nullptr ? source->ColumnCount() : 0;
  if (columns != peer_->columns) {
    while (peer_->columns > 0) SendMessageW(list, LVM_DELETECOLUMN, WPARAM(--peer_->columns), 0);
    for (int column = 0; column < columns; ++column) SetTitle(list, column, OneLine(source->ColumnTitle(column)), true);
    peer_->columns = columns;
  } else {
    for (int column = 0; column < columns; ++column) SetTitle(list, column, OneLine(source->ColumnTitle(column)), false);
  }
  const auto rows = source != nullptr ? std::min<std::int64_t>(source->RowCount(), INT_MAX) : 0;
  SendMessageW(list, LVM_SETITEMCOUNT, WPARAM(rows), 0);
  LVITEMW unselected{};  // the rows are others now: nothing stays selected
  unselected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&unselected));
  if (rows > 0) SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
  InvalidateRect(list, nullptr, TRUE);
}

void TVirtualGrid::SetSortMark(int column, bool descending) {
  HWND header = reinterpret_cast<HWND>(SendMessageW(Hwnd(this), LVM_GETHEADER, 0, 0));
  for (int at = 0; at < peer_->columns; ++at) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(header, HDM_GETITEMW, WPARAM(at), reinterpret_cast<LPARAM>(&item));
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (at == column) item.fmt |= descending ? HDF_SORTDOWN : HDF_SORTUP;
    SendMessageW(header, HDM_SETITEMW, WPARAM(at), reinterpret_cast<LPARAM>(&item));
  }
}

void TVirtualGrid::SetColumnWidth(int column, int width) {
  SendMessageW(Hwnd(this), LVM_SETCOLUMNWIDTH, WPARAM(column), MAKELPARAM(Scaled(width), 0));
}

std::int64_t TVirtualGrid::TopRow() const {
  if (SendMessageW(Hwnd(this), LVM_GETITEMCOUNT, 0, 0) == 0) return -1;
  return std::int64_t(SendMessageW(Hwnd(this), LVM_GETTOPINDEX, 0, 0));
}

std::int64_t TVirtualGrid::SelectedRow() const {
  return std::int64_t(SendMessageW(Hwnd(this), LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
}

namespace win32 {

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
  }
  return 0;
}

}  // namespace win32
}  // namespace vcl
