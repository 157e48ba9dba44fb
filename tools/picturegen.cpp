// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// picturegen.cpp: draws the program's pictures and writes them in the formats the program carries.
//
// Usage: picturegen FOLDER. Writes background.jpg, mark.gif, dialog.jpg and icon.ico into FOLDER,
// and the icon for the desktop's icon theme at every size it is installed in into FOLDER/icons.
// Everything is drawn in code, so the pictures can be remade exactly from this file.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>

namespace {

const QColor kParchment(248, 232, 196);

// ---------------------------------------------------------------------------------------------
// Noise for the paper's texture: smooth value noise from a fixed hash, so every run draws the same.

quint32 hash2(int x, int y, quint32 seed)
{
    quint32 h = quint32(x) * 374761393u + quint32(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double lattice(int x, int y, quint32 seed)
{
    return (hash2(x, y, seed) & 0xffff) / 65535.0;
}

double smoothNoise(double x, double y, quint32 seed)
{
    const int ix = int(std::floor(x));
    const int iy = int(std::floor(y));
    const double fx = x - ix;
    const double fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double a = lattice(ix, iy, seed);
    const double b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed);
    const double d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Centred on 0, roughly -1..1.
double fractalNoise(double x, double y, quint32 seed)
{
    double sum = 0;
    double amplitude = 1;
    double norm = 0;
    double scale = 1.0 / 90;
    for (int octave = 0; octave < 4; ++octave) {
        sum += amplitude * (smoothNoise(x * scale, y * scale, seed + octave) - 0.5) * 2;
        norm += amplitude;
        amplitude *= 0.55;
        scale *= 2.3;
    }
    return sum / norm;
}

int clampByte(double v)
{
    return std::clamp(int(std::lround(v)), 0, 255);
}

// ---------------------------------------------------------------------------------------------
// Writers.

bool writeJpeg(const QImage &image, const QString &path, int quality, QByteArray *out = nullptr)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // JFIF 1.01, YCbCr with the colour sampled at half resolution both ways, baseline tables.
    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 1;
    cinfo.density_unit = 1;
    cinfo.X_density = 96;
    cinfo.Y_density = 96;
    jpeg_set_colorspace(&cinfo, JCS_YCbCr);
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    cinfo.comp_info[1].h_samp_factor = 1;
    cinfo.comp_info[1].v_samp_factor = 1;
    cinfo.comp_info[2].h_samp_factor = 1;
    cinfo.comp_info[2].v_samp_factor = 1;
    cinfo.optimize_coding = TRUE;
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    if (out)
        *out = bytes;
    if (path.isEmpty())
        return true;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The quality whose file size lands nearest the wanted size.
int qualityForSize(const QImage &image, qsizetype wanted)
{
    int best = 75;
    qsizetype bestDistance = -1;
    for (int quality = 10; quality <= 100; ++quality) {
        QByteArray bytes;
        writeJpeg(image, QString(), quality, &bytes);
        const qsizetype distance = std::abs(bytes.size() - wanted);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = quality;
        }
    }
    return best;
}

void putLe16(QByteArray &b, int v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

void putLe32(QByteArray &b, quint32 v)
{
    putLe16(b, int(v & 0xffff));
    putLe16(b, int(v >> 16));
}

// One 24-bit image with its AND mask; pixels of alpha below half are masked out.
bool writeIco(const QImage &image, const QString &path)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width();
    const int h = argb.height();
    const int xorStride = (w * 3 + 3) / 4 * 4;
    const int andStride = ((w + 31) / 32) * 4;
    const quint32 imageBytes = quint32(40 + xorStride * h + andStride * h);

    QByteArray b;
    putLe16(b, 0); // reserved
    putLe16(b, 1); // icon
    putLe16(b, 1); // one image
    b.append(char(w));
    b.append(char(h));
    b.append(char(0)); // no palette
    b.append(char(0));
    putLe16(b, 1); // planes
    putLe16(b, 24); // bits per pixel
    putLe32(b, imageBytes);
    putLe32(b, 22);

    putLe32(b, 40);
    putLe32(b, quint32(w));
    putLe32(b, quint32(h * 2)); // the colour rows and the mask rows
    putLe16(b, 1);
    putLe16(b, 24);
    putLe32(b, 0); // BI_RGB
    putLe32(b, quint32(xorStride * h + andStride * h));
    putLe32(b, 0);
    putLe32(b, 0);
    putLe32(b, 0);
    putLe32(b, 0);

    for (int y = h - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        QByteArray row(xorStride, '\0');
        for (int x = 0; x < w; ++x) {
            const bool opaque = qAlpha(line[x]) >= 128;
            row[3 * x] = char(opaque ? qBlue(line[x]) : 0);
            row[3 * x + 1] = char(opaque ? qGreen(line[x]) : 0);
            row[3 * x + 2] = char(opaque ? qRed(line[x]) : 0);
        }
        b.append(row);
    }
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        QByteArray row(andStride, '\0');
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        b.append(row);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(b) == b.size();
}

// ---------------------------------------------------------------------------------------------
// Palette reduction for the mark: median cut over the opaque pixels.

struct Box {
    std::vector<QRgb> pixels;
};

QRgb boxAverage(const std::vector<QRgb> &pixels)
{
    double r = 0, g = 0, b = 0;
    for (QRgb p : pixels) {
        r += qRed(p);
        g += qGreen(p);
        b += qBlue(p);
    }
    const double n = double(pixels.size());
    return qRgb(clampByte(r / n), clampByte(g / n), clampByte(b / n));
}

std::vector<QRgb> medianCut(const std::vector<QRgb> &pixels, int colours)
{
    std::vector<Box> boxes { Box { pixels } };
    while (int(boxes.size()) < colours) {
        int widest = -1;
        int widestRange = 0;
        int widestChannel = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            if (boxes[i].pixels.size() < 2)
                continue;
            for (int channel = 0; channel < 3; ++channel) {
                int lo = 255, hi = 0;
                for (QRgb p : boxes[i].pixels) {
                    const int v = channel == 0 ? qRed(p) : channel == 1 ? qGreen(p) : qBlue(p);
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
                if (hi - lo > widestRange) {
                    widestRange = hi - lo;
                    widest = i;
                    widestChannel = channel;
                }
            }
        }
        if (widest < 0)
            break;
        std::vector<QRgb> &all = boxes[widest].pixels;
        auto key = [widestChannel](QRgb p) {
            return widestChannel == 0 ? qRed(p) : widestChannel == 1 ? qGreen(p) : qBlue(p);
        };
        std::sort(all.begin(), all.end(), [&](QRgb a, QRgb b) { return key(a) < key(b); });
        const auto middle = all.begin() + qsizetype(all.size() / 2);
        Box upper { std::vector<QRgb>(middle, all.end()) };
        all.erase(middle, all.end());
        boxes.push_back(std::move(upper));
    }
    std::vector<QRgb> palette;
    for (const Box &box : boxes)
        palette.push_back(boxAverage(box.pixels));
    return palette;
}

int nearest(const std::vector<QRgb> &palette, QRgb c)
{
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < int(palette.size()); ++i) {
        const int dr = qRed(palette[i]) - qRed(c);
        const int dg = qGreen(palette[i]) - qGreen(c);
        const int db = qBlue(palette[i]) - qBlue(c);
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// The mark's file: 128 colours, entry 127 black and transparent, the drawing in the other 127.
bool writeMarkGif(const QImage &drawing, const QString &path)
{
    const int kTransparent = 127;
    const int w = drawing.width();
    const int h = drawing.height();
    std::vector<QRgb> opaque;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (qAlpha(drawing.pixel(x, y)) == 255)
                opaque.push_back(drawing.pixel(x, y) | 0xff000000u);
    std::vector<QRgb> palette = medianCut(opaque, kTransparent);
    // Black stays the transparent entry's own colour, so a drawn colour never equals it.
    for (QRgb &c : palette)
        if (qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0)
            c = qRgb(1, 1, 1);
    // Unused entries repeat the paper colour the mark stands on.
    while (int(palette.size()) < kTransparent)
        palette.push_back(kParchment.rgb());

    std::array<GifColorType, 128> colours {};
    for (int i = 0; i < kTransparent; ++i)
        colours[size_t(i)] = GifColorType { GifByteType(qRed(palette[size_t(i)])),
                                            GifByteType(qGreen(palette[size_t(i)])),
                                            GifByteType(qBlue(palette[size_t(i)])) };
    colours[kTransparent] = GifColorType { 0, 0, 0 };
    ColorMapObject *map = GifMakeMapObject(128, colours.data());

    int error = 0;
    GifFileType *gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return false;
    }
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 7, kTransparent, map) == GIF_OK;

    GraphicsControlBlock gcb {};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = 10;
    gcb.TransparentColor = kTransparent;
    GifByteType extension[4];
    const size_t extensionLength = EGifGCBToExtension(&gcb, extension);
    ok = ok
        && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(extensionLength), extension) == GIF_OK;
    const char comment[] = "Thumbs-up: a hand with the thumb raised, over a blue cuff";
    ok = ok
        && EGifPutExtension(gif, COMMENT_EXT_FUNC_CODE, int(sizeof(comment) - 1), comment)
            == GIF_OK;
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<size_t>(w), 0);
    for (int y = 0; ok && y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = drawing.pixel(x, y);
            line[size_t(x)] = GifPixelType(qAlpha(p) == 255 ? nearest(palette, p) : kTransparent);
        }
        ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    // giflib creates the file readable by its owner only.
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                              | QFileDevice::ReadOther);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Drawing helpers.

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// A shape lit from the picture's upper left: the gradient runs across the shape's bounds.
QLinearGradient sideLight(const QRectF &r, const QColor &base, double lightSide = -1)
{
    QLinearGradient g(lightSide < 0 ? r.topLeft() : r.topRight(),
                      lightSide < 0 ? r.bottomRight() : r.bottomLeft());
    g.setColorAt(0, base.lighter(118));
    g.setColorAt(0.45, base);
    g.setColorAt(1, base.darker(135));
    return g;
}

void fillShaded(QPainter &p, const QPainterPath &path, const QColor &base, const QColor &outline,
                double outlineWidth, double lightSide = -1)
{
    p.setBrush(sideLight(path.boundingRect(), base, lightSide));
    p.setPen(outlineWidth > 0
                 ? QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                 : QPen(Qt::NoPen));
    p.drawPath(path);
}

// ---------------------------------------------------------------------------------------------
// The background: sky margin, gilded frame, parchment, the title and clue boxes, the illustration.

const QColor kGold(214, 168, 84);
const QColor kGoldDark(146, 98, 36);
const QColor kGoldLight(246, 214, 140);
const QColor kBoxBrown(96, 54, 28);
const QColor kViolet(118, 66, 150);

void drawSkyAndParchment(QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double grain = (lattice(x, y, 7) - 0.5) * 1.6;
            const double cloud = fractalNoise(x, y, 11);
            const bool field = x >= 15 && x <= 996 && y >= 12 && y <= 743;
            if (!field) {
                // A pale sky, a little deeper towards the bottom, with faint cloud.
                const double t = double(y) / h;
                line[x] = qRgb(clampByte(184 - 14 * t + 6 * cloud + grain),
                               clampByte(220 - 10 * t + 4 * cloud + grain),
                               clampByte(244 - 4 * t + 2 * cloud + grain));
                continue;
            }
            // Paper: a slow mottling of about two levels and a fine grain, darkening a little
            // only close to the frame, so the open field stays even for the controls on it.
            const double edge = std::min({ x - 24.0, 988.0 - x, y - 28.0, 726.0 - y });
            const double shade = edge < 14 ? (14 - std::max(edge, 0.0)) * 0.35 : 0;
            const double mottle = 2.2 * cloud;
            line[x] = qRgb(clampByte(248 + mottle + grain - shade),
                           clampByte(232 + mottle * 1.1 + grain - shade * 1.2),
                           clampByte(196 + mottle * 1.3 + grain - shade * 1.5));
        }
    }
}

void drawFrame(QPainter &p)
{
    // The band between the outer edge (15, 12 to 996, 743) and the inner edge (24, 28 to 988,
    // 726), gilded, with a dark line along each edge and a bright thread in the middle.
    QPainterPath band;
    band.addRect(QRectF(15, 12, 982, 732));
    band.addRect(QRectF(24, 28, 964, 698));
    band.setFillRule(Qt::OddEvenFill);
    QLinearGradient gold(0, 0, 0, 756);
    gold.setColorAt(0, kGold.lighter(108));
    gold.setColorAt(0.5, kGold);
    gold.setColorAt(1, kGold.darker(108));
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(band);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGoldDark, 2));
    p.drawRect(QRectF(16, 13, 980, 730));
    p.drawRect(QRectF(23, 27, 966, 700));
    p.setPen(QPen(withAlpha(kGoldLight, 200), 1));
    p.drawRect(QRectF(19.5, 20, 973, 714.5));
    p.setPen(QPen(withAlpha(kGoldDark, 110), 1));
    p.drawRect(QRectF(18, 17.5, 976, 719.5));
}

// A gilded scroll: a curve that ends by winding into a spiral. The spiral starts at angle
// startAngle (degrees, on the circle of the given radius round centre) and turns in the
// direction turn (+1 or -1) through the given number of degrees, closing in as it goes.
QPainterPath scrollPath(const QPointF &start, const QPointF &control, const QPointF &centre,
                        double radius, double startAngle, int turn, double sweep)
{
    const double a0 = qDegreesToRadians(startAngle);
    const QPointF end = centre + QPointF(std::cos(a0), std::sin(a0)) * radius;
    // The curve meets the spiral along the spiral's own direction there.
    const QPointF tangent = QPointF(-std::sin(a0), std::cos(a0)) * turn;
    QPainterPath path(start);
    path.cubicTo(control, end - tangent * radius * 2, end);
    const int steps = 48;
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double a = a0 + turn * qDegreesToRadians(sweep) * t;
        const double r = radius * (1 - 0.72 * t);
        path.lineTo(centre + QPointF(std::cos(a), std::sin(a)) * r);
    }
    return path;
}

// A scroll drawn as raised gilt: dark edge, gold body, a bright ridge along its upper side.
void strokeGilded(QPainter &p, const QPainterPath &path, double width)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 55, 20, 80), width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path.translated(0.8, 1.0));
    p.setPen(QPen(kGoldDark, width + 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(kGold, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(kGoldLight, width * 0.35, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path.translated(-0.3, -width * 0.22));
}

// A pointed leaf growing from base in the given direction (degrees).
void drawLeaf(QPainter &p, const QPointF &base, double angle, double length, double width)
{
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.cubicTo(length * 0.3, -width, length * 0.75, -width * 0.8, length, 0);
    leaf.cubicTo(length * 0.75, width * 0.5, length * 0.3, width * 0.7, 0, 0);
    QTransform t;
    t.translate(base.x(), base.y());
    t.rotate(angle);
    fillShaded(p, t.map(leaf), kGold.lighter(104), kGoldDark, 0.8);
    p.setPen(QPen(withAlpha(kGoldDark, 160), 0.6));
    p.drawLine(t.map(QPointF(length * 0.15, 0)), t.map(QPointF(length * 0.8, -width * 0.1)));
}

void drawJewel(QPainter &p, const QPointF &c, double rx, double ry, const QColor &colour)
{
    // Gold setting, then the stone with its light at the upper left and a spark.
    p.setPen(QPen(kGoldDark, 1.2));
    QRadialGradient mount(c - QPointF(rx * 0.4, ry * 0.4), rx * 2.2);
    mount.setColorAt(0, kGoldLight);
    mount.setColorAt(1, kGold.darker(115));
    p.setBrush(mount);
    p.drawEllipse(c, rx + 3, ry + 3);
    QRadialGradient stone(c - QPointF(rx * 0.35, ry * 0.4), rx * 1.4);
    stone.setColorAt(0, colour.lighter(170));
    stone.setColorAt(0.5, colour);
    stone.setColorAt(1, colour.darker(170));
    p.setBrush(stone);
    p.setPen(QPen(colour.darker(220), 0.8));
    p.drawEllipse(c, rx, ry);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawEllipse(c - QPointF(rx * 0.35, ry * 0.4), rx * 0.28, ry * 0.24);
}

// The corner medallion, drawn for the top left corner; the others are its mirror images.
void drawCornerOrnament(QPainter &p)
{
    const QPointF c(19.5, 20);
    // Leaves running along both edges of the frame.
    for (int i = 0; i < 2; ++i) {
        QPainterPath leaf;
        if (i == 0) {
            leaf.moveTo(c + QPointF(8, -2));
            leaf.cubicTo(c + QPointF(16, -8), c + QPointF(24, -4), c + QPointF(30, 0));
            leaf.cubicTo(c + QPointF(24, 4), c + QPointF(16, 6), c + QPointF(8, 2));
        } else {
            leaf.moveTo(c + QPointF(-2, 8));
            leaf.cubicTo(c + QPointF(-6, 16), c + QPointF(-3, 26), c + QPointF(0, 34));
            leaf.cubicTo(c + QPointF(4, 26), c + QPointF(5, 16), c + QPointF(2, 8));
        }
        fillShaded(p, leaf, kGold, kGoldDark, 1.0);
    }
    // The medallion: a gilded rosette of eight petals round a red-brown boss.
    QPainterPath rosette;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        QPainterPath petal;
        petal.addEllipse(QPointF(0, -6.5), 3.2, 6);
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(qRadiansToDegrees(a) + 22.5);
        rosette = rosette.united(t.map(petal));
    }
    fillShaded(p, rosette, kGold, kGoldDark, 1.1);
    p.setPen(QPen(kGoldDark, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 5.5, 5.5);
    drawJewel(p, c, 2.6, 2.6, QColor(150, 50, 40));
}

// The ornament at the middle of the top side: a green jewel in a beaded setting with a pair
// of leafy scrolls to either side, about 160 pixels in all. The bottom one is its mirror image.
void drawTopOrnament(QPainter &p)
{
    const double cx = 505.5;
    const double cy = 20;
    for (int side = -1; side <= 1; side += 2) {
        const int turn = -side; // the spirals wind upwards, away from the centre
        // Leaves first, so the scrolls lie over their stems.
        drawLeaf(p, QPointF(cx + side * 30, cy - 4), side > 0 ? -28 : 208, 15, 4.2);
        drawLeaf(p, QPointF(cx + side * 50, cy + 4), side > 0 ? 18 : 162, 13, 3.6);
        drawLeaf(p, QPointF(cx + side * 62, cy - 2), side > 0 ? -40 : 220, 10, 3.0);
        // The long scroll, rising from the setting and winding up at its outer end.
        strokeGilded(p,
                     scrollPath(QPointF(cx + side * 13, cy + 1), QPointF(cx + side * 32, cy - 12),
                                QPointF(cx + side * 74, cy), 5.2, 90, turn, 560),
                     2.4);
        // A small scroll curling back towards the jewel.
        strokeGilded(p,
                     scrollPath(QPointF(cx + side * 40, cy - 2), QPointF(cx + side * 34, cy + 6),
                                QPointF(cx + side * 24, cy + 5), 3.0, side > 0 ? 0 : 180, side,
                                420),
                     1.5);
        // A bead at the tip.
        p.setPen(QPen(kGoldDark, 0.9));
        p.setBrush(kGoldLight);
        p.drawEllipse(QPointF(cx + side * 83, cy), 2.1, 2.1);
    }
    // The beaded setting.
    for (int i = 0; i < 16; ++i) {
        const double a = i * 2 * M_PI / 16;
        p.setPen(QPen(kGoldDark, 0.6));
        p.setBrush(kGoldLight);
        p.drawEllipse(QPointF(cx + std::cos(a) * 11, cy + std::sin(a) * 9), 1.5, 1.5);
    }
    drawJewel(p, QPointF(cx, cy), 6.5, 5.0, QColor(30, 130, 70));
}

// The ornament at the middle of the left side: a lozenge with a bead, and leaves up and down.
void drawSideOrnament(QPainter &p)
{
    const double cx = 19.5;
    const double cy = 377.5;
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath blade;
        blade.moveTo(cx - 3, cy + side * 10);
        blade.cubicTo(cx - 6, cy + side * 20, cx - 3, cy + side * 30, cx, cy + side * 38);
        blade.cubicTo(cx + 4, cy + side * 30, cx + 6, cy + side * 20, cx + 3, cy + side * 10);
        blade.closeSubpath();
        fillShaded(p, blade, kGold, kGoldDark, 1.0);
        p.setPen(QPen(kGoldDark, 0.9));
        p.setBrush(kGoldLight);
        p.drawEllipse(QPointF(cx, cy + side * 41), 2, 2);
    }
    // Small scrolls turning in over the paper above and below the lozenge.
    for (int side = -1; side <= 1; side += 2)
        strokeGilded(p,
                     scrollPath(QPointF(cx + 5, cy + side * 6), QPointF(cx + 12, cy + side * 8),
                                QPointF(cx + 10, cy + side * 17), 3.2, side > 0 ? 270 : 90,
                                side > 0 ? 1 : -1, 420),
                     1.5);
    QPainterPath lozenge;
    lozenge.moveTo(cx, cy - 12);
    lozenge.lineTo(cx + 8, cy);
    lozenge.lineTo(cx, cy + 12);
    lozenge.lineTo(cx - 8, cy);
    lozenge.closeSubpath();
    fillShaded(p, lozenge, kGold, kGoldDark, 1.2);
    drawJewel(p, QPointF(cx, cy), 2.4, 3.2, QColor(150, 50, 40));
}

void drawMirrored(QPainter &p, bool flipX, bool flipY, void (*draw)(QPainter &))
{
    p.save();
    // The picture is 1012 x 756; mirroring about its centre lines maps the left edge to the right.
    if (flipX) {
        p.translate(1011, 0);
        p.scale(-1, 1);
    }
    if (flipY) {
        p.translate(0, 755);
        p.scale(1, -1);
    }
    draw(p);
    p.restore();
}

void drawVioletCorner(QPainter &p, const QPointF &c)
{
    // A small four-leaved violet flower with a gold heart on the box's corner.
    for (int i = 0; i < 4; ++i) {
        QPainterPath petal;
        petal.addEllipse(QPointF(0, -3.6), 2.3, 3.6);
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(45 + i * 90);
        fillShaded(p, t.map(petal), kViolet, kViolet.darker(180), 0.8);
    }
    p.setPen(QPen(kGoldDark, 0.6));
    p.setBrush(kGoldLight);
    p.drawEllipse(c, 1.6, 1.6);
}

// A dark-brown double-line box: the outer line on the outer edges, the inner line just outside
// the plain inside, and a band of slightly deeper paper between them.
void drawBox(QPainter &p, const QRect &outer, const QRect &inside)
{
    QPainterPath band;
    band.addRect(QRectF(outer).adjusted(1, 1, 0, 0));
    band.addRect(QRectF(inside).adjusted(-2, -2, 3, 3));
    band.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(238, 216, 174));
    p.drawPath(band);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBoxBrown, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(outer).adjusted(1, 1, 0, 0));
    p.setPen(QPen(kBoxBrown, 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(inside).adjusted(-1.5, -1.5, 2.5, 2.5));
    // A row of fine dots where the band is deep enough for it.
    const double top = outer.top() + 2;
    const double bottom = inside.top() - 2;
    if (bottom - top > 6) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(kBoxBrown, 150));
        const double y = (top + bottom) / 2 + 0.5;
        for (double x = outer.left() + 14; x < outer.right() - 12; x += 9)
            p.drawEllipse(QPointF(x, y), 1.0, 1.0);
    }
    const QPointF corners[]
        = { QPointF(outer.left() + 1, outer.top() + 1), QPointF(outer.right(), outer.top() + 1),
            QPointF(outer.left() + 1, outer.bottom()), QPointF(outer.right(), outer.bottom()) };
    for (const QPointF &c : corners)
        drawVioletCorner(p, c);
}

// ---------------------------------------------------------------------------------------------
// The illustration: a geometry lesson in antiquity. Figures are drawn in a local frame 150 units
// tall with the feet at the origin, facing right; the painter's transform places and mirrors them.

struct Robed {
    QPointF feet;
    double height;
    int facing; // +1 right, -1 left
    QColor chiton;
    QColor cloak;
    QColor skin;
    QColor hair;
    bool beard;
    enum Pose { Staff, Pointing, Scroll } pose;
};

void drawHead(QPainter &p, const QPointF &c, double r, const Robed &f, double light)
{
    // Hair at the back of the head, the face lit from the front, a beard for the elders.
    QRadialGradient skin(c + QPointF(light * r * 0.3, -r * 0.35), r * 1.4);
    skin.setColorAt(0, f.skin.lighter(115));
    skin.setColorAt(0.6, f.skin);
    skin.setColorAt(1, f.skin.darker(135));
    p.setPen(QPen(f.skin.darker(190), 0.9));
    p.setBrush(skin);
    p.drawEllipse(c, r * 0.92, r);
    // Nose.
    QPainterPath nose;
    nose.moveTo(c + QPointF(r * 0.82, -r * 0.2));
    nose.lineTo(c + QPointF(r * 1.12, r * 0.22));
    nose.lineTo(c + QPointF(r * 0.84, r * 0.28));
    p.drawPath(nose);
    // Hair.
    QPainterPath hair;
    hair.moveTo(c + QPointF(r * 0.55, -r * 0.8));
    hair.cubicTo(c + QPointF(0, -r * 1.35), c + QPointF(-r * 1.2, -r * 0.9),
                 c + QPointF(-r * 1.0, r * 0.3));
    hair.cubicTo(c + QPointF(-r * 0.8, r * 0.7), c + QPointF(-r * 0.35, r * 0.55),
                 c + QPointF(-r * 0.3, r * 0.1));
    hair.cubicTo(c + QPointF(-r * 0.2, -r * 0.4), c + QPointF(r * 0.2, -r * 0.55),
                 c + QPointF(r * 0.55, -r * 0.8));
    fillShaded(p, hair, f.hair, f.hair.darker(160), 0.7);
    if (f.beard) {
        QPainterPath beard;
        beard.moveTo(c + QPointF(-r * 0.35, r * 0.25));
        beard.cubicTo(c + QPointF(-r * 0.2, r * 1.3), c + QPointF(r * 0.5, r * 1.7),
                      c + QPointF(r * 0.7, r * 1.05));
        beard.cubicTo(c + QPointF(r * 0.85, r * 0.7), c + QPointF(r * 0.75, r * 0.5),
                      c + QPointF(r * 0.55, r * 0.45));
        beard.cubicTo(c + QPointF(r * 0.2, r * 0.6), c + QPointF(0, r * 0.45),
                      c + QPointF(-r * 0.35, r * 0.25));
        fillShaded(p, beard, f.hair, f.hair.darker(160), 0.7);
    }
    // Eye and ear.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 34, 26));
    p.drawEllipse(c + QPointF(r * 0.5, -r * 0.12), r * 0.11, r * 0.13);
    p.setBrush(f.skin.darker(125));
    p.drawEllipse(c + QPointF(-r * 0.15, 0), r * 0.16, r * 0.26);
}

void drawFolds(QPainter &p, const QColor &base, const std::vector<std::array<QPointF, 4>> &folds)
{
    p.setBrush(Qt::NoBrush);
    for (const auto &f : folds) {
        QPainterPath fold;
        fold.moveTo(f[0]);
        fold.cubicTo(f[1], f[2], f[3]);
        p.setPen(QPen(withAlpha(base.darker(150), 170), 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(fold);
        p.setPen(QPen(withAlpha(base.lighter(125), 120), 0.7, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(fold.translated(-1.3, 0));
    }
}

void drawGroundShadow(QPainter &p, const QPointF &at, double rx, double ry)
{
    QRadialGradient g(at, rx);
    g.setColorAt(0, QColor(110, 80, 40, 90));
    g.setColorAt(1, QColor(110, 80, 40, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.save();
    p.translate(at);
    p.scale(1, ry / rx);
    p.translate(-at);
    p.drawEllipse(at, rx, rx);
    p.restore();
}

void drawStanding(QPainter &p, const Robed &f)
{
    drawGroundShadow(p, f.feet + QPointF(f.facing * 4, 1), f.height * 0.2, f.height * 0.035);
    p.save();
    p.translate(f.feet);
    const double s = f.height / 150;
    p.scale(f.facing * s, s);
    // Where the picture's light (upper left) falls in this local frame.
    const double light = -f.facing;

    // Staff behind the far hand.
    if (f.pose == Robed::Staff) {
        p.setPen(QPen(QColor(112, 78, 44), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(27, -148), QPointF(30, 0));
        p.setPen(QPen(QColor(160, 120, 76), 0.9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26.4, -147), QPointF(29.4, -2));
    }

    // Sandals.
    p.setPen(QPen(QColor(60, 38, 22), 0.8));
    p.setBrush(QColor(120, 82, 50));
    p.drawEllipse(QPointF(-6, -1.5), 6, 2.4);
    p.drawEllipse(QPointF(11, -1.2), 6.5, 2.4);

    // The neck, its base hidden by the neckline of the tunic.
    p.setPen(QPen(f.skin.darker(170), 0.8));
    p.setBrush(f.skin.darker(110));
    p.drawRoundedRect(QRectF(-2.2, -133, 6, 12), 2, 2);

    // The long tunic, widening to the hem.
    QPainterPath chiton;
    chiton.moveTo(-15, -121);
    chiton.cubicTo(-18, -90, -21, -40, -23, -4);
    chiton.cubicTo(-10, -1, 8, -1, 21, -3);
    chiton.cubicTo(19, -40, 17, -90, 15, -121);
    chiton.cubicTo(6, -126, -6, -126, -15, -121);
    fillShaded(p, chiton, f.chiton, f.chiton.darker(170), 1.0, light);
    drawFolds(p, f.chiton,
              { { QPointF(-8, -60), QPointF(-10, -40), QPointF(-12, -20), QPointF(-13, -4) },
                { QPointF(2, -64), QPointF(2, -40), QPointF(1, -20), QPointF(0, -3) },
                { QPointF(10, -60), QPointF(12, -40), QPointF(13, -20), QPointF(14, -4) } });

    // The cloak over the back shoulder, wrapped across the body to below the knee.
    QPainterPath cloak;
    cloak.moveTo(-17, -121);
    cloak.cubicTo(-12, -125, -6, -126, -3, -124);
    cloak.cubicTo(4, -104, 14, -84, 19, -66);
    cloak.cubicTo(21, -56, 21, -46, 19, -38);
    cloak.cubicTo(6, -32, -10, -34, -21, -42);
    cloak.cubicTo(-21, -70, -20, -100, -17, -121);
    fillShaded(p, cloak, f.cloak, f.cloak.darker(170), 1.0, light);
    drawFolds(p, f.cloak,
              { { QPointF(-12, -112), QPointF(-4, -96), QPointF(6, -80), QPointF(14, -62) },
                { QPointF(-15, -96), QPointF(-8, -80), QPointF(2, -64), QPointF(10, -44) },
                { QPointF(-17, -76), QPointF(-12, -64), QPointF(-8, -52), QPointF(-4, -38) } });
    // The hem of the cloak hangs in a point.
    QPainterPath tail;
    tail.moveTo(-21, -42);
    tail.cubicTo(-22, -34, -21, -26, -19, -20);
    tail.cubicTo(-16, -28, -12, -33, -8, -35);
    fillShaded(p, tail, f.cloak.darker(110), f.cloak.darker(170), 0.8, light);

    drawHead(p, QPointF(1.5, -139), 9.5, f, light);

    // The near arm in its sleeve of cloak, and the hand.
    QPainterPath arm;
    QPointF hand;
    switch (f.pose) {
    case Robed::Staff:
        arm.moveTo(9, -119);
        arm.cubicTo(16, -114, 20, -104, 22, -94);
        arm.lineTo(27, -95);
        arm.lineTo(27, -88);
        arm.cubicTo(20, -86, 14, -92, 10, -100);
        hand = QPointF(28, -92);
        break;
    case Robed::Pointing:
        arm.moveTo(9, -119);
        arm.cubicTo(16, -112, 22, -98, 30, -84);
        arm.lineTo(36, -80);
        arm.lineTo(32, -74);
        arm.cubicTo(22, -82, 14, -92, 9, -100);
        hand = QPointF(37, -76);
        break;
    case Robed::Scroll:
        arm.moveTo(9, -119);
        arm.cubicTo(14, -110, 16, -100, 16, -92);
        arm.lineTo(22, -88);
        arm.lineTo(19, -82);
        arm.cubicTo(12, -84, 8, -92, 7, -102);
        hand = QPointF(21, -86);
        break;
    }
    fillShaded(p, arm, f.cloak.lighter(104), f.cloak.darker(170), 1.0, light);
    if (f.pose == Robed::Scroll) {
        // A rolled scroll held against the chest.
        QLinearGradient roll(0, -92, 0, -82);
        roll.setColorAt(0, QColor(250, 240, 214));
        roll.setColorAt(1, QColor(200, 180, 140));
        p.setBrush(roll);
        p.setPen(QPen(QColor(130, 104, 70), 0.8));
        p.drawRoundedRect(QRectF(4, -92, 26, 8), 3, 3);
        p.drawEllipse(QPointF(30, -88), 2.2, 4);
    }
    p.setPen(QPen(f.skin.darker(180), 0.8));
    p.setBrush(f.skin);
    p.drawEllipse(hand, 3.4, 3.8);
    if (f.pose == Robed::Pointing) {
        p.setPen(QPen(f.skin.darker(140), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(hand + QPointF(1.5, 1.5), hand + QPointF(6, 7));
    }
    p.restore();
}

// The figure down on one knee, bent forward and drawing in the sand with a rod.
void drawCrouching(QPainter &p, const Robed &f)
{
    drawGroundShadow(p, f.feet + QPointF(f.facing * 2, 1), f.height * 0.25, f.height * 0.04);
    p.save();
    p.translate(f.feet);
    const double s = f.height / 150;
    p.scale(f.facing * s, s);
    const double light = -f.facing;

    // Rod from the hand to the ground in front.
    p.setPen(QPen(QColor(112, 78, 44), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(36, -34), QPointF(62, -1));

    // The sole of the kneeling leg behind, and the foot of the raised one in front.
    p.setPen(QPen(QColor(60, 38, 22), 0.8));
    p.setBrush(QColor(120, 82, 50));
    p.drawEllipse(QPointF(-32, -3), 4.5, 3);
    p.drawEllipse(QPointF(20, -1.5), 7.5, 2.4);

    // The tunic: the shin of the kneeling leg along the ground, the thigh of the raised leg
    // rising to its knee, the back bent over it.
    QPainterPath body;
    body.moveTo(-33, -1);
    body.cubicTo(-34, -8, -30, -14, -24, -18);
    body.cubicTo(-26, -36, -20, -56, -6, -70);
    body.cubicTo(2, -78, 14, -80, 20, -74);
    body.cubicTo(22, -68, 20, -60, 16, -54);
    body.cubicTo(22, -52, 28, -48, 30, -42);
    body.cubicTo(31, -30, 28, -14, 28, -3);
    body.cubicTo(10, -1, -12, 1, -33, -1);
    fillShaded(p, body, f.chiton, f.chiton.darker(170), 1.0, light);
    drawFolds(p, f.chiton,
              { { QPointF(-14, -30), QPointF(-2, -40), QPointF(12, -46), QPointF(26, -44) },
                { QPointF(18, -36), QPointF(20, -24), QPointF(22, -14), QPointF(22, -3) },
                { QPointF(-26, -10), QPointF(-18, -6), QPointF(-8, -4), QPointF(4, -3) } });

    // The cloak thrown over the rounded back and hanging down behind.
    QPainterPath cloak;
    cloak.moveTo(-6, -70);
    cloak.cubicTo(2, -78, 12, -80, 18, -75);
    cloak.cubicTo(12, -62, 2, -46, -6, -30);
    cloak.cubicTo(-14, -22, -22, -18, -30, -18);
    cloak.cubicTo(-28, -40, -20, -58, -6, -70);
    fillShaded(p, cloak, f.cloak, f.cloak.darker(170), 1.0, light);
    drawFolds(p, f.cloak,
              { { QPointF(-4, -68), QPointF(-10, -56), QPointF(-16, -42), QPointF(-22, -26) },
                { QPointF(8, -74), QPointF(2, -60), QPointF(-6, -46), QPointF(-12, -32) } });

    // The head bowed forward over the drawing.
    p.setPen(QPen(f.skin.darker(170), 0.8));
    p.setBrush(f.skin.darker(110));
    p.save();
    p.translate(18, -78);
    p.rotate(40);
    p.drawRoundedRect(QRectF(-3, -10, 6, 12), 2, 2);
    p.restore();
    p.save();
    p.translate(27, -86);
    p.rotate(28);
    drawHead(p, QPointF(0, 0), 9.5, f, light);
    p.restore();

    // The near arm reaching down to the rod.
    QPainterPath arm;
    arm.moveTo(12, -74);
    arm.cubicTo(20, -62, 28, -48, 33, -40);
    arm.lineTo(38, -42);
    arm.lineTo(37, -33);
    arm.cubicTo(30, -33, 20, -46, 8, -64);
    fillShaded(p, arm, f.cloak.lighter(104), f.cloak.darker(170), 1.0, light);
    p.setPen(QPen(f.skin.darker(180), 0.8));
    p.setBrush(f.skin);
    p.drawEllipse(QPointF(37, -36), 3.4, 3.6);
    p.restore();
}

void drawIllustration(QPainter &p)
{
    // The sandy ground the group stands on, fading into the paper.
    {
        QRadialGradient sand(QPointF(862, 450), 125);
        sand.setColorAt(0, QColor(222, 196, 148, 200));
        sand.setColorAt(0.7, QColor(228, 206, 162, 120));
        sand.setColorAt(1, QColor(236, 218, 178, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(sand);
        p.save();
        p.translate(862, 450);
        p.scale(1, 0.13);
        p.drawEllipse(QPointF(0, 0), 124, 124);
        p.restore();
    }
    // A low wall and a column far behind, in pale washed colours.
    {
        QLinearGradient wall(0, 404, 0, 430);
        wall.setColorAt(0, QColor(226, 206, 168));
        wall.setColorAt(1, QColor(214, 192, 150));
        p.setBrush(wall);
        p.setPen(QPen(QColor(196, 170, 126), 0.8));
        p.drawRect(QRectF(742, 408, 238, 26));
        p.setPen(QPen(QColor(200, 176, 134), 0.6));
        for (double y = 416.5; y < 434; y += 8.5)
            p.drawLine(QPointF(742, y), QPointF(980, y));
        for (int row = 0; row < 3; ++row)
            for (double x = 752 + (row % 2) * 11; x < 980; x += 22)
                p.drawLine(QPointF(x, 408 + row * 8.5), QPointF(x, 416.5 + row * 8.5));

        QLinearGradient shaft(952, 0, 974, 0);
        shaft.setColorAt(0, QColor(240, 226, 196));
        shaft.setColorAt(0.5, QColor(230, 214, 180));
        shaft.setColorAt(1, QColor(200, 180, 142));
        p.setBrush(shaft);
        p.setPen(QPen(QColor(184, 160, 120), 0.8));
        p.drawRect(QRectF(953, 302, 20, 106));
        p.setPen(QPen(QColor(200, 178, 138), 0.6));
        for (double x = 957; x < 972; x += 4)
            p.drawLine(QPointF(x, 304), QPointF(x, 406));
        p.setPen(QPen(QColor(184, 160, 120), 0.8));
        p.setBrush(QColor(232, 216, 182));
        p.drawRect(QRectF(948, 294, 30, 8));
        p.drawRect(QRectF(950, 290, 26, 4));
    }

    // The figures on the sand.
    QPainter::RenderHints hints = p.renderHints();
    const Robed left { QPointF(768, 447),
                       150,
                       1,
                       QColor(120, 140, 160),
                       QColor(176, 140, 72),
                       QColor(214, 164, 124),
                       QColor(88, 62, 40),
                       false,
                       Robed::Staff };
    const Robed back { QPointF(950, 442),
                       138,
                       -1,
                       QColor(224, 214, 188),
                       QColor(116, 128, 82),
                       QColor(206, 156, 118),
                       QColor(150, 150, 146),
                       true,
                       Robed::Scroll };
    const Robed elder { QPointF(912, 449),
                        152,
                        -1,
                        QColor(230, 222, 200),
                        QColor(164, 82, 60),
                        QColor(212, 160, 120),
                        QColor(196, 196, 190),
                        true,
                        Robed::Pointing };
    const Robed drawer { QPointF(796, 456),
                         150,
                         1,
                         QColor(198, 180, 140),
                         QColor(108, 96, 140),
                         QColor(216, 166, 126),
                         QColor(70, 48, 32),
                         false,
                         Robed::Staff };
    drawStanding(p, back);
    drawStanding(p, left);

    // The drawing in the sand: a circle with a triangle in it, seen at a low angle.
    p.setBrush(Qt::NoBrush);
    // Grooves in the sand: a dark line with the lit edge of the furrow just below it.
    QPainterPath groove;
    groove.addEllipse(QPointF(870, 452), 21, 6);
    groove.moveTo(849, 452);
    groove.lineTo(891, 452);
    groove.lineTo(877, 446.2);
    groove.closeSubpath();
    groove.moveTo(877, 446.2);
    groove.lineTo(877, 452);
    p.setPen(QPen(QColor(250, 240, 214, 190), 1.0));
    p.drawPath(groove.translated(0.4, 0.9));
    p.setPen(QPen(QColor(128, 96, 58), 1.1));
    p.drawPath(groove);

    drawCrouching(p, drawer);
    drawStanding(p, elder);
    p.setRenderHints(hints);
}

QImage drawBackground()
{
    QImage image(1012, 756, QImage::Format_RGB32);
    drawSkyAndParchment(image);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawFrame(p);
    for (int corner = 0; corner < 4; ++corner)
        drawMirrored(p, corner & 1, corner & 2, drawCornerOrnament);
    drawMirrored(p, false, false, drawTopOrnament);
    // The bottom ornament is the top one moved down, not mirrored, so its light still falls
    // from above; the band's middle lies at y 20 at the top and 734.5 at the bottom.
    p.save();
    p.translate(0, 714.5);
    drawTopOrnament(p);
    p.restore();
    drawMirrored(p, false, false, drawSideOrnament);
    drawMirrored(p, true, false, drawSideOrnament);
    drawBox(p, QRect(QPoint(46, 34), QPoint(963, 118)), QRect(QPoint(53, 47), QPoint(956, 109)));
    drawBox(p, QRect(QPoint(46, 466), QPoint(963, 678)), QRect(QPoint(53, 473), QPoint(956, 672)));
    drawIllustration(p);
    p.end();
    return image;
}

// ---------------------------------------------------------------------------------------------
// The thumbs-up mark, drawn eight times larger and reduced with its coverage.

QImage drawMark()
{
    const int kScale = 8;
    QImage big(31 * kScale, 30 * kScale, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    const QColor skin(242, 192, 150);
    const QColor outline(96, 50, 30);
    const double line = 0.95;

    // The cuff at the lower left, turned along the forearm.
    {
        p.save();
        p.translate(6.2, 24.6);
        p.rotate(-38);
        QPainterPath cuff;
        cuff.addRoundedRect(QRectF(-5.6, -4.4, 11.2, 8.8), 1.5, 1.5);
        QLinearGradient g(-5, -4, 5, 4);
        g.setColorAt(0, QColor(70, 100, 190));
        g.setColorAt(0.5, QColor(34, 56, 140));
        g.setColorAt(1, QColor(18, 30, 86));
        p.setBrush(g);
        p.setPen(QPen(QColor(12, 18, 60), line));
        p.drawPath(cuff);
        p.setPen(QPen(QColor(130, 160, 230), 0.8));
        p.drawLine(QPointF(3.3, -3.6), QPointF(3.3, 3.6));
        p.restore();
    }
    // The back of the hand, from the wrist to the thumb's root.
    QPainterPath palm;
    palm.moveTo(8.2, 20.4);
    palm.cubicTo(9.2, 16, 10.5, 13.2, 12.8, 12.2);
    palm.lineTo(20, 12);
    palm.lineTo(19, 27);
    palm.cubicTo(16, 28, 12.5, 27.5, 10.8, 26);
    palm.closeSubpath();
    fillShaded(p, palm, skin, outline, line);

    // The four curled fingers, stacked, each knuckle a little further in than the one above.
    const double tops[] = { 12.2, 15.8, 19.3, 22.7 };
    const double ends[] = { 27.6, 27.1, 26.2, 24.8 };
    for (int i = 0; i < 4; ++i) {
        QPainterPath finger;
        finger.addRoundedRect(QRectF(14.5, tops[i], ends[i] - 14.5, 3.9), 1.95, 1.95);
        QLinearGradient g(0, tops[i], 0, tops[i] + 3.9);
        g.setColorAt(0, skin.lighter(108));
        g.setColorAt(0.5, skin);
        g.setColorAt(1, skin.darker(128));
        p.setBrush(g);
        p.setPen(QPen(outline, line));
        p.drawPath(finger);
    }
    // Nails at the fingertips show as a paler patch.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 222, 200));
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(ends[i] - 2.4, tops[i] + 1.4), 1.0, 0.8);

    // The raised thumb.
    QPainterPath thumb;
    thumb.moveTo(10.0, 15.5);
    thumb.cubicTo(10.0, 11, 10.6, 6, 11.4, 3.2);
    thumb.cubicTo(12.0, 1.2, 15.6, 1.0, 16.2, 3.4);
    thumb.cubicTo(16.8, 6, 16.4, 10, 16.0, 12.4);
    thumb.lineTo(15.6, 14.6);
    thumb.closeSubpath();
    QLinearGradient tg(10, 0, 16.5, 0);
    tg.setColorAt(0, skin.lighter(112));
    tg.setColorAt(0.6, skin);
    tg.setColorAt(1, skin.darker(125));
    p.setBrush(tg);
    p.setPen(QPen(outline, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(thumb);
    p.setPen(QPen(skin.darker(150), 0.6));
    p.setBrush(QColor(252, 224, 204));
    p.drawRoundedRect(QRectF(13.3, 2.8, 2.2, 3.0), 1, 1);
    // The crease where the thumb meets the hand.
    p.setPen(QPen(skin.darker(150), 0.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11.5, 16.5), QPointF(14.0, 17.5));
    p.end();

    // Reduce: average each 8 x 8 block; a pixel less than 40% covered is left transparent, the
    // others take their colour over the paper they are shown on.
    QImage mark(31, 30, QImage::Format_ARGB32);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 31; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < kScale; ++dy)
                for (int dx = 0; dx < kScale; ++dx) {
                    const QRgb px = big.pixel(x * kScale + dx, y * kScale + dy);
                    r += qRed(px);
                    g += qGreen(px);
                    b += qBlue(px);
                    a += qAlpha(px);
                }
            const double n = kScale * kScale;
            const double alpha = a / n / 255;
            if (alpha < 0.4) {
                mark.setPixel(x, y, qRgba(0, 0, 0, 0));
                continue;
            }
            const double rest = 1 - alpha;
            mark.setPixel(x, y,
                          qRgb(clampByte(r / n + rest * kParchment.red()),
                               clampByte(g / n + rest * kParchment.green()),
                               clampByte(b / n + rest * kParchment.blue())));
        }
    }
    return mark;
}

// ---------------------------------------------------------------------------------------------
// The dialog's picture: a smooth white figure in dark sneakers holding out purple flowers.

void drawSmooth(QPainter &p, const QPainterPath &path, const QPointF &lightAt, double radius)
{
    QRadialGradient g(lightAt, radius);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(0.55, QColor(236, 238, 242));
    g.setColorAt(1, QColor(166, 170, 182));
    p.setBrush(g);
    p.setPen(QPen(QColor(160, 164, 176, 160), 0.7));
    p.drawPath(path);
}

QPainterPath limb(const QPointF &a, const QPointF &c, const QPointF &b, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath line;
    line.moveTo(a);
    line.quadTo(c, b);
    return stroker.createStroke(line).simplified();
}

void drawFlower(QPainter &p, const QPointF &c, double r, const QColor &colour)
{
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5 - M_PI / 2;
        const QPointF at = c + QPointF(std::cos(a), std::sin(a)) * r * 0.6;
        QRadialGradient g(at - QPointF(r * 0.2, r * 0.2), r * 0.8);
        g.setColorAt(0, colour.lighter(150));
        g.setColorAt(1, colour.darker(130));
        p.setBrush(g);
        p.setPen(QPen(colour.darker(170), 0.5));
        p.drawEllipse(at, r * 0.52, r * 0.52);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 220, 90));
    p.drawEllipse(c, r * 0.25, r * 0.25);
}

QImage drawDialogPicture()
{
    QImage image(150, 150, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Soft shadow on the floor.
    {
        QRadialGradient g(QPointF(70, 140), 36);
        g.setColorAt(0, QColor(180, 182, 190));
        g.setColorAt(1, QColor(255, 255, 255));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.save();
        p.translate(70, 140);
        p.scale(1, 0.16);
        p.drawEllipse(QPointF(0, 0), 36, 36);
        p.restore();
    }
    const QPointF light(52, 30);

    // Legs, the far one first, then the sneakers.
    drawSmooth(p, limb(QPointF(74, 92), QPointF(80, 114), QPointF(84, 132), 13), light, 90);
    drawSmooth(p, limb(QPointF(62, 92), QPointF(56, 114), QPointF(54, 132), 14), light, 90);
    const auto sneaker = [&p](const QPointF &heel, double length, int dir) {
        QPainterPath shoe;
        shoe.moveTo(heel + QPointF(0, -6));
        shoe.cubicTo(heel + QPointF(dir * length * 0.5, -8), heel + QPointF(dir * length, -4),
                     heel + QPointF(dir * length, 0));
        shoe.lineTo(heel + QPointF(dir * length, 2));
        shoe.lineTo(heel + QPointF(0, 2));
        shoe.closeSubpath();
        QLinearGradient g(heel + QPointF(0, -8), heel + QPointF(0, 2));
        g.setColorAt(0, QColor(74, 78, 96));
        g.setColorAt(1, QColor(24, 26, 36));
        p.setBrush(g);
        p.setPen(QPen(QColor(16, 16, 22), 0.8));
        p.drawPath(shoe);
        p.setPen(QPen(QColor(235, 235, 240), 2.2));
        p.drawLine(heel + QPointF(0.5, 2), heel + QPointF(dir * (length - 0.5), 2));
        p.setPen(QPen(QColor(200, 202, 210), 0.7));
        p.drawLine(heel + QPointF(dir * length * 0.35, -6.5),
                   heel + QPointF(dir * length * 0.55, -4));
    };
    sneaker(QPointF(78, 136), 16, 1);
    sneaker(QPointF(50, 137), 17, 1);

    // Body: a rounded torso.
    QPainterPath torso;
    torso.moveTo(52, 56);
    torso.cubicTo(50, 48, 58, 44, 68, 44);
    torso.cubicTo(80, 44, 86, 50, 84, 60);
    torso.cubicTo(83, 74, 82, 88, 80, 96);
    torso.cubicTo(72, 101, 62, 101, 56, 96);
    torso.cubicTo(54, 84, 53, 68, 52, 56);
    drawSmooth(p, torso, light, 70);

    // Far arm, hanging, then the head.
    drawSmooth(p, limb(QPointF(55, 54), QPointF(47, 70), QPointF(48, 86), 10), light, 70);
    QPainterPath neck;
    neck.addRoundedRect(QRectF(63, 38, 10, 10), 4, 4);
    drawSmooth(p, neck, QPointF(64, 40), 14);
    QPainterPath head;
    head.addEllipse(QPointF(68, 26), 15, 16);
    drawSmooth(p, head, QPointF(61, 18), 32);

    // The near arm held out to the right with the bouquet.
    drawSmooth(p, limb(QPointF(80, 54), QPointF(92, 66), QPointF(106, 64), 10), light, 70);
    QPainterPath fist;
    fist.addEllipse(QPointF(108, 63), 6, 5.5);

    // The bouquet: green stems gathered in the fist, purple blossoms above.
    p.setPen(QPen(QColor(70, 130, 60), 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF blossoms[]
        = { QPointF(100, 28), QPointF(112, 22), QPointF(124, 30), QPointF(108, 38),
            QPointF(121, 42), QPointF(132, 22), QPointF(96, 42) };
    for (const QPointF &b : blossoms) {
        QPainterPath stem;
        stem.moveTo(108, 72);
        stem.quadTo(QPointF(108 + (b.x() - 108) * 0.3, 52), b);
        p.setBrush(Qt::NoBrush);
        p.drawPath(stem);
    }
    // Leaves.
    p.setBrush(QColor(90, 150, 70));
    p.setPen(QPen(QColor(50, 100, 40), 0.6));
    p.drawEllipse(QPointF(98, 52), 6, 2.5);
    p.drawEllipse(QPointF(120, 50), 6, 2.5);
    const QColor purples[]
        = { QColor(128, 60, 170), QColor(150, 80, 190), QColor(110, 50, 150), QColor(160, 90, 200),
            QColor(120, 56, 164), QColor(140, 70, 180), QColor(104, 46, 146) };
    int k = 0;
    for (const QPointF &b : blossoms)
        drawFlower(p, b, 7.5, purples[k++]);
    // Paper wrapping round the stems, and the fist over it.
    QPainterPath wrap;
    wrap.moveTo(100, 56);
    wrap.lineTo(116, 56);
    wrap.lineTo(111, 76);
    wrap.lineTo(105, 76);
    wrap.closeSubpath();
    p.setBrush(QColor(232, 222, 246));
    p.setPen(QPen(QColor(170, 150, 200), 0.7));
    p.drawPath(wrap);
    drawSmooth(p, fist, QPointF(104, 59), 12);
    p.end();
    return image;
}

// ---------------------------------------------------------------------------------------------
// The icon: a small keyword crossword on a parchment tile, its key column coloured.

// Drawn on a 48-unit tile at four times the size in pixels, then scaled down smoothly.
QImage drawIcon(int size)
{
    const int kScale = 4;
    QImage big(size * kScale, size * kScale, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size * kScale / 48.0, size * kScale / 48.0);
    QLinearGradient tile(0, 0, 48, 48);
    tile.setColorAt(0, QColor(252, 240, 210));
    tile.setColorAt(1, QColor(232, 210, 164));
    p.setBrush(tile);
    p.setPen(QPen(kGoldDark, 2));
    p.drawRoundedRect(QRectF(1.5, 1.5, 45, 45), 6, 6);

    // Rows of cells of different lengths and shifts; column 3 spells the key word.
    struct Row {
        int first;
        int length;
    };
    const Row rows[] = { { 1, 4 }, { 0, 5 }, { 2, 3 }, { 1, 5 }, { 2, 4 } };
    // Six columns of 6 pixels; the lines fall on pixel centres so they stay sharp.
    const double cell = 6;
    const double left = 6.5;
    const double top = 9.5;
    for (int r = 0; r < 5; ++r) {
        for (int c = rows[r].first; c < rows[r].first + rows[r].length; ++c) {
            const QRectF box(left + c * cell, top + r * cell, cell, cell);
            QColor fill = Qt::white;
            if (c == 2)
                fill = QColor(210, 250, 250);
            if (r == 1 && c == 4)
                fill = QColor(250, 250, 170);
            p.setBrush(fill);
            p.setPen(QPen(QColor(60, 44, 30), 0.9));
            p.drawRect(box);
        }
    }
    // The key column stands out with a bold outline.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 30, 30), 1.6));
    p.drawRect(QRectF(left + 2 * cell, top, cell, 5 * cell));
    p.end();
    return big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// The sizes of the hicolor icon theme's folders that the icon is installed in.
constexpr int kThemeIconSizes[] = { 16, 32, 48, 64, 128, 256 };

bool writeThemeIcons(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    bool ok = true;
    for (const int size : kThemeIconSizes) {
        const QString path = folder + QStringLiteral("/icon-%1.png").arg(size);
        ok = drawIcon(size).save(path, "PNG") && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    bool ok = true;
    ok = writeJpeg(drawBackground(), folder + QStringLiteral("background.jpg"), 90) && ok;
    ok = writeMarkGif(drawMark(), folder + QStringLiteral("mark.gif")) && ok;
    // The dialog's picture is kept near 2.7 KB: its quality is chosen for that size.
    const QImage dialog = drawDialogPicture();
    ok = writeJpeg(dialog, folder + QStringLiteral("dialog.jpg"), qualityForSize(dialog, 2708))
        && ok;
    ok = writeIco(drawIcon(48), folder + QStringLiteral("icon.ico")) && ok;
    ok = writeThemeIcons(folder + QStringLiteral("icons")) && ok;
    if (!ok) {
        std::fprintf(stderr, "picturegen: could not write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
