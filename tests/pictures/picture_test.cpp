// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// picture_test.cpp: the pictures the program carries, their file formats, and the decoders.
#include "picture.h"

#include <QByteArray>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

// A name that cannot be opened gives an empty array rather than a failure, so the tests rely on
// later checks: jpegSegments and parseGif return empty results for input that short, and others
// assert on the size.
QByteArray resource(const char *name)
{
    QFile file(QStringLiteral(":/pictures/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

int u8(const QByteArray &b, qsizetype i)
{
    // A plain char may be signed, in which case the byte 0xff would come out as -1 and fail the
    // marker and flag comparisons. The cast keeps the result within 0 to 255.
    return static_cast<unsigned char>(b.at(i));
}
// JPEG stores the high byte first: 0x03 0xf4 is 3 * 256 + 244 = 1012. The byte at i + 1 must exist
// too.
int be16(const QByteArray &b, qsizetype i)
{
    return u8(b, i) << 8 | u8(b, i + 1);
}
// GIF and ICO store the low byte first: 0x1f 0x00 is 31.
int le16(const QByteArray &b, qsizetype i)
{
    return u8(b, i) | u8(b, i + 1) << 8;
}
quint32 le32(const QByteArray &b, qsizetype i)
{
    // Both halves become unsigned before the shift, since a high half of 0x8000 or more would
    // otherwise be shifted into the sign bit of an int.
    return quint32(le16(b, i)) | quint32(le16(b, i + 2)) << 16;
}

// ---------------------------------------------------------------------------------------------
// JPEG structure: the segments up to the start of the scan.

struct JpegSegment {
    int marker;
    // The payload alone, without the marker and the two length bytes.
    QByteArray body;
};

// Walks from marker to marker by the stored lengths. Data without the start-of-image bytes gives
// an empty list; a byte that is not 0xff, or too few bytes for another header, ends the walk with
// the segments found so far.
std::vector<JpegSegment> jpegSegments(const QByteArray &b)
{
    std::vector<JpegSegment> segments;
    if (b.size() < 4 || u8(b, 0) != 0xff || u8(b, 1) != 0xd8)
        return segments;
    qsizetype i = 2;
    while (i + 4 <= b.size() && u8(b, i) == 0xff) {
        const int marker = u8(b, i + 1);
        // The length counts its own two bytes but not the marker's two. With a length of 16, the
        // body is the 14 bytes from i + 4 and the next marker stands 18 bytes on.
        const int length = be16(b, i + 2);
        segments.push_back({ marker, b.mid(i + 4, length - 2) });
        // The scan header is kept as the last segment. Compressed data follows it, which has no
        // lengths to walk by.
        if (marker == 0xda)
            break;
        i += 2 + length;
    }
    return segments;
}

// Returns the first match, or null. The pointer leads into the caller's vector, so that vector
// must outlive it and stay unchanged.
const JpegSegment *findSegment(const std::vector<JpegSegment> &segments, int marker)
{
    for (const JpegSegment &s : segments)
        if (s.marker == marker)
            return &s;
    return nullptr;
}

// Frame headers share the range 0xc0 to 0xcf with three markers that are not frames: 0xc4 (Huffman
// tables), 0xc8 (reserved) and 0xcc (arithmetic conditioning). Baseline, 0xc0, lies just below the
// range tested. A file with no frame at all also gives false, so the tests look for 0xc0
// separately.
bool hasFrameOtherThanBaseline(const std::vector<JpegSegment> &segments)
{
    for (const JpegSegment &s : segments)
        if (s.marker >= 0xc1 && s.marker <= 0xcf && s.marker != 0xc4 && s.marker != 0xc8
            && s.marker != 0xcc)
            return true;
    return false;
}

struct Sof {
    int precision = 0, height = 0, width = 0;
    // Parallel lists with one entry per colour component. A sampling byte holds the horizontal
    // factor in its high four bits and the vertical one in its low four, so 0x22 means 2 x 2.
    std::vector<int> ids, sampling;
};

Sof parseSof0(const JpegSegment &s)
{
    Sof sof;
    // Height comes before width in the frame header, so swapping these two reads would turn the
    // picture on its side. The body must hold 6 + 3 * count bytes.
    sof.precision = u8(s.body, 0);
    sof.height = be16(s.body, 1);
    sof.width = be16(s.body, 3);
    const int count = u8(s.body, 5);
    // A component takes three bytes: its id, its sampling factors and its quantization table
    // number, which is not kept. For the second component, c = 1, the id is at 9 and the sampling
    // at 10.
    for (int c = 0; c < count; ++c) {
        sof.ids.push_back(u8(s.body, 6 + 3 * c));
        sof.sampling.push_back(u8(s.body, 7 + 3 * c));
    }
    return sof;
}

TEST(BackgroundFile, IsBaselineJfif101WithColourSampledAtHalfResolution)
{
    const QByteArray bytes = resource("background.jpg");
    const std::vector<JpegSegment> segments = jpegSegments(bytes);
    ASSERT_FALSE(segments.empty()) << "no JPEG start of image";

    const JpegSegment *app0 = findSegment(segments, 0xe0);
    ASSERT_NE(app0, nullptr);
    // Five bytes of identifier and two of version are read below.
    ASSERT_GE(app0->body.size(), 7);
    // The explicit length keeps the zero byte, which is part of the identifier; without it the
    // array would end after the four letters.
    EXPECT_EQ(app0->body.left(5), QByteArray("JFIF\0", 5));
    EXPECT_EQ(u8(app0->body, 5), 1) << "JFIF major version";
    EXPECT_EQ(u8(app0->body, 6), 1) << "JFIF minor version";

    EXPECT_FALSE(hasFrameOtherThanBaseline(segments));
    const JpegSegment *sof0 = findSegment(segments, 0xc0);
    ASSERT_NE(sof0, nullptr) << "no baseline frame header";
    const Sof sof = parseSof0(*sof0);
    EXPECT_EQ(sof.precision, 8);
    EXPECT_EQ(sof.width, 1012);
    EXPECT_EQ(sof.height, 756);
    // Luma at full resolution (2 x 2 blocks per unit), both chroma components at half.
    EXPECT_EQ(sof.sampling, (std::vector<int> { 0x22, 0x11, 0x11 }));
}

// The size bounds catch a picture replaced or saved again at another quality even when its
// dimensions stay the same.
TEST(DialogPictureFile, IsSmallBaselineJpegWithThreeComponents)
{
    const QByteArray bytes = resource("dialog.jpg");
    EXPECT_GE(bytes.size(), 2400);
    EXPECT_LE(bytes.size(), 3000);
    const std::vector<JpegSegment> segments = jpegSegments(bytes);
    // This has to stop the test on a null result, because the next line dereferences the same
    // search.
    ASSERT_NE(findSegment(segments, 0xe0), nullptr) << "no JFIF header";
    EXPECT_EQ(findSegment(segments, 0xe0)->body.left(5), QByteArray("JFIF\0", 5));
    EXPECT_FALSE(hasFrameOtherThanBaseline(segments));
    const JpegSegment *sof0 = findSegment(segments, 0xc0);
    ASSERT_NE(sof0, nullptr);
    const Sof sof = parseSof0(*sof0);
    EXPECT_EQ(sof.width, 150);
    EXPECT_EQ(sof.height, 150);
    EXPECT_EQ(sof.ids.size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// GIF structure: the header, the global palette and the blocks in their order.

struct GifBlock {
    enum Kind { Extension, Image } kind;
    int label; // the extension's label, 0 for an image
    QByteArray data; // the extension's joined sub-blocks, or the image descriptor
};

struct GifFile {
    QByteArray signature;
    // The packed byte tells in its top bit whether a global palette follows, and in its low three
    // bits how large that palette is.
    int width = 0, height = 0, packed = 0;
    std::vector<QRgb> palette;
    std::vector<GifBlock> blocks;
    // Set when the trailer byte is reached. A parse that stops earlier leaves it false but keeps
    // the blocks collected until then.
    bool complete = false;
};

// Joins a chain of length-prefixed chunks up to the zero length that ends it, and moves the
// caller's position past that zero. For 02 41 42 01 43 00 it gives 41 42 43 and advances i by 6.
// In cut data i may end up beyond the array, which also ends the caller's loop.
QByteArray subBlocks(const QByteArray &b, qsizetype &i)
{
    QByteArray joined;
    while (i < b.size()) {
        const int n = u8(b, i++);
        if (n == 0)
            return joined;
        joined += b.mid(i, n);
        i += n;
    }
    return joined;
}

GifFile parseGif(const QByteArray &b)
{
    GifFile gif;
    // The signature takes 6 bytes and the screen descriptor 7, so the palette or the first block
    // starts at 13.
    if (b.size() < 13)
        return gif;
    gif.signature = b.left(6);
    gif.width = le16(b, 6);
    gif.height = le16(b, 8);
    gif.packed = u8(b, 10);
    qsizetype i = 13;
    if (gif.packed & 0x80) {
        // The size field stores an exponent less one: 6 stands for 1 << 7 = 128 entries of three
        // bytes.
        const int entries = 1 << ((gif.packed & 7) + 1);
        for (int e = 0; e < entries && i + 3 <= b.size(); ++e, i += 3)
            gif.palette.push_back(qRgb(u8(b, i), u8(b, i + 1), u8(b, i + 2)));
    }
    while (i < b.size()) {
        const int introducer = u8(b, i++);
        if (introducer == 0x3b) {
            gif.complete = true;
            break;
        }
        // The label has to be taken before subBlocks runs, as it stands between the introducer and
        // the first chunk length.
        if (introducer == 0x21 && i < b.size()) {
            const int label = u8(b, i++);
            gif.blocks.push_back({ GifBlock::Extension, label, subBlocks(b, i) });
        } else if (introducer == 0x2c && i + 9 <= b.size()) {
            // The descriptor holds left, top, width and height as two bytes each, then a flag byte
            // at 8.
            const QByteArray descriptor = b.mid(i, 9);
            i += 9;
            // A palette of the frame's own stands between the descriptor and the pixel data and is
            // stepped over. Without this skip its colours would be read as chunk lengths.
            if (u8(descriptor, 8) & 0x80)
                i += 3 * (1 << ((u8(descriptor, 8) & 7) + 1));
            ++i; // LZW minimum code size
            // Called for its effect on i: the compressed pixels are dropped, since these tests
            // look at the structure and leave the pixels to the decoders.
            subBlocks(b, i);
            gif.blocks.push_back({ GifBlock::Image, 0, descriptor });
        } else {
            // An unknown introducer gives no length to skip by, so the walk ends here with
            // complete still false.
            break;
        }
    }
    return gif;
}

// Entry 127 is also the index that the control block marks as transparent. The loop makes sure
// that no visible entry shares its black.
TEST(MarkFile, IsGif89aWithA128ColourPaletteWhoseOnlyBlackIsEntry127)
{
    const GifFile gif = parseGif(resource("mark.gif"));
    EXPECT_EQ(gif.signature, QByteArray("GIF89a"));
    EXPECT_EQ(gif.width, 31);
    EXPECT_EQ(gif.height, 30);
    EXPECT_TRUE(gif.packed & 0x80) << "no global colour table";
    EXPECT_EQ(gif.packed & 7, 6) << "global colour table size field";
    ASSERT_EQ(gif.palette.size(), 128u);
    EXPECT_EQ(gif.palette[127], qRgb(0, 0, 0));
    for (int e = 0; e < 127; ++e)
        EXPECT_NE(gif.palette[size_t(e)], qRgb(0, 0, 0)) << "entry " << e << " is black too";
}

TEST(MarkFile, HasOneFrameAfterATransparencyControlAndAComment)
{
    const GifFile gif = parseGif(resource("mark.gif"));
    ASSERT_TRUE(gif.complete) << "no trailer";

    std::vector<int> order;
    // An image has label 0, so its introducer 0x2c stands in for it. That puts extensions and
    // images in one list whose order can be compared at once.
    for (const GifBlock &block : gif.blocks)
        order.push_back(block.kind == GifBlock::Image ? 0x2c : block.label);
    // Graphic control (0xf9), comment (0xfe), then the one image.
    EXPECT_EQ(order, (std::vector<int> { 0xf9, 0xfe, 0x2c }));
    ASSERT_EQ(gif.blocks.size(), 3u);

    const QByteArray &control = gif.blocks[0].data;
    // The four bytes are the flags, the delay in two bytes, low byte first, and the transparent
    // index. The flags hold the transparency bit at 0 and the disposal method from bit 2 on; the
    // delay counts hundredths of a second, so 10 is a tenth.
    ASSERT_EQ(control.size(), 4);
    EXPECT_TRUE(u8(control, 0) & 0x01) << "transparency flag";
    EXPECT_EQ((u8(control, 0) >> 2) & 7, 1) << "disposal method";
    EXPECT_EQ(le16(control, 1), 10) << "delay";
    EXPECT_EQ(u8(control, 3), 127) << "transparent index";

    EXPECT_FALSE(gif.blocks[1].data.isEmpty()) << "empty comment";

    // Left, top, width and height show that the frame covers the whole 31 x 30 screen. That is why
    // pixel positions in the frame and in the picture can be compared directly further down.
    const QByteArray &image = gif.blocks[2].data;
    EXPECT_EQ(le16(image, 0), 0);
    EXPECT_EQ(le16(image, 2), 0);
    EXPECT_EQ(le16(image, 4), 31);
    EXPECT_EQ(le16(image, 6), 30);
    EXPECT_EQ(u8(image, 8) & 0x80, 0) << "the frame has a palette of its own";
    EXPECT_EQ(u8(image, 8) & 0x40, 0) << "the frame is interlaced";
}

TEST(IconFile, HoldsOne48By48ImageAt24BitsPerPixel)
{
    const QByteArray bytes = resource("icon.ico");
    // The directory header takes 6 bytes and its single entry 16, so 22 in all; the bitmap header
    // adds 40.
    ASSERT_GE(bytes.size(), 22 + 40);
    EXPECT_EQ(le16(bytes, 0), 0);
    EXPECT_EQ(le16(bytes, 2), 1) << "not an icon";
    ASSERT_EQ(le16(bytes, 4), 1) << "number of images";
    EXPECT_EQ(u8(bytes, 6), 48);
    EXPECT_EQ(u8(bytes, 7), 48);
    EXPECT_EQ(le16(bytes, 12), 24);
    // The entry's size and offset must lead exactly to the end of the file, with nothing after the
    // image. Bitmap rows are padded to four bytes: 48 pixels of 3 bytes are 144 already, while 48
    // mask bits are 6 bytes padded to 8. With the header that makes 40 + 6912 + 384 = 7336.
    const quint32 size = le32(bytes, 14);
    const quint32 offset = le32(bytes, 18);
    ASSERT_EQ(offset + size, quint32(bytes.size()));
    // The bitmap header: colour rows and mask rows together, so twice the height.
    EXPECT_EQ(le32(bytes, offset), 40u);
    EXPECT_EQ(le32(bytes, offset + 4), 48u);
    EXPECT_EQ(le32(bytes, offset + 8), 96u);
    EXPECT_EQ(le16(bytes, offset + 14), 24);
    // 48 rows of 144 colour bytes and 48 rows of 8 mask bytes.
    EXPECT_EQ(size, 40u + 48 * 144 + 48 * 8);
}

// ---------------------------------------------------------------------------------------------
// Decoding the resources as the program does.

// The program decodes its icon itself; Qt's own icon reader is the reference.
TEST(IconPicture, DecodesPixelForPixelAsQtsIconReaderDoes)
{
    const QByteArray bytes = resource("icon.ico");
    // Naming the format makes Qt use its icon reader. If that reader is absent the image is null,
    // and it stays null through the conversion, so the assertion below catches it.
    const QImage reference = QImage::fromData(bytes, "ICO").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(reference.isNull()) << "Qt's icon reader is not installed";
    const QImage decoded = DecodeIco(bytes);
    ASSERT_EQ(decoded.size(), reference.size());
    int transparent = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb a = decoded.pixel(x, y), b = reference.pixel(x, y);
            // Fully transparent pixels may differ in their colour, which is never shown.
            if (qAlpha(a) == 0 && qAlpha(b) == 0) {
                ++transparent;
                continue;
            }
            ASSERT_EQ(a, b) << "at " << x << ", " << y;
        }
    }
    // Were both images wholly transparent, the loop would skip all pixels and compare nothing;
    // this line rules that out.
    EXPECT_LT(transparent, reference.width() * reference.height()) << "nothing shows";
}

// A repaint decodes only the piece it needs; it must hold the very pixels of the whole
// picture, whatever row and column the piece starts on: the colour is sampled at half height
// and half width, so odd and even rows and columns are decoded differently, and a decoder
// that converts only some columns smooths the colour at their ends as at the picture's edges.
TEST(DecodeJpegPiece, GivesThePixelsOfTheWholePicture)
{
    const QByteArray bytes = resource("background.jpg");
    const QImage whole = DecodeJpeg(bytes);
    ASSERT_FALSE(whole.isNull());
    // The pieces mix odd and even starts, single pixels, the far corner and long strips. With
    // colour at half resolution a coding unit covers 16 x 16 pixels, so the piece at 15, 145 with
    // width 2 takes its two columns from neighbouring units.
    const QRect pieces[] = {
        { 0, 0, 1012, 1 },   { 0, 0, 1012, 30 },   { 0, 1, 1012, 1 },    { 0, 7, 1012, 9 },
        { 0, 755, 1012, 1 }, { 0, 740, 1012, 50 }, // full rows, the last band cut by the bottom
        { 0, 0, 1, 1 },      { 1011, 755, 1, 1 },  { 1, 1, 1, 1 },       { 15, 145, 2, 31 },
        { 16, 146, 17, 30 }, { 405, 149, 31, 30 }, { 406, 393, 31, 34 }, { 990, 720, 40, 36 },
        { 31, 0, 33, 756 },  { 0, 300, 600, 5 },   { 411, 0, 601, 3 },
    };
    for (const QRect &piece : pieces) {
        SCOPED_TRACE(testing::Message() << "piece at " << piece.x() << ", " << piece.y() << ", "
                                        << piece.width() << " x " << piece.height());
        const QImage decoded = DecodeJpegPiece(bytes, piece);
        // The decoder is expected to clip a piece that reaches over the edge: 50 rows from 740
        // leave the 16 rows 740 to 755.
        const QRect inside = piece & whole.rect();
        ASSERT_EQ(decoded.size(), inside.size());
        // Row y of the piece is row top + y of the whole picture, starting left * 4 bytes in, as a
        // pixel takes four bytes. Comparing raw bytes demands exact equality in all four, with no
        // tolerance for rounding.
        for (int y = 0; y < inside.height(); ++y)
            ASSERT_EQ(std::memcmp(decoded.constScanLine(y),
                                  whole.constScanLine(inside.top() + y) + inside.left() * 4,
                                  std::size_t(inside.width()) * 4),
                      0)
                << "row " << inside.top() + y;
    }
    // A piece wholly outside gives a null image. Row 756 is the first below the picture and column
    // 1012 the first to its right.
    EXPECT_TRUE(DecodeJpegPiece(bytes, { 0, whole.height(), 10, 1 }).isNull())
        << "below the picture";
    EXPECT_TRUE(DecodeJpegPiece(bytes, { whole.width(), 0, 1, 1 }).isNull())
        << "right of the picture";
    EXPECT_TRUE(DecodeJpegPiece(bytes.left(bytes.size() / 2), { 100, 700, 50, 10 }).isNull())
        << "cut short";
}

// Also shows that a bare file name and the full resource path lead to the same picture.
TEST(LoadPicture, DecodesEachPictureOnceForEveryControlThatShowsIt)
{
    const QImage first = LoadPicture(QStringLiteral(":/pictures/mark.gif"));
    const QImage second = LoadPicture(QStringLiteral("mark.gif"));
    // Compares addresses, not pixels: copies of a QImage share their data, so equal pointers prove
    // one decoding. constBits matters here, because bits would detach a copy and give it an
    // address of its own.
    EXPECT_EQ(first.constBits(), second.constBits()) << "decoded again";
}

TEST(LoadPicture, DecodesEveryResourceToItsSizeAndKind)
{
    struct Case {
        const char *name;
        QSize size;
        QImage::Format format; // Format_Invalid: whatever the window system's reader gives
    };
    const Case cases[] = {
        { "background.jpg", QSize(1012, 756), QImage::Format_RGB32 },
        { "mark.gif", QSize(31, 30), QImage::Format_ARGB32 },
        { "dialog.jpg", QSize(150, 150), QImage::Format_RGB32 },
        { "icon.ico", QSize(48, 48), QImage::Format_Invalid },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = LoadPicture(QStringLiteral(":/pictures/") + QLatin1String(c.name));
        EXPECT_EQ(image.size(), c.size);
        if (c.format != QImage::Format_Invalid) {
            EXPECT_EQ(image.format(), c.format);
        }
    }
}

// The tolerance is inclusive and applies to red, green and blue separately; alpha is ignored.
bool near(QRgb c, int r, int g, int b, int tolerance)
{
    return std::abs(qRed(c) - r) <= tolerance && std::abs(qGreen(c) - g) <= tolerance
        && std::abs(qBlue(c) - b) <= tolerance;
}

enum class Look { Parchment, Sky, Gold, White };

// Tests a colour by ranges rather than by exact value, because JPEG compression shifts colours
// slightly. For example rgb(150, 190, 230) passes as sky: blue is at least 200, exceeds red by 80,
// and green is above red.
bool looks(QRgb c, Look look)
{
    switch (look) {
    case Look::Parchment:
        return near(c, 248, 232, 196, 8);
    case Look::Sky:
        return qBlue(c) >= 200 && qBlue(c) - qRed(c) >= 30 && qGreen(c) > qRed(c);
    case Look::Gold:
        // Warm and clearly darker and more saturated than the paper.
        return qRed(c) >= 140 && qRed(c) > qGreen(c) && qGreen(c) > qBlue(c) && qBlue(c) <= 140
            && !near(c, 248, 232, 196, 30);
    case Look::White:
        return near(c, 255, 255, 255, 4);
    }
    // Reached only by a value outside the enumerators; without it such a call would run off the
    // end of a function that must return a value.
    return false;
}

const char *lookName(Look look)
{
    switch (look) {
    case Look::Parchment:
        return "parchment";
    case Look::Sky:
        return "sky blue";
    case Look::Gold:
        return "golden brown";
    case Look::White:
        return "white";
    }
    return "";
}

TEST(BackgroundPicture, ShowsPlainParchmentWhereTheControlsStand)
{
    const QImage image = DecodeJpeg(resource("background.jpg"));
    // The sample points below are fixed for this size, so a picture of other dimensions has to
    // stop the test first.
    ASSERT_EQ(image.size(), QSize(1012, 756));
    struct Sample {
        const char *where;
        QPoint at;
        Look look;
    };
    const Sample samples[] = {
        { "grid field, left", QPoint(100, 200), Look::Parchment },
        { "grid field, right", QPoint(700, 300), Look::Parchment },
        { "grid field, bottom", QPoint(300, 450), Look::Parchment },
        { "grid field, top", QPoint(400, 130), Look::Parchment },
        { "title box", QPoint(500, 80), Look::Parchment },
        { "title box, right end", QPoint(940, 60), Look::Parchment },
        { "under the title box, credit line", QPoint(800, 126), Look::Parchment },
        { "clue box", QPoint(500, 570), Look::Parchment },
        { "clue box, lower left", QPoint(80, 660), Look::Parchment },
        { "strip for the buttons", QPoint(680, 705), Look::Parchment },
        { "sky, top left", QPoint(5, 5), Look::Sky },
        { "sky, right", QPoint(1005, 380), Look::Sky },
        { "sky, bottom", QPoint(300, 750), Look::Sky },
        { "frame, left side", QPoint(20, 250), Look::Gold },
        { "frame, right side", QPoint(992, 560), Look::Gold },
        { "frame, top side", QPoint(250, 20), Look::Gold },
        { "frame, bottom side", QPoint(750, 735), Look::Gold },
    };
    for (const Sample &s : samples) {
        const QRgb c = image.pixel(s.at);
        EXPECT_TRUE(looks(c, s.look))
            << s.where << " at (" << s.at.x() << ", " << s.at.y() << ") is rgb(" << qRed(c) << ", "
            << qGreen(c) << ", " << qBlue(c) << "), not " << lookName(s.look);
    }
}

TEST(BackgroundPicture, HasTheIllustrationRightOfTheGridField)
{
    // The figures are drawn in colour, so the region holds many pixels far from the paper.
    const QImage image = DecodeJpeg(resource("background.jpg"));
    ASSERT_FALSE(image.isNull());
    int drawn = 0;
    // Both bounds are inclusive, giving 246 x 175 = 43050 pixels. The comparison adds 1 for a
    // pixel that is off the paper colour by more than 24 in some channel, and the sum must exceed
    // 42630 / 5 = 8526, about a fifth of the region.
    for (int y = 288; y <= 462; ++y)
        for (int x = 738; x <= 983; ++x)
            drawn += !near(image.pixel(x, y), 248, 232, 196, 24);
    EXPECT_GT(drawn, 245 * 174 / 5);
}

TEST(DialogPicture, StandsOnWhite)
{
    const QImage image = DecodeJpeg(resource("dialog.jpg"));
    ASSERT_EQ(image.size(), QSize(150, 150));
    // The corners are taken two pixels in from the edges: 147 is 149 - 2.
    for (const QPoint at : { QPoint(2, 2), QPoint(147, 2), QPoint(2, 147), QPoint(147, 147) })
        EXPECT_TRUE(looks(image.pixel(at), Look::White)) << at.x() << ", " << at.y();
}

// The mark's pixel indices as giflib reads them, beside the program's decoder.
struct GifIndices {
    // A transparent index of -1 means that none is marked.
    int width = 0, height = 0, transparent = -1;
    std::vector<int> indices;
    std::vector<QRgb> palette;
};

int readFromArray(GifFileType *gif, GifByteType *buffer, int wanted)
{
    // giflib hands back the pointer given to DGifOpen, here the array together with the position
    // read up to.
    auto *source = static_cast<std::pair<const QByteArray *, qsizetype> *>(gif->UserData);
    // Near the end fewer bytes are left than wanted. The smaller count is returned, 0 once all is
    // read, and giflib takes a short count as a failed read.
    const int n = int(std::min<qsizetype>(wanted, source->first->size() - source->second));
    std::memcpy(buffer, source->first->constData() + source->second, size_t(n));
    source->second += n;
    return n;
}

// Gives the raw palette indices by a route independent of DecodeGif. Data that giflib rejects
// leaves the sizes at 0, which the caller's assertion on width * height detects before it indexes
// anything.
GifIndices readIndices(const QByteArray &bytes)
{
    GifIndices out;
    // The pair must live until DGifCloseFile, since giflib keeps its address and the callback
    // advances the position in it.
    std::pair<const QByteArray *, qsizetype> source { &bytes, 0 };
    int error = 0;
    GifFileType *gif = DGifOpen(&source, readFromArray, &error);
    if (!gif)
        return out;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage &frame = gif->SavedImages[0];
        out.width = frame.ImageDesc.Width;
        out.height = frame.ImageDesc.Height;
        for (int i = 0; i < out.width * out.height; ++i)
            out.indices.push_back(frame.RasterBits[i]);
        // The global palette is the right one here because MarkFile checks that the frame brings
        // none of its own.
        for (int e = 0; e < gif->SColorMap->ColorCount; ++e) {
            const GifColorType &c = gif->SColorMap->Colors[e];
            out.palette.push_back(qRgb(c.Red, c.Green, c.Blue));
        }
        GraphicsControlBlock gcb;
        if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK)
            out.transparent = gcb.TransparentColor;
    }
    // Closing frees the saved images and the palette, so everything needed has been copied into
    // out before this point.
    DGifCloseFile(gif, &error);
    return out;
}

TEST(MarkPicture, LeavesOutTheTransparentIndexAndKeepsEveryOtherPixelOpaque)
{
    const QByteArray bytes = resource("mark.gif");
    const GifIndices file = readIndices(bytes);
    ASSERT_EQ(file.width * file.height, 31 * 30);
    ASSERT_EQ(file.transparent, 127);
    const QImage image = DecodeGif(bytes);
    ASSERT_EQ(image.size(), QSize(31, 30));

    int transparent = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 31; ++x) {
            // Indices lie row after row: x = 30, y = 0 is 30 and x = 0, y = 1 is 31.
            const int index = file.indices[size_t(y * 31 + x)];
            const QRgb c = image.pixel(x, y);
            if (index == 127) {
                ++transparent;
                EXPECT_EQ(qAlpha(c), 0) << "at " << x << ", " << y;
            } else {
                EXPECT_EQ(qAlpha(c), 255) << "at " << x << ", " << y;
                EXPECT_EQ(c, file.palette[size_t(index)]) << "at " << x << ", " << y;
            }
        }
    }
    // The hand stands free: its corners are see-through, and so is a good part of the square.
    EXPECT_EQ(qAlpha(image.pixel(30, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // Of 930 pixels, more than 186 and fewer than 744 must be transparent, so a decoder that marks
    // nearly all or nearly none fails here.
    EXPECT_GT(transparent, 31 * 30 / 5);
    EXPECT_LT(transparent, 31 * 30 * 4 / 5);
}

// A GIF written to memory by giflib, for the decoder's cases that the mark does not show.
int writeToArray(GifFileType *gif, const GifByteType *data, int length)
{
    // Appends to the array behind UserData and reports the full length, as giflib treats any other
    // count as a failed write.
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// Builds a GIF of 4 x 1 pixels whose indices are 0, 1, 2, 3, so that the decoded row shows the
// chosen palette in its order. The two palettes have no colour in common, which makes a mix-up
// visible.
QByteArray smallGif(bool localPalette, bool transparency)
{
    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, writeToArray, &error);
    GifColorType colours[4] = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 9, 9, 9 } };
    ColorMapObject *global = GifMakeMapObject(4, colours);
    GifColorType others[4] = { { 10, 20, 30 }, { 40, 50, 60 }, { 70, 80, 90 }, { 1, 2, 3 } };
    ColorMapObject *local = GifMakeMapObject(4, others);
    // Control blocks belong to GIF89a. The version is set before the screen descriptor because the
    // signature is written along with it.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 4, 1, 2, 0, global);
    // The control block applies to the image that follows, so it has to be written before the
    // image descriptor.
    if (transparency) {
        GraphicsControlBlock gcb {};
        gcb.TransparentColor = 3;
        GifByteType extension[4];
        EGifGCBToExtension(&gcb, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    // Without a palette of its own the frame leaves the decoder to fall back on the global one.
    EGifPutImageDesc(gif, 0, 0, 4, 1, false, localPalette ? local : nullptr);
    GifPixelType line[4] = { 0, 1, 2, 3 };
    EGifPutLine(gif, line, 4);
    EGifCloseFile(gif, &error);
    // Both maps were made here and remain this function's to free, whether or not the local one
    // was used.
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return out;
}

TEST(DecodeGif, TakesTheFramesOwnPaletteOrElseTheGlobalOneAndOnlyTheMarkedTransparency)
{
    struct Case {
        const char *name;
        bool localPalette, transparency;
        // An expected colour with alpha 0 asks for transparency alone; its red, green and blue are
        // not compared.
        std::vector<QRgb> expected;
    };
    const Case cases[] = {
        { "global palette, no control block",
          false,
          false,
          { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(9, 9, 9) } },
        { "global palette, index 3 transparent",
          false,
          true,
          { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgba(0, 0, 0, 0) } },
        { "frame's own palette",
          true,
          false,
          { qRgb(10, 20, 30), qRgb(40, 50, 60), qRgb(70, 80, 90), qRgb(1, 2, 3) } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = DecodeGif(smallGif(c.localPalette, c.transparency));
        ASSERT_EQ(image.size(), QSize(4, 1));
        for (int x = 0; x < 4; ++x) {
            const QRgb got = image.pixel(x, 0);
            if (qAlpha(c.expected[size_t(x)]) == 0) {
                EXPECT_EQ(qAlpha(got), 0) << "pixel " << x;
            } else {
                EXPECT_EQ(got, c.expected[size_t(x)]) << "pixel " << x;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Damaged data.

QByteArray noise(int size)
{
    QByteArray b(size, '\0');
    // The fixed start value gives the same bytes on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps at 32 bits, and the top byte is taken because the low bits of such
    // a generator repeat after short cycles.
    quint32 state = 12345;
    for (char &c : b) {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    return b;
}

TEST(Decoders, RefuseDamagedData)
{
    const QByteArray jpeg = resource("background.jpg");
    const QByteArray dialog = resource("dialog.jpg");
    const QByteArray gif = resource("mark.gif");
    const QByteArray icon = resource("icon.ico");
    // An empty resource would let the cut-down cases pass without testing anything, as empty data
    // is refused anyway.
    ASSERT_FALSE(jpeg.isEmpty());
    ASSERT_FALSE(gif.isEmpty());
    ASSERT_FALSE(icon.isEmpty());
    // Writing to the copy detaches it, so dialog keeps its bytes for the other cases.
    QByteArray corruptHeader = dialog;
    corruptHeader[2] = char(0x00); // the first marker no longer is one
    struct Case {
        const char *name;
        std::function<QImage(const QByteArray &)> decode;
        QByteArray data;
    };
    // The cuts follow the formats: 13 + 3 * 128 = 397 bytes are the GIF's header and palette, and
    // 22 bytes are the icon's directory. The last 100 bytes of the icon fall within its 384 bytes
    // of mask, so the colours are whole and the decoder must still refuse.
    const Case cases[] = {
        { "JPEG cut in half", DecodeJpeg, jpeg.left(jpeg.size() / 2) },
        { "JPEG cut just before its end marker", DecodeJpeg, dialog.left(dialog.size() - 40) },
        { "JPEG with a broken marker", DecodeJpeg, corruptHeader },
        { "JPEG header only", DecodeJpeg, jpeg.left(2) },
        { "random bytes as JPEG", DecodeJpeg, noise(4000) },
        { "nothing as JPEG", DecodeJpeg, QByteArray() },
        { "GIF cut in half", DecodeGif, gif.left(gif.size() / 2) },
        { "GIF without its image", DecodeGif, gif.left(13 + 3 * 128) },
        { "random bytes as GIF", DecodeGif, noise(4000) },
        { "nothing as GIF", DecodeGif, QByteArray() },
        { "GIF given to the JPEG decoder", DecodeJpeg, gif },
        { "JPEG given to the GIF decoder", DecodeGif, dialog },
        { "icon cut short", DecodeIco, icon.left(icon.size() - 100) },
        { "icon directory only", DecodeIco, icon.left(22) },
        { "random bytes as an icon", DecodeIco, noise(4000) },
        { "GIF given to the icon decoder", DecodeIco, gif },
    };
    for (const Case &c : cases)
        EXPECT_TRUE(c.decode(c.data).isNull()) << c.name;
}

} // namespace

TEST(LoadPicture, RefusesAMissingOrDamagedPictureInsteadOfShowingItBlank)
{
    const char *const paths[] = {
        ":/pictures/missing.jpg", // not among the resources
        ":/damaged/notapicture.bmp", // an extension that no decoder takes
        ":/damaged/truncated.jpg", // cut short
    };
    for (const char *path : paths) {
        SCOPED_TRACE(path);
        EXPECT_THROW(LoadPicture(QString::fromLatin1(path)), TPictureError);
        // Taken later, the refusal comes when the picture is taken.
        const std::shared_future<QImage> later = LoadPictureLater(QString::fromLatin1(path));
        // The request itself stands outside EXPECT_THROW, so it must not throw; the error has to
        // travel in the future and appear at get.
        EXPECT_THROW(later.get(), TPictureError);
    }
    // Decoded ahead, on another thread before any form asks for them, the same.
    std::vector<QString> ahead;
    for (const char *path : paths)
        ahead.push_back(QString::fromLatin1(path));
    // Joining first means the decoding is over before the requests below. An exception leaving the
    // thread's function would end the whole program, so a refusal has to be held until its picture
    // is taken.
    std::thread(DecodePicturesAhead(ahead)).join();
    for (const QString &path : ahead)
        EXPECT_THROW(LoadPictureLater(path).get(), TPictureError) << path.toStdString();
}

// A picture decoded ahead is the picture as it decodes in place, given once; a later request
// decodes it again.
TEST(LoadPicture, APictureDecodedAheadIsTakenAsItDecodes)
{
    const QString dialog = QStringLiteral("dialog.jpg");
    // DecodePicturesAhead itself runs here, before the thread starts, and returns the work for the
    // thread to do. The request on the next line may therefore come before, during or after the
    // decoding, and must give the picture in each case.
    std::thread decoding(DecodePicturesAhead({ dialog }));
    std::future<QImage> ahead = LoadPictureLater(dialog);
    decoding.join();
    // QImage compares by content here, unlike the address comparison in the test of shared
    // pictures.
    EXPECT_EQ(ahead.get(), LoadPicture(dialog));
    // The picture decoded ahead went to the first request. This one names it by its full path and
    // still gets equal pixels.
    EXPECT_EQ(LoadPictureLater(QStringLiteral(":/pictures/dialog.jpg")).get(), LoadPicture(dialog));
}
