#pragma once
#include "app/game_session.h"
#include "engine/base/log.h"
#include "test_support.h"

// A game session on a data folder of its own, from the shipped content, with a fixed seed.
inline GameSession::Options Fresh(const TempFolder& data) {
    GameSession::Options options;
    options.dataFolder = data.Path();
    options.contentFolder = LOTBREAK_TEST_CONTENT_DIR;
    options.seed = 7;
    return options;
}

// How many error lines the log holds.
inline int ErrorLines() {
    int errors = 0;
    for (const auto& line : engine::Log::Lines()) errors += line.level == engine::LogLevel::Error;
    return errors;
}
