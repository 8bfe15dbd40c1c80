/*
 * Finds the design to print with. It uses the designer's current settings location, or the program
 * folder's default when that location is unset or its file is missing. It reads the design from
 * there, or keeps the initial design, and then loads the form picture from the same folder.
 */
#include "printui/PrintDesign.h"

#include "design/DecimalText.h"
#include "design/SettingsFile.h"
#include "design/SettingsLocation.h"
#include "design/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

QSizeF PrintDesign::pageMillimetres() const {
    const std::optional<double> width = readNumber(design.pageWidth);
    const std::optional<double> height = readNumber(design.pageHeight);
    // A size that is not a number and a size at or below zero both give an empty QSizeF.
    if (!width || !height || *width <= 0 || *height <= 0)
        return QSizeF();
    return QSizeF(*width, *height);
}

PrintDesign PrintDesign::current(const QString& appFolder, const QImage& builtInForm) {
    PrintDesign print;
    SettingsLocation location = SettingsStore().current();
    // The default location is used only when the current one names no folder or no existing file.
    if (location.folder.isEmpty() || !QFileInfo(location.filePath()).isFile())
        location = SettingsLocation::defaultIn(appFolder);
    if (QFileInfo(location.filePath()).isFile()) {
        TemplateDesign read = TemplateDesign::initial();
        // The file is read into a separate copy, so a failed read leaves the initial design rather
        // than a half-read one.
        if (!SettingsFile::read(location.filePath(), read).failure)
            print.design = read;
    }
    // The picture is looked for beside whichever settings file was chosen, even when reading it
    // failed.
    print.picture = pictureOf(print.design, location.folder);
    // The designer keeps its built-in form when the design's picture does not load either.
    if (print.picture.isNull())
        print.picture = builtInForm;
    return print;
}

QImage PrintDesign::pictureOf(const TemplateDesign& design, const QString& settingsFolder) {
    if (design.pictureName.isEmpty() || design.pictureName == NoPictureName)
        return QImage();
    QImageReader reader(QDir(settingsFolder).filePath(design.pictureName));
    // Auto-transform applies the orientation stored in the image file, so a rotated scan loads
    // upright.
    reader.setAutoTransform(true);
    return reader.read();
}
