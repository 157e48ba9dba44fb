// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// picture.cpp: JPEG and GIF decoding through libjpeg and giflib, and the loading of resources.
#include "picture.h"

#include <QResource>
#include <QFileInfo>
#include <QPixmap>
#include <QtGlobal>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <future>
#include <map>
#include <memory>

#include <gif_lib.h>
#include <jpeglib.h>

namespace {

// libjpeg reports errors through error_exit, which by default ends the process, and damaged data
// (a truncated file among it) only through warnings while it fills in grey. Both jump back to the
// decoder here, so a damaged picture is refused rather than shown half drawn.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegErrorManager *>(cinfo->err)->jump, 1);
}

void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    // Level -1 is a warning about the data; higher levels are trace messages.
    if (level < 0)
        std::longjmp(reinterpret_cast<JpegErrorManager *>(cinfo->err)->jump, 1);
}

void jpegOutputMessage(j_common_ptr) { }

// Reads the header and starts the decoder, for four bytes a pixel in the byte order of
// QImage::Format_RGB32, the padding byte 0xff. Called after the caller's setjmp: an error
// jumps back there.
void startJpeg(jpeg_decompress_struct *cinfo, const QByteArray &data)
{
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(cinfo, TRUE);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    cinfo->out_color_space = JCS_EXT_BGRX;
#else
    cinfo->out_color_space = JCS_EXT_XRGB;
#endif
    jpeg_start_decompress(cinfo);
}

// Runs decodeInto(cinfo) with the error manager above and gives its image, or a null image
// where it failed.
template<typename DecodeInto> QImage decodeJpegWith(const QByteArray &data, DecodeInto decodeInto)
{
    if (data.isEmpty())
        return QImage();
    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegErrorExit;
    errors.base.emit_message = jpegEmitMessage;
    errors.base.output_message = jpegOutputMessage;
    QImage image;
    const bool ok = decodeInto(&cinfo, &image);
    jpeg_destroy_decompress(&cinfo);
    return ok ? image : QImage();
}

// Kept apart from DecodeJpeg so that no object with a destructor lives in the frame that a
// longjmp returns to; the image is written through a pointer to the caller's object.
bool decodeJpegInto(jpeg_decompress_struct *cinfo, const QByteArray &data, QImage *image)
{
    if (setjmp(reinterpret_cast<JpegErrorManager *>(cinfo->err)->jump))
        return false;
    startJpeg(cinfo, data);
    *image = QImage(int(cinfo->output_width), int(cinfo->output_height), QImage::Format_RGB32);
    if (image->isNull() || cinfo->output_components != 4)
        return false;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = image->scanLine(int(cinfo->output_scanline));
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return cinfo->err->num_warnings == 0;
}

struct GifSource {
    const QByteArray *data;
    qsizetype position;
};

int gifRead(GifFileType *gif, GifByteType *buffer, int wanted)
{
    auto *source = static_cast<GifSource *>(gif->UserData);
    const qsizetype left = source->data->size() - source->position;
    const qsizetype count = qBound(qsizetype(0), qsizetype(wanted), left);
    std::memcpy(buffer, source->data->constData() + source->position, size_t(count));
    source->position += count;
    return int(count);
}

QImage decodeFirstFrame(GifFileType *gif)
{
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1)
        return QImage();
    const SavedImage &frame = gif->SavedImages[0];
    const GifImageDesc &desc = frame.ImageDesc;
    const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || desc.Width <= 0 || desc.Height <= 0 || !frame.RasterBits)
        return QImage();

    GraphicsControlBlock gcb;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &gcb);

    // The picture is the logical screen with the first frame in its place; what the frame does
    // not cover is transparent.
    const int width = gif->SWidth > 0 ? gif->SWidth : desc.Left + desc.Width;
    const int height = gif->SHeight > 0 ? gif->SHeight : desc.Top + desc.Height;
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return QImage();
    image.fill(Qt::transparent);
    for (int y = 0; y < desc.Height; ++y) {
        const int targetY = desc.Top + y;
        if (targetY < 0 || targetY >= height)
            continue;
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(targetY));
        const GifByteType *source = frame.RasterBits + qsizetype(y) * desc.Width;
        for (int x = 0; x < desc.Width; ++x) {
            const int targetX = desc.Left + x;
            const int index = source[x];
            if (targetX < 0 || targetX >= width || index == gcb.TransparentColor
                || index >= map->ColorCount)
                continue;
            const GifColorType &c = map->Colors[index];
            line[targetX] = qRgb(c.Red, c.Green, c.Blue);
        }
    }
    return image;
}

} // namespace

QImage DecodeJpeg(const QByteArray &data)
{
    return decodeJpegWith(data, [&](jpeg_decompress_struct *cinfo, QImage *image) {
        return decodeJpegInto(cinfo, data, image);
    });
}

namespace {

// As decodeJpegInto, for the pixels of piece only. The rows above it are skipped, which spares
// their colour conversion and upsampling, and only the columns about it are converted. The
// smooth upsampling of the colour treats the first and last column that a decoder converts as
// the picture's edges, so the converted columns reach an iMCU past the piece on either side,
// and the piece's own columns come out as in the whole picture.
bool decodeJpegPieceInto(jpeg_decompress_struct *cinfo, const QByteArray &data, const QRect &piece,
                         QImage *image, QImage *row)
{
    if (setjmp(reinterpret_cast<JpegErrorManager *>(cinfo->err)->jump))
        return false;
    startJpeg(cinfo, data);
    const QRect wanted = piece & QRect(0, 0, int(cinfo->output_width), int(cinfo->output_height));
    if (wanted.isEmpty() || wanted.top() != piece.top() || wanted.left() != piece.left()
        || cinfo->output_components != 4)
        return false;
    const int margin = cinfo->max_h_samp_factor * DCTSIZE;
    const int left = std::max(0, wanted.left() - margin);
    const int right = std::min(int(cinfo->output_width), wanted.right() + 1 + margin);
    auto xoffset = JDIMENSION(left);
    auto width = JDIMENSION(right - left);
    if (width < cinfo->output_width)
        jpeg_crop_scanline(cinfo, &xoffset, &width);
    // Both images belong to the caller: an error leaves this function by a long jump, past
    // the destructors of anything made here.
    *row = QImage(int(width), 1, QImage::Format_RGB32);
    *image = QImage(wanted.size(), QImage::Format_RGB32);
    if (row->isNull() || image->isNull())
        return false;
    const auto top = JDIMENSION(wanted.top());
    if (top > 0 && jpeg_skip_scanlines(cinfo, top) != top)
        return false;
    const std::size_t column = std::size_t(wanted.left() - int(xoffset)) * 4;
    for (int y = 0; y < wanted.height(); ++y) {
        JSAMPROW converted = row->scanLine(0);
        if (jpeg_read_scanlines(cinfo, &converted, 1) != 1)
            return false;
        std::memcpy(image->scanLine(y), converted + column, std::size_t(wanted.width()) * 4);
    }
    // The rows below are not wanted: the decoder stops here.
    jpeg_abort_decompress(cinfo);
    return cinfo->err->num_warnings == 0;
}

} // namespace

QImage DecodeJpegPiece(const QByteArray &data, const QRect &piece)
{
    QImage row;
    return decodeJpegWith(data, [&](jpeg_decompress_struct *cinfo, QImage *image) {
        return decodeJpegPieceInto(cinfo, data, piece, image, &row);
    });
}

QImage DecodeGif(const QByteArray &data)
{
    GifSource source { &data, 0 };
    int error = 0;
    GifFileType *gif = DGifOpen(&source, gifRead, &error);
    if (!gif)
        return QImage();
    QImage image = decodeFirstFrame(gif);
    DGifCloseFile(gif, &error);
    return image;
}

namespace {

std::uint32_t le32(const uchar *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
        | std::uint32_t(p[3]) << 24;
}

std::uint16_t le16(const uchar *p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

} // namespace

QImage DecodeIco(const QByteArray &data)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();
    // The directory: reserved 0, type 1 (icon), the count, then 16 bytes an image.
    if (size < 6 + 16 || le16(bytes) != 0 || le16(bytes + 2) != 1 || le16(bytes + 4) < 1)
        return QImage();
    const std::uint32_t length = le32(bytes + 6 + 8);
    const std::uint32_t offset = le32(bytes + 6 + 12);
    if (offset > std::uint32_t(size) || length > std::uint32_t(size) - offset || length < 40)
        return QImage();
    const uchar *header = bytes + offset;
    // An uncompressed bitmap of 24 or 32 bits a pixel, twice as high as the icon: the colours
    // bottom up, then a mask of one bit a pixel, each row padded to 4 bytes.
    const std::uint32_t headerSize = le32(header);
    const auto width = std::int32_t(le32(header + 4));
    const auto doubleHeight = std::int32_t(le32(header + 8));
    const int bits = le16(header + 14);
    if (headerSize < 40 || headerSize > length || width <= 0 || width > 256 || doubleHeight <= 0
        || doubleHeight > 512 || doubleHeight % 2 || (bits != 24 && bits != 32)
        || le32(header + 16) != 0)
        return QImage();
    const int height = doubleHeight / 2;
    const qsizetype colourStride = ((qsizetype(width) * bits + 31) / 32) * 4;
    const qsizetype maskStride = ((qsizetype(width) + 31) / 32) * 4;
    const uchar *colours = header + headerSize;
    if (colourStride * height + maskStride * height > qsizetype(length - headerSize))
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return QImage();
    // A 32-bit image carries its own alpha. The mask of a 24-bit one is not applied: Qt's
    // own icon reader, which the window system was first handed the icon by, shows every pixel.
    for (int y = 0; y < height; ++y) {
        const uchar *row = colours + colourStride * (height - 1 - y);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uchar *p = row + x * (bits / 8);
            line[x] = qRgba(p[2], p[1], p[0], bits == 32 ? p[3] : 255);
        }
    }
    return image;
}

namespace {

QString ResourcePath(const QString &resourcePath)
{
    // A bare file name is looked up among the program's pictures.
    return resourcePath.startsWith(QLatin1Char(':')) ? resourcePath
                                                     : QStringLiteral(":/pictures/") + resourcePath;
}

// The decoders that a picture's extension names; those of the program's own need nothing of
// Qt but QImage, the others are Qt's image reader.
enum class TDecoder { None, Jpeg, Gif, Ico, QtReader };

TDecoder DecoderFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return TDecoder::Jpeg;
    if (suffix == QLatin1String("gif"))
        return TDecoder::Gif;
    if (suffix == QLatin1String("ico"))
        return TDecoder::Ico;
    if (suffix == QLatin1String("png"))
        return TDecoder::QtReader;
    return TDecoder::None;
}

QImage Decode(const std::string &path, TDecoder decoder, const QByteArray &data)
{
    if (data.isNull())
        throw TPictureError(path + " is not among the program's pictures");
    QImage image;
    switch (decoder) {
    case TDecoder::Jpeg:
        image = DecodeJpeg(data);
        break;
    case TDecoder::Gif:
        image = DecodeGif(data);
        break;
    case TDecoder::Ico:
        // The icon's own bitmap needs no image plugin; other contents go to Qt's reader.
        image = DecodeIco(data);
        if (image.isNull())
            image = QImage::fromData(data);
        break;
    case TDecoder::QtReader:
        image = QImage::fromData(data);
        break;
    case TDecoder::None:
        throw TPictureError(path + " has an extension that no decoder takes");
    }
    if (image.isNull())
        throw TPictureError(path + " does not decode");
    return image;
}

QImage DecodeResource(const QString &path)
{
    return Decode(path.toStdString(), DecoderFor(path), PictureData(path));
}

} // namespace

QImage LoadPicture(const QString &resourcePath)
{
    // Decoded once: the controls that show one picture share its pixels.
    const QString path = ResourcePath(resourcePath);
    static std::map<QString, QImage> decoded;
    auto it = decoded.find(path);
    if (it == decoded.end())
        it = decoded.emplace(path, DecodeResource(path)).first;
    return it->second;
}

namespace {

// The pictures on their way from DecodePicturesAhead, until a form asks for them.
std::map<QString, std::future<QImage>> &PicturesAhead()
{
    static std::map<QString, std::future<QImage>> pictures;
    return pictures;
}

} // namespace

std::future<QImage> LoadPictureLater(const QString &resourcePath)
{
    const QString path = ResourcePath(resourcePath);
    if (const auto ahead = PicturesAhead().find(path); ahead != PicturesAhead().end()) {
        std::future<QImage> picture = std::move(ahead->second);
        PicturesAhead().erase(ahead);
        return picture;
    }
    return std::async(std::launch::deferred, DecodeResource, path);
}

std::function<void()> DecodePicturesAhead(const std::vector<QString> &resourcePaths)
{
    struct Job {
        std::string path;
        TDecoder decoder;
        QByteArray data;
        std::shared_ptr<std::promise<QImage>> decoded;
    };
    std::vector<Job> jobs;
    for (const QString &resourcePath : resourcePaths) {
        const QString path = ResourcePath(resourcePath);
        const TDecoder decoder = DecoderFor(path);
        // Only the program's own decoders run ahead: they touch nothing of Qt's but the image.
        if (PicturesAhead().count(path) || (decoder != TDecoder::Jpeg && decoder != TDecoder::Gif))
            continue;
        auto promise = std::make_shared<std::promise<QImage>>();
        PicturesAhead().emplace(path, promise->get_future());
        jobs.push_back({ path.toStdString(), decoder, PictureData(path), std::move(promise) });
    }
    return [jobs = std::move(jobs)] {
        for (const Job &job : jobs) {
            try {
                job.decoded->set_value(Decode(job.path, job.decoder, job.data));
            } catch (...) {
                job.decoded->set_exception(std::current_exception());
            }
        }
    };
}

QByteArray PictureData(const QString &resourcePath)
{
    // The resources' own bytes where they are stored as they are, with no copy made.
    const QResource resource(ResourcePath(resourcePath));
    return resource.isValid() ? resource.uncompressedData() : QByteArray();
}

QIcon LoadIcon(const QString &resourcePath)
{
    try {
        return QIcon(QPixmap::fromImage(LoadPicture(resourcePath)));
    } catch (const TPictureError &) {
        return QIcon();
    }
}
