// What every drawing of a cage or a mesh on a product sheet shares: the seven arguments of a
// product drawing, the sheet format, the bar pen, the thin pen and font of callouts, the step
// callout text, the labels of the picture placed clear of what the sheet holds (callouts, the
// weld note, the mark above an A3 picture), and the product's specification rows with the table
// of an A4 sheet.
#pragma once

#include <string>
#include <vector>

#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "platform/dc.h"
#include "records/product_records.h"

// The arguments of a product drawing less its record: the device (null: DXF), the box of the
// specification table (left edge the table's, bottom its bottom line), the box the product is
// drawn in, the height in mm of the first row's baseline above the table's bottom, the sheet's
// running row count and the row unit in mm.
struct ProductBoxes {
    Dc* dc = nullptr;
    RECT specBox{};
    RECT box{};
    int firstRowOffset = 0;
    int* rowCount = nullptr;
    float rowUnit = 8.0f;
};

// The product drawing interface.
using KarkasDrawing = void (*)(Dc*, RECT, RECT, int, int*, float, Kar);
using SetkaDrawing = void (*)(Dc*, RECT, RECT, int, int*, float, Net);

// The format the product drawings lay themselves out by: Format_K while the product set is
// shown, else Format.
int ProductFormat();

// Millimetres of paper in device units, truncated.
int PMm(double mm);

// 1 device unit on a display, 4 on a printer and in DXF: the small shift of a dot or a callout
// off a thick bar.
int BarShift(Dc* dc);

// The thick pen of bars: 2 units on a display, 8 on a printer, 0.5 mm in DXF, continuous.
void UseBarPen(Dc* dc);
// The thin pen of leaders and dimensions (1 unit; DXF width `dxfWidthIndex` of gDraw.dxfWidths,
// continuous).
void UseThinPen(Dc* dc, int dxfWidthIndex);
// Centred texts at angle 0: DXF justification 1, on a device centre-baseline alignment and a
// transparent background.
void UseCentredTexts(Dc* dc);

// "шаг %g" with the spacing, and its width: the text extent of the text with one more character
// on a device, (characters + 1) x textH1 x 0.4 in DXF.
std::string StepText(float spacing);
int StepTextWidth(Dc* dc, const std::string& text);
// The width of a text by the same rule.
int CalloutTextWidth(Dc* dc, const std::string& text);

// A text centred at the point (the caller selected font and layer).
void PutText(Dc* dc, double x, double y, const std::string& text);
// A thin line between two points, each coordinate truncated.
void PutLine(Dc* dc, double x1, double y1, double x2, double y2);
// A thick line between two points, each coordinate truncated.
void PutBar(Dc* dc, double x1, double y1, double x2, double y2);

// ---- Labels of the picture ----------------------------------------------------------------------

// While it lives, the labels of the product drawings wait for the lines of the pictures: then
// the values of the chains are placed (a value written beyond an end of its segment keeping to
// that end), the marks and the callouts, each at the first of its places clear of what the sheet
// holds. The sheet drivers open one around all the products of a sheet and its table; a drawing
// opens its own, which joins the driver's.
class ProductLabels {
public:
    explicit ProductLabels(Dc* dc);
    ~ProductLabels();
    ProductLabels(const ProductLabels&) = delete;
    ProductLabels& operator=(const ProductLabels&) = delete;

private:
    Dc* dc_;
    int exceptions_;
    DeferredLabels deferred_;
    PlacedDimensions dimensions_;
};

// A point of the picture in device units (truncated when drawn).
struct Pt {
    double x = 0, y = 0;
};
struct PtLine {
    Pt a, b;
};

struct CalloutText {
    std::string text;
    Pt at;
    TextAnchor anchor = TextAnchor::BaselineCentre;
};

// A callout: its texts at the end of leaders that start on the bars it names. Its rule's place
// first; then the same callout turned over about its anchor (to the other side left and right,
// then up and down, then both), then each of those with the leaders one text height longer. A
// turned callout keeps its texts' places by its knee mirrored; the texts over and under a shelf
// keep their sides of it.
struct BarCallout {
    Pt anchor;                  // the point the callout turns about (its first leader's start)
    std::vector<Pt> starts;     // where the leaders start
    Pt knee;                    // where the leaders end, by the texts
    std::vector<PtLine> shelf;  // the lines that go with the texts (a shelf)
    std::vector<PtLine> marks;  // the lines at the anchor that turn with it (the weld's tick)
    std::vector<CalloutText> texts;
    bool overShelf = false;  // texts over and under a shelf
    bool shorter = false;    // no longer leaders: the callout names a bar close to others
    // After the places above, the leaders lengthened by 2, 3, ... up to this many text heights:
    // a callout from inside a picture too narrow for its texts reaches free room beyond it.
    int reach = 1;
    // Last, over its own side, the texts slid on along a shelf longer by 1, 2, ... up to this many
    // text heights (0: none): a callout over a shelf reaches the room between two bars.
    int slide = 0;
    LabelOrder order = LabelOrder::Callout;

    BarCallout& Text(const std::string& text, double x, double y,
                     TextAnchor anchor = TextAnchor::BaselineCentre);
    BarCallout& Shelf(double x1, double y1, double x2, double y2);
    BarCallout& From(double x, double y);
};

// A callout with one leader from (x1, y1), on the bar, to its knee (x2, y2).
BarCallout BarLeader(double x1, double y1, double x2, double y2);
// A number at the end of one leader.
BarCallout NumberOnLeader(double x1, double y1, double x2, double y2, const std::string& number,
                          double tx, double ty);

// Places the callout with the layer, pen, font and text alignment the drawing has selected.
void PlaceBarCallout(Dc* dc, const BarCallout& c);

// A text that belongs to no leader (a bend note, a section's title, an angle): at its rule's
// place, else moved by each of `moves` in turn (device units).
void PlaceLooseText(Dc* dc, const std::string& text, double x, double y,
                    const std::vector<Pt>& moves, LabelOrder order = LabelOrder::Callout);

// A position number that stands beside its bar without a leader: at its rule's place, else a
// text height to the left or the right, above or below.
void PositionNumber(Dc* dc, const std::string& number, double x, double y);

// The note "согнуть" by a bend, with the text alignment the drawing has selected: at its rule's
// place, else a text height above or below it.
void BendNote(Dc* dc, double x, double y);

// The weld note "ГОСТ 14098-91-К1-Кт" over its shelf, on a leader of rise `leaderLength` from the
// joint at (x, y) with its tick: to the right (orientation 0) or to the left (1), as the rule
// writes it; else turned to the other side, then raised by a text height; else on a leader
// lengthened step by step, up to eight text heights, into the free room beyond the bars' ends;
// else slid along a longer shelf, up to twelve text heights, into the room between two bars.
void PlaceWeldCallout(Dc* dc, int x, int y, int leaderLength, int textHeight, int orientation);

// The mark of the product above its picture on an A3 sheet: the text centred at (x, y) and
// underlined from x - halfLine to x + halfLine at underlineY; raised by a text height when
// something stands there.
void DrawProductMark(Dc* dc, double x, double y, const std::string& mark, double halfLine,
                     double underlineY);

// The vertical frame of a flat cage picture in its box: one nominal unit down is sy device units
// and nominal 0 lies at y0. On A4 the box less 90 mm is the picture's room, sy = room / 3 x 0.002
// and y0 = top + room x a4Top; on A3 the whole box, with a3Top.
struct CageRows {
    double sy, y0;
};
CageRows CageRowsOf(const RECT& box, double a4Top, double a3Top);

// The colour brush selected on a device for the filled dots of bars, and the previous brush
// selected back at the end; nothing in DXF.
class DotBrush {
public:
    explicit DotBrush(Dc* dc);
    ~DotBrush();
    DotBrush(const DotBrush&) = delete;
    DotBrush& operator=(const DotBrush&) = delete;

private:
    Dc* dc_;
    DcBrush previous_;
};
// A filled dot in the box, each coordinate truncated.
void PutDot(Dc* dc, double x1, double y1, double x2, double y2);

// ---- Specification rows -------------------------------------------------------------------------

// One bar position of a product: position number, diameter, class, standard, length and the
// count text; `lowerL` writes "l=" in place of "L=".
struct ProductBar {
    std::string position;
    float diameter = 0;
    std::string steelClass;
    std::string standard;
    float length = 0;
    std::string count;
    bool lowerL = false;
};

// A bar row of a product.
ProductBar BarRow(const std::string& position, float diameter, const std::string& steelClass,
                  const std::string& standard, float length, const std::string& count,
                  bool lowerL = false);

// The specification of one product: its name row with the mass of one piece, the row "Детали"
// and one row per bar position; then one empty row.
struct ProductSpec {
    std::string name;
    float mass = 0;
    std::vector<ProductBar> bars;
    float signDxfWidth = 0.6f;  // width of the diameter sign in DXF, in textH2
    int tableRows = 7;          // rows of the product's own table on an A4 sheet
};

// The rows a product takes on its sheet, the empty row after it included.
int SpecRowsTaken(const ProductSpec& spec);

// Writes the product's rows into the sheet's table. On A4 the rows start at 0 and the product
// draws its own table with its heading: `tableRows` rows, more when the product writes more (the
// first row then moves up by the added rows); on A3 they continue the running count in the
// table the driver draws. A row whose baseline would fall below the table's bottom line is not
// written. The running count then includes the product's rows and one empty row.
void WriteProductSpec(const ProductBoxes& b, const ProductSpec& spec);

// The heading "Спецификация арматурных изделий" centred at x with its baseline at y.
void DrawSpecHeading(Dc* dc, int x, int y);

// A field of a record that may fill its room without a terminator, as a string.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != '\0') ++n;
    return std::string(field, n);
}

// "%g" of a value.
std::string G(double value);
