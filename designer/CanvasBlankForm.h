#pragma once

#include <QImage>
#include <QLineF>
#include <QList>

// The built-in background: a blank certificate form (border, corner ornaments, emblem, title,
// fill-in lines, photo frame and seal place), drawn in code so the program ships no picture.
// Shown while a design names no picture of its own.
class CanvasBlankForm {
public:
    // The form drawn at the given pixel size; the picture area stretches it to the page.
    static QImage picture(int width = 1776, int height = 1240);

    // The form's blanks, the lines a value is written on, as fractions of the width and height
    // of the form at its default size, in this order:
    //   学生 [0] 性别 [1]
    //   于 [2] 年 [3] 月 [4] 日生，
    //   在本校 [5] 专业学习，
    //   [6] 修业期满，成绩合格，准予毕业。
    //   校长：[7]
    //   证书编号：[8]
    static QList<QLineF> blanks();
};
