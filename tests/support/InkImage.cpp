#include "InkImage.h"

#include "PdfMeasure.h"

#include <QProcess>
#include <QTemporaryDir>

InkImage::InkImage(const QImage& image, double pixelsPerMillimetre, QPointF pageOrigin)
    : m_image(image.convertToFormat(QImage::Format_Grayscale8)), m_scale(pixelsPerMillimetre),
      m_origin(pageOrigin) {}

InkImage InkImage::fromPdf(const QString& pdfPath, int page, double pixelsPerMillimetre) {
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString prefix = folder.filePath(QStringLiteral("page"));
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-gray"), QStringLiteral("-r"),
                QString::number(pixelsPerMillimetre * 25.4, 'f', 4), QStringLiteral("-f"),
                QString::number(page), QStringLiteral("-l"), QString::number(page),
                QStringLiteral("-singlefile"), pdfPath, prefix});
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return {};
    QImage image(prefix + QStringLiteral(".pgm"));
    if (image.isNull())
        return {};
    return InkImage(image, pixelsPerMillimetre);
}

std::optional<QRectF> InkImage::inkWithin(const QRectF& area) const {
    const QRect pixels = QRectF(m_origin + area.topLeft() * m_scale, area.size() * m_scale)
                             .toAlignedRect()
                             .intersected(m_image.rect());
    const std::optional<QRect> dark = darkPixelsWithin(m_image, pixels);
    if (!dark)
        return std::nullopt;
    const QPointF corner = (QPointF(dark->topLeft()) - m_origin) / m_scale;
    return QRectF(corner, QSizeF(dark->size()) / m_scale);
}
