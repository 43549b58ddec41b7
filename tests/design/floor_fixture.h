// The small floor the design-run tests stand on: the input head, nodes and beams, the beams'
// reinforcement records, storing the changed input as the project's only group and running the
// design on it, and reading back the files the run writes into a folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "design/des_input_build.h"
#include "design/design_run.h"
#include "platform/cp1251.h"
#include "records/beam_records.h"
#include "records/project.h"
#include "records/results_file.h"
#include "run_test_ui.h"
#include "tests/support/floor_builder.h"

inline std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

template <class T>
T At(const std::vector<uint8_t>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// A CP1251 text file read whole, as UTF-8.
inline std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Cp1251ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
}

class FloorFixture : public ::testing::Test {
protected:
    // Empties the design, points the results file into a fresh folder named after the test and
    // the process, and starts the input with the head every floor shares: concrete class 5, slab
    // steel A-III with A-I second class, 15 mm slab covers, the first diameter of each catalogue.
    void StartFloor(const std::string& folder) {
        dir = std::filesystem::temp_directory_path() / (folder + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        SetResultPath(dir / "floor.f95");
        gProjectPath[0] = '\0';
        gDesignDone = 0;
        gPlateM = &plate;
        savedEngines = RunEngines();
        FreeBalkaArmLists(gDesign, nullptr, gBalkaArm);
        gDesign.Clear();

        input = std::make_unique<INPUTBLOCK>();
        std::memset(input.get(), 0, sizeof *input);
        INPUTHEAD& h = input->head;
        h.concreteClass = 5;
        h.slabClass1 = 3;
        h.slabClass2 = 1;
        h.slabStandard1 = h.slabStandard2 = 1;
        h.slabCover1 = h.slabCover2 = 15.0f;
        for (int i = 0; i < 25; ++i) {
            for (int c : {0, 2}) h.slabDiameters[c][i] = h.beamDiameters[c][i] = 1;
            for (int c : {0, 2}) h.columnDiameters[c][i] = 1;
        }
        arms = std::make_unique<BALKAARM[]>(kMaxElements);
        std::memset(arms.get(), 0, sizeof(BALKAARM) * kMaxElements);
    }

    void SetResultPath(const std::filesystem::path& p) {
        std::snprintf(gResultPath, sizeof gResultPath, "%s", p.string().c_str());
    }

    // Nodes numbered 1, 2, ... at the given points.
    void SetNodes(const float (*xy)[2], int count) {
        input->head.nodeRows = 0;
        InputFloor(*input).Nodes(xy, count);
    }

    // Beams 500 x 300 mm, each given as {number, start node, end node}.
    void SetBeams(const int16_t (*ends)[3], int count) {
        input->head.beamRows = 0;
        InputFloor floor(*input);
        for (int j = 0; j < count; ++j) floor.Beam(ends[j][0], ends[j][1], ends[j][2], 500, 300);
    }

    // The reinforcement record of beam j: supports at every node, three segments, A-III with A-I
    // stirrups, 3.0 cm2 of bottom steel in every span.
    void SetBeam(int j, int number, std::vector<uint16_t> nodes) {
        BALKAARM& a = arms[j];
        a.beamNumber = static_cast<uint16_t>(number);
        a.nodeCount = static_cast<uint16_t>(nodes.size());
        a.supportCount = a.nodeCount;
        a.segments = 3;
        a.longClass = 3;
        a.transClass = 1;
        a.longStandard = a.transStandard = 1;
        a.cover1 = 25;
        a.cover2 = 40;
        lists.push_back(nodes);
        a.nodeList = lists.back().data();
        lists.push_back(nodes);
        a.supportList = lists.back().data();
        spanRows.emplace_back(nodes.size(), PROLET{});
        for (PROLET& p : spanRows.back()) p.as1[1] = 3.0f;
        a.spans = spanRows.back().data();
    }

    // Two bays: nodes 1 (0, 0), 2 (6, 0), 3 (12, 0), 4 (0, 4.8), 5 (6, 4.8), 6 (12, 4.8); beams
    // 1 from node 1 to 3 and 2 from 4 to 6 (three supports each), 3 from 1 to 4, 4 from 2 to 5,
    // each with its record; a concrete wall 200 mm thick from 3 to 6; slab 1 on nodes 4, 5, 2, 1
    // and slab 2 on 5, 6, 3, 2, 160 mm thick, 2.5 cm2/m of top steel at every edge, 3.0 and 2.0
    // in the field; a hole 600 x 300 in slab 2, 3 m right of and 2.4 m above its corner D.
    void SetTwoBays() {
        const float xy[6][2] = {{0, 0}, {6, 0}, {12, 0}, {0, 4.8f}, {6, 4.8f}, {12, 4.8f}};
        SetNodes(xy, 6);
        const int16_t ends[4][3] = {{1, 1, 3}, {2, 4, 6}, {3, 1, 4}, {4, 2, 5}};
        SetBeams(ends, 4);
        InputFloor(*input)
            .Wall(1, 3, 6, 200)
            .Slab(1, 4, 5, 2, 1, 160)
            .Slab(2, 5, 6, 3, 2, 160)
            .Hole(2, 3000, 2400, 600, 300);
        for (int k = 0; k < 2; ++k) {
            PLITAARM& a = input->plitaArm[k];
            a.number = static_cast<int16_t>(k + 1);
            for (int e = 0; e < 4; ++e) a.areas.asxTop[e] = a.areas.asyTop[e] = 2.5f;
            a.areas.asxBottomField = 3.0f;
            a.areas.asyBottomField = 2.0f;
        }
        SetBeam(0, 1, {1, 2, 3});
        SetBeam(1, 2, {4, 5, 6});
        SetBeam(2, 3, {1, 4});
        SetBeam(3, 4, {2, 5});
    }

    // Stores the input, the beams' and (where there are any) the columns' records as group 1.
    void Store() {
        gDesign.AddGroup(*input, 0, "", 0, nullptr);
        gDesign.StoreBalkaArm(1, *input, arms.get());
        if (columns) gDesign.StoreKolonArm(1, *input, columns.get());
        gDesign.modified = 1;
    }

    // Stores the changed input as the project's only group and runs the design on it.
    void DesignChangedInput() {
        gDesign.Clear();
        Store();
        std::memcpy(&gInput, input.get(), sizeof gInput);
        StartDesign(ui);
    }

    // Gives back the engines, frees the results and the design and removes the folder.
    void EndFloor() {
        RunEngines() = savedEngines;
        FreeBalkaResults();
        CloseResults();
        FreeBalkaArmLists(gDesign, nullptr, gBalkaArm);
        gDesign.Clear();
        gPlateM = nullptr;
        std::filesystem::remove_all(dir);
    }

    std::string ResultsPath() const { return (dir / "floor.F95").string(); }
    std::string MessagesPath() const { return (dir / "floor.P95").string(); }

    std::filesystem::path dir;
    PlateM plate{};
    DesignEngines savedEngines;
    std::unique_ptr<INPUTBLOCK> input;
    std::unique_ptr<BALKAARM[]> arms;
    std::unique_ptr<KOLONARM[]> columns;  // none unless the floor has columns
    std::vector<std::vector<uint16_t>> lists = std::vector<std::vector<uint16_t>>();
    std::vector<std::vector<PROLET>> spanRows;
    TestRunUi ui;
};
