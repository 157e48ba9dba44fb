// devmode.h: the 156-byte display-settings record that asks the display for a new mode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The record is kept as its bytes, little-endian, so that its layout is exactly the
// platform's whatever the compiler's padding: device name, versions, colour depth,
// flags and refresh rate stay 0 and only the fields below are ever filled.
struct TDevModeA {
    static constexpr std::size_t Size = 156;
    static constexpr std::size_t OffsetSize = 36; // dmSize, 16 bits
    static constexpr std::size_t OffsetFields = 40; // dmFields, 32 bits
    static constexpr std::size_t OffsetPelsWidth = 108; // dmPelsWidth, 32 bits
    static constexpr std::size_t OffsetPelsHeight = 112; // dmPelsHeight, 32 bits

    std::array<std::uint8_t, Size> Bytes {};

    constexpr void put16(std::size_t offset, std::uint16_t v)
    {
        Bytes[offset] = std::uint8_t(v);
        Bytes[offset + 1] = std::uint8_t(v >> 8);
    }
    constexpr void put32(std::size_t offset, std::uint32_t v)
    {
        for (std::size_t i = 0; i < 4; ++i)
            Bytes[offset + i] = std::uint8_t(v >> (8 * i));
    }
    constexpr std::uint16_t get16(std::size_t offset) const
    {
        return std::uint16_t(Bytes[offset] | Bytes[offset + 1] << 8);
    }
    constexpr std::uint32_t get32(std::size_t offset) const
    {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v |= std::uint32_t(Bytes[offset + i]) << (8 * i);
        return v;
    }
};

constexpr std::uint32_t DM_PELSWIDTH = 0x00080000;
constexpr std::uint32_t DM_PELSHEIGHT = 0x00100000;
