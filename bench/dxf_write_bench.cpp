// Speed of the DXF writer: a large sheet written through the drawing primitives against one raw
// write of the same bytes, in the same run; prints both and their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "graphics/primitives.h"
#include "platform/cp1251.h"

namespace {

using Clock = std::chrono::steady_clock;

// The sheet: 20,000 lines and 5,000 texts, with polylines, arcs and circles among them, spread
// over the layers of a drawing as a floor plan would spread them.
void DrawBenchSheet() {
    const std::string mark = Utf8ToCp1251("Бм");
    for (int i = 0; i < 20000; ++i) {
        SetDxfLayer(static_cast<int16_t>(i % kLayerCount));
        const int x = i % 200 * 20;
        const int y = i / 200 * 28 + 20;
        gDraw.lineType = static_cast<int16_t>(i % 3);
        DrawLine(nullptr, x, y, x + 15, y + 7);
        if (i % 4 == 0) {
            DrawTextAt(nullptr, x, y + 3, (mark + std::to_string(i / 4)).c_str());
        }
        if (i % 8 == 0) DrawLineThick(nullptr, x, y, x, y + 20);
        if (i % 8 == 1) DrawArc(nullptr, x + 5.5f, y + 5.5f, 0, 90, 5);
        if (i % 8 == 2) DrawCircle(nullptr, x + 4.5f, y + 4.5f, 0, 360, 3);
    }
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Writes the sheet into `path`: open, prologue, entities, trailer.
double WriteSheet(const std::string& path) {
    gDraw = DRAWSTATE{};
    gDraw.dxfSheetH = 2970;
    const auto start = Clock::now();
    OpenDxfFileAt(path, 1);
    DrawBenchSheet();
    WriteDxfTrailer();
    return Seconds(Clock::now() - start);
}

// Writes `bytes` into `path` with one fwrite: open, write, close.
double WriteRaw(const std::string& path, const std::string& bytes) {
    const auto start = Clock::now();
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return -1;
    const size_t written = fwrite(bytes.data(), 1, bytes.size(), file);
    const bool closed = fclose(file) == 0;
    if (written != bytes.size() || !closed) return -1;
    return Seconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const std::string sheetPath = (dir / "1KG_BENCH.DXF").string();
    const std::string rawPath = (dir / "1KG_BENCH_RAW.DXF").string();
    const int rounds = 15;

    // Best of several rounds of each, interleaved, so that both meet the same state of the disk.
    double writer = 1e9, raw = 1e9;
    std::string bytes;
    for (int round = 0; round < rounds; ++round) {
        writer = std::min(writer, WriteSheet(sheetPath));
        if (bytes.empty()) {
            std::ifstream in(sheetPath, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (bytes.empty()) {
                fprintf(stderr, "the sheet %s was not written\n", sheetPath.c_str());
                return 1;
            }
        }
        const double once = WriteRaw(rawPath, bytes);
        if (once < 0) {
            fprintf(stderr, "cannot write %s\n", rawPath.c_str());
            return 1;
        }
        raw = std::min(raw, once);
    }
    fs::remove(sheetPath);
    fs::remove(rawPath);

    const double megabytes = bytes.size() / 1e6;
    printf("sheet: %.1f MB, best of %d rounds\n", megabytes, rounds);
    printf("DXF writer:  %8.2f ms  %8.0f MB/s\n", writer * 1e3, megabytes / writer);
    printf("one fwrite:  %8.2f ms  %8.0f MB/s\n", raw * 1e3, megabytes / raw);
    printf("ratio (writer speed / raw write speed): %.2f\n", raw / writer);
    return 0;
}
