// Heads of the specification and steel-bill tables and the dot of a bar in a section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dc.h"

#pragma pack(push, 1)
// One steel class column group of a steel-bill head.
struct BILLCLASS {
    std::int16_t free;         // not read by the head; the caller's own use
    std::int16_t classNumber;  // 1 "A-I" .. 7 "Bp-I"; any other number has no name
    char standard[25];         // the class's standard, drawn under its name
};
#pragma pack(pop)
static_assert(sizeof(BILLCLASS) == 29 && offsetof(BILLCLASS, standard) == 4);

// The name of steel class 1 .. 7 ("A-I" .. "Bp-I"); "" for any other number.
const char* BillClassName(int classNumber);

// The frame of a specification table, 185 mm wide, with the 15 mm head ("Поз.", "Обозначение",
// "Наименование", "Кол.", "Масса"/"ед.,кг", "Приме-"/"чание") unless `noHead`, and rowsDrawn
// rows of rowHeight mm under it. (x, y) is the left edge and the line below which a full table
// of rowsPlaced rows would end: the top is y - trunc((rowsPlaced x rowHeight + 15) x u).
void DrawSpecHead(Dc* dc, int x, int y, float rowHeight, int rowsPlaced, int rowsDrawn, int noHead);

// Width (mm) of the mark column of a steel bill, in the first tier and again in the second,
// whose row names the element once more.
inline constexpr int kBillMarkColumn = 40;

// The mark column of a second tier whose other columns take `restMm` mm: 40 mm, narrowed so that
// the tier stays within `area` on a narrow sheet, but never below 24 mm (room for "элемента").
int BillSecondMarkColumn(const RECT* area, int restMm);

// The head of a steel bill "ВЕДОМОСТЬ РАСХОДА СТАЛИ, кг" with its top-left corner at (x, y):
// the mark column, per steel class one column per diameter and a class total, the grand total
// (one tier only) and the frame of the first data row. tierClasses[0] classes stand in the first
// tier and, with `twoTiers`, tierClasses[1] more in a second tier 58 mm lower with a mark column
// of its own (centred in `area` on A4, right-aligned on A3). diameters[k] is the number of diameter
// columns of class k of both tiers in turn. The title's baseline is titleOffset device units above
// the top, drawn with the caller's alignment.
void DrawSteelBillHead(Dc* dc, const RECT* area, int x, int y, const std::int16_t tierClasses[2],
                       const std::int16_t diameters[], int twoTiers, int titleOffset,
                       const BILLCLASS* classes);

// One class's columns in a tier of a steel bill drawn in as many tiers as its width needs.
struct BillTierColumns {
    BILLCLASS head{};
    int diameters = 0;    // its diameter columns in this tier
    bool closes = false;  // its total ("Итого") follows them; else the class goes on below
};
// Width (mm) of the unlabelled columns a tier adds after its last diameter column (before that
// class's "Итого") so that its classes span at least 36 mm, room for "Изделия арматурные" and
// "Арматура класса" over them, as a second part with a single class of a single diameter has.
int SteelBillTierPadding(const std::vector<BillTierColumns>& runs);
// Width (mm) of such a tier: the mark column, the columns of its classes with their padding and,
// with `grand`, the grand total's.
int SteelBillTierWidth(const std::vector<BillTierColumns>& runs, bool grand);
// The head of one such tier with its top-left corner at (x, y), its own mark column ("Марка
// элемента") and "Арматура класса" heading, and the "Всего" column when `grand`; with `titled`
// the title stands titleOffset device units above it.
void DrawSteelBillTierHead(Dc* dc, int x, int y, const std::vector<BillTierColumns>& runs,
                           bool grand, bool titled, int titleOffset);

// The filled dot of a bar in a cross-section: a circle of 1.2 mm on paper.
void DrawBarDot(Dc* dc, int x, int y);
