#pragma once

#include "design/TemplateDesign.h"

#include <QImage>
#include <QSizeF>
#include <QString>

// The design a print or line-up is for, with its form picture: the designer's current settings
// file (or options.txt in the program folder), read as the designer reads it.
struct PrintDesign {
    TemplateDesign design = TemplateDesign::initial();
    QImage picture; // the scanned blank form; null when the design has none or it does not load

    // The page in millimetres; empty when the design's page size is not a number.
    QSizeF pageMillimetres() const;

    // builtInForm is what the designer shows when the design names no picture of its own or it
    // does not load (its built-in blank form), so that a preview is over the same form.
    static PrintDesign current(const QString& appFolder, const QImage& builtInForm = QImage());
    // The picture named by the design, looked for beside its settings file.
    static QImage pictureOf(const TemplateDesign& design, const QString& settingsFolder);
};
