// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// cp1251.cpp: conversion of whole texts between the code page and UTF-16.
#include "cp1251.h"

namespace cp1251 {

std::u16string Decode(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (char byte : bytes)
        text.push_back(ToUnicode(std::uint8_t(byte)));
    return text;
}

std::optional<std::string> Encode(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t ch : text) {
        const auto byte = FromUnicode(ch);
        if (!byte)
            return std::nullopt;
        bytes.push_back(char(*byte));
    }
    return bytes;
}

} // namespace cp1251
