// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Made-up boards of three sizes for the examples and the benchmarks: the same seed gives the
// same board on every machine.

#include "tools/jet/jet_writer.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct BoardRecipe {
    double width = 0, height = 0; // inches
    int parts = 0;
    int pins = 0;
    int nails = 0;
    int outlinePoints = 0;
    int throughHoleParts = 0; // connectors whose pins are on both sides
};

// "demo", "large" or "huge"; nullopt for any other name.
std::optional<BoardRecipe> RecipeNamed(const QString& name);

// The smallest and largest boards made to a pin count.
constexpr int MinGeneratedPins = 1000;
constexpr int MaxGeneratedPins = 4000000;
// A board of that many pins, huge's in all but size: its parts, nails and through-hole
// connectors grow with the pins, and so does its area, so pins lie as densely; the
// outline keeps huge's points. nullopt outside the range above.
std::optional<BoardRecipe> RecipeForPins(int pins);

// The three tables layout, pin and Nail of a board made from the recipe.
std::vector<JetTable> GenerateBoard(const BoardRecipe& recipe, uint64_t seed);

// The next revision of a generated board: every nail whose place in the Nail table is a
// multiple of 100 / percent moved 50 mils to the right, so that `percent` % of them moved.
void MoveNails(std::vector<JetTable>& tables, double percent);
