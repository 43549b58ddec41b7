// Build tool: draws the program's pictures and writes the bitmap module, a zip archive of
// "<number>.bmp" files (24-bit, uncompressed, stored without compression), and, when asked, the
// program's own icon 99 at 16, 32 and 48 pixels as a C++ source of BMP files compiled into the
// program.
//
// Pictures by number: 121-128 the input pages' hint pictures, 200 the drawings toolbar strip,
// 201-203 the document-tree states (203 a strip of two), 222 the title picture, 300-305 the main buttons, 319-323 the
// menu pictures, 996 the splash picture, 997 the main input page's picture.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Draws the pictures pixel by pixel in memory and packs them into one archive file. Each picture
// function starts a Canvas with a background colour and paints shapes on it in order, so a later
// shape covers an earlier one. main passes each finished canvas to Bmp, pairs the bytes with a
// name made from the picture number, and gives the whole list to Zip, which writes checksums from
// Crc32. The optional icon source is written first, from canvases that also pass through Bmp. The
// pictures depend on no outside input, only on the coordinates in the code.
struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kLight{212, 208, 200};
constexpr Rgb kConcrete{176, 176, 168};
constexpr Rgb kSteel{170, 30, 30};
constexpr Rgb kBlue{30, 60, 160};
constexpr Rgb kYellow{230, 200, 60};
constexpr Rgb kGreen{40, 140, 60};
constexpr Rgb kPaper{250, 250, 240};

// A picture held as one array of pixels, row after row from the top, so y grows downwards. The
// shape methods paint through Set and therefore share its clipping.
class Canvas {
public:
    // The width is widened to size_t before the multiplication, so the product is not computed in
    // int.
    Canvas(int width, int height, Rgb background)
        : width_(width),
          height_(height),
          pixels_(static_cast<std::size_t>(width) * height, background) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    // There is no range check here, unlike in Set: the caller must keep x and y inside the
    // picture, as the loops in Bmp and MarkedAndOpenSet do.
    Rgb At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    // Pixels outside the picture are dropped, so a shape may run over an edge. Without the test on
    // x, a pixel too far right would land at the start of the next row.
    void Set(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) {
            pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
        }
    }
    // Both corners belong to the rectangle: Fill(4, 8, 27, 27) paints 24 by 20 pixels. If a second
    // coordinate is smaller than its first, nothing is painted.
    void Fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) Set(x, y, c);
        }
    }
    // Extra thickness grows inwards, so the outer size stays as given. With thick 2 and x from 80
    // to 160, the upright sides lie at 80 and 81 and at 159 and 160.
    void Frame(int x0, int y0, int x1, int y1, Rgb c, int thick = 1) {
        for (int t = 0; t < thick; ++t) {
            Line(x0 + t, y0 + t, x1 - t, y0 + t, c);
            Line(x0 + t, y1 - t, x1 - t, y1 - t, c);
            Line(x0 + t, y0 + t, x0 + t, y1 - t, c);
            Line(x1 - t, y0 + t, x1 - t, y1 - t, c);
        }
    }
    // Bresenham's line in whole numbers, with both ends painted. dy is kept negative, so err holds
    // the balance between the two directions and one step may move x, y or both. From (0,0) to
    // (3,1), err starts at 2 and the pixels are (0,0), (1,0), (2,1) and (3,1). Equal ends give a
    // single pixel.
    void Line(int x0, int y0, int x1, int y1, Rgb c) {
        int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            Set(x0, y0, c);
            if (x0 == x1 && y0 == y1) break;
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    void ThickLine(int x0, int y0, int x1, int y1, Rgb c, int thick) {
        // The copies lie evenly on both sides of the middle line, thick / 2 on each. Thickness 1
        // gives one line, while 2 and 3 both give three.
        for (int t = -(thick / 2); t <= thick / 2; ++t) {
            // The copies are shifted across the longer direction. Shifting a flat line along x
            // would mostly paint the same pixels again instead of widening it.
            if (std::abs(x1 - x0) >= std::abs(y1 - y0)) {
                Line(x0, y0 + t, x1, y1 + t, c);
            } else {
                Line(x0 + t, y0, x1 + t, y1, c);
            }
        }
    }
    void Disc(int cx, int cy, int r, Rgb c) {
        for (int y = -r; y <= r; ++y) {
            for (int x = -r; x <= r; ++x) {
                // Comparing squares avoids a root. Radius 1 gives a plus of five pixels, because a
                // corner has 1 + 1 = 2, which is more than 1.
                if (x * x + y * y <= r * r) Set(cx + x, cy + y, c);
            }
        }
    }
    void Ring(int cx, int cy, int r, Rgb c) {
        // The circle is walked in quarter degrees, 1440 points. At radius 6 a step is about 0.03
        // pixel, so the rounded points leave no gaps; pixels hit more than once are simply painted
        // again.
        for (int a = 0; a < 360 * 4; ++a) {
            double t = a * M_PI / 720.0;
            Set(cx + static_cast<int>(std::lround(r * std::cos(t))),
                cy + static_cast<int>(std::lround(r * std::sin(t))), c);
        }
    }
    void Gradient(int x0, int y0, int x1, int y1, Rgb top, Rgb bottom) {
        for (int y = y0; y <= y1; ++y) {
            // f runs from 0 on the first row to 1 on the last, and a gradient of one row takes the
            // top colour instead of dividing by zero. With 16 rows and red going from 90 to 30,
            // row 3 has f = 0.2 and red 78.
            double f = y1 == y0 ? 0 : double(y - y0) / (y1 - y0);
            Rgb c{static_cast<std::uint8_t>(top.r + f * (bottom.r - top.r)),
                  static_cast<std::uint8_t>(top.g + f * (bottom.g - top.g)),
                  static_cast<std::uint8_t>(top.b + f * (bottom.b - top.b))};
            for (int x = x0; x <= x1; ++x) Set(x, y, c);
        }
    }
    // A horizontal dimension line with ticks.
    void DimH(int x0, int x1, int y, Rgb c) {
        Line(x0, y, x1, y, c);
        // Each tick slants from lower left to upper right through the end of the line, reaching
        // two pixels to each side, so a dimension needs that much room beyond its ends.
        Line(x0 - 2, y + 2, x0 + 2, y - 2, c);
        Line(x1 - 2, y + 2, x1 + 2, y - 2, c);
    }
    void DimV(int x, int y0, int y1, Rgb c) {
        Line(x, y0, x, y1, c);
        Line(x - 2, y0 + 2, x + 2, y0 - 2, c);
        Line(x - 2, y1 + 2, x + 2, y1 - 2, c);
    }

private:
    int width_, height_;
    std::vector<Rgb> pixels_;
};

std::string Bmp(const Canvas& c) {
    // A BMP row must fill a multiple of four bytes. Five pixels take 15 bytes, and (15 + 3) & ~3
    // gives 16, while 16 pixels take 48 and stay at 48.
    int rowBytes = (c.Width() * 3 + 3) & ~3;
    std::uint32_t imageBytes = static_cast<std::uint32_t>(rowBytes) * c.Height();
    std::string out;
    // Numbers go out low byte first, as BMP requires, one byte at a time, so the result does not
    // depend on the byte order of the machine running the tool.
    auto put16 = [&](std::uint32_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    out += "BM";
    // The 54 bytes before the pixels are the file header of 14 and the information header of 40.
    // The same 54 is written below as the offset of the pixels, so the two values must change
    // together.
    put32(54 + imageBytes);
    put32(0);
    put32(54);
    put32(40);
    put32(static_cast<std::uint32_t>(c.Width()));
    // A positive height tells the reader that the rows are stored from the bottom up, which the
    // pixel loop below must match or the picture would appear upside down.
    put32(static_cast<std::uint32_t>(c.Height()));
    put16(1);
    put16(24);
    put32(0);
    put32(imageBytes);
    // The two resolution fields are in pixels per metre; 2835 is about 72 pixels per inch. The two
    // zeros after them mean that there is no palette to count.
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (int y = c.Height() - 1; y >= 0; --y) {  // rows bottom-up
        int n = 0;
        for (int x = 0; x < c.Width(); ++x, n += 3) {
            Rgb p = c.At(x, y);
            // BMP stores a pixel as blue, green, red, the reverse of the order in Rgb.
            out += static_cast<char>(p.b);
            out += static_cast<char>(p.g);
            out += static_cast<char>(p.r);
        }
        // n already counts the colour bytes of the row, so this adds just the padding up to
        // rowBytes. Without it the rows would no longer match imageBytes.
        for (; n < rowBytes; ++n) out += '\0';
    }
    return out;
}

// The CRC-32 that zip uses, worked out a byte at a time from a table built on the first call and
// reused for later files. The register starts with its bits set and is inverted at the end, so
// empty data gives 0.
std::uint32_t Crc32(const std::string& data) {
    static std::uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // One table entry is the effect of eight single-bit shifts: whenever a 1 falls out at
            // the low end, the polynomial is mixed in. The polynomial is in its bit-reversed form,
            // which is why the shifts go right.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : data) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// A zip archive of stored (uncompressed) entries.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& files) {
    // out takes each file's local header and data, while central gathers the matching directory
    // records. The directory must follow the last file, so it is built alongside and appended
    // after the loop.
    std::string out, central;
    auto put16 = [](std::string& s, std::uint32_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    auto put32 = [&](std::string& s, std::uint32_t v) {
        put16(s, v & 0xFFFF);
        put16(s, v >> 16);
    };
    // The year is counted from 1980 in the bits from 9 up, so 46 means 1980 + 46; the month starts
    // at bit 5 and the day at bit 0. A fixed stamp keeps the archive's bytes the same from one run
    // to the next.
    const std::uint32_t dosTime = 0, dosDate = (46 << 9) | (1 << 5) | 1;  // 2026-01-01
    for (const auto& [name, data] : files) {
        // Must be taken before anything of this entry is written, because the directory record
        // points at the start of the local header. The first entry gets 0.
        std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        std::uint32_t crc = Crc32(data);
        std::uint32_t size = static_cast<std::uint32_t>(data.size());
        put32(out, 0x04034b50);
        // Version needed to extract, 1.0, then no flags and method 0, meaning stored.
        put16(out, 10);
        put16(out, 0);
        put16(out, 0);
        put16(out, dosTime);
        put16(out, dosDate);
        put32(out, crc);
        // The compressed and the plain size are the same number, since the data is stored as it
        // is.
        put32(out, size);
        put32(out, size);
        put16(out, static_cast<std::uint32_t>(name.size()));
        put16(out, 0);
        out += name;
        out += data;
        put32(central, 0x02014b50);
        // The directory record starts with an extra field, the version that made the archive,
        // before the version needed. From the flags to the name length it must agree with the
        // local header above.
        put16(central, 20);
        put16(central, 10);
        put16(central, 0);
        put16(central, 0);
        put16(central, dosTime);
        put16(central, dosDate);
        put32(central, crc);
        put32(central, size);
        put32(central, size);
        put16(central, static_cast<std::uint32_t>(name.size()));
        // No extra field and no comment, disk 0 and no attributes; the offset of the local header
        // follows below.
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += name;
    }
    // The directory's position has to be read before the directory itself is appended to out.
    std::uint32_t centralAt = static_cast<std::uint32_t>(out.size());
    out += central;
    // The closing record, from which a reader finds the directory. The count is written twice, for
    // this disk and for the whole archive, and has 16 bits, so it holds at most 65535 entries.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(files.size()));
    put16(out, static_cast<std::uint32_t>(files.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, centralAt);
    put16(out, 0);
    return out;
}

// --- The pictures ---------------------------------------------------------------------------

Canvas Hint(int id) {
    // A number without a case below would return the plain white canvas. Each case draws its
    // concrete before the outline and the dimensions, so that these stay visible.
    Canvas c(240, 160, kWhite);
    switch (id) {
        case 121:  // column: section with its sizes
            c.Fill(80, 40, 160, 120, kConcrete);
            c.Frame(80, 40, 160, 120, kBlack, 2);
            c.DimH(80, 160, 140, kBlue);
            c.DimV(185, 40, 120, kBlue);
            break;
        case 122:  // beam between two supports
            c.Fill(20, 60, 220, 90, kConcrete);
            c.Frame(20, 60, 220, 90, kBlack, 2);
            c.Fill(30, 90, 50, 140, kGrey);
            c.Fill(190, 90, 210, 140, kGrey);
            c.DimH(40, 200, 30, kBlue);
            break;
        case 123:  // wall with its thickness and offset
            c.Fill(40, 70, 200, 95, kConcrete);
            c.Frame(40, 70, 200, 95, kBlack, 2);
            c.Line(20, 82, 220, 82, kBlue);
            c.DimV(215, 70, 95, kBlue);
            break;
        case 124:  // slab with its corners
        case 127:  // slab with a hole
            c.Fill(30, 25, 210, 135, kConcrete);
            c.Frame(30, 25, 210, 135, kBlack, 2);
            // Only the first point names std::pair. The loop takes its element type from that one,
            // and the other braces are converted to it.
            for (auto [x, y] : {std::pair{30, 25}, {210, 25}, {210, 135}, {30, 135}}) {
                c.Disc(x, y, 5, kBlue);
            }
            // The hole is painted over the finished slab: white covers the concrete, then come the
            // outline and the two diagonals that mark an opening.
            if (id == 127) {
                c.Fill(95, 60, 150, 100, kWhite);
                c.Frame(95, 60, 150, 100, kBlack, 2);
                c.Line(95, 60, 150, 100, kBlack);
                c.Line(95, 100, 150, 60, kBlack);
            }
            break;
        case 125:  // slab reinforcement: a mesh
            c.Frame(30, 25, 210, 135, kBlack, 2);
            // The bars stop short of the outline. They stand at x 45 to 195 in steps of 15, eleven
            // in all, and the next loop lays seven across them at y 40 to 130.
            for (int x = 45; x < 210; x += 15) c.Line(x, 30, x, 130, kSteel);
            for (int y = 40; y < 135; y += 15) c.Line(35, y, 205, y, kSteel);
            break;
        case 126:  // beam reinforcement: cage in elevation
            c.Frame(20, 50, 220, 110, kBlack, 2);
            c.ThickLine(28, 58, 212, 58, kSteel, 3);
            c.ThickLine(28, 102, 212, 102, kSteel, 3);
            // The stirrups run between the centre lines of the two long bars, at x 35, 47 and so
            // on up to 203, fifteen of them.
            for (int x = 35; x < 210; x += 12) c.Line(x, 58, x, 102, kSteel);
            break;
        case 128:  // column reinforcement: section with bars
            c.Fill(80, 40, 160, 120, kConcrete);
            c.Frame(80, 40, 160, 120, kBlack, 2);
            c.Frame(90, 50, 150, 110, kSteel);
            for (auto [x, y] : {std::pair{92, 52}, {148, 52}, {148, 108}, {92, 108}}) {
                c.Disc(x, y, 4, kSteel);
            }
            break;
    }
    return c;
}

// A 32 x 32 button picture.
Canvas Button(int id) {
    Canvas c(32, 32, kLight);
    switch (id) {
        case 300:  // concrete
            c.Fill(4, 8, 27, 27, kConcrete);
            c.Frame(4, 8, 27, 27, kBlack);
            for (auto [x, y] : {std::pair{9, 13}, {17, 20}, {22, 12}, {11, 23}, {20, 25}}) {
                c.Disc(x, y, 1, kGrey);
            }
            break;
        case 301:  // reinforcing steel
            for (int i = 0; i < 3; ++i) c.ThickLine(3, 8 + 8 * i, 28, 8 + 8 * i, kSteel, 3);
            // Five thin lines cross the three bars, each leaning two pixels to the right on its
            // way down; the last ends at x 28, level with the bars' ends.
            for (int x = 6; x < 28; x += 5) c.Line(x, 5, x + 2, 27, kGrey);
            break;
        case 302:  // axes
            for (int x = 8; x < 30; x += 8) c.Line(x, 6, x, 30, kBlue);
            for (int y = 10; y < 30; y += 8) c.Line(2, y, 30, y, kBlue);
            // The three rings are centred on the upright axes at x 8, 16 and 24. The axes start at
            // y 6, just inside the rings' lower edge at y 7.
            c.Ring(8, 4, 3, kBlack);
            c.Ring(16, 4, 3, kBlack);
            c.Ring(24, 4, 3, kBlack);
            break;
        case 303:  // input tables
            c.Fill(3, 4, 28, 27, kWhite);
            c.Frame(3, 4, 28, 27, kBlack);
            c.Fill(4, 5, 27, 9, kYellow);
            for (int y = 10; y < 27; y += 4) c.Line(3, y, 28, y, kGrey);
            for (int x = 11; x < 28; x += 8) c.Line(x, 4, x, 27, kGrey);
            break;
        case 304:  // working drawings
            c.Fill(5, 2, 26, 29, kPaper);
            c.Frame(5, 2, 26, 29, kBlack);
            c.Fill(8, 10, 23, 14, kConcrete);
            c.Frame(8, 10, 23, 14, kBlack);
            c.Fill(15, 22, 25, 28, kLight);
            c.Frame(15, 22, 25, 28, kBlack);
            break;
        case 305:  // product set: a cage
            c.Fill(5, 2, 26, 29, kPaper);
            c.Frame(5, 2, 26, 29, kBlack);
            c.Line(8, 9, 23, 9, kSteel);
            c.Line(8, 17, 23, 17, kSteel);
            // The cross bars pass the two long bars at y 9 and 17 by one pixel at each end, so
            // they read as a welded cage and not as a closed frame.
            for (int x = 9; x < 24; x += 3) c.Line(x, 8, x, 18, kSteel);
            c.Fill(15, 22, 25, 28, kLight);
            c.Frame(15, 22, 25, 28, kBlack);
            break;
    }
    return c;
}

// A 16 x 16 picture of the tree and the menu.
Canvas Small(int id) {
    Canvas c(16, 16, kWhite);
    switch (id) {
        case 201:  // the set of documents
            c.Fill(1, 4, 14, 13, kYellow);
            c.Frame(1, 4, 14, 13, kBlack);
            // Painted after the frame, so the tab covers the left part of the folder's top edge
            // and joins the body.
            c.Fill(1, 2, 6, 4, kYellow);
            break;
        case 202:  // a document or sheet, not marked: a sheet with an empty box
            c.Fill(5, 1, 14, 14, kPaper);
            c.Frame(5, 1, 14, 14, kBlack);
            for (int y = 4; y < 13; y += 3) c.Line(7, y, 12, y, kGrey);
            // The box overlaps the left edge of the sheet, so its white ground first clears the
            // sheet's outline there.
            c.Fill(0, 8, 6, 14, kWhite);
            c.Frame(0, 8, 6, 14, kBlack);
            break;
        case 203:  // a marked document or sheet: the box ticked
            c.Fill(5, 1, 14, 14, kPaper);
            c.Frame(5, 1, 14, 14, kBlack);
            for (int y = 4; y < 13; y += 3) c.Line(7, y, 12, y, kGrey);
            c.Fill(0, 8, 6, 14, kWhite);
            c.Frame(0, 8, 6, 14, kBlack);
            // The two strokes of the tick meet at (3, 13). The second rises to (7, 6), past the
            // top and right edges of the box, so it must be drawn after the box.
            c.ThickLine(1, 11, 3, 13, kGreen, 2);
            c.ThickLine(3, 13, 7, 6, kGreen, 2);
            break;
        case 321:  // new project
            c.Fill(3, 1, 12, 14, kPaper);
            c.Frame(3, 1, 12, 14, kBlack);
            break;
        case 319:  // help
            c.Disc(8, 8, 7, kBlue);
            c.Fill(7, 10, 8, 12, kWhite);
            c.Line(5, 5, 10, 5, kWhite);
            c.Line(10, 5, 10, 8, kWhite);
            c.Line(8, 8, 10, 8, kWhite);
            break;
        case 320:  // about
            c.Disc(8, 8, 7, kGreen);
            c.Fill(7, 7, 8, 12, kWhite);
            c.Fill(7, 4, 8, 5, kWhite);
            break;
        case 322:  // open project
            c.Fill(1, 4, 14, 13, kYellow);
            c.Frame(1, 4, 14, 13, kBlack);
            c.Line(9, 1, 13, 1, kGreen);
            c.Line(13, 1, 13, 4, kGreen);
            break;
        case 323:  // save project
            c.Fill(1, 1, 14, 14, kBlue);
            c.Fill(4, 1, 11, 6, kWhite);
            c.Fill(3, 9, 12, 14, kLight);
            break;
    }
    return c;
}

// Bitmap 203 of the tree, a strip of two 16 x 16 images: the marked document or sheet, then the
// set of documents opened (the root while expanded).
Canvas MarkedAndOpenSet() {
    Canvas strip(32, 16, kWhite);
    // The left image is taken from Small(203), so a change to that picture shows up here as well.
    // The strip is what goes into the archive under 203.
    const Canvas marked = Small(203);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) strip.Set(x, y, marked.At(x, y));
    }
    // The right image starts at x 16, so its coordinates are those of a 16-pixel picture plus 16:
    // the tab at 17 to 22 is the closed folder's tab at 1 to 6, moved over.
    strip.Fill(17, 2, 22, 4, kYellow);
    strip.Fill(17, 4, 30, 13, kYellow);
    strip.Frame(17, 4, 30, 13, kBlack);
    // The open front flap goes over the folder's body and leans: its upper edge runs from 19 to
    // 31, while its sides come down to 17 and 30.
    strip.Fill(19, 7, 31, 13, kLight);
    strip.Line(19, 7, 31, 7, kBlack);
    strip.Line(19, 7, 17, 13, kBlack);
    strip.Line(31, 7, 30, 13, kBlack);
    return strip;
}

// A magnifying glass at x with a plus (in) or a minus (out), or a whole sheet (neither).
void Magnifier(Canvas& c, int x, int sign) {
    // Two rings of radius 5 and 6 around the same centre make a rim two pixels wide.
    c.Ring(x + 8, 8, 5, kBlack);
    c.Ring(x + 8, 8, 6, kBlack);
    c.ThickLine(x + 12, 12, x + 17, 17, kBlack, 3);
    // The flat stroke belongs to both signs; a positive sign adds the upright one and turns the
    // minus into a plus.
    c.Line(x + 6, 8, x + 10, 8, kBlue);
    if (sign > 0) c.Line(x + 8, 6, x + 8, 10, kBlue);
}

// The drawings toolbar: sixteen 20 x 20 pictures side by side, in the order of its buttons.
Canvas ToolbarStrip() {
    Canvas c(16 * 20, 20, kLight);
    for (int i = 0; i < 16; ++i) {
        // Picture i owns the columns from 20 * i to 20 * i + 19; picture 8 starts at 160. Set
        // clips only at the edges of the whole strip, so a shape that leaves these columns would
        // paint into the neighbouring button.
        const int x = i * 20;
        switch (i) {
            case 0:  // the whole sheet
                c.Fill(x + 3, 3, x + 16, 16, kPaper);
                c.Frame(x + 3, 3, x + 16, 16, kBlack);
                c.Frame(x + 5, 5, x + 14, 14, kGrey);
                break;
            case 1:  // zoom in
                Magnifier(c, x, 1);
                break;
            case 2:  // zoom out
                Magnifier(c, x, -1);
                break;
            case 3:  // print: a printer with its sheet
                c.Fill(x + 6, 2, x + 13, 8, kPaper);
                c.Frame(x + 6, 2, x + 13, 8, kBlack);
                c.Fill(x + 2, 8, x + 17, 14, kGrey);
                c.Frame(x + 2, 8, x + 17, 14, kBlack);
                c.Fill(x + 6, 14, x + 13, 18, kPaper);
                c.Frame(x + 6, 14, x + 13, 18, kBlack);
                break;
            case 4:  // DXF file: a sheet with a drawn line
                c.Fill(x + 4, 2, x + 15, 17, kPaper);
                c.Frame(x + 4, 2, x + 15, 17, kBlack);
                c.Line(x + 6, 14, x + 13, 5, kBlue);
                c.Disc(x + 6, 14, 1, kSteel);
                c.Disc(x + 13, 5, 1, kSteel);
                break;
            case 5:  // the list of documents
                for (int k = 0; k < 4; ++k) {
                    // The first entry stands at the left and the other three are indented by three
                    // pixels, as children under a parent. Rows are four pixels apart.
                    c.Fill(x + 3 + (k ? 3 : 0), 3 + 4 * k, x + 5 + (k ? 3 : 0), 5 + 4 * k, kBlue);
                    c.Line(x + 8 + (k ? 1 : 0), 4 + 4 * k, x + 16, 4 + 4 * k, kBlack);
                }
                break;
            case 6:  // axes through the plan
                for (int k = 0; k < 3; ++k) {
                    c.Line(x + 4 + 6 * k, 2, x + 4 + 6 * k, 17, kSteel);
                    c.Line(x + 2, 4 + 6 * k, x + 17, 4 + 6 * k, kSteel);
                }
                break;
            case 7:  // axes along the contour
                c.Frame(x + 5, 5, x + 14, 14, kConcrete, 2);
                for (int k = 0; k < 3; ++k) {
                    // The axis marks appear only above and to the left of the contour, at offsets
                    // 5, 9 and 13, and end one pixel before its edge.
                    c.Line(x + 5 + 4 * k, 1, x + 5 + 4 * k, 4, kSteel);
                    c.Line(x + 1, 5 + 4 * k, x + 4, 5 + 4 * k, kSteel);
                }
                break;
            case 8:  // node numbers: a node with its number
                c.Line(x + 2, 12, x + 17, 12, kGrey);
                c.Line(x + 7, 2, x + 7, 17, kGrey);
                c.Disc(x + 7, 12, 2, kBlack);
                c.Line(x + 12, 3, x + 12, 9, kBlue);
                c.Line(x + 11, 4, x + 12, 3, kBlue);
                break;
            case 9:  // column names: a column and a label
                c.Fill(x + 3, 9, x + 9, 15, kConcrete);
                c.Frame(x + 3, 9, x + 9, 15, kBlack);
                c.Line(x + 11, 5, x + 17, 5, kBlue);
                c.Line(x + 11, 3, x + 11, 7, kBlue);
                break;
            case 10:  // beam names: a beam and a label
                c.Fill(x + 2, 10, x + 17, 14, kConcrete);
                c.Frame(x + 2, 10, x + 17, 14, kBlack);
                c.Line(x + 5, 5, x + 14, 5, kBlue);
                break;
            case 11:  // wall names: a hatched wall
                c.Frame(x + 2, 9, x + 17, 15, kBlack);
                for (int k = 0; k < 15; k += 3) c.Line(x + 3 + k, 14, x + 6 + k, 10, kGrey);
                c.Line(x + 5, 5, x + 14, 5, kBlue);
                break;
            case 12:  // slab names: a panel between beams
                c.Fill(x + 3, 3, x + 16, 16, kConcrete);
                c.Frame(x + 3, 3, x + 16, 16, kBlack);
                c.Line(x + 6, 9, x + 13, 9, kBlue);
                c.Line(x + 6, 11, x + 13, 11, kBlue);
                break;
            case 13:  // cut sections: a cut line with its arrows
                c.ThickLine(x + 2, 10, x + 17, 10, kSteel, 1);
                c.ThickLine(x + 3, 4, x + 3, 10, kBlack, 1);
                c.ThickLine(x + 16, 4, x + 16, 10, kBlack, 1);
                c.Line(x + 1, 6, x + 3, 4, kBlack);
                c.Line(x + 5, 6, x + 3, 4, kBlack);
                c.Line(x + 14, 6, x + 16, 4, kBlack);
                c.Line(x + 18, 6, x + 16, 4, kBlack);
                break;
            case 14:  // cut lines on the plan
                c.Fill(x + 3, 3, x + 16, 16, kConcrete);
                c.Frame(x + 3, 3, x + 16, 16, kBlack);
                // Six dashes of two pixels with one-pixel gaps, from x + 2 to x + 18, so the line
                // passes the slab's edges on both sides.
                for (int k = 1; k < 17; k += 3) c.Line(x + k + 1, 9, x + k + 2, 9, kSteel);
                break;
            case 15:  // the title block of a sheet
                c.Fill(x + 2, 2, x + 17, 17, kPaper);
                c.Frame(x + 2, 2, x + 17, 17, kBlack);
                c.Fill(x + 9, 12, x + 16, 16, kYellow);
                c.Frame(x + 9, 12, x + 16, 16, kBlack);
                break;
        }
    }
    return c;
}

// A ribbed floor in perspective-free plan: beams both ways over a slab, columns at crossings.
void Floor(Canvas& c, int x0, int y0, int x1, int y1, int bays) {
    c.Fill(x0, y0, x1, y1, kConcrete);
    // Whole-number division, so a remainder is left over at the right or bottom, and bays must not
    // be 0. For x from 20 to 180 and 3 bays, w is 53 and the last beam stands at 179, one pixel
    // inside the slab's edge.
    int w = (x1 - x0) / bays, h = (y1 - y0) / 2;
    for (int i = 0; i <= bays; ++i) c.ThickLine(x0 + i * w, y0, x0 + i * w, y1, kGrey, 3);
    for (int j = 0; j <= 2; ++j) c.ThickLine(x0, y0 + j * h, x1, y0 + j * h, kGrey, 3);
    // The columns are painted after both sets of beams so that they lie on top. Each is a square
    // of 7 pixels centred on a crossing, with bays + 1 across and three down.
    for (int i = 0; i <= bays; ++i) {
        for (int j = 0; j <= 2; ++j)
            c.Fill(x0 + i * w - 3, y0 + j * h - 3, x0 + i * w + 3, y0 + j * h + 3, kBlack);
    }
}

// The program's icon at `size` pixels: a floor panel of four bays on its columns, with a bar of
// reinforcement, on a blue field.
Canvas ProgramIcon(int size) {
    Canvas c(size, size, kWhite);
    c.Gradient(0, 0, size - 1, size - 1, Rgb{90, 130, 200}, Rgb{30, 60, 140});
    // Margin, beam thickness and half column width follow from the size: 2, 1 and 0 at 16 pixels,
    // 4, 2 and 1 at 32, and 6, 3 and 2 at 48. A half width of 0 still gives a column of one pixel.
    const int m = size / 8, t = std::max(1, size / 16), col = size / 20;
    const int x0 = m, y0 = m, x1 = size - 1 - m, y1 = size - 1 - m;
    c.Fill(x0, y0, x1, y1, kConcrete);
    const int xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    for (int x : {x0, xm, x1}) c.ThickLine(x, y0, x, y1, kGrey, t);
    for (int y : {y0, ym, y1}) c.ThickLine(x0, y, x1, y, kGrey, t);
    // The bar runs halfway between the top and middle beams, shortened by t at both ends. At 16
    // pixels it lies at y 4, from x 3 to 12.
    c.ThickLine(x0 + t, (y0 + ym) / 2, x1 - t, (y0 + ym) / 2, kSteel, t);
    for (int x : {x0, xm, x1}) {
        for (int y : {y0, ym, y1}) c.Fill(x - col, y - col, x + col, y + col, kBlack);
    }
    c.Frame(0, 0, size - 1, size - 1, kBlack);
    return c;
}

// The program's icons as a C++ source: each size as the bytes of a BMP file.
std::string IconSource(int id, const std::vector<Canvas>& sizes) {
    // The text built here is a complete source file: one byte array for each size, then the
    // function that returns views of them in the same order.
    std::string out =
        "// Generated by bmp_module_gen: the program's own icons as BMP files.\n"
        "#include \"core/program_icons.h\"\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::string bytes = Bmp(sizes[i]);
        out += "const unsigned char kIcon" + std::to_string(i) + "[] = {";
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            if (k % 24 == 0) out += "\n   ";
            // The cast matters: where char is signed, a byte above 127 would be printed as a
            // negative number, which an unsigned char array does not accept in braces.
            out += " " + std::to_string(static_cast<unsigned char>(bytes[k])) + ",";
        }
        out += "\n};\n\n";
    }
    out += "}  // namespace\n\nstd::vector<std::string_view> ProgramIconFiles(int id) {\n";
    // The generated function returns an empty list for any number other than the icon's.
    out += "    if (id != " + std::to_string(id) + ") return {};\n    return {\n";
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // The view needs its length given explicitly, because BMP data contains zero bytes that
        // would end an ordinary C string early.
        out += "        {reinterpret_cast<const char*>(kIcon" + std::to_string(i) +
               "), sizeof kIcon" + std::to_string(i) + "},\n";
    }
    out += "    };\n}\n";
    return out;
}

Canvas Title() {
    Canvas c(420, 100, kLight);
    c.Gradient(0, 0, 419, 99, Rgb{220, 228, 240}, Rgb{160, 176, 205});
    // With three bays the floor ends at x 180, and its columns at 183, leaving the rest of the
    // 420-pixel strip plain.
    Floor(c, 12, 14, 180, 70, 3);
    return c;
}

Canvas Splash() {
    Canvas c(400, 250, kWhite);
    c.Gradient(0, 0, 399, 249, Rgb{235, 240, 250}, Rgb{150, 170, 205});
    Floor(c, 40, 40, 360, 200, 4);
    c.Frame(0, 0, 399, 249, kBlack, 2);
    return c;
}

Canvas InputPicture() {
    Canvas c(200, 150, kWhite);
    Floor(c, 20, 20, 180, 130, 3);
    c.Fill(120, 40, 140, 60, kWhite);
    c.Frame(120, 40, 140, 60, kBlack);
    return c;
}

}  // namespace

// Returns 2 for a wrong number of arguments, 1 when an output file cannot be written and 0 on
// success.
int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bmp_module_gen OUTPUT.xrs [ICONS.cpp]\n");
        return 2;
    }
    if (argc == 3) {
        std::ofstream icons(argv[2], std::ios::binary | std::ios::trunc);
        icons << IconSource(99, {ProgramIcon(16), ProgramIcon(32), ProgramIcon(48)});
        // The stream is tested only after closing, because the last bytes may be written just
        // then. One test thus covers a path that could not be opened as well as a write that
        // failed late.
        icons.close();
        if (!icons) {
            std::fprintf(stderr, "bmp_module_gen: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    std::vector<std::pair<std::string, std::string>> files;
    auto add = [&](int id, const Canvas& c) {
        // The number becomes the name of the entry, such as 121.bmp, and the order of the calls
        // below is the order in the archive.
        files.emplace_back(std::to_string(id) + ".bmp", Bmp(c));
    };
    for (int id = 121; id <= 128; ++id) add(id, Hint(id));
    add(200, ToolbarStrip());
    // Stops at 202, because 203 goes in as a strip of two images from its own function. A second
    // call with the same number would put two entries of one name into the archive.
    for (int id = 201; id <= 202; ++id) add(id, Small(id));
    add(203, MarkedAndOpenSet());
    add(222, Title());
    for (int id = 300; id <= 305; ++id) add(id, Button(id));
    for (int id = 319; id <= 323; ++id) add(id, Small(id));
    add(996, Splash());
    add(997, InputPicture());
    // Binary mode keeps bytes that equal a line feed from being changed on Windows, which would
    // break the sizes and offsets recorded in the archive.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << Zip(files);
    out.close();
    if (!out) {
        std::fprintf(stderr, "bmp_module_gen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
