// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// checkboard.cpp: the cost of the check that runs after every key release, on the built-in
// board: with every cell holding one wrong letter, with the board solved, and with one cell
// holding 1 MiB of text, as much as a paste can put there.
#include "check.h"
#include "cp1251.h"

#include <benchmark/benchmark.h>

namespace {

TCrossword BuiltIn()
{
    TCrossword crossword;
    DeriveCounts(crossword);
    return crossword;
}

std::vector<std::string> Solved(const TCrossword &crossword)
{
    std::vector<std::string> texts;
    for (int k = 1; k <= SlotCount; ++k) {
        if (!crossword.IsPresent(k))
            continue;
        for (char letter : crossword.Word(k).Answer.view())
            texts.emplace_back(1, letter);
    }
    return texts;
}

void CheckWrongLetters(benchmark::State &state)
{
    const TCrossword crossword = BuiltIn();
    // The hard sign stands in no answer.
    const std::vector<std::string> texts(std::size_t(crossword.CellCount), std::string(1, '\xFA'));
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckBoard(crossword, texts, 0));
}
BENCHMARK(CheckWrongLetters);

void CheckSolvedBoard(benchmark::State &state)
{
    const TCrossword crossword = BuiltIn();
    const std::vector<std::string> texts = Solved(crossword);
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckBoard(crossword, texts, 0));
}
BENCHMARK(CheckSolvedBoard);

void CheckPastedMebibyte(benchmark::State &state)
{
    const TCrossword crossword = BuiltIn();
    std::vector<std::string> texts = Solved(crossword);
    texts[0] = std::string(std::size_t(1) << 20, '\xE0');
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckBoard(crossword, texts, 0));
}
BENCHMARK(CheckPastedMebibyte)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
