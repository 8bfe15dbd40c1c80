#pragma once

#include "design/TemplateDesign.h"

#include <QImage>
#include <QString>

// Everything a design change can touch in the designer's document: the design, the picture
// (and the file it was read from) and the sizes the page size gives the window. Undo and redo
// put a whole state back.
struct DesignerState {
    TemplateDesign design;
    QImage picture;
    QString picturePath; // empty for the built-in form
    int windowWidthTwips = 0;
    int windowHeightTwips = 0;
    int pictureWidthTwips = 0;
    int pictureHeightTwips = 0;

    // A picture read from a file is the same picture whatever size it was read at (the zoom
    // reads it again); one drawn in code is compared as the image itself.
    bool samePicture(const QString& otherPath, const QImage& otherPicture) const {
        return picturePath == otherPath &&
               (!picturePath.isEmpty() || picture.cacheKey() == otherPicture.cacheKey());
    }
    bool sameAs(const DesignerState& other) const {
        return design == other.design && samePicture(other.picturePath, other.picture) &&
               windowWidthTwips == other.windowWidthTwips &&
               windowHeightTwips == other.windowHeightTwips &&
               pictureWidthTwips == other.pictureWidthTwips &&
               pictureHeightTwips == other.pictureHeightTwips;
    }
};
