/*
 * Reads and rewrites PDF files with qpdf, without the office. Each function parses the file into
 * its own QPDF object. Any std::exception from qpdf becomes the error text, paired with a neutral
 * result: an empty size, 0 or false. Sizes and moves are in PDF points.
 */
#include "print/PdfPages.h"

#include "base/OfficeUnits.h"

#include <QFile>

#include <exception>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace PdfPages {

QSizeF firstPageSize(const QString& path, QString& error) {
    try {
        QPDF pdf;
        // QFile::encodeName gives the path in the file system's local 8-bit encoding, which qpdf
        // expects.
        pdf.processFile(QFile::encodeName(path).constData());
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        if (pages.empty()) {
            error = QStringLiteral("PDF 文件没有页面");
            return QSizeF();
        }
        QPDFPageObjectHelper page = pages.front();
        const QPDFObjectHandle::Rectangle box = page.getMediaBox(true).getArrayAsRectangle();
        // The width and height come from the box's corners, so [0 0 595 842] gives 595 × 842.
        QSizeF size(box.urx - box.llx, box.ury - box.lly);
        QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
        // A quarter turn swaps width and height. For Rotate values of 90, 270 and -90 the quotient
        // by 90 is odd, so the size is swapped. For 0 and 180 it is even, so the size is kept. A
        // missing or non-integer Rotate leaves the size as is.
        if (rotate.isInteger() && (rotate.getIntValue() / 90) % 2 != 0)
            size.transpose();
        return size;
    } catch (const std::exception& failure) {
        error = QString::fromLocal8Bit(failure.what());
        return QSizeF();
    }
}

int pageCount(const QString& path, QString& error) {
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(path).constData());
        const int pages = int(QPDFPageDocumentHelper(pdf).getAllPages().size());
        // A parsed file with no pages returns 0 and sets the error, the same as an unreadable one.
        if (pages == 0)
            error = QStringLiteral("PDF 文件没有页面");
        return pages;
    } catch (const std::exception& failure) {
        error = QString::fromLocal8Bit(failure.what());
        return 0;
    }
}

bool writeShifted(const QString& source, const QString& target, double xMillimetres,
                  double yMillimetres, QString& error) {
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(source).constData());
        // PDF's y axis points up: moving down is a negative translation.
        const std::string move = QStringLiteral("q 1 0 0 1 %1 %2 cm\n")
                                     .arg(xMillimetres * PointsPerMillimetre, 0, 'f', 4)
                                     .arg(-yMillimetres * PointsPerMillimetre, 0, 'f', 4)
                                     .toStdString();
        // Each page gets a prefix stream that saves the graphics state and translates, and a
        // suffix "Q" that restores it. The move therefore applies only to the page's existing
        // content. A y of 2 mm gives a negative translation, moving the content down.
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            page.addPageContents(QPDFObjectHandle::newStream(&pdf, move), true);
            // The leading newline keeps "Q" apart from the last operator of the existing content.
            page.addPageContents(QPDFObjectHandle::newStream(&pdf, "\nQ\n"), false);
        }
        // Media boxes are not touched, so every page keeps its size in the written file.
        QPDFWriter writer(pdf, QFile::encodeName(target).constData());
        writer.write();
        return true;
    } catch (const std::exception& failure) {
        error = QString::fromLocal8Bit(failure.what());
        return false;
    }
}

} // namespace PdfPages
