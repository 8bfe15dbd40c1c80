#pragma once

#include <QImage>

// The built-in background: a blank certificate form (border, corner ornaments, emblem, title,
// fill-in lines, photo frame and seal place), drawn in code so the program ships no picture.
// Shown while a design names no picture of its own.
class CanvasBlankForm {
public:
    // The form drawn at the given pixel size; the picture area stretches it to the page.
    static QImage picture(int width = 1776, int height = 1240);
};
