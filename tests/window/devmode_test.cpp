// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// devmode_test.cpp: the bytes of the display-settings record that asks for a new mode.
#include "setdisplaymode.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

static_assert(sizeof(TDevModeA::Bytes) == 156);
static_assert(BuildDisplayModeRequest(1024, 768).Bytes[36] == 156, "built when compiling");

// The record as the platform reads it: zeros but for the size, the field flags and the
// two requested dimensions, all little-endian.
std::array<std::uint8_t, 156> expectedRecord(std::uint16_t width, std::uint16_t height)
{
    std::array<std::uint8_t, 156> bytes {};
    bytes[36] = 156; // dmSize, 16 bits
    bytes[42] = 0x18; // dmFields = 0x00180000: width and height only
    bytes[108] = std::uint8_t(width & 0xFF);
    bytes[109] = std::uint8_t(width >> 8);
    bytes[112] = std::uint8_t(height & 0xFF);
    bytes[113] = std::uint8_t(height >> 8);
    return bytes;
}

TEST(DisplayModeRequest, AsksForWidthAndHeightOnlyAndLeavesEveryOtherByteZero)
{
    const struct {
        std::uint16_t width, height;
    } cases[] = { { 1024, 768 }, { 1280, 1024 }, { 65535, 1 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const TDevModeA mode = BuildDisplayModeRequest(c.width, c.height);
        const auto expected = expectedRecord(c.width, c.height);
        ASSERT_EQ(mode.Bytes.size(), expected.size());
        for (std::size_t offset = 0; offset < expected.size(); ++offset)
            EXPECT_EQ(int(mode.Bytes[offset]), int(expected[offset])) << "offset " << offset;
    }
}

} // namespace
