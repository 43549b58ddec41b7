// A small floor for the scheme tests: two bays, a hole, axes, and a settings file of its own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "input/scheme/scheme_state.h"
#include "input/scheme/shem_draw.h"
#include "platform/cp1251.h"
#include "platform/paths.h"
#include "platform/testing/recording_dc.h"
#include "records/input_records.h"
#include "tests/support/floor_builder.h"

// Nodes 1-3 along Y = 0 at X 0, 6, 13.25; nodes 4-6 along Y = 5. Beam 1 runs from node 1 through
// node 2 to node 3, beam 2 is vertical from node 2 to node 5; wall 1 runs from node 4 to node 6.
// Column 1 (rectangular) stands on node 1, column 2 (round) on node 3. Slab 1 is the left bay
// (A4 B5 C2 D1) with a rectangular and a round hole, slab 2 the right bay. Vertical axes at X 0,
// 6, 13.25 ("1", "2", "3"), horizontal axes at Y 0, 5, 5.333333 ("А", "Б", "В").
struct SchemeFloor {
    std::vector<UZEL> uzel;
    std::vector<KOLON> kolon;
    std::vector<BALKA> balka;
    std::vector<STENA> stena;
    std::vector<PLITA> plita;
    std::vector<DIRA> dira;
    OSI osi{};

    SchemeFloor() {
        const float xs[3] = {0.0f, 6.0f, 13.25f};
        for (int row = 0; row < 2; ++row) {
            for (int i = 0; i < 3; ++i) {
                uzel.push_back(NodeRecord(row * 3 + i + 1, xs[i], row * 5.0f));
            }
        }
        kolon = {ColumnRecord(1, 1, 400, 400), ColumnRecord(2, 3, 500, 0)};  // 2 is round
        balka = {BeamRecord(1, 1, 3, 0, 0), BeamRecord(2, 2, 5, 0, 0)};
        stena = {WallRecord(1, 4, 6, 0)};
        PLITA p1{};
        p1.number = 1;
        p1.A = 4, p1.B = 5, p1.C = 2, p1.D = 1;
        PLITA p2{};
        p2.number = 2;
        p2.A = 5, p2.B = 6, p2.C = 3, p2.D = 2;
        plita = {p1, p2};
        dira = {HoleRecord(1, 1000, 2000, 600, 400), HoleRecord(1, 4000, 3000, 0, 0, 500)};
        osi.vCount = 3;
        osi.hCount = 3;
        const float vs[3] = {0.0f, 6.0f, 13.25f};
        const float hs[3] = {0.0f, 5.0f, 5.333333f};
        const char* vn[3] = {"1", "2", "3"};
        const char* hn[3] = {"\xC0", "\xC1", "\xC2"};  // А Б В
        for (int i = 0; i < 3; ++i) {
            osi.vCoords[i] = vs[i];
            osi.hCoords[i] = hs[i];
            std::strcpy(osi.vNames[i], vn[i]);
            std::strcpy(osi.hNames[i], hn[i]);
        }
    }

    // Moves every node and axis by (dx, dy) metres.
    void Shift(float dx, float dy) {
        for (auto& n : uzel) n.x += dx, n.y += dy;
        for (int i = 0; i < osi.vCount; ++i) osi.vCoords[i] += dx;
        for (int i = 0; i < osi.hCount; ++i) osi.hCoords[i] += dy;
    }

    ShemaArrays Arrays() const {
        ShemaArrays a;
        a.uzel = uzel.data(), a.nUzel = static_cast<int>(uzel.size());
        a.kolon = kolon.data(), a.nKolon = static_cast<int>(kolon.size());
        a.balka = balka.data(), a.nBalka = static_cast<int>(balka.size());
        a.stena = stena.data(), a.nStena = static_cast<int>(stena.size());
        a.plita = plita.data(), a.nPlita = static_cast<int>(plita.size());
        a.dira = dira.data(), a.nDira = static_cast<int>(dira.size());
        a.osi = &osi;
        return a;
    }
};

// A program folder of its own with a settings file: the scheme font of height 20 and distinct
// layer colours; the zoom and the layer matrix of a fresh window.
class SchemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = ProgramFolder();
        dir_ = std::filesystem::temp_directory_path() /
               ("zem_scheme_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        SetProgramFolder(dir_.string() + "/");
        WriteSettings(
            "[SHEMA]\r\nFontShema=-20,0,0,0,400,0,0,0,204,3,2,1,34,Arial\r\n"
            "ColNode=1,0,0\r\nColNodeN=2,0,0\r\nColColum=3,0,0\r\nColColumN=4,0,0\r\n"
            "ColBeam=5,0,0\r\nColBeamN=6,0,0\r\nColWall=7,0,0\r\nColWallN=8,0,0\r\n"
            "ColPlate=9,0,0\r\nColPlateN=10,0,0\r\nColAxis=11,0,0\r\nColIns=0,255,0\r\n");
        ResetShemLayers();
        gShemZoom = 0;
        gShemScrollH = ShemScroll{};
        gShemScrollV = ShemScroll{};
    }
    void TearDown() override {
        SetProgramFolder(saved_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void WriteSettings(const std::string& text) {
        std::ofstream(dir_ / "ZEMBRAL.INI", std::ios::binary) << text;
    }
    std::string SettingsText() const {
        std::ifstream in(dir_ / "ZEMBRAL.INI", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Draws the floor in a 1000 × 700 rectangle and returns the calls.
    std::vector<std::string> Draw(const SchemeFloor& floor, int view, int selected = 0) {
        dc_.Clear();
        DrawShema(dc_, RECT{0, 0, 1000, 700}, floor.Arrays(), static_cast<std::int16_t>(view),
                  static_cast<std::uint16_t>(selected));
        return dc_.Calls();
    }

    static bool Has(const std::vector<std::string>& calls, const std::string& line) {
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }
    static int Count(const std::vector<std::string>& calls, const std::string& prefix) {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(),
                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    // The texts written whose text is `utf8`.
    static int CountText(const std::vector<std::string>& calls, const std::string& utf8) {
        const std::string tail = " \"" + Utf8ToCp1251(utf8) + "\"";
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
                return c.rfind("TextOut ", 0) == 0 && c.size() > tail.size() &&
                       c.compare(c.size() - tail.size(), tail.size(), tail) == 0;
            }));
    }
    // "TextOut x y \"text\"" with a text given in UTF-8.
    static std::string TextAt(int x, int y, const std::string& utf8) {
        return "TextOut " + std::to_string(x) + " " + std::to_string(y) + " \"" +
               Utf8ToCp1251(utf8) + "\"";
    }

    RecordingDc dc_;
    std::filesystem::path dir_;
    std::string saved_;
};
