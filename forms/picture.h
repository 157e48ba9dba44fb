// picture.h: the decoders of the pictures that the window descriptions carry.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <stdexcept>

// Baseline JPEG through libjpeg, at full size, as Format_RGB32. A null image on any
// error, including a truncated file.
QImage DecodeJpeg(const QByteArray &data);

// The first frame of a GIF through giflib, as Format_ARGB32 with the pixels of the
// transparent index fully transparent. A null image on any error.
QImage DecodeGif(const QByteArray &data);

// A picture of the program's resources (":/pictures/NAME", or NAME alone), decoded by the
// decoder its extension names (.jpg, .gif; the icon, .ico, through Qt's own reader). A picture
// that is missing or does not decode throws TPictureError: it is never shown blank.
QImage LoadPicture(const QString &resourcePath);

class TPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
