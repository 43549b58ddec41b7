// A small floor in the working input block, page fields kept in memory, and a recording host.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "input/arm/page_fields.h"
#include "input/scheme/scheme_state.h"
#include "input/working_arrays.h"
#include "platform/cp1251.h"
#include "platform/testing/scripted_ui.h"
#include "records/input_records.h"
#include "records/project.h"
#include "tests/fixtures/memory_fields.h"
#include "tests/support/floor_builder.h"

// UTF-8 text of the tests as the program's CP1251.
inline std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

// The working input block reset and filled row by row; each row makes one element.
class FloorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        gProjectOpen = 1;
        gShemView = -1;
    }
    void TearDown() override {
        ResetAll();
        gProjectOpen = 0;
    }
    static void ResetAll() {
        FreeWorkingArrays();
        FreeBalkaArmLists(gDesign, nullptr, gBalkaArm);
        gDesign.Clear();
        gInput = INPUTBLOCK{};
        gOsi = OSI{};
        for (KOLONARM& r : gKolonArm) r = KOLONARM{};
    }

    // One row of each kind, added after the rows there are (the kit's floor builder on gInput).
    static void Node(int number, float x, float y) { InputFloor(gInput).Node(number, x, y); }
    static void Beam(int number, int start, int end, float h) {
        InputFloor(gInput).Beam(number, start, end, h, 200.0f);
    }
    static void Column(int number, int node) {
        InputFloor(gInput).Column(number, node, 400.0f, 400.0f, 3.0f);
    }
    static void Slab(int number, int a, int b, int c, int d, float h) {
        InputFloor(gInput).Slab(number, a, b, c, d, h);
    }
    // Six nodes: 1 2 3 along y = 0 and 4 5 6 along y = 4, x = 0, 3, 6.
    static void SixNodes() {
        Node(1, 0, 0);
        Node(2, 3, 0);
        Node(3, 6, 0);
        Node(4, 0, 4);
        Node(5, 3, 4);
        Node(6, 6, 4);
    }
    // A project with group 1 holding the current input.
    static void OpenProject() {
        if (gDesign.GetGroup(1) == nullptr) gDesign.AddGroup(gInput, 0, "", 0, nullptr);
    }
    // Saves the document, clears it and reads it back into the working copies.
    static void SaveAndReopen() {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("arm_test_" + std::to_string(::getpid()) + ".PPR");
        ASSERT_EQ(gDesign.WriteProject(path.string().c_str()), 0);
        FreeWorkingArrays();
        FreeBalkaArmLists(gDesign, nullptr, gBalkaArm);
        gDesign.Clear();
        gInput = INPUTBLOCK{};
        gOsi = OSI{};
        for (KOLONARM& r : gKolonArm) r = KOLONARM{};
        ASSERT_NE(gDesign.ReadProject(path.string().c_str()), kProjectRefused);
        std::filesystem::remove(path);
        auto text = std::make_unique<char[]>(kGroupTextBytes);
        ASSERT_EQ(
            gDesign.FetchGroup(1, gInput, gBalkaArm, gKolonArm, gOsi, text.get(), kGroupTextBytes),
            0);
    }

    ScriptedUi ui;
    MemoryFields fields;
};
