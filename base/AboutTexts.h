#pragma once

#include <QString>

// The texts of the about box. Lines are joined by a line feed; each paragraph is cut into
// pieces of equal width that fit its label, so a break may fall in the middle of a word.
namespace about {

// "版本：" followed by major.minor.revision of a file version major.minor.build.revision; the
// build number is not shown, so 2.0.0.167 reads 版本：2.0.167.
QString versionLine(int major, int minor, int build, int revision);
// The version of this program as every place shows it (the about box, --version, the manual
// pages, the package): major.minor.revision, e.g. 2.0.167.
QString programVersion();
// The version line of this program, from the version the build gives it.
QString programVersionLine();

// What the program does: five lines, the first indented by two ideographic spaces.
QString aboutText();
// Who made the program, that the maker answers for no accident caused by using it, that its
// functions and documents may change without notice, and that it is free software: three lines,
// indented like aboutText.
QString noticeText();

// The licence the program is given under, as the package's copyright file names it, and where
// its full text and the copyright file lie on the system.
inline const QString LicenceName = QStringLiteral("GPL-3.0-or-later");
inline const QString LicenceTextPath = QStringLiteral("/usr/share/common-licenses/GPL-3");
inline const QString CopyrightFilePath = QStringLiteral("/usr/share/doc/stencilry/copyright");
// Three lines: the licence, where its text is, where the copyright file is.
QString licenceText();
// The maker, shown beside the version.
QString authorLine();

} // namespace about
