#pragma once
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "level/level_database.h"
#include "level/swipe_solver.h"

// What the level tool's validate command does, apart from its command line: the fuzz target of
// the tool's input runs it too.

// The catalogue of a content folder, checked as the game checks it at start-up: every car kind has
// a model in every car skin of the store beside it. Makes `content` the content folder.
std::unique_ptr<Velnora::LevelDatabase> LoadCatalogue(const std::filesystem::path& content);

// "7x9, 12 cars, 2 obstacles, 14 swipes (3 slides), 4 rounds, 5 blocked at the start, 1 barrier waits, measure 41.5"
std::string Counts(const Velnora::Level& level, const SwipeSolution& solution);

// Reads level files (against the catalogue of `content`) or a level database (as the game loads
// it, then each listed level), writes every problem with its file and field to `out`; 0 when there
// is none, else 1.
int Validate(const std::vector<std::string>& files, const std::filesystem::path& content, long long maxStates,
             std::ostream& out);
