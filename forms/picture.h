// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// picture.h: the decoders of the pictures that the window descriptions carry.
#pragma once

#include "startuperror.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <future>
#include <vector>

// Baseline JPEG through libjpeg, at full size, as Format_RGB32. A null image on any
// error, including a truncated file.
QImage DecodeJpeg(const QByteArray &data);

// The pixels of piece of a baseline JPEG (fewer where the picture ends first), pixel for
// pixel as DecodeJpeg gives them. A null image on any error, and for a piece whose top left
// corner lies outside the picture.
QImage DecodeJpegPiece(const QByteArray &data, const QRect &piece);

// The first frame of a GIF through giflib, as Format_ARGB32 with the pixels of the
// transparent index fully transparent. A null image on any error.
QImage DecodeGif(const QByteArray &data);

// An icon file's first image where it is an uncompressed bitmap of 24 or 32 bits a pixel, as
// Format_ARGB32, pixel for pixel as Qt's own icon reader gives it, without loading an image
// plugin. A null image for any other content.
QImage DecodeIco(const QByteArray &data);

// A picture of the program's resources (":/pictures/NAME", or NAME alone), decoded by the
// decoder its extension names (.jpg, .gif, .ico), once: later calls share the decoded image. A
// picture that is missing or does not decode throws TPictureError: it is never shown blank.
QImage LoadPicture(const QString &resourcePath);
// The same picture for a picture that one control shows, which is not kept here: the one that
// DecodePicturesAhead decoded or has on its way, or else decoded in place when get() is called.
// get() gives the picture, or throws the TPictureError.
std::future<QImage> LoadPictureLater(const QString &resourcePath);
// Pictures decoded before their forms are built: called before any form asks for them, it
// takes their bytes from the resources, and the returned job decodes each of them in turn from
// those bytes, on whatever thread runs it (it touches nothing of Qt's but QImage, so it may run
// before Qt starts); LoadPictureLater gives each one's result once, decoded or on its way.
// Only the pictures that the program's own decoders take (.jpg, .gif) are decoded ahead.
std::function<void()> DecodePicturesAhead(const std::vector<QString> &resourcePaths);
// A picture's file as the resources hold it, without a copy; null when it is not among them.
QByteArray PictureData(const QString &resourcePath);

// The icon of the program's resources, for the window system; empty where it cannot be loaded.
QIcon LoadIcon(const QString &resourcePath);

class TPictureError : public TStartupError {
public:
    using TStartupError::TStartupError;
};
