// Creating an input grid over its placeholder, the grids' context menu and the picture hint
// "VOPROS".
#pragma once

#include <wx/window.h>

class Grid;
class GridView;

// Creates the grid view of `model` in place of the placeholder control `placeholderId` of the
// page from gGridLayout: the placeholder's rectangle widened by 10 pixels (5 on the left), the
// layout's columns, rows, widths and headers, the sheet's font and fitted row heights. Null when
// the page has no such placeholder.
GridView* CreateGrid(wxWindow* page, int placeholderId, Grid& model);

// The grid's right-button menu at `point` (the grid's client coordinates): "Удалить отмеченные
// строки" (702), "Очистить отмеченный блок" (703) and "Вставить строку" (704), or only the clear
// item when `clearOnly`. Returns the chosen command, 0 when none.
int ShowGridMenu(GridView* grid, const wxPoint& point, bool clearOnly);

// The rectangle a picture of `picture` size takes in a control of `room` size: the whole picture,
// made smaller where it does not fit (its proportions kept), and centred.
wxRect FittedPictureRect(const wxSize& picture, const wxSize& room);
// Paints picture `bitmapId` of the bitmap module whole into the control (its paint handler).
void PaintPictureFitted(wxWindow* control, int bitmapId);

// The picture hint: the icon on the page's button 101; the hint window showing picture
// `bitmapId` of the bitmap module (an open hint is kept as it is); closing it.
void SetVoprosButton(wxWindow* page);
wxWindow* ShowVopros(wxWindow* page, int bitmapId);
void CloseVopros();
// The hint window (null when none) and the picture it shows.
wxWindow* GetVoprosWnd();
int GetVoprosBitmap();
